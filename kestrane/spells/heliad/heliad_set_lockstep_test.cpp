// The whole set in two-kernel games: every card a player can order is cast on both kernels, in step, by the
// drivers drawing from decks of the entire set; and a full game of two decks built from the set runs to its
// end.
#include <gtest/gtest.h>

#include <vector>

#include "kestrane/spells/aldren/card_lockstep_testing.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/heliad/heliad.h"
#include "orbhold/selements/houses.h"

namespace {

std::vector<int> HeliadCards() {
    return CardIdsRegisteredBy({&RegisterHelAbominationSpells, &RegisterHelBodySpells,
                                &RegisterHelDeathSpells, &RegisterHelDespairSpells, &RegisterHelHopeSpells,
                                &RegisterHelJusticeSpells, &RegisterHelLifeSpells, &RegisterHelMakingSpells,
                                &RegisterHelMindSpells, &RegisterHelNatureSpells, &RegisterHelUnmakingSpells,
                                &RegisterHelWarSpells});
}

TEST(HeliadSetLockstep, EveryCardOfTheSetIsCastInStep) {
    std::vector<int> cards = HeliadCards();
    ASSERT_EQ(cards.size(), 127u);
    // The Juggernaut asks for a mountain, Sandstorm for a group of the caster on a desert and the Trebuchet
    // for a town of the caster beside its target: the fixed layout of these games has none of them, so the
    // batch on generated boards (Lockstep.ManySeededGames) is where they are cast.
    std::erase_if(cards, [](int id) {
        return id == CardId("Juggernaut") || id == CardId("Sandstorm") || id == CardId("Trebuchet");
    });
    ExpectEveryCardCastInStep(cards, 60);
}

TEST(HeliadSetLockstep, AGameOfTwoBuiltDecksRunsToItsEnd) {
    const SBuiltDeckGame games[] = {
        {7, kHouseAbomination, kHouseHope}, {4, kHouseBody, kHouseWar}, {13, kHouseDespair, kHouseUnmaking}};
    ExpectBuiltDeckGamesRunToTheirEnd(HeliadCards(), games);
}

} // namespace
