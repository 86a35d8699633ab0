// The cursor shown while the player drags a card over the board: a row by the spell's kind of target, and
// a column by the answer of the target's cast test.
#pragma once

#include "kestrane/spells/_interface/game_fwd.h"

// The cursor row of the spell's target type (3, reported, for an unknown type).
int SpellCursorRow(const CSpell* spell);
// The cursor resource of a row and a cast reason (0 cannot target, 1 allowed, 2 the spell's own requirement;
// 4 to 9 the other refusals, whatever the row).
int SpellCursorId(int row, int reason);
// Sets the reason (8 when the controller cannot afford the spell) and answers the cursor. A target that
// imposes its row (the whirlpool) is asked whatever the cost.
int ChooseSpellCursor(CSpell* spell, CSpellTarget* target, int* reason);
