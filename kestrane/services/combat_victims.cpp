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

// Stored as the minion's miss count, so a minion with full credit reads as having missed five
// times.
constexpr int kFullHitCredit = 5;

// What ranks a candidate victim, read once per choice.
struct SVictimKey {
    bool shielded = false;
    bool killable = false;
    int armor = 0;
    int hitPoints = 0;
    int damage = 0;

    // Killable counts the strikes already booked, while the later ranks use current values. With
    // no armor, 2 projected hit points and a strike of 3 the sum is -1, so the minion is killable;
    // with 5 hit points it is 2 and it is not.
    SVictimKey(YDCreature* m, int flavor, int strike)
        : shielded(IsMinionShielded(m, flavor)),
          killable(m->GetProjectedArmor() + m->GetProjectedHitPoints() - strike <= 0), armor(m->GetArmor()),
          hitPoints(m->GetHitPoints()), damage(m->GetCombatDamage()) {}

    // Unshielded first, then killable by the strike, more armor, fewer hit points, more damage.
    bool Precedes(const SVictimKey& b) const {
        // Two keys that agree in all five fields precede each other in neither direction, which is
        // how ChooseBestVictim recognises equals.
        if (shielded != b.shielded)
            return !shielded;
        if (killable != b.killable)
            return killable;
        if (armor != b.armor)
            return armor > b.armor;
        if (hitPoints != b.hitPoints)
            return hitPoints < b.hitPoints;
        return damage > b.damage;
    }
};

// Keeps group order, because a drawn index must mean the same minion on both clients.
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
    // Melee minions keep their victim; a missile minion without one chooses anew in EnsureVictim.
    if (minion->HasMissileAttack())
        minion->SetVictim(nullptr);
}

void SetFirstRoundAttacks(YDCreature* minion) {
    const auto [melee, missile] = MinionAttackSplit(minion);
    int attacks = missile;
    // A melee minion without the bit gets 0 attacks in this round.
    if ((minion->GetWeaponFlavor(1) & 32) != 0)
        attacks += melee;
    minion->SetAttacksLeft(attacks);
}

// One pass finds a best key, a second gathers its equals, and a draw picks among them.
void ChooseBestVictim(YDCreature* minion) {
    CGroup* group = minion->GetGroup();
    CGroup* enemy = group ? group->GetEnemy() : nullptr;
    CGameContext* game = minion->Game();
    // Returning here leaves the present victim as it was and books nothing.
    if (!enemy || !enemy->GetFirstMinion() || !game)
        return;
    std::vector<YDCreature*> candidates = LivingMinions(enemy);
    if (candidates.empty())
        return;
    const int flavor = minion->GetWeaponFlavor(0);
    const int strike = minion->GetRangeDamage(flavor);
    std::vector<SVictimKey> keys;
    // Filled in candidate order, so an index means the same minion in both lists.
    keys.reserve(candidates.size());
    for (YDCreature* m : candidates)
        keys.emplace_back(m, flavor, strike);
    size_t best = 0;
    for (size_t i = 1; i < keys.size(); ++i)
        if (keys[i].Precedes(keys[best]))
            best = i;
    // The equals of the best, in group order: the draw is among them.
    size_t leading = 0;
    // Compacts in place: the write index cannot pass the read index, and the best equals itself,
    // so at least one remains. Hit points 9, 8, 9, 8 with all else equal leave the second and
    // fourth.
    for (size_t i = 0; i < keys.size(); ++i)
        if (!keys[best].Precedes(keys[i]))
            candidates[leading++] = candidates[i];
    minion->SetVictim(candidates[static_cast<size_t>(RandomIndex(*game, static_cast<int>(leading)))]);
    // Booking lowers the projected values that later choosers read, so they may find this victim
    // killable or already spent.
    minion->ProjectStrike(3);
}

bool ChooseRandomVictim(YDCreature* minion, int houseMask, int classMask) {
    // A null minion is accepted and yields false.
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
    // Unlike ChooseBestVictim, this books no strike.
    minion->SetVictim(
        candidates[static_cast<size_t>(RandomIndex(*game, static_cast<int>(candidates.size())))]);
    return true;
}

bool EnsureVictim(YDCreature* minion) {
    // The event is raised only when there is no victim yet.
    if (minion->GetVictim() || RaiseEnsureVictim(minion))
        return true;
    // Either branch may still end without a victim, so the result is read back below.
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
    // Shuffling the shorter list is enough to vary the pairs; the tail of the longer one stays
    // unpaired.
    std::vector<YDCreature*>& shorter = a.size() < b.size() ? a : b;
    // Place k swaps with one of the first k, so three fighters take two draws and one takes none.
    // Without a game the pairs follow group order.
    if (CGameContext* game = first->Game())
        for (size_t k = 2; k <= shorter.size(); ++k)
            std::swap(shorter[k - 1], shorter[static_cast<size_t>(RandomIndex(*game, static_cast<int>(k)))]);
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        PairVictims(a[i], b[i]);
}

void ChooseGroupVictims(CGroup* group) {
    for (YDCreature* m : LivingMinions(group))
        RaiseEnsureVictim(m);
    // Booked after the events have handed out victims and before the choices, so that killable
    // takes these strikes into account.
    group->ProjectStrikes(1);
    // The living are listed again to reflect whatever the events changed; a choice replaces a
    // victim the event gave.
    for (YDCreature* m : LivingMinions(group))
        ChooseBestVictim(m);
}
