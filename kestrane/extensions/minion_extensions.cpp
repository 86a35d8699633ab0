/*
 * Changes a minion's house, hit points, class and bow, and answers small questions about its
 * attacks, shield and spells. A class change takes the current stats, adds or subtracts the
 * recruit block of a class and writes the result through ApplyMinionStats, which itself calls
 * HealMinion and SetMinionHouse from here. The bow is a helper spell on the minion that
 * SyncMinionBow matches to the class code.
 */
#include "kestrane/extensions/minion_extensions.h"

#include <algorithm>

#include "kestrane/entities/critter_stats.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_kinds.h"
#include "kestrane/extensions/minion_attacks.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "orbhold/selements/minions.h"

namespace {

// The stats a class adds to a minion (by the class's unit kind).
const CritterStats& ClassStatDelta(int classCode) {
    return GetRecruitStats(GetMinionClass(classCode));
}

} // namespace

bool SetMinionHouse(YDCreature* minion, int house) {
    if (!KS_CHECK(minion != nullptr))
        return false;
    // Read before SetHouse replaces it, because the re-skinning is told which house the minion
    // came from.
    const int oldHouse = minion->GetHouse();
    minion->SetHouse(house);
    if (IKSUI* ui = minion->UI())
        ui->RefreshMinionTile(minion, 1, 0);
    ReskinNeutralRecruit(minion, oldHouse);
    return true;
}

int HealMinion(YDCreature* minion, int n) {
    if (!minion || n == 0)
        return 0;
    const int wounds = minion->GetWounds();
    if (wounds <= 0)
        return 0;
    // With 3 wounds, n of -1 or 5 heals 3 and n of 2 heals 2; n of 0 has already returned.
    const int healed = n < 0 || n > wounds ? wounds : n;
    minion->SetHitPoints(minion->GetHitPoints() + healed);
    if (IKSUI* ui = minion->UI())
        ui->RefreshMinionTile(minion, 1, 0);
    return healed;
}

int HealSpellMinion(const CSpell* spell, int n) {
    return spell ? HealMinion(spell->GetCreature(), n) : 0;
}

bool SetMinionBow(YDCreature* minion, bool wanted) {
    if (!minion)
        return false;
    CSpell* bow = minion->FindSpell(kBowHelper);
    if (wanted && !bow)
        return CastOnMinion(CreateHelperById(kBowHelper, minion->GetController()), minion, nullptr, 0) !=
               nullptr;
    // Asking for a bow the minion already has succeeds without a second cast, while taking away
    // one it lacks gives false. SyncMinionBow therefore returns false for a minion without bow or
    // archer bit, though nothing is out of step.
    if (wanted)
        return true;
    if (!bow)
        return false;
    bow->Dispel();
    return true;
}

bool SyncMinionBow(YDCreature* minion) {
    return SetMinionBow(minion, (GetMinionClassCode(minion) & 0x2000) != 0);
}

bool GrantMinionClass(YDCreature* minion, int classCode) {
    if (!minion || (GetMinionClassCode(minion) & classCode))
        return false;
    CritterStats stats = minion->GetStats();
    stats.Add(ClassStatDelta(classCode));
    ApplyMinionStats(minion, stats);
    return true;
}

bool RevokeMinionClass(YDCreature* minion, int classCode) {
    if (!minion || !(GetMinionClassCode(minion) & classCode))
        return false;
    CritterStats stats = minion->GetStats();
    stats.Subtract(ClassStatDelta(classCode));
    ApplyMinionStats(minion, stats);
    return true;
}

bool ExchangeMinionClass(YDCreature* minion) {
    if (!minion)
        return false;
    const int type = minion->GetMinionType();
    const int swapped = SwapWeaponType(type);
    // Zero means the type has no counterpart to swap with, and the minion is left untouched.
    if (swapped == 0)
        return false;
    CritterStats stats = minion->GetStats();
    // Only the recruit blocks are exchanged, so other gains stay: melee 3 with an old block of 1
    // and a new one of 0 becomes 2.
    stats.Subtract(GetRecruitStats(type));
    stats.Add(GetRecruitStats(swapped));
    ApplyMinionStats(minion, stats);
    minion->SetMinionType(swapped);
    // Runs after SetMinionType so that the class code is read with the new type in place.
    SyncMinionBow(minion);
    return true;
}

bool MinionHasMissileAttack(const YDCreature* minion) {
    return minion && minion->HasMissileAttack();
}

bool MinionHasNoMissileAttack(const YDCreature* minion) {
    // A null minion counts as having no missile attack, so this gives true for it.
    return !MinionHasMissileAttack(minion);
}

bool MinionHasBothAttackKinds(YDCreature* minion) {
    if (!minion)
        return false;
    const auto [melee, missile] = MinionAttackSplit(minion);
    // In the split only a ziggy can have both, and it needs two attacks: 2 give 1 and 1, but 1
    // gives 0 and 1.
    return melee > 0 && missile > 0;
}

bool IsMinionReadyToAttack(const YDCreature* minion) {
    return IsMinionAlive(minion) && minion->GetAttacksLeft() > 0;
}

bool IsMinionShielded(const YDCreature* minion, int flavor) {
    // Flavour 2 goes on to the shield search; 0 and 6 end here, the one lacking bit 2 and the
    // other carrying bit 4.
    if (!minion || (flavor & 4) || !(flavor & 2))
        return false;
    return std::any_of(std::begin(kShieldSpellIds), std::end(kShieldSpellIds),
                       [minion](int id) { return minion->FindSpell(id) != nullptr; });
}

bool MinionIsLastInGroup(const YDCreature* minion) {
    return minion && minion->GetNext() == nullptr;
}

bool MinionIsLastAndUnflagged(const YDCreature* minion) {
    return MinionIsLastInGroup(minion);
}

bool MinionHasSpellOfKind5(const YDCreature* minion) {
    if (!minion)
        return false;
    // A node may hold no spell, so the pointer is tested before its type is read.
    for (const CSpellNode* n = minion->GetFirstSpellNode(false); n; n = n->GetNext(true, false))
        if (n->GetSpell() && n->GetSpell()->GetSpellType() == 5)
            return true;
    return false;
}

int CountMinionCardSpells(const YDCreature* minion) {
    int count = 0;
    if (!minion)
        return 0;
    // Both conditions must hold: a spell of type 3 or 4 without a card is not counted, nor is a
    // card's spell of another type.
    for (const CSpellNode* n = minion->GetFirstSpellNode(false); n; n = n->GetNext(true, false))
        if (const CSpell* s = n->GetSpell();
            s && s->HasCard() && (s->GetSpellType() == 3 || s->GetSpellType() == 4))
            ++count;
    return count;
}
