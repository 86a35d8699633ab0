// The lobby probe as a program: the real lobby client (mediator, places, persons, local chat, challenge
// machine) over the real transport, without a screen, driven by commands on standard input, one per line,
// reporting on standard output, one event per line. Tests start one per player against the chat server,
// because the dispatcher is one per process. A launched game ends at its records ("launch ...", "play ..."):
// the headless game client takes the launch descriptor from there.
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <unistd.h>

#include <deque>
#include <iostream>
#include <sstream>
#include <string>

#include "mirovane/mvlobby/lobby_probe.h"
#include "platform/loop/presenter.h"
#include "platform/net/socket/qt_stream_socket.h"
#include "platform/ui/qt_ui.h"
#include "pombrel/pblobby/local_chat.h"
#include "pombrel/pblobby/local_data.h"
#include "pombrel/ptcommservice/irc_reconn.h"
#include "pombrel/ptcommservice/irc_socket.h"
#include "pombrel/ptdata/program_identity.h"
#include "pombrel/ptinfoservice/info_server.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/ptmessageservice/dispatcher.h"

namespace {

// std::endl flushes after the line, so a test reading through a pipe sees the event at once and
// not when a buffer fills.
void Print(const std::string& line) {
    std::cout << line << std::endl;
}

// Launched games are reported with both records' essentials, then with the launch descriptor as the
// headless game client takes it ("play <descriptor>"), so that the game goes on in that program.
class CPrintLaunch : public MV::ILaunchSink {
public:
    // For alice playing blue against bob on #gc7, with bob in the challenge's m_sl, the first
    // record is "launch alice bob #gc7 blue bob"; a missing challenge puts "-" in the last place.
    // The challenge is taken by value and deleted on return.
    bool LaunchGame(std::unique_ptr<MV::SChallengeData> challenge, const MV::SServerPlayData& play) override {
        Print("launch " + play.m_localName + " " + play.m_opponentName + " " + play.m_channel + " " +
              (play.m_localIsRed ? "red" : "blue") + " " + (challenge ? challenge->m_sl : std::string("-")));
        std::ostringstream descriptor;
        play.WriteBody(descriptor);
        Print("play " + descriptor.str());
        return true;
    }
};

// Boxes are answered at once and reported.
class CProbePresenter : public plat::ScriptedPresenter {
public:
    // Printed before the base class picks the answer, so the box comes ahead of whatever that
    // answer sets off.
    int AppBox(const std::string& text, uint32_t style) override {
        Print("box " + text);
        return plat::ScriptedPresenter::AppBox(text, style);
    }
    int PlainBox(const std::string& text, const std::string& caption, uint32_t style) override {
        Print("box " + text);
        return plat::ScriptedPresenter::PlainBox(text, caption, style);
    }
};

// The main window: it runs the renewal of a lost connection when the observer asks for it.
class CProbeMain : public plat::MessageTarget {
public:
    // Messages reach this object because main makes it the loop's main target. The static_cast
    // checks nothing: the registered observer must be a CCommIrcReconn.
    plat::LRESULT HandleMessage(plat::MsgId msg, plat::WPARAM, plat::LPARAM) override {
        if (msg == PT::kMsgRenewConnection) {
            auto* observer = static_cast<PT::CCommIrcReconn*>(PT::GetIrcReconn());
            Print("renewed " + std::to_string(observer->Reconnect()));
        }
        return 0;
    }
};

// The lobby screen enters its realm again once the realm list is back after a reconnection.
class CReenteringProbe : public MV::CLobbyProbe {
public:
    using MV::CLobbyProbe::CLobbyProbe;
    // Recognises a reconnection by the exact chat line, which arrives as the speaker with an empty
    // text; if that wording changes, the realm is no longer entered again. The list flag is reset
    // because a list received before this moment belongs to the lost connection.
    void ShowChatLine(const std::string& speaker, const std::string& text, PT::COLORREF colour) override {
        MV::CLobbyProbe::ShowChatLine(speaker, text, colour);
        if (speaker == "Reconnected to Lobby." && text.empty()) {
            m_reconnected = true;
            m_listBack = false;
        }
    }
    // Just notes that the list has come. Entering is left to ReenterWhenBack, since this call is
    // made while server traffic is being handled.
    void SetRealmList(const PT::PlaceList& list) override {
        MV::CLobbyProbe::SetRealmList(list);
        m_listBack = true;
    }
    // Called from the event loop, outside the server's traffic.
    void ReenterWhenBack() {
        // The list of the first login sets m_listBack alone, so nothing happens then; a
        // reconnection followed by a new list sets both.
        if (!m_reconnected || !m_listBack)
            return;
        // Cleared before the attempt, so one reconnection leads to at most one attempt, even if
        // entering fails.
        m_reconnected = false;
        if (!GetEnteredTitle().empty())
            Print(std::string("reentering ") + (EnterRealm(GetEnteredTitle()) ? "1" : "0"));
    }

private:
    bool m_reconnected = false;
    bool m_listBack = false;
};

// Turns standard input into lobby commands. Feed cuts the text into lines and posts a message,
// HandleMessage runs the queued lines in order, and Report prints what the lobby has shown since
// the last time, both after a command and from main's timer.
class CProgram : public plat::MessageTarget {
public:
    explicit CProgram(std::string folder) : m_probe(&m_launch, std::move(folder)) {}

