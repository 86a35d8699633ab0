/*
 * The Orbhold chat server module for InspIRCd 3.
 *
 * Licence: this module links into InspIRCd, which is distributed under the GNU General Public License,
 * version 2. The module, and the files of this repository compiled into it (servers/chat/chat_rules.cpp,
 * servers/chat/link_messages.cpp,
 * servers/accounts/account_store.cpp, servers/accounts/referee_games.cpp, servers/accounts/session_ends.cpp,
 * servers/accounts/sqlite_backend.cpp, servers/accounts/postgres_backend.cpp,
 * pombrel/ptcommservice/scrambler.cpp, pombrel/pttext/escaper.cpp, platform/core/text_lines.cpp,
 * pombrel/ptwire/wire_rules.cpp), are
 * distributed under the same licence as part of it. See servers/chat/README.md.
 *
 * What it adds to the daemon: the challenge registration (NICK with the client's challenge, our PING, PONG
 * and PASS checked against the account store off the daemon's thread, one check per connection, failed
 * logins slowed per address and account, 464/468, then 001); a player's nick is its login and never changes,
 * the referee's nicks are nobody's; a second login of an account ends the older session; GMSG, deciphered
 * with the sender's key text and enciphered again for every recipient;
 * the sender checks of the game (game channels only for their two players, game messages of the referee's
 * types and the server's verbs only from the server); the lobby (realms from a file listed with their
 * topics, person texts on JOIN and WHO, NAMES of the realms and games, challenges followed until PLAY or
 * TIMEOUT); the referee (30, 60, 61, 70 in game channels), which knows its players by account and keeps
 * its games in the account store, so that a restarted server goes on with them; the
 * launch-error reports, logged at a bounded rate; and the operator's WARDEN command (games, referee messages,
 * notices, the restart notice, KILL, and faults for tests).
 */

#include "inspircd.h"
#include "modules/server.h"
#include "modules/who.h"
#include "xline.h"

#include <dlfcn.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <fstream>
#include <set>

#include "servers/accounts/account_store.h"
#include "servers/chat/chat_rules.h"
#include "servers/chat/link_messages.h"

using namespace orbsrv::chat;

namespace {

// What the module knows of a connection while it registers, and its key text afterwards.
struct SUserState {
    std::string wantedNick;
    SChallenge challenge;
    bool pongOk = false;
    bool passTaken = false;    // one password check per connection, however many PASS lines come
    unsigned long attempt = 0; // the login attempt whose answer is awaited
    int passResult = -1;       // orbsrv::CheckResult once PASS was checked
    bool refusalSent = false;
};

// A password waiting for its check: held while failed logins slow its address or account, then checked by
// the worker thread.
struct SLoginAttempt {
    std::string uuid;
    std::string address;
    std::string account;
    std::string password;
    int64_t notBefore = 0; // milliseconds
    // When the login is answered at the latest (milliseconds): a check not begun by then is given up, and
    // one under way is awaited until lastCall, before the daemon's registration time-out ends the
    // connection and before the client stops waiting.
    int64_t answerBy = 0;
    int64_t lastCall = 0;
    bool checking = false;
    // The account's password was set again or the account disabled while the check ran: it may have read
    // what was there before, and is run again.
    bool stale = false;
};

// What a player is told when the account store cannot check his password.
const char* const kStoreDownText = "the account store is unavailable, try again";
// What a player is told when his password cannot be checked in time.
const char* const kBusyText = "The server is busy checking other logins. Please try again in a minute.";
// How long a login may wait for its answer after its connection began (seconds): a check not begun after
// the first is given up, one under way awaited until the second. Both within the client's 40 seconds and
// before the daemon's registration time-out (by the margins).
const time_t kLoginAnswerSeconds = 32;
const time_t kLoginLastCallSeconds = 37;
const time_t kAnswerMargin = 3;
const time_t kLastCallMargin = 1;

// The clock of the daemon's loop in milliseconds.
int64_t NowMs() {
    return static_cast<int64_t>(ServerInstance->Time()) * 1000 + ServerInstance->Time_ns() / 1000000;
}

// A text from outside as the log shows it: control characters as '?', cut short.
std::string ShownText(const std::string& text) {
    std::string shown = text.substr(0, 64);
    for (std::string::iterator c = shown.begin(); c != shown.end(); ++c)
        if (static_cast<unsigned char>(*c) < 32 || *c == 127)
            *c = '?';
    return shown;
}

// The referee's game as the account store keeps it, and back.
orbsrv::RefereeGame StoredGameOf(const CReferee::SGame& game) {
    orbsrv::RefereeGame out;
    out.channel = game.channel;
    for (int i = 0; i < 2; ++i) {
        out.players[i] = game.players[i];
        out.results[i] = game.results[i];
        out.lostAt[i] = static_cast<int64_t>(game.lostAt[i]);
    }
    out.readySent = game.readySent;
    out.decided = game.decided;
    return out;
}

CReferee::SGame RefereeGameOf(const orbsrv::RefereeGame& kept) {
    CReferee::SGame out;
    out.channel = kept.channel;
    for (int i = 0; i < 2; ++i) {
        out.players[i] = kept.players[i];
        out.results[i] = kept.results[i];
        out.lostAt[i] = static_cast<time_t>(kept.lostAt[i]);
    }
    out.readySent = kept.readySent;
    out.decided = kept.decided;
    return out;
}

// A challenge accepted on this server: its game starts once the command is done.
struct SAccepted {
    std::string challenger;
    std::string accepter;
    bool ranked;
};

// What the lobby shows of a player, from the account store when he logged in; the brag follows BRAG.
struct SPerson {
    uint32_t badge = 0;
    std::string stats;
    std::string brag;
    int32_t flags = 0;
};

} // namespace

class ModuleOrbhold;

// GMSG <target> :<text enciphered with the sender's key text>
class CommandGmsg : public SplitCommand {
public:
    ModuleOrbhold& m_mod;
    CommandGmsg(Module* creator, ModuleOrbhold& mod) : SplitCommand(creator, "GMSG", 2, 2), m_mod(mod) {
        Penalty = 0;
        syntax = "<target> :<text>";
    }
    CmdResult HandleLocal(LocalUser* user, const Params& parameters) CXX11_OVERRIDE;
    RouteDescriptor GetRouting(User*, const Params&) CXX11_OVERRIDE { return ROUTE_LOCALONLY; }
};

// ORBGMSG <target> :<plain text>, from another server of the network (inside ENCAP): each server
// enciphers for its own users.
class CommandOrbGmsg : public Command {
public:
    ModuleOrbhold& m_mod;
    CommandOrbGmsg(Module* creator, ModuleOrbhold& mod) : Command(creator, "ORBGMSG", 2, 2), m_mod(mod) {
        flags_needed = FLAG_SERVERONLY;
    }
    CmdResult Handle(User* user, const Params& parameters) CXX11_OVERRIDE;
    RouteDescriptor GetRouting(User*, const Params&) CXX11_OVERRIDE { return ROUTE_LOCALONLY; }
};

// ORBRESULT <#channel> <type>, a player's result sent into a game channel as a channel message, from his
// server to every other (inside ENCAP): the channel's message reaches only the servers of its members, and
// every referee must decide the game, the one that records it among them.
class CommandOrbResult : public Command {
public:
    ModuleOrbhold& m_mod;
    CommandOrbResult(Module* creator, ModuleOrbhold& mod) : Command(creator, "ORBRESULT", 2, 2), m_mod(mod) {
        flags_needed = FLAG_SERVERONLY;
    }
    CmdResult Handle(User* user, const Params& parameters) CXX11_OVERRIDE;
    RouteDescriptor GetRouting(User*, const Params&) CXX11_OVERRIDE { return ROUTE_LOCALONLY; }
};

// ORBGAME <#channel> <red> <blue>, from the server where a challenge was accepted (inside ENCAP): every
// server's referee opens the game, and each server tells its own players.
class CommandOrbGame : public Command {
public:
    ModuleOrbhold& m_mod;
    CommandOrbGame(Module* creator, ModuleOrbhold& mod) : Command(creator, "ORBGAME", 3, 3), m_mod(mod) {
        flags_needed = FLAG_SERVERONLY;
    }
    CmdResult Handle(User* user, const Params& parameters) CXX11_OVERRIDE;
    RouteDescriptor GetRouting(User*, const Params&) CXX11_OVERRIDE { return ROUTE_LOCALONLY; }
};

// WARDEN GAME <#channel> <red> <blue> | SEND <#channel|nick> <type> [line]
//      | NOTICE <nick|#channel> [<kind>] :<text> | RESTART [<nick|#channel>] | KILL <nick> :<reason>
//      | DROP <nick> | REFUSE <nick> <433|471>
class CommandWarden : public Command {
public:
    ModuleOrbhold& m_mod;
    CommandWarden(Module* creator, ModuleOrbhold& mod) : Command(creator, "WARDEN", 1, 4), m_mod(mod) {
        flags_needed = 'o';
        syntax = "GAME|SEND|NOTICE|RESTART|KILL|DROP|REFUSE <args>";
    }
    CmdResult Handle(User* user, const Params& parameters) CXX11_OVERRIDE;
    RouteDescriptor GetRouting(User*, const Params& parameters) CXX11_OVERRIDE {
        // Games and referee messages hold on every server; the rest acts where the command was given.
        if (!parameters.empty() && (parameters[0] == "GAME" || parameters[0] == "SEND"))
            return ROUTE_OPT_BCAST;
        return ROUTE_LOCALONLY;
    }
};

