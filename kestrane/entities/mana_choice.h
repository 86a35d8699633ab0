// The choice of a structure's mana kind that a change of owner (or a card) asks of the player who gets it:
// only that player's own client asks, and only while the game is played (not while a log is replayed).
#pragma once

#include "kestrane/spells/_interface/game_fwd.h"

// A player and a mana kind (0: none chosen).
struct SManaChoice {
    CPlayer* player = nullptr;
    int kind = 0;
    bool operator==(const SManaChoice&) const = default;
};

// Gives back the previous choice's mana (kinds 1 to 63), then answers current as it stands unless its
// player is the local one, the game is played, requiredPlayer (when given) is that player and no kind is
// chosen yet: then the player is asked near the square with the flags. Not played: {null, 0}.
SManaChoice ChooseManaKind(CSquare* square, int flags, SManaChoice previous, SManaChoice current,
                           CPlayer* requiredPlayer);
