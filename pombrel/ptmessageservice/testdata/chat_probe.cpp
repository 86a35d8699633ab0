// A chat client for the tests: the real transport (socket on QtNetwork, dispatcher, game-message pieces,
// renewal, reconnection exchange) driven by commands on standard input, one per line, reporting what
// happens on standard output, one event per line. Tests start two or more of these against the chat server,
// because the dispatcher is one per process.
#include <QCoreApplication>
#include <QSocketNotifier>

#include <unistd.h>

#include <deque>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/loop/presenter.h"
#include "platform/net/socket/qt_stream_socket.h"
#include "platform/ui/qt_ui.h"
#include "pombrel/ptcommservice/irc_reconn.h"
#include "pombrel/ptcommservice/irc_socket.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/ptmessageservice/dispatcher.h"
#include "pombrel/ptmessageservice/reconn_agent.h"
#include "pombrel/ptwire/game_messages.h"

namespace {

// The endl flushes each event, so a test reading through a pipe sees it at once and not when a
// buffer fills.
void Say(const std::string& line) {
    std::cout << line << std::endl;
}

// Lines n1 and n2 give n1|n2. The separator depends on the text so far, so an empty first line
// leaves no mark.
std::string Joined(const YDStringList& list) {
    std::string out;
    for (const std::string& line : list)
        out += (out.empty() ? "" : "|") + line;
    return out;
}

// Reports what the reconnection exchange tells a game. Only SetWaiting changes the flag: losing
// the opponent raises it, while the other callbacks print their line and leave it as it is.
class CProbeReconn : public PT::IDispReconn {
public:
    bool IsWaiting() override { return m_waiting; }
    void SetWaiting(bool waiting) override {
        // Only a change is printed, so a second SetWaiting(true) during one wait adds no line.
        if (waiting != m_waiting)
            Say(std::string("waiting ") + (waiting ? "1" : "0"));
        m_waiting = waiting;
    }
    void OnOpponentLost(const std::string& name, int seconds) override {
        Say("opponent-lost " + name + " " + std::to_string(seconds));
        SetWaiting(true);
    }
    void OnWaitExpired() override { Say("wait-expired"); }
    void OnOpponentBack() override { Say("opponent-back"); }
    void OnOpponentRejoined() override { Say("opponent-rejoined"); }
    void OnGameOver() override { Say("game-over"); }

private:
    bool m_waiting = false;
};

// Plays the part of the game: it reports the traffic it is registered for, rejoins after a
// renewal, reports the opponent's loss, and can stay inside a handler or close the connection from
// one.
class CProbeAgent : public PT::JDispAgent {
public:
    // The -1 stands for no type until the box command sets one; releaseType works the same way.
    int boxType = -1;
    int boxMs = 0;
    int releaseType = -1;
    // While this is empty, nobody's PART or QUIT counts as the loss of an opponent.
    std::string peer;

    CProbeAgent() {
        using I = void (CProbeAgent::*)(const PT::CIrcMessage&);
        using G = void (CProbeAgent::*)(const YDStringList&, int);
        using P = void (CProbeAgent::*)(const PT::CIrcPrivMsg&);
        m_irc.push_back(std::make_unique<PT::SDispRegServ>(1, PT::ToDispHandler<I>(&CProbeAgent::OnWelcome)));
        for (int n : {404, 471, 473, 461})
            m_irc.push_back(
                std::make_unique<PT::SDispRegServ>(n, PT::ToDispHandler<I>(&CProbeAgent::OnNumeric)));
        for (const char* c : {"JOIN", "PART", "QUIT", "NOTICE", "KILL"})
            m_irc.push_back(
                std::make_unique<PT::SDispRegNick>(c, PT::ToDispHandler<I>(&CProbeAgent::OnCommand)));
        for (const char* v : {"SAY", "PLAY"})
            m_irc.push_back(
                std::make_unique<PT::SDispRegPriv>(v, PT::ToDispHandler<P>(&CProbeAgent::OnPriv)));
        // Every game message a client sends or the referee relays (the 99x are the client's own).
        for (const PT::SGameMsgKind& kind : PT::kGameMsgKinds)
            if (kind.number > kMsgNone && kind.number < kMsgOpponentLost)
                m_irc.push_back(std::make_unique<PT::SDispRegGmsg>(
                    static_cast<EnumMsgType>(kind.number), PT::ToDispHandler<G>(&CProbeAgent::OnGmsg)));
        // m_irc owns the rows and m_table lists them as plain pointers. Neither may change after
        // this, because the destructor unregisters the same range.
        for (const auto& e : m_irc)
            m_table.push_back(e.get());
        PT::RegisterDispTablePtrs(m_table.data(), m_table.data() + m_table.size(), this);
    }
    ~CProbeAgent() override {
        // The members are still alive in the destructor's body, so the rows exist until they are
        // unregistered.
        PT::UnregisterDispTablePtrs(m_table.data(), m_table.data() + m_table.size(), this);
    }

