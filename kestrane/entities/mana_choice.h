// The choice of a structure's mana kind on a change of owner (or by a card). No client asks the player: the
// choice could reach neither the opponent's client nor a replay of the log in time.
#pragma once

#include "kestrane/spells/_interface/game_fwd.h"

// A player and a mana kind (0: none chosen).
struct SManaChoice {
    CPlayer* player = nullptr;
    int kind = 0;
    bool operator==(const SManaChoice&) const = default;
};

// Gives back the previous choice's mana (kinds 1 to 63), then answers current as it stands, on the
// opponent's client as on the player's; {null, 0} for the local player while a log is replayed.
SManaChoice ChooseManaKind(CSquare* square, int flags, SManaChoice previous, SManaChoice current,
                           CPlayer* requiredPlayer);
