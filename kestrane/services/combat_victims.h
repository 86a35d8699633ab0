// Whom each minion of a battle strikes: the preparation of the minions at the battle's start and at each
// round's, the random pairing of melee fighters, and the best victim by the victim order. Every draw comes
// from the game's generator, in the order both clients make it.
#pragma once

#include "kestrane/spells/_interface/game_fwd.h"

// Event 33 may give the minion a victim; whether it has one afterwards.
bool RaiseEnsureVictim(YDCreature* minion);
// A full credit lets the next attack pass the level test against any victim.
void FillHitCredit(YDCreature* minion);
void ResetMinionForBattle(YDCreature* minion);
void DropMissileVictim(YDCreature* minion);
// Round 1: the missile share of the attacks, plus the melee share when the flavour has bit 32.
void SetFirstRoundAttacks(YDCreature* minion);
// Sorts the enemy's living minions by the victim order and draws among the leading equals; books the strike.
void ChooseBestVictim(YDCreature* minion);
// The victim becomes one drawn among the living minions of the masks in the minion's own group (itself
// left out) and in the enemy group, in that order; without any, nothing is drawn. Whether one was chosen.
bool ChooseRandomVictim(YDCreature* minion, int houseMask, int classMask);
// For a minion about to strike: false (and no attacks left) when no victim can be found.
bool EnsureVictim(YDCreature* minion);
void PairVictims(YDCreature* first, YDCreature* second);
// The shorter list of living melee minions is shuffled (the second on a tie), then paired in order.
void PairMeleeFighters(CGroup* first, CGroup* second);
// Event 33 for each, the melee strikes booked, then each chooses its best victim.
void ChooseGroupVictims(CGroup* group);
