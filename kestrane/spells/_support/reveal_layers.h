// Making minions visible (TReveal, the counterpart of TConceal) and the predicates that test the minion a
// spell sits on (THostMinionHouse) together with a candidate minion (TMinionAndHost).
#pragma once

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/spells/_support/espell.h"
#include "orbhold/selements/houses.h"

// Mode 1 answers only queries that name no viewer (RevealsMinion); mode 8 every query (RevealsTo); any
// other mode reveals nothing. The layer only ever sets the flag, so a concealment reached later still wins.
template <int kMode, class Chain> class TReveal : public Chain {
public:
    using Chain::Chain;

    virtual bool RevealsMinion(YDCreature*) { return true; }
    virtual bool RevealsTo(CPlayer*, YDCreature*) { return true; }

    bool ShouldReveal(CPlayer* viewer, YDCreature* minion) {
        if constexpr (kMode == 1)
            return viewer == nullptr && RevealsMinion(minion);
        else if constexpr (kMode == 8)
            return RevealsTo(viewer, minion);
        else
            return false;
    }
    void AlterVisibility(CPlayer* viewer, YDCreature* minion, int* visible) override {
        if (ShouldReveal(viewer, minion))
            *visible = 1;
        else
            Chain::AlterVisibility(viewer, minion, visible);
    }
    void AlterOwnVisibility(CPlayer* viewer, int* visible) override {
        if (ShouldReveal(viewer, nullptr))
            *visible = 1;
        else
            Chain::AlterOwnVisibility(viewer, visible);
    }
};

// The spell's own minion is of the house and class (false for a spell on no minion).
template <HouseMaskName kHouseMask, MinionClassName kClassMask> struct THostMinionHouse {
    bool operator()(const CSpell* spell) const {
        return MinionIsKind(spell->GetCreature(), kHouseMask, kClassMask);
    }
};

// The candidate passes MinionPred, and only then the spell's host is asked.
template <class MinionPred, class HostPred> struct TMinionAndHost {
    bool operator()(const CSpell* spell, YDCreature* minion) const {
        return MinionPred()(spell, minion) && HostPred()(spell);
    }
};
