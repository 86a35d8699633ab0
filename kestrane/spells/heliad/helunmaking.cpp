// The sphere Unmaking of the card set Heliad.
#include "kestrane/spells/heliad/heliad.h"

void RegisterHelUnmakingSpells() {}
