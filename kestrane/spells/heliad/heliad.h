// The card set Heliad: one source file per sphere file, each holding its card classes (final classes over
// one chain of the policy layers of spells/_support) and one registration function, which
// RegisterGameSpells calls in sphere order. Card texts and costs are not here: each file's authored card
// data (house = sphere, rarity, cost) lies in data/cards/hel<sphere>.tsv (orbhold/scard/card_set_file.h).
#pragma once

#include "kestrane/spells/_support/card_identity.h"

// Each registers its cards, then its helpers, in its own fixed order.
void RegisterHelAbominationSpells();
void RegisterHelBodySpells();
void RegisterHelDeathSpells();
void RegisterHelDespairSpells();
void RegisterHelHopeSpells();
void RegisterHelJusticeSpells();
void RegisterHelLifeSpells();
void RegisterHelMakingSpells();
void RegisterHelMindSpells();
void RegisterHelNatureSpells();
void RegisterHelUnmakingSpells();
void RegisterHelWarSpells();
