/*
 * Runs the whole launch and commencement of a game without window, network or player. One scripted
 * object stands in for the shell, network, computer, board and deck chooser: it gives the answers
 * a test has set and writes its calls into a list. A test fills in the launch data, runs the start
 * by hand, then compares the message boxes, the call list, the posted messages and the kernel's
 * state. The return to the lobby is a posted message, so its effects show only after the loop is
 * drained. The later tests use no script for the board: they deal real ones from a seed for both
 * sides, and read clocks from their text form.
 */
#include "kestrane/world/magedlg_start.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksdata/game_options.h"
#include "kestrane/ksdeck/deck.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/turn_clocks.h"
#include "kestrane/world/two_clock.h"
#include "mirovane/mvdata/game_constants.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "mirovane/mvlobby/challenge_clock.h"
#include "mirovane/mvutilities/randomizer.h"
#include "orbhold/scoll/card_collection.h"
#include "platform/loop/event_loop.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptdata/config_switches.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/log_testing.h"

namespace {

// Every seam of the start as a script: answers set by the test, calls written down in order.
class CStartScript final : public IGameStartShell,
                           public IGameNetworkSeam,
                           public IComputerAgentSeam,
                           public IBoardGeneratorSeam,
                           public IDeckFileChooser {
public:
    // Every answer begins as success, so a test turns off just the one step it wants to fail.
    bool costs = true, collection = true, transport = true, join = true, computer = true, viewer = true;
    // Only the lowest bit counts in this script: 1 puts cards into the deck, while 16 has that bit
    // clear and leaves the deck as it was.
    int deckAnswer = 1;
    bool deckCards = true;
    std::vector<std::string> calls;

    void Progress(int command, int value) override {
        // Only step values are written down; a begin command leaves no entry in the list.
        if (command == kProgressStep)
            calls.push_back("step " + std::to_string(value));
    }
    std::string EndProgress(const std::string& title) override {
        calls.push_back("end " + title);
        return "";
    }
    // No image failed, and -1 says that sound is off, not that one sound failed.
    std::pair<int, int> LoadMedia() override { return {0, -1}; }
    void CompareOptions() override { calls.push_back("compare"); }
    bool LoadSpellCosts(const std::string& login, const std::string&, int mode) override {
        // The login stands in quotes so that an empty one can be seen: the trainer and log viewer
        // rows look for "costs '' 1", a game from the cache for "costs 'ann' 1".
        calls.push_back("costs '" + login + "' " + std::to_string(mode));
        return costs;
    }
    bool LoadCollection(CCardCollection&, const std::string& login, const std::string&,
                        const std::string& realm, int mode) override {
        calls.push_back("collection " + login + "@" + realm + " " + std::to_string(mode));
        return collection;
    }
    // The script is its own deck chooser, so the deck dialog's answers are set in the same place
    // as the others.
    IDeckFileChooser& DeckChooser() override { return *this; }
    bool StartLogViewer(IKSKernel&, ISheetLogViewer*) override {
        calls.push_back("viewer");
        return viewer;
    }
    void ClosePopups() override { calls.push_back("popups"); }
    void ShowPhase(int) override {}
    void PumpMessages() override {}
    void LeaveGameScreen() override { calls.push_back("leave"); }

    void StartChatAgent() override {}
    bool OpenTransport(const std::string& login, const std::string&) override {
        calls.push_back("open " + login);
        return transport;
    }
    void NotifyConnectionState(int state) override { calls.push_back("state " + std::to_string(state)); }
    void SetLocalDeck(const std::string&, const std::string&) override { calls.push_back("deck text"); }
    // The label "peep" is what the row of a game played as red looks for.
    void PrepareRedHandshake(const std::string&, int) override { calls.push_back("peep"); }
    bool JoinGameChannel(const std::string& channel) override {
        calls.push_back("join " + channel);
        return join;
    }
    bool SetUpComputerOpponent(const std::string&, const std::string& opponent, const std::string&) override {
        calls.push_back("computer " + opponent);
        return computer;
    }
    void GenerateBoard(CMageDlg&, uint32_t seed) override {
        calls.push_back("board " + std::to_string(seed));
    }
    int ChooseOrOpenDeckFile(const std::string&, const CCardCollection&, CCardCollection& deck, int,
                             const std::string&) override {
        // Two copies of card 7 are enough for a deck that is not empty. With deckCards off the
        // answer still says that a deck was opened, which is how a deck file without cards is
        // played.
        if ((deckAnswer & 1) && deckCards)
            deck.SetQuantity(7, 2);
        return deckAnswer;
    }
    int ChooseDeck(const std::string&, CCardCollection&, const std::string& title) override {
        ADD_FAILURE() << "the player's deck is checked against the collection, not only opened: " << title;
        return 16;
    }

    // Matches a whole entry, arguments included, at any position. It proves neither the order of
    // the calls nor how often one was made.
    bool Called(const std::string& call) const {
        for (const std::string& c : calls)
            if (c == call)
                return true;
        return false;
    }
};

// The order of the members matters. The start holds references to the kernel and the deck and
// pointers to the script and the launch data, so it is declared last and destroyed first. The loop
// and the presenter come before the world for the same reason: their scopes are in force during
// its whole life.
class GameStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each message id becomes its own text, so a test can compare the boxes with ids and does
        // not depend on the wording of the messages.
        for (const char* id :
             {"GameNoDocument", "GameCantInitRed", "GameCantInitWorld", "GameCantCommence",
              "WorldCantLoadScenario", "WorldCantLoadCosts", "WorldCantGetColl", "WorldCantGetCosts",
              "WorldCantOpenIrc", "WorldCantOpenDeck", "WorldDeckEmpty"})
            MessageDictionary().Set(id) = id;
    }
    // The start's failure boxes, in order.
    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const auto& box : m_presenter.Boxes())
            texts.push_back(box.text);
        return texts;
    }
    // Each call makes a fresh start on the same world. The new one is constructed before the
    // assignment destroys the old one, so the old start's destructor runs while the new one
    // already exists and must not undo what that one has set up.
    CGameStart& Start() {
        // The script fills the first four seams: shell, network, computer and board. The replay is
        // null, and so are the groups and the deck, which are left to their defaults.
        m_start = std::make_unique<CGameStart>(
            m_world.Kernel(), m_deck, SGameStartSeams{&m_script, &m_script, &m_script, &m_script, nullptr});
        // The start keeps the address, not a copy, so a test that changes m_launch before
        // OnStartGame changes what the start will read.
        m_start->SetLaunch(&m_launch);
        return *m_start;
    }

    plat::ManualEventLoop m_loop;
    plat::EventLoopScope m_loopScope{m_loop};
    plat::ScriptedPresenter m_presenter;
    plat::PresenterScope m_presenterScope{m_presenter};
    CTestWorld m_world;
    CDeck m_deck{&m_world.Game()};
    CStartScript m_script;
    SLaunchData m_launch;
    std::unique_ptr<CGameStart> m_start;
};

