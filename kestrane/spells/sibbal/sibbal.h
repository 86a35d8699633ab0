// The card set Sibbal: its cards are final classes over one chain of the policy layers of spells/_support,
// registered by the file's registration function, which RegisterGameSpells calls after the set Vessary.
// Card texts and costs are not here: the authored card data (house, rarity, cost) lies in
// data/cards/sibbal.tsv (orbhold/scard/card_set_file.h).
#pragma once

#include "kestrane/spells/_support/card_identity.h"

// The re-issued, odd-numbered and promotional cards, in three files registered before the set's own.
void RegisterFoopsSpells();
void RegisterNipsSpells();
void RegisterPromotionalsSpells();
// Registers the set's cards in the set's fixed order, then its helpers.
void RegisterSibbalSpells();
