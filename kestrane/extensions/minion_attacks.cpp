/*
 * Splits a minion's attacks between melee and missile, turns the result into panel text, and
 * replaces a minion's whole stat block. A profile pairs the counts from MinionAttackSplit with the
 * two damage values, and the text methods then choose parts by attacks or by damage. The stat
 * exchange reads the old block, logs both and writes the new one through ApplyMinionStats.
 */
#include "kestrane/extensions/minion_attacks.h"

#include <sstream>

#include "kestrane/entities/minion.h"
#include "kestrane/extensions/minion_extensions.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "orbhold/selements/minions.h"
#include "pombrel/ptlog/logstream.h"

bool SAttackPart::Has(int kind) const {
    switch (kind) {
    case 0:
        return m_attacks > 0;
    case 1:
        return m_damage > 0;
    default:
        KS_FAIL("an attack part asked about an unknown kind");
        return false;
    }
}

SAttackProfile SAttackProfile::FromMinion(YDCreature* minion) {
    SAttackProfile profile;
    if (!minion)
        return profile;
    const auto [melee, missile] = MinionAttackSplit(minion);
    profile.m_melee = {melee, minion->GetMeleeDamage()};
    profile.m_missile = {missile, minion->GetMissileDamage()};
    return profile;
}

std::string SAttackProfile::DamageText(int kind) const {
    if (HasBoth(kind))
        return std::to_string(m_melee.m_damage) + "," + std::to_string(m_missile.m_damage);
    if (HasMissileOnly(kind))
        return std::to_string(m_missile.m_damage);
    if (HasMeleeOnly(kind))
        return std::to_string(m_melee.m_damage);
    return {};
}

std::string SAttackProfile::SummaryText(int armor) const {
    std::string text = DamageText(0);
    // No part has attacks, so damage alone decides: melee damage 3 without attacks and armour 4
    // reads "(3)/4".
    if (text.empty()) {
        text = DamageText(1);
        text = text.empty() ? "(0)" : "(" + text + ")";
    }
    return text + "/" + std::to_string(armor);
}

std::pair<int, int> MinionAttackSplit(YDCreature* minion) {
    const int attacks = minion->GetAttacks();
    int type = 0;
    minion->RaiseEventWithValue(ALTER_TYPE, &type);
    // The type is what the minion's spells wrote into the zero above. Rounding favours the
    // missile: 3 attacks split into 1 melee and 2 missile, and a single one goes to the missile.
    if (type == kMinionZiggy)
        return {attacks / 2, (attacks + 1) / 2};
    if (minion->HasMissileAttack())
        return {0, attacks};
    return {attacks, 0};
}

std::ostream& WriteAttackPart(std::ostream& os, const SAttackPart& part) {
    if (part.m_attacks <= 0)
        return os;
    os << part.m_damage;
    if (part.m_attacks > 1)
        os << "(x" << part.m_attacks << ")";
    return os;
}

std::string AttackPartText(const SAttackPart& part) {
    std::ostringstream os;
    WriteAttackPart(os, part);
    return os.str();
}

void ApplyMinionStats(YDCreature* minion, const CritterStats& stats) {
    if (!KS_CHECK(minion != nullptr))
        return;
    CritterStats& base = minion->BaseStats();
    base.m_melee = stats.m_melee;
    base.m_missile = stats.m_missile;
    // A full heal returns the wounds, and it must run before the maximum changes. A minion at 3 of
    // 5 has lost 2, so a new maximum of 8 leaves it at 6.
    const int lost = HealMinion(minion, -1);
    base.m_maxHitPoints = stats.m_maxHitPoints;
    minion->SetHitPoints(minion->GetMaxHitPoints() - lost);
    minion->SetArmor(stats.m_armor);
    base.m_attacks = stats.m_attacks;
    minion->SetLevel(stats.m_level);
    // The house goes last and through SetMinionHouse, whose tile refresh then comes after the
    // other stats are in place.
    SetMinionHouse(minion, stats.m_house);
}

void CreatureSwapStats(YDCreature* minion, CritterStats& stats) {
    if (!KS_CHECK(minion != nullptr))
        return;
    // GetStats overwrites the caller's record with the old block, so the wanted one is copied out
    // first.
    const CritterStats wanted = stats;
    minion->GetStats(stats);
    std::ostringstream line;
    line << "CreatureSwapStats(): " << stats << " -> " << wanted << ".";
    Log(kLogDetail) << line.str() << std::endl;
    ApplyMinionStats(minion, wanted);
    if (IKSUI* ui = minion->UI())
        ui->RefreshMinionTile(minion, 1, 0);
}

void WriteMinionStats(int level, const CritterStats& stats) {
    std::ostringstream text;
    text << stats;
    Log(level) << text.str() << std::endl;
}
