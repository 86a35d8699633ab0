// orbhold-headless: one client of a game between two people, without a screen. It logs in to the chat
// server, joins the game channel of its launch descriptor, runs the handshake, plays its turns with the
// seeded orders driver and prints a transcript on standard output, one event a line:
//   ready, connect <code>, state <RIPJ letters>, commence <seed>, turn <n> <digest>, gmsg <type> <sequence>,
//   box <caption>|<text>, dialog <text>, lobby, closed ...
// Boxes are answered from --answers (button ids in order; then each box's default answer). Standard input
// takes "concede", "offer-draw" and "exit" (end of input: exit).
//
//   orbhold-headless --launch "<local> <opponent> <host> <port> <channel> <1 red|0 blue>" --password P
//                    [--turns N] [--end none|concede|draw] [--driver-seed S] [--log DIR]
//                    [--handshake-seconds S] [--wait-seconds S] [--expired win|draw|concede|wait]
//                    [--answers 6,7,...] [--home DIR] [--costs FILE]
// --costs loads the spell-cost table from a file, as a client loads its cached table: the handshake compares
// the two clients' sums. Without it no table is loaded and both sides announce the sum 0.
#include <QCoreApplication>
#include <QSocketNotifier>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include <cstdio>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "kestrane/lockstep/lockstep_cards.h"
#include "kestrane/lockstep/lockstep_game.h"
#include "kestrane/lockstep/orders_driver.h"
#include "kestrane/lockstep/state_digest.h"
#include "kestrane/services/turn_rules.h"
#include "kestrane/smessageservice/auth_err_agent.h"
#include "kestrane/smessageservice/chat_agent.h"
#include "kestrane/smessageservice/game_agent.h"
#include "kestrane/smessageservice/reconn_dialog.h"
#include "kestrane/smessageservice/victory_agent.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/magedlg.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/scard/costs_request.h"
#include "platform/loop/presenter.h"
#include "platform/net/socket/qt_stream_socket.h"
#include "platform/ui/qt_ui.h"
#include "pombrel/ptcommservice/irc_reconn.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/ptmessageservice/dispatcher.h"
#include "pombrel/ptmessageservice/gmsg_manager.h"
#include "pombrel/ptmessageservice/reconn_agent.h"