    plat::LRESULT HandleMessage(plat::MsgId, plat::WPARAM, plat::LPARAM) override {
        // A command may run the event loop, as "wait" does, and a message delivered then must not
        // start the next command inside the current one. Nothing is lost by returning: the outer
        // loop checks the queue again after its command.
        if (m_busy)
            return 0;
        m_busy = true;
        while (!m_commands.empty() && !m_done) {
            // Copied and removed before it runs, because Feed can append to the queue meanwhile.
            const std::string command = m_commands.front();
            m_commands.pop_front();
            Run_(command);
            Report();
        }
        m_busy = false;
        // Quits after the last command has been reported; lines queued behind "exit" are not run.
        if (m_done)
            QCoreApplication::quit();
        return 0;
    }
    // Input comes in arbitrary pieces, so an unfinished line waits in m_partial. "ent" followed by
    // "er Vale\nfs" queues "enter Vale" and keeps "fs" for the next call.
    void Feed(const std::string& text) {
        m_partial += text;
        for (size_t lf; (lf = m_partial.find('\n')) != std::string::npos;) {
            m_commands.push_back(m_partial.substr(0, lf));
            m_partial.erase(0, lf + 1);
        }
        // Posted, not run here, so commands run from the loop and not inside the input callback.
        // With no complete line the handler finds the queue empty.
        plat::TheEventLoop().Post(this, plat::WM_USER, 0, 0);
    }
    // The leading newline completes a last line that had none, so it still runs before "exit". If
    // nothing was pending it gives an empty command, which Run_ ignores.
    void Finish() { Feed("\nexit\n"); }

