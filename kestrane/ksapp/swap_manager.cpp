/*
 * Switches the client between its screens and starts the sessions that end in the game screen. The
 * lobby, trainer, AI and log viewer starts all go through LaunchGame, which opens a progress step,
 * switches to the game screen and posts the start message to its window. The base class drives a
 * switch and calls back into CreateView, GetHostWnd and OnViewShown. ReturnFromGame picks the next
 * screen from the session kind and, for the trainer, from the screen StartTrainer stored before
 * the launch.
 */
#include "kestrane/ksapp/swap_manager.h"

#include "kestrane/ksapp/ks_doc.h"
#include "kestrane/ksapp/launch_progress.h"
#include "mirovane/mvdata/game_constants.h"
#include "mirovane/mvdata/log_sentries.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "mirovane/mvdialogs/connecting.h"
#include "platform/core/process.h"
#include "pombrel/ptdata/data_dirs.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/logstream.h"

namespace {

// Empty means no override. A function static is built at its first use, so callers in other
// statics do not depend on start-up order.
std::string& ForlanePathOverride() {
    static std::string path;
    return path;
}

// The connecting picture for the length of a blocking step (nothing without windows).
class SConnectingPicture {
public:
    // The picture opens with this object and goes with it, so the enclosing braces decide how long
    // it stays up.
    SConnectingPicture(int target, plat::Window* parent) : m_dlg(target, false, true) {
        m_dlg.Open(0, false, parent);
    }

private:
    CConnectingDlg m_dlg;
};

} // namespace

CKSSwapVwManager* IKSSwapVw::GetSwapVwManager() const {
    // The cast has no run-time check: a screen of this type has to belong to a CKSSwapVwManager. A
    // null manager stays null, which GetDoc relies on.
    return static_cast<CKSSwapVwManager*>(GetManager());
}

CKestraneDoc* IKSSwapVw::GetDoc() const {
    CKSSwapVwManager* manager = GetSwapVwManager();
    return manager ? manager->GetDocument() : nullptr;
}

CKSSwapVwManager::CKSSwapVwManager(CKestraneDoc* doc, plat::Window* frame, std::unique_ptr<ISwapVw> splash,
                                   ScreenFactory factory)
    : m_doc(doc), m_frame(frame), m_splash(std::move(splash)), m_factory(std::move(factory)) {
    SetScreenCount(kScreenCount);
    // Comes after the screen count, since the splash takes one of those slots; it is fetched
    // through CreateView, which empties m_splash.
    EnsureView(kScreenSplash, true);
    m_progress = std::make_unique<CLaunchProgress>(frame);
    m_progress->Start();
}

CKSSwapVwManager::~CKSSwapVwManager() {
    m_progress.reset();
}

IMultiProgress* CKSSwapVwManager::GetMultiProgress() const {
    return m_progress.get();
}

std::unique_ptr<ISwapVw> CKSSwapVwManager::CreateView(int index) {
    std::unique_ptr<ISwapVw> screen;
    // The splash can be handed out once: after the move m_splash is null, and a second request for
    // index 0 would end in the box below.
    if (index == kScreenSplash)
        screen = std::move(m_splash);
    else if (index > 0 && index < kScreenCount && m_factory)
        screen = m_factory(index);
    if (!screen)
        MakeSquawkSentry(kLogAlways, plat::MB_OK) << "Couldn't create view!";
    return screen;
}

plat::Window* CKSSwapVwManager::GetHostWnd(int index) {
    // The game screen is its own host, so the answer is null until it exists. GetCurrentWnd
    // depends on this to give the game's window instead of the hidden frame.
    if (index == kScreenGame) {
        ISwapVw* game = GetScreen(kScreenGame);
        return game ? game->GetWnd() : nullptr;
    }
    return m_frame;
}

CSize CKSSwapVwManager::GetHostSize() {
    return {800, 600};
}

void CKSSwapVwManager::OnViewShown(int index) {
    Log(kLogInfo) << "CKSSVM: screen " << index << " shown" << std::endl;
    // Without the return in this branch the frame would be shown again at the end of the method.
    if (index == kScreenGame) {
        if (m_frame)
            m_frame->ShowWindow(plat::SW_HIDE);
        return;
    }
    if (ISwapVw* screen = GetScreen(index))
        if (plat::Window* w = screen->GetWnd())
            w->Invalidate(true);
    if (m_frame)
        m_frame->ShowWindow(plat::SW_SHOW);
}

