// A log replayed on the real kernel. Without a network: a log without a deck, or without the board's
// set-up, is refused with the box of a game that cannot commence and nothing is
// started; the same log with a deck starts turn 1 with the logged deck in hand. Through the real chat
// server: two headless clients play a real game with chosen decks, and red's and blue's logs replay to the
// per-turn checksums and digests the clients printed and to the result each ended with.
#include "kestrane/netgame/real_game_replay.h"
#include "kestrane/netgame/replay_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "kestrane/aiplay/network_game_testing.h"
#include "kestrane/entities/orders.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/target_ref.h"
#include "kestrane/ksdeck/deck.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/logviewer/log_viewer_pages.h"
#include "kestrane/msgfactory/kio_records.h"
#include "kestrane/msgfactory/order_chains.h"
#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/magedlg.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "orbhold/selements/spell_types.h"
#include "platform/core/file_testing.h"
#include "platform/loop/event_loop.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptlog/logrecord.h"
#include "pombrel/ptmessageservice/dispatcher.h"
#include "pombrel/pttext/stringlist.h"

namespace {

// The viewer's pages and engine over one log, and the game they replay into.
struct SReplay {
    explicit SReplay(const std::string& path) { opened = pages.Open(path); }
    CLogViewer& Viewer() { return pages.Engine(); }
    std::unique_ptr<CReplayGame> MakeGame() {
        auto game = std::make_unique<CReplayGame>(Viewer().Session(), Viewer().Challenge());
        game->SetViewer({[this](ILogReplayGame& g) {
                             if (!Viewer().HasBoard())
                                 return false;
                             Viewer().SetUpGame(g);
                             return true;
                         },
                         [this] { return Viewer().SnoopLog(); }, [this] { Viewer().ForgetGame(); }});
        return game;
    }
    CLogViewerPages pages;
    bool opened = false;
};

std::string StampedRecord(const PT::RLio& record) {
    std::ostringstream line;
    line << "2026/12/17 04:00:00  ";
    PT::WriteLioRecord(line, record);
    return line.str() + "\r\n";
}

// A log that ends with the board set-up: the launch, the challenge with its map, the deck when there is
// one, the board's records when there are.
std::string WriteSetUpLog(const std::string& path, int mapKind, const std::string& deckText, bool board) {
    MV::SServerPlayData launch("alice", "bob", 1, "#gc9");
    launch.m_localIsRed = true;
    MV::SChallengeData terms("alice", std::string(), "#gc9", mapKind, 0);
    std::ofstream out(path, std::ios::binary);
    out << StampedRecord(launch) << StampedRecord(terms);
    if (!deckText.empty())
        out << StampedRecord(SKioDeck(deckText, std::string()));
    if (board)
        out << StampedRecord(SKioBoardBegin()) << StampedRecord(SKioBoardEnd());
    return path;
}

class ReplayGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        orbtest::SuiteDirWithPrivateSettings();
        std::string why;
        ASSERT_TRUE(m_cards.LoadCardSetData(&why)) << why;
        MessageDictionary().Set("GameCantCommence") = "The game cannot commence.";
    }
    plat::ManualEventLoop m_loop;
    plat::EventLoopScope m_loopScope{m_loop};
    plat::ScriptedPresenter m_presenter;
    plat::PresenterScope m_presenterScope{m_presenter};
    CTestWorld m_cards;
    orbtest::TempDir m_dir;
};

