// A minion's attacks split between its weapons, the short attack text of the minion panel ("3,2/4": melee
// 3, missile 2, armour 4) and the exchange of a minion's whole stat block.
#pragma once

#include <iosfwd>
#include <string>
#include <utility>

#include "kestrane/entities/critter_stats.h"
#include "kestrane/spells/_interface/game_fwd.h"
#include "pombrel/ptlog/log_levels.h"

// kind 0: attacks above 0; kind 1: damage above 0.
struct SAttackPart {
    int m_attacks = 0;
    int m_damage = 0;
    void Clear() { *this = SAttackPart{}; }
    bool Has(int kind) const;
};

struct SAttackProfile {
    SAttackPart m_melee;
    SAttackPart m_missile;

    static SAttackProfile FromMinion(YDCreature* minion);
    bool HasBoth(int kind) const { return m_melee.Has(kind) && m_missile.Has(kind); }
    bool HasMissileOnly(int kind) const { return m_missile.Has(kind) && !m_melee.Has(kind); }
    bool HasMeleeOnly(int kind) const { return m_melee.Has(kind) && !m_missile.Has(kind); }
    // "melee,missile", "missile" or "melee" by which parts pass; empty when none does.
    std::string DamageText(int kind) const;
    // The damage of the parts with attacks, else of the parts with damage in parentheses, else "(0)";
    // then "/" and the armour.
    std::string SummaryText(int armor) const;
};

// (melee attacks, missile attacks): a minion its spells make a ziggy gives its odd attack to the missile;
// a minion with a missile attack uses only it.
std::pair<int, int> MinionAttackSplit(YDCreature* minion);
// The damage, and "(x<attacks>)" for more than one attack; nothing without attacks.
std::ostream& WriteAttackPart(std::ostream& os, const SAttackPart& part);
std::string AttackPartText(const SAttackPart& part);
// Gives the minion the stat block keeping the hit points it has lost.
void ApplyMinionStats(YDCreature* minion, const CritterStats& stats);
// Gives the minion the block and hands back its previous one in the same record.
void CreatureSwapStats(YDCreature* minion, CritterStats& stats);
// Writes the block's text form to the log at the current level.
void WriteMinionStats(int level, const CritterStats& stats);
