// The card set Vessary: one source file per sphere file, each holding its card classes (final classes over
// one chain of the policy layers of spells/_support) and one registration function, which
// RegisterGameSpells calls in sphere order. Each sphere file has one hero card, cast once a game, whose
// hero minion carries the file's hero helper. Card texts and costs are not here: each file's authored card
// data (house = sphere, rarity, cost) lies in data/cards/ves<sphere>.tsv (orbhold/scard/card_set_file.h).
#pragma once

#include "kestrane/spells/_support/card_identity.h"

// Each registers its hero card, its hero helper, its other cards, then its other helpers, in that order.
void RegisterVesAbominationSpells();
void RegisterVesBodySpells();
void RegisterVesDeathSpells();
void RegisterVesDespairSpells();
void RegisterVesHopeSpells();
void RegisterVesJusticeSpells();
void RegisterVesLifeSpells();
void RegisterVesMakingSpells();
void RegisterVesMindSpells();
void RegisterVesNatureSpells();
void RegisterVesUnmakingSpells();
void RegisterVesWarSpells();