TEST_F(ReplayGameTest, ALogWithoutADeckOrABoardIsRefusedWithABoxAndOneWithBothStarts) {
    CDeck dealt;
    dealt.SetCardCounts({{5, 2}, {8, 2}, {51, 2}, {76, 2}});
    const std::string deckText = dealt.ToText();
    struct SCase {
        const char* name;
        int mapKind;
        std::string deck;
        bool board;
        bool starts;
    };
    const SCase cases[] = {
        {"no deck", 0, std::string(), true, false},
        {"no board set-up", 0, deckText, false, false},
        {"deck and board", 0, deckText, true, true},
        {"no map: the random one", -1, deckText, true, true},
    };
    int n = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_presenter.Clear();
        SReplay replay(
            WriteSetUpLog(m_dir.Path() + "/log" + std::to_string(++n) + ".txt", c.mapKind, c.deck, c.board));
        EXPECT_EQ(replay.opened, c.board) << "the board's end stops the first scan";
        auto game = replay.MakeGame();
        EXPECT_EQ(game->Start(), c.starts);
        m_loop.DrainPosted();
        const bool boxed =
            std::any_of(m_presenter.Boxes().begin(), m_presenter.Boxes().end(),
                        [](const plat::ScriptedPresenter::Box& box) {
                            return box.text.find("The game cannot commence.") != std::string::npos;
                        });
        EXPECT_EQ(boxed, !c.starts);
        if (c.starts) {
            EXPECT_EQ(game->CurrentTurn(), 1);
            EXPECT_EQ(replay.Viewer().Game(), game.get());
            // The hand is drawn from the logged deck.
            int held = 0;
            for (int slot = 0; slot < CHand::kSize; ++slot)
                if (CSpell* card = game->Kernel().Cards().Hand().GetAt(slot)) {
                    ++held;
                    EXPECT_TRUE(card->GetId() == 5 || card->GetId() == 8 || card->GetId() == 51 ||
                                card->GetId() == 76)
                        << card->GetId();
                }
            EXPECT_GT(held, 0);
        } else {
            EXPECT_EQ(game->CurrentTurn(), -1);
        }
        game.reset();
        EXPECT_EQ(replay.Viewer().Game(), nullptr) << "the viewer let go of the game";
    }
}

// The result picture as a test sees it: what was shown, and whether the game was pondering meanwhile.
class CRecordedResultView final : public IResultView {
public:
    bool ShowResultPicture(const std::string&, const std::string& image, int, int,
                           const std::string& banner) override {
        shown.push_back(image + (banner.empty() ? "" : "+" + banner));
        ponderingMeanwhile = game && game->IsResultPending();
        return true;
    }
    CReplayGame* game = nullptr;
    std::vector<std::string> shown;
    bool ponderingMeanwhile = false;
};

TEST_F(ReplayGameTest, TheViewersResultGoesToTheEndOfGameAgentWhichShowsItAndLeavesTheGame) {
    CDeck dealt;
    dealt.SetCardCounts({{5, 2}, {8, 2}, {51, 2}, {76, 2}});
    MessageDictionary().Set("GameDrawn") = "The game is a draw.";
    struct SCase {
        const char* name;
        void (CReplayGame::*send)(); // null: "Bail" or no word, only the way back
        const char* picture;         // empty: none
        const char* notice;          // empty: none
        int result;                  // the agent's local result afterwards
    };
    const SCase cases[] = {
        {"victory", &CReplayGame::SendVictory, "victory", "", kMsgVictory},
        {"defeat", &CReplayGame::SendDefeat, "vanquished", "", kMsgDefeat},
        {"draw", &CReplayGame::SendDraw, "", "The game is a draw.", kMsgDraw},
        {"no result", nullptr, "", "", 0},
    };
    int n = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_presenter.Clear();
        SReplay replay(
            WriteSetUpLog(m_dir.Path() + "/result" + std::to_string(++n) + ".txt", 0, dealt.ToText(), true));
        CRecordedResultView view;
        auto game = std::make_unique<CReplayGame>(replay.Viewer().Session(), replay.Viewer().Challenge(),
                                                  nullptr, &view);
        view.game = game.get();
        game->SetViewer({[&replay](ILogReplayGame& g) {
                             replay.Viewer().SetUpGame(g);
                             return true;
                         },
                         [&replay] { return replay.Viewer().SnoopLog(); },
                         [&replay] { replay.Viewer().ForgetGame(); }});
        ASSERT_TRUE(game->Start());
        m_loop.DrainPosted();
        ASSERT_TRUE(m_presenter.Boxes().empty());

        // What the viewer hands over while it steps is no result of the replay.
        for (const int logged : {kMsgDefeat, kMsgVictory, kMsgDraw, kMsgOfferDraw})
            PT::GetDispatcher()->DispatchGmsg(YDStringList(logged), -1);
        PT::GetDispatcher()->DispatchGmsg(YDStringList(42), 0);
        m_loop.DrainPosted();
        EXPECT_EQ(game->LocalResult(), 0);
        EXPECT_TRUE(view.shown.empty());
        EXPECT_TRUE(m_presenter.Boxes().empty());
        EXPECT_EQ(game->Kernel().GetStateFlags() & kKernelLeaving, 0u);

        if (c.send)
            (game.get()->*c.send)();
        else
            game->ReturnToLobby();
        EXPECT_EQ(game->LocalResult(), c.result);
        EXPECT_EQ(view.shown, *c.picture ? std::vector<std::string>{c.picture} : std::vector<std::string>{})
            << "an unranked game shows no banner";
        EXPECT_EQ(view.ponderingMeanwhile, *c.picture != 0) << "the picture holds the way back";
        EXPECT_FALSE(game->IsResultPending());
        ASSERT_EQ(m_presenter.Boxes().size(), *c.notice ? 1u : 0u);
        if (*c.notice) {
            EXPECT_EQ(m_presenter.Boxes()[0].text, c.notice);
        }
        EXPECT_NE(game->Kernel().GetStateFlags() & kKernelLeaving, 0u);
        m_loop.DrainPosted();
        EXPECT_EQ(replay.Viewer().Game(), nullptr) << "the game left: the viewer let go of it";
        game.reset();
    }
    MessageDictionary().GetEntries().erase("GameDrawn");
}

