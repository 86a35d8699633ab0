// The foops file's cards.
#include "kestrane/spells/sibbal/sibbal.h"

void RegisterFoopsSpells() {}
