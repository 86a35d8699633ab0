// A zone: a mother on a minion that keeps one child on each square gathered around the minion's square and
// gathers them anew whenever the minion's group moves, hops off the board or hops back on.
//
// Re-gathering takes every child away before the new set is cast. The mother's child list is emptied
// before the children go (TManyChild::DispelChildren), so their leaving never reaches the empty-list rule
// and the zone survives its own re-gathering; a child that goes for any other reason still ends the zone
// when it was the last one.
#pragma once

#include "kestrane/facades/squares_facade.h"
#include "kestrane/spells/_support/square_mothers.h"

template <class Child, GatherTypeName kGatherType, int kGatherFlags, class Chain>
class TZoneMother : public TSquareMother<Child, kGatherType, kGatherFlags, Chain> {
    using Base = TSquareMother<Child, kGatherType, kGatherFlags, Chain>;

public:
    using Base::Base;

    void OnMove(CGroup* group, CSquare* square) override {
        this->DispelChildren();
        Base::OnMove(group, square);
        Regather_();
    }
    void OnHopOffBoard(YDCreature* minion) override {
        Base::OnHopOffBoard(minion);
        this->DispelChildren();
    }
    void OnHopOnBoard(YDCreature* minion) override {
        Base::OnHopOnBoard(minion);
        Regather_();
    }

private:
    // Not when a hook of the move or hop has ended the zone meanwhile.
    void Regather_() {
        if (!this->IsDispelled())
            this->CastChildren();
    }
};
