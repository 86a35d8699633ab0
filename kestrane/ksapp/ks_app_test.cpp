#include "kestrane/ksapp/ks_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>

#include <filesystem>
#include <string>
#include <vector>

#include "kestrane/ksapp/ks_app_testing.h"
#include "kestrane/ksapp/ks_doc.h"
#include "kestrane/ksui/views/pregame_screens.h"
#include "mirovane/mvdialogs/dialog_testing.h"
#include "mirovane/mvdialogs/irc_reconn_dlg.h"
#include "platform/core/machine.h"
#include "platform/loop/modal.h"
#include "platform/media/sound.h"
#include "platform/net/desktop_open.h"
#include "platform/ui/window.h"
#include "pombrel/pblobby/local_chat.h"
#include "pombrel/ptcommservice/irc_reconn.h"
#include "pombrel/ptdata/program_identity.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptinfoservice/info_server.h"
#include "pombrel/ptinfoservice/web_links.h"
#include "pombrel/ptlog/modal_trace.h"
#include "sdkx/module_paths.h"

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

// A screen whose window counts the ends of the session that reach it.
class SessionScreen : public IKSSwapVw {
public:
    class CountingWindow : public plat::Window {
    public:
        int ended = 0;
        plat::LRESULT HandleMessage(plat::MsgId msg, plat::WPARAM w, plat::LPARAM l) override {
            ended += msg == PT::kMsgSessionEnded ? 1 : 0;
            return plat::Window::HandleMessage(msg, w, l);
        }
    };
    SessionScreen() { m_window.Create(nullptr, CRect(0, 0, 10, 10), 0, plat::WS_POPUP); }
    plat::Window* GetWnd() override { return &m_window; }
    void DestroyWnd() override {}
    int Ended() const { return m_window.ended; }

private:
    CountingWindow m_window;
};

// The transport tells the main window that the server ended the session for good (the account logged in
// again elsewhere): the frame hands it to the lobby screen, which shows the connection, and to no other.
TEST_F(AppTest, TheEndOfTheSessionGoesToTheLobbyScreen) {
    SessionScreen* lobby = nullptr;
    SessionScreen* contents = nullptr;
    CKestraneApp::SScreens screens;
    screens.splash = [] { return std::make_unique<KeyScreen>(); };
    screens.others = [&](int index) -> std::unique_ptr<ISwapVw> {
        auto s = std::make_unique<SessionScreen>();
        (index == kScreenLobby ? lobby : contents) = s.get();
        return s;
    };
    ASSERT_TRUE(app.InitInstance(std::move(screens)));
    ASSERT_TRUE(GetSwapVwManager()->SwitchTo(kScreenContents, false));
    ASSERT_TRUE(GetSwapVwManager()->SwitchTo(kScreenLobby, false));
    ASSERT_NE(lobby, nullptr);
    ASSERT_NE(contents, nullptr);
    plat::TheEventLoop().Post(plat::TheEventLoop().MainTarget(), PT::kMsgSessionEnded, 0, 0);
    loop.DrainPosted();
    EXPECT_EQ(lobby->Ended(), 1);
    EXPECT_EQ(contents->Ended(), 0);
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

// The visible top-level dialog of a kind, or null.
template <class Dialog> Dialog* OpenDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<Dialog*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

CKestraneApp::SScreens SplashOnly() {
    CKestraneApp::SScreens screens;
    screens.splash = [] { return std::make_unique<KeyScreen>(); };
    return screens;
}

// On a screen just the window's size the main window is a borderless pop-up over the whole screen; on a
// larger one a captioned window centred on it. The client area is 800 x 600 either way.
TEST_F(AppTest, TheMainWindowFillsAScreenOfItsOwnSizeWithoutBorders) {
    struct Case {
        CSize screen;
        bool popup;
        CPoint at;
    };
    const CSize real = plat::GetScreenSize();
    for (const Case& c : {Case{{800, 600}, true, {0, 0}}, Case{{1024, 768}, false, {112, 84}}}) {
        SCOPED_TRACE(c.screen.cx);
        plat::SetScreenSize(c.screen);
        ASSERT_TRUE(app.InitInstance(SplashOnly()));
        CKSMainFrame* frame = GetMainFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(frame->Widget(), nullptr);
        EXPECT_EQ((frame->GetStyle() & plat::WS_POPUP) != 0, c.popup);
        EXPECT_EQ(frame->Widget()->windowFlags().testFlag(Qt::FramelessWindowHint), c.popup);
        const CPoint origin = plat::MonitorRectOf(nullptr).TopLeft();
        EXPECT_EQ(frame->Widget()->geometry().topLeft(), QPoint(origin.x + c.at.x, origin.y + c.at.y));
        EXPECT_EQ(frame->GetClientRect().Size(), CSize(800, 600));
        app.ExitInstance();
    }
    plat::SetScreenSize(real);
}

// The program's own sound files play once the program has started: on the sound device (the checks'
// stand-in device), and not without one or from a file that is no wave.
TEST_F(AppTest, TheProgramsSoundFilesPlayOnTheSoundDevice) {
    struct Case {
        const char* driver;
        bool wave;
        bool played;
    };
    plat::WaveData tone;
    tone.channels = 1;
    tone.rate = 8000;
    tone.bits = 16;
    tone.pcm.assign(2 * 160, 0x40); // a fiftieth of a second
    const std::vector<uint8_t> wave = plat::MakeWave(tone);
    env.WriteFile(home + "/tone.wav", std::string(wave.begin(), wave.end()));
    env.WriteFile(home + "/text.wav", "not a wave");
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string driverBefore = before ? before : "";
    ASSERT_TRUE(app.InitInstance(SplashOnly()));
    for (const Case& c :
         {Case{"dummy", true, true}, Case{"dummy", false, false}, Case{"no-such-driver", true, false}}) {
        SCOPED_TRACE(std::string(c.driver) + (c.wave ? " tone" : " text"));
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        const std::string file = home + (c.wave ? "/tone.wav" : "/text.wav");
        // The files are named as the program names its own: from the program's folder.
        const std::string relative = std::filesystem::relative(file, GetModuleDirectory()).string();
        EXPECT_EQ(PlaySoundFile(relative), c.played);
    }
    if (before)
        setenv("SDL_AUDIODRIVER", driverBefore.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    app.ExitInstance();
    EXPECT_FALSE(PlaySoundFile(std::filesystem::relative(home + "/tone.wav", GetModuleDirectory()).string()))
        << "the player goes with the program";
}

// A remembered installation folder that is not one: the player is asked for any file in the installation,
// and its folder is remembered; cancelling ends the start-up.
TEST_F(AppTest, AnInvalidInstallationFolderIsAskedForWithTheFileDialog) {
    struct Case {
        bool choose;
        bool started;
    };
    env.WriteFile(home + "/readme.txt", "any file of the installation");
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.choose);
        SRegistry product(std::string(), std::string(), SRegistry::kCreate);
        ASSERT_TRUE(product.SetString("Home", env / "gone"));
        std::string title;
        actions.Post([&] {
            QFileDialog* dialog = OpenDialog<QFileDialog>();
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle().toStdString();
            if (!c.choose) {
                dialog->reject();
                return;
            }
            dialog->selectFile(QString::fromStdString(home + "/readme.txt"));
            static_cast<QDialog*>(dialog)->accept();
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog did not take the choice";
                dialog->reject();
            }
        });
        EXPECT_EQ(app.InitInstance(SplashOnly()), c.started);
        EXPECT_EQ(title, "Locate any file in your Orbhold installation folder!");
        EXPECT_EQ(std::filesystem::path(product.QueryString("Home", "")),
                  std::filesystem::path(c.choose ? home : env / "gone"));
        app.ExitInstance();
    }
}

