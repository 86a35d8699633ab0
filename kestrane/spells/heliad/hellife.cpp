// The sphere Life of the card set Heliad.
#include "kestrane/spells/heliad/heliad.h"

void RegisterHelLifeSpells() {}
