// The sphere Making of the card set Heliad.
#include "kestrane/spells/heliad/heliad.h"

void RegisterHelMakingSpells() {}
