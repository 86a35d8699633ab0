// One seeded two-kernel game of a card-set deck: both kernels must agree after every turn, the drivers must
// actually cast, and no order may be refused. Each card file's lockstep test plays its decks through it; each
// set's lockstep test plays decks of the whole set until every card was cast.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "kestrane/headless/lockstep_cards.h"
#include "kestrane/headless/orders_driver.h"
#include "kestrane/lockstep/lockstep_game.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/magedlg.h"
#include "mirovane/mvutilities/randomizer.h"
#include "platform/loop/presenter.h"

struct SDeckGame {
    const char* deck;
    std::vector<int> cards;
    uint32_t seed;
};

// Call RegisterLockstepCards() once before the first game.
inline void ExpectDeckGameInStep(const SDeckGame& c, int turns = 10) {
    SCOPED_TRACE(std::string(c.deck) + " seed " + std::to_string(c.seed));
    SGameSpellsScope spells;
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    CLockstepGame game(c.seed, 10, c.cards);
    std::string error;
    ASSERT_TRUE(game.Red().LoadCardSetData(&error)) << error;
    EXPECT_EQ(game.Play(turns), turns) << game.DigestDifference();
    int casts = 0;
    for (const SLockstepTurn& t : game.Turns())
        casts += t.casts;
    EXPECT_GE(casts, turns) << "the drivers hardly played";
    EXPECT_EQ(game.RedKernel().CountBadOrders() + game.BlueKernel().CountBadOrders(), 0);
}

// The ids a player can order (the helpers left out) that a set's registration functions enter.
inline std::vector<int> SetCardIds(std::initializer_list<void (*)()> registerFiles) {
    SSpellRegistryScope registry;
    const size_t before = GetSpellRegistrations().size();
    for (void (*registerFile)() : registerFiles)
        registerFile();
    std::vector<int> cards;
    const auto& log = GetSpellRegistrations();
    for (size_t i = before; i < log.size(); ++i)
        if (!log[i].helper)
            cards.push_back(log[i].id);
    return cards;
}

// Games of seeds 1..seeds, each side's deck of the whole set, each game in step for its turns (or over) with
// no order refused; every card must be cast in one of them. Each game draws a small part of its deck, so the
// seeds must be enough for every card to come up.
inline void ExpectEveryCardCastInStep(const std::vector<int>& cards, uint32_t seeds, int turns = 30) {
    RegisterLockstepCards(); // once per process, before the scope that puts the registries back
    std::map<int, int> casts;
    for (uint32_t seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        SGameSpellsScope spells;
        plat::ScriptedPresenter presenter;
        plat::PresenterScope scope(presenter);
        CLockstepGame game(seed, 10, cards);
        std::string error;
        ASSERT_TRUE(game.Red().LoadCardSetData(&error)) << error;
        const int played = game.Play(turns);
        ASSERT_TRUE(played == turns || game.Over()) << game.DigestDifference();
        EXPECT_EQ(game.RedKernel().CountBadOrders() + game.BlueKernel().CountBadOrders(), 0);
        EXPECT_EQ(game.RedKernel().Game().Random().GetRollCount(),
                  game.BlueKernel().Game().Random().GetRollCount())
            << "draws from the game's generator";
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
