// The were-form table: for a card that turns a minion into an animal form now and then, the stat changes of
// that form.
#pragma once

#include "kestrane/entities/critter_stats.h"

// All zero (attacks too) for a card without a row. The table is only read, so both kernels of one process
// may ask it at once.
const CritterStats& GetWereFormStats(int cardId);
