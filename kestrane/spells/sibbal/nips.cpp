// The nips file's cards.
#include "kestrane/spells/sibbal/sibbal.h"

void RegisterNipsSpells() {}
