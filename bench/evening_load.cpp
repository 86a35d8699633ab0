// An evening on the chat servers: players logged in across the realms chatting at a person's rate, games
// between them sending their orders, checksums and a chat line at a turn every few seconds, logins and game
// starts arriving. Starts its own network: one chat server, or several linked in a star (the first the hub),
// all over one private PostgreSQL store, with the accounts it needs (cheap password hashes). Its clients
// (the client's own handshake and cipher code) run in worker processes of their own, spread over loopback
// addresses 127.0.0.2, ..., each client on a server in turn and the two players of a game on two servers
// where there are two.
//
// A turn: red sends its orders (20); blue answers with its orders and its checksum (22); red's round trip
// is the time until blue's orders are back; red then sends its checksum, and every few turns one chat line
// to blue. A game lasts a few turns, then its players leave and an operator opens the next game for them.
// A lobby line's time is until each member of the realm has it (the send time travels in the line; the
// workers' clocks are the machine's one monotonic clock).
//
// Reports the round trip's p50/p99/max of a game message and of a lobby line's delivery, messages lost,
// logins and game starts per second, each daemon's CPU and memory, and the load program's own CPU.
//   evening_load [--players N] [--games M] [--servers S] [--seconds T] [--turn SECONDS]
//                [--workers W] [--addresses A] [--realms R] [--chat-every SECONDS] [--logins-per-second L]
//                [--game-turns K]
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/text_lines.h"
#include "platform/net/tls_wire_testing.h"
#include "pombrel/ptcommservice/irc_login.h"
#include "pombrel/ptcommservice/irc_message.h"
#include "pombrel/ptcommservice/irc_private.h"
#include "pombrel/ptmessageservice/chat_server_testing.h"
#include "servers/accounts/account_store.h"
#include "servers/accounts/store_testing.h"

namespace {

using Clock = std::chrono::steady_clock;

int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}
double MsSince(int64_t ns) {
    return static_cast<double>(NowNs() - ns) / 1e6;
}

struct Settings {
    int players = 10000;
    int games = 4000;
    int servers = 4;
    int seconds = 60;
    double turn = 3;
    int workers = 8;
    int addresses = 16;
    int realms = 10;
    double chatEvery = 60;      // seconds between one lobby player's lines, on average
    double loginsPerSecond = 5; // arriving logins (each stays a while in a realm, then quits)
    int gameTurns = 10;
};

enum class Role { Lobby, Red, Blue, Arrival, Operator };

struct Player {
    std::string nick, password;
    Role role = Role::Lobby;
    int server = 0;
    int realm = 0;
    int game = -1; // the worker's game
    std::unique_ptr<orbtest::TlsWire> wire;
    PT::CIrcLogin login;
    std::string in;
    bool registered = false, joined = false, ready = false;
    int64_t loginAt = 0;
    double nextLine = 0;    // seconds into the run: the next lobby line
    double leaveAt = 0;     // an arrival's quit
    int64_t rejoinAt = 0;   // a game channel refused before this player's server knew the game
    int receivedPieces = 0; // game pieces and chat lines that reached this player
    int expectedPieces = 0; // what the opponent sent it
};

struct Game {
    int red = 0, blue = 0; // indices of the worker's players
    int number = 0;        // the channel's number: #gc<worker>x<game>x<number>
    int turn = 0;
    int length = 0; // turns of the game under way
    bool running = false;
    double nextTurn = 0;
    int64_t redSentAt = 0;
    bool waitingAnswer = false;
};

struct WorkerResult {
    long gameTrips = 0, lobbyDeliveries = 0, lost = 0, lobbyLost = 0;
    long logins = 0, loginFailures = 0, gameStarts = 0, connectionsLost = 0;
    double seconds = 0;
    double cpu = 0; // the worker's CPU seconds over the evening itself, not its logins before
};

