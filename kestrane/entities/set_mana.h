// A mana kind handed to whatever on a square makes the mana there: the spells that keep a mana of their own
// on the square take a recorded choice before the structure does.
#pragma once

#include "kestrane/spells/_interface/game_fwd.h"

// A spell that keeps the kind and owner of a mana takes a choice through this.
class ISetMana {
public:
    virtual ~ISetMana() = default;
    virtual void SetMana(int manaKind, CPlayer* player) = 0;
    // The player whose choice the spell takes (null: nobody's).
    virtual CPlayer* GetManaChooser() const = 0;
};

// One of the six mana kinds (a single mana bit).
bool IsChosenManaKind(int manaKind);

// The first spell on the square among those that take mana choices (town mana first, then the grove) gets
// the choice; without one, the square's structure makes that kind from now on and the player who chose
// (none: the structure's owner) gains one of it at once. False when nothing on the square takes it.
bool SetManaThroughInterface(CSquare* square, int manaKind, CPlayer* player);

// The player whose mana choice the square takes, asked as SetManaThroughInterface hands a choice on: the
// spell that keeps the mana, else the owner of a town or colony (a keep's kinds are its house's). Null when
// nothing there takes a choice.
CPlayer* GetManaChooserAt(CSquare* square);

// The one mana of the chosen kind that comes at once goes to the player who chose: on its own client
// through the kernel, which records the choice ("MANA"), on the other straight into its pool.
void GiveChosenMana(CPlayer* player, int manaKind, CSquare* square);
