// The despair cards of the set Brannock.
#include "kestrane/spells/brannock/brannock.h"

void RegisterBraDespairSpells() {}