double CpuOf(int who) {
    rusage r{};
    ::getrusage(who, &r);
    return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
           static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

std::string ChannelOf(int worker, int game, int number) {
    return "#gc" + std::to_string(worker) + "x" + std::to_string(game) + "x" + std::to_string(number);
}

std::string Piece(int type, int seq, int64_t ns) {
    return "G_" + std::to_string(type) + "_1__!0.0*" + std::to_string(seq) + "*" + std::to_string(seq) +
           "__p" + std::to_string(ns) + "_";
}

// The number after "__p" of a piece: its send time.
int64_t PieceTime(const std::string& text) {
    const size_t at = text.rfind("__p");
    return at == std::string::npos ? 0 : std::atoll(text.c_str() + at + 3);
}

class Worker {
public:
    Worker(const Settings& s, int index, std::vector<int> ports, std::string dir)
        : m_s(s), m_index(index), m_ports(std::move(ports)), m_dir(std::move(dir)),
          m_random(static_cast<uint32_t>(index) * 7919u + 17u) {}

    int Run(int readyFd, int startFd);

private:
    Player& Add_(const std::string& nick, Role role, int server) {
        m_players.emplace_back();
        Player& p = m_players.back();
        p.nick = nick;
        p.password = "Even-pw-" + nick;
        p.role = role;
        p.server = server % static_cast<int>(m_ports.size());
        return p;
    }
    bool Connect_(Player& p) {
        p.wire = std::make_unique<orbtest::TlsWire>();
        p.in.clear();
        p.registered = p.joined = p.ready = false;
        const size_t k = m_connections++;
        // The operator's account is admitted from the server's own address only.
        const std::string source =
            p.role == Role::Operator
                ? std::string("127.0.0.1")
                : orbtest::ChatServerRun::LoadAddress(k * static_cast<size_t>(m_s.workers) +
                                                          static_cast<size_t>(m_index),
                                                      static_cast<size_t>(m_s.addresses));
        p.login.SetLogin(PT::SIrcLoginInfo{p.nick, p.nick, p.password, "evening"});
        p.loginAt = NowNs();
        p.wire->SetSource(source);
        if (!p.wire->Connect(m_ports[static_cast<size_t>(p.server)])) {
            p.wire.reset();
            return false;
        }
        // A client's lines go at once, as the server's do.
        const int one = 1;
        ::setsockopt(p.wire->Fd(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (!p.wire->Send(p.login.MakeNickLine() + "\r\n")) {
            p.wire.reset();
            return false;
        }
        return true;
    }
    void Send_(Player& p, const std::string& line) {
        if (p.wire && !p.wire->Send(line + "\r\n"))
            Lost_(p);
    }
    void Lost_(Player& p) {
        if (!p.wire)
            return;
        if (!(p.role == Role::Arrival && m_leaving))
            ++m_result.connectionsLost;
        p.wire.reset();
    }
    void SendPiece_(Player& from, int type, int seq) {
        Player& to = Opponent_(from);
        const Game& g = m_games[static_cast<size_t>(from.game)];
        const PT::CIrcPrivData piece(ChannelOf(m_index, from.game, g.number), "", "G",
                                     Piece(type, seq, NowNs()).substr(2), 1);
        ++to.expectedPieces;
        Send_(from, piece.MakeLine(from.login.GetKeyText()));
    }
    Player& Opponent_(const Player& p) {
        const Game& g = m_games[static_cast<size_t>(p.game)];
        return m_players[static_cast<size_t>(&p == &m_players[static_cast<size_t>(g.red)] ? g.blue : g.red)];
    }
    void OpenGame_(int game) {
        Game& g = m_games[static_cast<size_t>(game)];
        // The evening's first games end at turns of their own, so that the next ones open spread over
        // the evening as they would, not all at once.
        g.length =
            g.number == 0 ? std::uniform_int_distribution<int>(1, m_s.gameTurns)(m_random) : m_s.gameTurns;
        ++g.number;
        g.turn = 0;
        g.running = false;
        g.waitingAnswer = false;
        Send_(m_players[0], "WARDEN GAME " + ChannelOf(m_index, game, g.number) + " " +
                                m_players[static_cast<size_t>(g.red)].nick + " " +
                                m_players[static_cast<size_t>(g.blue)].nick);
        // Its PONG says the game exists here: then the players join.
        Send_(m_players[0], "PING :game" + std::to_string(game));
    }
    void Handle_(Player& p, const std::string& line, double now);
    void Turn_(Game& g, double now);
    bool Drive_(double now, int timeoutMs);
    void Write_(const char* name, const std::vector<float>& values) const {
        std::ofstream out(m_dir + "/" + name + std::to_string(m_index), std::ios::binary);
        out.write(reinterpret_cast<const char*>(values.data()),
                  static_cast<std::streamsize>(values.size() * sizeof(float)));
    }

    const Settings& m_s;
    int m_index;
    std::vector<int> m_ports;
    std::string m_dir;
    std::mt19937 m_random;
    std::deque<Player> m_players; // [0] the operator
    std::vector<Game> m_games;
    std::vector<size_t> m_arrivals;
    size_t m_connections = 0;
    bool m_running = false, m_leaving = false;
    int64_t m_startNs = 0;
    std::vector<float> m_gameTrips, m_pieceTimes, m_lobbyTimes;
    WorkerResult m_result;
    std::vector<pollfd> m_polls;
    std::vector<size_t> m_polled;
};

void Worker::Handle_(Player& p, const std::string& line, double now) {
    if (line.compare(0, 6, "PING :") == 0) {
        if (p.registered)
            Send_(p, "PONG :" + line.substr(6));
        else if (p.login.AcceptChallenge(line.substr(6)))
            Send_(p,
                  p.login.MakePongLine() + "\r\n" + p.login.MakePassLine() + "\r\n" + p.login.MakeUserLine());
        return;
    }
    const PT::CIrcMessage message(line);
    const int numeric = message.GetNumeric();
    if (!p.registered) {
        if (numeric == 1) {
            p.registered = true;
            if (m_running && p.role == Role::Arrival)
                ++m_result.logins;
            if (p.role == Role::Operator)
                Send_(p, "OPER warden " + std::string(orbtest::kChatOperPassword));
            else if (p.role == Role::Lobby || p.role == Role::Arrival)
                Send_(p, "JOIN #realm" + std::to_string(p.realm));
            else
                p.joined = true;
        } else if (numeric == 464 || numeric == 468 || numeric == 900) {
            ++m_result.loginFailures;
            Lost_(p);
        }
        return;
    }
    if ((numeric == 366 && (p.role == Role::Lobby || p.role == Role::Arrival)) ||
        (numeric == 381 && p.role == Role::Operator)) {
        p.joined = true;
        return;
    }
    if (numeric == 473 && p.game >= 0) {
        // The game was opened on another server and is not yet known here: the join is asked again.
        p.rejoinAt = NowNs() + 200'000'000;
        return;
    }
    const std::string& command = message.GetCommand();
    if (p.role == Role::Operator) {
        if (command == "PONG") {
            const size_t at = line.find(":game");
            if (at == std::string::npos)
                return;
            const int game = std::atoi(line.c_str() + at + 5);
            const Game& g = m_games[static_cast<size_t>(game)];
            // A second later, as a client joins once its own server's referee said PLAY: a join that
            // overtakes the game's opening on the way to the other server gets no "ready".
            for (int k : {g.red, g.blue})
                m_players[static_cast<size_t>(k)].rejoinAt = NowNs() + 1'000'000'000;
        }
        return;
    }
    if (command == "PRIVMSG" && line.find(":CHAT_") != std::string::npos) {
        const size_t at = line.find(":CHAT_");
        const double ms = MsSince(std::atoll(line.c_str() + at + 6));
        if (p.role == Role::Red || p.role == Role::Blue) {
            ++p.receivedPieces;
            return;
        }
        if (m_running)
            m_lobbyTimes.push_back(static_cast<float>(ms));
        return;
    }
    if (command != "GMSG" && command != "PRIVMSG")
        return;
    if (p.game < 0)
        return;
    const PT::CIrcPrivMsg priv(message, p.login.GetKeyText());
    const std::string text = priv.GetText().GetText();
    Game& g = m_games[static_cast<size_t>(p.game)];
    if (text.compare(0, 5, "G_30_") == 0) {
        p.ready = true;
        Player& other = Opponent_(p);
        if (other.ready && !g.running) {
            g.running = true;
            if (m_running)
                ++m_result.gameStarts;
            std::uniform_real_distribution<double> offset(0, m_s.turn);
            g.nextTurn = now + offset(m_random);
        }
        return;
    }
    if (m_running && (text.compare(0, 5, "G_20_") == 0 || text.compare(0, 5, "G_22_") == 0))
        m_pieceTimes.push_back(static_cast<float>(MsSince(PieceTime(text))));
    if (text.compare(0, 5, "G_20_") == 0) {
        ++p.receivedPieces;
        if (p.role == Role::Blue) {
            SendPiece_(p, 20, g.turn);
            SendPiece_(p, 22, g.turn);
        } else if (g.waitingAnswer) {
            g.waitingAnswer = false;
            if (m_running)
                m_gameTrips.push_back(static_cast<float>(MsSince(g.redSentAt)));
            SendPiece_(p, 22, g.turn);
            if (g.turn % 3 == 0) {
                Player& blue = Opponent_(p);
                ++blue.expectedPieces;
                Send_(p, "PRIVMSG " + blue.nick + " :CHAT_" + std::to_string(NowNs()) + "_" + p.nick);
            }
        }
        return;
    }
    if (text.compare(0, 5, "G_22_") == 0)
        ++p.receivedPieces;
}

void Worker::Turn_(Game& g, double now) {
    Player& red = m_players[static_cast<size_t>(g.red)];
    Player& blue = m_players[static_cast<size_t>(g.blue)];
    if (g.waitingAnswer)
        return; // the last turn's answer is still on its way: counted as lost at the end if it never comes
    if (g.turn >= g.length) {
        // The game is over: both leave, and the next one opens for them.
        const std::string channel = ChannelOf(m_index, static_cast<int>(&g - m_games.data()), g.number);
        Send_(red, "PART " + channel);
        Send_(blue, "PART " + channel);
        red.ready = blue.ready = false;
        OpenGame_(static_cast<int>(&g - m_games.data()));
        return;
    }
    ++g.turn;
    g.nextTurn = now + m_s.turn;
    g.redSentAt = NowNs();
    g.waitingAnswer = true;
    SendPiece_(red, 20, g.turn);
}

// One pass: sends what is due, reads what came; false when the time ran out before anything arrived.
bool Worker::Drive_(double now, int timeoutMs) {
    m_polls.clear();
    m_polled.clear();
    bool pending = false;
    for (size_t i = 0; i < m_players.size(); ++i) {
        const Player& p = m_players[i];
        if (!p.wire)
            continue;
        m_polls.push_back(pollfd{p.wire->Fd(), POLLIN, 0});
        m_polled.push_back(i);
        pending = pending || p.wire->HasPending();
    }
    const int64_t nowNs = NowNs();
    for (Player& p : m_players)
        if (p.rejoinAt != 0 && nowNs >= p.rejoinAt && p.wire && p.game >= 0) {
            p.rejoinAt = 0;
            Send_(p, "JOIN " + ChannelOf(m_index, p.game, m_games[static_cast<size_t>(p.game)].number));
        }
    const int n = ::poll(m_polls.data(), m_polls.size(), pending ? 0 : timeoutMs);
    if (n <= 0 && !pending)
        return false;
    for (size_t k = 0; k < m_polled.size(); ++k) {
        Player& p = m_players[m_polled[k]];
        if (!p.wire || ((m_polls[k].revents & (POLLIN | POLLHUP | POLLERR)) == 0 && !p.wire->HasPending()))
            continue;
        if (!p.wire->Receive(p.in, 0)) {
            Lost_(p);
            continue;
        }
        for (size_t lf; p.wire && (lf = p.in.find('\n')) != std::string::npos;) {
            std::string line = p.in.substr(0, lf);
            p.in.erase(0, lf + 1);
            plat::DropCr(line);
            Handle_(p, line, now);
        }
    }
    return true;
}

int Worker::Run(int readyFd, int startFd) {
    const int servers = static_cast<int>(m_ports.size());
    Add_("evop" + std::to_string(m_index), Role::Operator, 0);
    // This worker's share: every W-th player. The first 2M players of all play: the worker's pair them in
    // turn, red on one server and blue on the next.
    std::vector<size_t> inGame;
    for (int i = m_index; i < m_s.players; i += m_s.workers) {
        Player& p = Add_("ev" + std::to_string(i), Role::Lobby, i);
        p.realm = i % m_s.realms;
        if (i < 2 * m_s.games)
            inGame.push_back(m_players.size() - 1);
    }
    for (size_t k = 0; k + 1 < inGame.size(); k += 2) {
        Player& red = m_players[inGame[k]];
        Player& blue = m_players[inGame[k + 1]];
        red.role = Role::Red;
        blue.role = Role::Blue;
        blue.server = (red.server + 1) % servers;
        Game g;
        g.red = static_cast<int>(inGame[k]);
        g.blue = static_cast<int>(inGame[k + 1]);
        red.game = blue.game = static_cast<int>(m_games.size());
        m_games.push_back(g);
    }
    const int arrivalAccounts = std::max(1, static_cast<int>(m_s.loginsPerSecond * 30 / m_s.workers) + 2);
    for (int a = 0; a < arrivalAccounts; ++a) {
        Player& p = Add_("evar" + std::to_string(m_index) + "x" + std::to_string(a), Role::Arrival, a);
        p.realm = a % m_s.realms;
        m_arrivals.push_back(m_players.size() - 1);
    }

    // The logins of the evening's start: a few hundred at a time, as the answers come.
    const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(600);
    size_t next = 0;
    const size_t settled = m_players.size() - m_arrivals.size();
    auto waiting = [&]() {
        size_t open = 0;
        for (size_t i = 0; i < next; ++i)
            open += m_players[i].wire && !m_players[i].joined ? 1 : 0;
        return open;
    };
    for (;;) {
        while (next < settled && waiting() < 100) {
            if (!Connect_(m_players[next]))
                ++m_result.loginFailures;
            ++next;
        }
        Drive_(0, 20);
        bool all = next == settled;
        for (size_t i = 0; all && i < settled; ++i)
            all = m_players[i].joined || !m_players[i].wire;
        if (all)
            break;
        if (Clock::now() > giveUp) {
            std::fprintf(stderr, "evening_load: worker %d: the logins did not end\n", m_index);
            return 4;
        }
    }
    // The games open before the evening starts.
    for (size_t g = 0; g < m_games.size(); ++g)
        OpenGame_(static_cast<int>(g));
    std::uniform_real_distribution<double> spread(0, 1);
    for (auto& p : m_players)
        p.nextLine = spread(m_random) * m_s.chatEvery;
    const char ready = 'R';
    if (::write(readyFd, &ready, 1) != 1)
        return 5;
    // Keeps answering (PINGs, the games' "ready") until the start.
    for (;;) {
        pollfd start{startFd, POLLIN, 0};
        if (::poll(&start, 1, 0) > 0)
            break;
        Drive_(0, 20);
    }
    if (::read(startFd, &m_startNs, sizeof m_startNs) != static_cast<ssize_t>(sizeof m_startNs))
        return 6;
    m_running = true;
    const double cpuAtStart = CpuOf(RUSAGE_SELF);
    const double arrivalGap = m_s.loginsPerSecond > 0 ? m_s.workers / m_s.loginsPerSecond : 1e9;
    double nextArrival = spread(m_random) * arrivalGap;
    size_t arrival = 0;
    for (;;) {
        const double now = static_cast<double>(NowNs() - m_startNs) / 1e9;
        if (now >= m_s.seconds)
            break;
        for (Game& g : m_games)
            if (g.running && now >= g.nextTurn)
                Turn_(g, now);
        for (Player& p : m_players) {
            if (p.role == Role::Lobby || (p.role == Role::Arrival && p.joined && p.wire)) {
                if (p.joined && p.wire && now >= p.nextLine) {
                    p.nextLine = now + m_s.chatEvery * (0.5 + spread(m_random));
                    Send_(p, "PRIVMSG #realm" + std::to_string(p.realm) + " :CHAT_" +
                                 std::to_string(NowNs()) + "_" + p.nick);
                }
            }
            if (p.role == Role::Arrival && p.wire && p.joined && now >= p.leaveAt) {
                Send_(p, "QUIT :good night");
                p.wire.reset();
            }
        }
        if (now >= nextArrival) {
            nextArrival += arrivalGap;
            // The next account whose last session is over.
            for (size_t tries = 0; tries < m_arrivals.size(); ++tries) {
                Player& p = m_players[m_arrivals[arrival++ % m_arrivals.size()]];
                if (p.wire)
                    continue;
                p.leaveAt = now + 20;
                if (!Connect_(p))
                    ++m_result.loginFailures;
                break;
            }
        }
        Drive_(now, 2);
    }
    // The evening is over: what is on its way arrives.
    m_leaving = true;
    const double seconds = static_cast<double>(NowNs() - m_startNs) / 1e9;
    m_result.cpu = CpuOf(RUSAGE_SELF) - cpuAtStart;
    const Clock::time_point drain = Clock::now() + std::chrono::seconds(10);
    for (;;) {
        bool open = false;
        for (const Player& p : m_players)
            open = open || (p.wire && p.receivedPieces < p.expectedPieces);
        if (!open || Clock::now() > drain)
            break;
        Drive_(m_s.seconds, 20);
    }
    for (const Player& p : m_players)
        m_result.lost += std::max(0, p.expectedPieces - p.receivedPieces);
    m_result.gameTrips = static_cast<long>(m_gameTrips.size());
    m_result.lobbyDeliveries = static_cast<long>(m_lobbyTimes.size());
    m_result.seconds = seconds;
    Write_("game", m_gameTrips);
    Write_("piece", m_pieceTimes);
    Write_("lobby", m_lobbyTimes);
    for (Player& p : m_players)
        if (p.wire)
            Send_(p, "QUIT :done");
    std::ofstream out(m_dir + "/result" + std::to_string(m_index), std::ios::binary);
    out.write(reinterpret_cast<const char*>(&m_result), sizeof m_result);
    return out ? 0 : 7;
}

std::vector<float> ReadAll(const std::string& dir, const char* name, int workers) {
    std::vector<float> all;
    for (int w = 0; w < workers; ++w) {
        std::ifstream in(dir + "/" + name + std::to_string(w), std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t n = bytes.size() / sizeof(float);
        const size_t at = all.size();
        all.resize(at + n);
        std::memcpy(all.data() + at, bytes.data(), n * sizeof(float));
    }
    std::sort(all.begin(), all.end());
    return all;
}

double At(const std::vector<float>& sorted, double q) {
    if (sorted.empty())
        return 0;
    return sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * static_cast<double>(sorted.size())))];
}

// A process's CPU seconds (user and system) and resident memory (KiB) from /proc.
struct Usage {
    double cpu = 0;
    long rss = 0, peak = 0;
};
Usage UsageOf(pid_t pid) {
    Usage u;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close != std::string::npos) {
        std::istringstream fields(text.substr(close + 2));
        std::string field;
        unsigned long long utime = 0, stime = 0;
        for (int i = 3; fields >> field; ++i) {
            if (i == 14)
                utime = std::strtoull(field.c_str(), nullptr, 10);
            if (i == 15) {
                stime = std::strtoull(field.c_str(), nullptr, 10);
                break;
            }
        }
        u.cpu = static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    }
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string key; status >> key;) {
        if (key == "VmRSS:")
            status >> u.rss;
        else if (key == "VmHWM:")
            status >> u.peak;
    }
    return u;
}

