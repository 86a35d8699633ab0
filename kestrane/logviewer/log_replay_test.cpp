// A lockstep game's log replays through the viewer into a fresh kernel: every turn ends in the digest
// the logged game had and sends the checksum the logged client sent; the result word is the logged one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "kestrane/ksdeck/deck.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/lockstep/lockstep_game.h"
#include "kestrane/lockstep/lockstep_log.h"
#include "kestrane/logviewer/log_viewer_pages.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/state_digest.h"
#include "platform/core/file_testing.h"
#include "platform/loop/presenter.h"

namespace fs = std::filesystem;

namespace {

TEST(LogReplay, ALockstepGamesLogReplaysToTheSameDigestsChecksumsAndResult) {
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    const orbtest::TempDir temp;
    const fs::path dir = temp.Path();
    for (uint32_t seed : {7u, 4242u}) {
        const int turns = 8;
        const SLockstepLog log = RecordLockstepLog(seed, turns);
        ASSERT_EQ(log.recording.redDigests.size(), static_cast<size_t>(turns)) << "the game left step";
        ASSERT_EQ(log.redSums.size(), static_cast<size_t>(turns));
        const std::string path = (dir / ("lockstep" + std::to_string(seed) + ".txt")).string();
        std::ofstream(path, std::ios::binary) << log.text;

        CLogViewerPages pages;
        ASSERT_TRUE(pages.Open(path)) << "the board's end stops the first scan";
        CLogViewer& viewer = pages.Engine();
        EXPECT_EQ(pages.m_seed, seed);
        EXPECT_EQ(pages.m_ready, 1);
        CLogReplayClient client(seed, log.recording.groups);
        viewer.SetUpGame(client);
        EXPECT_EQ(client.m_seed, seed);
        EXPECT_EQ(client.m_names[0], "alice");
        EXPECT_EQ(client.m_names[1], "bob");
        for (int t = 0; t < turns; ++t) {
            ASSERT_TRUE(viewer.SnoopLog()) << "anchor of turn " << t + 1;
            ASSERT_TRUE(viewer.SnoopLog()) << "orders of turn " << t + 1;
            const int before = client.CurrentTurn();
            const auto [advanced, turn] = viewer.Step(false);
            client.m_game.Settle();
            ASSERT_TRUE(advanced);
            ASSERT_EQ(client.CurrentTurn(), before + 1) << "seed " << seed << " turn " << t + 1;
            ASSERT_EQ(StateDigest(client.Kernel()), log.recording.redDigests[static_cast<size_t>(t)])
                << "seed " << seed << " turn " << t + 1;
            ASSERT_EQ(client.m_sums.size(), static_cast<size_t>(t + 1));
            EXPECT_EQ(client.m_sums.back(), log.redSums[static_cast<size_t>(t)]) << "turn " << t + 1;
        }
        EXPECT_TRUE(viewer.SnoopLog()) << "the last turn's anchor";
        EXPECT_FALSE(viewer.SnoopLog()) << "nothing is left to execute";
        EXPECT_EQ(pages.m_result, "Win");
        EXPECT_EQ(client.m_misses, 0);
        EXPECT_EQ(client.m_unexpected, 0);
        EXPECT_EQ(client.Kernel().Turn().CountBadOrders(), 0);
    }
}

// A client's deck comes from its own driver, not from the seed: the replay takes the logged deck and draws
// its first hand from it; a log with an empty deck record keeps the deck the seed dealt.
TEST(LogReplay, TheLoggedDeckReplacesTheDealtOneAndTheFirstHandIsDrawnFromIt) {
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    const struct {
        bool red;
        std::string deck;
    } cases[] = {
        {true, "CDeck {Making 0:{ } 7:{ 9103 9103 9104 9103 9104 9101 9102 }}"},
        {false, "CDeck {Making 0:{ } 6:{ 9102 9102 9102 9102 9102 9104 }}"},
        {true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deck);
        CLogReplayClient client(7, 8, c.red);
        CMageDlg& kernel = client.Kernel();
        std::vector<int> dealt;
        kernel.Cards().Hand().GetCardIds(dealt, 5);
        const int dealtSize = kernel.Cards().Deck().GetSize();
        client.SetupDeckText(7, c.deck);
        std::vector<int> hand;
        kernel.Cards().Hand().GetCardIds(hand, 5);
        if (c.deck.empty()) {
            EXPECT_EQ(hand, dealt);
            EXPECT_EQ(kernel.Cards().Deck().GetSize(), dealtSize);
            continue;
        }
        std::istringstream text(c.deck.substr(c.deck.find(":{ ", c.deck.find("}")) + 3));
        std::vector<int> logged;
        for (int id; text >> id;)
            logged.push_back(id);
        ASSERT_GE(logged.size(), 5u);
        EXPECT_EQ(hand, std::vector<int>(logged.begin(), logged.begin() + 5));
        EXPECT_EQ(kernel.Cards().Deck().GetSize(), static_cast<int>(logged.size()) - 5);
    }
}

} // namespace