TEST(LaunchKinds, TheTableOfStepsPerKind) {
    // One row for each of the kinds 0 to 4, its columns in the order of SLaunchSteps: play mode,
    // world step, red step, orders mode, commence step. Kind 4, the computer game, has world step
    // 4, red step 3 and commence step 4.
    const int rows[5][5] = {
        {0, 0, 0, 0, 0}, {2, 3, 3, 1, 3}, {1, 1, 1, 1, 1}, {0, 2, 3, 2, 2}, {1, 4, 3, 1, 4}};
    for (int kind = 0; kind < 5; ++kind) {
        const SLaunchSteps& s = LaunchSteps(kind);
        EXPECT_EQ((std::vector<int>{static_cast<int>(s.playMode), s.worldStep, s.redStep,
                                    static_cast<int>(s.ordersMode), s.commenceStep}),
                  (std::vector<int>(rows[kind], rows[kind] + 5)))
            << LaunchKindName(kind);
    }
    EXPECT_STREQ(LaunchKindName(3), "LogViewer");
    // 9 lies above the table and -1 below it, so both ends of the range check are tried.
    EXPECT_EQ(LaunchSteps(9).worldStep, 0);
    EXPECT_STREQ(LaunchKindName(-1), "");
}

TEST_F(GameStartTest, EachKindRunsItsStepsOrFailsWithItsMessages) {
    struct SCase {
        const char* what;
        int kind;
        bool localIsRed;
        // Runs after the row's defaults are set and before the start, so it can alter the script's
        // answers as well as the launch data. An empty function changes nothing.
        std::function<void(CStartScript&, SLaunchData&)> change;
        // Compared as a whole: a box too many, one too few or another order fails the row.
        std::vector<std::string> boxes;
        std::vector<std::string> calls; // each must have been made
        // -1 leaves the index unchecked. Otherwise 0 is expected for red and 1 for blue, but the
        // trainer rows expect 1 although their launch says red.
        int localIndex;
        bool returns; // a return to the lobby was posted
    };
    // A failure inside a step shows its own reason first and then the box of the stage it broke: a
    // transport that does not open gives "WorldCantOpenIrc", then "GameCantInitWorld". A refused
    // channel gives the stage's box alone. Each row that ends in a box also expects a return to
    // the lobby.
    const SCase cases[] = {
        {"none", kLaunchNone, true, {}, {"GameCantInitRed"}, {"popups"}, -1, true},
        {"game as red",
         kLaunchGame,
         true,
         {},
         {},
         {"collection ann@east 3", "open ann", "state 1", "peep", "join #g1"},
         0,
         false},
        {"game as blue", kLaunchGame, false, {}, {}, {"open ann", "join #g1"}, 1, false},
        {"game from the cache",
         kLaunchGame,
         false,
         [](CStartScript&, SLaunchData&) {
             // With the cache switch set and the realm flags at 2, the collection is asked for in
             // mode 1, where the plain game as red asks in mode 3.
             SRegistry(std::string(), "Config", SRegistry::kCreate).SetDword("LoadCache", 1);
             SetLastRealmFlagsSource([] { return std::optional<uint32_t>(2); });
         },
         {},
         {"collection ann@east 1", "costs 'ann' 1", "open ann"},
         1,
         false},
        {"game without transport",
         kLaunchGame,
         true,
         [](CStartScript& s, SLaunchData&) { s.transport = false; },
         {"WorldCantOpenIrc", "GameCantInitWorld"},
         {"state 1"},
         0,
         true},
        {"game, channel refused",
         kLaunchGame,
         true,
         [](CStartScript& s, SLaunchData&) { s.join = false; },
         {"GameCantCommence"},
         {},
         0,
         true},
        {"no collection",
         kLaunchAI,
         true,
         [](CStartScript& s, SLaunchData&) { s.collection = false; },
         {"WorldCantGetColl", "GameCantInitWorld"},
         {},
         0,
         true},
        {"no costs",
         kLaunchAI,
         true,
         [](CStartScript& s, SLaunchData&) { s.costs = false; },
         {"WorldCantGetCosts", "GameCantInitWorld"},
         {},
         0,
         true},
        {"computer", kLaunchAI, false, {}, {}, {"collection ann@east 1", "computer Bot"}, 1, false},
        {"trainer without its scenario",
         kLaunchTrainer,
         true,
         {},
         {"WorldCantLoadScenario", "GameCantInitWorld"},
         {"costs '' 1"},
         1,
         true},
        {"trainer without costs",
         kLaunchTrainer,
         true,
         [](CStartScript& s, SLaunchData&) { s.costs = false; },
         {"WorldCantLoadCosts", "GameCantInitWorld"},
         {},
         1,
         true},
        {"log viewer", kLaunchLogViewer, false, {}, {}, {"costs '' 1", "viewer"}, 1, false},
        {"no game data",
         kLaunchLogViewer,
         true,
         [](CStartScript&, SLaunchData& l) { l.hasGameData = false; },
         {"GameCantInitWorld"},
         {},
         0,
         true},
    };
    for (const SCase& c : cases) {
        // The registry value and the realm flags source live outside the fixture, so they are put
        // back before each row, or the row of the cached game would change those after it. The
        // source is cleared once more after the loop for the tests that follow.
        SRegistry(std::string(), "Config", SRegistry::kCreate).SetDword("LoadCache", 0);
        SetLastRealmFlagsSource({});
        m_presenter.Clear();
        // The script is assigned in place, never replaced by another object, because the start's
        // seams point at this one.
        m_script = CStartScript();
        // The kernel is shared by all rows; flags left by one row, such as a return already
        // posted, could keep the next from posting its own.
        m_world.Kernel().SetStateFlags(0);
        m_launch = SLaunchData{c.kind,       "Ann", "ann", "pw",   true, "/nonexistent/scenario1.map",
                               c.localIsRed, "#g1", "Bot", "east", ""};
        if (c.change)
            c.change(m_script, m_launch);
        // Every row begins as red, so an index of 1 afterwards shows that the start itself changed
        // the side.
        m_world.Kernel().SetLocalIsRed(true);
        Start().OnStartGame();
        EXPECT_EQ(Boxes(), c.boxes) << c.what;
        for (const std::string& call : c.calls)
            EXPECT_TRUE(m_script.Called(call)) << c.what << ": " << call;
        if (c.localIndex >= 0) {
            EXPECT_EQ(m_world.Kernel().GetLocalPlayerIndex(), c.localIndex) << c.what;
        }
        EXPECT_EQ(m_world.Kernel().GetPlayMode(), LaunchSteps(c.kind).playMode) << c.what;
        // Draining runs the posted messages and gives their number. It has to come before the next
        // check, since "leave" is written only while the posted return is handled.
        EXPECT_EQ(m_loop.DrainPosted() > 0, c.returns) << c.what;
        EXPECT_EQ(m_script.Called("leave"), c.returns) << c.what;
        // The flag must be gone after success and failure alike: while it is set, a posted return
        // is put off and the game screen stays.
        EXPECT_EQ((m_world.Kernel().GetStateFlags() & kKernelPondering), 0u) << c.what;
    }
    SetLastRealmFlagsSource({});
}

