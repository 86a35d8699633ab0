// The card set Aldren: one source file per sphere file, each holding its card classes (final classes over
// one chain of the policy layers of spells/_support) and one registration function, which
// RegisterGameSpells calls. Card texts and costs are not here: each file's authored card data (house =
// sphere, rarity, cost) lies in data/cards/<file>.tsv, whose format orbhold/scard/card_set_file.h gives.
#pragma once

#include <array>
#include <string>

#include "kestrane/spells/_support/card_identity.h"

// The card ids of one file, then its registered helper ids, in registration order.
void RegisterAldAbominationSpells();
void RegisterAldBodySpells();
void RegisterAldDeathSpells();
void RegisterAldDespairSpells();
void RegisterAldHopeSpells();
void RegisterAldJusticeSpells();
void RegisterAldLifeSpells();
void RegisterAldLocusSpells();
void RegisterAldMakingSpells();
void RegisterAldMindSpells();
void RegisterAldNatureSpells();
void RegisterAldUnmakingSpells();
void RegisterAldWarSpells();

// The three lines the set's speaking cards draw from, in their fixed order.
const std::array<std::string, 3>& AldSpokenLines();
