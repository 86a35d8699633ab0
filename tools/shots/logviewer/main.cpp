// orb_logviewer_shots <folder> <tag> [<golden book>]: writes a small log of a lockstep game (the registration
// with the chat server and its greeting, the launch and the challenge, the handshake, three turns and a
// concession), opens it in the log viewer's sheet as File > Open does, replays it to its end through Init
// Game and Execute, and writes what the screen shows of each page as "<folder>/logviewer-<page>-<tag>.png"
// (run under Xvfb; QT_SCALE_FACTOR=2 for the scaled shots). With a golden book each picture is compared with
// its entry (tools/golden/golden_book.h). The log lies in a folder of the same path on every machine
// (tools/golden/fixed_folder.h), which the Setup page shows. Exits non-zero when the sheet could not be
// shown, the replay did not reach the log's end, a box opened or a picture differs from its golden hash.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QWidget>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "kestrane/ksui/logviewer/sheet_log_viewer.h"
#include "kestrane/lockstep/lockstep_log.h"
#include "mirovane/mvlobby/challenge_clock.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "platform/loop/presenter.h"
#include "platform/ui/qt_ui.h"
#include "pombrel/ptcommservice/comm_testing.h"
#include "pombrel/ptcommservice/irc_journal.h"
#include "pombrel/ptcommservice/irc_login.h"
#include "pombrel/ptcommservice/transport_settings.h"
#include "pombrel/ptlog/logstream.h"
#include "tools/golden/fixed_folder.h"
#include "tools/golden/golden_book.h"

