// The sphere Justice of the card set Heliad.
#include "kestrane/spells/heliad/heliad.h"

void RegisterHelJusticeSpells() {}
