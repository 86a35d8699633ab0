// The whole set in two-kernel games: every card a player can order is cast on both kernels, in step, by the
// drivers drawing from decks of the entire set; and a full game of two decks built from the set runs to its
// end.
#include <gtest/gtest.h>

#include <vector>

#include "kestrane/spells/aldren/card_lockstep_testing.h"
#include "kestrane/spells/cordane/cordane.h"
#include "orbhold/selements/houses.h"

namespace {

std::vector<int> CordaneCards() {
    return CardIdsRegisteredBy({&RegisterCorAbominationSpells, &RegisterCorBodySpells,
                                &RegisterCorDeathSpells, &RegisterCorDespairSpells, &RegisterCorHopeSpells,
                                &RegisterCorJusticeSpells, &RegisterCorLifeSpells, &RegisterCorMakingSpells,
                                &RegisterCorMindSpells, &RegisterCorNatureSpells, &RegisterCorUnmakingSpells,
                                &RegisterCorWarSpells});
}

TEST(CordaneSetLockstep, EveryCardOfTheSetIsCastInStep) {
    const std::vector<int> cards = CordaneCards();
    ASSERT_EQ(cards.size(), 85u);
    ExpectEveryCardCastInStep(cards, 40);
}

TEST(CordaneSetLockstep, AGameOfTwoBuiltDecksRunsToItsEnd) {
    const SBuiltDeckGame games[] = {
        {9, kHouseMind, kHouseNature}, {5, kHouseJustice, kHouseMaking}, {11, kHouseLife, kHouseDeath}};
    ExpectBuiltDeckGamesRunToTheirEnd(CordaneCards(), games);
}

} // namespace
