// Small stateless functors of the making cards: when a hero's price cut applies (TSharesHouseCost) and in
// which house it is counted (SCostHouse), a minion filter for gatherers (TCrHasSpell), a structure-entry
// action that restarts a countdown (TSGQSetDuration), and two recruit makers run one after the other
// (TGriAnd).
#pragma once

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/spell.h"
#include "orbhold/scost/spell_cost.h"
#include "orbhold/selements/houses.h"

// A spell of another house than kHouseMask's whose own cost asks for one of that house's two mana kinds.
// The own cost is the spell's record, or its card's when it carries none (a card in hand usually does
// not), so a price cut never feeds on another cut.
template <HouseMaskName kHouseMask> struct TSharesHouseCost {
    bool operator()(const CSpell* spell) const {
        if (!spell)
            return false;
        const int house = MaskToHouse(kHouseMask);
        if (spell->GetHouse() == house)
            return false;
        return (spell->GetBaseCost().GetManaMask() & GetHouseManaMask(house)) != 0;
    }
};

// The house of the cost being altered; the spell does not matter.
struct SCostHouse {
    int operator()(const CSpell*, const CSpellCost& cost) const { return cost.GetHouse(); }
    int operator()(const CSpell* spell, const CSpellCost* cost) const {
        return cost ? (*this)(spell, *cost) : 0;
    }
};

// Minion filter: kFlag 0 takes a minion that carries no spell of the id, any other flag one that does.
template <int kSpellId, int kFlag> struct TCrHasSpell {
    bool operator()(const CSpell*, const YDCreature* minion) const {
        if (!minion)
            return false;
        const bool carries = minion->FindSpell(kSpellId) != nullptr;
        return kFlag == 0 ? !carries : carries;
    }
};

// Structure-entry action: the spell's remaining turns start again at kTurns, whatever they were.
template <int kTurns> struct TSGQSetDuration {
    void operator()(CSpell* spell, CGroup*, CSquare*) const {
        if (spell)
            spell->SetRemainingTurns(kTurns);
    }
};

// Recruit maker: First, and only when it made all it should, Second; whether both did.
template <class First, class Second> struct TGriAnd {
    bool operator()(CGroup* group, int count) const {
        return First()(group, count) && Second()(group, count);
    }
};
