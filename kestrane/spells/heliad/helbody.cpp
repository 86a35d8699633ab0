// The sphere Body of the card set Heliad.
#include "kestrane/spells/heliad/heliad.h"

void RegisterHelBodySpells() {}