    void InvokeIrc(PT::DispHandler h, const PT::CIrcMessage& m) override {
        (this->*PT::DispHandlerAs<void (CProbeAgent::*)(const PT::CIrcMessage&)>(h))(m);
    }
    void InvokePriv(PT::DispHandler h, const PT::CIrcPrivMsg& m) override {
        (this->*PT::DispHandlerAs<void (CProbeAgent::*)(const PT::CIrcPrivMsg&)>(h))(m);
    }
    void InvokeGmsg(PT::DispHandler h, const YDStringList& m, int side) override {
        (this->*PT::DispHandlerAs<void (CProbeAgent::*)(const YDStringList&, int)>(h))(m, side);
    }

    void OnWelcome(const PT::CIrcMessage&) {
        Say("welcome");
        // With no channel set this is a plain login and only the welcome is reported. Otherwise
        // the join must succeed before 992 is posted, since that message is for the opponent in
        // the channel.
        if (!PT::GetDispatcher()->GetChannel().empty() && PT::GetDispatcher()->JoinChannel()) {
            Say("rejoined");
            PT::PostReconnected();
        }
    }
    void OnNumeric(const PT::CIrcMessage& m) {
        Say("numeric " + std::to_string(m.GetNumeric()) + " " + m.GetTrailing().GetText());
    }
    void OnCommand(const PT::CIrcMessage& m) {
        Say("command " + m.GetCommand() + " " + m.GetSenderNick() + " " + m.GetTrailing().GetText());
        // The nick is compared without regard to case. With peer bob this injects a 990 carrying
        // bob and 30 seconds, which CReconnAgent::OnLostMsg takes apart again.
        if ((m.GetCommand() == "PART" || m.GetCommand() == "QUIT") && !peer.empty() &&
            PT::EqualsNoCase(m.GetSenderNick(), peer))
            PT::InjectOpponentLost(peer, 30);
    }
    void OnPriv(const PT::CIrcPrivMsg& m) {
        Say("priv " + m.GetSenderNick() + " " + m.GetVerb() + " " + m.GetRest().GetText());
    }
    void OnGmsg(const YDStringList& m, int side) {
        // A message of type 4 from side 0 with sequence number 7 and lines a and b prints "gmsg 4
        // 0 7 a|b".
        Say("gmsg " + std::to_string(m.GetType()) + " " + std::to_string(side) + " " +
            std::to_string(PT::GetSeq(m)) + " " + Joined(m));
        // The handler does not return until the wait is over, so whatever is printed between
        // box-open and box-closed happened while this message was still being handled.
        if (m.GetType() == boxType) {
            Say("box-open");
            plat::TheEventLoop().Wait(boxMs);
            Say("box-closed");
        }
        // Closes the connection from inside the handler. If the type is also boxType, this happens
        // after the box has closed.
        if (m.GetType() == releaseType) {
            PT::GetDispatcher()->Close();
            Say("released");
        }
    }

private:
    std::vector<std::unique_ptr<PT::IDispRegister>> m_irc;
    std::vector<const PT::IDispRegister*> m_table;
};

// Boxes are answered at once and reported.
class CProbePresenter : public plat::ScriptedPresenter {
public:
    int AppBox(const std::string& text, uint32_t style) override {
        Say("box " + text);
        return plat::ScriptedPresenter::AppBox(text, style);
    }
    int PlainBox(const std::string& text, const std::string& caption, uint32_t style) override {
        Say("box " + text);
        return plat::ScriptedPresenter::PlainBox(text, caption, style);
    }
};

// The main window: it runs the renewal when the observer asks for it.
class CProbeMain : public plat::MessageTarget {
public:
    plat::LRESULT HandleMessage(plat::MsgId msg, plat::WPARAM, plat::LPARAM) override {
        // The request is printed before Reconnect runs, so a test can tell a renewal that failed
        // from one that was never asked for.
        if (msg == PT::kMsgRenewConnection) {
            Say("renew-request");
            auto* observer = static_cast<PT::CCommIrcReconn*>(PT::GetIrcReconn());
            Say("renewed " + std::to_string(observer->Reconnect()));
        }
        return 0;
    }
};

YDStringList MakeList(int type, bool scramble, const std::vector<std::string>& lines) {
    YDStringList list(type);
    list.SetTransportFlag(scramble ? 1 : 0);
    for (const std::string& line : lines)
        list << line;
    return list;
}

// Runs the commands one at a time from the event loop. Feed cuts the input into lines, queues them
// and posts a message to this object; HandleMessage then empties the queue through Run_.
class CProbe : public plat::MessageTarget {
public:
    CProbeAgent agent;

