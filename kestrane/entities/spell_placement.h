// Where a spell is on the board, by its target type (minion and group spells: their minion; square,
// terrain and structure spells: their square; world spells: the world target), and the entities' side of
// the links through which the spell framework, which stands below them, reaches them.
#pragma once

#include "kestrane/spells/_interface/game_fwd.h"

class IEntityLinks;

// The object a spell is attached to: its minion (minion and group spells), its square (square, terrain and
// structure spells) or the world target.
CSpellTarget* GetSpellTargetObject(const CSpell* spell);
// What a cast lands on: as GetSpellTargetObject, except that a group spell that holds no minion yet lands on
// its group.
CSpellTarget* GetSpellTarget(const CSpell* spell);
// The spell's requirement on its square (group and square spells) and its own requirement still hold.
bool SpellRequirementsHold(CSpell* spell);
// When no other minion of the spell's group carries the spell's id, the spell's OnGroupLostEffect.
void RevertGroupEffectIfLast(CSpell* spell);

// The links every kernel installs in its game (CGameContext::SetEntityLinks).
const IEntityLinks& BoardEntityLinks();
