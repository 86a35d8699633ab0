// A game against the computer as the program plays it: the contents page's command composes the game and
// asks who begins, the game screen starts a real game with the deck the player chooses and the computer's
// deck chosen for it, the player ends turns with the computer answering each, and the end of the game (the
// player's concession, or a keep taken on the board) shows the result picture and goes back to the contents
// page, releasing the game screen.
#include "kestrane/aiplay/network_game_testing.h"
#include "kestrane/ksui/gameview/game_view.h"

#include "orb_test_paths.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/headless/orders_driver.h"
#include "kestrane/ksapp/ks_doc.h"
#include "kestrane/ksdata/game_options.h"
#include "kestrane/ksdeck/deck.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/ksui/game/controls/game_menu.h"
#include "kestrane/ksui/trainer/start_computer_game.h"
#include "kestrane/msgfactory/init_seed.h"
#include "kestrane/netgame/real_game_replay.h"
#include "kestrane/smessageservice/victory_agent.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/magedlg_checksum.h"
#include "kestrane/world/state_digest.h"
#include "mirovane/mvdata/game_dirs.h"
#include "mirovane/mvdata/game_home_testing.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "mirovane/mvdialogs/dialog_testing.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "mirovane/mvui/resource_caches.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/scard/costs_request.h"
#include "orbhold/scoll/card_collection.h"
#include "orbhold/scoll/deck_file.h"
#include "orbhold/scoll/server_collection.h"
#include "orbhold/selements/houses.h"
#include "orbhold/sui/common/art_paths.h"
#include "orbhold/sui/common/game_library.h"
#include "orbhold/sui/common/ui_sounds.h"
#include "orbhold/sui/dialogs/deck_dialogs.h"
#include "platform/core/file_testing.h"
#include "platform/core/machine.h"
#include "platform/loop/event_loop.h"
#include "platform/loop/presenter.h"
#include "platform/ui/ui_testing.h"
#include "pombrel/pbui/font_manager.h"
#include "pombrel/ptdata/config_switches.h"
#include "pombrel/ptdata/data_dirs.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/logstream.h"

namespace {

namespace fs = std::filesystem;

constexpr char kLogin[] = "Rowan";
// Every game of these tests is the same on each run: the game's seed and the decks' deals through the test's
// seams for them.
constexpr uint32_t kGameSeed = 4711;
constexpr uint32_t kDealSeed = 29;

class CSplash : public IKSSwapVw {
public:
    plat::Window* GetWnd() override { return nullptr; }
    void DestroyWnd() override {}
    bool Destroy() override { return true; }
};

// The main window's part: a released screen goes when its message comes back.
class CMainTarget : public plat::MessageTarget {
public:
    CKSSwapVwManager* m_manager = nullptr;
    plat::LRESULT HandleMessage(plat::MsgId msg, plat::WPARAM wParam, plat::LPARAM lParam) override {
        if (m_manager && msg == WM_MV_RELEASE_VIEW)
            m_manager->HandleReleaseMessage(plat::PreMsg{nullptr, msg, wParam, lParam});
        return 0;
    }
};

// The questions of the contents page's command: OK, then the given initiative button. With sendOptions the
// compose dialog's OK stores the client's option bits in the challenge, as the dialog does.
class CScriptedQuestions : public IComputerGameQuestions {
public:
    explicit CScriptedQuestions(int initiative, bool sendOptions = false)
        : m_initiative(initiative), m_sendOptions(sendOptions) {}
    int ComposeChallenge(MV::SChallengeData& challenge) override {
        if (m_sendOptions)
            challenge.SetOptions(GetOptionBits());
        return 1;
    }
    int AskInitiative() override { return m_initiative; }

private:
    int m_initiative;
    bool m_sendOptions;
};

// The deck dialogs answered by title: the player's deck, then the one chosen for the computer.
class CTitledDecks final : public IDeckFileChooser {
public:
    CTitledDecks(std::string player, std::string computer, std::vector<std::string>& titles)
        : m_player(std::move(player)), m_computer(std::move(computer)), m_titles(titles) {}
    int ChooseOrOpenDeckFile(const std::string& name, const CCardCollection& owned, CCardCollection& deck,
                             int level, const std::string& title) override {
        m_titles.push_back(name + "|" + title);
        CDeckFileChooser file(m_player);
        return file.ChooseOrOpenDeckFile(name, owned, deck, level, title);
    }
    int ChooseDeck(const std::string& name, CCardCollection& deck, const std::string& title) override {
        m_titles.push_back(name + "|" + title);
        CDeckFileChooser file(m_computer);
        return file.ChooseDeck(name, deck, title);
    }

private:
    std::string m_player;
    std::string m_computer;
    std::vector<std::string>& m_titles;
};

using orbtest::SDeckFixture;
const SDeckFixture kPlayerDeck = {3, {{13, 2}, {30, 3}, {148, 2}, {199, 3}, {330, 2}}};
const SDeckFixture kComputerDeck = {9, {{5, 2}, {8, 2}}};

// Notes what the game screen's result picture showed while the screen lives (it goes with the game).
class CResultWatch : public plat::MessageTarget {
public:
    explicit CResultWatch(CKSSwapVwManager& manager) : m_manager(manager) {}
    plat::LRESULT HandleMessage(plat::MsgId msg, plat::WPARAM, plat::LPARAM) override {
        if (msg != plat::WM_TIMER)
            return 0;
        if (auto* view = dynamic_cast<CKSGameView*>(m_manager.GetScreen(kScreenGame))) {
            shown = view->ResultView().Shown();
            picture = view->ResultView().LastPicture();
            banner = view->ResultView().LastBanner();
            if (view->Game())
                result = view->Game()->LocalResult();
        }
        return 0;
    }
    void Forget() {
        shown = result = 0;
        picture.clear();
        banner.clear();
    }
    int shown = 0;
    int result = 0;
    std::string picture;
    std::string banner;

private:
    CKSSwapVwManager& m_manager;
};

// The program's own deck dialogs, answered as a player would while they are open (on a timer of the loop,
// which runs while a dialog waits): each title's dialog is given its deck file the first time and closed
// without a deck after that; a remove-cards dialog is answered "Choose". Every dialog seen is noted.
class CDeckDialogAnswers : public plat::MessageTarget {
public:
    std::map<std::string, std::string> files; // by the dialog's title
    std::vector<std::string> seen;
    plat::LRESULT HandleMessage(plat::MsgId msg, plat::WPARAM, plat::LPARAM) override {
        if (msg != plat::WM_TIMER)
            return 0;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible())
                continue;
            if (auto* open = qobject_cast<QFileDialog*>(w)) {
                const std::string title = open->windowTitle().toStdString();
                seen.push_back(title);
                auto file = files.find(title);
                if (file == files.end() || file->second.empty()) {
                    open->reject();
                    continue;
                }
                open->selectFile(QString::fromStdString(file->second));
                file->second.clear();
                static_cast<QDialog*>(open)->accept(); // the file dialog's own checks run
            } else if (auto* remove = dynamic_cast<CDeckRemoveCardsDlg*>(plat::Window::FromWidget(w))) {
                seen.push_back("remove cards");
                remove->EndDialog(plat::IDCANCEL);
            }
        }
        return 0;
    }
};

