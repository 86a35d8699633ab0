// The sphere Mind of the card set Heliad.
#include "kestrane/spells/heliad/heliad.h"

void RegisterHelMindSpells() {}
