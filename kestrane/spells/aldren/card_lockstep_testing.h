// One seeded two-kernel game of a card-set deck: both kernels must agree after every turn, the drivers must
// actually cast, and no order may be refused. Each card file's lockstep test plays its decks through it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kestrane/lockstep/lockstep_game.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/magedlg.h"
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
