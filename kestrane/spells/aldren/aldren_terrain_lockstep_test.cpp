// Seeded two-kernel games of the cards that change the board's terrain or ask for it, and the ones that
// check their target first: both kernels must agree after every turn, terrain included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrane/headless/lockstep_cards.h"
#include "kestrane/lockstep/lockstep_game.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/state_digest.h"
#include "platform/loop/presenter.h"

namespace {

// Swamp Land, Haunted Forest, Wasteland and Bleak Isle pave; Circle of Wisdom, Giant and Nereid's Curse
// check their target or square; the Minotaur brings helper 4141.
const std::vector<int> kPavers = {84, 207, 346, 210};
const std::vector<int> kCheckers = {689, 321, 353, 312};

// How many squares of the digest have the terrain.
int SquaresOfTerrain(const std::string& digest, int terrain) {
    const std::string needle = " terrain " + std::to_string(terrain);
    int count = 0;
    for (size_t at = digest.find(needle); at != std::string::npos; at = digest.find(needle, at + 1))
        count += (at + needle.size() == digest.size() || digest[at + needle.size()] == ' ' ||
                  digest[at + needle.size()] == '\n')
                     ? 1
                     : 0;
    return count;
}

TEST(AldrenTerrainLockstep, GamesOfTheTerrainCardsStayInStep) {
    struct SCase {
        const char* deck;
        std::vector<int> cards;
        uint32_t seed;
        bool paves;
    };
    std::vector<int> all = kPavers;
    all.insert(all.end(), kCheckers.begin(), kCheckers.end());
    const SCase cases[] = {
        {"pavers", kPavers, 3, true},       {"pavers", kPavers, 17, true}, {"checkers", kCheckers, 5, false},
        {"checkers", kCheckers, 29, false}, {"all", all, 41, true},        {"all", all, 77, true}};
    RegisterLockstepCards(); // once per process, before the scope that puts the registries back
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.deck) + " seed " + std::to_string(c.seed));
        SGameSpellsScope spells;
        plat::ScriptedPresenter presenter;
        plat::PresenterScope scope(presenter);
        CLockstepGame game(c.seed, 10, c.cards);
        std::string error;
        ASSERT_TRUE(game.Red().LoadCardSetData(&error)) << error;
        const std::string start = StateDigestText(game.RedKernel());
        const int turns = 10;
        EXPECT_EQ(game.Play(turns), turns) << game.DigestDifference();
        int casts = 0;
        for (const SLockstepTurn& t : game.Turns())
            casts += t.casts;
        EXPECT_GE(casts, turns / 2) << "the drivers hardly played";
        EXPECT_EQ(game.RedKernel().Turn().CountBadOrders() + game.BlueKernel().Turn().CountBadOrders(), 0);
        const std::string end = StateDigestText(game.RedKernel());
        EXPECT_EQ(end, StateDigestText(game.BlueKernel()));
        if (c.paves) {
            int changed = 0;
            for (const int terrain : {1, 2, 4, 7})
                changed += SquaresOfTerrain(end, terrain) - SquaresOfTerrain(start, terrain);
            EXPECT_GT(changed, 0) << "no card paved a square";
        }
    }
}

} // namespace
