/*
 * Decides a card predicate from the card's spell cost.
 */
#include "orbhold/scoll/card_predicates.h"

#include "orbhold/scard/card_manager.h"
#include "orbhold/selements/mana.h"

bool SCardMonoCost::Matches(int cardId) const {
    const CSpellCost& cost = GetCardManager().GetSpellCost(cardId);
    int kinds = 0;
    // Each mana kind is one bit, so shifting left steps to the next kind.
    for (ManaType bit = kManaOrder; bit <= kManaWorld; bit <<= 1)
        if (cost.GetCost(bit) > 0)
            ++kinds;
    return kinds == 1;
}
