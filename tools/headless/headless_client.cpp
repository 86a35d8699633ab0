// orbhold-headless: one client of a game between two people, without a screen. It logs in to the chat
// server, joins the game channel of its launch descriptor, runs the handshake, plays its turns with the
// seeded orders driver and prints a transcript on standard output, one event a line:
//   ready, connect <code>, state <RIPJ letters>, commence <seed>, turn <n> <digest>, sum <n> <checksum text>,
//   gmsg <type> <sequence>, box <caption>|<text>, dialog <text>, result <own result type>, lobby, closed,
//   and for a game taken up again: resume from <log>, resuming <messages>, resumed <turn> ...
// With --log the program log goes to the folder and begins with the launch descriptor's record, as a
// session's log does.
// Boxes are answered from --answers (button ids in order; then each box's default answer). Standard input
// takes "concede", "offer-draw" and "exit" (end of input: exit).
//
//   orbhold-headless --launch "<local> <opponent> <host> <port> <channel> <1 red|0 blue>" --password P
//                    [--turns N] [--end none|concede|draw] [--driver-seed S] [--log DIR]
//                    [--handshake-seconds S] [--wait-seconds S] [--expired win|draw|concede|wait]
//                    [--answers 6,7,...] [--home DIR] [--costs FILE] [--announce-version N] [--attack 1]
//                    [--resume 1] [--hostile lines|seq|long|unfinished|orders|desync]
//                    [--deck FILE --cards FILE [--map N] [--board-options N] [--clock CODE]]
//                    [--ca-file FILE]
// The chat connection is TLS; --ca-file names the authorities the server's certificate must chain to (kept in
// the client's settings as Transport\TlsCaFile; without it, what the settings say, else the system's).
// --attack 1 makes the driver march on the opponent's keep, so that the game can end on the board.
// --costs loads the spell-cost table from a file, as a client loads its cached table: the handshake compares
// the two clients' sums. Without it no table is loaded and both sides announce the sum 0.
// --announce-version (test option) makes the handshake announce version N instead of the build's own.
// --deck FILE plays the real game with that deck file (the collection is not checked; --cards names the
// card-data cache the deck's cards are read with) on the board of
// --map (0 Veldt ... 6 Random, default 0) and --board-options (bit 0 mirrored halves, default 1), a
// challenge's default terms, with the game clock of --clock (its code form: "N", "C1800+10"; default none);
// the driver then trains and moves but casts no card. Without it the client plays the seeded world.
// --hostile KIND (test option) plays a hostile opponent: once its turn 2 began it sends the game channel
// broken game pieces of that kind, then plays on: lines (a header announcing 20000 lines), seq (a piece
// numbered 4000000000), long (a line of 3000 characters, which the server cuts), unfinished (300 pieces
// each short of the lines it announces), orders (orders of the turn that move from and to squares off the
// board, ahead of its own), desync (orders of the turn that give no order, ahead of its own, which it
// carries out: the two clients part ways).
// --resume 1 takes up again the game of the launch descriptor that an earlier client of this player left
// unfinished when it stopped: its log is the newest in the --log folder for that game.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <cstdio>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "kestrane/headless/lockstep_cards.h"
#include "kestrane/msgfactory/order_chains.h"
#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "kestrane/netgame/game_log.h"
#include "kestrane/netgame/network_game.h"
#include "kestrane/smessageservice/reconn_dialog.h"
#include "kestrane/smessageservice/victory_agent.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/magedlg_checksum.h"
#include "kestrane/world/state_digest.h"
#include "mirovane/mvlobby/challenge_clock.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/scard/costs_request.h"
#include "platform/loop/presenter.h"
#include "platform/net/socket/qt_stream_socket.h"
#include "platform/ui/qt_ui.h"
#include "pombrel/ptcommservice/irc_reconn.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/logrecord.h"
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
    std::string caFile;
    int32_t announceVersion = 0;
    int turns = 5;
    std::string end = "none";
    uint32_t driverSeed = 1;
    int handshakeSeconds = 0;
    int waitSeconds = 0;
    std::string expired = "wait";
    std::vector<int> answers;
    std::string say;
    bool attack = false;
    bool resume = false;
    std::string deck;
    std::string cards;
    std::string clock;
    std::string hostile;
    int map = 0;
    uint32_t boardOptions = 1;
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

