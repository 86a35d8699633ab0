/*
 * Rebuilds a game from one client's log in a single pass, and picks the log to rebuild from out of
 * a folder. Each line that parses as a stamped record goes to a reader, which keeps the session,
 * deck and casts and passes network lines through unscrambling, filtering and assembly into whole
 * messages. The session gates the rest: its names and channel decide which lines belong to the
 * game, so network, deck and cast records before it are passed over. The folder search looks only
 * at the start of each candidate. Just the one chosen as an unfinished game is read whole, to ask
 * whether it is usable.
 */
#include "kestrane/netgame/game_log.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "kestrane/logviewer/log_tools.h"
#include "kestrane/msgfactory/kio_records.h"
#include "pombrel/ptcommservice/chat_names.h"
#include "pombrel/ptcommservice/irc_journal.h"
#include "pombrel/ptcommservice/irc_login.h"
#include "pombrel/ptcommservice/irc_message.h"
#include "pombrel/ptlog/logrecord.h"
#include "pombrel/ptmessageservice/gmsg_manager.h"
#include "pombrel/ptmessageservice/gmsg_types.h"

namespace {

// A log line longer than this is no line the client wrote.
constexpr size_t kMaxLineLength = 1 << 16;
// The session's record is among the first lines of a log.
constexpr int kSessionLines = 64;

bool IsServerVerdict(int32_t type) {
    return type == kMsgResultValid || type == kMsgResultDisputed || type == kMsgOpponentDisconnected ||
           type == kMsgRuleViolation;
}

// A range test: it holds only while the result types lie together from kMsgVictory to kMsgDraw.
bool IsResult(int32_t type) {
    return type >= kMsgVictory && type <= kMsgDraw;
}

bool ReadLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line))
        return false;
    // The files are opened in binary, so a CRLF ending leaves its CR on the line: "abc\r" becomes
    // "abc".
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

// Carries state from record to record: the login's key, the half-assembled messages and the casts
// waiting for their orders. Records must therefore be taken in log order.
class CGameLogReader {
public:
    explicit CGameLogReader(SGameLog& log) : m_log(log) {}

    void Take(const PT::SStampedLioText& record) {
        if (record.tag == "ServerPlayData" && !m_log.hasSession) {
            // The first session that reads well stays; after a failed read a later record may
            // still supply it.
            m_log.hasSession = MV::ReadServerPlayData(record.payload, m_log.session);
        } else if (record.tag == "ChallengeData" && m_log.challengeText.empty()) {
            m_log.challengeText = record.payload;
        } else if (record.tag == "DECK" && !m_turnsBegan) {
            // Each deck before the first orders of either player replaces the one before it, so
            // the last one dealt stays.
            SKioDeck deck;
            std::istringstream in(record.payload);
            if (deck.ReadBody(in) && m_log.hasSession)
                m_log.deckText = deck.m_deckText;
        } else if (record.tag == "CAST" && m_log.hasSession) {
            // Our casts of a turn come before our orders of it: the replay takes the same hand slots.
            SKioCastPotent cast;
            std::istringstream in(record.payload);
            if (cast.ReadBody(in)) {
                // The slots go to the finished orders message, the raw record to the first piece
                // of those orders. Casts at slots 2, 4 and 5 with slot 2 uncast, and slot 0
                // dropped into the whirlpool, leave casts {4, 5} and discard 0, while all five
                // records are kept.
                NoteCastRecord(m_hand, cast);
                m_casts.push_back(record);
            }
        } else if (record.tag == "IrcSend" && m_log.hasSession) {
            PT::SCioIrcSend sent;
            std::istringstream in(record.payload);
            sent.ReadBody(in);
            if (const PT::CIrcMsg_s* fields = sent.GetFields())
                Sent_(*fields);
        } else if (record.tag == "IrcParse" && m_log.hasSession) {
            PT::SCioIrcParse received;
            std::istringstream in(record.payload);
            received.ReadBody(in);
            if (const PT::CIrcMsg_s* fields = received.GetFields())
                Received_(*fields);
        }
    }

private:
    void Sent_(const PT::CIrcMsg_s& line) {
        // Each registration begins with NICK: the pieces after it are scrambled with its key.
        if (PT::EqualsNoCase(line.command, "NICK")) {
            // A new login forgets the old challenge, so the next server PING is taken as the new
            // one.
            m_login = PT::CIrcLogin();
            m_login.ReadNickLine(line.trailing);
            return;
        }
        Piece_(true, m_log.session.m_localName, line);
    }

