// The most used small questions of the card code: whether a minion (or a spell's minion, or a minion's
// victim) is of a class and house, and how to get from a spell to what it acts on.
#pragma once

#include "kestrane/entities/entity_queries.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h" // PrepareTargetType
#include "kestrane/spells/_interface/game_fwd.h"

bool SpellCreatureIsKind(const CSpell* spell, int houseMask, int classMask);
bool VictimIsKind(const YDCreature* minion, int houseMask, int classMask);
bool SpellCreatureVictimIsKind(const CSpell* spell, int houseMask, int classMask);

// The group of the spell's minion, else the group the spell is bound to.
CGroup* GetSpellGroup(const CSpell* spell);
// That group's square, else the spell's square.
CSquare* GetSpellSquare(const CSpell* spell);
// True for bits 0; else whether the spell's state shares a bit with them (false for no spell).
bool SpellHasState(int bits, const CSpell* spell);
// The controller of the spell's minion or group, else the owner of the structure a structure spell is on.
CPlayer* GetTargetController(const CSpell* spell);
CPlayer* GetTargetControllerOrOwn(const CSpell* spell);
// Minion kinds: the square of the minion's group; group kinds: the square of the spell's group; else the
// spell's square.
CSquare* GetSpellTargetSquare(const CSpell* spell);
// The spell's group, else its minion's group, else the group standing on its square.
CGroup* GetSpellTargetGroup(const CSpell* spell);

// The forced bit of the cast flags becomes the spell's; a forced spell takes the source's identity.
void ApplyForcedCast(CSpell* spell, unsigned castFlags, CSpell* source);
// The spell shows the card's art and costs the card's cost.
void SetArtAndCost(CSpell* spell, int cardId);
void ClearHasCard(CSpell* spell);
// The spell's controller lets go of it; its answer (false without a controller).
bool RemoveSpellFromController(CSpell* spell);
// The controller lets go of the spell, then its target object takes it off its list; the target.
CSpellTarget* DetachSpellEverywhere(CSpell* spell);
