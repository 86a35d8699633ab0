/*
 * Brings the client up and takes it down, and passes the main window's messages on to the screens.
 * InitInstance starts the library, then makes the document, the frame and the screen manager;
 * ExitInstance undoes this and also clears up a start that failed half-way. Messages meet the
 * application's pre-translate hook first, then the frame's HandleMessage. The global getters at
 * the end go through the one application pointer and give null while an object on their way is
 * missing.
 */
#include "kestrane/ksapp/ks_app.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "kestrane/ksapp/ks_doc.h"
#include "kestrane/ksapp/program_cursors.h"
#include "kestrane/kscard/card_sounds.h"
#include "mirovane/mvcontrols/chat_controls.h"
#include "mirovane/mvdialogs/connecting.h"
#include "mirovane/mvdialogs/message_dialog.h"
#include "mirovane/mvdialogs/window_ops.h"
#include "mirovane/mvutilities/frame_create.h"
#include "orbhold/sui/card/ui_fonts.h"
#include "orbhold/sui/common/game_library.h"
#include "platform/core/machine.h"
#include "platform/loop/event_loop.h"
#include "platform/media/sound.h"
#include "platform/ui/qt_ui.h"
#include "pombrel/pblobby/local_chat.h"
#include "pombrel/pbui/font_manager.h"
#include "pombrel/ptcommservice/irc_reconn.h"
#include "pombrel/ptdata/data_dirs.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/ptlog/modal_trace.h"
#include "sdkx/module_paths.h"

namespace {

// Not owned: the constructor sets it and the destructor clears it.
CKestraneApp* g_app = nullptr;

// The question for the installation folder when the remembered one is not valid: any file in it.
bool AskForFileInHome(const std::string& title, std::string& chosenFile) {
    plat::FileDialog dialog(plat::FileDialog::Mode::Open, title, std::string(), std::string());
    dialog.SetMustExist(true);
    if (dialog.DoModal() != plat::IDOK)
        return false;
    // Written only after OK, so a cancelled dialog leaves the caller's string as it was.
    chosenFile = dialog.GetPathName();
    return !chosenFile.empty();
}

std::optional<COLORREF> AskForChatColour(COLORREF initial) {
    return plat::ChooseColor(initial, GetCurrentView());
}

} // namespace

CKSMainFrame::CKSMainFrame() = default;

CKSMainFrame::~CKSMainFrame() {
    // The observer must not outlive the dialog.
    PT::SetIrcReconn(nullptr);
    // The dialog was given a pointer to m_reconnView, so it goes before the view, which outlasts
    // even the window.
    m_reconnDlg.reset();
    m_logViewer.reset();
    DestroyWindow();
    m_reconnView.reset();
}

namespace {

// A screen just the window's size gets a borderless window over all of it; a larger one a centred
// captioned window. The platform places windows by their client area: no frame to add.
MVUI::SFrameCreate MainWindowCreate() {
    return MVUI::SetupMainFrameCreate(MVUI::kFrameWsCaptionSysMenuMinimize, 2, true,
                                      CSize(kClientWidth, kClientHeight), plat::GetScreenSize(), CSize(0, 0),
                                      "Orbhold");
}

} // namespace

// Worked out from the same call that places the main frame, so both agree: an 800 x 600 screen
// gives the pop-up, 1024 x 768 the captioned window.
uint32_t MainWindowStyle() {
    return MainWindowCreate().style == MVUI::kFrameWsPopup
               ? plat::WS_POPUP
               : plat::WS_CAPTION | plat::WS_SYSMENU | plat::WS_MINIMIZEBOX;
}

bool CKSMainFrame::CreateFrame() {
    const MVUI::SFrameCreate how = MainWindowCreate();
    CRect rect = how.rect;
    // The rectangle comes from the screen's size alone: at 1024 x 768 it starts at ((1024 - 800) /
    // 2, (768 - 600) / 2) = (112, 84). The monitor's own corner on the desktop is added here.
    rect.OffsetRect(plat::MonitorRectOf(nullptr).TopLeft());
    if (!Create(nullptr, rect, 0, MainWindowStyle(), "Orbhold"))
        return false;
    // Must exist before InstallReconnDlg_, which hands its pointer to the dialog.
    m_reconnView = std::make_unique<MV::CIrcReconnView>(this);
    InstallReconnDlg_();
    return true;
}