    plat::LRESULT HandleMessage(plat::MsgId, plat::WPARAM, plat::LPARAM) override {
        // A command such as wait runs the event loop again, and input read meanwhile posts another
        // message here. That nested call must return at once, or a new command would run in the
        // middle of the current one; the outer loop picks it up afterwards.
        if (m_busy)
            return 0;
        m_busy = true;
        while (!m_commands.empty() && !m_done) {
            const std::string command = m_commands.front();
            // The command leaves the queue before it runs, because hold takes the next one from
            // the front itself.
            m_commands.pop_front();
            Run_(command);
        }
        m_busy = false;
        if (m_done)
            QCoreApplication::quit();
        return 0;
    }
    void Feed(const std::string& text) {
        m_partial += text;
        // Input may be cut anywhere: "join #ro" followed by "om\nstate\n" queues "join #room" and
        // "state". A tail without a newline waits in m_partial.
        for (size_t lf; (lf = m_partial.find('\n')) != std::string::npos;) {
            m_commands.push_back(m_partial.substr(0, lf));
            m_partial.erase(0, lf + 1);
        }
        plat::TheEventLoop().Post(this, plat::WM_USER, 0, 0);
    }
    // The end of the input ends the probe after the commands already given.
    void Finish() { Feed("\nexit\n"); }

private:
    // Arguments are split at white space, and a number left out of a command keeps its starting
    // value, which is 0 for the local ones.
    void Run_(const std::string& command) {
        std::istringstream in(command);
        std::string verb;
        in >> verb;
        PT::IDispatcher* d = PT::GetDispatcher();
        if (verb == "set") {
            std::string what;
            int64_t ms = 0;
            in >> what >> ms;
            if (what == "regwait")
                PT::CIrcSocket::SetRegistrationWaitMs(ms);
            else if (what == "retry")
                PT::CCommIrcReconn::SetRetryIntervalMs(ms);
        } else if (verb == "connect") {
            unsigned port = 0;
            PT::SIrcLoginInfo login;
            in >> port >> login.nick >> login.password;
            login.userName = login.nick;
            login.realName = "probe";
            // A result of 0 is success; the tests then expect the line "connect 0 " with an empty
            // error text after the space.
            const int r = d->Connect(PT::CInfoServer("127.0.0.1", port), login);
            auto* socket = static_cast<PT::CIrcDispatcher*>(d)->GetSocket();
            Say("connect " + std::to_string(r) + " " + d->GetErrorText());
            if (r == 0 && socket != nullptr)
                Say("key " + socket->GetKeyText().substr(0, 16));
        } else if (verb == "join") {
            std::string channel;
            in >> channel;
            // Joining puts the mode back to 0, so a mode command takes effect for a channel only
            // when given after the join.
            d->SetQuiesceMode(0);
            Say(std::string("joined ") + (d->Join(channel) ? "1" : "0"));
        } else if (verb == "peer") {
            in >> agent.peer;
            // The dispatcher and the agent each need the name; the agent uses its copy to notice
            // the opponent leaving.
            d->SetGamePeer(agent.peer);
        } else if (verb == "mode") {
            int mode = 0;
            in >> mode;
            d->SetQuiesceMode(mode);
        } else if (verb == "box") {
            in >> agent.boxType >> agent.boxMs;
        } else if (verb == "release") {
            in >> agent.releaseType;
        } else if (verb == "post") {
            int type = 0, mode = 0, scramble = 0;
            in >> type >> mode >> scramble;
            std::vector<std::string> lines;
            // Each remaining word becomes a line of its own: "post 4 0 1 a b" sends type 4 in mode
            // 0, scrambled, with lines a and b.
            for (std::string w; in >> w;)
                lines.push_back(w);
            Say(std::string("posted ") +
                (d->PostGmsg(MakeList(type, scramble != 0, lines), mode) ? "1" : "0"));
        } else if (verb == "seq") {
            int type = 0, from = 0, to = 0, scramble = 0;
            in >> type >> from >> to >> scramble;
            bool ok = true;
            // PostGmsg stands before "&& ok" so that later messages are still tried after one
            // fails. "seq 4 1 5 0" posts n1 to n5 and prints a single result, 1 only if all were
            // accepted.
            for (int i = from; i <= to; ++i)
                ok = d->PostGmsg(MakeList(type, scramble != 0, {"n" + std::to_string(i)}), 0) && ok;
            Say(std::string("posted ") + (ok ? "1" : "0"));
        } else if (verb == "long") {
            int type = 0, length = 0, scramble = 0;
            in >> type >> length >> scramble;
            std::string line;
            // The letters repeat every 26, so length 28 ends in "zab" and a missing or misplaced
            // piece shows in the text. The lines start and end show that the neighbours arrived
            // whole.
            for (int i = 0; i < length; ++i)
                line += static_cast<char>('a' + i % 26);
            Say(std::string("posted ") +
                (d->PostGmsg(MakeList(type, scramble != 0, {"start", line, "end"}), 0) ? "1" : "0"));
        } else if (verb == "priv") {
            std::string target, privVerb, text;
            in >> target >> privVerb;
            // Skips the space before the text and takes the rest of the line, inner spaces
            // included.
            std::getline(in >> std::ws, text);
            Say(std::string("sent ") + (d->SendPriv(target, privVerb, text) ? "1" : "0"));
        } else if (verb == "raw") {
            std::string line;
            std::getline(in >> std::ws, line);
            Say(std::string("sent ") + (d->SendLine(line) ? "1" : "0"));
        } else if (verb == "quit") {
            Say(std::string("quit ") + (d->Quit() ? "1" : "0"));
        } else if (verb == "close") {
            Say(std::string("closed ") + (d->Close() ? "1" : "0"));
        } else if (verb == "state") {
            auto* socket = static_cast<PT::CIrcDispatcher*>(d)->GetSocket();
            Say("state " +
                (socket != nullptr ? PT::GetSocketStateName(socket->GetState()) : std::string("none")));
        } else if (verb == "wait") {
            int64_t ms = 0;
            in >> ms;
            // Commands fed during the wait are queued and run after it, since m_busy is still set.
            plat::TheEventLoop().Wait(ms);
        } else if (verb == "hold") {
            // A client busy elsewhere: nothing of its connection is read until the next command comes, which
            // runs at once, before the connection's news.
            Say("holding");
            std::string next;
            if (!m_commands.empty()) {
                next = m_commands.front();
                m_commands.pop_front();
            } else {
                // Feed may already have read the beginning of the next command. With "se" in
                // m_partial, the reads below add "q 4 1 5 0"; without the swap the beginning would
                // be lost to this command and spoil a later one.
                next.swap(m_partial);
                // The read blocks the whole process, which keeps the event loop still. It takes
                // one byte at a time so that nothing beyond the newline is consumed, as Feed would
                // never see it.
                for (char c = 0; ::read(STDIN_FILENO, &c, 1) == 1 && c != '\n';)
                    next += c;
            }
            // Called directly and not queued, so the event loop gets no turn between hold and this
            // command.
            Run_(next);
        } else if (verb == "echo") {
            std::string text;
            std::getline(in >> std::ws, text);
            Say(text);
        } else if (verb == "exit") {
            // HandleMessage sees the flag after this command, leaves the rest of the queue unrun
            // and quits the application.
            m_done = true;
        } else if (!verb.empty()) {
            Say("unknown " + verb);
        }
    }

