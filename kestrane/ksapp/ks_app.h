// The client application and its main frame. The frame is the one top-level window of the pre-game
// screens: a captioned window with a client area of exactly 800 x 600. Every message box of the program
// goes through the application: plain OK and Yes/No boxes show the picture message dialog, the rest the
// standard box.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kestrane/ksapp/swap_manager.h"
#include "platform/ui/window.h"

class CKestraneDoc;
class CKSMainFrame;
namespace MV {
class CIrcReconnDlg;
class CIrcReconnView;
} // namespace MV

// Renews the reconnection dialog (posted by the chat layer when the connection is lost).
constexpr plat::MsgId WM_KS_RENEW_RECONN_DLG = 7024;
constexpr int kClientWidth = 800;
// The log viewer's window as the frame holds it: made hidden at start-up, shown and hidden on request.
class IKSLogViewerSheet {
public:
    virtual ~IKSLogViewerSheet() = default;
    virtual bool IsShown() const = 0;
    virtual void Show(bool show) = 0;
};

constexpr int kClientHeight = 600;

// The style of the program's top-level windows, the main frame and the game window: on a screen larger than
// the window a captioned window with its system menu and minimise box, on a screen of the window's own size a
// borderless pop-up over all of it.
uint32_t MainWindowStyle();

class CKSMainFrame : public plat::Window {
public:
    CKSMainFrame();
    ~CKSMainFrame() override;

    // The window, centred on the screen, hidden until a screen is shown.
    bool CreateFrame();
    MV::CIrcReconnDlg* GetReconnDlg() const { return m_reconnDlg.get(); }
    // The chat layer's 7024: a fresh dialog takes the observer's place, the old one runs.
    plat::LRESULT OnRenewReconnDlg();
    // The frame owns the log viewer's window for the program's lifetime.
    void SetLogViewer(std::unique_ptr<IKSLogViewerSheet> sheet) { m_logViewer = std::move(sheet); }
    IKSLogViewerSheet* GetLogViewer() const { return m_logViewer.get(); }
    // Shows the log viewer when it is hidden, hides it when it is shown.
    void ToggleLogViewer();

    plat::LRESULT HandleMessage(plat::MsgId msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

protected:
    // The current screen is asked to let go first; it may keep the program running.
    void OnClose() override;

private:
    void InstallReconnDlg_();

    std::unique_ptr<MV::CIrcReconnView> m_reconnView;
    std::unique_ptr<MV::CIrcReconnDlg> m_reconnDlg;
    std::unique_ptr<IKSLogViewerSheet> m_logViewer;
};

class CKestraneApp {
public:
    // Makes the splash screen (screen 0) and the other screens on demand.
    struct SScreens {
        std::function<std::unique_ptr<ISwapVw>()> splash;
        CKSSwapVwManager::ScreenFactory others;
        // The log viewer's window, made hidden with the frame; none without it.
        std::function<std::unique_ptr<IKSLogViewerSheet>()> logViewer;
        // The questions before a game against the computer, which hand the document its session.
        std::function<bool()> computerGame;
    };

    CKestraneApp();
    ~CKestraneApp();

    // Library, document, frame, splash screen, manager; false ends the program before any window shows.
    bool InitInstance(SScreens screens);
    // Manager, frame and library go, in that order; the exit code.
    int ExitInstance();

    // Plain OK and Yes/No boxes in the picture message dialog (the answer); nothing for the others, which
    // the standard box shows.
    static std::optional<int> DoMessageBox(const std::string& text, uint32_t type);
    // F12 released minimises unless a logged modal dialog is open; then the manager's routing (Enter,
    // Escape). True when handled.
    bool PreTranslateMessage(const plat::PreMsg& message);

    CKSSwapVwManager* GetSwapVwManager() const { return m_manager.get(); }
    CKSMainFrame* GetMainFrame() const { return m_frame.get(); }
    CKestraneDoc* GetDocument() const { return m_doc.get(); }

private:
    bool m_libraryStarted = false;
    std::unique_ptr<CKestraneDoc> m_doc;
    std::unique_ptr<CKSMainFrame> m_frame;
    std::unique_ptr<CKSSwapVwManager> m_manager;
};

// The program's objects (null outside their lifetimes).
CKestraneApp* GetApp();
CKSMainFrame* GetMainFrame();
CKSSwapVwManager* GetSwapVwManager();
CKestraneDoc* GetKestraneDoc();
plat::Window* GetCurrentView();
IMultiProgress* GetMultiProgress();
IKSLogViewerSheet* GetLogViewer();
// The game screen's kernel (as itself and as the world's queries) and its presentation; null without a game.
CMageDlg* GetMageDlg();
IKSKernel* GetKernel();
IKSUI* GetGameUI();
