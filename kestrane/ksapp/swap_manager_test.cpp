/*
 * Tests the screen manager with fake screens that have no windows and write the calls they get
 * into a journal string, which is compared with the expected order. SwapFixture builds the manager
 * with such screens, collects the message boxes and delivers release messages by hand. The trainer
 * tests add a game folder with board files, so that the scenario lookup runs against real files.
 * The deck builder tests put a shell script, or a path that does not exist, in the program's place
 * and check what it received or which box came up.
 */
#include "kestrane/ksapp/swap_manager.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "kestrane/ksapp/ks_doc.h"
#include "mirovane/mvdata/game_home_testing.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "mirovane/mvdialogs/connecting.h"
#include "mirovane/mvdialogs/dialog_testing.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "orbhold/sui/common/game_library.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptdata/data_testing.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptinfoservice/info_server.h"
#include "tools/assetgen/testing/art_testing.h"

namespace {

// A screen that writes every call the manager makes into one shared journal.
class FakeScreen : public IKSSwapVw {
public:
    // The answers of the three calls that can refuse. Brace lists give them in this order, so
    // {true, false, true} is a screen that is created but fails to initialize.
    struct Script {
        bool create = true;
        bool initialize = true;
        bool destroy = true;
    };
    FakeScreen(int index, std::string& journal, Script script)
        : m_index(index), m_journal(journal), m_script(script) {}
    // The journal is written from the destructor too, so the string has to outlive the screen.
    // That is why the tests declare it before the manager.
    ~FakeScreen() override { Note_("delete"); }

    bool Create(int index, BSwapVwManager* manager) override {
        // The base records the index and the manager, and its own answer is dropped: the script
        // alone decides whether creation succeeds.
        ISwapVw::Create(index, manager);
        Note_("Create");
        return m_script.create;
    }
    void Release() override { Note_("Release"); }
    // With no window the manager skips its redraw and LaunchGame posts no start message, so the
    // journal shows the whole effect of a switch.
    plat::Window* GetWnd() override { return nullptr; }
    void DestroyWnd() override { Note_("DestroyWnd"); }
    bool Initialize() override {
        Note_("Initialize");
        return m_script.initialize;
    }
    bool Destroy() override {
        Note_("Destroy");
        return m_script.destroy;
    }

private:
    // An entry looks like "2.Destroy " with a space at its end; Take cuts the last space off.
    void Note_(const char* what) { m_journal += std::to_string(m_index) + "." + what + " "; }
    int m_index;
    std::string& m_journal;
    Script m_script;
};

class SwapFixture {
public:
    explicit SwapFixture(std::map<int, FakeScreen::Script> scripts = {}) : m_scripts(std::move(scripts)) {
        // Installed before the manager is built, so that a box raised during construction is
        // caught as well.
        plat::InstallPresenter(&m_boxes);
        m_manager = std::make_unique<CKSSwapVwManager>(
            &m_doc, nullptr, std::make_unique<FakeScreen>(0, m_journal, Script_(0)), [this](int index) {
                // Counts how often the factory made each screen. Screen 0 does not pass through
                // here, since the manager gets it ready made.
                ++m_made[index];
                return std::make_unique<FakeScreen>(index, m_journal, Script_(index));
            });
        // Drops the calls made while the splash screen was set up, so each test starts from an
        // empty journal.
        m_journal.clear();
    }
    ~SwapFixture() {
        // The manager goes first: its screens still write to the journal as they are deleted, and
        // a box raised then still finds the presenter.
        m_manager.reset();
        plat::InstallPresenter(nullptr);
    }
    // The journal since the last call.
    std::string Take() {
        std::string s = std::move(m_journal);
        // A moved-from string has no specified content, so it is emptied explicitly.
        m_journal.clear();
        if (!s.empty())
            s.pop_back();
        return s;
    }
    // The release message as the application's filter passes it on.
    void Deliver8024(int index) {
        // The index travels in wParam. Delivering the message by hand lets a test look at the time
        // between Release and the deletion of the screen.
        m_manager->HandleReleaseMessage(
            plat::PreMsg{nullptr, WM_MV_RELEASE_VIEW, static_cast<plat::WPARAM>(index), 0});
    }

