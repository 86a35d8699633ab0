// The whole set in two-kernel games: every card a player can order is cast on both kernels, in step, by the
// drivers drawing from decks of the entire set.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "kestrane/headless/lockstep_cards.h"
#include "kestrane/headless/orders_driver.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/aldren/aldren.h"
#include "kestrane/spells/aldren/card_lockstep_testing.h"

namespace {

std::vector<int> SetCards() {
    SSpellRegistryScope registry;
    const size_t before = GetSpellRegistrations().size();
    for (void (*registerFile)() :
         {&RegisterAldAbominationSpells, &RegisterAldBodySpells, &RegisterAldDeathSpells,
          &RegisterAldDespairSpells, &RegisterAldHopeSpells, &RegisterAldJusticeSpells,
          &RegisterAldLifeSpells, &RegisterAldLocusSpells, &RegisterAldMakingSpells, &RegisterAldMindSpells,
          &RegisterAldNatureSpells, &RegisterAldUnmakingSpells, &RegisterAldWarSpells})
        registerFile();
    std::vector<int> cards;
    const auto& log = GetSpellRegistrations();
    for (size_t i = before; i < log.size(); ++i)
        if (!log[i].helper)
            cards.push_back(log[i].id);
    return cards;
}

TEST(AldrenSetLockstep, EveryCardOfTheSetIsCastInStep) {
    const std::vector<int> cards = SetCards();
    ASSERT_GE(cards.size(), 200u);
    RegisterLockstepCards(); // once per process, before the scope that puts the registries back
    std::map<int, int> casts;
    // Each game draws a small part of a deck of the whole set: enough games for every card to come up.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        SGameSpellsScope spells;
        plat::ScriptedPresenter presenter;
        plat::PresenterScope scope(presenter);
        CLockstepGame game(seed, 10, cards);
        std::string error;
        ASSERT_TRUE(game.Red().LoadCardSetData(&error)) << error;
        const int turns = 30;
        const int played = game.Play(turns);
        ASSERT_TRUE(played == turns || game.Over()) << game.DigestDifference();
        EXPECT_EQ(game.RedKernel().CountBadOrders() + game.BlueKernel().CountBadOrders(), 0);
        for (COrdersDriver* driver : {&game.RedDriver(), &game.BlueDriver()})
            for (const auto& [id, count] : driver->CastsByCard())
                casts[id] += count;
    }
    std::string never;
    for (int id : cards)
        if (casts[id] == 0)
            never += " " + std::to_string(id);
    EXPECT_EQ(never, "") << "cards the drivers never cast";
}

} // namespace
