// The sphere War of the card set Heliad.
#include "kestrane/spells/heliad/heliad.h"

void RegisterHelWarSpells() {}