void Click(plat::Window& window, int id) {
    window.SendMessage(plat::WM_COMMAND, plat::MAKEWPARAM(static_cast<uint16_t>(id), plat::BN_CLICKED), 0);
}

class ComputerViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { orbtest::EnsureTestApp(); }
    void SetUp() override {
        orbtest::SuiteDirWithPrivateSettings();
        SetInitSeedForTest(kGameSeed);
        // The build's installation, with a log folder and a cache of the test's own.
        m_home = m_env.MakeTree("home", {"Cache", "Logs"});
        const std::string installation = std::string(ORB_BINARY_DIR) + "/home";
        for (const auto& entry : fs::directory_iterator(installation))
            if (entry.path().filename() != "Logs" && entry.path().filename() != "Cache")
                fs::create_directory_symlink(entry.path(), m_home + "/" + entry.path().filename().string());
        for (const auto& entry : fs::directory_iterator(installation + "/Cache"))
            if (entry.path().extension() != ".dacl")
                fs::create_symlink(entry.path(), m_home + "/Cache/" + entry.path().filename().string());
        ASSERT_TRUE(orbtest::UseGameHome(m_home));
        ASSERT_TRUE(SetUpGameFolders(nullptr));
        // The build's card data and spell costs; the player's collection as the card site left it.
        GetCardManager().SetCardDataPath(std::string(ORB_BINARY_DIR) + "/home/Cache/Orbhold.ncd");
        const std::string costs = std::string(ORB_BINARY_DIR) + "/home/Cache/Orbhold.nsc";
        GetCardManager().SetCostsRequestFactory(
            [costs] { return std::make_unique<CCachedCostsRequest>(costs); });
        const std::string cache = m_home + "/Cache";
        {
            std::ofstream out(cache + "/" + kLogin + ".dacl");
            out << "** " << kLogin << "\n";
            for (const auto& [id, count] : kPlayerDeck.cards)
                out << id << "," << count << "\n";
            out << "**\n";
        }
        SetCollRequestFactory([cache] { return std::make_unique<CCachedCollRequest>(cache); });
        m_playerDeck = orbtest::WriteDeckFile(m_home + "/player.dck", kPlayerDeck);
        m_computerDeck = orbtest::WriteDeckFile(m_home + "/computer.dck", kComputerDeck);
        FlushImages();
        ResetUIImagesForTest();
        PBUI::RegisterInterfaceFonts();
        m_doc.SetCredentials(kLogin, "pw", std::string());
        m_manager = std::make_unique<CKSSwapVwManager>(
            &m_doc, nullptr, std::make_unique<CSplash>(), [this](int index) -> std::unique_ptr<ISwapVw> {
                if (index == kScreenGame) {
                    auto view = std::make_unique<CKSGameView>();
                    if (!m_programDecks)
                        view->SetDeckChooser(
                            std::make_unique<CTitledDecks>(m_playerDeck, m_computerDeck, m_titles));
                    return view;
                }
                return std::make_unique<CSplash>();
            });
        m_main.m_manager = m_manager.get();
        m_loop.SetMainTarget(&m_main);
        m_watch = std::make_unique<CResultWatch>(*m_manager);
        m_loop.SetTimer(m_watch.get(), 1, 100);
    }
    void TearDown() override {
        m_loop.KillTimer(m_watch.get(), 1);
        m_watch.reset();
        m_main.m_manager = nullptr;
        m_manager.reset();
        m_loop.SetMainTarget(nullptr);
        SetCollRequestFactory({});
        GetCardManager().SetCostsRequestFactory({});
        GetCardManager().Reset();
        ResetUIImagesForTest();
        FlushImages();
        SetInitSeedForTest(0);
    }

    CKSGameView* View() { return dynamic_cast<CKSGameView*>(m_manager->GetScreen(kScreenGame)); }
    CComputerGame* Game() { return View() ? dynamic_cast<CComputerGame*>(View()->Game()) : nullptr; }

    // The contents page's command, up to the first turn's orders.
    void Launch(int initiative, bool sendOptions = false) {
        CScriptedQuestions questions(initiative, sendOptions);
        SeedDealsForTest(kDealSeed + static_cast<uint32_t>(initiative));
        m_manager->SetComputerGameSetUp([this, &questions] { return StartComputerGame(m_doc, questions); });
        ASSERT_TRUE(m_manager->StartAI(true));
        m_loop.RunUntil(
            [this] { return Game() && Game()->IsCommenced() && Game()->Kernel().Turn().IsOrdering(); },
            60000);
        ASSERT_NE(Game(), nullptr) << "the game screen holds a game against the computer";
        ASSERT_TRUE(Game()->IsCommenced());
        EXPECT_EQ(m_manager->GetCurrentIndex(), kScreenGame);
        m_logPath = PT::TheLogStream().FileName();
        EXPECT_NE(m_logPath.find("AI"), std::string::npos) << m_logPath;
        m_seed = Game()->Seed();
        m_sums.clear();
        m_digests.clear();
        m_cardDigests.clear();
    }
    // Waits (in the loop's time) until the kernel takes orders for the next turn or the game is left.
    bool NextTurn(int turn) {
        m_loop.RunUntil(
            [this, turn] {
                return !Game() || Game()->IsLeaving() ||
                       (Game()->Kernel().Turn().Number() > turn && Game()->Kernel().Turn().IsOrdering() &&
                        !Game()->Kernel().IsExecuting());
            },
            600000);
        if (Game() && Game()->Kernel().Turn().Number() == turn + 1) {
            CMageDlg& kernel = Game()->Kernel();
            SGameSum_ sum(kernel.IsLocalRed());
            SumBoard(sum, kernel.GetBoard(), kernel.IsLocalRed());
            m_sums.push_back(sum.SummaryText());
            m_digests.push_back(StateDigest(kernel));
            m_cardDigests.push_back(LocalCardsDigest(kernel));
        }
        return Game() && !Game()->IsLeaving() && Game()->Kernel().Turn().Number() == turn + 1;
    }
    // The game's own log through the log viewer into a fresh kernel: the same turns, the result word.
    void ExpectTheLogReplays(const std::string& result) {
        ASSERT_FALSE(m_logPath.empty());
        // The replay's session writes a log of its own, as the log viewer's does.
        ASSERT_TRUE(PT::TheLogStream().SetFileName("Replay", m_home + "/Logs"));
        const SRealGameReplay replay = ReplayRealGameLog(m_logPath);
        ASSERT_TRUE(replay.opened) << m_logPath;
        ASSERT_TRUE(replay.started) << Boxes();
        EXPECT_EQ(replay.seed, m_seed);
        // The turn in which the game ended is in the log, though the screen was gone before it was noted.
        ASSERT_GE(replay.sums.size(), m_sums.size());
        EXPECT_LE(replay.sums.size(), m_sums.size() + 1);
        EXPECT_EQ(std::vector<std::string>(replay.sums.begin(),
                                           replay.sums.begin() + static_cast<long>(m_sums.size())),
                  m_sums);
        ASSERT_EQ(replay.digests.size(), replay.sums.size());
        EXPECT_EQ(std::vector<uint64_t>(replay.digests.begin(),
                                        replay.digests.begin() + static_cast<long>(m_digests.size())),
                  m_digests);
        EXPECT_EQ(replay.result, result);
        EXPECT_EQ(replay.misses, 0);
        EXPECT_EQ(replay.badOrders, 0);
    }
    // Back on the contents page with the game screen released and the session over.
    void ExpectBackOnTheContentsPage() {
        m_loop.RunUntil([this] { return m_manager->GetCurrentIndex() == kScreenContents; }, 120000);
        m_loop.DrainPosted();
        EXPECT_EQ(m_manager->GetCurrentIndex(), kScreenContents);
        EXPECT_EQ(m_manager->GetScreen(kScreenGame), nullptr) << "the game screen was released";
        EXPECT_EQ(m_doc.GetSessionKind(), 0);
    }
    std::string Boxes() const {
        std::string text;
        for (const auto& box : m_boxes.Boxes())
            text += box.text + "\n";
        return text;
    }

    orbtest::DataEnv m_env;
    std::string m_home;
    std::string m_playerDeck;
    std::string m_computerDeck;
    std::vector<std::string> m_titles;
    // The game screen chooses the decks with the program's dialogs.
    bool m_programDecks = false;
    plat::ScriptedPresenter m_boxes;
    plat::PresenterScope m_boxScope{m_boxes};
    plat::ManualEventLoop m_loop;
    plat::EventLoopScope m_loopScope{m_loop};
    CMainTarget m_main;
    CKestraneDoc m_doc;
    std::unique_ptr<CKSSwapVwManager> m_manager;
    std::unique_ptr<CResultWatch> m_watch;
    std::string m_logPath;
    uint32_t m_seed = 0;
    std::vector<std::string> m_sums;
    std::vector<uint64_t> m_digests;
    std::vector<uint64_t> m_cardDigests;
};

