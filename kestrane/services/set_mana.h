// A mana kind handed to whatever on a square makes the mana there: the spells that keep a mana of their own
// on the square take a recorded choice before the structure does.
#pragma once

#include "kestrane/spells/_interface/game_fwd.h"

// A spell that keeps the kind and owner of a mana takes a choice through this.
class ISetMana {
public:
    virtual ~ISetMana() = default;
    virtual void SetMana(int manaKind, CPlayer* player) = 0;
};

// One of the six mana kinds (a single mana bit).
bool IsChosenManaKind(int manaKind);

// The first spell on the square among those that take mana choices (town mana first, then the grove) gets
// the choice; without one, the square's structure makes that kind from now on. False when nothing on the
// square takes it.
bool SetManaThroughInterface(CSquare* square, int manaKind, CPlayer* player);
