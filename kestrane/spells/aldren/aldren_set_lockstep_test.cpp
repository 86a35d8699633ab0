// The whole set in two-kernel games: every card a player can order is cast on both kernels, in step, by the
// drivers drawing from decks of the entire set.
#include <gtest/gtest.h>

#include <vector>

#include "kestrane/spells/aldren/aldren.h"
#include "kestrane/spells/aldren/card_lockstep_testing.h"

namespace {

TEST(AldrenSetLockstep, EveryCardOfTheSetIsCastInStep) {
    const std::vector<int> cards = CardIdsRegisteredBy(
        {&RegisterAldAbominationSpells, &RegisterAldBodySpells, &RegisterAldDeathSpells,
         &RegisterAldDespairSpells, &RegisterAldHopeSpells, &RegisterAldJusticeSpells, &RegisterAldLifeSpells,
         &RegisterAldLocusSpells, &RegisterAldMakingSpells, &RegisterAldMindSpells, &RegisterAldNatureSpells,
         &RegisterAldUnmakingSpells, &RegisterAldWarSpells});
    ASSERT_GE(cards.size(), 200u);
    ExpectEveryCardCastInStep(cards, 50);
}

} // namespace
