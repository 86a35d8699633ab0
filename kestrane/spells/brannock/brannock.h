// The card set Brannock: one source file per sphere file, each holding its card classes (final classes over
// one chain of the policy layers of spells/_support) and one registration function, which
// RegisterGameSpells calls in sphere order. Card texts and costs are not here: each file's authored card
// data (house = sphere, rarity, cost) lies in data/cards/bra<sphere>.tsv (orbhold/scard/card_set_file.h).
#pragma once

#include "kestrane/spells/_support/card_identity.h"

// Each registers its cards, then its helpers, in its own fixed order.
void RegisterBraAbominationSpells();
void RegisterBraBodySpells();
void RegisterBraDeathSpells();
void RegisterBraDespairSpells();
void RegisterBraHopeSpells();
void RegisterBraJusticeSpells();
void RegisterBraLifeSpells();
void RegisterBraMakingSpells();
