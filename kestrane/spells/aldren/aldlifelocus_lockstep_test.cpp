// Seeded two-kernel games whose players cast the life and locus cards: both kernels must agree after
// every turn (mana pools and the generator among what they compare), and the cards must be cast.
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

const std::vector<int> kLife = {681, 199, 148, 220, 30, 708, 371, 175, 13, 159, 26, 713, 223, 330, 213, 276};
const std::vector<int> kLocus = {338, 339, 340, 341, 337, 336, 224, 287, 677, 288, 673,
                                 679, 290, 289, 674, 285, 675, 286, 678, 280, 279, 281,
                                 282, 283, 284, 139, 145, 711, 190, 195, 142};

TEST(AldrenLifeLocusLockstep, GamesStayInStep) {
    struct SCase {
        const char* deck;
        std::vector<int> cards;
        uint32_t seed;
    };
    std::vector<int> both = kLife;
    both.insert(both.end(), kLocus.begin(), kLocus.end());
    const SCase cases[] = {{"life", kLife, 5},    {"life", kLife, 29},          {"locus", kLocus, 3},
                           {"locus", kLocus, 17}, {"life and locus", both, 58}, {"life and locus", both, 77}};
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
