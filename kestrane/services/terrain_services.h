// Changing the terrain of squares: the terrain helper of a kind, made for a player, cast on one square or
// on the squares of a list or around an origin.
#pragma once

#include <cstdint>

#include "kestrane/spells/_interface/game_fwd.h"
#include "yd/ydnode/ydnode.h"

class BTerrainSpell;
class CPlayer;

// The helper of the kind for the player; null, reported, for a kind without one.
BTerrainSpell* CreateTerrainHelper(int kind, CPlayer* player);
// The same, told whether laying it waits for the square's animation.
BTerrainSpell* MakeTerrainSpell(int kind, CPlayer* player, int animate);
// Casts the kind's terrain on the square (forced, also under a group); skipSame leaves a square that has
// the kind already. Whether the square took it.
bool SetSquareTerrain(CSquare* square, int kind, CPlayer* player, int animate, bool skipSame);
// Every square of the list that has another terrain takes the kind; how many changed. The list is freed.
int SetTerrainOfSquares(YDNode<CSquare>* list, int kind, CPlayer* player);
// The squares of the gather type around the origin, for the player.
int SetTerrainAround(CSquare* origin, int gatherType, int kind, CPlayer* player);
// The same from the spell's square for its controller.
int SetTerrainAroundSpell(CSpell* spell, int gatherType, int kind);
