// A game against the computer with no network runs to its end with the local side played by the orders
// driver, red or blue; its own log then replays through the log viewer into a fresh client to the same
// checksums and digests, turn by turn, and to the result word of its end.
#include "kestrane/aiplay/computer_game_play.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "kestrane/trainer/computer_game.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "platform/core/file_testing.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptlog/logstream.h"

namespace {

class ComputerGamePlayTest : public ::testing::Test {
protected:
    ~ComputerGamePlayTest() override {
        PT::TheLogStream().close();
        PT::TheLogStream().SetThreshold(m_threshold);
    }
    // Plays the game of the local side (1 red, 2 blue) into a log of its own; path: the log.
    SComputerGameRun Play(int side, int turns, int groups, bool attacking, std::string& path) {
        const MV::SServerPlayData launch("Rowan", kComputerNick, side, kComputerChannel);
        MV::SChallengeData challenge("Rowan", "Contents", kComputerChannel, -1, 0);
        if (!StartComputerGameLog(m_dir.Path(), launch, challenge)) {
            ADD_FAILURE() << "no log in " << m_dir.Path();
            return {};
        }
        path = PT::TheLogStream().FileName();
        SComputerGameRun run = PlayComputerGame(launch, 9, turns, groups, attacking);
        PT::TheLogStream().close();
        return run;
    }
    static std::string ReadLog(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The replay went through the game's turns to the same board, turn by turn.
    static void ExpectSameTurns(const SComputerGameRun& run, const SComputerGameReplay& replay) {
        EXPECT_EQ(replay.seed, run.seed);
        ASSERT_EQ(replay.digests.size(), run.digests.size());
        ASSERT_EQ(replay.sums.size(), run.sums.size());
        for (size_t t = 0; t < run.digests.size(); ++t) {
            ASSERT_EQ(replay.digests[t], run.digests[t]) << "turn " << t + 1;
            ASSERT_EQ(replay.sums[t], run.sums[t]) << "turn " << t + 1;
        }
    }

    plat::ScriptedPresenter m_presenter;
    plat::PresenterScope m_scope{m_presenter};
    orbtest::TempDir m_dir;
    int m_threshold = PT::TheLogStream().Threshold();
};

TEST_F(ComputerGamePlayTest, AGameToItsEndReplaysFromItsOwnLogForEitherLocalColour) {
    constexpr int kTurns = 10;
    constexpr int kGroups = 8;
    for (const int side : {1, 2}) {
        const bool red = side == 1;
        SCOPED_TRACE(red ? "local red" : "local blue");
        std::string path;
        const SComputerGameRun run = Play(side, kTurns, kGroups, false, path);
        ASSERT_TRUE(run.commenced);
        ASSERT_EQ(run.sums.size(), static_cast<size_t>(kTurns));
        ASSERT_EQ(run.digests.size(), static_cast<size_t>(kTurns));
        EXPECT_EQ(run.badOrders, 0);
        EXPECT_GT(run.moves + run.casts, 0);
        EXPECT_EQ(run.localResult, 42);
        EXPECT_TRUE(run.backToLobby);

        const std::string text = ReadLog(path);
        EXPECT_NE(text.find("ServerPlayData"), std::string::npos) << path;

        const SComputerGameReplay replay = ReplayComputerGameLog(path, kGroups);
        ASSERT_TRUE(replay.opened) << text.substr(0, 4000);
        ExpectSameTurns(run, replay);
        EXPECT_EQ(replay.result, "Lose") << "the local player conceded";
        EXPECT_EQ(replay.misses, 0);
        EXPECT_EQ(replay.unexpected, 0);
        // Each of the local player's order records reached the replayed game once.
        EXPECT_GT(replay.orderRecords, 0);
        EXPECT_EQ(replay.orderRecords, CountOrderRecords(path));
        EXPECT_EQ(replay.badOrders, 0);
    }
}

// The computer never gives an order, so a driver that marches on its keep ends the game on the board: the
// local end-of-game agent hears its own result, as the board has it, and leaves; no concession is sent. The
// log of that game replays in a fresh client to the same turns and the same result word.
TEST_F(ComputerGamePlayTest, AKeepTakenOnTheBoardEndsTheGameWithTheBoardsResultAndReplays) {
    constexpr int kTurnLimit = 150;
    constexpr int kGroups = 6;
    struct {
        int result;
        int keepsLost;
        const char* word;
        const char* line;
    } const outcomes[] = {{40, 2, "Win", "Local player has won"},
                          {41, 1, "Lose", "Local player has lost"},
                          {43, 3, "Draw", "GameDrawn"}};
    for (const int side : {1, 2}) {
        const bool red = side == 1;
        SCOPED_TRACE(red ? "local red" : "local blue");
        std::string path;
        const SComputerGameRun run = Play(side, kTurnLimit, kGroups, true, path);
        ASSERT_TRUE(run.commenced);
        ASSERT_LT(run.sums.size(), static_cast<size_t>(kTurnLimit)) << "no keep fell";
        EXPECT_TRUE(run.backToLobby);
        EXPECT_EQ(run.badOrders, 0);
        const auto* outcome = std::find_if(std::begin(outcomes), std::end(outcomes),
                                           [&](const auto& o) { return o.result == run.localResult; });
        ASSERT_NE(outcome, std::end(outcomes)) << "local result " << run.localResult;
        EXPECT_EQ(run.keepsLost, outcome->keepsLost) << "the result does not answer the board";

        const std::string log = ReadLog(path);
        if (outcome->result == 43) {
            ASSERT_FALSE(m_presenter.Boxes().empty());
            EXPECT_EQ(m_presenter.Boxes().back().text, outcome->line);
        } else {
            const size_t at = log.find(outcome->line);
            EXPECT_NE(at, std::string::npos);
            EXPECT_EQ(log.find(outcome->line, at + 1), std::string::npos) << "the outcome is shown once";
        }
        EXPECT_EQ(log.find("Sending Concede Message"), std::string::npos);

        const SComputerGameReplay replay = ReplayComputerGameLog(path, kGroups);
        ASSERT_TRUE(replay.opened);
        ExpectSameTurns(run, replay);
        EXPECT_EQ(replay.result, outcome->word);
        EXPECT_EQ(replay.misses, 0);
        EXPECT_EQ(replay.unexpected, 0);
        EXPECT_EQ(replay.badOrders, 0);
    }
}

} // namespace
