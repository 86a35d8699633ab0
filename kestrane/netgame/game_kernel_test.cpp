// Two real game kernels, red and blue, started as the program starts a game against another client: each
// side chooses its own deck, the handshake gives both sides both houses, the board is generated from the
// agreed seed and the challenge's map, and the turns run in step through the relay.
#include "kestrane/netgame/game_kernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/headless/orders_driver.h"
#include "kestrane/ksdeck/deck.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/lockstep/game_relay.h"
#include "kestrane/services/turn_rules.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/register_spells.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/board_generation.h"
#include "kestrane/world/magedlg_checksum.h"
#include "kestrane/world/magedlg_start.h"
#include "kestrane/world/squarearray.h"
#include "kestrane/world/state_digest.h"
#include "orbhold/scoll/card_collection.h"
#include "orbhold/scoll/collection_text.h"
#include "platform/core/file_testing.h"
#include "platform/loop/event_loop.h"
#include "platform/loop/presenter.h"

namespace {

struct SChosenDeck {
    int house;
    std::vector<std::pair<int, int>> cards; // id, count
};

// One client's program around the start: the player's deck as its dialog would load it, and what goes to
// the opponent written down.
class CClientShell final : public IGameStartShell, public IGameNetworkSeam, public IDeckFileChooser {
public:
    explicit CClientShell(SChosenDeck deck) : m_deck(std::move(deck)) {}

    // These record what the start hands over and keep their initial values when a call does not
    // come. The test relies on that: blue's redHouse must still be 0 after its start.
    std::string deckText;
    int redHouse = 0;
    std::string joined;
    int choices = 0;

    // The stubs below do nothing or report success, so that the start runs through to the deck
    // choice and the channel join without a screen, media or a network.
    void Progress(int, int) override {}
    std::string EndProgress(const std::string&) override { return ""; }
    std::pair<int, int> LoadMedia() override { return {0, -1}; }
    void CompareOptions() override {}
    bool LoadSpellCosts(const std::string&, const std::string&, int) override { return true; }
    bool LoadCollection(CCardCollection&, const std::string&, const std::string&, const std::string&,
                        int) override {
        return true;
    }
    IDeckFileChooser& DeckChooser() override { return *this; }
    bool StartLogViewer(IKSKernel&, ISheetLogViewer*) override { return false; }
    void ClosePopups() override {}
    void ShowPhase(int) override {}
    void PumpMessages() override {}
    void LeaveGameScreen() override {}
    void StartChatAgent() override {}
    bool OpenTransport(const std::string&, const std::string&) override { return true; }
    void NotifyConnectionState(int) override {}
    void SetLocalDeck(const std::string&, const std::string& text) override { deckText = text; }
    void PrepareRedHandshake(const std::string&, int house) override { redHouse = house; }
    bool JoinGameChannel(const std::string& channel) override {
        joined = channel;
        return true;
    }
    // Fills the caller's deck in place, as a player's choice would, and counts the call so that
    // the test can tell that each side was asked exactly once.
    int ChooseOrOpenDeckFile(const std::string&, const CCardCollection&, CCardCollection& deck, int,
                             const std::string&) override {
        ++choices;
        deck.SetHouse(m_deck.house);
        for (const auto& [id, count] : m_deck.cards)
            deck.SetQuantity(id, static_cast<uint32_t>(count));
        return 1;
    }
    // The start must not take this way to a deck. ADD_FAILURE records the call without ending the
    // test, so a value still has to be returned.
    int ChooseDeck(const std::string&, CCardCollection&, const std::string& title) override {
        ADD_FAILURE() << "the player's deck is checked against the collection, not only opened: " << title;
        return 16;
    }

private:
    SChosenDeck m_deck;
};

// One side: its kernel, shell, start and board.
struct SClient {
    // The one shell fills the first two seams. The start is given the kernel, the kernel's deck,
    // the shell and the board, all of which are members declared before it and so already built
    // when it is constructed.
    SClient(bool red, const SChosenDeck& deck, int mapKind, uint32_t boardOptions)
        : kernel(mapKind, red), shell(deck), board(mapKind, boardOptions),
          start(kernel, kernel.GetDeck(), SGameStartSeams{&shell, &shell, nullptr, &board, nullptr}) {
        launch.kind = kLaunchGame;
        launch.login = red ? "red" : "blue";
        launch.displayName = launch.login;
        launch.localIsRed = red;
        launch.channel = "#g1";
        launch.opponent = red ? "blue" : "red";
        start.SetLaunch(&launch);
        kernel.SetStart(&start);
        kernel.SetArrivalRules(&rules);
    }
    // The start is declared last and so destroyed first, while the kernel lives on for a while.
    // Detaching it here keeps the kernel from holding a pointer to a destroyed start.
    ~SClient() { kernel.SetStart(nullptr); }