constexpr plat::TimerId kPollTimer = 2;

// The transcript's side of a network game: the orders driver plays the turns, a digest is printed per turn,
// and the end comes from the options.
class CHeadlessGame : public INetworkGameHost, public IGameStartShell, public plat::MessageTarget {
public:
    CHeadlessGame(const SOptions& options, const MV::SServerPlayData& launch)
        : m_options(options), m_chooser(options.deck), m_gamePtr(MakeGame_(launch)), m_game(*m_gamePtr) {
        m_game.Driver().SetAttacking(options.attack);
        if (options.resume) {
            // The log this client writes now is not the one it takes the game up from.
            const std::string path = options.log.empty()
                                         ? std::string()
                                         : FindGameLog(options.log, launch, PT::TheLogStream().FileName());
            Say("resume from " + (path.empty() ? std::string("nothing") : path));
            m_game.ResumeFrom(path.empty() ? SGameLog() : ReadGameLog(path));
        }
    }
    ~CHeadlessGame() override { plat::TheEventLoop().KillTimer(this, kPollTimer); }

    bool Start() {
        if (!m_game.Start())
            return false;
        plat::TheEventLoop().SetTimer(this, kPollTimer, 10);
        return true;
    }

    // INetworkGameHost
    void OnGameEvent(const std::string& line) override { Say(OneLine(line)); }
    void OnCommenced(CMageDlg& kernel) override {
        m_lastTurn = kernel.Turn().Number();
        // A typed line as the game screen sends it: shown, sent, sounded, with the speaker's index + 1.
        if (!m_options.say.empty())
            m_game.SendChat(m_game.GetLocalName(), m_options.say, 28 | (kernel.GetLocalPlayerIndex() + 1));
    }
    void OnReconnDialog(CDispReconnDlg&) override {}
    // IGameStartShell: the real game's start without a screen. The spell costs were loaded at start (--costs)
    // or the client plays without a table; the deck is the file of --deck.
    void Progress(int, int) override {}
    std::string EndProgress(const std::string&) override { return std::string(); }
    std::pair<int, int> LoadMedia() override { return {0, -1}; }
    void CompareOptions() override {}
    bool LoadSpellCosts(const std::string&, const std::string&, int) override { return true; }
    bool LoadCollection(CCardCollection&, const std::string&, const std::string&, const std::string&,
                        int) override {
        return true;
    }
    IDeckFileChooser& DeckChooser() override { return m_chooser; }
    bool StartLogViewer(IKSKernel&, ISheetLogViewer*) override { return false; }
    void ClosePopups() override {}
    void ShowPhase(int) override {}
    void PumpMessages() override {}
    void LeaveGameScreen() override {}
    void OnReturnToLobby() override {
        Say("result " + std::to_string(m_game.LocalResult()));
        Say("lobby");
        plat::TheEventLoop().PostQuit(0);
    }