TEST_F(GameStartTest, TheDeckChoiceMustGiveADeckWithCards) {
    m_launch = SLaunchData{kLaunchAI, "Ann", "ann", "pw", true, "", true, "#g1", "Bot", "east", ""};
    m_script.deckAnswer = 16; // never chosen, and an empty collection builds nothing
    Start().OnStartGame();
    std::vector<std::string> boxes = Boxes();
    // An assertion that stops the test, because the lines below index into the list. The first two
    // boxes are counted but their texts are left open.
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_EQ(boxes[2], "Not enough cards in collection to build a playable deck!");
    EXPECT_EQ(boxes[3], "WorldCantOpenDeck");
    EXPECT_EQ(boxes[4], "GameCantInitWorld");

    m_presenter.Clear();
    // A fresh script answers 1 again, so this time the deck opens and it is its emptiness that
    // fails: "WorldDeckEmpty" instead of "WorldCantOpenDeck".
    m_script = CStartScript();
    m_script.deckCards = false; // a deck file without a card
    Start().OnStartGame();
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"WorldDeckEmpty", "GameCantInitWorld"}));
}

TEST_F(GameStartTest, WithoutADocumentTheStartFailsAtOnce) {
    // Start() has just set the launch data, so it is taken away again before the start runs. One
    // box is expected, with no stage's message after it.
    Start().SetLaunch(nullptr);
    m_start->OnStartGame();
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"GameNoDocument"}));
}

