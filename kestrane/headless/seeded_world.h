// The world both sides of a driven game build alike from the seed (the headless client's, the lockstep
// games'), and the deck each side's driver deals itself.
#pragma once

#include <cstdint>

class CMageDlg;
class COrdersDriver;
class CWorldBuilder;

// The keeps, the town and the groups, placed by a generator of their own so that the game's generator is
// not touched; the game's generator seeded.
void SetUpLockstepWorld(CWorldBuilder& world, uint32_t seed, int groups);

// The local deck a driver plays from, dealt by the driver's own generator, and the hand drawn from it.
inline constexpr int kMinDriverDeckCards = 300;
void DealDriverDeck(CMageDlg& kernel, COrdersDriver& driver);
