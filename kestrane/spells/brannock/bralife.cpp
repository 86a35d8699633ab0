// The life cards of the set Brannock.
#include "kestrane/spells/brannock/brannock.h"

void RegisterBraLifeSpells() {}