TEST_F(GameStartTest, TheGameReadsTheCardSetsInForceAsTheyWereAtItsStart) {
    SLocalManager_& program = GetLocalNinjaManager();
    // The program's option set outlives this test, so its bits are kept here and restored at the
    // end.
    const uint32_t saved = program.GetBits();
    SetNinjaManager(nullptr);
    m_launch = SLaunchData{kLaunchAI, "Ann", "ann", "pw", true, "", true, "#g1", "Bot", "east", ""};
    // The second pass leaves out the bit of value 4. Asking for the full mask must then fail,
    // while asking for the mask without that bit still succeeds.
    for (uint32_t bits : {kAllCardSetsMask, kAllCardSetsMask & ~4u}) {
        program.SetOptions(bits);
        Start().OnStartGame();
        program.SetOptions(0); // later changes of the program's set leave the game's alone
        // Compared by address: the game must read the set of the present start. In the second pass
        // this also shows that destroying the previous start did not detach the new one.
        EXPECT_EQ(m_world.Game().Options(), &m_start->GameOptions());
        EXPECT_EQ(m_world.Game().Options()->HasOptions(kAllCardSetsMask), bits == kAllCardSetsMask);
        EXPECT_TRUE(m_world.Game().Options()->HasOptions(kAllCardSetsMask & ~4u));
    }
    // The set the game was reading dies with the start, so the game has to be given another one
    // and not keep a pointer into the destroyed object.
    m_start.reset();
    EXPECT_NE(m_world.Game().Options(), nullptr) << "the program's manager again";
    program.SetOptions(saved);
}