// Logs in on the server as the first operator account and asks LINKS until it lists every server.
bool NetworkWhole(const orbtest::ChatServerRun& hub, int servers) {
    orbtest::TlsWire wire;
    PT::CIrcLogin login;
    login.SetLogin(PT::SIrcLoginInfo{"evop0", "evop0", "Even-pw-evop0", "evening"});
    if (!wire.Connect(hub.Port()) || !wire.Send(login.MakeNickLine() + "\r\n"))
        return false;
    std::string in;
    int listed = 0;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < deadline) {
        if (!wire.Receive(in, 200))
            return false;
        for (size_t lf; (lf = in.find('\n')) != std::string::npos;) {
            std::string line = in.substr(0, lf);
            in.erase(0, lf + 1);
            plat::DropCr(line);
            if (line.compare(0, 6, "PING :") == 0) {
                if (login.AcceptChallenge(line.substr(6)))
                    wire.Send(login.MakePongLine() + "\r\n" + login.MakePassLine() + "\r\n" +
                              login.MakeUserLine() + "\r\n");
                else
                    wire.Send("PONG :" + line.substr(6) + "\r\n");
                continue;
            }
            const int numeric = PT::CIrcMessage(line).GetNumeric();
            if (numeric == 1 || numeric == 365) {
                if (numeric == 365 && listed >= servers) {
                    wire.Send("QUIT :linked\r\n");
                    return true;
                }
                if (numeric == 365)
                    ::usleep(200000);
                listed = 0;
                wire.Send("LINKS\r\n");
            } else if (numeric == 364) {
                ++listed;
            }
        }
    }
    return false;
}