    plat::LRESULT HandleMessage(plat::MsgId msg, plat::WPARAM wParam, plat::LPARAM) override {
        if (msg == plat::WM_TIMER && wParam == kPollTimer)
            Poll_();
        return 0;
    }

private:
    void Poll_() {
        CDispReconnDlg& reconn = m_game.ReconnDialog();
        if (reconn.IsOpen() && reconn.Buttons()[0] == "I Win!" && m_options.expired != "wait") {
            Say("dialog " + OneLine(reconn.Text()));
            const int button = m_options.expired == "win" ? 0 : m_options.expired == "draw" ? 1 : 2;
            reconn.OnButton(button);
            return;
        }
        if (!m_game.IsCommenced() || m_game.IsLeaving())
            return;
        CMageDlg& kernel = m_game.Kernel();
        if (kernel.Turn().Number() != m_lastTurn) {
            std::ostringstream line;
            line << "turn " << m_lastTurn << " " << std::hex << std::setw(16) << std::setfill('0')
                 << StateDigest(kernel);
            Say(line.str());
            // The checksum text the turn's message 22 carried.
            SGameSum_ sum(kernel.IsLocalRed());
            SumBoard(sum, kernel.GetBoard(), kernel.IsLocalRed());
            Say("sum " + std::to_string(m_lastTurn) + " " + sum.SummaryText());
            m_lastTurn = kernel.Turn().Number();
        }
        if (!m_options.hostile.empty() && !m_hostileSent && kernel.Turn().Number() >= 2 &&
            kernel.Turn().IsOrdering() && !kernel.IsExecuting()) {
            m_hostileSent = true;
            SendHostile_(kernel);
        }
        if (m_played >= m_options.turns) {
            if (!m_ended && !kernel.IsExecuting() && kernel.Turn().IsOrdering()) {
                m_ended = true;
                Say("done " + std::to_string(m_played));
                if (m_options.end == "concede")
                    SendConcedeMsg();
                else if (m_options.end == "draw")
                    SendOfferDrawMsg();
            }
            return;
        }
        if (kernel.Turn().IsOrdering() && !kernel.IsExecuting() && m_playedTurn != kernel.Turn().Number()) {
            m_playedTurn = kernel.Turn().Number();
            ++m_played;
            // The driver knows no card of a real deck: it trains and moves only.
            m_game.Driver().PlayTurn(kernel, m_game.IsRealGame() ? 0 : 3);
        }
    }

    void SendHostile_(CMageDlg& kernel) {
        const std::string& kind = m_options.hostile;
        Say("hostile " + kind);
        PT::IDispatcher& dispatcher = *PT::GetDispatcher();
        // Relayed chat lines (message 4: name, text, kind), numbered 0 unless the kind is the number.
        const std::string to = "PRIVMSG " + m_game.Launch().m_channel + " :G_4_";
        const std::string name = m_game.GetLocalName() + "_";
        if (kind == "lines") {
            dispatcher.SendLine(to + "20000__!0.0*0*0__" + name);
        } else if (kind == "seq") {
            dispatcher.SendLine(to + "3__!0.0*4000000000*0__" + name + "hi_3_");
        } else if (kind == "long") {
            dispatcher.SendLine(to + "3__!0.0*0*0__" + name + std::string(3000, 'x') + "_3_");
        } else if (kind == "unfinished") {
            for (int i = 0; i < 300; ++i)
                dispatcher.SendLine(to + "3__!0.0*0*0__" + name);
        } else if (kind == "desync") {
            CMsgGameOrders orders(kernel.GetLocalPlayerIndex(), kernel.LocalHasEdge(),
                                  kernel.Turn().Number());
            YDStringList list;
            orders.Write(list);
            dispatcher.PostGmsg(list, 0);
        } else if (kind == "orders") {
            CMsgGameOrders orders(kernel.GetLocalPlayerIndex(), kernel.LocalHasEdge(),
                                  kernel.Turn().Number());
            orders.m_moves = std::make_unique<CMoveChain>();
            CMovePacket move;
            move.m_from = CPoint(9999, -9999);
            move.m_to = CPoint(-9999, 9999);
            orders.m_moves->m_packets.push_back(move);
            YDStringList list;
            orders.Write(list);
            dispatcher.PostGmsg(list, 0);
        }
    }

    std::unique_ptr<CNetworkGame> MakeGame_(const MV::SServerPlayData& launch) {
        if (m_options.deck.empty())
            return std::make_unique<CNetworkGame>(*this, launch, kDrivenWorld, m_options.driverSeed);
        SRealGameSetUp setUp;
        setUp.shell = this;
        setUp.mapKind = m_options.map;
        setUp.boardOptions = m_options.boardOptions;
        setUp.clock = m_options.clock;
        return std::make_unique<CNetworkGame>(*this, launch, &setUp, m_options.driverSeed);
    }

