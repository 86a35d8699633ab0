// The justice cards of the set Brannock.
#include "kestrane/spells/brannock/brannock.h"

void RegisterBraJusticeSpells() {}