int Usage_() {
    std::fprintf(
        stderr, "usage: evening_load [--players N] [--games M] [--servers S] [--seconds T] [--turn SECONDS]\n"
                "                    [--workers W] [--addresses A] [--realms R] [--chat-every SECONDS]\n"
                "                    [--logins-per-second L] [--game-turns K]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    Settings s;
    for (int i = 1; i + 1 < argc + 1; i += 2) {
        if (i + 1 >= argc)
            return Usage_();
        const std::string key = argv[i];
        const double v = std::atof(argv[i + 1]);
        if (key == "--players")
            s.players = static_cast<int>(v);
        else if (key == "--games")
            s.games = static_cast<int>(v);
        else if (key == "--servers")
            s.servers = static_cast<int>(v);
        else if (key == "--seconds")
            s.seconds = static_cast<int>(v);
        else if (key == "--turn")
            s.turn = v;
        else if (key == "--workers")
            s.workers = static_cast<int>(v);
        else if (key == "--addresses")
            s.addresses = static_cast<int>(v);
        else if (key == "--realms")
            s.realms = static_cast<int>(v);
        else if (key == "--chat-every")
            s.chatEvery = v;
        else if (key == "--logins-per-second")
            s.loginsPerSecond = v;
        else if (key == "--game-turns")
            s.gameTurns = static_cast<int>(v);
        else
            return Usage_();
    }
    if (s.players < 4 || s.games < 0 || 2 * s.games > s.players || s.servers < 1 || s.servers > 9 ||
        s.seconds < 1 || s.turn <= 0 || s.workers < 1 || s.addresses < 1 || s.addresses > 250 ||
        s.realms < 1 || s.chatEvery <= 0 || s.loginsPerSecond < 0 || s.gameTurns < 1)
        return Usage_();
    // Without the chat server or PostgreSQL the evening cannot run: skipped (77, CTest's skip) except on CI,
    // where scripts/install-deps put both there.
    const int unavailable = std::getenv("CI") != nullptr ? 1 : 77;
    std::string why;
    if (!orbtest::ChatServerRun::Available(&why)) {
        std::fprintf(stderr, "evening_load: %s\n", why.c_str());
        return unavailable;
    }
    // Every client and every daemon holds a descriptor per connection.
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);

    // The store, with the accounts: cheap hashes, so that the evening's logins are the daemon's work of a
    // login, not of a costly password check each.
    orbtest::StoreTarget store(orbtest::StoreKind::Postgres);
    bool missing = false;
    if (!store.Ready(&why, &missing) || !store.OpenSocketToOthers()) {
        std::fprintf(stderr, "evening_load: no PostgreSQL store: %s\n", why.c_str());
        return missing ? unavailable : 1;
    }
    const std::string where = store.WhereWithPassword(store.Password());
    {
        orbsrv::AccountStore accounts;
        if (!accounts.Open(where, &why)) {
            std::fprintf(stderr, "evening_load: the store does not open: %s\n", why.c_str());
            return 1;
        }
        accounts.SetHashCost(orbsrv::HashCost{1, 8, 1});
        const Clock::time_point begin = Clock::now();
        std::vector<std::string> logins;
        for (int w = 0; w < s.workers; ++w)
            logins.push_back("evop" + std::to_string(w));
        for (int i = 0; i < s.players; ++i)
            logins.push_back("ev" + std::to_string(i));
        const int arrivalAccounts = std::max(1, static_cast<int>(s.loginsPerSecond * 30 / s.workers) + 2);
        for (int w = 0; w < s.workers; ++w)
            for (int a = 0; a < arrivalAccounts; ++a)
                logins.push_back("evar" + std::to_string(w) + "x" + std::to_string(a));
        for (const std::string& login : logins)
            if (!accounts.Add(login, "Even-pw-" + login, &why)) {
                std::fprintf(stderr, "evening_load: account %s: %s\n", login.c_str(), why.c_str());
                return 1;
            }
        std::printf("evening load: %zu accounts made in %.1f s\n", logins.size(),
                    std::chrono::duration<double>(Clock::now() - begin).count());
    }

    std::string realms;
    for (int r = 0; r < s.realms; ++r)
        realms +=
            "#realm" + std::to_string(r) + "\tRealm " + std::to_string(r) + "\tEvening\tN\t-1\t0\t99999999\n";
    // As many connections per address as the load puts on one, and logins queued for all of them: the
    // limits meant for one player's address are not what this measures.
    const int perAddress = (s.players + s.servers * 64) / s.addresses + 64;
    const std::string loginSettings =
        "loginqueue=\"1000\" loginsperaddress=\"1000\" loginfreefailures=\"1000\"";
    std::vector<std::unique_ptr<orbtest::ChatServerRun>> servers;
    const std::string linkPassword = "evening-link-" + std::to_string(::getpid());
    for (int k = 0; k < s.servers; ++k) {
        orbtest::ChatServerRun::Options o;
        if (s.servers > 1) {
            o = k == 0 ? orbtest::ChatServerRun::Hub() : orbtest::ChatServerRun::Leaf(servers[0]->LinkPort());
            o.linkTls = true;
            o.linkPassword = linkPassword;
            if (k == 0) {
                o.linkPeer = "leaf1.orbhold.test";
                for (int j = 2; j < s.servers; ++j)
                    o.moreLinkPeers.push_back("leaf" + std::to_string(j) + ".orbhold.test");
            } else {
                o.name = "leaf" + std::to_string(k) + ".orbhold.test";
                o.sid = std::to_string(k + 1) + "LF";
            }
        }
        o.accountStore = where;
        o.realms = realms;
        o.orbholdSettings = loginSettings;
        o.clientsFrom = "127.0.0.0/8";
        o.connectionsPerAddress = perAddress;
        o.disconnectGrace = 120;
        servers.push_back(std::make_unique<orbtest::ChatServerRun>(o));
        if (!servers.back()->Start()) {
            std::fprintf(stderr, "evening_load: chat server %d did not start\n%s", k,
                         servers.back()->Output().c_str());
            return 1;
        }
    }
    // The network is whole once the hub lists every server (LINKS), asked as an operator's account would.
    if (s.servers > 1 && !NetworkWhole(*servers[0], s.servers)) {
        std::fprintf(stderr, "evening_load: the servers did not link\n%s", servers[0]->Output().c_str());
        return 1;
    }
    std::vector<int> ports;
    for (const auto& server : servers)
        ports.push_back(server->Port());

    char dirTemplate[] = "/tmp/evening-XXXXXX";
    const std::string dir = ::mkdtemp(dirTemplate) ? dirTemplate : "/tmp";
    std::vector<pid_t> workers;
    std::vector<int> readyFds, startFds;
    std::fflush(nullptr);
    for (int w = 0; w < s.workers; ++w) {
        int ready[2], start[2];
        if (::pipe(ready) != 0 || ::pipe(start) != 0)
            return 1;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(ready[0]);
            ::close(start[1]);
            Worker worker(s, w, ports, dir);
            ::_exit(worker.Run(ready[1], start[0]));
        }
        ::close(ready[1]);
        ::close(start[0]);
        workers.push_back(pid);
        readyFds.push_back(ready[0]);
        startFds.push_back(start[1]);
    }
    const Clock::time_point loginBegin = Clock::now();
    for (int w = 0; w < s.workers; ++w) {
        char c = 0;
        if (::read(readyFds[static_cast<size_t>(w)], &c, 1) != 1) {
            std::fprintf(stderr, "evening_load: worker %d stopped before the evening\n", w);
            for (pid_t pid : workers)
                ::kill(pid, SIGTERM);
            for (pid_t pid : workers)
                ::waitpid(pid, nullptr, 0);
            return 1;
        }
    }
    const double loginSeconds = std::chrono::duration<double>(Clock::now() - loginBegin).count();
    std::printf("evening load: %d players logged in over %d server%s in %.1f s (%.0f logins/s)\n", s.players,
                s.servers, s.servers == 1 ? "" : "s", loginSeconds, s.players / loginSeconds);
    std::fflush(stdout);
    // A few seconds for the games' "ready" and the joins to settle.
    ::sleep(3);
    std::vector<Usage> before;
    for (const auto& server : servers)
        before.push_back(UsageOf(server->Pid()));
    const double ownBefore = CpuOf(RUSAGE_SELF);
    const int64_t startNs = NowNs();
    for (int fd : startFds)
        if (::write(fd, &startNs, sizeof startNs) != static_cast<ssize_t>(sizeof startNs))
            return 1;
    // Each daemon's use over the evening itself, read while the workers still run.
    std::vector<Usage> during(servers.size());
    ::sleep(static_cast<unsigned>(s.seconds));
    for (size_t k = 0; k < servers.size(); ++k)
        during[k] = UsageOf(servers[k]->Pid());
    int failed = 0;
    for (pid_t pid : workers) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        failed += WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
    }
    double ownCpu = CpuOf(RUSAGE_SELF) - ownBefore, busiest = 0;
    WorkerResult total;
    for (int w = 0; w < s.workers; ++w) {
        std::ifstream in(dir + "/result" + std::to_string(w), std::ios::binary);
        WorkerResult r;
        if (!in.read(reinterpret_cast<char*>(&r), sizeof r)) {
            ++failed;
            continue;
        }
        total.lost += r.lost;
        total.logins += r.logins;
        total.loginFailures += r.loginFailures;
        total.gameStarts += r.gameStarts;
        total.connectionsLost += r.connectionsLost;
        total.seconds = std::max(total.seconds, r.seconds);
        ownCpu += r.cpu;
        busiest = std::max(busiest, r.cpu);
    }
    const std::vector<float> game = ReadAll(dir, "game", s.workers);
    const std::vector<float> pieces = ReadAll(dir, "piece", s.workers);
    const std::vector<float> lobby = ReadAll(dir, "lobby", s.workers);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    const double secs = total.seconds > 0 ? total.seconds : s.seconds;
    std::printf(
        "evening load: %d players, %d games, %d server%s, %.0f s, a turn every %.1f s, %d workers over %d "
        "addresses\n",
        s.players, s.games, s.servers, s.servers == 1 ? "" : "s", secs, s.turn, s.workers, s.addresses);
    std::printf(
        "  game message round trip: %zu, p50 %.2f ms, p99 %.2f ms, max %.2f ms; %ld game pieces lost\n",
        game.size(), At(game, 0.5), At(game, 0.99), game.empty() ? 0.0 : game.back(), total.lost);
    std::printf("  game message to the opponent: %zu, p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", pieces.size(),
                At(pieces, 0.5), At(pieces, 0.99), pieces.empty() ? 0.0 : pieces.back());
    std::printf("  lobby line to a member: %zu deliveries, p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
                lobby.size(), At(lobby, 0.5), At(lobby, 0.99), lobby.empty() ? 0.0 : lobby.back());
    std::printf("  logins %.2f/s (%ld, %ld failed), game starts %.2f/s (%ld), connections lost %ld\n",
                static_cast<double>(total.logins) / secs, total.logins, total.loginFailures,
                static_cast<double>(total.gameStarts) / secs, total.gameStarts, total.connectionsLost);
    for (size_t k = 0; k < servers.size(); ++k)
        std::printf("  daemon %zu (%s): %.0f %% of a core, %ld KiB resident (peak %ld KiB)\n", k + 1,
                    servers[k]->Name().c_str(), 100.0 * (during[k].cpu - before[k].cpu) / s.seconds,
                    during[k].rss, during[k].peak);
    std::printf("  the load program: %.0f %% of a core in all over the evening (%d workers, the busiest at "
                "%.0f %%)\n",
                100.0 * ownCpu / secs, s.workers, 100.0 * busiest / secs);
    if (failed > 0)
        std::fprintf(stderr, "evening_load: %d workers failed\n", failed);
    return failed == 0 && total.lost == 0 && total.connectionsLost == 0 && !game.empty() ? 0 : 1;
}