    SOptions m_options;
    CDeckFileChooser m_chooser;
    std::unique_ptr<CNetworkGame> m_gamePtr;
    CNetworkGame& m_game;
    bool m_ended = false;
    bool m_hostileSent = false;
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

// The command line: false with a one-line message for an unknown option, a missing value or a value that is
// not what the option takes; help and version are answered here (exit with code 0).
enum class EParsed { kRun, kDone, kFault };

struct SOptionSpec {
    const char* name;
    const char* value;
    const char* help;
};

const SOptionSpec kOptionSpecs[] = {
    {"launch", "descriptor",
     "the launch descriptor: \"<local> <opponent> <host> <port> <channel> <1 red|0 blue>\""},
    {"password", "P", "the player's password"},
    {"turns", "N", "the turns to play (default 5)"},
    {"end", "none|concede|draw", "how the game ends once they are played"},
    {"driver-seed", "S", "the seed of the orders driver"},
    {"log", "DIR", "the folder of the program's log"},
    {"handshake-seconds", "S", "how long the handshake may take"},
    {"wait-seconds", "S", "how long to wait for an opponent who left"},
    {"expired", "win|draw|concede|wait", "what to do when that wait ran out"},
    {"answers", "6,7,...", "the button ids that answer the boxes, in order"},
    {"home", "DIR", "a folder of the client's own for settings and state"},
    {"costs", "FILE", "the spell-cost table, as a client loads its cached one"},
    {"say", "TEXT", "a line said on the game channel"},
    {"attack", "1", "the driver marches on the opponent's keep"},
    {"resume", "1", "takes up again the unfinished game of the launch descriptor (its log in --log)"},
    {"deck", "FILE", "plays the real game with the deck file"},
    {"cards", "FILE", "the card-data cache the deck's cards are read with"},
    {"map", "N", "the board of the real game, 0 Veldt ... 6 Random"},
    {"board-options", "N", "bit 0: mirrored halves (default 1)"},
    {"clock", "CODE", "the game clock, \"N\", \"C1800+10\""},
    {"ca-file", "FILE", "the authorities the chat server's certificate must chain to"},
    {"announce-version", "N", "test: the handshake announces version N (N > 0)"},
    {"hostile", "lines|seq|long|unfinished|orders|desync", "test: broken game messages once turn 2 began"},
};

EParsed ParseOptions(const QStringList& arguments, SOptions& options) {
    QCommandLineParser parser;
    parser.setApplicationDescription("One client of a game between two people, without a screen.");
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    for (const SOptionSpec& spec : kOptionSpecs)
        parser.addOption(QCommandLineOption(QString(spec.name), QString(spec.help), QString(spec.value)));
    auto fault = [](const std::string& text) {
        std::cerr << "orbhold-headless: " << text << " (see --help)" << std::endl;
        return EParsed::kFault;
    };
    if (!parser.parse(arguments))
        return fault(parser.errorText().toStdString());
    if (parser.isSet(help)) {
        std::cout << parser.helpText().replace("<executable_name>", "orbhold-headless").toStdString();
        return EParsed::kDone;
    }
    if (parser.isSet(version)) {
        std::cout << "orbhold-headless " << ORB_VERSION << std::endl;
        return EParsed::kDone;
    }
    if (!parser.positionalArguments().isEmpty())
        return fault("unexpected argument \"" + parser.positionalArguments().front().toStdString() + "\"");
    std::string bad;
    auto text = [&](const char* name, std::string& into) {
        if (parser.isSet(name))
            into = parser.value(name).toStdString();
    };
    auto number = [&](const char* name, auto& into, long long low, long long high) {
        if (!parser.isSet(name) || !bad.empty())
            return;
        bool ok = false;
        const long long value = parser.value(name).toLongLong(&ok);
        if (!ok || value < low || value > high)
            bad = "--" + std::string(name) + " takes a number from " + std::to_string(low) + " to " +
                  std::to_string(high) + ", not \"" + parser.value(name).toStdString() + "\"";
        else
            into = static_cast<std::remove_reference_t<decltype(into)>>(value);
    };
    auto choice = [&](const char* name, std::string& into, std::initializer_list<const char*> allowed) {
        if (!parser.isSet(name) || !bad.empty())
            return;
        const std::string value = parser.value(name).toStdString();
        for (const char* a : allowed)
            if (value == a) {
                into = value;
                return;
            }
        bad = "--" + std::string(name) + " takes one of ";
        for (const char* a : allowed)
            bad += std::string(a) + (a == *(allowed.end() - 1) ? "" : "|");
        bad += ", not \"" + value + "\"";
    };
    constexpr long long kMaxInt = 2147483647, kMaxUint = 4294967295LL;
    text("launch", options.launch);
    text("password", options.password);
    text("log", options.log);
    text("home", options.home);
    text("costs", options.costs);
    text("ca-file", options.caFile);
    text("say", options.say);
    text("deck", options.deck);
    text("cards", options.cards);
    text("clock", options.clock);
    number("announce-version", options.announceVersion, 1, kMaxInt);
    number("turns", options.turns, 0, kMaxInt);
    number("driver-seed", options.driverSeed, 0, kMaxUint);
    number("handshake-seconds", options.handshakeSeconds, 0, kMaxInt);
    number("wait-seconds", options.waitSeconds, 0, kMaxInt);
    number("map", options.map, 0, 6);
    number("board-options", options.boardOptions, 0, kMaxUint);
    choice("end", options.end, {"none", "concede", "draw"});
    choice("expired", options.expired, {"win", "draw", "concede", "wait"});
    choice("hostile", options.hostile, {"lines", "seq", "long", "unfinished", "orders", "desync"});
    if (parser.isSet("attack"))
        options.attack = parser.value("attack") == "1";
    if (parser.isSet("resume"))
        options.resume = parser.value("resume") == "1";
    if (parser.isSet("answers") && bad.empty()) {
        std::istringstream in(parser.value("answers").toStdString());
        for (std::string a; std::getline(in, a, ',');) {
            bool ok = false;
            const int id = QString::fromStdString(a).toInt(&ok);
            if (!ok) {
                bad = "--answers takes button ids separated by commas, not \"" +
                      parser.value("answers").toStdString() + "\"";
                break;
            }
            options.answers.push_back(id);
        }
    }
    if (!bad.empty())
        return fault(bad);
    if (options.launch.empty())
        return fault("--launch is required");
    return EParsed::kRun;
}

} // namespace

