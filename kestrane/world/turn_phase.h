// Where a turn stands, and how this client's game is played. The numbers are those the phase lamps of the
// strategic map and the launch-kind table have always used.
#pragma once

// The phases in the order a turn runs through them. Once both players' orders are in, the kernel carries
// them out from Spells to CombatOver, begins the next turn (Commence), finishes it (its checksum goes out)
// and waits for orders again.
enum class ETurnPhase : int {
    None = -1,        // no turn yet
    Orders = 2,       // the players give their orders
    Spells = 3,       // the chosen discard, then every player's spell orders
    Movement = 4,     // the groups' moves, computer groups' steps and the squares' arrivals
    Combat = 5,       // every pair of hostile groups fights to its end
    CombatOver = 6,   // the defunct spells and the dead groups are collected
    Commence = 1,     // the next turn begins: its events, the hand, mana, the edge, the end of the game
    TurnFinished = 0, // the turn's checksum goes out
};

// Who gives the remote player's orders.
enum class EPlayMode : int {
    Replay = 0, // a recorded game: both players' orders come from its log
    Local = 1,  // the opponent is played on this machine (trainer, computer): no checksum is exchanged
    Online = 2, // another client
};

// Where the local player's orders come from.
enum class EOrdersMode : int {
    None = 0,     // no game
    Live = 1,     // the player gives them
    Replayed = 2, // a recorded log gives them
};