TEST_F(GameStartTest, CommenceDealsTheBoardAndBeginsTurnOne) {
    m_launch = SLaunchData{kLaunchAI, "Ann", "ann", "pw", true, "", true, "#g1", "Bot", "east", ""};
    Start().OnStartGame();
    // Taken after the launch and before the commencement, so the check below shows that Commence
    // alone moves the turn, and by exactly one.
    const int turn = m_world.Kernel().GetTurn();
    m_start->Commence(4242);
    EXPECT_TRUE(m_script.Called("board 4242"));
    EXPECT_TRUE(m_script.Called("end Launching"));
    EXPECT_EQ(m_world.Kernel().GetTurn(), turn + 1);
    EXPECT_EQ(m_world.Kernel().GetPhase(), ETurnPhase::Orders);
}

TEST_F(GameStartTest, NamingTheOpponentNamesTheNeutralPlayerToo) {
    Start().SetPlayerInfo(0, "Me", 3);
    EXPECT_EQ(m_world.Neutral()->GetName(), "!Neutral");
    // The name is spoiled on purpose; otherwise the check below could pass on the name left from
    // before.
    m_world.Neutral()->SetName("x");
    m_start->SetPlayerInfo(1, "You", 5);
    EXPECT_EQ(m_world.Player(1)->GetName(), "You");
    EXPECT_EQ(m_world.Neutral()->GetName(), "!Neutral");
    // The neutral player takes the opponent's house, 5, while player 0 keeps the 3 it was given.
    EXPECT_EQ(m_world.Neutral()->GetHouse(), 5);
    EXPECT_EQ(m_world.Player(0)->GetHouse(), 3);
}

