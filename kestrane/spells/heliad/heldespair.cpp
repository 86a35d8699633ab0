// The sphere Despair of the card set Heliad.
#include "kestrane/spells/heliad/heliad.h"

void RegisterHelDespairSpells() {}