TEST_F(ComputerViewTest, ThePlayerEndsTurnsTheComputerAnswersAndTheConcessionLeadsToTheContentsPage) {
    constexpr int kTurns = 3;
    struct SCase {
        int initiative; // 1 the player begins (red), 2 the computer does
        bool localRed;
    };
    for (const SCase& c : {SCase{1, true}, SCase{2, false}}) {
        SCOPED_TRACE(c.localRed ? "player red" : "player blue");
        m_titles.clear();
        m_boxes.Clear();
        m_watch->Forget();
        Launch(c.initiative);
        CMageDlg& kernel = Game()->Kernel();
        EXPECT_EQ(kernel.IsLocalRed(), c.localRed);
        EXPECT_EQ(kernel.GetPlayMode(), EPlayMode::Local) << "the game is played on this machine";
        EXPECT_EQ(kernel.GetUI(), &View()->Screen()->Presenter()) << "the game screen presents the game";
        // Both decks were chosen through the deck dialog in the player's deck folder.
        EXPECT_EQ(m_titles, (std::vector<std::string>{std::string(kLogin) + "|Choose Your Deck!",
                                                      std::string(kLogin) + "|Choose the AI's House"}));
        EXPECT_EQ(kernel.GetLocalPlayer()->GetHouse(), kPlayerDeck.house);
        EXPECT_EQ(kernel.GetRemotePlayer()->GetHouse(), kComputerDeck.house);
        EXPECT_EQ(kernel.GetRemotePlayer()->GetName(), "NullAI");
        EXPECT_NE(Game()->Seed(), 0u);

        const int first = kernel.Turn().Number();
        for (int t = 0; t < kTurns; ++t) {
            const int turn = kernel.Turn().Number();
            View()->Screen()->Dialogs().OnEndTurn();
            ASSERT_TRUE(NextTurn(turn)) << "turn " << turn << "\n" << Boxes();
        }
        EXPECT_EQ(kernel.Turn().Number(), first + kTurns);
        EXPECT_EQ(Game()->ComputerTurns(), kTurns) << "the computer's orders went in once a turn";
        EXPECT_EQ(kernel.Turn().CountBadOrders(), 0);
        EXPECT_TRUE(m_boxes.Boxes().empty()) << Boxes();

        // The game menu's concession: No changes nothing; Yes loses the game and leaves for the contents
        // page.
        MV::CTextDictionary shipped;
        ASSERT_TRUE(shipped.Load(4, "Orbhold Messages.xml", kReportSquawk));
        ASSERT_NE(shipped.Find("MenuConcede"), nullptr);
        MessageDictionary().Set("MenuConcede") = *shipped.Find("MenuConcede");
        for (const int answer : {plat::IDNO, plat::IDYES}) {
            m_boxes.Answer(answer);
            Click(*View()->Screen(), kMenuButton);
            ASSERT_NE(View()->Screen()->Dialogs().GetMenu(), nullptr);
            Click(*View()->Screen()->Dialogs().GetMenu(), kMenuConcede);
            if (answer == plat::IDNO) {
                m_loop.DrainPosted();
                ASSERT_NE(Game(), nullptr);
                EXPECT_FALSE(Game()->IsLeaving());
                EXPECT_TRUE(Game()->Kernel().Turn().IsOrdering());
                if (View()->Screen()->Dialogs().GetMenu())
                    Click(*View()->Screen(), kMenuButton);
            }
        }
        MessageDictionary().GetEntries().erase("MenuConcede");
        ASSERT_EQ(m_boxes.Boxes().size(), 2u) << Boxes();
        EXPECT_EQ(m_boxes.Boxes()[1].text, *shipped.Find("MenuConcede"));
        // The game is lost: the defeat picture shows once (no other box), and the log has the result.
        EXPECT_EQ(m_boxes.Boxes().size(), 2u) << Boxes();
        EXPECT_EQ(m_watch->shown, 1);
        EXPECT_NE(m_watch->picture.find("vanquished"), std::string::npos) << m_watch->picture;
        EXPECT_EQ(m_watch->banner, "") << "a game against the computer is not ranked";
        ExpectBackOnTheContentsPage();
        ExpectTheLogReplays("Lose");
    }
}

