// What the nature cards of the fourth set bring: a mana policy that answers only while a check on the
// spell and its square holds (TOneManaIf), and two square appliers: the shaking of a square's group and
// colony (SApplyEarthquake), and the clearing of a square's own card enchantments (SApplyNaturalOrder).
#pragma once

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/facades/group_relations.h"
#include "kestrane/services/structure_services.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/_support/hel_hope_layers.h"
#include "kestrane/spells/_support/mana_layers.h"
#include "kestrane/spells/_support/square_appliers.h"

// TOneMana while a fresh Check(spell, the spell's square or null) holds; else the value stays.
template <int kAmount, ManaKindName kManaMask, class Check> struct TOneManaIf {
    bool operator()(int& value, int kind, const CSpell* spell) const {
        if (!Check()(spell, GetSpellSquare(spell)))
            return false;
        return TOneMana<kAmount, kManaMask>()(value, kind, spell);
    }
};

// Each living minion of the square's group takes 0 to 4 damage, drawn for it just before it is hit; a
// colony on the square goes, and the square is redrawn.
class SApplyEarthquake : public SApplyConst {
public:
    explicit SApplyEarthquake(CSpell*) {}
    SApplyEarthquake(const SApplyEarthquake&) = default;
    SApplyEarthquake& operator=(const SApplyEarthquake&) = default;

    void ApplyToSquare(CSquare* square) {
        if (!square)
            return;
        DamageGroupMinions(square->GetGroup(), 0, kExtraDamage, nullptr, nullptr, kDamageKind);
        ChangeStructure(square, nullptr, kStructureDispelColony, kStructureAffect, -1);
    }

private:
    static constexpr int kExtraDamage = 4;
    static constexpr int kDamageKind = 12;
};

// A square that no structure covers loses its card enchantments aimed at squares, the Seelie Court (603)
// aside, and is repainted when it lost any.
class SApplyNaturalOrder : public SApplyConst {
public:
    explicit SApplyNaturalOrder(CSpell*) {}
    SApplyNaturalOrder(const SApplyNaturalOrder&) = default;
    SApplyNaturalOrder& operator=(const SApplyNaturalOrder&) = default;

    void ApplyToSquare(CSquare* square) {
        // Only a keep marks its footprint; a town covers its own square.
        if (!square || square->GetStructurePart() != -1 || square->HasStructure())
            return;
        const SpellFilter squareEnchantment = SExceptSpell(nullptr, kTargetSquare);
        const auto cleared = [&squareEnchantment](const CSpell* spell) {
            return squareEnchantment(spell) && TSpSp1st<TSpId_neq<kSeelieCourt>>()(spell, nullptr);
        };
        if (DispelMatching(square, cleared, SDispel(1)) != 0)
            square->Repaint(0);
    }

private:
    static constexpr int kSeelieCourt = 603;
};