    // What the lobby showed since the last report: chat lines, and who is in the realm.
    void Report() {
        const std::vector<std::string>& lines = m_probe.Lines();
        for (; m_reported < lines.size(); ++m_reported)
            Print("line " + lines[m_reported]);
        // Done before the persons are read, so the list below reflects the attempt.
        m_probe.ReenterWhenBack();
        std::string persons;
        for (const std::string& nick : m_probe.Persons())
            persons += " " + nick;
        // Compares the joined names, so a change of order is reported as well. When the last
        // person goes, a bare "persons" is printed.
        if (persons != m_persons) {
            m_persons = persons;
            Print("persons" + persons);
        }
    }

private:
    // The first word picks the branch and the branch reads the rest from the same stream. The
    // mediator may be null, so branches that use it check first.
    void Run_(const std::string& command) {
        std::istringstream in(command);
        std::string verb;
        in >> verb;
        PT::CLobbyMediator* mediator = m_probe.GetMediator();
        if (verb == "set") {
            std::string what;
            int64_t ms = 0;
            in >> what >> ms;
            if (what == "retry")
                PT::CCommIrcReconn::SetRetryIntervalMs(ms);
        } else if (verb == "connect") {
            unsigned port = 0;
            PT::SIrcLoginInfo login;
            in >> port >> login.nick >> login.password;
            login.userName = login.nick;
            login.realName = "probe";
            // Emptied first, so a second "connect" uses the new port and not the earlier one.
            PT::ClearServers(PT::eServerLobby);
            PT::AddServer(PT::eServerLobby, "127.0.0.1:" + std::to_string(port));
            Print(std::string("started ") + (m_probe.Start(login) ? "1" : "0"));
        } else if (verb == "realms") {
            std::string titles;
            // Joined with "|" because a title may contain spaces.
            for (const auto& [title, place] : m_probe.Realms())
                titles += (titles.empty() ? "" : "|") + title;
            Print("realms " + titles);
        } else if (verb == "enter") {
            std::string title;
            // Takes the rest of the line, so a title of several words stays whole.
            std::getline(in >> std::ws, title);
            Print(std::string("entering ") + (m_probe.EnterRealm(title) ? "1" : "0"));
        } else if (verb == "person") {
            std::string nick;
            in >> nick;
            const PT::CPerson* person =
                mediator ? mediator->GetLocalData()->GetPersonManager().Find(nick) : nullptr;
            if (person == nullptr) {
                Print("person " + nick + " none");
            } else {
                std::ostringstream out;
                // The brag is free text and therefore comes last, where its spaces cannot be
                // mistaken for field breaks.
                out << "person " << nick << " " << person->GetBadge() << " " << person->GetStats().rating
                    << " " << person->GetStats().RankTitle() << " " << person->GetBrag();
                Print(out.str());
            }
        } else if (verb == "select") {
            std::string nick;
            in >> nick;
            Print(std::string("selected ") + (m_probe.Select(nick) ? "1" : "0"));
        } else if (verb == "say" || verb == "whisper") {
            std::string text;
            std::getline(in >> std::ws, text);
            if (mediator) {
                PT::CLocalChat& chat = mediator->GetLocalData()->GetLocalChat();
                // Set at each command, so a whisper does not leave the next "say" in whisper mode.
                chat.SetMode(verb == "say" ? PT::kChatAll : PT::kChatWhisper, true);
                m_probe.Say(text);
            }
        } else if (verb == "brag") {
            std::string text;
            std::getline(in >> std::ws, text);
            PT::CPerson* local = mediator ? mediator->GetLocalPerson() : nullptr;
            // 0 stands for three cases: no mediator, no local person, or a brag that SendBrag
            // refused.
            Print(std::string("bragged ") + (local && local->SendBrag(text) ? "1" : "0"));
        } else if (verb == "compose" || verb == "ponder") {
            // Scripts the answer of a dialog still to come, so "compose" belongs before
            // "challenge". std::hex applies to the options alone: "compose 1 250 1f" means a delay
            // of 250 ms and options of 31.
            MV::SDialogAnswer answer;
            in >> answer.code >> answer.delayMs >> std::hex >> answer.options;
            if (verb == "compose")
                m_probe.ScriptCompose(answer);
            else
                m_probe.ScriptPonder(answer);
        } else if (verb == "challenge") {
            m_probe.Challenge();
        } else if (verb == "fsm") {
            Print("fsm " + (m_probe.GetFsm() ? m_probe.GetFsm()->GetStatusText() : std::string("none")));
        } else if (verb == "names") {
            if (mediator)
                mediator->SendChatText("#games");
        } else if (verb == "wait") {
            int64_t ms = 0;
            in >> ms;
            // Later commands stay queued until this returns; m_busy holds off messages that arrive
            // in between.
            plat::TheEventLoop().Wait(ms);
        } else if (verb == "echo") {
            std::string text;
            std::getline(in >> std::ws, text);
            // Commands run in order, so the echoed text tells a test that the ones before it are
            // done.
            Print(text);
        } else if (verb == "exit") {
            m_probe.Stop();
            m_done = true;
        } else if (!verb.empty()) {
            Print("unknown " + verb);
        }
    }

    // Declared before the probe, which is given its address, so it is built earlier and destroyed
    // later.
    CPrintLaunch m_launch;
    CReenteringProbe m_probe;
    std::deque<std::string> m_commands;
    std::string m_partial;
    size_t m_reported = 0;
    std::string m_persons;
    bool m_busy = false;
    bool m_done = false;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    plat::QtEventLoop loop;
    plat::EventLoopScope scope(loop);
    plat::UseQtStreamSockets();
    // The product's name and version: the product channel and the realms' version filter need them.
    LoadVersionInfo();
    std::string folder = ".";
    // Options come in pairs of name and value. A last name without a value is skipped, and so is a
    // pair with an unknown name.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--folder") {
            folder = argv[i + 1];
        } else if (option == "--log") {
            PT::TheLogStream().SetFileName("lobby-probe", argv[i + 1]);
            PT::TheLogStream().SetThreshold(kLogDetail);
        }
    }
    // Installed before the program is built, so boxes raised by the probe are printed from the
    // start.
    CProbePresenter presenter;
    plat::PresenterScope presenterScope(presenter);
    CProbeMain mainWindow;
    loop.SetMainTarget(&mainWindow);
    CProgram program(folder);
    QTimer reports;
    // Shows events that arrive between commands, such as another player's chat, within about 20
    // ms.
    QObject::connect(&reports, &QTimer::timeout, [&] { program.Report(); });
    reports.start(20);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        // End of input and a read error both end the program, after the commands already queued.
        if (n <= 0) {
            // A descriptor at its end stays readable, so the notifier would otherwise fire again
            // and again.
            input.setEnabled(false);
            program.Finish();
            return;
        }
        program.Feed(std::string(buffer, static_cast<size_t>(n)));
    });
    // Printed once the input is connected, so a test can wait for it before sending commands.
    Print("ready");
    app.exec();
    PT::GetDispatcher()->Close();
    return 0;
}