// The game window stands in for the main frame, which is hidden while it shows: on a screen larger than the
// game the player has the frame's caption with its title, the system menu with its close button and the
// minimise box, in a window of the game's size that does not grow; on a screen of the game's own size a
// borderless window over all of it (game_window_on_a_large_screen runs this on a larger screen). Closing
// the window asks the menu's concession: No plays on, Yes leaves for the contents page.
TEST_F(ComputerViewTest, TheGameWindowHasTheMainFramesCaptionAndClosingItConcedes) {
    const CSize screenSize = plat::GetScreenSize();
    const bool captioned = screenSize.cx > 800 && screenSize.cy > 600;
    Launch(1);
    plat::Window& window = *View()->Screen();
    QWidget* widget = window.Widget();
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->isWindow());
    const Qt::WindowFlags flags = widget->windowFlags();
    EXPECT_EQ(flags.testFlag(Qt::FramelessWindowHint), !captioned) << screenSize.cx << "x" << screenSize.cy;
    for (const Qt::WindowType hint : {Qt::WindowTitleHint, Qt::WindowSystemMenuHint,
                                      Qt::WindowMinimizeButtonHint, Qt::WindowCloseButtonHint})
        EXPECT_EQ(flags.testFlag(hint), captioned) << hint;
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(widget->windowTitle().toStdString(), m_doc.GetWindowTitle());
    EXPECT_EQ(window.GetClientRect().Size(), CSize(800, 600));
    if (captioned) {
        EXPECT_EQ(widget->minimumSize(), QSize(800, 600));
        EXPECT_EQ(widget->maximumSize(), QSize(800, 600));
    }

    MV::CTextDictionary shipped;
    ASSERT_TRUE(shipped.Load(4, "Orbhold Messages.xml", kReportSquawk));
    ASSERT_NE(shipped.Find("MenuConcede"), nullptr);
    MessageDictionary().Set("MenuConcede") = *shipped.Find("MenuConcede");
    m_boxes.Clear();
    for (const int answer : {plat::IDNO, plat::IDYES}) {
        SCOPED_TRACE(answer);
        m_boxes.Answer(answer);
        // As the window manager's close button does.
        ASSERT_NE(View(), nullptr);
        View()->Screen()->Widget()->close();
        ASSERT_FALSE(m_boxes.Boxes().empty());
        EXPECT_EQ(m_boxes.Boxes().back().text, *shipped.Find("MenuConcede"));
        if (answer == plat::IDNO) {
            m_loop.DrainPosted();
            ASSERT_NE(Game(), nullptr);
            EXPECT_FALSE(Game()->IsLeaving());
            EXPECT_TRUE(View()->Screen()->IsWindowVisible());
        }
    }
    MessageDictionary().GetEntries().erase("MenuConcede");
    EXPECT_EQ(m_boxes.Boxes().size(), 2u) << Boxes();
    ExpectBackOnTheContentsPage();
}