    // The declaration order matters: members are destroyed from the bottom up, so the rules
    // outlive the kernel that was given their address, and the kernel, shell, board and launch
    // outlive the start.
    CBoardTurnRules rules;
    CKSGameKernel kernel;
    CClientShell shell;
    CRandomBoardGenerator board;
    SLaunchData launch;
    CGameStart start;
};

// Writes one letter for each square: a capital for the kind of structure, otherwise a small letter
// for the terrain override. Structure kind 2 gives "C", override 2 without a structure gives "c".
// The terrain under a structure does not show. The texts of both kernels are compared letter by
// letter, so the cursor is told each kernel's local side.
std::string BoardText(CMageDlg& kernel) {
    std::string text;
    for (SBoardCursor cursor(kernel.GetBoard(), kernel.IsLocalRed()); cursor.Next();) {
        CSquare* square = *cursor;
        text += square->HasStructure() ? static_cast<char>('A' + square->GetStructureKind())
                                       : static_cast<char>('a' + square->GetTerrainOverride());
    }
    return text;
}

// The sum and the board walk are both given the kernel's own side, and the summaries of the two
// kernels are expected to be equal.
std::string Checksum(CMageDlg& kernel) {
    SGameSum_ sum(kernel.IsLocalRed());
    SumBoard(sum, kernel.GetBoard(), kernel.IsLocalRed());
    return sum.SummaryText();
}

// The card ids of the hand and the deck.
std::vector<int> HeldCards(CMageDlg& kernel) {
    // Hand and deck are counted together, so it does not matter how many cards have been drawn.
    // Empty hand slots are null and skipped, duplicates are kept, and sorting removes the order of
    // the deck from the comparison.
    std::vector<int> ids;
    for (int slot = 0; slot < CHand::kSize; ++slot)
        if (CSpell* card = kernel.GetHand().GetAt(slot))
            ids.push_back(card->GetId());
    for (int at = 0; at < kernel.GetDeck().GetSize(); ++at)
        ids.push_back(kernel.GetDeck().Peek(at).cardId);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The deck's text form as the start hands it to the chat agent.
std::string DeckText(const SChosenDeck& chosen) {
    // House and quantities must be set just as ChooseOrOpenDeckFile sets them, or the text would
    // differ from the one the shell recorded.
    CCardCollection deck('O');
    deck.SetHouse(chosen.house);
    for (const auto& [id, count] : chosen.cards)
        deck.SetQuantity(id, static_cast<uint32_t>(count));
    return CollectionText(deck);
}

// Repeats each id by its count, sorted like HeldCards: {5, 2}, {8, 1}, {76, 2} gives 5, 5, 8, 76,
// 76. A lost or doubled card therefore shows as well as a foreign one.
std::vector<int> DeckIds(const SChosenDeck& deck) {
    std::vector<int> ids;
    for (const auto& [id, count] : deck.cards)
        ids.insert(ids.end(), static_cast<size_t>(count), id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

TEST(RealGameKernel, BothClientsPlayTheChosenDecksOnOneGeneratedBoardInStep) {
    orbtest::SuiteDirWithPrivateSettings();
    struct SCase {
        uint32_t seed;
        int mapKind;
        uint32_t boardOptions;
        SChosenDeck red, blue;
    };
    // The cases differ in map kind and board options, and within each the two decks differ in
    // house, cards and size: 11 against 5 cards, then 8 against 4.
    const SCase cases[] = {
        {4242, kMapRandom, 0, {1, {{13, 1}, {30, 3}, {148, 3}, {199, 4}}}, {6, {{5, 2}, {8, 1}, {76, 2}}}},
        {7, 0, kBoardMirrored, {3, {{13, 2}, {26, 2}, {159, 2}, {330, 2}}}, {9, {{51, 2}, {94, 2}}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        // The loop, the presenter and the spells are set up before the clients and so are
        // destroyed after them. The loop is a manual one: posted messages wait until settle drains
        // them.
        plat::ManualEventLoop loop;
        plat::EventLoopScope loopScope(loop);
        plat::ScriptedPresenter presenter;
        plat::PresenterScope presenterScope(presenter);
        SGameSpellsScope spells;
        RegisterGameArchiveClasses();
        // The installation's card data and costs, while the test lasts (the cards' ids and houses).
        CTestWorld cardData;
        std::string why;
        // Stops the test here, with the reason, if the card data does not load, since the decks
        // below are made of real card ids.
        ASSERT_TRUE(cardData.LoadCardSetData(&why)) << why;
        SClient red(true, c.red, c.mapKind, c.boardOptions);
        SClient blue(false, c.blue, c.mapKind, c.boardOptions);
        for (SClient* side : {&red, &blue}) {
            side->start.OnStartGame();
            EXPECT_EQ(side->shell.choices, 1);
            EXPECT_EQ(side->shell.joined, "#g1");
            EXPECT_EQ(side->kernel.GetStateFlags() & kKernelLeaving, 0u);
            // The streamed text is evaluated only when the expectation fails, so front() is never
            // called on an empty list of boxes.
            EXPECT_TRUE(presenter.Boxes().empty()) << presenter.Boxes().front().text;
        }
        // Only red opens the handshake, with its deck's house; each side's deck text goes out.
        EXPECT_EQ(red.shell.redHouse, c.red.house);
        EXPECT_EQ(blue.shell.redHouse, 0);
        EXPECT_EQ(red.shell.deckText, DeckText(c.red));
        EXPECT_EQ(blue.shell.deckText, DeckText(c.blue));
        EXPECT_EQ(red.kernel.GetDeck().GetHouse(), c.red.house);
        EXPECT_EQ(blue.kernel.GetDeck().GetHouse(), c.blue.house);

        // The handshake: both players' names and houses on both sides, then the seed.
        for (SClient* side : {&red, &blue}) {
            // Both kernels have a start attached, so these names and the Commence calls below go
            // through it instead of touching the players directly.
            side->kernel.SetPlayerInfo(0, "red", c.red.house);
            side->kernel.SetPlayerInfo(1, "blue", c.blue.house);
        }
        CGameRelay relay(red.kernel, blue.kernel);
        // Both sides get the same number; the boards are generated separately and can match only
        // if the seed, map kind and options do.
        red.kernel.Commence(c.seed);
        blue.kernel.Commence(c.seed);
        // Runs until a pass finds nothing to deliver and nothing posted. Handling a message may
        // send or post another, so one pass of each would not be enough. The posted messages are
        // drained only once the relay has nothing left.
        auto settle = [&] {
            while (relay.Deliver() > 0 || loop.DrainPosted() > 0) {
            }
        };
        settle();
        // Asserted rather than expected: unless both sides have reached turn 1, the board, hand
        // and turn checks below mean nothing.
        ASSERT_EQ(red.kernel.GetTurn(), 1);
        ASSERT_EQ(blue.kernel.GetTurn(), 1);
        for (SClient* side : {&red, &blue}) {
            EXPECT_EQ(side->kernel.GetPlayer(0)->GetHouse(), c.red.house);
            EXPECT_EQ(side->kernel.GetPlayer(1)->GetHouse(), c.blue.house);
            EXPECT_NE(side->kernel.GetPlayer(0)->GetKeep(), nullptr);
            EXPECT_NE(side->kernel.GetPlayer(1)->GetKeep(), nullptr);
        }
        EXPECT_EQ(BoardText(red.kernel), BoardText(blue.kernel));
        // Each side holds its own chosen cards, and only those.
        EXPECT_EQ(HeldCards(red.kernel), DeckIds(c.red));
        EXPECT_EQ(HeldCards(blue.kernel), DeckIds(c.blue));

        // Turns with both players' orders (training and moves, no cards): the checksums agree every turn.
        COrdersDriver redDriver(c.seed * 2 + 1), blueDriver(c.seed * 2 + 2);
        for (int turn = 1; turn <= 4; ++turn) {
            SCOPED_TRACE("turn " + std::to_string(turn));
            redDriver.PlayTurn(red.kernel, 0);
            blueDriver.PlayTurn(blue.kernel, 0);
            // Both players have given their orders before anything is delivered. Settling then
            // carries the exchange through, and each kernel must stand exactly one turn further
            // on.
            settle();
            ASSERT_EQ(red.kernel.GetTurn(), turn + 1);
            ASSERT_EQ(blue.kernel.GetTurn(), turn + 1);
            EXPECT_EQ(Checksum(red.kernel), Checksum(blue.kernel));
            // Compares a digest of the state besides the board checksum; the full texts of both
            // sides are printed only on a mismatch.
            EXPECT_EQ(StateDigest(red.kernel), StateDigest(blue.kernel))
                << StateDigestText(red.kernel) << "\n"
                << StateDigestText(blue.kernel);
        }
        // Equal digests alone would not show this: both sides could refuse the same order and
        // still agree.
        EXPECT_EQ(red.kernel.CountBadOrders(), 0);
        EXPECT_EQ(blue.kernel.CountBadOrders(), 0);
    }
}