TEST_F(GameStartTest, ReturningToTheLobbyPostsOnceAndWaitsForTheStartAndTheTurn) {
    CGameStart& start = Start();
    CMageDlg& kernel = m_world.Kernel();
    start.ReturnToLobby();
    start.ReturnToLobby();
    EXPECT_EQ(m_loop.DrainPosted(), 1u) << "two calls, one message";
    EXPECT_TRUE(m_script.Called("leave"));

    // Asked while the start's deck dialog is open: the posted return defers, the start's end returns.
    m_script = CStartScript();
    // This sets the whole flag word, so nothing is left over from the returns above.
    kernel.SetStateFlags(kKernelPondering);
    start.ReturnToLobby();
    start.ReturnToLobby(); // one is posted already: nothing more
    EXPECT_EQ(m_loop.DrainPosted(), 1u);
    EXPECT_FALSE(m_script.Called("leave"));
    EXPECT_EQ(kernel.GetStateFlags() & kKernelReturnPosted, 0u) << "a later return posts again";
    // Plays the end of the start: the flag goes first, then the return is asked for again, and
    // this time it goes through.
    kernel.SetStateFlags(kernel.GetStateFlags() & ~kKernelPondering);
    start.ReturnToLobby();
    EXPECT_EQ(m_loop.DrainPosted(), 1u);
    EXPECT_TRUE(m_script.Called("leave"));

    // While a turn runs nothing is posted; the turn asks again when it is over.
    m_script = CStartScript();
    kernel.SetStateFlags(kKernelExecuting);
    start.ReturnToLobby();
    EXPECT_EQ(m_loop.DrainPosted(), 0u);
    // The request is kept in this flag, as no message was posted that could carry it.
    EXPECT_NE(kernel.GetStateFlags() & kKernelLeaving, 0u);
}

} // namespace

namespace {

// The board in board view, a square a character: structure kind and owner, else terrain.
std::string DealtBoard(CTestWorld& world) {
    // Goes row by row from y 0. A structure hides the terrain beneath it: structure kind 2 gives
    // 'C', terrain 2 gives 'c'. Squares the world does not have are skipped, so the text can be
    // shorter than 144 characters.
    std::string text;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            if (CSquare* square = world.Square(x, y))
                text += square->HasStructure() ? static_cast<char>('A' + square->GetStructureKind())
                                               : static_cast<char>('a' + square->GetTerrainOverride());
    return text;
}

// What one client ends up with after dealing. The roll count matters as much as the board: with
// equal boards but unequal counts, the two generators would give different numbers from the next
// draw on.
struct SDealt {
    std::string board;
    int rolls;
    bool built;
};

// Builds one complete client with its own loop, presenter and world, so two calls share no
// generator and equal results can come only from the seed and the arguments. There is no shell and
// no launch data: the game comes in directly at Commence.
SDealt Deal(bool red, uint32_t seed, int mapKind, uint32_t options) {
    plat::ManualEventLoop loop;
    plat::EventLoopScope loopScope(loop);
    plat::ScriptedPresenter presenter;
    plat::PresenterScope presenterScope(presenter);
    CTestWorld world(red);
    CRandomBoardGenerator board(mapKind, options);
    CGameStart start(world.Kernel(), world.Kernel().GetDeck(),
                     SGameStartSeams{nullptr, nullptr, nullptr, &board});
    const std::string before = DealtBoard(world);
    start.Commence(seed);
    // Turn 1 begins even when the map kind has no template and no board was dealt.
    EXPECT_EQ(world.Kernel().GetTurn(), 1);
    const bool changed = DealtBoard(world) != before;
    // Checks both directions: a built board must change the squares, and a map kind that builds
    // none must leave them untouched.
    EXPECT_EQ(changed, board.Built());
    return {DealtBoard(world), world.Game().Random().GetRollCount(), board.Built()};
}

} // namespace

// Both clients deal one board from the shared seed at the start; a map kind without a template deals none.
TEST(GameStartBoard, BothSidesDealTheSameRandomBoardFromTheSeed) {
    struct SCase {
        uint32_t seed;
        int mapKind;
        uint32_t options;
        bool built;
    };
    // Map kind 7 is the one without a template. Seed 7 is used with two map kinds, once with board
    // option 1 and once without options.
    const SCase cases[] = {{4242, 6, 0, true}, {7, 0, 1, true}, {7, 3, 0, true}, {99, 7, 0, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed) + " map " + std::to_string(c.mapKind));
        const SDealt red = Deal(true, c.seed, c.mapKind, c.options);
        const SDealt blue = Deal(false, c.seed, c.mapKind, c.options);
        EXPECT_EQ(red.built, c.built);
        EXPECT_EQ(blue.built, c.built);
        EXPECT_EQ(red.board, blue.board);
        EXPECT_EQ(red.rolls, blue.rolls);
        // Only a built board can depend on the seed; without a template the next seed would give
        // the same untouched squares.
        if (c.built) {
            EXPECT_NE(red.board, Deal(true, c.seed + 1, c.mapKind, c.options).board) << "the seed decides";
        }
    }
}