// A novice of the player's keep dedicated to mana leaves the keep's pane with the turn, and the mana button
// shows the next dedication free again: the chat tells the player that the keep makes one more of that mana
// each turn from now on, and it does.
TEST_F(ComputerViewTest, ANoviceDedicatedToManaIsToldToStayOnceTheTurnIsDone) {
    Launch(1);
    CMageDlg& kernel = Game()->Kernel();
    CPlayer* local = kernel.GetLocalPlayer();
    CRecruitFactory* keep = local->GetKeep();
    ASSERT_NE(keep, nullptr);
    for (int t = 0; t < 8 && keep->CountFreeNovices() == 0; ++t) {
        const int turn = kernel.Turn().Number();
        View()->Screen()->Dialogs().OnEndTurn();
        ASSERT_TRUE(NextTurn(turn)) << Boxes();
    }
    ASSERT_GT(keep->CountFreeNovices(), 0);
    const int kind = GetHouseManaPair(local->GetHouse()).first;
    const int before = keep->GetManaProduction(kind);
    int free = 0;
    while (keep->GetNoviceAt(free)->IsBusy())
        ++free;
    // As the novice's button does when the novice is dropped on the mana's button of the keep's pane.
    View()->Screen()->Pointer().OpenRightBar(keep->GetSquare());
    ASSERT_TRUE(keep->OrderManaTrainingAt(free, keep->GetNoviceAt(free)->GetNation(), 1, kind));
    View()->Screen()->Pointer().CloseRightBar();
    const std::string told = DedicationText(kind);
    const auto toldTimes = [this, &told] {
        const auto& shown = View()->Screen()->Chat().ChatShown();
        return std::count_if(shown.begin(), shown.end(),
                             [&told](const CScreenChat::SChatShown& line) { return line.speaker == told; });
    };
    EXPECT_EQ(toldTimes(), 0);
    for (int t = 0; t < 2; ++t) {
        const int turn = kernel.Turn().Number();
        View()->Screen()->Dialogs().OnEndTurn();
        ASSERT_TRUE(NextTurn(turn)) << Boxes();
        EXPECT_EQ(keep->GetManaProduction(kind), before + 1) << "turn " << turn + 1;
        EXPECT_EQ(toldTimes(), 1) << "turn " << turn + 1;
    }
    SendConcedeMsg();
    ExpectBackOnTheContentsPage();
}