    void Received_(const PT::CIrcMsg_s& line) {
        if (line.nick.empty() && PT::EqualsNoCase(line.command, "PING")) {
            // Only the PING that completes the registration matters; those after a valid challenge
            // leave the login as it is.
            if (!m_login.IsServerChallengeValid())
                m_login.AcceptChallenge(line.trailing);
            return;
        }
        // The server refused the game channel: it knows the game no longer, and the game ended there.
        if (line.command == "473") {
            // The target is split off before this: "473 us #GC1 :..." leaves "#GC1" as the first
            // word here, which matches the session's "#gc1".
            std::istringstream middle(line.middle);
            std::string channel;
            if (middle >> channel && PT::EqualsNoCase(channel, m_log.session.m_channel))
                m_log.over = true;
            return;
        }
        Piece_(false, line.nick, line);
    }

    // Filters one line down to a piece of this game, then records it and feeds it to the assembly.
    // A line that fails a test leaves the pieces and messages untouched.
    void Piece_(bool own, const std::string& nick, const PT::CIrcMsg_s& line) {
        const bool scrambled = PT::EqualsNoCase(line.command, "GMSG");
        if (!scrambled && !PT::EqualsNoCase(line.command, "PRIVMSG"))
            return;
        const bool toChannel = PT::EqualsNoCase(line.target, m_log.session.m_channel);
        // Our own pieces count only when sent to the game channel; received ones may also be
        // addressed to us directly.
        if (!toChannel && (own || !PT::EqualsNoCase(line.target, m_log.session.m_localName)))
            return;
        std::string text = line.trailing;
        // Unscrambling changes the text in place and needs the login's key, so a scrambled piece
        // without a valid challenge is dropped. It comes before the prefix test, which then serves
        // both kinds of line.
        if (scrambled &&
            (!m_login.IsServerChallengeValid() || !FixGmsg(text, m_login.GetKeyText(), SGmsgFix_())))
            return;
        if (text.rfind("G_", 0) != 0)
            return;
        const std::string payload = text.substr(2);
        std::string_view rest(payload);
        PT::SGmsgHeader header;
        if (!header.Read(rest))
            return;
        if (!own && !PT::EqualsNoCase(nick, m_log.session.m_opponentName)) {
            // The referee's word on the game; anybody else's pieces are not the game's.
            if (IsServerVerdict(header.type))
                m_log.over = true;
            return;
        }
        // At the limit the piece is dropped before assembly, so the messages stop growing as well,
        // and Unusable refuses the log.
        if (m_log.pieces.size() >= SGameLog::kMaxPieces) {
            m_log.tooLong = true;
            return;
        }
        // The session's spelling of the name, not the line's, so that a player's pieces meet under
        // one sender whatever the case of the nick.
        const std::string sender = own ? m_log.session.m_localName : m_log.session.m_opponentName;
        // A piece sent again after a return is the game's once.
        if (!m_assembly.Admit(sender, text))
            return;
        if (header.type == kMsgGameOrders)
            m_turnsBegan = true;
        std::string marker = line.markers;
        while (!marker.empty() && marker.back() == ' ')
            marker.pop_back();
        // A piece logged in plain text is still marked as scrambled when its type is an in-game
        // one.
        const int32_t scramble = scrambled || PT::IsInGameMsgType(header.type) ? 1 : 0;
        m_log.pieces.push_back(
            {own, sender, PT::CIrcPrivData(m_log.session.m_channel, marker, "G", payload, scramble), {}});
        if (own && header.type == kMsgGameOrders) {
            // The first piece of the orders takes all waiting records; further pieces of the same
            // orders find the list empty.
            m_log.pieces.back().casts = std::move(m_casts);
            m_casts.clear();
        }
        m_assembly.Receive(sender, text);
        // One piece can complete a message or none, so the assembly is drained until it has
        // nothing more to give.
        for (YDStringList message; m_assembly.TakeComplete(sender, message);)
            Message_(message, own);
    }

    void Message_(const YDStringList& message, bool own) {
        const int32_t type = message.GetType();
        // The first init of each colour stays. Type 0 marks one not yet seen.
        if (type == kMsgRedInit && m_log.redInit.GetType() == 0)
            m_log.redInit = message;
        else if (type == kMsgBlueInit && m_log.blueInit.GetType() == 0)
            m_log.blueInit = message;
        // A result counts only when we sent it, a concession only when the opponent did.
        if ((own && IsResult(type)) || (!own && type == kMsgConcede))
            m_log.over = true;
        m_log.messages.push_back({message, own ? -1 : 0, {}});
        if (own && type == kMsgGameOrders) {
            // The slots wait for the complete message, unlike the cast records, which left with
            // its first piece. The reset keeps them out of our next orders.
            m_log.messages.back().hand = std::move(m_hand);
            m_hand = {};
        }
    }

    SGameLog& m_log;
    PT::CIrcLogin m_login;
    PT::CGmsgManager m_assembly;
    bool m_turnsBegan = false;
    // Our casts since our last orders: their hand slots and their records.
    SHandSlots m_hand;
    std::vector<PT::SLioText> m_casts;
};

} // namespace