    CKSSwapVwManager& M() { return *m_manager; }
    CKestraneDoc& Doc() { return m_doc; }
    std::map<int, int> m_made;
    plat::ScriptedPresenter m_boxes;

private:
    FakeScreen::Script Script_(int index) const {
        // A screen without a script of its own answers true to everything.
        auto it = m_scripts.find(index);
        return it == m_scripts.end() ? FakeScreen::Script{} : it->second;
    }
    std::map<int, FakeScreen::Script> m_scripts;
    std::string m_journal;
    CKestraneDoc m_doc;
    std::unique_ptr<CKSSwapVwManager> m_manager;
};

// The current screen's Destroy runs first and can veto the switch. Then the target is created if
// needed and initialized, and the old screen is released last, so a failure at any step leaves the
// old screen current.
TEST(SwapVwManager, SwitchesCallTheScreensInTheContractOrder) {
    struct Case {
        const char* name;
        std::map<int, FakeScreen::Script> scripts;
        int first; // switched to (without release) before the step, -1 none
        int target;
        bool release;
        bool ok;
        int currentAfter;
        const char* calls;
    };
    const Case cases[] = {
        {"same screen calls nothing", {}, -1, 0, true, true, 0, ""},
        {"plain switch", {}, -1, 1, false, true, 1, "0.Destroy 1.Create 1.Initialize"},
        {"release of screen 0 only releases",
         {},
         -1,
         1,
         true,
         true,
         1,
         "0.Destroy 1.Create 1.Initialize 0.Release"},
        {"refused Destroy keeps the screen", {{1, {true, true, false}}}, 1, 2, true, false, 1, "1.Destroy"},
        {"failed Create",
         {{2, {false, true, true}}},
         1,
         2,
         true,
         false,
         1,
         "1.Destroy 2.Create 2.DestroyWnd 2.delete"},
        {"failed Initialize",
         {{4, {true, false, true}}},
         1,
         4,
         true,
         false,
         1,
         "1.Destroy 4.Create 4.Initialize 4.DestroyWnd 4.delete"},
        {"release of a screen", {}, 1, 2, true, true, 2, "1.Destroy 2.Create 2.Initialize 1.Release"},
        {"existing screen is not created again", {}, 1, 0, false, true, 0, "1.Destroy 0.Initialize"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SwapFixture f(c.scripts);
        // This switch keeps the old screen, which is what lets the last case find screen 0 still
        // there and only initialize it. Its calls are taken out of the journal before the step
        // under test.
        if (c.first >= 0) {
            ASSERT_TRUE(f.M().SwitchTo(c.first, false));
        }
        f.Take();
        EXPECT_EQ(f.M().SwitchTo(c.target, c.release), c.ok);
        EXPECT_EQ(f.Take(), c.calls);
        EXPECT_EQ(f.M().GetCurrentIndex(), c.currentAfter);
    }
}

TEST(SwapVwManager, FailedSwitchLeavesTheOldScreenAskedAgainNextTime) {
    SwapFixture f({{4, {true, false, true}}});
    ASSERT_TRUE(f.M().SwitchTo(2, false));
    // Screen 4 fails in Initialize, so the index stays 2 although screen 2 has already run its
    // Destroy.
    EXPECT_FALSE(f.M().SwitchTo(4, true));
    f.Take();
    // The old screen ran Destroy already; the next switch asks it again.
    EXPECT_TRUE(f.M().SwitchTo(1, true));
    EXPECT_EQ(f.Take(), "2.Destroy 1.Create 1.Initialize 2.Release");
}

TEST(SwapVwManager, ReleasedScreenGoesWith8024AndIsNewOnTheNextVisit) {
    SwapFixture f;
    ASSERT_TRUE(f.M().SwitchTo(2, false));
    ASSERT_TRUE(f.M().SwitchTo(1, true));
    f.Take();
    // Release alone does not delete: the screen can still be reached until its message is handled.
    ASSERT_NE(f.M().GetSwapVw(2), nullptr);
    f.Deliver8024(2);
    EXPECT_EQ(f.Take(), "2.DestroyWnd 2.delete");
    EXPECT_EQ(f.M().GetSwapVw(2), nullptr);
    ASSERT_TRUE(f.M().SwitchTo(2, true));
    // Made once for the first visit and once more after the deletion. A screen that had been kept
    // would leave this at 1.
    EXPECT_EQ(f.m_made[2], 2);
    EXPECT_EQ(f.Take(), "1.Destroy 2.Create 2.Initialize 1.Release");

    // Screen 0 is never released, whatever message comes.
    ASSERT_TRUE(f.M().SwitchTo(0, true));
    ASSERT_TRUE(f.M().SwitchTo(1, true));
    f.Take();
    f.Deliver8024(0);
    EXPECT_NE(f.M().GetSwapVw(0), nullptr);
    // No DestroyWnd and no delete for screen 0, although it was left with release asked for.
    EXPECT_EQ(f.Take(), "");
}

TEST(SwapVwManager, AScreenThatCannotBeMadeSaysSo) {
    plat::ScriptedPresenter boxes;
    plat::PresenterScope scope(boxes);
    std::string journal;
    CKestraneDoc doc;
    // Built by hand because the fixture's factory makes a screen for any index, while this one
    // gives null. The splash still works, as it does not come from the factory.
    CKSSwapVwManager m(&doc, nullptr, std::make_unique<FakeScreen>(0, journal, FakeScreen::Script{}),
                       [](int) { return nullptr; });
    EXPECT_FALSE(m.SwitchTo(3, true));
    // The failure is found before the switch is completed, so the splash stays current.
    EXPECT_EQ(m.GetCurrentIndex(), 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Couldn't create view!");
}

TEST(SwapVwManager, ReturnFromGameGoesByTheSessionKind) {
    struct Case {
        int kind;
        std::map<int, FakeScreen::Script> scripts;
        int screen;
    };
    // In the second row the lobby fails to initialize, which leads a finished lobby game to the
    // login screen. Kind 0 stands for a kind the switch does not list.
    const Case cases[] = {
        {kSessionGame, {}, kScreenLobby},
        {kSessionGame, {{kScreenLobby, {true, false, true}}}, kScreenLogin},
        {kSessionTrainer, {}, kScreenSplash},
        {kSessionLogViewer, {}, kScreenContents},
        {kSessionAI, {}, kScreenContents},
        {0, {}, kScreenSplash},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SwapFixture f(c.scripts);
        ASSERT_TRUE(f.M().SwitchTo(kScreenGame, true));
        // StartTrainer has not run here, so the trainer row goes back to the initial value of
        // m_trainerReturn, the splash screen.
        EXPECT_TRUE(f.M().ReturnFromGame(c.kind));
        EXPECT_EQ(f.M().GetCurrentIndex(), c.screen);
        // The game screen was left with release, and as no message has been delivered it is still
        // waiting to be deleted.
        EXPECT_TRUE(f.M().IsReleasePending(kScreenGame));
    }
}

TEST(SwapVwManager, AGameAgainstTheComputerStartsOnlyWhenItsSetUpHandedOverTheSession) {
    struct Case {
        const char* name;
        int setUp; // -1 none, else its answer
        bool ok;
        int screen;
        const char* calls;
    };
    // The set-up is asked before any screen is touched, which is why the refused rows expect an
    // empty journal and the contents page still current.
    const Case cases[] = {
        {"no set-up", -1, false, kScreenContents, ""},
        {"cancelled", 0, false, kScreenContents, ""},
        {"launched", 1, true, kScreenGame, "2.Destroy 4.Create 4.Initialize 2.Release"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SwapFixture f;
        ASSERT_TRUE(f.M().SwitchTo(kScreenContents, true));
        int asked = 0;
        // For -1 nothing is installed, so StartAI meets an empty function and not one that answers
        // false.
        if (c.setUp >= 0)
            f.M().SetComputerGameSetUp([&] {
                ++asked;
                return c.setUp == 1;
            });
        f.Take();
        EXPECT_EQ(f.M().StartAI(true), c.ok);
        // The set-up talks to the player, so it has to be asked exactly once per start.
        EXPECT_EQ(asked, c.setUp >= 0 ? 1 : 0);
        EXPECT_EQ(f.M().GetCurrentIndex(), c.screen);
        EXPECT_EQ(f.Take(), c.calls);
    }
}

TEST(SwapVwManager, TheTrainerStartsOnTheScenarioOfTheSettingWhenItIsFound) {
    struct Case {
        const char* name;
        const char* setting; // null: not set
        bool ok;
        size_t boxes;
    };
    // StartTrainer raises no box itself; the one for a missing board comes from the calls it
    // makes. An empty setting is not replaced by the default name and fails without a box.
    const Case cases[] = {
        {"default name", nullptr, true, 0},
        {"named", "scenario3.map", true, 0},
        {"missing", "scenario9.map", false, 1},
        {"empty", "", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        orbtest::DataEnv env;
        // The boards are there when the game's folders are looked up.
        const std::string home = env.MakeTree("home", {"bin", "bin/maps", "Cache", "Decks"});
        env.WriteFile(home + "/bin/maps/scenario1.map", "x");
        env.WriteFile(home + "/bin/maps/scenario3.map", "x");
        ASSERT_TRUE(orbtest::UseGameHome(home));
        ASSERT_TRUE(SetUpGameFolders(nullptr));
        // Left unset in the first row, so that the query falls back to "scenario1.map".
        if (c.setting)
            SRegistry(std::string(), "Debug", SRegistry::kCreate).SetString("TrainerScenario", c.setting);
        SwapFixture f;
        f.Take();
        EXPECT_EQ(f.M().StartTrainer(false), c.ok);
        EXPECT_EQ(f.m_boxes.Boxes().size(), c.boxes);
        if (!c.ok) {
            EXPECT_EQ(f.M().GetCurrentIndex(), kScreenSplash);
            // The board is looked up before the document starts a session, so a failed start
            // leaves the session kind at 0.
            EXPECT_EQ(f.Doc().GetSessionKind(), 0);
            EXPECT_EQ(f.Take(), "");
            continue;
        }
        EXPECT_EQ(f.M().GetCurrentIndex(), kScreenGame);
        // Release was not asked for, so no "0.Release" follows.
        EXPECT_EQ(f.Take(), "0.Destroy 4.Create 4.Initialize");
        EXPECT_EQ(f.Doc().GetSessionKind(), kSessionTrainer);
        ASSERT_NE(f.Doc().GetServerPlayData(), nullptr);
        const std::string scenario = c.setting ? c.setting : "scenario1.map";
        std::ostringstream server;
        // The chosen board is checked through the server's written form, which has to contain its
        // full path, such as home + "/bin/maps/scenario3.map".
        f.Doc().GetServerPlayData()->m_server.Write(server);
        EXPECT_NE(server.str().find(home + "/bin/maps/" + scenario), std::string::npos) << server.str();
    }
}

// A player who started the tutorial from the contents page is logged in and goes back there; from the
// splash screen (before any login) the tutorial goes back to the splash screen.
TEST(SwapVwManager, TheTutorialGoesBackToTheScreenItWasStartedFrom) {
    struct Case {
        const char* name;
        int from;
        bool release;
    };
    const Case cases[] = {
        {"contents page", kScreenContents, true},
        {"splash screen", kScreenSplash, false},
    };
    // One game folder serves both rows, since both start the default scenario.
    orbtest::DataEnv env;
    const std::string home = env.MakeTree("home", {"bin", "bin/maps", "Cache", "Decks"});
    env.WriteFile(home + "/bin/maps/scenario1.map", "x");
    ASSERT_TRUE(orbtest::UseGameHome(home));
    ASSERT_TRUE(SetUpGameFolders(nullptr));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SwapFixture f;
        // For the splash row this is a switch to the screen already current, which calls nothing
        // and returns true.
        ASSERT_TRUE(f.M().SwitchTo(c.from, false));
        ASSERT_TRUE(f.M().StartTrainer(c.release));
        ASSERT_EQ(f.M().GetCurrentIndex(), kScreenGame);
        EXPECT_TRUE(f.M().ReturnFromGame(kSessionTrainer));
        EXPECT_EQ(f.M().GetCurrentIndex(), c.from);
        // A later game of another kind goes by its own kind again.
        ASSERT_TRUE(f.M().SwitchTo(kScreenGame, true));
        // The stored trainer screen must not leak into other kinds: after the splash row it is
        // still 0, yet an AI game leads to the contents page.
        EXPECT_TRUE(f.M().ReturnFromGame(kSessionAI));
        EXPECT_EQ(f.M().GetCurrentIndex(), kScreenContents);
    }
}

TEST(SwapVwManager, AReplayThatCannotStartSaysSoAndShowsTheContentsPage) {
    for (const bool starts : {true, false}) {
        SCOPED_TRACE(starts);
        // The flag takes the initialize place, so in the second round the game screen is created
        // and then fails.
        SwapFixture f({{kScreenGame, {true, starts, true}}});
        MessageDictionary().Set("CantLaunchGame") = "Can't launch the game.";
        ASSERT_TRUE(f.M().SwitchTo(kScreenContents, false));
        EXPECT_EQ(f.M().LaunchLogViewerGame(), starts);
        // Cleared before the ASSERT below, which would leave the test at once on failure and keep
        // the text for later tests.
        MessageDictionary().Clear();
        // After a failed launch the contents page never stopped being current, so the fallback
        // switch goes to the same screen.
        EXPECT_EQ(f.M().GetCurrentIndex(), starts ? kScreenGame : kScreenContents);
        if (starts) {
            EXPECT_TRUE(f.m_boxes.Boxes().empty());
            EXPECT_TRUE(f.M().IsReleasePending(kScreenContents));
        } else {
            ASSERT_EQ(f.m_boxes.Boxes().size(), 1u);
            EXPECT_EQ(f.m_boxes.Boxes()[0].text, "Can't launch the game.");
        }
    }
}

// A program in the deck builder's place that writes down its arguments and its standard input.
class ForlaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::InstallPresenter(&m_boxes);
        m_out = m_env / "forlane-got";
        m_helper = m_env / "Forlane";
        // The script writes the argument count, each argument and its standard input to a .tmp
        // file, then renames it. WaitForReport looks for the final name, so it cannot read a
        // half-written report.
        std::ofstream(m_helper) << "#!/bin/sh\n"
                                   "{ echo \"argc=$#\"; for a in \"$@\"; do echo \"arg=$a\"; done; "
                                   "echo \"stdin:\"; cat; echo \"end\"; } > \""
                                << m_out << ".tmp\" && mv \"" << m_out << ".tmp\" \"" << m_out << "\"\n";
        // A file written through a stream has no execute right, and without it the launch would
        // fail.
        std::filesystem::permissions(m_helper, std::filesystem::perms::owner_all);
        SetForlanePathForTest(m_helper);
    }
    void TearDown() override {
        SetForlanePathForTest(std::string());
        plat::InstallPresenter(nullptr);
    }
    std::string WaitForReport() const {
        // The script may still be running when LaunchForlane returns. This waits up to 500 times
        // 10 ms, about 5 seconds; with no report by then the text is empty and the comparison
        // fails.
        for (int i = 0; i < 500 && !std::filesystem::exists(m_out); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(m_out);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    orbtest::DataEnv m_env;
    plat::ScriptedPresenter m_boxes;
    std::string m_out;
    std::string m_helper;
};

TEST_F(ForlaneTest, AccountNameIsTheOneArgumentAndThePasswordOneLineOnStandardInput) {
    CKestraneDoc doc;
    // The space and the $ would be split or expanded if the password passed through a shell, so
    // they show that it arrives unchanged.
    doc.SetCredentials("Rowan", "se cret$1", "looking for a game");
    std::string journal;
    CKSSwapVwManager m(&doc, nullptr, std::make_unique<FakeScreen>(0, journal, FakeScreen::Script{}), {});
    ASSERT_TRUE(m.LaunchForlane());
    // The line break after the password is the one LaunchForlane adds; cat copies it, which puts
    // "end" on its own line.
    EXPECT_EQ(WaitForReport(), "argc=1\narg=Rowan\nstdin:\nse cret$1\nend\n");
}

TEST_F(ForlaneTest, AMissingProgramSaysCantLaunchAndKeepsTheScreen) {
    // Replaces the helper that SetUp installed; TearDown removes either override.
    SetForlanePathForTest(m_env / "no-such-Forlane");
    CKestraneDoc doc;
    std::string journal;
    CKSSwapVwManager m(&doc, nullptr, std::make_unique<FakeScreen>(0, journal, FakeScreen::Script{}), {});
    MessageDictionary().Set("CantLaunchFL") = "Can't start the deck builder.";
    EXPECT_FALSE(m.LaunchForlane());
    MessageDictionary().Clear();
    ASSERT_FALSE(m_boxes.Boxes().empty());
    EXPECT_EQ(m_boxes.Boxes().back().text, "Can't start the deck builder.");
    EXPECT_EQ(m.GetCurrentIndex(), 0);
}

// The deck builder that does not start: its box stands alone, the connecting picture of the launch gone
// before it (it stood half drawn behind the box).
class ForlaneBoxTest : public orbtest::DialogTest {};

TEST_F(ForlaneBoxTest, TheConnectingPictureGoesBeforeTheCantLaunchBox) {
    ASSERT_TRUE(orbtest::WriteGeneratedArt(home, {"bin/bitmaps/intrface/connections/"}));
    SetForlanePathForTest(env / "no-such-Forlane");
    CKestraneDoc doc;
    std::string journal;
    CKSSwapVwManager m(&doc, nullptr, std::make_unique<FakeScreen>(0, journal, FakeScreen::Script{}), {});
    MessageDictionary().Set("CantLaunchFL") = "Can't start the deck builder.";
    // Stays -1 if no box is ever shown, so the final check for 0 also fails when the hook never
    // ran.
    int picturesBehind = -1;
    // Runs as a box comes up and starts again from 0 each time, so the count belongs to the last
    // box. It looks through the visible top-level widgets for connecting dialogs.
    presenter.OnShow([&picturesBehind](const plat::ScriptedPresenter::Box&) {
        picturesBehind = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && dynamic_cast<CConnectingDlg*>(plat::Window::FromWidget(w)))
                ++picturesBehind;
    });
    EXPECT_FALSE(m.LaunchForlane());
    // The hook holds a reference to a local variable, so it is removed before the test ends.
    presenter.OnShow({});
    MessageDictionary().Clear();
    // This fixture does not share ForlaneTest's TearDown, so the override is removed by hand.
    SetForlanePathForTest(std::string());
    ASSERT_FALSE(presenter.Boxes().empty());
    EXPECT_EQ(presenter.Boxes().back().text, "Can't start the deck builder.");
    EXPECT_EQ(picturesBehind, 0);
}

} // namespace
