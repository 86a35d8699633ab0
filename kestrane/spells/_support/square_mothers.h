// Square mothers: a mother that puts one child on each square gathered around its own square when it
// takes effect (TSquareMother), a card that stops counting as a card once it has executed
// (THideOnExecute), and the two together (THiddenSquareMother).
#pragma once

#include "kestrane/entities/target_iters.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/_support/mother_layers.h"

template <class Child, GatherTypeName kGatherType, int kGatherArgument, class Chain>
class TSquareMother : public TManyChild<Child, CSquareIter, Chain> {
    using Base = TManyChild<Child, CSquareIter, Chain>;

public:
    using Base::Base;
    ~TSquareMother() override { FreeSquares_(); }

    // Gathers the squares (the list lives until the children are placed) and answers their number.
    int ExpectedChildCount() override {
        FreeSquares_();
        CGameContext* game = this->Game();
        if (!KS_CHECK(game != nullptr))
            return 0;
        CSquare* origin = GetSpellSquare(this);
        SGatherContext context(this->GetController());
        context.m_origin = origin;
        int count = 0;
        m_squares = GatherSquares(*game, kGatherType, origin, static_cast<uint32_t>(kGatherArgument),
                                  &context, &count);
        return count;
    }
    void BeginTargets(CSquareIter& it) override { it = CSquareIter(m_squares); }
    void EndTargets(CSquareIter& it) override { it = CSquareIter(nullptr); }
    CSpell* PrepareChildFor(CSquareIter it) override {
        Child* child = this->MakeChild();
        if (!child)
            return nullptr;
        child->SetSquare(*it);
        return child;
    }
    void Activate() override {
        Base::Activate();
        FreeSquares_();
    }

private:
    void FreeSquares_() { YDNode<CSquare>::DeleteList(m_squares); }

    YDNode<CSquare>* m_squares = nullptr;
};

template <class Chain> class THideOnExecute : public Chain {
public:
    using Chain::Chain;
    void Activate() override {
        Chain::Activate();
        this->SetHasCard(false);
    }
};

template <class Child, GatherTypeName kGatherType, int kGatherArgument, class Chain>
class THiddenSquareMother : public THideOnExecute<TSquareMother<Child, kGatherType, kGatherArgument, Chain>> {
public:
    using THideOnExecute<TSquareMother<Child, kGatherType, kGatherArgument, Chain>>::THideOnExecute;
};
