// The promotionals file's cards.
#include "kestrane/spells/sibbal/sibbal.h"

void RegisterPromotionalsSpells() {}
