// TNoCost: while the spell is in play, chosen spells of the chosen player cost nothing. Costs are priced
// only on that player's own client (TAltersWhoseCost), so nothing shared changes.
#pragma once

#include "kestrane/services/player_services.h"
#include "kestrane/spells/_support/justice_layers.h"
#include "orbhold/scost/spell_cost.h"
#include "orbhold/selements/houses.h"

template <PlayerChoiceName kWhose, class Chain> class TNoCost : public TAltersWhoseCost<kWhose, Chain> {
    using Base = TAltersWhoseCost<kWhose, Chain>;

public:
    using Base::Base;

    // The house bit a free spell is shown in; 0 leaves the spell's cost alone.
    virtual int GetFreeHouse(CSpell*) { return 0; }

    void Activate() override {
        Base::Activate();
        this->SetActive(true);
    }
    // The cost record holds a house number, the answer a house bit.
    void AlterCost(CSpell* spell, CSpellCost* cost) override {
        const int houseBit = GetFreeHouse(spell);
        if (houseBit == 0)
            return;
        cost->Clear();
        cost->SetHouse(MaskToHouse(houseBit));
    }
};