// The local player's logged casts name the hand slots their cards came from; its orders, given again, take
// those very cards, so the hand empties and draws as in the game. An uncast slot is let go.
TEST_F(ReplayGameTest, TheLocalOrdersCastTheCardsOfTheLoggedHandSlots) {
    constexpr int kWorldCard = 352;
    CDeck dealt;
    dealt.SetCardCounts({{kWorldCard, 10}});
    struct SCast {
        int slot;
        bool uncast;
    };
    struct SCase {
        const char* name;
        std::vector<SCast> logged;
        std::vector<int> castFrom; // the hand slots whose cards the orders hold
    };
    const SCase cases[] = {
        {"one cast", {{2, false}}, {2}},
        {"two casts", {{4, false}, {1, false}}, {4, 1}},
        {"a cast taken back, another cast", {{0, false}, {0, true}, {3, false}}, {3}},
    };
    int n = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SReplay replay(
            WriteSetUpLog(m_dir.Path() + "/cast" + std::to_string(++n) + ".txt", 0, dealt.ToText(), true));
        auto game = replay.MakeGame();
        ASSERT_TRUE(game->Start());
        CMageDlg& kernel = game->Kernel();
        CMsgGameOrders orders(0, false, kernel.Turn().Number());
        orders.m_spells = std::make_unique<CSpellChain>();
        for (const SCast& cast : c.logged) {
            ASSERT_NE(kernel.Cards().Hand().GetAt(cast.slot), nullptr);
            SKioCastPotent record;
            record.m_spellName = kernel.Cards().Hand().GetAt(cast.slot)->GetName();
            record.m_handPosition = cast.slot;
            record.m_targetRef.m_kind = cast.uncast ? kTargetRefNothing : kTargetRefGlobe;
            EXPECT_EQ(game->ReplayCast(record), 1);
        }
        for (size_t i = 0; i < c.castFrom.size(); ++i) {
            CSpellPacket packet;
            packet.m_id = kWorldCard;
            packet.m_targetType = kTargetWorld;
            orders.m_spells->m_packets.push_back(packet);
        }
        YDStringList message;
        orders.Write(message);
        game->OnOrders(message, -1);
        EXPECT_EQ(game->Misses(), 0);
        for (int slot = 0; slot < CHand::kSize; ++slot) {
            const bool cast = std::find(c.castFrom.begin(), c.castFrom.end(), slot) != c.castFrom.end();
            EXPECT_EQ(kernel.GetLocalPlayer()->GetOrders().HasPotent(kernel.Cards().Hand().GetAt(slot)), cast)
                << "slot " << slot;
        }
        game.reset();
    }
}

