// Victim choice for battles.
#include "kestrane/services/combat_victims.h"

#include <algorithm>
#include <vector>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/group_iter.h"
#include "kestrane/entities/minion.h"
#include "kestrane/extensions/minion_attacks.h"
#include "kestrane/extensions/minion_extensions.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/spells/_base/game_context.h"

namespace {

constexpr int kFullHitCredit = 5;

struct SVictimOrder {
    int m_flavor = 0;
    int m_damage = 0;

    bool Killable(YDCreature* m) const {
        return m->GetProjectedArmor() + m->GetProjectedHitPoints() - m_damage <= 0;
    }

    // Whether a comes before b.
    bool operator()(YDCreature* a, YDCreature* b) const {
        const bool shieldA = IsMinionShielded(a, m_flavor);
        const bool shieldB = IsMinionShielded(b, m_flavor);
        if (shieldA != shieldB)
            return !shieldA;
        const bool killA = Killable(a);
        const bool killB = Killable(b);
        if (killA != killB)
            return killA;
        if (const int armorA = a->GetArmor(), armorB = b->GetArmor(); armorA != armorB)
            return armorA > armorB;
        if (const int hpA = a->GetHitPoints(), hpB = b->GetHitPoints(); hpA != hpB)
            return hpA < hpB;
        return a->GetCombatDamage() > b->GetCombatDamage();
    }
};

std::vector<YDCreature*> LivingMinions(const CGroup* group) {
    std::vector<YDCreature*> out;
    for (CMinionIter it(group); !it.AtEnd(); ++it)
        out.push_back(*it);
    return out;
}

std::vector<YDCreature*> LivingMeleeMinions(const CGroup* group) {
    std::vector<YDCreature*> out;
    for (CMinionIter it(group); !it.AtEnd(); ++it)
        if (!(*it)->HasMissileAttack())
            out.push_back(*it);
    return out;
}

} // namespace

bool RaiseEnsureVictim(YDCreature* minion) {
    return minion->EnsureVictim();
}

void FillHitCredit(YDCreature* minion) {
    minion->SetMissCount(kFullHitCredit);
}

void ResetMinionForBattle(YDCreature* minion) {
    minion->SetVictim(nullptr);
    FillHitCredit(minion);
}

void DropMissileVictim(YDCreature* minion) {
    if (minion->HasMissileAttack())
        minion->SetVictim(nullptr);
}

void SetFirstRoundAttacks(YDCreature* minion) {
    const auto [melee, missile] = MinionAttackSplit(minion);
    int attacks = missile;
    if ((minion->GetWeaponFlavor(1) & 32) != 0)
        attacks += melee;
    minion->SetAttacksLeft(attacks);
}

void ChooseBestVictim(YDCreature* minion) {
    CGroup* group = minion->GetGroup();
    CGroup* enemy = group ? group->GetEnemy() : nullptr;
    CGameContext* game = minion->Game();
    if (!enemy || !enemy->GetFirstMinion() || !game)
        return;
    std::vector<YDCreature*> candidates = LivingMinions(enemy);
    if (candidates.empty())
        return;
    SVictimOrder order;
    order.m_flavor = minion->GetWeaponFlavor(0);
    order.m_damage = minion->GetRangeDamage(order.m_flavor);
    // Stable, so that equals keep their group order whatever the library's sort does with them.
    std::stable_sort(candidates.begin(), candidates.end(), order);
    const auto end = std::upper_bound(candidates.begin(), candidates.end(), candidates.front(), order);
    const int leading = static_cast<int>(end - candidates.begin());
    minion->SetVictim(candidates[static_cast<size_t>(RandomIndex(*game, leading))]);
    minion->ProjectStrike(3);
}

bool ChooseRandomVictim(YDCreature* minion, int houseMask, int classMask) {
    CGroup* group = minion ? minion->GetGroup() : nullptr;
    CGameContext* game = minion ? minion->Game() : nullptr;
    if (!group || !game)
        return false;
    std::vector<YDCreature*> candidates;
    for (const CGroup* side :
         {static_cast<const CGroup*>(group), static_cast<const CGroup*>(group->GetEnemy())})
        for (YDCreature* m : LivingMinions(side))
            if (m != minion && MinionIsKind(m, houseMask, classMask))
                candidates.push_back(m);
    if (candidates.empty())
        return false;
    minion->SetVictim(
        candidates[static_cast<size_t>(RandomIndex(*game, static_cast<int>(candidates.size())))]);
    return true;
}

bool EnsureVictim(YDCreature* minion) {
    if (minion->GetVictim() || RaiseEnsureVictim(minion))
        return true;
    if (minion->HasMissileAttack())
        ChooseBestVictim(minion);
    else
        minion->ChooseVictim();
    if (minion->GetVictim())
        return true;
    minion->SetAttacksLeft(0);
    return false;
}

void PairVictims(YDCreature* first, YDCreature* second) {
    first->SetVictim(second);
    second->SetVictim(first);
}

void PairMeleeFighters(CGroup* first, CGroup* second) {
    std::vector<YDCreature*> a = LivingMeleeMinions(first);
    std::vector<YDCreature*> b = LivingMeleeMinions(second);
    std::vector<YDCreature*>& shorter = a.size() < b.size() ? a : b;
    if (CGameContext* game = first->Game())
        for (size_t k = 2; k <= shorter.size(); ++k)
            std::swap(shorter[k - 1], shorter[static_cast<size_t>(RandomIndex(*game, static_cast<int>(k)))]);
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        PairVictims(a[i], b[i]);
}

void ChooseGroupVictims(CGroup* group) {
    for (YDCreature* m : LivingMinions(group))
        RaiseEnsureVictim(m);
    group->ProjectStrikes(1);
    for (YDCreature* m : LivingMinions(group))
        ChooseBestVictim(m);
}
