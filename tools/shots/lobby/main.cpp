// orb_lobby_shots <folder> <tag> [<golden book>]: starts the client on the build's home with a recorded chat
// transport, shows the screens before the lobby ("<folder>/screen-<name>-<tag>.png"), fills the lobby with
// realms, persons and chat as the server would, and writes what the screen shows of the lobby and of the two
// challenge dialogs as "<folder>/lobby-<name>-<tag>.png", of the game's terms (a ranked and an unranked game)
// as "<folder>/dialog-game-terms-<kind>-<tag>.png" and of the launch progress window as
// "<folder>/dialog-launch-progress-<tag>.png" (run under Xvfb; QT_SCALE_FACTOR=2 for the scaled shots).
// With a golden book, each picture is compared with its entry (tools/golden/golden_book.h). Exits non-zero
// when a screen could not be shown, a box opened or a picture differs from its golden hash.
#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "kestrane/ksapp/ks_app.h"
#include "kestrane/ksapp/ks_doc.h"
#include "kestrane/ksapp/launch_progress.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/ksui/lobby/challenge_dialogs.h"
#include "kestrane/ksui/lobby/client_screens.h"
#include "kestrane/ksui/lobby/lobby_view.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "platform/ui/qt_ui.h"
#include "pombrel/pblobby/lobby_testing.h"
#include "pombrel/ptcommservice/irc_message.h"
#include "pombrel/ptinfoservice/info_server.h"
#include "tools/golden/golden_book.h"
#include "tools/golden/run_later.h"

namespace {

std::vector<std::string> g_failures;
std::unique_ptr<shots::CGoldenCheck> g_golden;

void Pump(int ms) {
    plat::TheEventLoop().Wait(ms);
}

void Grab(QWidget* w, const std::string& folder, const std::string& name, const std::string& tag,
          const std::string& prefix = "lobby-") {
    if (!w) {
        g_failures.push_back(name + ": no window");
        return;
    }
    w->raise();
    Pump(400);
    const std::string entry = prefix + name + "-" + tag;
    QPixmap shot = w->screen()->grabWindow(0, w->x(), w->y(), w->width(), w->height());
    // A loaded machine may not have finished painting: a picture that differs is grabbed again a few times.
    for (int again = 0; again < 4 && g_golden && !shot.isNull() && !g_golden->Matches(entry, shot.toImage());
         ++again) {
        Pump(400);
        shot = w->screen()->grabWindow(0, w->x(), w->y(), w->width(), w->height());
    }
    const std::string file = folder + "/" + prefix + name + "-" + tag + ".png";
    if (shot.isNull() || !shot.save(QString::fromStdString(file), "PNG")) {
        g_failures.push_back(name + ": cannot write " + file);
        return;
    }
    std::printf("orb_lobby_shots: %s\n", file.c_str());
    if (g_golden) {
        const std::string failure = g_golden->Check(entry, shot.toImage(), file);
        if (!failure.empty())
            g_failures.push_back(failure);
    }
}

using shots::CLater;

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: orb_lobby_shots <folder> <tag> [<golden book>]\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::string tag = argv[2];
    if (argc > 3)
        g_golden = std::make_unique<shots::CGoldenCheck>(argv[3]);
    QApplication qt(argc, argv);
    // A caret that blinks would make two shots of one screen differ.
    QApplication::setCursorFlashTime(0);
    plat::QtEventLoop loop;
    plat::EventLoopScope scope(loop);
    plat::ScriptedPresenter boxes;
    plat::PresenterScope boxScope(boxes);
    orbtest::WireRecorder wire;
    PT::SetDispatcher(&wire);
    PT::AddServer(PT::eServerLobby, "127.0.0.1:1");

    CKestraneApp app;
    CKestraneApp::SScreens screens = MakeClientScreens();
    RegisterScreenLayout();
    if (!app.InitInstance(std::move(screens))) {
        std::fprintf(stderr, "orb_lobby_shots: the program did not start\n");
        return 1;
    }
    app.GetDocument()->SetCredentials("alice", "pw", "Ready for a game");
    // The screens before the lobby, as the player meets them.
    const std::pair<int, const char*> pregame[] = {
        {kScreenSplash, "splash"}, {kScreenLogin, "login"}, {kScreenContents, "contents"}};
    for (const auto& [index, name] : pregame) {
        if (!app.GetSwapVwManager()->SwitchTo(index, true))
            g_failures.push_back(std::string(name) + ": not shown");
        else
            Grab(GetMainFrame() ? GetMainFrame()->Widget() : nullptr, folder, name, tag, "screen-");
    }
    if (!app.GetSwapVwManager()->SwitchTo(kScreenLobby, true)) {
        std::fprintf(stderr, "orb_lobby_shots: the lobby did not open\n");
        return 1;
    }
    auto* view = dynamic_cast<CKSLobbyView*>(app.GetSwapVwManager()->GetSwapVw(kScreenLobby));
    PT::CLobbyMediator* lobby = view ? view->GetMediator() : nullptr;
    if (!lobby) {
        std::fprintf(stderr, "orb_lobby_shots: no lobby\n");
        return 1;
    }
    PT::CPlaceManager& places = *lobby->GetPlaceManager();
    places.OnListStart(PT::CIrcMessage(":srv 321 alice Channel :Users"));
    places.OnListEntry(PT::CIrcMessage(":srv 322 alice #Vale 3 :Vale~A quiet valley~N,1,0,99999"));
    places.OnListEntry(PT::CIrcMessage(":srv 322 alice #Moor 1 :Moor~Open moorland~R,3,0,99999"));
    places.OnListEnd(PT::CIrcMessage(":srv 323 alice :End"));
    if (PT::CPlace* vale = lobby->GetCurrentPlace()) {
        const std::string c = vale->GetName();
        vale->OnWhoReply(
            PT::CIrcMessage(":srv 352 alice " + c + " u h srv bob H :0 0,1712,10/4/2/1,3,40,55,1/9,0,Bob"));
        vale->OnWhoReply(
            PT::CIrcMessage(":srv 352 alice " + c + " u h srv carol H :1 0,0,0/0/0/0,0,0,0,1/9,0,away"));
        vale->OnWhoReply(PT::CIrcMessage(":srv 352 alice " + c + " u h srv alice H :0 0,1500"));
        vale->OnWhoEnd(PT::CIrcMessage(":srv 315 alice " + c + " :End"));
    }
    view->ShowChatLine("bob", "Anyone for a ranked game on the Veldt?", RGB(230, 230, 160));
    view->ShowChatLine("carol", "<b>not bold</b> - peer text stays plain", RGB(160, 230, 230));
    view->UpdateStatus({{"Vale", "3 players"}, {"Moor", "1 player"}}, {{"", "dave vs erin"}}, 4);
    CLobbyListCtrl& list = view->GetPersonList();
    // Carol is away and muted: her row shows the state picture of both flags.
    if (PT::CPerson* carol = lobby->GetLocalData()->GetPersonManager().Find("carol")) {
        carol->SetStateBits(PT::kStateAway, true);
        carol->SetLocalFlags(PT::kLocalMuted, true);
        list.UpdatePersonState(carol);
    }
    list.SelectRow(list.FindPerson(lobby->GetLocalData()->GetPersonManager().Find("bob")));
    view->Redraw();
    Grab(GetMainFrame() ? GetMainFrame()->Widget() : nullptr, folder, "view", tag);

