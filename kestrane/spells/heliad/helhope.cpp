// The sphere Hope of the card set Heliad.
#include "kestrane/spells/heliad/heliad.h"

void RegisterHelHopeSpells() {}
