// What each terrain does to the groups on it, in the words the player reads: the move tips, the message
// log and the help. The terrain helpers are what the game carries out; this table says the same of them
// (a test holds the two together), so that the words never tell another rule than the one played.
#pragma once

#include <string>

#include "kestrane/spells/_interface/game_fwd.h"

struct STerrainRules {
    int kind;
    // The square as a sentence names it: "the volcano".
    const char* noun;
    // Every living minion of a group needs it to go onto the square and off it (the swamp: off it, unless
    // the group goes back the way it came); 0 for none.
    int walkMask;
    // Spares a minion the terrain's effect.
    int immunityMask;
    // Hit points off every minion not spared, at the start of every turn.
    int damage;
    // Every minion not spared dies (drowned, or taken from the game), whenever the terrain strikes.
    bool kills;
    // How a minion the terrain killed died, after the minion's name ("drowned in the water").
    const char* death;
};

// The rules of a square terrain; null for a kind that is none.
const STerrainRules* FindTerrainRules(int kind);
// A walk ability as the verb a sentence takes: "climb", "walk on fire".
std::string WalkAbilityVerb(int walkMask);
// A walk ability by its name, as the help names it: "climbing", "flame walk".
std::string WalkAbilityName(int walkMask);

// How the player reads a minion: a monster by its card, a recruit by its nation and kind ("Dwarf
// swordsman"). Found without raising an event.
std::string MinionShownName(YDCreature* minion);
// "Your" for the local player, else the player's name and "'s" ("A neutral" for the neutral player, "The"
// for none); in lower case within a sentence.
std::string WhoseText(CPlayer* controller, bool capital = true);
