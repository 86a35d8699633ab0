// Small policies of the unmaking cards, reused by later sets: a new group filled with random recruits
// (TCreateRandomRecruits), a monster group replaced by a random summoning (SDestabilize), armour stripped
// from a group's other members and added up (SAccrue), and another random member of a group
// (RandomOtherMinion).
#pragma once

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/card_pools.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/spells/_support/square_appliers.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/spell_types.h"

inline constexpr HouseMaskName kRandomHouse{0};
inline constexpr MinionClassName kRandomClass{0};

// n recruits of the house bit (kRandomHouse: a random house each) and class code (kRandomClass: a swordsman
// with the percent chance, else an archer) join the group; false at the first that cannot be made, the others
// staying. kCount other than 0 makes that many whatever the caller asks.
template <int kCount, HouseMaskName kHouse, MinionClassName kClassCode, int kSwordsmanPercent>
struct TCreateRandomRecruits {
    bool operator()(CGroup* group, int count) const {
        if (kCount != 0)
            count = kCount;
        if (count <= 0)
            return true;
        if (!group)
            return false;
        const float swordsman = static_cast<float>(kSwordsmanPercent) / 100.0f;
        for (int i = 0; i < count; ++i)
            if (!CreateRandomRecruit(group, kHouse, kClassCode, 0.0f, swordsman, -1))
                return false;
        return true;
    }
};

// A living member of the group other than the excluded one, drawn at random; null when there is none.
inline YDCreature* RandomOtherMinion(CGroup* group, const YDCreature* excluded) {
    return group ? RandomMinionOfGroup(group, kAllHousesMask, kClassAnyMinion, excluded) : nullptr;
}

// A spell that keeps the seed its cast was given, readable by an applier that only holds the spell.
class ISeedKeeper {
public:
    virtual int KeptSeed() const = 0;

protected:
    ~ISeedKeeper() = default;
};

// The seed a spell keeps (0 for a spell that keeps none).
inline int KeptSeedOf(const CSpell* spell) {
    const auto* keeper = dynamic_cast<const ISeedKeeper*>(spell);
    return keeper ? keeper->KeptSeed() : 0;
}

// For each gathered square that holds a monster group: the group dies and a random square summoning comes
// up there for the group's controller, with the spell's seed, its card shown; when none can be cast the
// spell's own card is shown there and the square stays empty.
class SDestabilize : public SApplyConst {
public:
    explicit SDestabilize(CSpell* spell) : m_spell(spell) {}

    void ApplyToSquare(CSquare* square) { (*this)(square); }

    // 1 when a summoning was cast on the square, else 0.
    int operator()(CSquare* square) const {
        CGroup* group = square ? square->GetGroup() : nullptr;
        CGameContext* game = square ? square->Game() : nullptr;
        if (!group || !game || !m_spell)
            return 0;
        TCountedRef<CSpell> keep(m_spell);
        CPlayer* owner = group->GetController();
        group->KickAll(nullptr, m_spell, kKillRemove, nullptr);
        const CardPool& pool = GetCardPoolByTypes(*game, kTargetSquare, kSpellTypeSummoning, kAllHousesMask);
        for (CCardPoolWalker candidate(*game, pool); !candidate.AtEnd(); ++candidate) {
            CSpell* spell = CreateSpellById(candidate.Current(), owner);
            if (!spell)
                continue;
            spell->SetSeed(KeptSeedOf(m_spell));
            if (CSpell* cast = CastSpellOnSquare(spell, square, nullptr, 0)) {
                ShowSpellCard(cast, nullptr);
                return 1;
            }
        }
        ShowSpellCard(m_spell, square);
        return 0;
    }

private:
    CSpell* m_spell;
};

// The armour a helper of the accrual takes from, or gives to, its minion: a signed amount set before the
// cast.
using HAccruedArmor =
    THelper<4335, 0,
            TAlterVary<8, TAlterRoot<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>>;

// Takes each visited minion's armour away (a helper of minus that armour on it) and adds it up.
class SAccrue {
public:
    bool operator()(CSpell* spell, YDCreature* minion) {
        if (!spell || !minion)
            return true;
        const int armor = minion->GetArmor();
        if (armor <= 0)
            return true;
        m_total += armor;
        auto* helper = new (std::nothrow) HAccruedArmor(spell->GetController());
        if (!helper)
            return true;
        helper->Vary(-armor);
        helper->SetHasCard(false);
        CastSpellOnMinion(helper, minion, spell, 0);
        return true;
    }
    int GetTotal() const { return m_total; }

private:
    int m_total = 0;
};