// The game screen opens the sound device for its window once the game starts, loads the game's sounds from
// the installation, and plays them through it: the player's selection of a square sounds, with the sound
// option on. Leaving the screen releases them before the next screen opens the device again.
TEST_F(ComputerViewTest, TheGameScreenLoadsItsSoundsAtTheStartAndReleasesThemWhenLeft) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    MV::SoundCache().ResetForTest();
    ASSERT_TRUE(SetOptionsOptionFlag("Sound", true));
    Launch(1);
    EXPECT_TRUE(IsSoundAvailable());
    for (const int sound : {1, 3, 8, 17})
        EXPECT_NE(MV::SoundCache().Find(GetSoundFileName(sound)), nullptr) << sound;
    CGameScreen& screen = *View()->Screen();
    const size_t played = screen.Presenter().SoundsPlayed().size();
    static_cast<IKSUI&>(screen.Presenter()).PlayGameSound(8);
    EXPECT_EQ(screen.Presenter().SoundsPlayed().size(), played + 1);
    EXPECT_EQ(MV::SoundCache().Find("fanfare.wav")->GetSound()->CountBuffersWith(plat::DSBSTATUS_PLAYING), 1);

    ASSERT_TRUE(m_manager->SwitchTo(kScreenContents, true));
    m_loop.DrainPosted();
    EXPECT_EQ(m_manager->GetScreen(kScreenGame), nullptr);
    EXPECT_FALSE(IsSoundAvailable());
    EXPECT_EQ(MV::SoundCache().Size(), 0u);
    ASSERT_TRUE(SetOptionsOptionFlag("Sound", false));
    MV::SoundCache().ResetForTest();
}

