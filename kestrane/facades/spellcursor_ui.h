// The cursor shown while the player drags a card over the board: a row by the spell's kind of target, and
// a column by the answer of the target's cast test.
#pragma once

#include "kestrane/spells/_base/spell_target.h"
#include "kestrane/spells/_interface/game_fwd.h"

// The cursor row of the spell's target type (3, reported, for an unknown type).
int SpellCursorRow(const CSpell* spell);
// The cursor resource of a row and a verdict's number (0 cannot target, 1 allowed, 2 the spell's own
// requirement; 4 to 9 the other refusals, whatever the row).
int SpellCursorId(int row, int verdict);
// The one judge of a card the player aims: a target that imposes its row (the whirlpool) answers for itself
// whatever the cost; otherwise a controller who cannot pay gets CannotPay, no target WrongKind, and a
// target its own test's verdict and first reason.
SCastVerdict JudgeCast(CSpell* spell, CSpellTarget* target);
// The cursor of a judged cast over the target (null: none).
int SpellCursorFor(const CSpell* spell, const CSpellTarget* target, ECastVerdict verdict);
