// Every card set in play in a scenario's game, for the cards that draw from the card pools: without options
// of its own the test world's game reads the test program's, which name no set.
#pragma once

#include "kestrane/spells/aldren/card_world_testing.h"
#include "mirovane/mvdata/game_constants.h"
#include "pombrel/ptdata/config_switches.h"

// The options outlive every world that reads them.
inline void PlayEveryCardSet(SCardWorld& w) {
    static SLocalManager_ everySet;
    everySet.SetOptions(kAllCardSetsMask);
    w.world.Game().SetOptions(&everySet);
}
