/*
 * Looks up a card's set index and tests that power bit.
 */
#include "orbhold/scard/card_sets.h"

#include "mirovane/mvdata/game_constants.h"
#include "orbhold/selements/rarity.h"

bool IsCardSetEnabled(int cardId) {
    return IsPowerBitEnabled(GetCardSetIndex(static_cast<EnumSpellId>(cardId)));
}
