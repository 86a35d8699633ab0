// Seeded two-kernel games whose players cast the hope and justice cards: both kernels must agree after every
// turn, and the cards must actually be cast.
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

const std::vector<int> kHope = {154, 47, 118, 18, 306, 300, 214, 64, 90, 318, 194, 301, 110, 22, 28};
const std::vector<int> kJustice = {129, 131, 177, 359, 78, 67, 189, 23, 147, 115, 702, 34, 122, 296};

TEST(HopeJusticeLockstep, GamesOfTheTwoFilesStayInStep) {
    struct SCase {
        const char* deck;
        std::vector<int> cards;
        uint32_t seed;
    };
    std::vector<int> both = kHope;
    both.insert(both.end(), kJustice.begin(), kJustice.end());
    const SCase cases[] = {{"hope", kHope, 3},        {"hope", kHope, 17}, {"justice", kJustice, 8},
                           {"justice", kJustice, 29}, {"both", both, 41},  {"both", both, 77}};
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