namespace {

void Say(const std::string& line) {
    std::cout << line << std::endl;
}

std::string OneLine(std::string text) {
    for (size_t at; (at = text.find("\r\n")) != std::string::npos;)
        text.replace(at, 2, " / ");
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = '/';
    return text;
}

struct SOptions {
    std::string launch;
    std::string password;
    std::string log;
    std::string home;
    std::string costs;
    int turns = 5;
    std::string end = "none";
    uint32_t driverSeed = 1;
    int handshakeSeconds = 0;
    int waitSeconds = 0;
    std::string expired = "wait";
    std::vector<int> answers;
};

// Boxes go to the transcript and are answered from the script.
class CTranscriptPresenter : public plat::ScriptedPresenter {
public:
    explicit CTranscriptPresenter(const std::vector<int>& answers) {
        for (int a : answers)
            Script({a});
    }
    int AppBox(const std::string& text, uint32_t style) override {
        Say("box |" + OneLine(text));
        return plat::ScriptedPresenter::AppBox(text, style);
    }
    int PlainBox(const std::string& text, const std::string& caption, uint32_t style) override {
        Say("box " + caption + "|" + OneLine(text));
        return plat::ScriptedPresenter::PlainBox(text, caption, style);
    }
};

constexpr plat::TimerId kHandshakeTimer = 1;
constexpr plat::TimerId kPollTimer = 2;
constexpr int kGroups = 8;

class CHeadlessGame : public IChatAgent,
                      public IVictoryAgent,
                      public IAuthErrAgent,
                      public plat::MessageTarget {
public:
    CHeadlessGame(const SOptions& options, const MV::SServerPlayData& launch)
        : m_options(options), m_launch(launch), m_world(std::make_unique<CTestWorld>(launch.m_localIsRed)),
          m_driver(options.driverSeed) {
        m_world->Kernel().SetArrivalRules(&m_rules);
        m_reconn = std::make_unique<CDispReconnDlg>(this, this);
        PT::SetDispReconn(m_reconn.get());
        m_chat = std::make_unique<CMageChatAgent>(this);
        m_victory = std::make_unique<CVictoryAgent>(this);
        m_auth = std::make_unique<CAuthErrAgent>(this);
        m_reconnAgent = std::make_unique<PT::CReconnAgent>(*PT::GetDispatcher());
    }
    ~CHeadlessGame() override {
        m_gameAgent.reset();
        m_reconnAgent.reset();
        m_auth.reset();
        m_victory.reset();
        m_chat.reset();
        PT::SetDispReconn(nullptr);
    }

    bool Start() {
        PT::GetDispatcher()->SetGamePeer(m_launch.m_opponentName);
        if (m_launch.m_localIsRed)
            m_chat->PrepareRedInit(m_launch.m_localName, GetDeckHouse());
        m_chat->PrepareScry(m_launch.m_localName, "lockstep deck");
        if (!m_chat->JoinGameChannel(m_launch.m_channel))
            return false;
        Say("state " + m_chat->StateText());
        plat::TheEventLoop().SetTimer(this, kPollTimer, 10);
        return true;
    }

    // IChatDisplay, IChatAgent
    void DisplayChat(const std::string& name, const std::string& text, int kind) override {
        Say("chat " + std::to_string(kind) + " " + name + "|" + text);
    }
    void ChatDisplayOp(int) override {}
    bool IsLocalRed() override { return m_launch.m_localIsRed; }
    bool IsDeckEmpty() override { return false; }
    int GetDeckHouse() override { return 7; }
    std::string GetLocalName() override { return m_launch.m_localName; }
    std::string GetRemoteName() override { return m_launch.m_opponentName; }
    void SetPlayerInfo(int index, const std::string& name, int house) override {
        Say("player " + std::to_string(index) + " " + name + " " + std::to_string(house));
    }
    void StartChatTimer(KernelTimerId id, int seconds, KernelTimerProc proc) override {
        m_timerId = id;
        m_timerProc = proc;
        plat::TheEventLoop().SetTimer(this, kHandshakeTimer, static_cast<uint32_t>(seconds) * 1000u);
    }
    void StopChatTimer(KernelTimerId) override { plat::TheEventLoop().KillTimer(this, kHandshakeTimer); }
    std::string GetGameName() override {
        std::ostringstream text;
        m_launch.WriteBody(text);
        return text.str();
    }
    void Commence(uint32_t seed) override {
        Say("state " + m_chat->StateText());
        Say("commence " + std::to_string(seed));
        SetUpLockstepWorld(*m_world, seed, kGroups);
        DealDriverDeck(m_world->Kernel(), m_driver);
        m_gameAgent = std::make_unique<CGameAgent>(m_world->Kernel());
        // The opponent's turn messages with their sequence numbers: a resend must leave no gap and no double.
        m_gameAgent->SetTrace([](const YDStringList& message, int side) {
            if (side != -1)
                Say("gmsg " + std::to_string(message.GetType()) + " " + std::to_string(PT::GetSeq(message)));
        });
        m_world->Kernel().StartFirstTurn();
        m_commenced = true;
        m_lastTurn = m_world->Kernel().GetTurn();
    }
    void ReturnToLobby() override {
        if (m_leaving)
            return;
        m_leaving = true;
        Say("lobby");
        plat::TheEventLoop().PostQuit(0);
    }
    int GetChallengeParam(int) override { return 0; }
    bool HandleChatCommand(const std::string& prefix, int count) override {
        Say("add " + prefix + " " + std::to_string(count));
        return true;
    }
    void ChatAgentOp(int) override { m_victory->OnOpponentLeft(); }
    // IVictoryAgent
    bool IsResultPending() override { return m_pondering; }
    void SetResultFlag(bool on) override { m_pondering = on; }
    // IAuthErrAgent
    std::string PlayerLogin(bool local) override { return local ? GetLocalName() : GetRemoteName(); }

    plat::LRESULT HandleMessage(plat::MsgId msg, plat::WPARAM wParam, plat::LPARAM) override {
        if (msg == plat::WM_TIMER && wParam == kHandshakeTimer) {
            plat::TheEventLoop().KillTimer(this, kHandshakeTimer);
            if (m_timerProc)
                m_timerProc(m_timerId);
        } else if (msg == plat::WM_TIMER && wParam == kPollTimer) {
            Poll_();
        } else if (msg == kMsgShowReconnDialog) {
            Say("dialog " + OneLine(m_reconn->Text()));
            m_reconn->OnInitDialog();
        } else if (msg == kMsgOpponentReconnected) {
            m_reconn->OnReconnected();
        }
        return 0;
    }

private:
    void Poll_() {
        if (m_reconn->IsOpen() && m_reconn->Buttons()[0] == "I Win!" && m_options.expired != "wait") {
            Say("dialog " + OneLine(m_reconn->Text()));
            const int button = m_options.expired == "win" ? 0 : m_options.expired == "draw" ? 1 : 2;
            m_reconn->OnButton(button);
            return;
        }
        if (!m_commenced || m_leaving)
            return;
        CMageDlg& kernel = m_world->Kernel();
        if (kernel.GetTurn() != m_lastTurn) {
            std::ostringstream line;
            line << "turn " << m_lastTurn << " " << std::hex << std::setw(16) << std::setfill('0')
                 << StateDigest(kernel);
            Say(line.str());
            m_lastTurn = kernel.GetTurn();
        }
        if (m_played >= m_options.turns) {
            if (!m_ended && !kernel.IsExecuting() && kernel.IsOrdering()) {
                m_ended = true;
                Say("done " + std::to_string(m_played));
                if (m_options.end == "concede")
                    SendConcedeMsg();
                else if (m_options.end == "draw")
                    SendOfferDrawMsg();
            }
            return;
        }
        if (kernel.IsOrdering() && !kernel.IsExecuting() && m_playedTurn != kernel.GetTurn()) {
            m_playedTurn = kernel.GetTurn();
            ++m_played;
            m_driver.PlayTurn(kernel);
        }
    }

    SOptions m_options;
    MV::SServerPlayData m_launch;
    CBoardTurnRules m_rules;
    std::unique_ptr<CTestWorld> m_world;
    COrdersDriver m_driver;
    std::unique_ptr<CDispReconnDlg> m_reconn;
    std::unique_ptr<CMageChatAgent> m_chat;
    std::unique_ptr<CVictoryAgent> m_victory;
    std::unique_ptr<CAuthErrAgent> m_auth;
    std::unique_ptr<PT::CReconnAgent> m_reconnAgent;
    std::unique_ptr<CGameAgent> m_gameAgent;
    KernelTimerId m_timerId = 0;
    KernelTimerProc m_timerProc = nullptr;
    bool m_commenced = false;
    bool m_leaving = false;
    bool m_pondering = false;
    bool m_ended = false;
    int m_lastTurn = 0;
    int m_playedTurn = -1;
    int m_played = 0;
};

// The main window's part: the renewal of a broken connection.
class CHeadlessMain : public plat::MessageTarget {
public:
    plat::LRESULT HandleMessage(plat::MsgId msg, plat::WPARAM, plat::LPARAM) override {
        if (msg == plat::WM_CLOSE) {
            Say("closed");
            plat::TheEventLoop().PostQuit(3);
        } else if (msg == PT::kMsgRenewConnection) {
            Say("renewing");
            auto* observer = static_cast<PT::CCommIrcReconn*>(PT::GetIrcReconn());
            Say("renewed " + std::to_string(observer->Reconnect()));
        }
        return 0;
    }
};

bool ParseOptions(int argc, char** argv, SOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc)
            return false;
        const std::string value = argv[++i];
        if (arg == "--launch")
            options.launch = value;
        else if (arg == "--password")
            options.password = value;
        else if (arg == "--log")
            options.log = value;
        else if (arg == "--home")
            options.home = value;
        else if (arg == "--costs")
            options.costs = value;
        else if (arg == "--turns")
            options.turns = std::stoi(value);
        else if (arg == "--end")
            options.end = value;
        else if (arg == "--driver-seed")
            options.driverSeed = static_cast<uint32_t>(std::stoul(value));
        else if (arg == "--handshake-seconds")
            options.handshakeSeconds = std::stoi(value);
        else if (arg == "--wait-seconds")
            options.waitSeconds = std::stoi(value);
        else if (arg == "--expired")
            options.expired = value;
        else if (arg == "--answers") {
            std::istringstream in(value);
            for (std::string a; std::getline(in, a, ',');)
                options.answers.push_back(std::stoi(a));
        } else
            return false;
    }
    return !options.launch.empty();
}

} // namespace

