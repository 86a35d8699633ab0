// The set and the re-issued, odd-numbered and promotional cards in two-kernel games: every card a player can
// order is cast on both kernels, in step, by the drivers drawing from decks of these cards; and a full game
// of two decks built from them runs to its end.
#include <gtest/gtest.h>

#include <vector>

#include "kestrane/spells/aldren/card_lockstep_testing.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/sibbal/sibbal.h"
#include "orbhold/selements/houses.h"

namespace {

std::vector<int> SibbalFileCards() {
    return CardIdsRegisteredBy(
        {&RegisterFoopsSpells, &RegisterNipsSpells, &RegisterPromotionalsSpells, &RegisterSibbalSpells});
}

TEST(SibbalSetLockstep, EveryCardIsCastInStep) {
    std::vector<int> cards = SibbalFileCards();
    ASSERT_EQ(cards.size(), 24u);
    ExpectEveryCardCastInStep(cards, 60);
}

TEST(SibbalSetLockstep, AGameOfTwoBuiltDecksRunsToItsEnd) {
    const SBuiltDeckGame games[] = {{7, kHouseUnmaking, kHouseMind}, {4, kHouseWar, kHouseAbomination}};
    ExpectBuiltDeckGamesRunToTheirEnd(SibbalFileCards(), games);
}

} // namespace