#if defined(ORB_HEADLESS_CLIENT) && defined(ORB_CHAT_PROBE) && defined(ORB_GAME_HOME)

using orbtest::ByTurn;
using orbtest::ChatServerRun;
using orbtest::Lines;
using orbtest::LinesWith;
using orbtest::Transcript;

class RealGameReplayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_server = orbtest::StartNetworkGameServer(&s_why); }
    static void TearDownTestSuite() { s_server.reset(); }
    void SetUp() override {
        ORB_REQUIRE_CHAT_SERVER(s_why);
        ASSERT_NE(s_server, nullptr);
        std::string why;
        ASSERT_TRUE(m_cards.LoadCardSetData(&why)) << why;
        m_games = std::make_unique<orbtest::NetworkGames>(s_server->Port());
        ASSERT_TRUE(m_games->ConnectWarden());
    }

    void ExpectReplayMatches(const Lines& client, const std::string& nick) {
        SCOPED_TRACE(nick + "'s log");
        const std::map<int, std::string> digests = ByTurn(client, "turn");
        const std::map<int, std::string> sums = ByTurn(client, "sum");
        const Lines commence = LinesWith(client, "commence ");
        const Lines result = LinesWith(client, "result ");
        ASSERT_EQ(commence.size(), 1u) << Transcript(client);
        ASSERT_EQ(result.size(), 1u) << Transcript(client);
        ASSERT_GE(digests.size(), 4u) << Transcript(client);
        ASSERT_EQ(sums.size(), digests.size());

        const SRealGameReplay replay = ReplayRealGameLog(m_games->LogOf(nick));
        ASSERT_TRUE(replay.opened) << "the board's end stops the first scan";
        ASSERT_TRUE(replay.started);
        EXPECT_EQ(std::to_string(replay.seed), commence[0].substr(9));
        ASSERT_GE(replay.digests.size(), digests.size());
        ASSERT_EQ(replay.sums.size(), replay.digests.size());
        orbtest::ExpectPrintedTurnsReplayed(digests, sums, replay.digests, replay.sums);
        EXPECT_EQ(replay.misses, 0);
        EXPECT_EQ(replay.badOrders, 0);
        EXPECT_EQ(replay.result, orbtest::ResultWord(std::stoi(result[0].substr(7))));
    }

    static std::unique_ptr<ChatServerRun> s_server;
    static std::string s_why;
    plat::ScriptedPresenter m_presenter;
    plat::PresenterScope m_presenterScope{m_presenter};
    CTestWorld m_cards;
    orbtest::TempDir m_dir;
    std::unique_ptr<orbtest::NetworkGames> m_games;
};

std::unique_ptr<ChatServerRun> RealGameReplayTest::s_server;
std::string RealGameReplayTest::s_why;

TEST_F(RealGameReplayTest, BothLogsOfARealGameWithChosenDecksReplayToTheirChecksumsAndResults) {
    const auto [red, blue] = orbtest::PlayConcededRealGame(*m_games, m_dir.Path());
    ASSERT_FALSE(red.empty());
    EXPECT_EQ(LinesWith(red, "result "), Lines{"result 42"});
    EXPECT_EQ(LinesWith(blue, "result "), Lines{"result 40"});
    ExpectReplayMatches(red, "alice");
    ExpectReplayMatches(blue, "bob");
}

