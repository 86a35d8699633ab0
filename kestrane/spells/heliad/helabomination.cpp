// The sphere Abomination of the card set Heliad.
#include "kestrane/spells/heliad/heliad.h"

void RegisterHelAbominationSpells() {}