namespace {

constexpr int kTurns = 3;

std::vector<std::string> g_failures;
std::unique_ptr<shots::CGoldenCheck> g_golden;

// Runs Qt's events for a while. Not the program's loop: the replay's game puts a loop of its own in place.
void Pump(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

// What the client logged as it registered with the chat server before the game was launched: the
// handshake (NICK, the server's PING, PONG, PASS, USER) and the server's greeting. The client's challenge
// comes from the seeded scrambler; the USER line names a machine of its own, not the one the shot runs on.
std::string Registration() {
    PT::SeedScramblerRandom(2026);
    PT::CIrcLogin login;
    login.SetLogin({"alice", "alice", "secret", "Alice"});
    const std::string nick = login.MakeNickLine();
    const std::string ping =
        orbtest::ServerChallengeFor(nick.substr(nick.find(" :") + 2), orbtest::Filler(56));
    if (!login.AcceptChallenge(ping))
        return {};
    std::string text;
    auto add = [&text](const PT::RLio& record) {
        std::ostringstream line;
        line << "2026/12/16 11:59:58  ";
        PT::WriteLioRecord(line, record);
        text += line.str() + "\r\n";
    };
    add(PT::SCioIrcSend(nick));
    add(PT::SCioIrcParse("PING :" + ping));
    add(PT::SCioIrcSend(login.MakePongLine()));
    add(PT::SCioIrcSend(login.MakePassLine()));
    add(PT::SCioIrcSend("USER alice@somewhere 1002003(Linux-6.1)1280x1024 5eed1e55 :Alice"));
    for (const char* line :
         {"002 alice :Your host is [chat.orbhold.test], running version orbchat-1.2",
          "375 alice :- chat.orbhold.test Message of the day", "372 alice :- Welcome to the realms.",
          "372 alice :- Ranked games start at the top of the hour.", "376 alice :End of MOTD"})
        add(PT::SCioIrcParse(line));
    return text;
}

// The ranked challenge bob made in the realm Vale and alice accepted, as the client logs it at the launch.
std::string ChallengeRecord() {
    auto challenge = MV::SChallengeData::NewChallenge("bob", "Vale", "#Vale", 3);
    challenge->m_gameKind = 2;
    challenge->m_mapKind = 3;
    MV::SetClockKind(challenge->m_clock, MV::kClockChess);
    // Half an hour a side, ten seconds more a turn.
    std::istringstream clock("1800+10");
    challenge->m_clock->ReadText(clock);
    challenge->SetPlaying();
    std::ostringstream line;
    line << "2026/12/16 12:00:00  ";
    PT::WriteLioRecord(line, *challenge);
    return line.str() + "\r\n";
}

// The game window of the replay: it starts when Init Game launches the replay and sets itself up with the
// sheet.
struct SReplayLaunch : ILogViewerLaunch {
    SReplayLaunch(CSheetLogViewer& sheet, CLogReplayClient& client) : sheet(sheet), client(client) {}
    bool LaunchReplay(MV::SServerPlayData&, MV::SChallengeData&, const std::string&) override {
        sheet.SetUpGame(client);
        return true;
    }
    CSheetLogViewer& sheet;
    CLogReplayClient& client;
};

void Grab(CSheetLogViewer& sheet, const std::string& folder, const std::string& page,
          const std::string& tag) {
    QWidget* w = sheet.Widget();
    w->raise();
    Pump(400);
    const std::string entry = "logviewer-" + page + "-" + tag;
    auto grabNow = [w] {
        return w->screen()->grabWindow(0, w->x(), w->y(), w->width(), w->height()).toImage();
    };
    QImage shot = grabNow();
    // A loaded machine may not have finished painting: a picture that differs is grabbed again a few times.
    for (int again = 0; again < 4 && g_golden && !shot.isNull() && !g_golden->Matches(entry, shot); ++again) {
        Pump(400);
        shot = grabNow();
    }
    const std::string file = folder + "/" + entry + ".png";
    if (shot.isNull() || !shot.save(QString::fromStdString(file), "PNG")) {
        g_failures.push_back(page + ": cannot write " + file);
        return;
    }
    std::printf("orb_logviewer_shots: %s\n", file.c_str());
    if (g_golden) {
        const std::string failure = g_golden->Check(entry, shot, file);
        if (!failure.empty())
            g_failures.push_back(failure);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: orb_logviewer_shots <folder> <tag> [<golden book>]\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::string tag = argv[2];
    if (argc > 3)
        g_golden = std::make_unique<shots::CGoldenCheck>(argv[3]);
    QApplication qt(argc, argv);
    // A caret that blinks would make two shots of one page differ.
    QApplication::setCursorFlashTime(0);
    plat::QtEventLoop loop;
    plat::EventLoopScope scope(loop);
    plat::ScriptedPresenter boxes;
    plat::PresenterScope boxScope(boxes);
    PT::TheLogStream().SetThreshold(kLogSystem);

    const SLockstepLog log = RecordLockstepLog(7, kTurns);
    if (log.recording.redDigests.size() != static_cast<size_t>(kTurns)) {
        std::fprintf(stderr, "orb_logviewer_shots: the game left step\n");
        return 1;
    }
    // Held while the sheet shows it: other runs on the machine use the same path.
    const shots::CFixedFolder logFolder("Logs");
    if (!logFolder.Ok()) {
        std::fprintf(stderr, "orb_logviewer_shots: %s\n", logFolder.Error().c_str());
        return 1;
    }
    const std::string path = logFolder.Path() + "/orbhold_log03.txt";
    const std::string registration = Registration();
    if (registration.empty()) {
        std::fprintf(stderr, "orb_logviewer_shots: the registration lines could not be made\n");
        return 1;
    }
    // The client logs the challenge right after the launch record, its first line.
    const size_t launchEnd = log.text.find("\r\n") + 2;
    if (!(std::ofstream(path, std::ios::binary) << registration << log.text.substr(0, launchEnd)
                                                << ChallengeRecord() << log.text.substr(launchEnd))) {
        std::fprintf(stderr, "orb_logviewer_shots: cannot write %s\n", path.c_str());
        return 1;
    }

    {
        CSheetLogViewer sheet;
        CLogReplayClient client({log.recording.groups});
        client.m_onTurnStart = [&sheet] { return sheet.Pages().Engine().SnoopLog(); };
        SReplayLaunch launch(sheet, client);
        sheet.SetLaunch(&launch);
        sheet.SetFileChooser([&path](bool multiple) {
            return multiple ? std::vector<std::string>{} : std::vector<std::string>{path};
        });
        sheet.Widget()->show();
        sheet.OnFileOpen();
        Grab(sheet, folder, "setup", tag);

        // The replay run to the log's end: the report holds every turn and the result.
        sheet.SetCurrentPage(1);
        sheet.OnInitGame();
        sheet.Field(CSheetLogViewer::kTargetTurn)->setText("99");
        sheet.OnExecute();
        for (int i = 0; i < 200 && !sheet.Button(CSheetLogViewer::kReturn)->isEnabled(); ++i)
            Pump(10);
        if (!sheet.Button(CSheetLogViewer::kReturn)->isEnabled())
            g_failures.push_back("replay: the log's end was not reached");
        Grab(sheet, folder, "replay", tag);

        sheet.SetCurrentPage(2);
        Grab(sheet, folder, "server", tag);
        sheet.SetCurrentPage(3);
        Grab(sheet, folder, "protocol", tag);
        sheet.ForgetGame();
    }
    for (const auto& box : boxes.Boxes())
        g_failures.push_back("a box opened: " + box.text);
    if (g_golden) {
        const std::string failure = g_golden->Finish();
        if (!failure.empty())
            g_failures.push_back(failure);
    }
    for (const std::string& failure : g_failures)
        std::fprintf(stderr, "orb_logviewer_shots: %s\n", failure.c_str());
    return g_failures.empty() ? 0 : 1;
}
