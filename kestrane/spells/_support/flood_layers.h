// A square spell that spreads copies of itself: TFlood gathers the squares connected to the spell's square
// (a gathering such as the region of one terrain) and runs its functor on each, the origin included;
// SSpreads casts a new spell of the same card there. A copy is cast with cast-flag bit 4 and floods no
// further.
#pragma once

#include <vector>

#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/espell.h"

inline constexpr unsigned kCastNoFlood = 4;

// The flooding spell's card, cast for its controller on the square with the flooding spell as source.
struct SSpreads {
    CSpell* spell = nullptr; // not owned

    void operator()(CSquare* square) const {
        // A copy that the kernel refuses is released by the cast.
        CastSpellOnSquare(CreateSpellById(spell->GetSpellId(), spell->GetController()), square, spell,
                          1 | kCastNoFlood);
    }
};

// kFlags: the square filter of the gathering; kGatherType: its gatherer (kGatherRegion: the connected
// squares, origin first, ring by ring in board view).
template <int kFlags, GatherTypeName kGatherType, class Spreads, class Chain> class TFlood : public Chain {
public:
    using Chain::Chain;

    void Activate() override {
        Chain::Activate();
        if ((this->GetCastFlags() & kCastNoFlood) != 0)
            return;
        CSquare* origin = GetSpellSquare(this);
        CGameContext* game = this->Game();
        if (!origin || !game)
            return;
        TCountedRef<CSpell> keep(this);
        SGatherContext context;
        context.m_spellId = this->GetSpellId();
        YDNode<CSquare>* list =
            GatherSquares(*game, kGatherType, origin, static_cast<uint32_t>(kFlags), &context, nullptr);
        const std::vector<CSquare*> squares = SquareListToVector(list);
        for (CSquare* square : squares)
            Spreads{this}(square);
    }
};
