// Seeded two-kernel games whose players cast only the making, mind and nature cards: both kernels must agree
// after every turn (summoned groups, floods, recruits, hops, owners, sayings), and the cards must actually be
// cast.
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

const std::vector<int> kMaking = {42, 345, 348, 50, 17, 153, 704, 133, 39, 85, 93, 350, 164, 295, 106};
const std::vector<int> kMind = {126, 33,  324, 20,  19,  697, 166, 310, 135,
                                120, 134, 170, 123, 149, 694, 59,  317};
const std::vector<int> kNature = {684, 10, 9, 25, 89, 77, 130, 209, 87, 294, 75, 36, 208, 69, 83, 342, 676};

TEST(AldrenLockstep, GamesOfMakingMindAndNatureStayInStep) {
    struct SCase {
        const char* deck;
        std::vector<int> cards;
        uint32_t seed;
    };
    std::vector<int> both = kMaking;
    both.insert(both.end(), kNature.begin(), kNature.end());
    std::vector<int> all = both;
    all.insert(all.end(), kMind.begin(), kMind.end());
    const SCase cases[] = {{"making", kMaking, 3},  {"making", kMaking, 17}, {"nature", kNature, 8},
                           {"nature", kNature, 29}, {"both", both, 41},      {"both", both, 77},
                           {"mind", kMind, 5},      {"mind", kMind, 53},     {"all three", all, 101},
                           {"all three", all, 202}};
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
