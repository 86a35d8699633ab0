// The sphere Nature of the card set Heliad.
#include "kestrane/spells/heliad/heliad.h"

void RegisterHelNatureSpells() {}
