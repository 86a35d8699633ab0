// The set's eight sphere files in two-kernel games: every card a player can order is cast on both kernels, in
// step, by the drivers drawing from decks of the set; and a full game of two decks built from the set runs
// to its end.
#include <gtest/gtest.h>

#include <vector>

#include "kestrane/spells/aldren/card_lockstep_testing.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/brannock/brannock.h"
#include "orbhold/selements/houses.h"

namespace {

std::vector<int> BrannockCards() {
    return CardIdsRegisteredBy({&RegisterBraAbominationSpells, &RegisterBraBodySpells,
                                &RegisterBraDeathSpells, &RegisterBraDespairSpells, &RegisterBraHopeSpells,
                                &RegisterBraJusticeSpells, &RegisterBraLifeSpells, &RegisterBraMakingSpells});
}

TEST(BrannockSetLockstep, EveryCardOfTheSetIsCastInStep) {
    const std::vector<int> cards = BrannockCards();
    ASSERT_EQ(cards.size(), 64u);
    ExpectEveryCardCastInStep(cards, 60);
}

TEST(BrannockSetLockstep, AGameOfTwoBuiltDecksRunsToItsEnd) {
    const SBuiltDeckGame games[] = {{7, kHouseAbomination, kHouseHope},
                                    {4, kHouseBody, kHouseMaking},
                                    {13, kHouseDespair, kHouseJustice}};
    ExpectBuiltDeckGamesRunToTheirEnd(BrannockCards(), games);
}

} // namespace