// The password checks (argon2id, tenths of a second each) run on a thread of their own; each answer goes
// back to the daemon's loop, which finishes the registration. The daemon's own SQL modules work this way.
class PasswordChecker : public SocketThread {
public:
    struct SJob {
        unsigned long id;
        std::string login;
        std::string password;
    };
    PasswordChecker(ModuleOrbhold& mod, orbsrv::AccountStore& store) : m_mod(mod), m_store(store) {}
    // On the daemon's thread.
    void Add(const SJob& job);
    // A job not yet begun is dropped: true. False once it runs or ran.
    bool Cancel(unsigned long id);
    void OnNotify() CXX11_OVERRIDE;
    // On the worker thread.
    void Run() CXX11_OVERRIDE;

private:
    struct SDone {
        unsigned long id;
        orbsrv::CheckResult result;
        int64_t ms; // how long the check took
    };
    ModuleOrbhold& m_mod;
    orbsrv::AccountStore& m_store; // thread-safe
    // Both under the queue's lock.
    std::deque<SJob> m_jobs;
    std::vector<SDone> m_done;
};

class RefereeTimer : public Timer {
public:
    ModuleOrbhold& m_mod;
    explicit RefereeTimer(ModuleOrbhold& mod) : Timer(1, true), m_mod(mod) {}
    bool Tick(time_t now) CXX11_OVERRIDE;
};

// A JOIN into a realm carries the joiner's person text in its trailing: "#realm <person text>".
class JoinPersonHook : public ClientProtocol::EventHook {
public:
    ModuleOrbhold& m_mod;
    ClientProtocol::Message m_join;
    bool m_active = false;
    JoinPersonHook(Module* creator, ModuleOrbhold& mod)
        : ClientProtocol::EventHook(creator, "JOIN"), m_mod(mod), m_join("JOIN") {}
    void OnEventInit(const ClientProtocol::Event& ev) CXX11_OVERRIDE;
    ModResult OnPreEventSend(LocalUser*, const ClientProtocol::Event&,
                             ClientProtocol::MessageList& messages) CXX11_OVERRIDE {
        if (m_active)
            messages.front() = &m_join;
        return MOD_RES_PASSTHRU;
    }
};

// A WHO line of a realm member ends with the person text after the hop count.
class WhoPersonListener : public Who::EventListener {
public:
    ModuleOrbhold& m_mod;
    WhoPersonListener(Module* creator, ModuleOrbhold& mod) : Who::EventListener(creator), m_mod(mod) {}
    ModResult OnWhoLine(const Who::Request& request, LocalUser*, User* user, Membership* memb,
                        Numeric::Numeric& numeric) CXX11_OVERRIDE;
};

