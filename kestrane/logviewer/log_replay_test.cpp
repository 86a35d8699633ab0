// A lockstep game's log replays through the viewer into a fresh kernel: every turn ends in the digest
// the logged game had and sends the checksum the logged client sent; the result word is the logged one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksdeck/deck.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/lockstep/lockstep_game.h"
#include "kestrane/lockstep/lockstep_log.h"
#include "kestrane/logviewer/log_tools.h"
#include "kestrane/logviewer/log_viewer_pages.h"
#include "kestrane/msgfactory/kio_records.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/board_generation.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/squarearray.h"
#include "kestrane/world/state_digest.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/selements/board.h"
#include "platform/core/file_testing.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptlog/log_testing.h"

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
        CLogReplayClient client({log.recording.groups});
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

// The replay's game begins at the logged commencement and nowhere before: the client's making begins none,
// records and orders that come before the commencement are counted as faults (the mouse replay's too), and
// the game that begins is begun once, with the logged seed, and plays the logged game in step.
TEST(LogReplay, TheGameBeginsOnceAtTheLoggedCommencementWithTheLoggedSeed) {
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    const orbtest::TempDir temp;
    const uint32_t seed = 4242;
    const int turns = 4;
    const SLockstepLog log = RecordLockstepLog(seed, turns);
    ASSERT_EQ(log.recording.redDigests.size(), static_cast<size_t>(turns)) << "the game left step";
    const std::string path = (fs::path(temp.Path()) / "lockstep.txt").string();
    std::ofstream(path, std::ios::binary) << log.text;
    for (const bool mouse : {false, true}) {
        SCOPED_TRACE(mouse ? "mouse replay" : "replay");
        CLogViewerPages pages;
        ASSERT_TRUE(pages.Open(path));
        const uint64_t begun = CGameStart::GamesBegunInProcess();
        std::unique_ptr<CLogReplayClient> made =
            mouse ? std::make_unique<CMouseReplayClient>(true) : std::make_unique<CLogReplayClient>();
        CLogReplayClient& client = *made;
        EXPECT_EQ(CGameStart::GamesBegunInProcess(), begun) << "the client's making begins no game";
        EXPECT_EQ(client.CurrentTurn(), -1);
        client.OnOrders(log.recording.orders.front().message, 1);
        EXPECT_EQ(client.ReplayCast(SKioCastPotent("Sword", 0, nullptr)), 0);
        EXPECT_EQ(client.ReplayMove(SKioMoveGroup()), 0);
        EXPECT_EQ(client.m_unexpected, 3) << "orders and records before the commencement";
        EXPECT_EQ(client.CurrentTurn(), -1);
        EXPECT_EQ(CGameStart::GamesBegunInProcess(), begun);

        pages.Engine().SetUpGame(client);
        EXPECT_EQ(CGameStart::GamesBegunInProcess(), begun + 1) << "one kernel, one game";
        EXPECT_EQ(client.Start().GamesBegun(), 1);
        EXPECT_EQ(client.Start().Seed(), seed);
        EXPECT_EQ(client.m_seed, seed);
        EXPECT_EQ(client.Kernel().GetPlayer(0)->GetName(), "alice");
        EXPECT_EQ(client.Kernel().GetPlayer(1)->GetName(), "bob");
        for (int t = 0; t < turns; ++t) {
            ASSERT_TRUE(pages.Engine().SnoopLog() && pages.Engine().SnoopLog()) << "turn " << t + 1;
            pages.Engine().Step(false);
            client.m_game.Settle();
            ASSERT_EQ(client.CurrentTurn(), t + 2);
            ASSERT_EQ(StateDigest(client.Kernel()), log.recording.redDigests[static_cast<size_t>(t)])
                << "turn " << t + 1;
        }
        EXPECT_EQ(client.m_misses, 0);
        EXPECT_EQ(client.m_unexpected, 3);

        // A second commencement, or a deck after the first, is not the log's: counted, and the game stays.
        client.Commence(seed + 1);
        client.SetupDeckText(7, "CDeck {Making 0:{ } 1:{ 9103 }}");
        EXPECT_EQ(client.m_unexpected, 5);
        EXPECT_EQ(client.Start().GamesBegun(), 1);
        EXPECT_EQ(client.Start().Seed(), seed);
        EXPECT_EQ(client.CurrentTurn(), turns + 1);
    }
}