// The assignment deletes a dialog still held in m_reconnDlg; a caller that needs the old one must
// move it out first.
void CKSMainFrame::InstallReconnDlg_() {
    m_reconnDlg = std::make_unique<MV::CIrcReconnDlg>(m_reconnView.get());
    PT::SetIrcReconn(m_reconnDlg.get());
}

void CKSMainFrame::ToggleLogViewer() {
    if (m_logViewer)
        m_logViewer->Show(!m_logViewer->IsShown());
}

plat::LRESULT CKSMainFrame::OnRenewReconnDlg() {
    // Moved out so that installing the new dialog does not delete it. It lives until this method
    // returns, after its modal run.
    std::unique_ptr<MV::CIrcReconnDlg> old = std::move(m_reconnDlg);
    InstallReconnDlg_();
    if (old) {
        Log(kLogInfo) << "CKSMF::ORI(): renewing the connection" << std::endl;
        old->DoModal();
    }
    return 0;
}

plat::LRESULT CKSMainFrame::HandleMessage(plat::MsgId msg, plat::WPARAM wParam, plat::LPARAM lParam) {
    if (msg == WM_KS_RENEW_RECONN_DLG)
        return OnRenewReconnDlg();
    if (msg == PT::kMsgSessionEnded) {
        // The lobby is the screen that shows the connection; a game's own agents see its end themselves.
        if (CKSSwapVwManager* manager = ::GetSwapVwManager())
            if (ISwapVw* lobby = manager->GetSwapVw(kScreenLobby); lobby && lobby->GetWnd())
                lobby->GetWnd()->SendMessage(msg, wParam, lParam);
        // Counts as handled even without a lobby window; the message is then dropped.
        return 0;
    }
    if (msg == WM_MV_RELEASE_VIEW) {
        if (CKSSwapVwManager* manager = ::GetSwapVwManager())
            manager->HandleReleaseMessage(plat::PreMsg{this, msg, wParam, lParam});
        return 0;
    }
    return plat::Window::HandleMessage(msg, wParam, lParam);
}

// A screen whose Destroy returns false keeps the window open and the program running. With no
// manager or no current screen, nothing can object.
void CKSMainFrame::OnClose() {
    if (CKSSwapVwManager* manager = ::GetSwapVwManager())
        if (ISwapVw* screen = manager->GetCurrentScreen(); screen && !screen->Destroy())
            return;
    ShowWindow(plat::SW_HIDE);
    // Only ends the loop; the frame object itself stays until ExitInstance.
    plat::TheEventLoop().PostQuit(0);
}

// ---------------------------------------------------------------------------------------------------

CKestraneApp::CKestraneApp() {
    g_app = this;
}

CKestraneApp::~CKestraneApp() {
    // Any one of these means a start not yet undone, including one that failed after the library
    // came up. After ExitInstance all three are clear, so it does not run twice.
    if (m_libraryStarted || m_manager || m_frame)
        ExitInstance();
    if (g_app == this)
        g_app = nullptr;
}

bool CKestraneApp::InitInstance(SScreens screens) {
    // Must come before the library starts, which asks for the folder when the remembered one is
    // not valid.
    PT::SetHomeFolderPrompt(&AskForFileInHome);
    if (!StartGameLibrary("Lobby"))
        return false;
    // Set at once, so that a later failure still gets the library stopped by ExitInstance.
    m_libraryStarted = true;
    PT::CLocalChat::SetColourChooser(&AskForChatColour);
    PBUI::RegisterInterfaceFonts();
    RegisterUIFonts();
    RegisterProgramCursors();
    InstallCardSoundPlayer();
    // The program's own sound files (PlaySoundFile) play on the sound device.
    SetSoundFilePlayer(&plat::PlayWaveFile);
    SetChatDisplayTrace(IsOptionSet("Debug", "_LogChatDisplay", 0));

    m_doc = std::make_unique<CKestraneDoc>();
    m_frame = std::make_unique<CKSMainFrame>();
    if (!m_frame->CreateFrame()) {
        Log(kLogAlways) << "CKSA: the main window could not be created" << std::endl;
        return false;
    }
    m_frame->SetWindowText(m_doc->GetWindowTitle());
    if (screens.logViewer)
        m_frame->SetLogViewer(screens.logViewer());
    plat::TheEventLoop().SetMainTarget(m_frame.get());
    // Looked up at each call, so a dialog gets the screen shown at that moment as its parent.
    SetDefaultParentProvider([] { return GetCurrentView(); });
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    plat::SetPreTranslateHook([this](const plat::PreMsg& m) { return PreTranslateMessage(m); });

    std::unique_ptr<ISwapVw> splash = screens.splash ? screens.splash() : nullptr;
    // Kept as a plain pointer because ownership moves to the manager in the next statement; it is
    // compared below to see that the manager holds this very screen as the splash.
    ISwapVw* first = splash.get();
    m_manager = std::make_unique<CKSSwapVwManager>(m_doc.get(), m_frame.get(), std::move(splash),
                                                   std::move(screens.others));
    m_manager->SetComputerGameSetUp(std::move(screens.computerGame));
    if (!first || m_manager->GetSwapVw(kScreenSplash) != first)
        return false;
    if (plat::Window* w = first->GetWnd())
        w->ShowWindow(plat::SW_SHOW);
    // The splash is prepared while the frame is still hidden, so the window appears with its
    // screen ready.
    first->Initialize();
    m_frame->ShowWindow(plat::SW_SHOW);
    return true;
}

