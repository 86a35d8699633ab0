// Potents: cards the local player casts during the spell phase. A potent is bound to its target, paid at
// once, journalled, and carried out with the turn; until then it can be taken back and refunded.
#pragma once

#include "kestrane/spells/_interface/game_fwd.h"

class IKSKernel;

// Binds the spell to the target its order names: for minion kinds the group's n-th living minion of the
// square, for group kinds the square's group, for square kinds the square, for the world kind the world
// target (which takes no square). Null, with an assertion, when the binding is impossible; an index of -1
// in mode 1 is a quiet null.
CSpellTarget* sp_BindTarget(CSpell* spell, CSquare* square, int minionIndex, int targetKind, int mode);
// Offers the spell to the target and has the kernel pay it; the journal gets the cast. False (logged) when
// the controller cannot pay where casting is allowed, or when the target refuses.
bool sp_CastPotent(CSpell* spell, CSpellTarget* target);
// Refunds the spell and journals the take-back.
void sp_UncastPotent(CSpell* spell);
// Where the journal says a potent went: the whirlpool for the hand's active spell, else the spell's target,
// else the fallback.
CSpellTarget* PotentAnchor(CSpell* spell, IKSKernel* kernel, CSpellTarget* fallback);
// Takes back the first potent of the list whose casting requirements no longer hold; 1 when it did.
int UncastFirstInvalidPotent(CSpellNode* node);
// Takes back the target's potents that no longer hold until none is left to take; how many.
int UncastInvalidPotents(CSpellTarget* target);
// The same for every living minion of the group; 0 for no group.
int UncastInvalidPotentsOfGroup(CGroup* group);
