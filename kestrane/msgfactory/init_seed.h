// The game's seed that a blue init offers is the calendar time in seconds; a test that plays a game fixes it.
#pragma once

#include <cstdint>

// From now on a blue init offers this seed; 0 gives the clock's again.
void SetInitSeedForTest(uint32_t seed);