int main(int argc, char** argv) {
    SOptions options;
    QCoreApplication::setApplicationName("orbhold-headless");
    QCoreApplication::setApplicationVersion(ORB_VERSION);
    {
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        const EParsed parsed = ParseOptions(arguments, options);
        if (parsed != EParsed::kRun)
            return parsed == EParsed::kDone ? 0 : 2;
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
        PT::TheLogStream().SetThreshold(kLogDetail);
        // The session's record first, as the client's document writes it when a game is launched: the
        // log viewer reads the players and the game channel from it.
        std::ostringstream record;
        PT::WriteLioRecord(record, launch);
        PT::Log(kLogInfo) << record.str() << std::endl;
        // A real game's terms follow, as the document writes the challenge: the viewer deals the board of
        // its map and layout.
        if (!options.deck.empty()) {
            MV::SChallengeData terms(launch.m_localName, std::string(), launch.m_channel, options.map, 0);
            terms.m_layout = (options.boardOptions & 1) != 0 ? MV::kLayoutSymmetric : MV::kLayoutClassic;
            std::istringstream clockText(options.clock);
            std::unique_ptr<MV::BChallengeClock> clock;
            if (!options.clock.empty() && MV::ReadClock(clockText, clock) && clock)
                terms.m_clock = std::move(clock);
            std::ostringstream text;
            PT::WriteLioRecord(text, terms);
            PT::Log(kLogInfo) << text.str() << std::endl;
        }
    }
    if (!options.caFile.empty())
        SRegistry(std::string(), "Transport", SRegistry::kCreate)
            .SetString("TlsCaFile", std::filesystem::absolute(options.caFile).string());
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

    if (!options.cards.empty()) {
        std::ifstream in(options.cards, std::ios::binary);
        std::string error;
        if (!in || !GetCardManager().ReadCardData(in, &error)) {
            std::cerr << "orbhold-headless: the card data of " << options.cards
                      << " cannot be read: " << error << std::endl;
            return 2;
        }
    }

    if (options.announceVersion > 0)
        SetAnnouncedVersion(options.announceVersion);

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
    // The log is whole on disk before the transcript says the client is done.
    PT::TheLogStream().flush();
    Say("exit " + std::to_string(code));
    return code;
}