// A client's deck comes from its own driver, not from the seed: the replay's game begins with the logged deck
// and draws its first hand from it; a log with an empty deck record keeps the deck the driver deals from the
// seed, as the lockstep game dealt it.
TEST(LogReplay, TheGameBeginsWithTheLoggedDeckAndDrawsItsFirstHandFromIt) {
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    const struct {
        bool red;
        std::string deck;
    } cases[] = {
        {true, "CDeck {Making 0:{ } 7:{ 9103 9103 9104 9103 9104 9101 9102 }}"},
        {false, "CDeck {Making 0:{ } 6:{ 9102 9102 9102 9102 9102 9104 }}"},
        {true, ""},
        {false, ""},
    };
    const uint32_t seed = 7;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deck);
        CLogReplayClient client({8, c.red});
        client.SetupDeckText(7, c.deck);
        EXPECT_EQ(client.Kernel().Cards().Deck().GetSize(), 0) << "no deck before the commencement";
        client.Commence(seed);
        EXPECT_EQ(client.Start().GamesBegun(), 1);
        EXPECT_EQ(client.m_unexpected, 0);
        CMageDlg& kernel = client.Kernel();
        std::vector<int> hand;
        kernel.Cards().Hand().GetCardIds(hand, 5);
        if (c.deck.empty()) {
            CLockstepGame game(seed);
            CMageDlg& dealt = c.red ? game.RedKernel() : game.BlueKernel();
            std::vector<int> dealtHand;
            dealt.Cards().Hand().GetCardIds(dealtHand, 5);
            EXPECT_EQ(hand, dealtHand);
            EXPECT_EQ(kernel.Cards().Deck().ToText(), dealt.Cards().Deck().ToText());
            continue;
        }
        std::istringstream text(c.deck.substr(c.deck.find(":{ ", c.deck.find("}")) + 3));
        std::vector<int> logged;
        for (int id; text >> id;)
            logged.push_back(id);
        ASSERT_GE(logged.size(), 5u);
        EXPECT_EQ(hand, std::vector<int>(logged.begin(), logged.begin() + 5));
        EXPECT_EQ(kernel.Cards().Deck().GetSize(), static_cast<int>(logged.size()) - 5);
        EXPECT_EQ(kernel.Cards().Deck().GetHouse(), 7);
    }
}

} // namespace

namespace {

// The board's own terrain, as the viewer's count describes it: every square's terrain kind, counted.
std::string DescribedBoardTerrain(CTestWorld& world) {
    STerrainCount count;
    for (int y = 0; y < kBoardSize; ++y)
        for (int x = 0; x < kBoardSize; ++x)
            if (CSquare* square = world.Square(x, y))
                count.Add(GetTerrainName(square->GetTerrainOverride()));
    return count.Describe();
}

// A board the game generated and logged, with the card data a client has (the terrain helpers then carry
// the names of the cards that lay them: "Forestation", "Inundate"): the viewer's terrain count names every
// terrain the board has, each as often as the game laid it. The viewer reads it as the program opens a log,
// before any game: no spell registered, no card data read.
TEST(LogReplay, TheTerrainCountOfALoggedBoardNamesEveryTerrainTheBoardHas) {
    const orbtest::TempDir temp;
    for (const int mapKind : {0, 2, 3, 5}) {
        SCOPED_TRACE(mapKind);
        std::string text, expected;
        {
            SGameSpellsScope spells;
            CTestWorld world(true);
            ASSERT_TRUE(world.LoadCardSetData());
            orbtest::LogCapture capture(kLogInfo);
            CreateGameRandomizer(world.Game(), 77);
            ASSERT_TRUE(GenerateBoard(world.Game(), mapKind, 0));
            text = capture.Text();
            expected = "_: " + DescribedBoardTerrain(world) + "\r\n";
        }
        GetCardManager().Reset();
        const std::string path = (fs::path(temp.Path()) / "board.txt").string();
        std::ofstream(path, std::ios::binary) << text;
        CLogViewerPages pages;
        pages.Open(path);
        EXPECT_EQ(pages.m_reportText, expected);
    }
}

} // namespace
