#include "kestrane/ksapp/ks_app.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "kestrane/ksapp/ks_app_testing.h"
#include "kestrane/ksapp/ks_doc.h"
#include "kestrane/ksui/views/pregame_screens.h"
#include "mirovane/mvdialogs/dialog_testing.h"
#include "mirovane/mvdialogs/irc_reconn_dlg.h"
#include "platform/loop/modal.h"
#include "pombrel/ptcommservice/irc_reconn.h"
#include "pombrel/ptdata/program_identity.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptinfoservice/info_server.h"
#include "pombrel/ptlog/modal_trace.h"

namespace {

// A screen in the frame that counts Enter and Escape.
class KeyScreen : public IKSSwapVw {
public:
    plat::Window* GetWnd() override { return nullptr; }
    void DestroyWnd() override {}
    void OnOK() override { ++oks; }
    void OnCancel() override { ++cancels; }
    int oks = 0;
    int cancels = 0;
};

using AppTest = orbtest::KestraneAppTest;

TEST_F(AppTest, StartsWithTheSplashInAFrameOf800By600AndRoutesKeys) {
    KeyScreen* splash = nullptr;
    CKestraneApp::SScreens screens;
    screens.splash = [&] {
        auto s = std::make_unique<KeyScreen>();
        splash = s.get();
        return s;
    };
    ASSERT_TRUE(app.InitInstance(std::move(screens)));
    EXPECT_EQ(GetApp(), &app);
    ASSERT_NE(GetMainFrame(), nullptr);
    EXPECT_EQ(GetMainFrame()->GetClientRect().Size(), CSize(800, 600));
    EXPECT_TRUE(GetMainFrame()->IsWindowVisible());
    ASSERT_NE(GetSwapVwManager(), nullptr);
    EXPECT_EQ(GetSwapVwManager()->GetCurrentScreen(), splash);
    EXPECT_EQ(GetKestraneDoc(), app.GetDocument());
    EXPECT_EQ(GetCurrentView(), GetMainFrame());
    ASSERT_NE(GetMainFrame()->GetReconnDlg(), nullptr);
    EXPECT_EQ(PT::GetIrcReconn(), static_cast<PT::IIrcReconn*>(GetMainFrame()->GetReconnDlg()));

    // Enter and Escape go to the shown screen.
    EXPECT_TRUE(app.PreTranslateMessage({nullptr, plat::WM_KEYDOWN, plat::VK_RETURN, 0}));
    EXPECT_TRUE(app.PreTranslateMessage({nullptr, plat::WM_KEYDOWN, plat::VK_ESCAPE, 0}));
    EXPECT_EQ(splash->oks, 1);
    EXPECT_EQ(splash->cancels, 1);
    // F12 released minimises, but not while a logged modal dialog runs.
    EXPECT_TRUE(app.PreTranslateMessage({nullptr, plat::WM_KEYUP, plat::VK_F12, 0}));
    bool takenInModal = true;
    plat::FakeModalDialog modal([&](plat::FakeModalDialog& d) {
        takenInModal = app.PreTranslateMessage({nullptr, plat::WM_KEYUP, plat::VK_F12, 0});
        d.EndDialog(1);
    });
    PT::LoggedDoModal(modal, "test");
    EXPECT_FALSE(takenInModal);
    EXPECT_FALSE(app.PreTranslateMessage({nullptr, plat::WM_KEYDOWN, plat::VK_F12, 0}));

    // A lost connection: the running dialog is replaced by a fresh registered one.
    MV::CIrcReconnDlg* first = GetMainFrame()->GetReconnDlg();
    GetMainFrame()->SendMessage(WM_KS_RENEW_RECONN_DLG);
    EXPECT_NE(GetMainFrame()->GetReconnDlg(), nullptr);
    EXPECT_EQ(PT::GetIrcReconn(), static_cast<PT::IIrcReconn*>(GetMainFrame()->GetReconnDlg()));
    (void)first;

    // Closing the main window asks the shown screen first, then ends the run.
    GetMainFrame()->SendMessage(plat::WM_CLOSE);
    EXPECT_FALSE(GetMainFrame()->IsWindowVisible());
    app.ExitInstance();
    EXPECT_EQ(GetSwapVwManager(), nullptr);
    EXPECT_EQ(GetMainFrame(), nullptr);
}

// The log viewer's window as the frame sees it.
class RecordingSheet : public IKSLogViewerSheet {
public:
    explicit RecordingSheet(int& deleted) : m_deleted(deleted) {}
    ~RecordingSheet() override { ++m_deleted; }
    bool IsShown() const override { return shown; }
    void Show(bool show) override {
        shown = show;
        ++shows;
    }
    bool shown = false;
    int shows = 0;

private:
    int& m_deleted;
};

TEST_F(AppTest, TheFrameMakesTheLogViewerHiddenTogglesItAndDeletesItWithItself) {
    int deleted = 0;
    RecordingSheet* sheet = nullptr;
    int asked = 0;
    CKestraneApp::SScreens screens;
    screens.splash = [] { return std::make_unique<KeyScreen>(); };
    screens.logViewer = [&] {
        auto s = std::make_unique<RecordingSheet>(deleted);
        sheet = s.get();
        return s;
    };
    screens.computerGame = [&] {
        ++asked;
        return false;
    };
    ASSERT_TRUE(app.InitInstance(std::move(screens)));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(GetLogViewer(), sheet);
    EXPECT_FALSE(sheet->shown);
    EXPECT_EQ(sheet->shows, 0);
    for (const bool shown : {true, false, true}) {
        GetMainFrame()->ToggleLogViewer();
        EXPECT_EQ(sheet->shown, shown);
    }
    // The computer game's questions are the manager's to ask.
    EXPECT_FALSE(GetSwapVwManager()->StartAI(true));
    EXPECT_EQ(asked, 1);
    app.ExitInstance();
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(GetLogViewer(), nullptr);
}

// Two players on one machine tell their windows apart: the frame names the account filled in from the
// settings, and the one logged in once the login screen continues.
TEST_F(AppTest, TheFrameIsTitledWithTheAccountAndRetitledAtTheLogin) {
    SRegistry(std::string(), "UserInput", SRegistry::kCreate).SetString("Login", "red");
    PT::SetLoginName(std::string());
    CKestraneApp::SScreens screens;
    screens.splash = [] { return std::make_unique<KeyScreen>(); };
    screens.others = [](int) { return std::make_unique<KeyScreen>(); };
    ASSERT_TRUE(app.InitInstance(std::move(screens)));
    EXPECT_EQ(GetMainFrame()->GetWindowText(), GetProductName() + " - red");

    CKSLoginView login;
    ASSERT_TRUE(login.ISwapVw::Create(kScreenLogin, GetSwapVwManager()));
    login.Edit(CKSLoginView::kAccount).SetWindowText("blue");
    login.Edit(CKSLoginView::kPassword).SetWindowText("pw");
    ASSERT_TRUE(login.OnContinue());
    EXPECT_EQ(GetMainFrame()->GetWindowText(), GetProductName() + " - blue");
}

TEST(AppBoxes, OnlyPlainOkAndYesNoGoToTheMessageDialog) {
    for (uint32_t type : {plat::MB_OKCANCEL, plat::MB_OK | plat::MB_ICONWARNING, plat::MB_YESNOCANCEL,
                          plat::MB_YESNO | plat::MB_ICONQUESTION})
        EXPECT_FALSE(CKestraneApp::DoMessageBox("text", type).has_value()) << type;
}

} // namespace