    // The two dialogs on a ranked challenge between bob and alice.
    auto record = MV::SChallengeData::NewChallenge("bob", "Vale", "#Vale", 3);
    record->m_gameKind = 2;
    record->m_mapKind = 3;
    MV::SetClockKind(record->m_clock, 3);
    PT::CPerson* bob = lobby->GetLocalData()->GetPersonManager().Find("bob");
    PT::CPerson* alice = lobby->GetLocalPerson();
    const SStatsPair stats{alice ? &alice->GetStats() : nullptr, bob ? &bob->GetStats() : nullptr};
    {
        CChallengeComposeDlg compose(*record, stats, view);
        compose.CreateModeless(view);
        Grab(compose.Widget(), folder, "compose", tag);
        compose.DestroyWindow();
    }
    record->m_sl = "bob";
    record->m_state = MV::kChallengeCounter;
    {
        CChallengePonderDlg ponder(*record, stats, view);
        ponder.CreateModeless(view);
        Grab(ponder.Widget(), folder, "ponder", tag);
        ponder.DestroyWindow();
    }
    // The game's terms as the game menu shows them, once for a ranked and once for an unranked game: the
    // dialog runs modally, so it is pictured and ended from inside its own loop.
    for (const bool ranked : {true, false}) {
        const std::string name = ranked ? "game-terms-ranked" : "game-terms-unranked";
        MV::SChallengeData terms("bob", "Vale", "#Vale", ranked ? 3 : 1, 0);
        terms.m_allowedKind = ranked ? 3 : 1;
        terms.m_gameKind = ranked ? 2 : 1;
        // A chess clock of 30 minutes and 10 seconds a turn; a grace clock of 2 minutes.
        MV::SetClockKind(terms.m_clock, ranked ? 3 : 2);
        terms.m_clock->StoreTime(ranked ? 1800 : 120);
        terms.m_clock->StoreBonus(ranked ? 10 : 0);
        terms.SetPlaying();
        SPonderRun run;
        bool shown = false;
        CLater later([&] {
            for (plat::Window* child : view->Children())
                if (auto* dialog = dynamic_cast<CChallengePonderDlg*>(child)) {
                    shown = true;
                    Grab(dialog->Widget(), folder, name, tag, "dialog-");
                }
            if (run.end)
                run.end(1);
        });
        if (RunGameTermsDialog(terms, stats.mine, stats.theirs, view, run) != 1 || !shown)
            g_failures.push_back(name + ": not shown");
    }
    // The launch progress window as a game's start drives it, on a clock of the shot's own: two rows done,
    // the third running for 3 seconds so far.
    {
        std::time_t now = 1000;
        std::unique_ptr<plat::Window> window = CreateLaunchProgressWindow(nullptr);
        auto* progress = dynamic_cast<CMageProgressDlg*>(window.get());
        if (!progress) {
            g_failures.push_back("launch-progress: not created");
        } else {
            progress->SetClock([&now] { return now; });
            progress->SendMessage(WM_PROGRESS_RESET);
            progress->SendMessage(WM_PROGRESS_SHOW, 0, plat::SW_SHOW);
            progress->SendMessage(WM_PROGRESS_BEGIN, 0, 1);
            now += 2;
            progress->SendMessage(WM_PROGRESS_NEXT, 0, 2);
            now += 12;
            progress->SendMessage(WM_PROGRESS_NEXT, 0, 4);
            now += 3;
            progress->SendMessage(WM_PROGRESS_STEP);
            Grab(progress->Widget(), folder, "launch-progress", tag, "dialog-");
        }
    }
    app.ExitInstance();
    PT::SetDispatcher(nullptr);
    for (const auto& box : boxes.Boxes())
        g_failures.push_back("a box opened: " + box.text);
    if (g_golden) {
        const std::string failure = g_golden->Finish();
        if (!failure.empty())
            g_failures.push_back(failure);
    }
    for (const std::string& failure : g_failures)
        std::fprintf(stderr, "orb_lobby_shots: %s\n", failure.c_str());
    return g_failures.empty() ? 0 : 1;
}
