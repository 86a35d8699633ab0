// Mana alteration: TAddMana answers event 76 for the player the spell works for and lets a mana policy
// change the amount; THouseMana adds to the two mana kinds of one house.
#pragma once

#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/spells/espell.h"

// The bits of the house's two mana kinds.
int HouseManaMask(int house);
// Adds the amount (0: the spell's quantity) when the kind is one of the house's (houseBit 0: the house of
// the spell's minion, else of its target's controller or its own); whether it added.
bool AddManaIfHouse(int& value, int kind, const CSpell* spell, int amount, int houseBit,
                    int (*houseToManaMask)(int));

template <int kAmount, int kHouseMask> struct THouseMana {
    bool operator()(int& value, int kind, const CSpell* spell) const {
        return AddManaIfHouse(value, kind, spell, kAmount, kHouseMask, HouseManaMask);
    }
};

template <class ManaPolicy, class Chain> class TAddMana : public Chain {
public:
    using Chain::Chain;
    void AlterMana(CPlayer* player, int* amount, int kind) override {
        Chain::AlterMana(player, amount, kind);
        if (amount && player && player == GetTargetControllerOrOwn(this))
            ManaPolicy()(*amount, kind, this);
    }
};
