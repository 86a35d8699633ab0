// The sphere Death of the card set Heliad.
#include "kestrane/spells/heliad/heliad.h"

void RegisterHelDeathSpells() {}
