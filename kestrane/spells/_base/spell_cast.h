// How a spell is put into play by another spell or by the game (always through the kernel's casting
// path), how the framework finds what a spell acts on, and how a target drops the spells whose casting
// requirement no longer holds.
#pragma once

#include "kestrane/spells/_interface/game_fwd.h"

// The kernel carries the spell out; a refused spell that nobody holds is destroyed and null is answered.
CSpell* ExecuteThroughKernel(CSpell* spell, unsigned castFlags, CSpell* source);
// The same with the flags as they are and no source; the Execute variants bind the spell first (a null spell
// gives null).
CSpell* ExecuteSpellPlain(CSpell* spell, unsigned castFlags);
CSpell* ExecuteOnSquare(CSpell* spell, CSquare* square, unsigned castFlags);
CSpell* ExecuteOnMinion(CSpell* spell, YDCreature* minion, unsigned castFlags);
CSpell* ExecuteOnGroup(CSpell* spell, CGroup* group, unsigned castFlags);
// Flags 0 stand for 7; any other flags gain the forced bit.
CSpell* CastSpell(CSpell* spell, CSpell* source, unsigned castFlags);
CSpell* CastSpellOnSquare(CSpell* spell, CSquare* square, CSpell* source, unsigned castFlags);
CSpell* CastSpellOnMinion(CSpell* spell, YDCreature* minion, CSpell* source, unsigned castFlags);
CSpell* CastSpellOnGroup(CSpell* spell, CGroup* group, CSpell* source, unsigned castFlags);
inline CSpell* CastOnMinion(CSpell* spell, YDCreature* minion, CSpell* source, unsigned castFlags) {
    return CastSpellOnMinion(spell, minion, source, castFlags);
}
inline CSpell* CastOnGroup(CSpell* spell, CGroup* group, CSpell* source, unsigned castFlags) {
    return CastSpellOnGroup(spell, group, source, castFlags);
}

// The spell framework's own ways to what a spell acts on, through its game's links to the board's entities
// (entities/spell_placement.h has the entities' side).
// The object the spell is attached to; null for a spell without a game.
CSpellTarget* AttachedTarget(const CSpell* spell);
// The spell's controller, when it has one, forgets the spell: its node is marked removed and the spell is
// deactivated.
void RemoveFromController(CSpell* spell);

// Dispels a spell whose requirements no longer hold; 1 when it did.
int DropIfRequirementFails(CSpell* spell);
// One pass over a list from the node on (removed nodes and dispelled spells skipped): every spell but the
// excepted one whose requirement fails is dropped; how many.
int DropFailingSpellsOnce(CSpellNode* node, CSpell* except);
// Scans the target's enchantments again and again, dropping every spell but the excepted one whose
// requirement fails, until a pass drops none; the number dropped.
int DropInvalidSpells(CSpellTarget* target, CSpell* except);
