// What a monster is: its house, its fighting numbers and how its group moves and hunts, fixed per card id
// in two tables (the monsters, and the movement of spells that put an automatic controller on a group), and
// CreateMonsterGroup, the one way a summoning spell puts its monsters on the board. A summoning card's class
// holds its monsters' rows (kMonster) and its file's registration enters them here; this file keeps only the
// rows of cards whose set is not written yet.
#pragma once

#include <vector>

#include "kestrane/entities/critter_stats.h"
#include "kestrane/entities/group.h"
#include "kestrane/spells/_interface/game_fwd.h"

// What group a summoning of the monster makes. Kinds 0 and 3 occur too and act as kMonsterGroupRoams does.
inline constexpr int kMonsterGroupInvalid = -1;
inline constexpr int kMonsterGroupGuards = 1;   // a computer group that guards the summoning square
inline constexpr int kMonsterGroupRoams = 2;    // a computer group without a target
inline constexpr int kMonsterGroupOrdinary = 4; // a group its player moves

struct MonsterDefn {
    int m_house = 0; // 1..12
    int m_groupKind = kMonsterGroupInvalid;
    CritterStats m_stats;
    MoveDescript m_move;
};

struct SMonsterRow {
    int id;
    MonsterDefn defn;
};

// Enters the monster under its id; a later entry for the id replaces the earlier one. The card files'
// registration functions do this (RegisterSummoningCard) before the first game; like the spell creators,
// the rows are code, shared by every game of the process.
void RegisterMonsterDefn(int id, const MonsterDefn& defn);

// Tests: the monster table as it is now comes back when the scope ends.
class SMonsterTableScope {
public:
    SMonsterTableScope();
    ~SMonsterTableScope();
    SMonsterTableScope(const SMonsterTableScope&) = delete;
    SMonsterTableScope& operator=(const SMonsterTableScope&) = delete;

private:
    std::vector<SMonsterRow> m_saved;
};

// Null when the monster table has no entry for the id.
const MonsterDefn* FindMonsterDefn(int id);
// Never null: the monster's own movement, else the movement table's entry, else (logged once per id) the
// default description.
const MoveDescript* GetMoveDesc(int id);
// The ids of both tables in order (for checks of the data), the monsters' as registered so far.
std::vector<int> MonsterTableIds();
std::vector<int> MoveDescTableIds();

// Makes one monster per id into a new group on the spell's square (or into the group given) and casts the
// spells that come with them. Null for a missing definition or a definition of group kind -1.
CGroup* CreateMonsterGroup(CSpell* spell, int seed, const std::vector<int>& ids,
                           const std::vector<YDCreatureSpell*>& spells, const char* name = nullptr,
                           const MonsterDefn* defn = nullptr, int artId = 0, int spriteId = 0,
                           const std::vector<int>* spellCounts = nullptr, CGroup* group = nullptr);
// The same with count copies of one id.
CGroup* CreateMonsterGroupOf(CSpell* spell, int seed, int id, const std::vector<YDCreatureSpell*>& spells,
                             int count, const char* name = nullptr, const MonsterDefn* defn = nullptr,
                             int artId = 0, int spriteId = 0, const std::vector<int>* spellCounts = nullptr,
                             CGroup* group = nullptr);
