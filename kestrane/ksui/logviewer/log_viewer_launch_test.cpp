#include "kestrane/ksui/logviewer/log_viewer_launch.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <filesystem>

#include "kestrane/ksapp/ks_app_testing.h"
#include "kestrane/ksapp/ks_doc.h"
#include "kestrane/ksui/views/pregame_screens.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "pombrel/ptdata/data_testing.h"
#include "pombrel/ptdata/registry.h"

namespace {

TEST(LogViewerLaunch, AReplayBecomesALogViewerSessionAndLeavesTheSavedLoginAndRealm) {
    orbtest::DataEnv env;
    // The viewer's records outlive the document's session.
    MV::SServerPlayData logged(MV::kSessionLogViewer, "Trainer", "#tr");
    MV::ReadServerPlayData("alice bob localhost 6667 #gc7 1", logged);
    MV::SChallengeData terms("alice", "Frostmarch", "#gc7", 3, 0);
    CKestraneDoc doc;
    doc.SetCredentials("carol", "secret", "hello");
    doc.SetLastRealm("Ember");
    SetReplaySession(doc, logged, terms);

    ASSERT_NE(doc.GetServerPlayData(), nullptr);
    EXPECT_EQ(doc.GetSessionKind(), MV::kSessionLogViewer);
    EXPECT_EQ(doc.GetServerPlayData()->m_localName, "alice");
    EXPECT_EQ(doc.GetGameChannel(), "#gc7");
    EXPECT_EQ(doc.GetChallengeMapKind(), 3);
    EXPECT_EQ(doc.GetLogin(), "carol");
    EXPECT_EQ(doc.GetPassword(), "secret");
    EXPECT_EQ(doc.GetLastRealm(), "Ember");
    SRegistry reg(std::string(), "UserInput", SRegistry::kQuery);
    EXPECT_EQ(reg.QueryString("Login", "?"), "carol");
    EXPECT_EQ(reg.QueryString("LastRealm", "?"), "Ember");
    doc.ClearSession();
    EXPECT_EQ(logged.m_channel, "#gc7") << "the records stay the viewer's";
}

// The program's frame with its log viewer; the contents page's trainer link under the log viewer's switch.
using LogViewerInFrameTest = orbtest::KestraneAppTest;

// A splash screen without a window.
class BareScreen : public IKSSwapVw {
public:
    plat::Window* GetWnd() override { return nullptr; }
    void DestroyWnd() override {}
};

TEST_F(LogViewerInFrameTest, TheTrainerLinkShowsAndHidesTheHiddenViewerAndStartsNoScenario) {
    SRegistry(std::string(), "Debug", SRegistry::kCreate).SetString("TrainerLogViewer", "yes");
    env.WriteFile(home + "/bin/maps/scenario1.map", "x");
    ASSERT_TRUE(orbtest::UseGameHome(home));
    CKestraneApp::SScreens screens;
    screens.splash = [] { return std::make_unique<BareScreen>(); };
    screens.logViewer = &MakeLogViewerWindow;
    ASSERT_TRUE(app.InitInstance(std::move(screens)));
    auto* window = dynamic_cast<CKSLogViewerWindow*>(GetLogViewer());
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->Sheet().Widget()->isVisible()) << "made hidden";

    CKSContentsView page;
    ASSERT_TRUE(page.ISwapVw::Create(kScreenContents, GetSwapVwManager()));
    for (const bool shown : {true, false, true}) {
        EXPECT_TRUE(page.OnAppCommand("btnTrainer"));
        EXPECT_EQ(window->Sheet().Widget()->isVisible(), shown);
    }
    // The close box only hides it; the link shows the same sheet again.
    window->Sheet().Widget()->close();
    EXPECT_FALSE(window->IsShown());
    EXPECT_TRUE(page.OnAppCommand("btnTrainer"));
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(GetSwapVwManager()->GetCurrentIndex(), kScreenSplash);
    EXPECT_EQ(GetKestraneDoc()->GetSessionKind(), 0);
}

} // namespace