TEST(LaunchClock, TheLaunchGivesTheChallengesClockOrNone) {
    struct SCase {
        const char* text;
        int kind; // 0 none
        int time;
        int bonus;
    };
    // The letter gives the kind, the number the time, and a number after "+" the bonus: "C1800+10"
    // is 1800 with 10, "G120" has bonus 0. The text must fit to its end, so "G120 and more" gives
    // no clock instead of one of 120. "N" does give a clock, an unlimited one, unlike the empty
    // text.
    const SCase cases[] = {
        {"C1800+10", MV::kClockChess, 1800, 10},
        {"G120", MV::kClockGrace, 120, 0},
        {"L3600+0", MV::kClockLimit, 3600, 0},
        {"N", MV::kClockUnlimited, 0, 0},
        {"", 0, 0, 0},
        {"X12", 0, 0, 0},
        {"C18x", 0, 0, 0},
        {"G120 and more", 0, 0, 0},
        {"-", 0, 0, 0},
    };
    for (const SCase& c : cases) {
        SLaunchData launch;
        launch.clock = c.text;
        const std::unique_ptr<MV::BChallengeClock> clock = LaunchClock(&launch);
        // Kind 0 in a row means that no clock is expected, so the null check comes first and the
        // reads below are reached only with a clock.
        ASSERT_EQ(clock != nullptr, c.kind != 0) << c.text;
        if (!clock)
            continue;
        EXPECT_EQ(clock->GetKind(), c.kind) << c.text;
        EXPECT_EQ(clock->GetTime(), c.time) << c.text;
        EXPECT_EQ(clock->GetBonus(), c.bonus) << c.text;
    }
    EXPECT_EQ(LaunchClock(nullptr), nullptr);
}

TEST_F(GameStartTest, CommenceSetsUpTheSameClockOnEitherSide) {
    for (bool red : {true, false}) {
        m_launch =
            SLaunchData{kLaunchGame, "Ann", "ann", "pw", true, "", red, "#g1", "Bot", "east", "C1800+10"};
        Start().OnStartGame();
        // One minus the local index is the other side: 1 when the local player is red, 0 when
        // blue. The name has to be set because the remote clock's text shows it.
        m_start->SetPlayerInfo(1 - m_world.Kernel().GetLocalPlayerIndex(), "Bot", 3);
        m_start->Commence(4242);
        // The test reads details that only the headless clock offers, so the assertion first makes
        // sure that this is the kind the world uses.
        auto* clocks = dynamic_cast<CHeadlessTwoClock*>(&m_world.Kernel().Clocks().GetTwoClock());
        ASSERT_NE(clocks, nullptr);
        for (int side : {kClockLocal, kClockRemote}) {
            const MV::BChallengeClock* clock = clocks->GetClock(side);
            ASSERT_NE(clock, nullptr) << red;
            EXPECT_EQ(clock->GetKind(), MV::kClockChess) << red;
            EXPECT_EQ(clock->GetBonus(), 10) << red;
            EXPECT_EQ(clocks->GetShownSeconds(side), 1800) << red;
        }
        EXPECT_TRUE(clocks->IsLive()) << red;
        // The 1800 seconds are shown as 30 minutes, followed by the opponent's name, whichever
        // side is local.
        EXPECT_EQ(clocks->Text(kClockRemote), "30:00 Bot") << red;
        // The chess clock waits: nobody waits for the player yet. Turn 1 began its orders period.
        EXPECT_FALSE(clocks->IsRunning(kClockLocal)) << red;
        EXPECT_EQ(clocks->GetClock(kClockLocal)->GetPhase(), 'L') << red;
        EXPECT_EQ(clocks->GetClock(kClockRemote)->GetPhase(), 0) << red;
    }
}