int main(int argc, char** argv) {
    SOptions options;
    try {
        if (!ParseOptions(argc, argv, options)) {
            std::cerr
                << "usage: orbhold-headless --launch \"<local> <opponent> <host> <port> <channel> <1|0>\" "
                   "--password P [--turns N] [--end none|concede|draw] [--driver-seed S] [--log DIR] "
                   "[--handshake-seconds S] [--wait-seconds S] [--expired win|draw|concede|wait] "
                   "[--answers 6,7] [--home DIR] [--costs FILE]"
                << std::endl;
            return 2;
        }
    } catch (const std::exception&) {
        std::cerr << "orbhold-headless: a number option is not a number" << std::endl;
        return 2;
    }
    const MV::SServerPlayData launch(options.launch);
    if (!launch.IsValid()) {
        std::cerr << "orbhold-headless: the launch descriptor cannot be read" << std::endl;
        return 2;
    }
    // A home of its own: settings, state and locks are the client's, not shared with another client.
    if (!options.home.empty()) {
        const std::filesystem::path home = std::filesystem::absolute(options.home);
        std::filesystem::create_directories(home / "config");
        std::filesystem::create_directories(home / "state");
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("ORBHOLD_CONFIG_DIR", (home / "config").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
        ::unsetenv("XDG_CONFIG_HOME");
    }
    Say("ready");
    QCoreApplication app(argc, argv);
    plat::QtEventLoop loop;
    plat::EventLoopScope scope(loop);
    plat::UseQtStreamSockets();
    if (!options.log.empty()) {
        PT::TheLogStream().SetFileName("headless", options.log);
        PT::TheLogStream().SetThreshold(6);
    }
    if (options.handshakeSeconds > 0 || options.waitSeconds > 0) {
        SRegistry game("", "Game", SRegistry::kCreate);
        if (options.handshakeSeconds > 0)
            game.SetDword("HandshakeSeconds", options.handshakeSeconds);
        if (options.waitSeconds > 0)
            game.SetDword("ReconnectWaitSeconds", options.waitSeconds);
    }
    CTranscriptPresenter presenter(options.answers);
    plat::PresenterScope presenterScope(presenter);
    CHeadlessMain mainWindow;
    loop.SetMainTarget(&mainWindow);
    RegisterLockstepCards();
    if (!options.costs.empty()) {
        CCardManager& cards = GetCardManager();
        const std::string path = options.costs;
        cards.SetCostsRequestFactory([path] { return std::make_unique<CCachedCostsRequest>(path); });
        const bool loaded = cards.LoadSpellCosts(std::string(), std::string(), 0);
        cards.SetCostsRequestFactory({});
        if (!loaded) {
            std::cerr << "orbhold-headless: the spell costs of " << path << " cannot be read" << std::endl;
            return 2;
        }
    }

    PT::SIrcLoginInfo login;
    login.nick = launch.m_localName;
    login.userName = launch.m_localName;
    login.password = options.password;
    login.realName = "headless";
    PT::IDispatcher* dispatcher = PT::GetDispatcher();
    const int connected = dispatcher->Connect(launch.m_server, login);
    Say("connect " + std::to_string(connected));
    if (connected != 0)
        return 1;
    int code = 1;
    {
        CHeadlessGame game(options, launch);
        std::string pending;
        QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(&input, &QSocketNotifier::activated, [&] {
            char buffer[512];
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0) {
                input.setEnabled(false);
                plat::TheEventLoop().PostQuit(0);
                return;
            }
            pending.append(buffer, static_cast<size_t>(n));
            for (size_t lf; (lf = pending.find('\n')) != std::string::npos;) {
                const std::string command = pending.substr(0, lf);
                pending.erase(0, lf + 1);
                if (command == "exit")
                    plat::TheEventLoop().PostQuit(0);
                else if (command == "concede")
                    SendConcedeMsg();
                else if (command == "offer-draw")
                    SendOfferDrawMsg();
            }
        });
        if (game.Start())
            code = loop.Run();
    }
    dispatcher->Close();
    Say("exit " + std::to_string(code));
    return code;
}
