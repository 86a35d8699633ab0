// The choice of a structure's mana kind on a change of owner (or by a card). The new owner is asked on its
// own client when it next gives orders; its choice travels with those orders and both clients apply it as
// the orders are carried out. Until then the square keeps the kind its caller gives it, on both clients.
#pragma once

#include "kestrane/spells/_interface/game_fwd.h"

// A player and a mana kind (0: none chosen).
struct SManaChoice {
    CPlayer* player = nullptr;
    int kind = 0;
    bool operator==(const SManaChoice&) const = default;
};

// Gives back the previous choice's mana (kinds 1 to 63), then answers current as it stands, on the
// opponent's client as on the player's, in a replayed log as in the game. When a player
// (the required one, if given) other than the neutral one is to choose a kind, the kernel notes the square
// for that player's next orders (noted alike on both clients); a kind given settles a choice owed there.
SManaChoice ChooseManaKind(CSquare* square, int flags, SManaChoice previous, SManaChoice current,
                           CPlayer* requiredPlayer);
