// While the spell is in play, the spells in the chosen player's hand cost a fixed amount more (or less) in
// the two mana kinds of a house: TAltersSpellCost adds the amounts for the house a HouseOf functor names,
// TAlterSpellCostIf only for the spells a Filter passes, and switches the change on as it takes effect.
// Costs are priced on the client of the player whose hand it is (TAltersWhoseCost), so the change applies
// only there; nothing is stored in the priced spells, and the cost computation lifts amounts below 0 to 0.
// SOwnerHouse and SSpHasPrimary are the functors of the first card that uses them.
#pragma once

#include "kestrane/entities/player.h"
#include "kestrane/services/player_services.h"
#include "kestrane/spells/_support/justice_layers.h"
#include "orbhold/scost/spell_cost.h"
#include "orbhold/selements/houses.h"

// HouseOf: (spell priced, its working cost) -> house number.
template <PlayerChoiceName kWhose, int kFirst, int kSecond, class HouseOf, class Chain>
class TAltersSpellCost : public TAltersWhoseCost<kWhose, Chain> {
    using Base = TAltersWhoseCost<kWhose, Chain>;

public:
    using Base::Base;

    // An amount of 0 leaves its mana kind as it was.
    void AlterCost(CSpell* spell, CSpellCost* cost) override {
        CSpellCost change;
        change.SetForHouse(HouseOf()(spell, cost), kFirst, kSecond, -1);
        cost->AddEach(change);
    }
};

// Filter: (spell priced) -> whether its cost changes.
template <PlayerChoiceName kWhose, int kFirst, int kSecond, class HouseOf, class Filter, class Chain>
class TAlterSpellCostIf : public TAltersSpellCost<kWhose, kFirst, kSecond, HouseOf, Chain> {
    using Base = TAltersSpellCost<kWhose, kFirst, kSecond, HouseOf, Chain>;

public:
    using Base::Base;

    void Activate() override {
        Base::Activate();
        this->SetActive(true);
    }
    void AlterCost(CSpell* spell, CSpellCost* cost) override {
        if (Filter()(spell))
            Base::AlterCost(spell, cost);
    }
};

// The house of the priced spell's controller (0 without one).
struct SOwnerHouse {
    int operator()(const CSpell* spell, const CSpellCost*) const {
        const CPlayer* controller = spell ? spell->GetController() : nullptr;
        return controller ? controller->GetHouse() : kHouseNone;
    }
};

// The spell's own cost, before any change, asks for the first mana kind of its controller's house.
struct SSpHasPrimary {
    bool operator()(const CSpell* spell) const {
        const CPlayer* controller = spell ? spell->GetController() : nullptr;
        if (!controller)
            return false;
        const int house = controller->GetHouse();
        return house > kHouseNone && house < kHouseCount && HasMana(spell, GetHouseManaPair(house).first);
    }
    static bool HasMana(const CSpell* spell, ManaType mana) {
        return spell && (spell->GetBaseCost().GetManaMask() & mana) != 0;
    }
};