int CKestraneApp::ExitInstance() {
    // The hook captures this object, so it goes before the members it uses.
    plat::SetPreTranslateHook(nullptr);
    PT::CLocalChat::SetColourChooser({});
    PT::SetHomeFolderPrompt({});
    SetSoundFilePlayer({});
    // The manager was given plain pointers to the document and the frame, so it goes before both.
    m_manager.reset();
    SetDefaultParentProvider({});
    if (m_frame && plat::TheEventLoop().MainTarget() == m_frame.get())
        plat::TheEventLoop().SetMainTarget(nullptr);
    m_frame.reset();
    m_doc.reset();
    if (m_libraryStarted)
        StopGameLibrary();
    m_libraryStarted = false;
    return 0;
}

std::optional<int> CKestraneApp::DoMessageBox(const std::string& text, uint32_t type) {
    int result = 0;
    // Extra flags count: MB_OK with a warning icon already gives no answer here.
    if (ShowJustMessageBox(text, type, &result, "CKSA::DMB"))
        return result;
    return std::nullopt;
}

bool CKestraneApp::PreTranslateMessage(const plat::PreMsg& message) {
    // Acting on the release makes a held key count once. With a logged modal dialog open, F12
    // falls through to the manager.
    if (message.message == plat::WM_KEYUP && message.wParam == plat::VK_F12 && PT::GetModalDepth() == 0) {
        if (m_frame)
            m_frame->ShowWindow(plat::SW_MINIMIZE);
        return true;
    }
    // The hook is installed before the manager is made, hence the null check.
    return m_manager && m_manager->PreTranslateKeys(message);
}

// ---------------------------------------------------------------------------------------------------

CKestraneApp* GetApp() {
    return g_app;
}

CKSMainFrame* GetMainFrame() {
    return g_app ? g_app->GetMainFrame() : nullptr;
}

CKSSwapVwManager* GetSwapVwManager() {
    return g_app ? g_app->GetSwapVwManager() : nullptr;
}

CKestraneDoc* GetKestraneDoc() {
    return g_app ? g_app->GetDocument() : nullptr;
}

plat::Window* GetCurrentView() {
    CKSSwapVwManager* manager = GetSwapVwManager();
    // For a shown screen without a window of its own this is the main frame.
    return manager ? manager->GetCurrentWnd() : nullptr;
}

IKSLogViewerSheet* GetLogViewer() {
    CKSMainFrame* frame = GetMainFrame();
    return frame ? frame->GetLogViewer() : nullptr;
}

IMultiProgress* GetMultiProgress() {
    CKSSwapVwManager* manager = GetSwapVwManager();
    return manager ? manager->GetMultiProgress() : nullptr;
}

namespace {

// Null too when the screen in the game's place is not an IKSSwapVw: the cast is checked, and a
// null screen stays null.
IKSSwapVw* GameScreen() {
    CKSSwapVwManager* manager = GetSwapVwManager();
    return manager ? dynamic_cast<IKSSwapVw*>(manager->GetSwapVw(kScreenGame)) : nullptr;
}

} // namespace

// Asks the screen afresh at each call, so no pointer to a finished game is kept here.
CMageDlg* GetMageDlg() {
    IKSSwapVw* screen = GameScreen();
    return screen ? screen->GetMageDlg() : nullptr;
}

IKSKernel* GetKernel() {
    IKSSwapVw* screen = GameScreen();
    return screen ? screen->GetKernel() : nullptr;
}

IKSUI* GetGameUI() {
    IKSSwapVw* screen = GameScreen();
    return screen ? screen->GetGameUI() : nullptr;
}