// A real game whose blue client is killed in the middle of it and started again: the client started again
// takes the game up from its log (the deck it was dealt, the turns it played), the game goes on in step to
// its end, and the log of the client started again holds the whole game: it replays to the checksums and
// digests both of bob's clients printed, and to the result.
TEST_F(RealGameReplayTest, ARealGameTakenUpAgainGoesOnInStepAndTheNewLogHoldsItWhole) {
    const std::string channel = m_games->OpenGame();
    auto alice = m_games->Client("alice", channel,
                                 orbtest::RealGameOptions(m_dir.Path(), "alice", orbtest::kAliceDeck,
                                                          {"--turns", "10", "--end", "concede"}));
    auto bob = m_games->Client(
        "bob", channel, orbtest::RealGameOptions(m_dir.Path(), "bob", orbtest::kBobDeck, {"--turns", "40"}));
    ASSERT_TRUE(bob->WaitFor("turn 4 ", 60000)) << Transcript(*bob);
    bob->Kill();
    Lines before = bob->Lines();
    bob = m_games->Client(
        "bob", channel,
        orbtest::RealGameOptions(m_dir.Path(), "bob", orbtest::kBobDeck, {"--turns", "40", "--resume", "1"}));
    EXPECT_FALSE(alice->Expect("dialog bob has lost connection!", 20000).empty()) << Transcript(*alice);
    ASSERT_FALSE(bob->Expect("resumed ", 60000).empty()) << Transcript(*bob);
    EXPECT_FALSE(alice->Expect("chat 3 bob has reconnected.", 20000).empty()) << Transcript(*alice);
    ASSERT_FALSE(alice->Expect("lobby", 120000).empty()) << Transcript(*alice) << Transcript(*bob);
    ASSERT_FALSE(bob->Expect("lobby", 20000).empty()) << Transcript(*bob);
    const auto [red, after] = orbtest::NetworkGames::EndBoth(alice, bob);
    EXPECT_EQ(LinesWith(red, "result "), Lines{"result 42"});
    EXPECT_EQ(LinesWith(after, "result "), Lines{"result 40"});
    const std::map<int, std::string> redDigests = ByTurn(red, "turn");
    std::map<int, std::string> blueDigests = ByTurn(before, "turn");
    const std::map<int, std::string> resumed = ByTurn(after, "turn");
    EXPECT_GE(resumed.size(), 3u) << Transcript(after);
    blueDigests.insert(resumed.begin(), resumed.end());
    // The killed client may have played a turn whose line was never read: the client started again
    // carries it out from the log without a word, so a turn may be missing here.
    ASSERT_FALSE(blueDigests.empty());
    const int lastTurn = blueDigests.rbegin()->first;
    EXPECT_GE(lastTurn, 9);
    for (const auto& [turn, digest] : blueDigests)
        if (redDigests.count(turn)) {
            EXPECT_EQ(digest, redDigests.at(turn)) << "turn " << turn;
        }
    // Neither client found the game out of step.
    for (const Lines* client : {&red, &after})
        for (const std::string& line : *client)
            EXPECT_EQ(line.find("Synchronization"), std::string::npos) << Transcript(*client);

    // The newest of bob's logs, the one of the client started again.
    std::string newest;
    std::filesystem::file_time_type newestTime{};
    for (const auto& entry : std::filesystem::directory_iterator(m_games->LogFolder("bob")))
        if (newest.empty() || entry.last_write_time() > newestTime) {
            newest = entry.path().string();
            newestTime = entry.last_write_time();
        }
    const SRealGameReplay replay = ReplayRealGameLog(newest);
    ASSERT_TRUE(replay.opened);
    ASSERT_TRUE(replay.started);
    EXPECT_EQ(std::to_string(replay.seed), LinesWith(after, "commence ").at(0).substr(9));
    std::map<int, std::string> blueSums = ByTurn(before, "sum");
    const std::map<int, std::string> resumedSums = ByTurn(after, "sum");
    blueSums.insert(resumedSums.begin(), resumedSums.end());
    // The killed client may have printed a turn's digest and not its checksum.
    std::map<int, std::string> printed;
    for (const auto& [turn, digest] : blueDigests)
        if (blueSums.count(turn))
            printed[turn] = digest;
    orbtest::ExpectPrintedTurnsReplayed(printed, blueSums, replay.digests, replay.sums);
    EXPECT_GE(replay.digests.size(), static_cast<size_t>(lastTurn));
    EXPECT_EQ(replay.misses, 0);
    EXPECT_EQ(replay.badOrders, 0);
    EXPECT_EQ(replay.result, "Win");
}

#endif

} // namespace