// A server link carries many small messages each way (every game message of a game whose players are on
// two servers): each goes at once, never held back until the peer acknowledges the one before, which with
// the peer's delayed acknowledgement added 40 ms to a message now and then. Set on the listening sockets at
// the start (the accepted ones take it from them) and on every socket once a link is made (the outgoing
// link's own).
class LinkNoDelay : public ServerProtocol::LinkEventListener {
public:
    explicit LinkNoDelay(Module* mod) : ServerProtocol::LinkEventListener(mod) {}
    void OnServerLink(const Server*) CXX11_OVERRIDE { SetOnEverySocket(); }
    static void SetOnEverySocket() {
        const int one = 1;
        for (size_t fd = 0; fd < SocketEngine::GetMaxFds(); ++fd)
            if (SocketEngine::GetRef(static_cast<int>(fd)) != NULL)
                setsockopt(static_cast<int>(fd), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
};

class ModuleOrbhold : public Module {
public:
    STransport m_transport = STransport::Defaults();
    PT::CScramblerRandom m_random;
    orbsrv::AccountStore m_accounts;
    bool m_accountsOpen = false;
    CReferee m_referee;
    CChallengeBook m_challenges;
    // Challenges accepted by the command being run (challenger, accepter): their games start once it is
    // done. The link carries a message on after every module's hook for it, and a challenger on another
    // server must have the acceptance before PLAY, which his client takes only after it.
    std::vector<SAccepted> m_accepted;
    // The ranked games this server started (channel, lower case): their results go to the players' records
    // here, once, whichever servers of the network follow them.
    std::set<std::string> m_rankedGames;
    PasswordChecker* m_checker = NULL;
    std::map<unsigned long, SLoginAttempt> m_attempts;
    unsigned long m_attemptNumber = 0;
    CLoginThrottle m_throttle;
    size_t m_loginQueue = 16;
    // How long a password check takes, from the last ones (milliseconds): a login whose check would be
    // answered too late is told at once to come back.
    int64_t m_checkMs = 500;
    size_t m_loginsPerAddress = 4;
    // Launch-error reports reach the log at a bounded rate: per player, and all together.
    CRateLimit m_launchErrorsOfPlayer{5, 12000};
    CRateLimit m_launchErrors{30, 1000};
    // A join into a game channel the referee does not know asks the store: a few at once per player.
    CRateLimit m_gameLookups{5, 2000};
    // The games whose changes the store has yet to keep (lower case), and while it fails, when to try again.
    std::set<std::string> m_unsavedGames;
    bool m_storeFailing = false;
    bool m_loginStoreDown = false; // the last password check found the store unreachable
    // The notes of accounts whose sessions end (a password set again, an account disabled): the newest read
    // (-1 before the first read, which acts on none), those acted on near it, and a store that fails them.
    int64_t m_sessionEndsRead = -1;
    std::set<int64_t> m_sessionEndsSeen;
    bool m_sessionEndsFailing = false;
    time_t m_sessionEndsRetryAt = 0;
    time_t m_storeRetryAt = 0;
    std::vector<SRealm> m_realms;
    std::string m_productChannel;
    std::string m_launchErrorChannel;
    unsigned long m_gameNumber = 0;
    SimpleExtItem<SUserState> m_state;
    SimpleExtItem<SPerson> m_person;
    // The account a user proved at registration; crosses server links, so that every referee knows it.
    StringExtItem m_account;
    // The person text of a user, so that every server shows remote players as their own server does.
    StringExtItem m_personText;
    ClientProtocol::EventProvider m_gmsgEvent;
    ClientProtocol::EventProvider m_killEvent;
    CommandGmsg m_gmsg;
    CommandOrbGmsg m_orbGmsg;
    CommandOrbResult m_orbResult{this, *this};
    CommandOrbGame m_orbGame;
    CommandWarden m_warden;
    RefereeTimer m_timer;
    ChanModeReference m_noExternal;
    ChanModeReference m_secret;
    JoinPersonHook m_joinHook;
    WhoPersonListener m_whoListener;
    std::map<std::string, unsigned int> m_refusals; // nick (lower case) -> 433 or 471, once
    LinkNoDelay m_noDelay;
    bool m_tlsCodeKept = false;

    ModuleOrbhold()
        : m_state("orbhold_state", ExtensionItem::EXT_USER, this),
          m_person("orbhold_person", ExtensionItem::EXT_USER, this),
          m_account("orbhold_account", ExtensionItem::EXT_USER, this),
          m_personText("orbhold_person_text", ExtensionItem::EXT_USER, this), m_gmsgEvent(this, "GMSG"),
          m_killEvent(this, "KILL"), m_gmsg(this, *this), m_orbGmsg(this, *this), m_orbGame(this, *this),
          m_warden(this, *this), m_timer(*this), m_noExternal(this, "noextmsg"), m_secret(this, "secret"),
          m_joinHook(this, *this), m_whoListener(this, *this), m_noDelay(this) {}

    void init() CXX11_OVERRIDE {
        KeepTlsModuleCode(ServerInstance->Modules->Find("m_ssl_gnutls.so"));
        LinkNoDelay::SetOnEverySocket();
        ServerInstance->Timers.AddTimer(&m_timer);
        m_checker = new PasswordChecker(*this, m_accounts);
        ServerInstance->Threads.Start(m_checker);
    }
    ~ModuleOrbhold() {
        ServerInstance->Timers.DelTimer(&m_timer);
        // The check under way ends first; answers not yet taken are dropped with the registrations.
        if (m_checker != NULL) {
            m_checker->join();
            delete m_checker;
        }
    }

    // The daemon's random source is a function object its TLS module sets (and sets back when unloaded) in
    // the module's own code, so the code that destroys it lies in that module: the daemon destroys it as it
    // ends, after unloading its modules, and every orderly stop (SIGTERM, DIE) ended with SIGSEGV. The TLS
    // module's code stays mapped until the process ends (this handle is never closed), so that a stop ends
    // as the daemon means it to.
    void KeepTlsModuleCode(Module* mod) {
        if (mod == NULL || m_tlsCodeKept)
            return;
        const std::string file = ServerInstance->Config->Paths.PrependModule(mod->ModuleSourceFile);
        m_tlsCodeKept = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD) != NULL;
    }
    void OnLoadModule(Module* mod) CXX11_OVERRIDE {
        if (mod->ModuleSourceFile == "m_ssl_gnutls.so")
            KeepTlsModuleCode(mod);
    }

    Version GetVersion() CXX11_OVERRIDE {
        return Version("Orbhold: challenge registration, GMSG, sender checks and the game's referee");
    }

    void ReadConfig(ConfigStatus&) CXX11_OVERRIDE {
        // The rules compare names as PT::FoldName folds them: a daemon that folds otherwise (another case
        // mapping) would take a spelling of a game channel for the game that the rules do not know.
        for (int c = 0; c < 256; ++c)
            if (national_case_insensitive_map[c] !=
                static_cast<unsigned char>(PT::FoldNameChar(static_cast<char>(c))))
                throw ModuleException(
                    "the daemon folds names otherwise than the game's rules (PT::FoldName): byte " +
                    ConvToStr(c) + " folds to " + ConvToStr(int(national_case_insensitive_map[c])));
        ConfigTag* tag = ServerInstance->Config->ConfValue("orbhold");
        STransport t = STransport::Defaults();
        const char* names[] = {"alphabet",  "allowedbytes",    "clientkey",
                               "serverkey", "operatorpattern", "referee"};
        for (const char* name : names) {
            const std::string value = tag->getString(name);
            std::string why;
            if (!value.empty() && !t.Set(name, value, &why))
                throw ModuleException("<orbhold:" + std::string(name) + "> " + why);
        }
        m_transport = t;
        m_referee.SetGrace(static_cast<int>(tag->getInt("disconnectgrace", 120, 1, 86400)));
        m_referee.SetAbandonAfter(static_cast<int>(tag->getInt("abandonedgame", 3600, 1, 7 * 86400)));
        // Past the client's own 60 seconds, so that its timers normally end a challenge first.
        m_challenges.SetTimeout(static_cast<int>(tag->getInt("challengetimeout", 90, 1, 3600)));
        CLoginThrottle::SSettings throttle;
        throttle.freeFailures = static_cast<int>(tag->getInt("loginfreefailures", 3, 0, 1000));
        throttle.maxDelaySeconds = static_cast<int>(tag->getInt("loginmaxdelay", 16, 1, 30));
        m_throttle.Set(throttle);
        m_loginQueue = tag->getUInt("loginqueue", 16, 1, 1000);
        m_loginsPerAddress = tag->getUInt("loginsperaddress", 4, 1, 1000);
        m_productChannel = tag->getString("productchannel", "#Orbhold");
        m_launchErrorChannel = tag->getString("launcherrorchannel", "#LaunchErr");
        std::vector<SRealm> realms;
        const std::string realmFile = tag->getString("realms");
        if (!realmFile.empty()) {
            std::ifstream in(realmFile.c_str());
            std::string why;
            if (!in)
                throw ModuleException("<orbhold:realms> cannot read " + realmFile);
            if (!ReadRealms(in, realms, &why))
                throw ModuleException("<orbhold:realms> " + realmFile + ": " + why);
        }
        m_realms = realms;
        const std::string accounts = tag->getString("accounts");
        if (accounts.empty())
            throw ModuleException("<orbhold:accounts> must name the account store");
        std::string why;
        if (!m_accountsOpen) {
            if (!m_accounts.Open(accounts, &why))
                throw ModuleException("account store " + accounts + ": " + why);
            m_accountsOpen = true;
            LoadGames();
        }
    }

    // ---- the referee's games in the account store ----

    // The games a server before this one left, and its last game's number: the players who come back go on.
    void LoadGames() {
        std::vector<orbsrv::RefereeGame> kept;
        std::string why;
        int64_t number = 0;
        if (!m_accounts.ListGames(kept, &why) ||
            !m_accounts.GameNumber(ServerInstance->Config->GetSID(), number, &why)) {
            StoreFailed("cannot read the referee's games", why);
            return;
        }
        if (number > 0 && static_cast<unsigned long>(number) > m_gameNumber)
            m_gameNumber = static_cast<unsigned long>(number);
        const time_t now = ServerInstance->Time();
        size_t restored = 0;
        std::vector<SAction> actions;
        for (std::vector<orbsrv::RefereeGame>::const_iterator g = kept.begin(); g != kept.end(); ++g) {
            if (g->decided) {
                m_unsavedGames.insert(Lower(g->channel)); // left behind by a failed write: forgotten
            } else if (m_referee.RestoreGame(RefereeGameOf(*g), now)) {
                ++restored;
                JoinMembers(g->channel, actions);
            } else {
                ServerInstance->Logs->Log("m_orbhold", LOG_DEFAULT,
                                          "the account store holds a game the referee cannot take up: " +
                                              ShownText(g->channel));
            }
        }
        ServerInstance->Logs->Log("m_orbhold", LOG_DEFAULT,
                                  "games taken up from the account store: " + ConvToStr(restored));
        KeepAndAct(actions);
    }

    // Players already in a game's channel when the referee takes the game up (of other servers of the
    // network, say) are present.
    void JoinMembers(const std::string& channel, std::vector<SAction>& actions) {
        Channel* chan = ServerInstance->FindChan(channel);
        if (chan == NULL)
            return;
        const Channel::MemberMap& members = chan->GetUsers();
        for (Channel::MemberMap::const_iterator i = members.begin(); i != members.end(); ++i) {
            const std::vector<SAction> more = m_referee.OnJoin(channel, AccountOf(i->first));
            actions.insert(actions.end(), more.begin(), more.end());
        }
    }

    // A game channel the referee does not know may be a game of the store's: one opened before a restart, or
    // by a server of the network before this one linked. True when the referee knows it now.
    bool LearnGame(const std::string& channel) {
        if (m_referee.Find(channel) != NULL)
            return true;
        orbsrv::RefereeGame kept;
        bool found = false;
        std::string why;
        if (!m_accounts.FindGame(channel, kept, found, &why)) {
            StoreFailed("cannot look up a game", why);
            return false;
        }
        if (!found || kept.decided || !m_referee.RestoreGame(RefereeGameOf(kept), ServerInstance->Time()))
            return false;
        std::vector<SAction> actions;
        JoinMembers(channel, actions);
        KeepAndAct(actions);
        return true;
    }

    // What the referee did: first what changed is kept, then the referee's messages go out.
    void KeepAndAct(const std::vector<SAction>& actions) {
        SaveGames();
        RecordRankedResults();
        Act(actions);
    }

    // Rated as the lobby counts a player: listed, with a rating of at least 0.5.
    bool IsRated(User* user) {
        SPerson* person = user != NULL ? m_person.get(user) : NULL;
        orbsrv::RankStats stats;
        return person != NULL && orbsrv::ReadRankStats(person->stats, stats) && stats.IsRated();
    }

    // The decided ranked games of this server go to the players' records; the players here see their new
    // figures in the lobby from now on. A game the store cannot take is logged and not recorded.
    void RecordRankedResults() {
        const std::vector<CReferee::SDecided> decided = m_referee.TakeDecided();
        for (std::vector<CReferee::SDecided>::const_iterator d = decided.begin(); d != decided.end(); ++d) {
            if (m_rankedGames.erase(Lower(d->channel)) == 0)
                continue;
            orbsrv::RankedOutcome outcome = orbsrv::RankedOutcome::Draw;
            if (d->absent == 0)
                outcome = orbsrv::RankedOutcome::FirstAbandoned;
            else if (d->absent == 1)
                outcome = orbsrv::RankedOutcome::SecondAbandoned;
            else if (d->results[0] == kMsgVictory)
                outcome = orbsrv::RankedOutcome::FirstWon;
            else if (d->results[1] == kMsgVictory)
                outcome = orbsrv::RankedOutcome::SecondWon;
            std::string texts[2];
            std::string why;
            if (!m_accounts.RecordRankedResult(d->players[0], d->players[1], outcome, texts, &why)) {
                ServerInstance->Logs->Log("m_orbhold", LOG_DEFAULT,
                                          "account store: cannot record the ranked game " + d->channel +
                                              ": " + why);
                continue;
            }
            ServerInstance->Logs->Log("m_orbhold", LOG_DEFAULT,
                                      "ranked game " + d->channel + ": " + d->players[0] + " " + texts[0] +
                                          ", " + d->players[1] + " " + texts[1]);
            for (int i = 0; i < 2; ++i)
                UpdateStats(d->players[i], texts[i]);
        }
    }

    // A player of this server: his person text carries the new statistics.
    void UpdateStats(const std::string& login, const std::string& stats) {
        LocalUser* user = IS_LOCAL(ServerInstance->FindNickOnly(login));
        SPerson* person = user != NULL ? m_person.get(user) : NULL;
        if (person == NULL)
            return;
        person->stats = stats;
        const std::string personText = PersonText(person->badge, person->stats, person->brag);
        m_personText.set(user, personText);
        ServerInstance->PI->SendMetaData(user, m_personText.name, personText);
    }

    // Writes the games whose kept part changed; a decided or closed game is forgotten, so that a restarted
    // server refuses its channel. While the store fails, the writes wait a little and are tried again.
    void SaveGames() {
        const std::vector<std::string> changed = m_referee.TakeChanged();
        m_unsavedGames.insert(changed.begin(), changed.end());
        if (m_unsavedGames.empty() || (m_storeFailing && ServerInstance->Time() < m_storeRetryAt))
            return;
        while (!m_unsavedGames.empty()) {
            const std::string channel = *m_unsavedGames.begin();
            const CReferee::SGame* game = m_referee.Find(channel);
            if (game == NULL)
                m_rankedGames.erase(channel); // closed undecided: nothing to record
            std::string why;
            const bool done = game != NULL && !game->decided ? m_accounts.SaveGame(StoredGameOf(*game), &why)
                                                             : m_accounts.ForgetGame(channel, &why);
            if (!done) {
                StoreFailed("cannot keep the referee's games", why);
                return;
            }
            m_unsavedGames.erase(m_unsavedGames.begin());
        }
        StoreWorks();
    }

    void SaveGameNumber() {
        std::string why;
        if (!m_accounts.SaveGameNumber(ServerInstance->Config->GetSID(), static_cast<int64_t>(m_gameNumber),
                                       &why))
            StoreFailed("cannot keep the number of the last game", why);
    }

    // A store that fails is logged once, until the games are written again; they go on in memory meanwhile.
    void StoreFailed(const std::string& what, const std::string& why) {
        m_storeRetryAt = ServerInstance->Time() + 10;
        if (m_storeFailing)
            return;
        m_storeFailing = true;
        ServerInstance->Logs->Log("m_orbhold", LOG_DEFAULT, "account store: " + what + ": " + why);
    }

    void StoreWorks() {
        if (!m_storeFailing)
            return;
        m_storeFailing = false;
        ServerInstance->Logs->Log("m_orbhold", LOG_DEFAULT,
                                  "account store: the referee's games are kept again");
    }

    std::string RefereeSource() const {
        return PT::RefereeSource(m_transport.refereeNick, ServerInstance->Config->GetServerName());
    }

    // The account the user proved, empty for none: the referee's players are accounts, not nicks.
    std::string AccountOf(User* user) {
        const std::string* account = m_account.get(user);
        return account != NULL ? *account : std::string();
    }

    // ---- registration ----

    // A connection from an address the daemon's connection ban holds (its Z-line) is closed at once. The
    // daemon checks its bans only after its TLS module began the handshake, which costs the server its
    // side of the key exchange for every attempt of a banned address.
    ModResult OnAcceptConnection(int, ListenSocket* from, irc::sockets::sockaddrs* client,
                                 irc::sockets::sockaddrs*) CXX11_OVERRIDE {
        if (!stdalgo::string::equalsci(from->bind_tag->getString("type", "clients"), "clients"))
            return MOD_RES_PASSTHRU;
        return ServerInstance->XLines->MatchesLine("Z", client->addr()) != NULL ? MOD_RES_DENY
                                                                                : MOD_RES_PASSTHRU;
    }

    ModResult OnPreCommand(std::string& command, CommandBase::Params& parameters, LocalUser* user,
                           bool validated) CXX11_OVERRIDE {
        if (validated && user->registered == REG_ALL) {
            if (command == "LIST")
                return ListRealms(user);
            if (command == "NAMES" && parameters.empty())
                return NamesOfLobby(user);
            return MOD_RES_PASSTHRU;
        }
        if (validated || user->registered == REG_ALL)
            return MOD_RES_PASSTHRU;
        if (command == "NICK")
            return OnRegisterNick(user, parameters);
        if (command == "PONG") {
            SUserState* s = m_state.get(user);
            if (s != NULL && !s->challenge.keyText.empty())
                s->pongOk =
                    !parameters.empty() && CheckPong(m_transport, s->challenge.keyText, parameters[0]);
            return MOD_RES_DENY;
        }
        if (command == "PASS") {
            SUserState* s = m_state.get(user);
            if (s != NULL && !s->challenge.keyText.empty() && !parameters.empty() && !s->passTaken)
                TakePassword(user, *s, parameters[0]);
            return MOD_RES_DENY;
        }
        if (command == "USER" && !parameters.empty()) {
            // "name@somewhere": the part after '@' is the client's, not an ident.
            const std::string::size_type at = parameters[0].find('@');
            if (at != std::string::npos)
                parameters[0].erase(at);
        }
        return MOD_RES_PASSTHRU;
    }

    void OnPostCommand(Command* command, const CommandBase::Params&, LocalUser* user, CmdResult,
                       bool) CXX11_OVERRIDE {
        if (command->name == "USER")
            FinishRegistration(user);
        StartAcceptedGames();
    }

    void StartAcceptedGames() {
        std::vector<SAccepted> accepted;
        accepted.swap(m_accepted);
        for (std::vector<SAccepted>::const_iterator a = accepted.begin(); a != accepted.end(); ++a)
            StartGame(a->challenger, a->accepter, a->ranked);
    }

    // The daemon asks the modules whether a connection may finish its registration once a second; the
    // welcome need not wait that long once everything is in.
    void FinishRegistration(LocalUser* user) {
        if (user->registered != REG_NICKUSER || user->quitting)
            return;
        ModResult res;
        FIRST_MOD_RESULT(OnCheckReady, res, (user));
        if (res == MOD_RES_PASSTHRU && !user->quitting)
            user->FullConnect();
    }

    ModResult OnRegisterNick(LocalUser* user, CommandBase::Params& parameters) {
        // The password of this connection is taken: a new NICK would be a second guess on it.
        SUserState* before = m_state.get(user);
        if (before != NULL && before->passTaken)
            return MOD_RES_DENY;
        if (parameters.size() < 2) {
            user->WriteNumeric(ERR_NEEDMOREPARAMS, "NICK", "Not enough parameters: the challenge is missing");
            return MOD_RES_DENY;
        }
        const std::string& nick = parameters[0];
        if (!IsPlayerNick(m_transport, nick) || !ServerInstance->IsNick(nick)) {
            user->WriteNumeric(ERR_ERRONEUSNICKNAME, nick, "Erroneous Nickname");
            return MOD_RES_DENY;
        }
        std::map<std::string, unsigned int>::iterator refusal = m_refusals.find(Lower(nick));
        if (refusal != m_refusals.end() && refusal->second == 433) {
            m_refusals.erase(refusal);
            user->WriteNumeric(ERR_NICKNAMEINUSE, nick, "Nickname is already in use.");
            return MOD_RES_DENY;
        }
        SUserState* s = new SUserState;
        s->wantedNick = nick;
        if (!MakeServerChallenge(m_transport, parameters[1], m_random, s->challenge)) {
            // Not one of our clients: an empty challenge that no client accepts.
            s->challenge = SChallenge();
            s->challenge.pingText = "0";
        }
        m_state.set(user, s);
        // The connection registers under its id until the account is proven; then it takes the nick.
        if (user->nick != user->uuid)
            user->ChangeNick(user->uuid);
        user->registered = (user->registered | REG_NICK);
        ClientProtocol::Messages::Ping ping(s->challenge.pingText);
        user->Send(ServerInstance->GetRFCEvents().ping, ping);
        return MOD_RES_DENY;
    }

    ModResult OnCheckReady(LocalUser* user) CXX11_OVERRIDE {
        SUserState* s = m_state.get(user);
        if (s == NULL || !s->pongOk || s->passResult < 0)
            return MOD_RES_DENY;
        if (s->refusalSent)
            return MOD_RES_DENY;
        const orbsrv::CheckResult result = static_cast<orbsrv::CheckResult>(s->passResult);
        if (result == orbsrv::CheckResult::StoreError) {
            RefuseLogin(user, kStoreDownText);
            return MOD_RES_DENY;
        }
        if (result != orbsrv::CheckResult::Ok) {
            s->refusalSent = true;
            if (result == orbsrv::CheckResult::BadPassword)
                user->WriteNumeric(464, "Password incorrect");
            else
                user->WriteNumeric(468, "Your login does not exist on this server");
            ServerInstance->Users->QuitUser(user, "Login refused");
            return MOD_RES_DENY;
        }
        // A second login of an account ends the session it left behind.
        User* ghost = ServerInstance->FindNickOnly(s->wantedNick);
        if (ghost != NULL && ghost != user)
            ServerInstance->Users->QuitUser(ghost, "Session replaced by a new login");
        if (!user->ChangeNick(s->wantedNick))
            return MOD_RES_DENY;
        m_account.set(user, s->wantedNick);
        // Before the welcome: the server introduces the user to the network with what is set by then.
        LoadPerson(user);
        return MOD_RES_PASSTHRU;
    }

    // A player's nick is the login it proved: no other, and never the referee's.
    ModResult OnUserPreNick(LocalUser* user, const std::string&) CXX11_OVERRIDE {
        if (user->registered != REG_ALL)
            return MOD_RES_PASSTHRU;
        user->WriteNumeric(ERR_CANTCHANGENICK, "Your nick is your login: it cannot change");
        return MOD_RES_DENY;
    }

    // ---- password checks ----

    // The connection's one password: decoded here, checked by the worker once failed logins of its address
    // and account allow it.
    void TakePassword(LocalUser* user, SUserState& s, const std::string& passText) {
        s.passTaken = true;
        std::string password;
        const std::string address = user->GetIPString();
        if (!DecodePassword(m_transport, s.challenge.keyText, passText, password)) {
            m_throttle.Failed(address, std::string(), NowMs());
            s.passResult = static_cast<int>(orbsrv::CheckResult::BadPassword);
            FinishRegistration(user);
            return;
        }
        size_t fromAddress = 0;
        for (std::map<unsigned long, SLoginAttempt>::const_iterator a = m_attempts.begin();
             a != m_attempts.end(); ++a)
            fromAddress += a->second.address == address && !a->second.uuid.empty() ? 1 : 0;
        if (fromAddress >= m_loginsPerAddress) {
            RefuseLogin(user, "Too many logins from your address at once. Please try again in a minute.");
            return;
        }
        SLoginAttempt attempt;
        attempt.uuid = user->uuid;
        attempt.address = address;
        attempt.account = s.wantedNick;
        attempt.password = password;
        attempt.notBefore = m_throttle.NotBefore(address, s.wantedNick, NowMs());
        attempt.answerBy = AnswerBy(user, kLoginAnswerSeconds, kAnswerMargin);
        attempt.lastCall = AnswerBy(user, kLoginLastCallSeconds, kLastCallMargin);
        s.attempt = ++m_attemptNumber;
        m_attempts[s.attempt] = attempt;
        CheckDueLogins();
    }

    // The latest a login of the connection is answered (milliseconds).
    static int64_t AnswerBy(LocalUser* user, time_t seconds, time_t margin) {
        if (user->GetClass() != NULL)
            seconds = std::min(seconds, user->GetClass()->GetRegTimeout() - margin);
        return (static_cast<int64_t>(user->signon) + std::max<time_t>(seconds, 1)) * 1000;
    }

    // The attempts whose wait is over go to the worker while its queue has room and their answers can come
    // in time; the others are told to come back rather than wait behind it. An attempt not answered when
    // its time is up is told so too: its connection is never ended without an answer.
    void CheckDueLogins() {
        const int64_t now = NowMs();
        size_t checking = 0;
        for (std::map<unsigned long, SLoginAttempt>::const_iterator a = m_attempts.begin();
             a != m_attempts.end(); ++a)
            checking += a->second.checking ? 1 : 0;
        for (std::map<unsigned long, SLoginAttempt>::iterator a = m_attempts.begin();
             a != m_attempts.end();) {
            SLoginAttempt& attempt = a->second;
            if (attempt.uuid.empty()) { // answered; its check still runs
                ++a;
                continue;
            }
            LocalUser* user = IS_LOCAL(ServerInstance->FindUUID(attempt.uuid));
            const bool gone = user == NULL || user->quitting;
            if (gone || attempt.answerBy <= now) {
                // A check not yet begun is dropped; one under way is awaited a little longer, or runs on,
                // its answer awaited by nobody.
                const bool dropped = !attempt.checking || m_checker->Cancel(a->first);
                const bool late = !gone && (dropped || attempt.lastCall <= now);
                if (!gone && !late) {
                    ++a;
                    continue;
                }
                if (attempt.checking && dropped)
                    --checking;
                if (dropped)
                    ForgetAttempt(a++);
                else
                    (a++)->second.uuid.clear();
                if (late)
                    RefuseLogin(user, kBusyText);
                continue;
            }
            if (attempt.checking || attempt.notBefore > now) {
                ++a;
                continue;
            }
            // Checks run one after the other: this one's answer comes after those before it.
            const int64_t answered = now + static_cast<int64_t>(checking + 1) * m_checkMs;
            if (checking >= m_loginQueue || answered > attempt.answerBy) {
                ForgetAttempt(a++);
                RefuseLogin(user, kBusyText);
                continue;
            }
            // The password stays until the answer: a check made stale by a change of the account is run
            // again.
            PasswordChecker::SJob job = {a->first, attempt.account, attempt.password};
            m_checker->Add(job);
            attempt.checking = true;
            ++checking;
            ++a;
        }
    }

    // An attempt, and its password, go.
    void ForgetAttempt(std::map<unsigned long, SLoginAttempt>::iterator a) {
        a->second.password.assign(a->second.password.size(), '\0');
        m_attempts.erase(a);
    }

    // A refusal the client shows in a box before the connection ends.
    void RefuseLogin(LocalUser* user, const std::string& text) {
        SUserState* s = m_state.get(user);
        if (s != NULL)
            s->refusalSent = true;
        user->WriteNumeric(900, text);
        ServerInstance->Users->QuitUser(user, "Login refused: " + text);
    }

    // The worker's answer, on the daemon's thread.
    void OnPasswordChecked(unsigned long id, orbsrv::CheckResult result, int64_t ms) {
        if (result != orbsrv::CheckResult::StoreError)
            m_checkMs = (3 * m_checkMs + std::max<int64_t>(ms, 1)) / 4;
        std::map<unsigned long, SLoginAttempt>::iterator a = m_attempts.find(id);
        if (a == m_attempts.end())
            return;
        if (a->second.stale && !a->second.uuid.empty() && result != orbsrv::CheckResult::StoreError) {
            a->second.stale = false;
            PasswordChecker::SJob job = {id, a->second.account, a->second.password};
            m_checker->Add(job);
            return;
        }
        a->second.password.assign(a->second.password.size(), '\0');
        const SLoginAttempt attempt = a->second;
        m_attempts.erase(a);
        // A store that cannot be reached is no one's failure: logged once, counted against no one.
        if ((result == orbsrv::CheckResult::StoreError) != m_loginStoreDown) {
            m_loginStoreDown = !m_loginStoreDown;
            ServerInstance->Logs->Log(
                "m_orbhold", LOG_DEFAULT,
                m_loginStoreDown ? std::string("account store: cannot check passwords: ") + kStoreDownText
                                 : std::string("account store: passwords are checked again"));
        }
        if (result == orbsrv::CheckResult::BadPassword)
            m_throttle.Failed(attempt.address, attempt.account, NowMs());
        else if (result == orbsrv::CheckResult::NoSuchLogin)
            m_throttle.Failed(attempt.address, std::string(), NowMs());
        else if (result == orbsrv::CheckResult::Ok)
            m_throttle.Succeeded(attempt.account);
        // The connection may have gone while its password was checked.
        LocalUser* user = IS_LOCAL(ServerInstance->FindUUID(attempt.uuid));
        SUserState* s = user != NULL ? m_state.get(user) : NULL;
        if (s != NULL && !user->quitting && user->registered != REG_ALL && s->attempt == id) {
            s->passResult = static_cast<int>(result);
            FinishRegistration(user);
        }
        CheckDueLogins();
    }

    // ---- sessions of changed accounts ----

    // The sessions of accounts whose password was set again or that were disabled since the last look end
    // here (each server ends its own players'). Notes may become readable out of their order on PostgreSQL,
    // so a few before the newest are read again; those acted on are remembered.
    void EndChangedSessions() {
        const int64_t kLookBack = 100;
        if (m_sessionEndsFailing && ServerInstance->Time() < m_sessionEndsRetryAt)
            return;
        std::string why;
        std::vector<orbsrv::SessionEnd> notes;
        bool read = false;
        if (m_sessionEndsRead < 0) {
            int64_t newest = 0;
            read = m_accounts.LastSessionEnd(newest, &why);
            if (read)
                m_sessionEndsRead = newest;
        } else {
            read =
                m_accounts.SessionEndsAfter(std::max<int64_t>(0, m_sessionEndsRead - kLookBack), notes, &why);
        }
        if (!read) {
            m_sessionEndsRetryAt = ServerInstance->Time() + 10;
            if (!m_sessionEndsFailing)
                ServerInstance->Logs->Log("m_orbhold", LOG_DEFAULT,
                                          "account store: cannot read whose sessions end: " + why);
            m_sessionEndsFailing = true;
            return;
        }
        if (m_sessionEndsFailing)
            ServerInstance->Logs->Log("m_orbhold", LOG_DEFAULT,
                                      "account store: whose sessions end is read again");
        m_sessionEndsFailing = false;
        for (std::vector<orbsrv::SessionEnd>::const_iterator n = notes.begin(); n != notes.end(); ++n) {
            if (!m_sessionEndsSeen.insert(n->serial).second)
                continue;
            m_sessionEndsRead = std::max(m_sessionEndsRead, n->serial);
            EndSessionsOf(n->login, n->reason == "disabled"
                                        ? "Session ended: the account was disabled"
                                        : "Session ended: the account's password was changed");
        }
        while (!m_sessionEndsSeen.empty() && *m_sessionEndsSeen.begin() < m_sessionEndsRead - kLookBack)
            m_sessionEndsSeen.erase(m_sessionEndsSeen.begin());
    }

    void EndSessionsOf(const std::string& login, const std::string& reason) {
        const std::string account = Lower(login);
        const UserManager::LocalList& users = ServerInstance->Users->GetLocalUsers();
        std::vector<LocalUser*> ending;
        for (UserManager::LocalList::const_iterator i = users.begin(); i != users.end(); ++i)
            if ((*i)->registered == REG_ALL && !(*i)->quitting && Lower(AccountOf(*i)) == account)
                ending.push_back(*i);
        for (std::vector<LocalUser*>::const_iterator u = ending.begin(); u != ending.end(); ++u) {
            ServerInstance->Logs->Log("m_orbhold", LOG_DEFAULT, reason + ": " + (*u)->nick);
            ServerInstance->Users->QuitUser(*u, reason);
        }
        // A check of the account under way may have read the password or the state before the change.
        for (std::map<unsigned long, SLoginAttempt>::iterator a = m_attempts.begin(); a != m_attempts.end();
             ++a)
            if (a->second.checking && Lower(a->second.account) == account)
                a->second.stale = true;
    }

    void OnUserDisconnect(LocalUser* user) CXX11_OVERRIDE {
        SUserState* s = m_state.get(user);
        if (s == NULL || s->attempt == 0)
            return;
        std::map<unsigned long, SLoginAttempt>::iterator a = m_attempts.find(s->attempt);
        if (a == m_attempts.end())
            return;
        if (!a->second.checking || m_checker->Cancel(a->first))
            ForgetAttempt(a);
        else
            a->second.uuid.clear(); // its check runs on; nobody waits for it
    }

    // ---- the lobby ----

    void LoadPerson(LocalUser* user) {
        const orbsrv::PersonInfo info = m_accounts.Person(user->nick);
        SPerson* person = new SPerson;
        person->badge = info.badge;
        person->stats = info.stats;
        person->brag = info.brag;
        person->flags = info.Flags();
        m_person.set(user, person);
        m_personText.set(user, PersonText(person->badge, person->stats, person->brag));
    }

    std::string PersonTextOf(User* user) {
        SPerson* person = m_person.get(user);
        if (person != NULL)
            return PersonText(person->badge, person->stats, person->brag);
        return RemotePersonText(m_personText.get(user), orbsrv::PersonInfo().stats);
    }

    const SRealm* FindRealm(const std::string& channel) const {
        for (std::vector<SRealm>::const_iterator r = m_realms.begin(); r != m_realms.end(); ++r)
            if (Lower(r->channel) == Lower(channel))
                return &*r;
        return NULL;
    }

    static size_t MemberCount(const std::string& channel) {
        Channel* chan = ServerInstance->FindChan(channel);
        return chan == NULL ? 0 : chan->GetUserCounter();
    }

    // The lobby lists the realms of the file, whatever other channels exist.
    ModResult ListRealms(LocalUser* user) {
        Numeric::Numeric start(RPL_LISTSTART);
        start.push("Channel").push("Users Name");
        user->WriteNumeric(start);
        for (std::vector<SRealm>::const_iterator r = m_realms.begin(); r != m_realms.end(); ++r) {
            Numeric::Numeric entry(RPL_LIST);
            entry.push(r->channel).push(ConvToStr(MemberCount(r->channel))).push(RealmTopic(*r));
            user->WriteNumeric(entry);
        }
        user->WriteNumeric(RPL_LISTEND, "End of channel list.");
        return MOD_RES_DENY;
    }

    void WriteNames(LocalUser* user, Channel* chan, const std::string& shownName) {
        std::string nicks;
        const Channel::MemberMap& members = chan->GetUsers();
        for (Channel::MemberMap::const_iterator i = members.begin(); i != members.end(); ++i)
            nicks += (nicks.empty() ? "" : " ") + i->first->nick;
        Numeric::Numeric names(RPL_NAMREPLY);
        names.push("=").push(shownName).push(nicks);
        user->WriteNumeric(names);
    }

    // A bare NAMES: who is in each realm and which games are played. A game's channel is named only to
    // its players; the others see the game as "#gc" with its two players, which the lobby counts.
    ModResult NamesOfLobby(LocalUser* user) {
        for (std::vector<SRealm>::const_iterator r = m_realms.begin(); r != m_realms.end(); ++r) {
            Channel* chan = ServerInstance->FindChan(r->channel);
            if (chan != NULL)
                WriteNames(user, chan, chan->name);
        }
        const chan_hash& channels = ServerInstance->GetChans();
        for (chan_hash::const_iterator i = channels.begin(); i != channels.end(); ++i)
            if (m_referee.Find(i->second->name) != NULL)
                WriteNames(user, i->second,
                           m_referee.PlayerIndex(i->second->name, AccountOf(user)) >= 0 ? i->second->name
                                                                                        : "#gc");
        user->WriteNumeric(RPL_ENDOFNAMES, "*", "End of /NAMES list.");
        return MOD_RES_DENY;
    }

    // A challenge accepted on this server (the accepter is ours, the challenger anywhere in the network):
    // a game channel for the two that no other server names (its id in the name), opened on every server.
    void StartGame(const std::string& challenger, const std::string& accepter, bool ranked) {
        User* red = ServerInstance->FindNickOnly(challenger);
        LocalUser* blue = IS_LOCAL(ServerInstance->FindNickOnly(accepter));
        if (red == NULL || red->registered != REG_ALL || blue == NULL)
            return;
        const std::string redAccount = AccountOf(red);
        const std::string blueAccount = AccountOf(blue);
        if (redAccount.empty() || blueAccount.empty())
            return;
        std::string channel;
        do
            channel = "#gc" + ConvToStr(++m_gameNumber) + "-" + ServerInstance->Config->GetSID();
        while (m_referee.Find(channel) != NULL || ServerInstance->FindChan(channel) != NULL);
        // Before anyone hears of the channel: a restarted server must not name another game so.
        SaveGameNumber();
        CommandBase::Params game;
        game.push_back(channel);
        game.push_back(redAccount);
        game.push_back(blueAccount);
        ServerInstance->PI->SendEncapsulatedData("*", "ORBGAME", game);
        if (ranked)
            m_rankedGames.insert(Lower(channel));
        OpenGame(channel, redAccount, blueAccount);
    }

    // A game of the network: the referee follows it here too, the two players' offers end, and those of
    // them on this server get PLAY with this server's address, the challenger red.
    void OpenGame(const std::string& channel, const std::string& red, const std::string& blue) {
        if (!OpenLinkedGame(m_referee, channel, red, blue))
            return;
        SaveGames();
        m_challenges.End(red, blue);
        for (int side = 0; side < 2; ++side) {
            LocalUser* user = IS_LOCAL(ServerInstance->FindNickOnly(side == 0 ? red : blue));
            if (user == NULL || user->registered != REG_ALL)
                continue;
            const std::string& opponent = side == 0 ? blue : red;
            SendAsReferee(user->nick,
                          PlayText(user->nick, opponent, user->server_sa.addr(), user->server_sa.port(),
                                   channel, side == 0),
                          MSG_PRIVMSG);
        }
    }

    // What the server follows of the lobby's private messages once they were delivered. Offers are followed
    // on the servers of both players, so that each can time them out for its own; a game starts on the
    // accepter's server.
    void OnLobbyText(User* user, const MessageTarget& target, const std::string& text) {
        const SPrivText priv = ReadPrivText(text);
        const std::string name = target.GetName();
        LocalUser* local = IS_LOCAL(user);
        if (priv.verb == "BRAG" && target.type == MessageTarget::TYPE_CHANNEL) {
            SPerson* person = local != NULL ? m_person.get(local) : NULL;
            const std::string brag = ChatPayload(priv);
            if (person != NULL && orbsrv::AccountStore::IsValidBrag(brag)) {
                person->brag = brag;
                const std::string personText = PersonText(person->badge, person->stats, person->brag);
                m_personText.set(local, personText);
                ServerInstance->PI->SendMetaData(local, m_personText.name, personText);
            }
            return;
        }
        if (target.type == MessageTarget::TYPE_USER) {
            if (priv.verb == "CHAL" || priv.verb == "COUNTER")
                m_challenges.Offer(user->nick, name, ServerInstance->Time());
            else if (priv.verb == "DCLN" || priv.verb == "CLUCK")
                m_challenges.End(user->nick, name);
        }
        if (priv.verb == "ACPT" && local != NULL) {
            const std::string challenger = AcceptedChallenger(priv);
            if (m_challenges.Accept(user->nick, challenger)) {
                SAccepted game;
                game.challenger = challenger;
                game.accepter = user->nick;
                game.ranked =
                    AcceptsRankedGame(priv, FindRealm(AcceptedRealm(priv)),
                                      IsRated(ServerInstance->FindNickOnly(challenger)) && IsRated(user));
                m_accepted.push_back(game);
            }
        }
    }

    void TimeOutChallenges(time_t now) {
        const std::vector<CChallengeBook::SOffer> expired = m_challenges.Expired(now);
        for (std::vector<CChallengeBook::SOffer>::const_iterator o = expired.begin(); o != expired.end();
             ++o) {
            SendAsReferee(o->from, TimeoutText(o->from, o->to), MSG_PRIVMSG);
            SendAsReferee(o->to, TimeoutText(o->from, o->to), MSG_PRIVMSG);
        }
    }

    // ---- who may send what ----

    // True when the user may send this private-message text to the target; otherwise tells the user.
    bool MaySend(LocalUser* user, const std::string& target, const std::string& text) {
        const SPrivText priv = ReadPrivText(text);
        std::string why;
        if (priv.RefereeOnly())
            why = priv.verb == "G" ? "only the referee sends game message " + ConvToStr(priv.pieceType)
                                   : "only the server sends " + priv.verb;
        else if (priv.verb == "G" && IsChannelName(target) && PT::IsGameChannelName(target) &&
                 m_referee.PlayerIndex(target, AccountOf(user)) < 0)
            why = "only the players of the game send game messages there";
        else if (Lower(target) == Lower(m_launchErrorChannel) &&
                 (!m_launchErrorsOfPlayer.Take(Lower(AccountOf(user)), NowMs()) ||
                  !m_launchErrors.Take(std::string(), NowMs())))
            why = "too many launch error reports; try again in a minute";
        else if (!priv.verb.empty() && priv.verb[0] == '#') {
            SPerson* person = m_person.get(user);
            if (Lower(target) != Lower(m_productChannel))
                why = "commands go to " + m_productChannel;
            else
                MayRelayCommand(priv, person != NULL ? person->flags : 0, &why);
        }
        if (why.empty())
            return true;
        user->WriteNumeric(ERR_CANNOTSENDTOCHAN, target, "Refused: " + why);
        return false;
    }

    ModResult OnUserPreMessage(User* user, const MessageTarget& target,
                               MessageDetails& details) CXX11_OVERRIDE {
        LocalUser* local = IS_LOCAL(user);
        if (local == NULL)
            return MOD_RES_PASSTHRU;
        const std::string name = target.GetName();
        if (details.type == MSG_NOTICE) {
            local->WriteNumeric(ERR_CANNOTSENDTOCHAN, name, "Refused: only the server sends notices");
            return MOD_RES_DENY;
        }
        return MaySend(local, name, details.text) ? MOD_RES_PASSTHRU : MOD_RES_DENY;
    }

    void OnUserPostMessage(User* user, const MessageTarget& target,
                           const MessageDetails& details) CXX11_OVERRIDE {
        if (details.type != MSG_PRIVMSG)
            return;
        if (target.type == MessageTarget::TYPE_CHANNEL) {
            OnGameText(user, target.GetName(), details.text);
            RelayResult(user, target.GetName(), details.text);
        }
        // A client whose game did not start reports it here; nobody need be in the channel to read it.
        if (target.type == MessageTarget::TYPE_CHANNEL &&
            Lower(target.GetName()) == Lower(m_launchErrorChannel))
            ServerInstance->Logs->Log("m_orbhold", LOG_DEFAULT, LaunchErrorLogLine(user->nick, details.text));
        OnLobbyText(user, target, details.text);
    }

    // A private-message text that reached a channel: the referee watches the game's results.
    void OnGameText(User* user, const std::string& channel, const std::string& text) {
        KeepAndAct(RefereeOnGameText(m_referee, channel, AccountOf(user), text));
    }

    // A result of a player of this server goes to every server's referee, members of the channel there or
    // not.
    void RelayResult(User* user, const std::string& channel, const std::string& text) {
        const int32_t result = ResultToRelay(channel, text);
        if (IS_LOCAL(user) == NULL || result == 0)
            return;
        CommandBase::Params relayed;
        relayed.push_back(channel);
        relayed.push_back(ConvToStr(result));
        ServerInstance->PI->SendEncapsulatedData("*", "ORBRESULT", relayed, user);
    }

    ModResult OnUserPreJoin(LocalUser* user, Channel*, const std::string& cname, std::string&,
                            const std::string&) CXX11_OVERRIDE {
        std::map<std::string, unsigned int>::iterator refusal = m_refusals.find(Lower(user->nick));
        if (refusal != m_refusals.end() && refusal->second == 471) {
            m_refusals.erase(refusal);
            user->WriteNumeric(ERR_CHANNELISFULL, cname, "Cannot join channel (channel is full)");
            return MOD_RES_DENY;
        }
        // A game the referee does not know may be in the store; a player asks it only a few times at once.
        if (PT::IsGameChannelName(cname) && m_referee.Find(cname) == NULL &&
            m_gameLookups.Take(Lower(AccountOf(user)), NowMs()))
            LearnGame(cname);
        if (PT::IsGameChannelName(cname) && m_referee.PlayerIndex(cname, AccountOf(user)) < 0) {
            user->WriteNumeric(ERR_INVITEONLYCHAN, cname, "Cannot join channel (not a player of this game)");
            return MOD_RES_DENY;
        }
        return MOD_RES_PASSTHRU;
    }

    // A game channel is secret from its start: the daemon lists it and its members (NAMES, WHO, WHOIS,
    // LIST) to nobody outside it. Set before the link announces the new channel, so that every server of
    // the network has it so too.
    void OnUserJoin(Membership* memb, bool, bool, CUList&) CXX11_OVERRIDE {
        if (PT::IsGameChannelName(memb->chan->name) && m_secret && !memb->chan->IsModeSet(m_secret))
            memb->chan->SetMode(*m_secret, true);
    }

    void Prioritize() CXX11_OVERRIDE {
        ServerInstance->Modules->SetPriority(this, I_OnUserJoin, PRIORITY_FIRST);
    }

    void OnPostJoin(Membership* memb) CXX11_OVERRIDE {
        // A player of another server joins a game this one has not heard of: it may be in the store.
        if (IS_LOCAL(memb->user) == NULL && PT::IsGameChannelName(memb->chan->name))
            LearnGame(memb->chan->name);
        KeepAndAct(m_referee.OnJoin(memb->chan->name, AccountOf(memb->user)));
    }

    void OnUserPart(Membership* memb, std::string&, CUList&) CXX11_OVERRIDE {
        KeepAndAct(m_referee.OnLeave(memb->chan->name, AccountOf(memb->user), ServerInstance->Time()));
    }

    void OnUserKick(User*, Membership* memb, const std::string&, CUList&) CXX11_OVERRIDE {
        KeepAndAct(m_referee.OnLeave(memb->chan->name, AccountOf(memb->user), ServerInstance->Time()));
    }

    void OnUserQuit(User* user, const std::string&, const std::string&) CXX11_OVERRIDE {
        m_challenges.Forget(user->nick);
        std::vector<SAction> actions;
        for (User::ChanList::iterator i = user->chans.begin(); i != user->chans.end(); ++i) {
            const std::vector<SAction> more =
                m_referee.OnLeave((*i)->chan->name, AccountOf(user), ServerInstance->Time());
            actions.insert(actions.end(), more.begin(), more.end());
        }
        KeepAndAct(actions);
    }

    // ---- the referee's and the operator's messages ----

    void Act(const std::vector<SAction>& actions) {
        for (std::vector<SAction>::const_iterator a = actions.begin(); a != actions.end(); ++a)
            SendAsReferee(a->toNick.empty() ? a->channel : a->toNick, a->text, MSG_PRIVMSG);
    }

    // To a channel's local members, or to a local user.
    void SendAsReferee(const std::string& target, const std::string& text, MessageType type) {
        const std::string source = RefereeSource();
        if (!target.empty() && target[0] == '#') {
            Channel* chan = ServerInstance->FindChan(target);
            if (chan == NULL)
                return;
            ClientProtocol::Messages::Privmsg msg(source, chan, text, type);
            chan->Write(ServerInstance->GetRFCEvents().privmsg, msg);
            return;
        }
        LocalUser* user = IS_LOCAL(ServerInstance->FindNickOnly(target));
        if (user == NULL)
            return;
        ClientProtocol::Messages::Privmsg msg(source, user, text, type);
        user->Send(ServerInstance->GetRFCEvents().privmsg, msg);
    }

    void Kill(User* target, const std::string& reason) {
        LocalUser* local = IS_LOCAL(target);
        if (local != NULL) {
            // The message keeps a pointer to its source: the text must outlive it.
            const std::string source = RefereeSource();
            ClientProtocol::Message msg("KILL", source);
            msg.PushParamRef(local->nick);
            msg.PushParam(reason);
            local->Send(m_killEvent, msg);
        }
        ServerInstance->Users->QuitUser(target, "Killed (" + m_transport.refereeNick + " (" + reason + "))");
    }

    // ---- GMSG ----

    // Sends a game-message text, enciphered for each, to the local recipients of the target.
    void DeliverGmsg(User* source, const std::string& target, const std::string& plain) {
        if (!target.empty() && target[0] == '#') {
            Channel* chan = ServerInstance->FindChan(target);
            if (chan == NULL)
                return;
            const Channel::MemberMap& members = chan->GetUsers();
            for (Channel::MemberMap::const_iterator i = members.begin(); i != members.end(); ++i) {
                LocalUser* member = IS_LOCAL(i->first);
                if (member != NULL && member != source)
                    SendGmsg(source, member, chan->name, plain);
            }
            return;
        }
        LocalUser* user = IS_LOCAL(ServerInstance->FindNickOnly(target));
        if (user != NULL)
            SendGmsg(source, user, user->nick, plain);
    }

    void SendGmsg(User* source, LocalUser* to, const std::string& target, const std::string& plain) {
        SUserState* s = m_state.get(to);
        std::string text = plain;
        if (s == NULL || !EncipherGameText(m_transport, s->challenge.keyText, text))
            return;
        ClientProtocol::Message msg("GMSG", source);
        msg.PushParam(target);
        msg.PushParam(text);
        to->Send(m_gmsgEvent, msg);
    }

    bool TargetExists(const std::string& target) {
        if (!target.empty() && target[0] == '#')
            return ServerInstance->FindChan(target) != NULL;
        User* u = ServerInstance->FindNickOnly(target);
        return u != NULL && u->registered == REG_ALL;
    }
};

CmdResult CommandGmsg::HandleLocal(LocalUser* user, const Params& parameters) {
    const std::string& target = parameters[0];
    SUserState* s = m_mod.m_state.get(user);
    std::string plain = parameters[1];
    if (s == NULL || !DecipherGameText(m_mod.m_transport, s->challenge.keyText, plain)) {
        user->WriteNumeric(ERR_NOTEXTTOSEND, "GMSG text that cannot be read");
        return CMD_FAILURE;
    }
    if (!m_mod.TargetExists(target)) {
        user->WriteNumeric(Numerics::NoSuchNick(target));
        return CMD_FAILURE;
    }
    if (target[0] == '#') {
        Channel* chan = ServerInstance->FindChan(target);
        // As for PRIVMSG: a channel without external messages takes them from its members only.
        if (chan->IsModeSet(m_mod.m_noExternal) && !chan->HasUser(user)) {
            user->WriteNumeric(ERR_CANNOTSENDTOCHAN, target, "Cannot send to channel (no external messages)");
            return CMD_FAILURE;
        }
    }
    if (!m_mod.MaySend(user, target, plain))
        return CMD_FAILURE;
    m_mod.DeliverGmsg(user, target, plain);
    CommandBase::Params forward;
    forward.push_back(target);
    forward.push_back(plain);
    ServerInstance->PI->SendEncapsulatedData("*", "ORBGMSG", forward, user);
    if (target[0] == '#')
        m_mod.OnGameText(user, target, plain);
    return CMD_SUCCESS;
}

CmdResult CommandOrbGmsg::Handle(User* user, const Params& parameters) {
    if (IS_LOCAL(user) != NULL)
        return CMD_FAILURE;
    m_mod.DeliverGmsg(user, parameters[0], parameters[1]);
    if (!parameters[0].empty() && parameters[0][0] == '#')
        m_mod.OnGameText(user, parameters[0], parameters[1]);
    return CMD_SUCCESS;
}

CmdResult CommandOrbResult::Handle(User* user, const Params& parameters) {
    if (IS_LOCAL(user) != NULL)
        return CMD_FAILURE;
    m_mod.KeepAndAct(
        RefereeOnRelayedResult(m_mod.m_referee, parameters[0], m_mod.AccountOf(user), parameters[1]));
    return CMD_SUCCESS;
}

CmdResult CommandOrbGame::Handle(User* user, const Params& parameters) {
    if (IS_LOCAL(user) != NULL)
        return CMD_FAILURE;
    m_mod.OpenGame(parameters[0], parameters[1], parameters[2]);
    return CMD_SUCCESS;
}

CmdResult CommandWarden::Handle(User* user, const Params& p) {
    const std::string& what = p[0];
    if (what == "GAME" && p.size() >= 4) {
        if (!m_mod.m_referee.OpenGame(p[1], p[2], p[3])) {
            user->WriteNotice("*** WARDEN GAME: bad channel or players");
            return CMD_FAILURE;
        }
        m_mod.SaveGames();
        return CMD_SUCCESS;
    }
    if (what == "SEND" && p.size() >= 3) {
        const long type = ConvToNum<long>(p[2]);
        std::vector<std::string> lines;
        if (p.size() >= 4)
            lines.push_back(p[3]);
        m_mod.SendAsReferee(p[1], RefereePiece(static_cast<int32_t>(type), lines), MSG_PRIVMSG);
        return CMD_SUCCESS;
    }
    if (what == "NOTICE" && p.size() == 4) {
        // The kinds the client knows: 0 a chat line, 1 a box, 2 a box and out of the lobby, 3 a box and quit.
        if (p[2].size() != 1 || p[2][0] < '0' || p[2][0] > '3') {
            user->WriteNotice("*** WARDEN NOTICE: the kind is 0 to 3");
            return CMD_FAILURE;
        }
        m_mod.SendAsReferee(p[1], NoticeText(p[3], p[2][0] - '0'), MSG_NOTICE);
        return CMD_SUCCESS;
    }
    if (what == "NOTICE" && p.size() == 3) {
        m_mod.SendAsReferee(p[1], p[2], MSG_NOTICE);
        return CMD_SUCCESS;
    }
    if (what == "RESTART") {
        const std::string text = NoticeText(kRestartNoticeText, 1);
        if (p.size() >= 2) {
            m_mod.SendAsReferee(p[1], text, MSG_NOTICE);
            return CMD_SUCCESS;
        }
        const UserManager::LocalList& users = ServerInstance->Users->GetLocalUsers();
        for (UserManager::LocalList::const_iterator i = users.begin(); i != users.end(); ++i)
            if ((*i)->registered == REG_ALL)
                m_mod.SendAsReferee((*i)->nick, text, MSG_NOTICE);
        return CMD_SUCCESS;
    }
    User* target = p.size() >= 2 ? ServerInstance->FindNickOnly(p[1]) : NULL;
    if (what == "KILL" && target != NULL) {
        m_mod.Kill(target, p.size() >= 3 ? p[2] : std::string("Killed by the operator"));
        return CMD_SUCCESS;
    }
    if (what == "DROP" && IS_LOCAL(target) != NULL) {
        // The connection breaks without a word, as when a player's line goes down.
        ::shutdown(IS_LOCAL(target)->eh.GetFd(), SHUT_RDWR);
        return CMD_SUCCESS;
    }
    if (what == "REFUSE" && p.size() >= 3 && (p[2] == "433" || p[2] == "471")) {
        m_mod.m_refusals[Lower(p[1])] = ConvToNum<unsigned int>(p[2]);
        return CMD_SUCCESS;
    }
    user->WriteNotice("*** WARDEN: unknown request or target");
    return CMD_FAILURE;
}

void JoinPersonHook::OnEventInit(const ClientProtocol::Event& ev) {
    const ClientProtocol::Events::Join& join = static_cast<const ClientProtocol::Events::Join&>(ev);
    Membership* memb = join.GetMember();
    m_active = memb != NULL && m_mod.FindRealm(memb->chan->name) != NULL;
    if (!m_active)
        return;
    m_join.ClearParams();
    m_join.SetSource(join);
    m_join.PushParam(memb->chan->name + " " + m_mod.PersonTextOf(memb->user));
}

ModResult WhoPersonListener::OnWhoLine(const Who::Request& request, LocalUser*, User* user, Membership* memb,
                                       Numeric::Numeric& numeric) {
    if (request.whox || memb == NULL || m_mod.FindRealm(memb->chan->name) == NULL)
        return MOD_RES_PASSTHRU;
    CommandBase::Params& params = numeric.GetParams();
    if (!params.empty())
        params.back() = "0 " + m_mod.PersonTextOf(user);
    return MOD_RES_PASSTHRU;
}

bool RefereeTimer::Tick(time_t now) {
    m_mod.TimeOutChallenges(now);
    m_mod.KeepAndAct(m_mod.m_referee.OnTick(now));
    m_mod.CheckDueLogins();
    m_mod.EndChangedSessions();
    const int64_t ms = NowMs();
    m_mod.m_throttle.Forget(ms);
    m_mod.m_launchErrorsOfPlayer.Forget(ms);
    m_mod.m_launchErrors.Forget(ms);
    m_mod.m_gameLookups.Forget(ms);
    return true;
}

void PasswordChecker::Add(const SJob& job) {
    LockQueue();
    m_jobs.push_back(job);
    UnlockQueueWakeup();
}

bool PasswordChecker::Cancel(unsigned long id) {
    LockQueue();
    bool dropped = false;
    for (std::deque<SJob>::iterator j = m_jobs.begin(); j != m_jobs.end(); ++j) {
        if (j->id == id) {
            m_jobs.erase(j);
            dropped = true;
            break;
        }
    }
    UnlockQueue();
    return dropped;
}

void PasswordChecker::Run() {
    LockQueue();
    while (!GetExitFlag()) {
        if (m_jobs.empty()) {
            WaitForQueue();
            continue;
        }
        SJob job = std::move(m_jobs.front());
        m_jobs.pop_front();
        UnlockQueue();
        const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        const orbsrv::CheckResult result = m_store.Check(job.login, job.password);
        const int64_t ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                .count();
        job.password.assign(job.password.size(), '\0');
        LockQueue();
        SDone done = {job.id, result, ms};
        m_done.push_back(done);
        NotifyParent();
    }
    UnlockQueue();
}

void PasswordChecker::OnNotify() {
    LockQueue();
    std::vector<SDone> done;
    done.swap(m_done);
    UnlockQueue();
    for (std::vector<SDone>::const_iterator d = done.begin(); d != done.end(); ++d)
        m_mod.OnPasswordChecked(d->id, d->result, d->ms);
}

MODULE_INIT(ModuleOrbhold)
