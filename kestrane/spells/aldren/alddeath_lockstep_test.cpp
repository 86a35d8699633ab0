// Seeded two-kernel games whose players cast the death and despair cards: both kernels must agree after
// every turn, and the cards must actually be cast.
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

const std::vector<int> kDeath = {333, 97, 691, 136, 15, 137, 176, 167, 109, 41, 690, 24, 701, 692};
const std::vector<int> kDespair = {37, 71, 72, 55, 686, 132, 185, 14, 297, 40, 712, 100, 60, 82, 121};

TEST(AldrenLockstep, GamesOfDeathAndDespairStayInStep) {
    struct SCase {
        const char* deck;
        std::vector<int> cards;
        uint32_t seed;
    };
    std::vector<int> both = kDeath;
    both.insert(both.end(), kDespair.begin(), kDespair.end());
    const SCase cases[] = {
        {"death", kDeath, 7}, {"despair", kDespair, 13}, {"both", both, 31}, {"both", both, 64}};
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