// The player's own chat colour is chosen in the colour dialog while the program runs; a cancelled dialog
// keeps the colour, and without the program nothing is asked.
TEST_F(AppTest, TheChatColourIsChosenInTheColourDialog) {
    class Host : public PT::ILocalChat {
        std::string ilcCC() override { return "#vale"; }
        std::string ilcCL() override { return {}; }
        std::string ilcLogin() override { return "alice"; }
        int ilcRights() override { return 0; }
        bool ilcIsMuted(const std::string&) override { return false; }
        uint32_t ilcIconOf(const std::string&) override { return 0; }
        bool ilcNames() override { return true; }
        bool ilcSend(const std::string&, const std::string&, const std::string&) override { return true; }
        void ilcRedraw() override {}
        void ilcShow(const std::string&, const std::string&, COLORREF) override {}
    } host;
    auto* chat = new PT::CLocalChat(&host);
    chat->SetOwnColour(RGB(1, 2, 3));
    ASSERT_TRUE(app.InitInstance(SplashOnly()));
    struct Case {
        bool accept;
        COLORREF after;
    };
    for (const Case& c : {Case{false, RGB(1, 2, 3)}, Case{true, RGB(200, 40, 90)}}) {
        bool asked = false;
        actions.Post([&] {
            QColorDialog* dialog = OpenDialog<QColorDialog>();
            ASSERT_NE(dialog, nullptr);
            asked = true;
            EXPECT_EQ(dialog->currentColor(), QColor(1, 2, 3));
            dialog->setCurrentColor(QColor(200, 40, 90));
            if (c.accept)
                static_cast<QDialog*>(dialog)->accept();
            else
                dialog->reject();
        });
        chat->ECC();
        EXPECT_TRUE(asked);
        EXPECT_EQ(chat->GetOwnColour(), c.after);
    }
    app.ExitInstance();
    chat->ECC();
    EXPECT_EQ(chat->GetOwnColour(), RGB(200, 40, 90));
    chat->Release();
}

// While the program hands a page to the browser the wait cursor shows; it is gone again afterwards,
// whether the browser started or not.
TEST_F(AppTest, AWaitCursorShowsWhileTheBrowserIsStarted) {
    ASSERT_TRUE(app.InitInstance(SplashOnly()));
    for (const bool opens : {true, false}) {
        std::vector<bool> waiting;
        const plat::DesktopOpener previous = plat::SetDesktopOpener([&](const std::string&, plat::OpenKind) {
            waiting.push_back(plat::WaitCursor::IsShown());
            return opens;
        });
        EXPECT_FALSE(plat::WaitCursor::IsShown());
        EXPECT_EQ(PT::OpenInBrowser("http://help.example/page", false, 0), opens);
        plat::SetDesktopOpener(previous);
        EXPECT_EQ(waiting, std::vector<bool>{true});
        EXPECT_FALSE(plat::WaitCursor::IsShown());
    }
}

} // namespace
