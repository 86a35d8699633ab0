// The client's screen manager: 0 splash, 1 login, 2 contents page, 3 lobby, 4 game. Screens 0 to 3 live in
// the main frame; the game is a top-level window of its own, shown while the frame is hidden. The manager
// owns the screens (a released one goes with its window when 8024 comes back) and starts the sessions that
// lead into the game screen.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "mirovane/mvdialogs/swap_view.h"

class CKestraneDoc;
class CKSSwapVwManager;
class CLaunchProgress;
class IMultiProgress;

constexpr int kScreenSplash = 0;
constexpr int kScreenLogin = 1;
constexpr int kScreenContents = 2;
constexpr int kScreenLobby = 3;
constexpr int kScreenGame = 4;
constexpr int kScreenCount = 5;

// Start a game (to the game window; wParam the start kind) and come back from it.
constexpr plat::MsgId WM_KS_START_GAME = 1529;
constexpr plat::MsgId WM_KS_RETURN_FROM_GAME = 1530;

// Session and start kinds.
constexpr int kSessionGame = 1;
constexpr int kSessionTrainer = 2;
constexpr int kSessionLogViewer = 3;
constexpr int kSessionAI = 4;

// The client's screen interface.
class IKSSwapVw : public ISwapVw {
public:
    CKSSwapVwManager* GetSwapVwManager() const;
    CKestraneDoc* GetDoc() const;
    bool SwitchTo(int index, bool release) { return SwapTo(index, release); }
};

class CKSSwapVwManager : public BSwapVwManager {
public:
    // Makes screen index (1 to 4); null when that screen cannot be made.
    using ScreenFactory = std::function<std::unique_ptr<ISwapVw>(int index)>;

    // splash: screen 0, created and current from the start; frame: the main window (may be null in tests).
    CKSSwapVwManager(CKestraneDoc* doc, plat::Window* frame, std::unique_ptr<ISwapVw> splash,
                     ScreenFactory factory);
    ~CKSSwapVwManager() override;

    CKestraneDoc* GetDocument() const { return m_doc; }
    // The launch progress window's driver (its calls do nothing while Debug\ShowProgressUI is not "on").
    IMultiProgress* GetMultiProgress() const;
    plat::Window* GetFrame() const { return m_frame; }
    ISwapVw* GetSwapVw(int index) const { return GetScreen(index); }
    plat::Window* GetCurrentWnd() { return GetHostWnd(GetCurrentIndex()); }

    // Shows the game screen and posts it the start (1529, start kind).
    bool LaunchGame(bool release, int startKind);
    // The lobby, with the connecting picture up meanwhile; the login screen when it cannot be entered.
    bool EnterLobby();
    // A lobby game; on failure "CantLaunchGame" and the login screen.
    bool LaunchLobbyGame();
    // The tutorial's scenario (Debug\TrainerScenario, default "scenario1.map") among the trainer boards; the
    // document starts a trainer session on it. False when it is not found. The tutorial goes back to the
    // screen it was started from.
    bool StartTrainer(bool release);
    // A game against the computer, once its set-up handed the document the session.
    bool StartAI(bool release);
    // A replay the log viewer handed to the document; on failure "CantLaunchGame" and the contents page.
    bool LaunchLogViewerGame();
    // What asks the player about a game against the computer and hands the session to the document.
    void SetComputerGameSetUp(std::function<bool()> setUp) { m_computerSetUp = std::move(setUp); }
    // Back from a game by its session kind: 1 the lobby (else login), 2 the screen the tutorial was started
    // from (the contents page or the splash screen), 3 and 4 the contents page, any other the splash screen.
    bool ReturnFromGame(int sessionKind);
    // Starts the deck builder with the account name as its argument and the password on its standard
    // input; "CantLaunchFL" when it cannot be started.
    bool LaunchForlane();

protected:
    std::unique_ptr<ISwapVw> CreateView(int index) override;
    plat::Window* GetHostWnd(int index) override;
    CSize GetHostSize() override;
    void OnViewShown(int index) override;

private:
    // Hides the launch progress window when a launch is still on show.
    void CloseLaunchProgress_();

    CKestraneDoc* m_doc;
    plat::Window* m_frame;
    std::unique_ptr<ISwapVw> m_splash;
    ScreenFactory m_factory;
    std::unique_ptr<CLaunchProgress> m_progress;
    std::function<bool()> m_computerSetUp;
    // Where the tutorial goes back to: a player who started it from the contents page stays logged in.
    int m_trainerReturn = kScreenSplash;
};

// The deck builder's program file in the program's folder.
std::string GetForlanePath();
// Tests: another program in its place (empty: the real one again).
void SetForlanePathForTest(const std::string& path);
