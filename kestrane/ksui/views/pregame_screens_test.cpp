#include "kestrane/ksui/views/pregame_screens.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "kestrane/ksapp/ks_app_testing.h"
#include "kestrane/ksapp/ks_doc.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/ksui/views/login_text.h"
#include "mirovane/mvdata/game_home_testing.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "orbhold/sui/common/game_library.h"
#include "platform/loop/presenter.h"
#include "platform/net/desktop_open.h"
#include "pombrel/ptdata/data_testing.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptinfoservice/info_server.h"
#include "tools/assetgen/testing/art_testing.h"

namespace {

// Runs cleaning and refusal as one chain, since the refusal must judge the cleaned text: "!@#$ "
// is not empty when typed but is once cleaned. The closing check feeds 17 two-byte characters (34
// bytes) and expects 16 of them (32 bytes), so the account limit counts characters and not bytes.
TEST(LoginText, CleaningComesBeforeTheEmptyTest) {
    // Pins the size of the refused set, so that adding or dropping a character shows up here.
    EXPECT_EQ(std::string(kLoginForbidden).size(), 32u);
    struct Case {
        SLoginInput typed;
        SLoginInput kept;
        const char* refusal;
    };
    // Twenty characters over the 180 that a tag keeps.
    const std::string longTag(200, 'x');
    // The limits are tried one past the edge: 17 letters of an account are cut to 16 without a
    // refusal. Control characters vanish from the account and password, but in the tag each
    // becomes a space, so CR LF gives two. The string with a NUL inside needs its explicit length
    // of 8, or it would end at the NUL. An empty tag is accepted.
    const Case cases[] = {
        {{"Rowan", "pw", "hi"}, {"Rowan", "pw", "hi"}, nullptr},
        {{"Ro wan!", "p'w\"d", "hi"}, {"Rowan", "pwd", "hi"}, nullptr},
        // Made only of refused characters: empty after cleaning, so refused.
        {{"!@#$ ", "pw", ""}, {"", "pw", ""}, "You must type an account name to log on"},
        {{"Rowan", "\t\\/", ""}, {"Rowan", "", ""}, "You must type a password to log on"},
        {{"abcdefghijklmnopq", "pw", ""}, {"abcdefghijklmnop", "pw", ""}, nullptr},
        // Nothing of CR, LF or NUL reaches a chat line.
        {{std::string("Ro\r\nw\0an", 8), "p\nw", "two\r\nlines\ttab"},
         {"Rowan", "pw", "two  lines tab"},
         nullptr},
        {{"Rowan", "pw", longTag}, {"Rowan", "pw", std::string(180, 'x')}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.login);
        const SLoginInput kept = CleanLoginInput(c.typed);
        EXPECT_EQ(kept.login, c.kept.login);
        EXPECT_EQ(kept.password, c.kept.password);
        EXPECT_EQ(kept.tag, c.kept.tag);
        const char* refusal = LoginRefusal(kept);
        // A null refusal means the input is accepted; it is turned into an empty string first,
        // because std::string must not be built from a null pointer.
        EXPECT_EQ(refusal ? std::string(refusal) : std::string(),
                  c.refusal ? std::string(c.refusal) : std::string());
    }
    // A multi-byte character is never cut in half.
    EXPECT_EQ(
        CleanLoginText("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                       "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"),
        std::string(32, ' ').replace(0, 32,
                                     "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                                     "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"));
}

// A stand-in for the screens the pre-game screens lead to: it notes how often it was entered.
class CountingScreen : public IKSSwapVw {
public:
    // The callback runs inside Initialize, which lets a test act while the manager is still in the
    // middle of a switch.
    explicit CountingScreen(std::function<void()> onEnter = {}) : m_onEnter(std::move(onEnter)) {}
    plat::Window* GetWnd() override { return nullptr; }
    void DestroyWnd() override {}
    // Counts before calling back, so a callback that enters the screen again would be seen as a
    // second entry.
    bool Initialize() override {
        ++entered;
        if (m_onEnter)
            m_onEnter();
        return true;
    }
    int entered = 0;

private:
    std::function<void()> m_onEnter;
};

using PanelButtonsTest = orbtest::KestraneAppTest;

class PregameTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::InstallPresenter(&m_boxes);
        // The screens the tested screen leads to are stand-ins; the tested screen is made by the test.
        m_manager = std::make_unique<CKSSwapVwManager>(&m_doc, nullptr, std::make_unique<CountingScreen>(),
                                                       [this](int index) -> std::unique_ptr<ISwapVw> {
                                                           auto screen = std::make_unique<CountingScreen>(
                                                               index == kScreenLobby ? m_onLobby : nullptr);
                                                           // Only a plain pointer is kept: the manager owns the
                                                           // screen, and m_lobby is valid no longer than that.
                                                           if (index == kScreenLobby)
                                                               m_lobby = screen.get();
                                                           return screen;
                                                       });
    }
    // The manager goes first, while the presenter is still there for anything its screens show on
    // the way out. The presenter is then uninstalled because m_boxes dies with the fixture.
    void TearDown() override {
        m_manager.reset();
        plat::InstallPresenter(nullptr);
    }

    orbtest::DataEnv m_env;
    plat::ScriptedPresenter m_boxes;
    // Declared before the manager, which holds its address, and so destroyed after it.
    CKestraneDoc m_doc;
    std::unique_ptr<CKSSwapVwManager> m_manager;
    CountingScreen* m_lobby = nullptr;
    std::function<void()> m_onLobby;
};

TEST_F(PregameTest, LoginContinuesWithCleanedInputAndStoresTheTagOnce) {
    CKSLoginView login;
    ASSERT_TRUE(login.ISwapVw::Create(kScreenLogin, m_manager.get()));
    login.Edit(CKSLoginView::kAccount).SetWindowText("Ro wan");
    login.Edit(CKSLoginView::kPassword).SetWindowText("se;cret");
    login.Edit(CKSLoginView::kTag).SetWindowText(std::string(200, 't'));
    m_boxes.Clear(); // the missing screen pictures
    EXPECT_TRUE(login.OnContinue());
    EXPECT_EQ(m_manager->GetCurrentIndex(), kScreenContents);
    EXPECT_EQ(m_doc.GetLogin(), "Rowan");
    EXPECT_EQ(m_doc.GetPassword(), "secret");
    const std::string stored = m_doc.GetTag();
    // The limit of 180 applies to the typed part; the prefix comes on top of it.
    EXPECT_EQ(stored, CKestraneDoc::GetTagPrefix() + std::string(180, 't'));
    // Coming back shows the stored tag; continuing again and again changes nothing.
    for (int i = 0; i < 3; ++i) {
        // Leaves the contents page, so that OnContinue has to make the whole switch again.
        ASSERT_TRUE(m_manager->SwitchTo(kScreenSplash, false));
        // The edit now holds the prefix and 180 characters. A second prefix, or a cut that counted
        // the prefix, would change the stored tag on the first round.
        login.Edit(CKSLoginView::kTag).SetWindowText(m_doc.GetTag());
        EXPECT_TRUE(login.OnContinue());
    }
    EXPECT_EQ(m_doc.GetTag(), stored);
    // None of the four accepted logins may have raised a box.
    EXPECT_TRUE(m_boxes.Boxes().empty());

    // Cleans to nothing, so OnContinue must refuse before it stores anything: the document still
    // holds "Rowan" afterwards.
    login.Edit(CKSLoginView::kAccount).SetWindowText("@@@");
    EXPECT_FALSE(login.OnContinue());
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "You must type an account name to log on");
    EXPECT_EQ(m_doc.GetLogin(), "Rowan");
}

TEST_F(PregameTest, ContentsCommandsAndKeys) {
    CKSContentsView page;
    ASSERT_TRUE(page.ISwapVw::Create(kScreenContents, m_manager.get()));
    // Unknown names do nothing; the table's names answer true.
    for (const char* name : {"btnNothing", "", "BTNPLAY", "btnPlay "})
        EXPECT_FALSE(page.OnAppCommand(name)) << name;
    // Still the manager's starting screen, as the page was created without switching to it.
    EXPECT_EQ(m_manager->GetCurrentIndex(), kScreenSplash);

    // Enter plays: the lobby is entered once even when a second click comes while it is being entered.
    m_onLobby = [&] { page.OnAppCommand("btnPlay"); };
    // The path is OnOK, OnPlay, the lobby's Initialize, m_onLobby and then "btnPlay" again, all
    // before the first call returns. The inner command must not enter the lobby a second time.
    page.OnOK();
    ASSERT_NE(m_lobby, nullptr);
    EXPECT_EQ(m_lobby->entered, 1);
    EXPECT_EQ(m_manager->GetCurrentIndex(), kScreenLobby);

    // Escape goes back to the login screen.
    page.OnCancel();
    EXPECT_EQ(m_manager->GetCurrentIndex(), kScreenLogin);
}

TEST_F(PregameTest, ContentsLinkCommandsOpenTheirWebPagesAndBackReturnsToTheLogin) {
    std::vector<std::string> opened;
    // The desktop opener and the server table outlive a single test, so the destructor restores
    // them even when an ASSERT leaves the test early. The opener writes through a reference to the
    // list, which is therefore declared before the scope and destroyed after it.
    struct OpenerScope {
        explicit OpenerScope(std::vector<std::string>& out)
            : previous(plat::SetDesktopOpener([&out](const std::string& target, plat::OpenKind) {
                  out.push_back(target);
                  return true;
              })) {}
        ~OpenerScope() {
            plat::SetDesktopOpener(std::move(previous));
            PT::ResetServerTableForTest();
        }
        plat::DesktopOpener previous;
    } scope(opened);
    // Starts from an empty table, so that the server added next is the one the links are built
    // from.
    PT::ResetServerTableForTest();
    ASSERT_TRUE(PT::AddServer(PT::eServerWeb, "web.example:8480"));
    CKSContentsView page;
    ASSERT_TRUE(page.ISwapVw::Create(kScreenContents, m_manager.get()));
    m_boxes.Clear(); // a missing page
    struct Case {
        const char* command;
        const char* link; // null: nothing opened
        int screen;
    };
    // The Back row has to come last: it moves the manager to the login screen, while the rows
    // before it expect the splash to be still current. The "&" in each link pins the end of the
    // name, so a longer name would not match.
    const Case cases[] = {
        {"btnBuyCards", "/urls?BuyCards&", kScreenSplash},
        {"btnTrading", "/urls?Trading&", kScreenSplash},
        {"btnHelp", "/urls?HelpContents&", kScreenSplash},
        {"btnBack", nullptr, kScreenLogin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        opened.clear();
        EXPECT_TRUE(page.OnAppCommand(c.command));
        if (c.link) {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_NE(opened[0].find(c.link), std::string::npos) << opened[0];
            // rfind with position 0 can match only at the start, which makes this a test of the
            // address's beginning.
            EXPECT_EQ(opened[0].rfind("https://web.example:8480/", 0), 0u) << opened[0];
        } else {
            EXPECT_TRUE(opened.empty());
        }
        EXPECT_EQ(m_manager->GetCurrentIndex(), c.screen);
    }
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// Each row sets up its conditions, runs one command and checks four things together: whether the
// questions were asked, the screen, the kind of session and the number of boxes. A start that
// fails or is cancelled must leave the contents page current and no session behind.
TEST_F(PregameTest, TheComputerAndTrainerCommandsStartTheirSessions) {
    struct Case {
        const char* name;
        const char* command;
        bool setUp;         // the computer game's questions answered
        const char* viewer; // Debug\TrainerLogViewer, null: not set
        bool scenario;      // the tutorial's board exists
        int screen;
        int sessionKind;
        size_t boxes;
    };
    // The log viewer's switch stays set once set: its case comes last.
    const Case cases[] = {
        {"computer, answered", "btnAI", true, nullptr, false, kScreenGame, kSessionAI, 0},
        {"computer, cancelled", "btnAI", false, nullptr, false, kScreenContents, 0, 0},
        {"trainer", "btnTrainer", false, nullptr, true, kScreenGame, kSessionTrainer, 0},
        {"trainer without its board", "btnTrainer", false, nullptr, false, kScreenContents, 0, 1},
        {"trainer as the log viewer", "btnTrainer", false, "on", true, kScreenContents, 0, 0},
    };
    // The boards' folder is there when the game's folders are looked up.
    const std::string home = m_env.MakeTree("home", {"bin", "bin/maps", "Cache", "Decks"});
    ASSERT_TRUE(orbtest::UseGameHome(home));
    ASSERT_TRUE(SetUpGameFolders(nullptr));
    const std::string board = home + "/bin/maps/scenario1.map";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away the board an earlier row wrote; a file that is not there is no error.
        std::filesystem::remove(board);
        if (c.scenario)
            m_env.WriteFile(board, "x");
        if (c.viewer)
            SRegistry(std::string(), "Debug", SRegistry::kCreate).SetString("TrainerLogViewer", c.viewer);
        int asked = 0;
        // The callback refers to this round's locals, so it is set anew in every round. It stands
        // for the player's answers: false is a cancel, and true must come with a session already
        // stored in the document.
        m_manager->SetComputerGameSetUp([&] {
            ++asked;
            if (!c.setUp)
                return false;
            m_doc.SetSession(std::make_unique<MV::SChallengeData>(),
                             std::make_unique<MV::SServerPlayData>("Rowan", "NullAI", 1, "#ai"), nullptr,
                             nullptr);
            return true;
        });
        // The rows that start nothing expect to find this screen unchanged.
        ASSERT_TRUE(m_manager->SwitchTo(kScreenContents, false));
        CKSContentsView page;
        ASSERT_TRUE(page.ISwapVw::Create(kScreenContents, m_manager.get()));
        m_boxes.Clear();
        EXPECT_TRUE(page.OnAppCommand(c.command));
        // The tutorial must never ask the computer game's questions.
        EXPECT_EQ(asked, std::string(c.command) == "btnAI" ? 1 : 0);
        EXPECT_EQ(m_manager->GetCurrentIndex(), c.screen);
        EXPECT_EQ(m_doc.GetSessionKind(), c.sessionKind);
        EXPECT_EQ(m_boxes.Boxes().size(), c.boxes);
        // Without this the next row would find the old session, and a command that started nothing
        // would still seem to have started one.
        m_doc.ClearSession();
        ASSERT_TRUE(m_manager->SwitchTo(kScreenContents, false));
    }
}

TEST_F(PregameTest, TheSplashTrainerButtonStartsTheTutorialAndKeepsTheSplash) {
    const std::string home = m_env.MakeTree("home", {"bin", "bin/maps", "Cache", "Decks"});
    m_env.WriteFile(home + "/bin/maps/scenario1.map", "x");
    ASSERT_TRUE(orbtest::UseGameHome(home));
    ASSERT_TRUE(SetUpGameFolders(nullptr));
    CKSSplashView view;
    ASSERT_TRUE(view.ISwapVw::Create(kScreenSplash, m_manager.get()));
    m_boxes.Clear();
    view.OnTrainer();
    EXPECT_EQ(m_manager->GetCurrentIndex(), kScreenGame);
    EXPECT_EQ(m_doc.GetSessionKind(), kSessionTrainer);
    // Starting from the splash must not mark it for release, although another screen is now
    // current.
    EXPECT_FALSE(m_manager->IsReleasePending(kScreenSplash));
    EXPECT_TRUE(m_boxes.Boxes().empty());
    m_doc.ClearSession();
}

// The splash and login screens as the program shows them in its frame: the buttons of each panel are one
// width, side by side in one column inside the panel, none reaching past the others to the window's edge.
TEST_F(PanelButtonsTest, EveryButtonOfAPanelIsAsWideAsTheOthersAndInsideIt) {
    ASSERT_TRUE(orbtest::WriteGeneratedArt(
        home, {"bin/bitmaps/buttons/", "bin/bitmaps/intrface/intro/", "bin/bitmaps/deck/house/"}));
    // Passes when the layout registers now, and also when registering reports false but the login
    // button's rectangle can already be found.
    ASSERT_TRUE(RegisterScreenLayout() || GetLayoutRect(CKSSplashView::kLogin, 0));
    CKestraneApp::SScreens screens;
    screens.splash = [] { return std::make_unique<CKSSplashView>(); };
    screens.others = [](int index) { return MakePregameScreen(index); };
    ASSERT_TRUE(app.InitInstance(std::move(screens)));
    struct Case {
        int screen;
        std::vector<int> buttons;
    };
    const Case cases[] = {
        {kScreenSplash,
         {CKSSplashView::kLogin, CKSSplashView::kCreateAccount, CKSSplashView::kTrainer,
          CKSSplashView::kExit}},
        {kScreenLogin, {CKSLoginView::kContinue, CKSLoginView::kHelp, CKSLoginView::kBack}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        ASSERT_TRUE(app.GetSwapVwManager()->SwitchTo(c.screen, false));
        // The cast gives null if the factory made another kind of screen, and the next line stops
        // the test before it is used.
        auto* view = dynamic_cast<CKSSwapView*>(app.GetSwapVwManager()->GetSwapVw(c.screen));
        ASSERT_NE(view, nullptr);
        // The panel stands at the window's right edge (an 800 x 600 client area).
        const CRect window = view->GetClientRect();
        ASSERT_EQ(window.Size(), CSize(800, 600));
        std::vector<CRect> placed;
        for (int id : c.buttons) {
            plat::Window* button = view->GetDlgItem(id);
            ASSERT_NE(button, nullptr) << id;
            CRect at = button->GetWindowRect();
            // GetWindowRect answers in screen coordinates, while the limits below are in the
            // view's client coordinates.
            view->ScreenToClient(at);
            placed.push_back(at);
        }
        for (size_t i = 0; i < placed.size(); ++i) {
            SCOPED_TRACE(c.buttons[i]);
            EXPECT_EQ(placed[i].Width(), placed[0].Width());
            EXPECT_EQ(placed[i].left, placed[0].left);
            // In a client area 800 wide, a left edge must be at 600 or more and a right edge below
            // 792.
            EXPECT_GE(placed[i].left, window.right - 200) << "inside the panel";
            EXPECT_LT(placed[i].right, window.right - 8) << "a margin to the window's edge";
            if (i > 0) {
                // Strictly greater, so buttons that merely touch fail as well.
                EXPECT_GT(placed[i].top, placed[i - 1].bottom) << "below the one above, apart from it";
            }
        }
    }
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(presenter.Boxes().empty()) << presenter.Boxes().front().text;
}

} // namespace