// The program's deck dialogs, as a sample account's player meets them: the player's sample deck checked out
// of the collection the card site gave, then any deck file for the computer, only opened (none of its cards
// need be the player's). Either sample deck as the computer's leads to the first turn.
TEST_F(ComputerViewTest, TheProgramsDeckDialogsStartTheGameWithEitherSampleDeckForTheComputer) {
    const std::string sample = std::string(ORB_BINARY_DIR) + "/home";
    fs::copy_file(sample + "/Cache/red.dacl", m_home + "/Cache/red.dacl");
    m_doc.SetCredentials("red", "pw", std::string());
    m_programDecks = true;
    CDeckDialogAnswers answers;
    m_loop.SetTimer(&answers, 1, 50);
    const std::string player = m_home + "/Decks/red/Red Sample.dck";
    for (const char* computer : {"red/Red Sample.dck", "blue/Blue Sample.dck"}) {
        SCOPED_TRACE(computer);
        const std::string computerDeck = m_home + "/Decks/" + computer;
        CCardCollection playerCards, computerCards;
        ASSERT_TRUE(ReadCollectionFile(player, playerCards, 30));
        ASSERT_TRUE(ReadCollectionFile(computerDeck, computerCards, 30));
        ASSERT_NE(computerCards.GetHouse(), 0);
        answers.files = {{"Choose Your Deck!", player}, {"Choose the AI's House", computerDeck}};
        answers.seen.clear();
        m_boxes.Clear();
        // The compose dialog stores the client's options, the card sets in force among them.
        Launch(1, true);
        EXPECT_EQ(answers.seen, (std::vector<std::string>{"Choose Your Deck!", "Choose the AI's House"}));
        EXPECT_EQ(Boxes(), "");
        CMageDlg& kernel = Game()->Kernel();
        EXPECT_EQ(kernel.Turn().Number(), 1);
        EXPECT_TRUE(kernel.CanLocalAct()) << "the player gives the first turn's orders";
        EXPECT_EQ(kernel.GetLocalPlayer()->GetHouse(), playerCards.GetHouse());
        EXPECT_EQ(kernel.GetRemotePlayer()->GetHouse(), computerCards.GetHouse());
        EXPECT_EQ(kernel.Cards().Deck().GetSize() + kernel.Cards().Hand().CountCards(),
                  static_cast<int>(playerCards.TotalQuantity()))
            << "the player's sample deck, whole";
        SendConcedeMsg();
        ExpectBackOnTheContentsPage();
    }
    m_loop.KillTimer(&answers, 1);
}

// The player's side marches on the computer's keep (the orders driver gives the player's orders): the keep
// taken on the board ends the game with the victory picture, and the player is back on the contents page.
TEST_F(ComputerViewTest, TakingTheComputersKeepShowsTheVictoryAndLeadsToTheContentsPage) {
    constexpr int kMaxTurns = 200;
    for (const int initiative : {1, 2}) {
        SCOPED_TRACE(initiative == 1 ? "player red" : "player blue");
        m_boxes.Clear();
        m_watch->Forget();
        Launch(initiative);
        COrdersDriver driver(static_cast<uint32_t>(initiative) * 7919u);
        driver.SetAttacking(true);
        int turns = 0;
        for (; turns < kMaxTurns; ++turns) {
            CMageDlg& kernel = Game()->Kernel();
            const int turn = kernel.Turn().Number();
            driver.PlayTurn(kernel, 0);
            if (!NextTurn(turn))
                break;
        }
        ASSERT_LT(turns, kMaxTurns) << "the keep never fell\n" << Boxes();

        EXPECT_GT(driver.MovesSoFar(), 0);
        ExpectBackOnTheContentsPage();
        EXPECT_EQ(m_watch->result, 40) << "the player's own victory message ended the game";
        EXPECT_EQ(m_watch->shown, 1);
        EXPECT_NE(m_watch->picture.find("victory"), std::string::npos) << m_watch->picture;
        EXPECT_EQ(m_watch->banner, "") << "a game against the computer is not ranked";
        EXPECT_EQ(Boxes(), "");
        ExpectTheLogReplays("Win");
    }
}

// "#add" typed into the game's chat line in a branch installation ("dev") with the developer switch.
class ComputerViewAddTest : public ComputerViewTest {
protected:
    void SetUp() override {
        ComputerViewTest::SetUp();
        if (HasFatalFailure())
            return;
        fs::create_directories(m_home + "/dev/bin");
        SetProgramFolderForTest(m_home + "/dev/bin");
        ASSERT_TRUE(InitGameDirectories(nullptr));
        ASSERT_TRUE(SetUpGameFolders(nullptr));
        ASSERT_EQ(GetInstallBranch(), "dev");
    }
    static void Switch(bool on) {
        SRegistry(std::string(), GetConfigSection(), SRegistry::kCreate).SetDword("AddCards", on ? 1 : 0);
    }
    // The lines the game screen's chat display showed after the first skip ones, as "speaker|text".
    std::vector<std::string> ChatSince(size_t skip) {
        std::vector<std::string> out;
        const auto& shown = View()->Screen()->Chat().ChatShown();
        for (size_t i = skip; i < shown.size(); ++i)
            out.push_back(shown[i].speaker + "|" + shown[i].text);
        return out;
    }
    // The ids of n cards from the position down.
    std::vector<int> DeckCards(int from, int n) {
        std::vector<int> ids;
        for (int i = from; i < from + n; ++i)
            ids.push_back(Game()->Kernel().Cards().Deck().Peek(i).cardId);
        return ids;
    }
};

