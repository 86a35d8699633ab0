// What a monster is: its house, its fighting numbers and how its group moves and hunts, fixed per card id
// in two tables (the monsters, and the movement of spells that put an automatic controller on a group), and
// CreateMonsterGroup, the one way a summoning spell puts its monsters on the board.
#pragma once

#include <vector>

#include "kestrane/entities/critter_stats.h"
#include "kestrane/entities/group.h"
#include "kestrane/spells/_interface/game_fwd.h"

struct MonsterDefn {
    int m_house = 0;      // 1..12
    int m_groupKind = -1; // -1 invalid, 1 guards its square, 4 ordinary group, other: bot without a target
    CritterStats m_stats;
    MoveDescript m_move;
};

// Null when the monster table has no entry for the id.
const MonsterDefn* FindMonsterDefn(int id);
// Never null: the monster's own movement, else the movement table's entry, else (logged once per id) the
// default description.
const MoveDescript* GetMoveDesc(int id);
// The ids of both tables in order (for checks of the data).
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