bool CKSSwapVwManager::LaunchGame(bool release, int startKind) {
    m_progress->Begin(1);
    if (!SwitchTo(kScreenGame, release)) {
        CloseLaunchProgress_();
        return false;
    }
    // Posted rather than sent, so the game window handles the start later from the message loop. A
    // screen without a window gets no message and the launch still counts as done.
    if (ISwapVw* game = GetCurrentScreen())
        if (plat::Window* w = game->GetWnd())
            w->PostMessage(WM_KS_START_GAME, static_cast<plat::WPARAM>(startKind), 0);
    return true;
}

bool CKSSwapVwManager::EnterLobby() {
    SConnectingPicture picture(kConnectLobby, m_frame);
    if (SwitchTo(kScreenLobby, true))
        return true;
    // The outcome of this fallback is not passed on: false says only that the lobby was not
    // entered.
    SwitchTo(kScreenLogin, true);
    return false;
}

bool CKSSwapVwManager::LaunchLobbyGame() {
    if (LaunchGame(true, kSessionGame))
        return true;
    MakeSquawkSentry(kLogSystem, plat::MB_OK) << MsgText("CantLaunchGame");
    SwitchTo(kScreenLogin, true);
    return false;
}

bool CKSSwapVwManager::StartTrainer(bool release) {
    std::string scenario =
        SRegistry(std::string(), "Debug", SRegistry::kQuery).QueryString("TrainerScenario", "scenario1.map");
    if (!m_doc || !FindTrainerScenario(scenario))
        return false;
    m_doc->StartTrainerSession(scenario);
    // Has to be read before LaunchGame makes the game screen current. From screen 2 it stores 2;
    // from screen 1 it stores 0.
    m_trainerReturn = GetCurrentIndex() == kScreenContents ? kScreenContents : kScreenSplash;
    return LaunchGame(release, kSessionTrainer);
}

bool CKSSwapVwManager::StartAI(bool release) {
    // Calling an empty std::function throws, so a set-up that was never installed counts as a
    // refusal.
    if (!m_computerSetUp || !m_computerSetUp())
        return false;
    return LaunchGame(release, kSessionAI);
}

bool CKSSwapVwManager::LaunchLogViewerGame() {
    if (LaunchGame(true, kSessionLogViewer))
        return true;
    MakeSquawkSentry(kLogSystem, plat::MB_OK) << MsgText("CantLaunchGame");
    SwitchTo(kScreenContents, true);
    return false;
}

void CKSSwapVwManager::CloseLaunchProgress_() {
    // A start that failed never reached the end of its launch: the window would stay up, its clock running.
    if (m_progress->IsOpen())
        Log(kLogMilestone) << "CKSSVM: " << m_progress->End(plat::SW_HIDE, "Failed launch") << std::endl;
}

bool CKSSwapVwManager::ReturnFromGame(int sessionKind) {
    // A player can come back while the launch is still on show; the progress window is closed
    // before the next screen appears.
    CloseLaunchProgress_();
    switch (sessionKind) {
    case kSessionGame:
        // The login screen is tried only when the lobby refuses, so false means that both failed.
        return SwitchTo(kScreenLobby, true) || SwitchTo(kScreenLogin, true);
    case kSessionTrainer:
        return SwitchTo(m_trainerReturn, true);
    case kSessionLogViewer:
    case kSessionAI:
        return SwitchTo(kScreenContents, true);
    default:
        return SwitchTo(kScreenSplash, true);
    }
}

bool CKSSwapVwManager::LaunchForlane() {
    std::string login;
    std::string password;
    if (m_doc) {
        login = m_doc->GetLogin();
        password = m_doc->GetPassword();
    }
    // Declared outside the braces so that the result outlives the picture and the box opens after
    // the picture has gone.
    plat::LaunchResult r;
    {
        // The connecting picture stands for the launch alone: it would stand half drawn behind a box.
        SConnectingPicture picture(kConnectDeckBuilder, m_frame);
        // The password goes through the child's standard input only, never its command line.
        r = plat::LaunchProcess(GetForlanePath(), {login}, password + "\n");
    }
    if (!r.started) {
        MakeSquawkSentry(kLogSystem, plat::MB_OK) << MsgText("CantLaunchFL");
        return false;
    }
    return true;
}

std::string GetForlanePath() {
    if (!ForlanePathOverride().empty())
        return ForlanePathOverride();
    return GetProgramFolder() + "/Forlane";
}

void SetForlanePathForTest(const std::string& path) {
    ForlanePathOverride() = path;
}
