// The whole set in two-kernel games: every card a player can order is cast on both kernels, in step, by the
// drivers drawing from decks of the entire set; and a full game of two decks built from the set runs to its
// end.
#include <gtest/gtest.h>

#include <vector>

#include "kestrane/spells/aldren/card_lockstep_testing.h"
#include "kestrane/spells/vessary/vessary.h"
#include "orbhold/selements/houses.h"

namespace {

std::vector<int> VessaryCards() {
    return CardIdsRegisteredBy({&RegisterVesAbominationSpells, &RegisterVesBodySpells,
                                &RegisterVesDeathSpells, &RegisterVesDespairSpells, &RegisterVesHopeSpells,
                                &RegisterVesJusticeSpells, &RegisterVesLifeSpells, &RegisterVesMakingSpells,
                                &RegisterVesMindSpells, &RegisterVesNatureSpells, &RegisterVesUnmakingSpells,
                                &RegisterVesWarSpells});
}

TEST(VessarySetLockstep, EveryCardOfTheSetIsCastInStep) {
    const std::vector<int> cards = VessaryCards();
    ASSERT_EQ(cards.size(), 60u);
    ExpectEveryCardCastInStep(cards, 40);
}

TEST(VessarySetLockstep, AGameOfTwoBuiltDecksRunsToItsEnd) {
    const SBuiltDeckGame games[] = {
        {9, kHouseMind, kHouseNature}, {5, kHouseJustice, kHouseMaking}, {11, kHouseLife, kHouseDeath}};
    ExpectBuiltDeckGamesRunToTheirEnd(VessaryCards(), games);
}

} // namespace