// The first reason that applies is given. The session test comes first because the comparison
// after it needs a session that was read.
std::string SGameLog::Unusable(const MV::SServerPlayData& launch) const {
    if (!hasSession)
        return "the log holds no game";
    if (!IsSameGame(session, launch))
        return "the log holds another game";
    if (redInit.GetType() == 0 || blueInit.GetType() == 0)
        return "the game's beginning is not logged";
    if (over)
        return "the game is over";
    if (tooLong)
        return "the log is too long";
    return std::string();
}

SGameLog ReadGameLog(const std::string& path) {
    SGameLog log;
    log.path = path;
    // A file that cannot be opened yields no lines, and the log comes back without a session.
    std::ifstream in(path, std::ios::binary);
    CGameLogReader reader(log);
    for (std::string line; ReadLine(in, line);) {
        // Exactly 65536 characters still pass; a longer line is skipped and reading goes on with
        // the next.
        if (line.size() > kMaxLineLength)
            continue;
        PT::SStampedLioText record;
        if (PT::ParseStampedRecord(line, record))
            reader.Take(record);
    }
    return log;
}

// Both records must be seen from the same client: the opponent's record of this game has the names
// and the side swapped and does not match.
bool IsSameGame(const MV::SServerPlayData& a, const MV::SServerPlayData& b) {
    return PT::EqualsNoCase(a.m_localName, b.m_localName) &&
           PT::EqualsNoCase(a.m_opponentName, b.m_opponentName) &&
           PT::EqualsNoCase(a.m_channel, b.m_channel) && a.m_localIsRed == b.m_localIsRed &&
           PT::EqualsNoCase(a.m_server.GetHost(), b.m_server.GetHost()) &&
           a.m_server.GetPort() == b.m_server.GetPort();
}

namespace {

// The session of a log: its first record, when that is a session's (a log of the lobby holds sessions
// further on, as they begin).
std::optional<MV::SServerPlayData> LogSession(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    // The limit counts lines read, including those that are no records. The first line that parses
    // decides, whatever its tag.
    for (int n = 0; n < kSessionLines && ReadLine(in, line); ++n) {
        PT::SStampedLioText record;
        if (line.size() > kMaxLineLength || !PT::ParseStampedRecord(line, record))
            continue;
        MV::SServerPlayData session;
        if (record.tag != "ServerPlayData" || !MV::ReadServerPlayData(record.payload, session))
            return std::nullopt;
        return session;
    }
    return std::nullopt;
}

// The newest log in the folder, other than `exclude`, whose session the test takes.
template <class Test>
std::string NewestLog(const std::string& folder, const std::string& exclude, Test takes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string found;
    std::optional<fs::file_time_type> newest;
    // A folder that cannot be opened gives an empty iteration, so the result is "".
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec))
            continue;
        // Compares the files themselves, not the spelling of their paths, so a relative and an
        // absolute path to one log agree.
        if (!exclude.empty() && fs::equivalent(entry.path(), exclude, ec))
            continue;
        const fs::file_time_type time = entry.last_write_time(ec);
        // The time is tested before the file is opened, which spares reading logs that could not
        // win. Of two with equal times the first met stays.
        if (ec || (newest && time <= *newest))
            continue;
        const std::optional<MV::SServerPlayData> session = LogSession(entry.path());
        if (!session || !takes(*session))
            continue;
        // Moves only for a log the test took: with a match 20 minutes old and another game's log
        // 10 minutes old, the match is still found.
        newest = time;
        found = entry.path().string();
    }
    return found;
}

} // namespace

std::string FindGameLog(const std::string& folder, const MV::SServerPlayData& launch,
                        const std::string& exclude) {
    return NewestLog(folder, exclude,
                     [&launch](const MV::SServerPlayData& session) { return IsSameGame(session, launch); });
}

std::string FindUnfinishedGame(const std::string& folder, const std::string& login,
                               std::chrono::seconds window, const std::string& exclude) {
    const auto since = std::filesystem::file_time_type::clock::now() - window;
    const std::string path = NewestLog(folder, exclude, [&login](const MV::SServerPlayData& session) {
        return PT::EqualsNoCase(session.m_localName, login) && PT::IsGameChannelName(session.m_channel);
    });
    std::error_code ec;
    // The age is tested before the whole log is read. A time that cannot be read counts as too
    // old.
    if (path.empty() || std::filesystem::last_write_time(path, ec) < since || ec)
        return std::string();
    const SGameLog log = ReadGameLog(path);
    // Measured against its own session, the log cannot fail as another game; only a missing
    // beginning, an ended game or too many pieces can rule it out, or a session that the full read
    // does not find.
    return log.Unusable(log.session).empty() ? path : std::string();
}
