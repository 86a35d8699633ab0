// Seeded two-kernel games whose players cast the unmaking and war cards: both kernels must agree after every
// turn (the random squares, houses and cards these cards draw included), and the cards must be cast.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrane/lockstep/lockstep_cards.h"
#include "kestrane/lockstep/lockstep_game.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/magedlg.h"
#include "platform/loop/presenter.h"

namespace {

const std::vector<int> kUnmaking = {49, 54, 313, 293, 710, 165, 73, 706, 7, 68, 227, 225, 91, 96, 32, 4};
const std::vector<int> kWar = {56, 222, 52, 327, 116, 76, 94, 5, 105, 99, 86, 51, 344, 8, 92, 705};

TEST(UnmakingWarLockstep, GamesOfBothSpheresStayInStep) {
    struct SCase {
        const char* deck;
        std::vector<int> cards;
        uint32_t seed;
    };
    std::vector<int> both = kUnmaking;
    both.insert(both.end(), kWar.begin(), kWar.end());
    const SCase cases[] = {{"unmaking", kUnmaking, 3}, {"unmaking", kUnmaking, 17}, {"war", kWar, 9},
                           {"war", kWar, 40},          {"both", both, 12},          {"both", both, 77}};
    RegisterLockstepCards(); // once per process, before the scope that puts the registries back
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.deck) + " seed " + std::to_string(c.seed));
        SGameSpellsScope spells;
        plat::ScriptedPresenter presenter;
        plat::PresenterScope scope(presenter);
        CLockstepGame game(c.seed, 10, c.cards);
        std::string error;
        ASSERT_TRUE(game.Red().LoadCardSetData(&error)) << error;
        const int turns = 10;
        EXPECT_EQ(game.Play(turns), turns) << game.DigestDifference();
        int casts = 0;
        for (const SLockstepTurn& t : game.Turns())
            casts += t.casts;
        EXPECT_GE(casts, turns) << "the drivers hardly played";
        EXPECT_EQ(game.RedKernel().CountBadOrders() + game.BlueKernel().CountBadOrders(), 0);
    }
}

} // namespace