// The switch off refuses; with it a unique prefix puts the copies on top of the deck, an ambiguous one lists
// the matches and "#<i>" picks one. The game's log replays with the added cards: the same turns.
TEST_F(ComputerViewAddTest, TypedAddPutsCardsOnTheDeckAndTheLogReplaysThem) {
    // The card sets are in force through the option bits the compose dialog stores.
    Launch(1, true);
    // The command takes one word: the first words of the deck's card names, one that names a single card
    // and one that begins several names.
    std::string unique;
    std::string name;
    int id = 0;
    std::string prefix;
    std::vector<CardNameMatch> matches;
    for (const auto& [card, count] : kPlayerDeck.cards) {
        const std::string cardName = GetCardManager().GetCardName(card);
        const std::string word = cardName.substr(0, cardName.find(' '));
        const std::vector<CardNameMatch> found = GetCardManager().FindCardsByName(word);
        if (found.size() == 1 && name.empty()) {
            unique = word;
            name = cardName;
            id = card;
        } else if (found.size() >= 2 && prefix.empty()) {
            prefix = word;
            matches = found;
        }
    }
    ASSERT_FALSE(name.empty());
    ASSERT_FALSE(prefix.empty());

    CDeck& deck = Game()->Kernel().Cards().Deck();
    struct SCase {
        const char* what;
        bool on;
        std::string line;
        int added;                     // copies now on top of the deck
        int card;                      // the card on top when added
        std::vector<std::string> chat; // the display's lines after the typed one
    };
    std::vector<std::string> listing = {"Game|Ambiguous input, append #<i> to disambiguate:"};
    for (size_t i = 0; i < matches.size(); ++i) {
        char number[32];
        std::snprintf(number, sizeof number, "%2zu: ", i);
        listing.push_back("|" + std::string(number) + matches[i].first);
    }
    const SCase cases[] = {
        {"switch off", false, "#add +2 " + unique, 0, 0, {"Permission denied.|"}},
        {"unique", true, "#add +2 " + unique, 2, id, {"Game|Added 2 " + name + "."}},
        {"ambiguous", true, "#add " + prefix, 0, 0, listing},
        {"picked",
         true,
         "#add " + prefix + "#1",
         1,
         matches[1].second,
         {"Game|Added 1 " + matches[1].first + "."}},
    };
    int onTop = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        Switch(c.on);
        const int before = deck.GetSize();
        const size_t shown = View()->Screen()->Chat().ChatShown().size();
        View()->Screen()->Chat().SendTypedLine(c.line);
        m_loop.DrainPosted();
        EXPECT_EQ(deck.GetSize() - before, c.added);
        // Cards put on top in one turn go below the ones put there before.
        EXPECT_EQ(DeckCards(onTop, c.added), std::vector<int>(static_cast<size_t>(c.added), c.card));
        onTop += c.added;
        // What the display showed after the typed line itself.
        std::vector<std::string> chat = ChatSince(shown);
        const auto typed = std::find(chat.begin(), chat.end(), std::string(kLogin) + "|" + c.line);
        ASSERT_NE(typed, chat.end());
        EXPECT_EQ(std::vector<std::string>(typed + 1, chat.end()), c.chat);
    }
    // The added cards are drawn in the turns that follow; the log holds the commands that added them.
    for (int t = 0; t < 2; ++t) {
        const int turn = Game()->Kernel().Turn().Number();
        View()->Screen()->Dialogs().OnEndTurn();
        ASSERT_TRUE(NextTurn(turn)) << "turn " << turn << "\n" << Boxes();
    }
    SendConcedeMsg();
    ExpectBackOnTheContentsPage();
    std::ifstream log(m_logPath);
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("#ADD :2 " + unique), std::string::npos);
    EXPECT_NE(text.find("#ADD :1 " + prefix + "#1"), std::string::npos);
    ExpectTheLogReplays("Lose");
    // The replay's deck and hand are the game's, the added cards among them.
    const SRealGameReplay replay = ReplayRealGameLog(m_logPath);
    ASSERT_GE(replay.cardDigests.size(), m_cardDigests.size());
    EXPECT_EQ(std::vector<uint64_t>(replay.cardDigests.begin(),
                                    replay.cardDigests.begin() + static_cast<long>(m_cardDigests.size())),
              m_cardDigests);
}

// Outside a branch installation the switch alone does not let "#add" add anything.
TEST_F(ComputerViewTest, TypedAddNeedsABranchInstallation) {
    SRegistry(std::string(), GetConfigSection(), SRegistry::kCreate).SetDword("AddCards", 1);
    ASSERT_EQ(GetInstallBranch(), "");
    Launch(1);
    const int before = Game()->Kernel().Cards().Deck().GetSize();
    View()->Screen()->Chat().SendTypedLine("#add +2 A");
    m_loop.DrainPosted();
    EXPECT_EQ(Game()->Kernel().Cards().Deck().GetSize(), before);
    ASSERT_FALSE(View()->Screen()->Chat().ChatShown().empty());
    EXPECT_EQ(View()->Screen()->Chat().ChatShown().back().speaker, "Permission denied.");
}

} // namespace