    std::deque<std::string> m_commands;
    std::string m_partial;
    bool m_busy = false;
    bool m_done = false;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    plat::QtEventLoop loop;
    plat::EventLoopScope scope(loop);
    plat::UseQtStreamSockets();
    if (argc > 2 && std::string(argv[1]) == "--log") {
        PT::TheLogStream().SetFileName("probe", argv[2]);
        PT::TheLogStream().SetThreshold(kLogDetail);
    }
    CProbePresenter presenter;
    plat::PresenterScope presenterScope(presenter);
    CProbeMain mainWindow;
    loop.SetMainTarget(&mainWindow);
    CProbeReconn reconn;
    // The observer is in place before any command can run, because input is read only once
    // app.exec starts.
    PT::SetDispReconn(&reconn);
    CProbe probe;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            // At the end of input the descriptor stays readable, so the notifier would fire
            // without end if left on. Finish then completes a last line that had no newline and
            // adds exit.
            input.setEnabled(false);
            probe.Finish();
            return;
        }
        probe.Feed(std::string(buffer, static_cast<size_t>(n)));
    });
    // Printed once everything is set up, so a test can wait for it before sending commands.
    Say("ready");
    app.exec();
    // The connection closes while the observer, the presenter and the agent still exist to be
    // called. The observer is then withdrawn before reconn goes out of scope.
    PT::GetDispatcher()->Close();
    PT::SetDispReconn(nullptr);
    return 0;
}
