/*
 * Decides what the chat server accepts and answers, as plain functions and small books that
 * neither send anything nor read a clock. A login goes from MakeServerChallenge, which makes the
 * key text, through CheckPong to DecodePassword; the caller keeps that key text between the steps.
 * CReferee follows the two players of a game channel and hands back actions for the caller to
 * send, while decisions and changed channels pile up until they are taken. The rest reads and
 * writes the lobby's texts, keeps open challenges, and slows down failed logins and floods by the
 * times passed in. Nicks, channels and accounts are matched in the folded form that Lower gives.
 */
#include "servers/chat/chat_rules.h"

#include <algorithm>
#include <istream>
#include <set>
#include <sstream>

#include "platform/core/text_lines.h"
#include "pombrel/ptdata/transport_defaults.h"
#include "pombrel/pttext/escaper.h"

namespace orbsrv::chat {

namespace {

// The key text's length: as long as the client's own keys, past the cipher's reach of 90.
constexpr size_t kKeyTextLength = 96;

// An empty text passes, so callers that need content check the length themselves. Enciphered text
// may hold blanks; the plain challenge may not.
bool AllAlphabet(const PT::SScramblerTables& tables, const std::string& text, bool blankAllowed) {
    for (char c : text)
        if (tables.Position(c) < 0 || (!blankAllowed && c == ' '))
            return false;
    return true;
}

} // namespace

// The one folding for map keys and comparisons of names: a lookup that skips it misses a name
// spelled in another case.
std::string Lower(const std::string& text) {
    return PT::FoldName(text);
}

STransport STransport::Defaults() {
    namespace d = PT::transport_defaults;
    STransport t;
    t.tables.SetAlphabet(d::kAlphabet);
    t.tables.SetAllowedBytes(d::kAllowedBytes);
    t.clientKey = d::kClientKey;
    t.serverKey = d::kServerKey;
    t.parseTestMarker = d::kParseTestMarker[0];
    t.parseTestStart = d::kParseTestStart;
    // The prefix is what stands before the pattern's last '*': a pattern "Ab*" would give "Ab".
    const std::string pattern = d::kOperatorNickPattern;
    t.operatorPrefix = pattern.substr(0, pattern.rfind('*'));
    t.refereeNick = d::kLocalSenderNick;
    return t;
}

// Order matters to the caller: keys are checked against the tables in force at that moment and the
// referee against the prefix in force, so the alphabet goes before the keys and operatorpattern
// before referee. A refused key, pattern or referee leaves the old value standing; why may be
// null.
bool STransport::Set(const std::string& name, const std::string& value, std::string* why) {
    if (name == "alphabet")
        return tables.SetAlphabet(value, why);
    if (name == "allowedbytes")
        return tables.SetAllowedBytes(value, why);
    if (name == "clientkey" || name == "serverkey") {
        if (!tables.IsUsableKey(value)) {
            if (why)
                *why = name + " must be at least 90 alphabet characters";
            return false;
        }
        (name == "clientkey" ? clientKey : serverKey) = value;
        return true;
    }
    if (name == "operatorpattern") {
        // A star in first place would leave an empty prefix, which every nick matches, and
        // IsReservedNick would then reserve them all.
        const size_t star = value.rfind('*');
        if (star == std::string::npos || star == 0) {
            if (why)
                *why = "operatorpattern must be letters followed by '*'";
            return false;
        }
        operatorPrefix = value.substr(0, star);
        return true;
    }
    if (name == "referee") {
        // Compared letter by letter as written, without the folding that IsReservedNick applies.
        if (value.empty() || value.compare(0, operatorPrefix.size(), operatorPrefix) != 0) {
            if (why)
                *why = "referee must match the operator pattern";
            return false;
        }
        refereeNick = value;
        return true;
    }
    if (why)
        *why = "unknown setting " + name;
    return false;
}

// Undoes the client's cipher and confounding to get its 11-character challenge, confounds that
// afresh and fills it up to the key text. The caller keeps keyText for CheckPong and
// DecodePassword and sends pingText, the same text under the server key. Use out only when this
// returns true: clientChallenge is already set when a later step fails.
bool MakeServerChallenge(const STransport& t, const std::string& sentChallenge, PT::CScramblerRandom& random,
                         SChallenge& out) {
    // Length and alphabet are checked before the text reaches the cipher, since it comes straight
    // from the client.
    if (sentChallenge.size() < static_cast<size_t>(PT::SScramblerTables::kConfoundMinimum) ||
        sentChallenge.size() > 200 || !AllAlphabet(t.tables, sentChallenge, true))
        return false;
    std::string challenge = sentChallenge;
    if (!PT::UnscrambleText(challenge, t.clientKey, t.tables))
        return false;
    PT::UnconfoundText(challenge);
    if (challenge.size() != 11 || !AllAlphabet(t.tables, challenge, false))
        return false;
    out.clientChallenge = challenge;
    std::string key = challenge;
    if (!PT::ConfoundText(key, random, t.tables))
        return false;
    // Filler up to the key's length, without the parse-test marker, which goes at one place of the test's
    // range so that the client finds it there.
    const int markerAt = t.parseTestStart + random.Below(PT::SScramblerTables::kKeyReach - t.parseTestStart);
    // A drawn marker character is thrown away and drawn again without the key growing, so the
    // filler holds the marker at markerAt and nowhere else. Index 0 of the alphabet is not drawn.
    while (key.size() < kKeyTextLength) {
        const char c = t.tables.At(1 + random.Below(PT::SScramblerTables::kAlphabetSize - 1));
        if (c == t.parseTestMarker)
            continue;
        key += static_cast<int>(key.size()) == markerAt ? t.parseTestMarker : c;
    }
    out.keyText = key;
    out.pingText = key;
    return PT::ScrambleText(out.pingText, t.serverKey, t.tables);
}

// Enciphers the kept key text with the client key and compares, instead of deciphering the answer.
// An empty key text fails at once, so that an empty pong cannot match it.
bool CheckPong(const STransport& t, const std::string& keyText, const std::string& pongText) {
    std::string expected = keyText;
    return !keyText.empty() && PT::ScrambleText(expected, t.clientKey, t.tables) && expected == pongText;
}

// Reverses what the client did to the password: cipher under this login's key text first,
// confounding second. The length and alphabet checks leave password as it was; a text that comes
// down to nothing sets it empty and returns false.
bool DecodePassword(const STransport& t, const std::string& keyText, const std::string& passText,
                    std::string& password) {
    if (passText.size() < static_cast<size_t>(PT::SScramblerTables::kConfoundMinimum) ||
        passText.size() > 200 || !AllAlphabet(t.tables, passText, true))
        return false;
    std::string text = passText;
    if (!PT::UnscrambleText(text, keyText, t.tables))
        return false;
    PT::UnconfoundText(text);
    password = text;
    return !password.empty();
}

// With the prefix "Ab", "abX" is reserved and "A" is not, being shorter than the prefix.
bool IsReservedNick(const STransport& t, const std::string& nick) {
    return Lower(nick).compare(0, t.operatorPrefix.size(), Lower(t.operatorPrefix)) == 0;
}

// One to 30 characters, a letter first, then letters, digits, '_' or '-'. The ranges are spelled
// out in ASCII, so the locale has no say in what counts as a letter.
bool IsPlayerNick(const STransport& t, const std::string& nick) {
    if (nick.empty() || nick.size() > 30 ||
        !((nick[0] >= 'A' && nick[0] <= 'Z') || (nick[0] >= 'a' && nick[0] <= 'z')))
        return false;
    for (char c : nick)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '-'))
            return false;
    return !IsReservedNick(t, nick);
}

// Works in place. A character outside the alphabet returns false with the text untouched; blanks
// are allowed.
bool Encipher(const STransport& t, const std::string& keyText, std::string& text) {
    return AllAlphabet(t.tables, text, true) && PT::ScrambleText(text, keyText, t.tables);
}

bool Decipher(const STransport& t, const std::string& keyText, std::string& text) {
    return AllAlphabet(t.tables, text, true) && PT::UnscrambleText(text, keyText, t.tables);
}

namespace {

// The urgent words stay as they are; the body after them goes through the transform.
bool TransformGameText(const STransport& t, const std::string& keyText, std::string& text,
                       bool (*transform)(const STransport&, const std::string&, std::string&)) {
    const PT::SUrgentSplit split = PT::SplitUrgentWords(text);
    // The transform runs on a copy of the body, so a failure leaves the caller's text whole,
    // urgent words included.
    std::string body = text.substr(split.bodyAt);
    if (!transform(t, keyText, body))
        return false;
    text = split.markers + body;
    return true;
}

} // namespace

bool EncipherGameText(const STransport& t, const std::string& keyText, std::string& text) {
    return TransformGameText(t, keyText, text, Encipher);
}

bool DecipherGameText(const STransport& t, const std::string& keyText, std::string& text) {
    return TransformGameText(t, keyText, text, Decipher);
}

// Splits a private message into urgent words, verb and payload. The payload is still escaped;
// ChatPayload or the escaper of the command undoes that.
SPrivText ReadPrivText(const std::string& text) {
    SPrivText out;
    const PT::SUrgentSplit split = PT::SplitUrgentWords(text);
    out.urgent = split.urgent;
    out.body = text.substr(split.bodyAt);
    const std::string_view verb = PT::PrivVerb(out.body);
    out.verb = std::string(verb);
    // The verb is a view into out.body, so its end comes from the pointers, and out.body must not
    // change before this line. A four-letter verb at the start ends at 4 and the payload begins at
    // 5, past the one separator. The test after it keeps substr within the text when nothing
    // follows the verb.
    const size_t end = static_cast<size_t>(verb.data() - out.body.data()) + verb.size();
    if (end < out.body.size())
        out.payload = out.body.substr(end + 1);
    if (out.verb == "G")
        out.pieceType = PT::PieceType(out.body);
    return out;
}

// RefereePiece(30) gives "G_30_0__!0.0*0*0__"; with the lines "a" and "b" it gives
// "G_30_2__!0.0*0*0__a_b_". The lines go in as they are, without escaping.
std::string RefereePiece(int32_t type, const std::vector<std::string>& lines) {
    std::string text = "G_" + std::to_string(type) + "_" + std::to_string(lines.size()) + "__!0.0*0*0__";
    for (const std::string& line : lines)
        text += line + "_";
    return text;
}

// Red becomes index 0 and blue index 1, in every array of the game. One nick on both sides is
// refused, as PlayerIndex would find just the first. A game already open in the channel is
// replaced, its results and presence gone.
bool CReferee::OpenGame(const std::string& channel, const std::string& red, const std::string& blue) {
    if (!IsChannelName(channel) || !PT::IsGameChannelName(channel) || red.empty() || blue.empty() ||
        Lower(red) == Lower(blue))
        return false;
    SGame game;
    game.channel = channel;
    game.players[0] = red;
    game.players[1] = blue;
    m_games[Lower(channel)] = game;
    Changed_(game);
    return true;
}

// Takes up a game kept from an earlier run. Unlike OpenGame it refuses a channel that already has
// a game, and results that are neither 0 nor within the result messages. Presence is not taken
// over: both players count as away until OnJoin.
bool CReferee::RestoreGame(const SGame& kept, time_t now) {
    const auto isResult = [](int32_t type) { return type == 0 || (type >= kMsgVictory && type <= kMsgDraw); };
    if (Find(kept.channel) != nullptr || !isResult(kept.results[0]) || !isResult(kept.results[1]) ||
        !OpenGame(kept.channel, kept.players[0], kept.players[1]))
        return false;
    SGame& game = *Find_(kept.channel);
    game.readySent = kept.readySent;
    game.results[0] = kept.results[0];
    game.results[1] = kept.results[1];
    game.decided = kept.decided;
    // OpenGame has just marked the channel as changed, but the game equals what was kept. It is
    // marked again below only if a loss time comes out different.
    m_changed.erase(Lower(game.channel));
    // A player who was present when the game was kept has no loss time, so his grace starts now:
    // kept times 0 and 900 become 1000 and 900 when now is 1000.
    for (int i = 0; i < 2; ++i) {
        // As OnLeave: only a game under way counts the grace. A time to come is none the server saw.
        if (game.readySent && !game.decided)
            game.lostAt[i] = kept.lostAt[i] > 0 && kept.lostAt[i] <= now ? kept.lostAt[i] : now;
        if (game.lostAt[i] != kept.lostAt[i])
            Changed_(game);
    }
    return true;
}

// The channel is reported as changed although its game is gone; Find returning null for it tells
// the caller of TakeChanged that it ended.
void CReferee::CloseGame(const std::string& channel) {
    if (m_games.erase(Lower(channel)) != 0)
        m_changed.insert(Lower(channel));
}

// Must run before the game is erased, since it reads the channel from it. Several changes between
// two calls of TakeChanged count as one.
void CReferee::Changed_(const SGame& game) {
    m_changed.insert(Lower(game.channel));
}

// Swapping empties the list, so each decision is handed out once; a caller that drops the result
// loses it.
std::vector<CReferee::SDecided> CReferee::TakeDecided() {
    std::vector<SDecided> out;
    out.swap(m_decided);
    return out;
}

// Gives folded channel names, not the players' spelling, and starts a new round of collecting.
std::vector<std::string> CReferee::TakeChanged() {
    std::vector<std::string> out(m_changed.begin(), m_changed.end());
    m_changed.clear();
    return out;
}

// The pointer holds until CloseGame or OnTick erases the game, so don't keep it across those
// calls.
const CReferee::SGame* CReferee::Find(const std::string& channel) const {
    auto it = m_games.find(Lower(channel));
    return it == m_games.end() ? nullptr : &it->second;
}

CReferee::SGame* CReferee::Find_(const std::string& channel) {
    auto it = m_games.find(Lower(channel));
    return it == m_games.end() ? nullptr : &it->second;
}

// Gives 0 for red, 1 for blue, and -1 for an onlooker or a channel without a game. The event
// methods below ignore whoever gets -1.
int CReferee::PlayerIndex(const std::string& channel, const std::string& nick) const {
    const SGame* game = Find(channel);
    if (game == nullptr)
        return -1;
    for (int i = 0; i < 2; ++i)
        if (Lower(game->players[i]) == Lower(nick))
            return i;
    return -1;
}

// Stops the player's grace clock and sends "ready" when the second player arrives. The first
// arrival brings no action; the second sets readySent and brings one action without a nick, for
// both. A player who drops out and comes back gets a piece under his own nick.
std::vector<SAction> CReferee::OnJoin(const std::string& channel, const std::string& nick) {
    SGame* game = Find_(channel);
    const int index = PlayerIndex(channel, nick);
    if (game == nullptr || index < 0)
        return {};
    // Read before present is set, or it would always be false. A second JOIN of someone already
    // there is thus not a return and brings no action.
    const bool returning = !game->present[index];
    game->present[index] = true;
    if (game->lostAt[index] != 0)
        Changed_(*game);
    game->lostAt[index] = 0;
    // A player who comes back to a game still on waits for "ready" like one who comes for the first time;
    // the other player has had it and must not be told twice.
    if (game->readySent && returning && !game->decided)
        return {SAction{game->channel, nick, RefereePiece(30)}};
    if (game->readySent || !game->present[0] || !game->present[1])
        return {};
    game->readySent = true;
    Changed_(*game);
    return {SAction{game->channel, std::string(), RefereePiece(kMsgReady)}};
}

// Sends nothing and decides nothing: it notes the time, and OnTick gives the game away once the
// grace has run out. Leaving before "ready" or after the decision starts no clock.
std::vector<SAction> CReferee::OnLeave(const std::string& channel, const std::string& nick, time_t now) {
    SGame* game = Find_(channel);
    const int index = PlayerIndex(channel, nick);
    if (game == nullptr || index < 0)
        return {};
    game->present[index] = false;
    if (!game->decided && game->readySent && game->lostAt[index] != now) {
        game->lostAt[index] = now;
        Changed_(*game);
    }
    return {};
}

// Keeps each player's latest claim, which he may change until the other's is in; the second claim
// settles the game, and later ones are ignored. The range test relies on the result messages
// having neighbouring numbers from kMsgVictory to kMsgDraw.
std::vector<SAction> CReferee::OnGameMessage(const std::string& channel, const std::string& nick,
                                             int32_t type) {
    SGame* game = Find_(channel);
    const int index = PlayerIndex(channel, nick);
    if (game == nullptr || index < 0 || type < kMsgVictory || type > kMsgDraw || game->decided)
        return {};
    if (game->results[index] != type)
        Changed_(*game);
    game->results[index] = type;
    if (game->results[0] == 0 || game->results[1] == 0)
        return {};
    // Each result as the outcome for its sender: won, lost (defeat or concession) or drawn.
    auto outcome = [](int32_t t) { return t == kMsgVictory ? 1 : t == kMsgDraw ? 0 : -1; };
    // The outcomes must be opposites: victory and defeat give 1 and -1, two draws 0 and 0, both
    // agreed. Two victories give 1 against -1 and are disputed, as are two defeats.
    const bool agreed = outcome(game->results[0]) == -outcome(game->results[1]);
    game->decided = true;
    Changed_(*game);
    // A disputed game is closed to further claims too, but does not reach TakeDecided.
    if (agreed)
        m_decided.push_back(
            {game->channel, {game->players[0], game->players[1]}, {game->results[0], game->results[1]}});
    return {
        SAction{game->channel, std::string(), RefereePiece(agreed ? kMsgResultValid : kMsgResultDisputed)}};
}

// Must be called regularly: abandoned games are dropped and absent players lose here alone.
std::vector<SAction> CReferee::OnTick(time_t now) {
    std::vector<SAction> actions;
    for (auto it = m_games.begin(); it != m_games.end();) {
        SGame& game = it->second;
        // The empty time counts from the first tick that finds both players away, not from the
        // moment the last one left, and starts over when either returns.
        if (game.present[0] || game.present[1]) {
            game.emptySince = 0;
        } else if (game.emptySince == 0) {
            game.emptySince = now;
        } else if (now - game.emptySince >= m_abandonSeconds) {
            // The key is copied before the erase destroys it; the erase yields the next game, so
            // the loop's own step is skipped.
            m_changed.insert(it->first);
            it = m_games.erase(it);
            continue;
        }
        for (int i = 0; i < 2; ++i) {
            // With a grace of 60 seconds, a player lost at 1000 is let be up to 1059 and falls due
            // at 1060.
            if (game.lostAt[i] == 0 || game.decided || now - game.lostAt[i] < m_graceSeconds)
                continue;
            // The clock is cleared before looking at the opponent: if he is away as well, nobody
            // wins by it and the game stays undecided.
            game.lostAt[i] = 0;
            Changed_(game);
            if (!game.present[1 - i])
                continue;
            // Once this is set the loop passes over the other player, so a tick cannot make both
            // lose. The last value in the decision, i, is the index of the one who stayed away;
            // the message goes to the other.
            game.decided = true;
            m_decided.push_back(
                {game.channel, {game.players[0], game.players[1]}, {game.results[0], game.results[1]}, i});
            actions.push_back(
                SAction{game.channel, game.players[1 - i], RefereePiece(kMsgOpponentDisconnected)});
        }
        ++it;
    }
    return actions;
}

// ---- the lobby ----

namespace {

// Empty fields are kept: two tabs in a row give an empty one, and an empty line gives one empty
// field. The count is therefore the tabs plus one, which ReadRealmLine relies on.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

// At most 10 characters, sign included, so the value fits in 64 bits before its range is tested:
// "2147483648" is read in full and then refused by the limit. A lone "-" is refused, and out is
// written only on success.
bool ReadInt(const std::string& text, int32_t least, int32_t most, int32_t& out) {
    if (text.empty() || text.size() > 10)
        return false;
    int64_t value = 0;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    if (text[0] == '-')
        value = -value;
    if (value < least || value > most)
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

// Refuses control characters alone. The cast matters where char is signed: bytes from 128 up would
// be negative and count as below 32.
bool Printable(const std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) < 32 || c == 127)
            return false;
    return true;
}

void Say(std::string* why, const std::string& text) {
    if (why)
        *why = text;
}

} // namespace

// Fills a local realm and copies it at the end, so out is unchanged when a field is refused. The
// line "#Novices", "Novice Grounds", "For new players", "N", "-1", "0", "2000000000", joined by
// tabs, gives kind N, map -1 and versions 0 to 2000000000.
bool ReadRealmLine(const std::string& line, SRealm& out, std::string* why) {
    const std::vector<std::string> f = SplitTabs(line);
    if (f.size() != 7) {
        Say(why, "a realm has 7 fields separated by tabs, not " + std::to_string(f.size()));
        return false;
    }
    SRealm realm;
    realm.channel = f[0];
    // A blank, a comma or the control character 7 would break up a channel name in the chat
    // protocol. Names of game channels are refused to keep realms apart from the channels that
    // CReferee opens games in.
    if (realm.channel.size() < 2 || realm.channel.size() > 40 || realm.channel[0] != '#' ||
        realm.channel.find_first_of(" ,\x07") != std::string::npos || !Printable(realm.channel) ||
        PT::IsGameChannelName(realm.channel)) {
        Say(why, "not a realm channel: " + f[0]);
        return false;
    }
    realm.title = f[1];
    realm.description = f[2];
    if (realm.title.empty() || realm.title.size() > 60 || realm.description.size() > 200 ||
        !Printable(realm.title) || !Printable(realm.description)) {
        Say(why, "a title (1-60 characters) and a description (up to 200) of printable characters");
        return false;
    }
    if (f[3].size() != 1 || std::string("UNCBT").find(f[3][0]) == std::string::npos) {
        Say(why, "the game kind is one of the letters U, N, C, B, T");
        return false;
    }
    realm.kind = f[3][0];
    if (!ReadInt(f[4], -1, 6, realm.map)) {
        Say(why, "the map kind is -1 to 6");
        return false;
    }
    if (!ReadInt(f[5], 0, INT32_MAX, realm.low) || !ReadInt(f[6], 0, INT32_MAX, realm.high) ||
        realm.low > realm.high) {
        Say(why, "the versions are two numbers, the low one first");
        return false;
    }
    out = realm;
    return true;
}

// All or nothing: one bad line leaves out as it was, with the line's number in why. Input without
// realms succeeds with an empty list.
bool ReadRealms(std::istream& in, std::vector<SRealm>& out, std::string* why) {
    std::vector<SRealm> realms;
    std::set<std::string> seen;
    plat::LineReader lines(in, {.comment = ";"});
    for (std::string line; lines.Next(line);) {
        SRealm realm;
        std::string reason;
        // The assignment in the condition runs only for a channel already seen, and its text is
        // not empty, so it both sets the reason and makes the condition true. Names differing only
        // in case count as repeated.
        if (!ReadRealmLine(line, realm, &reason) ||
            (!seen.insert(Lower(realm.channel)).second && !(reason = "repeated channel").empty())) {
            Say(why, "line " + std::to_string(lines.LineNumber()) + ": " + reason);
            return false;
        }
        realms.push_back(realm);
    }
    out = realms;
    return true;
}

// Title, description and numbers are parted by '~', the numbers by commas: the Novices realm ends
// in "~N,-1,0,2000000000". Only the two free texts are escaped.
std::string RealmTopic(const SRealm& realm) {
    const CTextEscaper& escaper = GetPlaceFieldEscaper();
    return escaper.Escape(realm.title) + "~" + escaper.Escape(realm.description) + "~" + realm.kind + "," +
           std::to_string(realm.map) + "," + std::to_string(realm.low) + "," + std::to_string(realm.high);
}

// Badge 7 with the stats "3" gives "7,3"; a brag adds a comma and its escaped text. The stats go
// in unescaped.
std::string PersonText(uint32_t badge, const std::string& stats, const std::string& brag) {
    // The client reads one non-blank character between the parts (a blank would be passed over).
    std::string text = std::to_string(badge) + "," + stats;
    if (!brag.empty())
        text += "," + GetChatEscaper().Escape(brag);
    return text;
}

// The six words are joined by blanks and escaped as a whole, outside the verb, so a blank within
// one of them would shift those after it. The last is 1 for red and 0 for blue.
std::string PlayText(const std::string& recipient, const std::string& opponent, const std::string& host,
                     int port, const std::string& channel, bool red) {
    return "PLAY_" + GetChatEscaper().Escape(recipient + " " + opponent + " " + host + " " +
                                             std::to_string(port) + " " + channel + " " + (red ? "1" : "0"));
}

std::string TimeoutText(const std::string& challenger, const std::string& challenged) {
    return "TIMEOUT_" + GetChatEscaper().Escape(challenger + " " + challenged);
}

const char kRestartNoticeText[] = "Sorry, the server needs to restart, please come back in a few minutes.";

// The kind stands after the '*', outside the escaping: kind 2 ends the text in "*2".
std::string NoticeText(const std::string& text, int kind) {
    return GetNoticeEscaper().Escape(text) + "*" + std::to_string(kind);
}

// A text of just the limit is shown in full without dots. Each control character becomes one '?',
// so the cut keeps its length.
std::string LaunchErrorLogLine(const std::string& nick, const std::string& text) {
    // The text is the client's: it must not forge log lines of its own.
    std::string shown = text.substr(0, kLaunchErrorLogLimit);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 32 || c == 127)
            c = '?';
    if (text.size() > kLaunchErrorLogLimit)
        shown += "...";
    return "launch error from " + nick + ":" + shown;
}

std::string ChatPayload(const SPrivText& priv) {
    return GetChatEscaper().Unescape(priv.payload);
}

// The acceptance's first word: " alice Novices C" starts at 1, has its next blank at 6 and gives
// "alice". Without a later blank, substr stops at the end of the payload.
std::string AcceptedChallenger(const SPrivText& priv) {
    const std::string payload = ChatPayload(priv);
    const size_t start = payload.find_first_not_of(' ');
    if (start == std::string::npos)
        return std::string();
    return payload.substr(start, payload.find(' ', start) - start);
}

namespace {

// The n-th blank-separated word of an acceptance (0 the first), empty when it has fewer.
std::string AcceptWord(const SPrivText& priv, size_t n) {
    std::istringstream words(ChatPayload(priv));
    std::string word;
    for (size_t i = 0; i <= n; ++i)
        if (!(words >> word))
            return std::string();
    return word;
}

} // namespace

// The realm comes without its '#': "alice Novices C" gives "#Novices". A missing word stays empty,
// so that no bare "#" is looked up.
std::string AcceptedRealm(const SPrivText& priv) {
    const std::string word = AcceptWord(priv, 1);
    return word.empty() ? word : "#" + word;
}

// The third word must be "C" and the realm named must be the one passed in; a null realm is
// refused. Kind C then suffices, while kind B needs both players rated.
bool AcceptsRankedGame(const SPrivText& priv, const SRealm* realm, bool bothRated) {
    if (priv.verb != "ACPT" || realm == nullptr || AcceptWord(priv, 2) != "C" ||
        Lower(AcceptedRealm(priv)) != Lower(realm->channel))
        return false;
    return realm->kind == 'C' || (realm->kind == 'B' && bothRated);
}

// Only "#talk" is held back, and only for players without a privileged flag. The '#' is looked for
// after unescaping and past leading blanks, so that neither can hide it.
bool MayRelayCommand(const SPrivText& priv, int32_t flags, std::string* why) {
    if (priv.verb != "#talk" || (flags & kPrivilegedFlags) != 0)
        return true;
    const std::string argument = GetMessageEscaper().Unescape(priv.payload);
    const size_t first = argument.find_first_not_of(' ');
    if (first != std::string::npos && argument[first] == '#') {
        Say(why, "talking into a channel is for privileged players");
        return false;
    }
    return true;
}

// A challenger has one open offer: a new one replaces the last, whoever that was for. End first
// removes an offer the other way, so two players don't hold offers to each other.
void CChallengeBook::Offer(const std::string& from, const std::string& to, time_t now) {
    End(from, to);
    m_offers[Lower(from)] = SOffer{from, to, now};
}

// True only while the challenger's latest offer is to this very player. The offer is used up, so a
// second acceptance returns false.
bool CChallengeBook::Accept(const std::string& from, const std::string& challenger) {
    auto it = m_offers.find(Lower(challenger));
    if (it == m_offers.end() || Lower(it->second.to) != Lower(from))
        return false;
    m_offers.erase(it);
    return true;
}

// Looks both ways, as either may have made the offer. An offer that one of them has since made to
// a third player stays.
void CChallengeBook::End(const std::string& first, const std::string& second) {
    for (const std::string* from : {&first, &second}) {
        const std::string& to = from == &first ? second : first;
        auto it = m_offers.find(Lower(*from));
        if (it != m_offers.end() && Lower(it->second.to) == Lower(to))
            m_offers.erase(it);
    }
}

// Drops the offers the player made and those made to him, the latter by a walk through all, as the
// book is keyed by challenger.
void CChallengeBook::Forget(const std::string& nick) {
    const std::string key = Lower(nick);
    for (auto it = m_offers.begin(); it != m_offers.end();)
        it = it->first == key || Lower(it->second.to) == key ? m_offers.erase(it) : std::next(it);
}

// An offer made at 100 with a time-out of 60 is due at 160 exactly. It leaves the book as it is
// returned, so it is reported once.
std::vector<CChallengeBook::SOffer> CChallengeBook::Expired(time_t now) {
    std::vector<SOffer> out;
    for (auto it = m_offers.begin(); it != m_offers.end();) {
        if (now - it->second.at >= m_timeoutSeconds) {
            out.push_back(it->second);
            it = m_offers.erase(it);
        } else {
            ++it;
        }
    }
    return out;
}

} // namespace orbsrv::chat

namespace orbsrv::chat {

// The delay starts at a second and doubles up to the limit. With 3 free failures and 60 seconds at
// most, 2 failures give 0, 3 give 1000, 4 give 2000, and 9 would give 64000 but are held to 60000.
// From 30 doublings on the limit is returned without shifting, which keeps the shift within 64
// bits.
int64_t CLoginThrottle::DelayMs(int failures) const {
    if (failures < m_settings.freeFailures)
        return 0;
    const int doublings = failures - m_settings.freeFailures;
    const int64_t most = static_cast<int64_t>(m_settings.maxDelaySeconds) * 1000;
    return doublings >= 30 ? most : std::min<int64_t>(most, int64_t{1000} << doublings);
}

// An unknown key gives 0, which the maximum in NotBefore passes over.
int64_t CLoginThrottle::NotBefore_(const std::map<std::string, SRecord>& records,
                                   const std::string& key) const {
    const auto it = records.find(key);
    return it == records.end() ? 0 : it->second.lastFailure + DelayMs(it->second.failures);
}

// The later of the address's and the account's wait holds; a result equal to now means there is
// none. Times are in milliseconds.
int64_t CLoginThrottle::NotBefore(const std::string& address, const std::string& account, int64_t now) const {
    return std::max({now, NotBefore_(m_addresses, address), NotBefore_(m_accounts, Lower(account))});
}

void CLoginThrottle::Fail_(std::map<std::string, SRecord>& records, const std::string& key, int64_t now) {
    if (key.empty())
        return;
    // Only a new key can push out another, the one whose last failure is oldest, so the map stays
    // bounded. The test for an empty map is for a limit of 0, where there is nothing to erase.
    if (records.count(key) == 0 && records.size() >= m_settings.maxRecords && !records.empty()) {
        auto oldest = records.begin();
        for (auto it = records.begin(); it != records.end(); ++it)
            if (it->second.lastFailure < oldest->second.lastFailure)
                oldest = it;
        records.erase(oldest);
    }
    SRecord& record = records[key];
    ++record.failures;
    record.lastFailure = now;
}

// One failure counts against both, so changing the address does not reset an account's wait, nor
// changing the account an address's.
void CLoginThrottle::Failed(const std::string& address, const std::string& account, int64_t now) {
    Fail_(m_addresses, address, now);
    Fail_(m_accounts, Lower(account), now);
}

// The address keeps its failures: a good login to one account does not wipe out those made from
// there on others.
void CLoginThrottle::Succeeded(const std::string& account) {
    m_accounts.erase(Lower(account));
}

// Counts don't fade bit by bit; a record goes as a whole once its last failure is old enough.
void CLoginThrottle::Forget(int64_t now) {
    const int64_t age = static_cast<int64_t>(m_settings.forgetSeconds) * 1000;
    for (auto* records : {&m_addresses, &m_accounts})
        for (auto it = records->begin(); it != records->end();)
            it = now - it->second.lastFailure >= age ? records->erase(it) : std::next(it);
}

// Credit is counted in milliseconds, and one take costs m_refillMs. With a burst of 3 and a refill
// of 1000, three takes at time 0 use up 3000; at 500 the credit is 500 and the take is refused; at
// 1000 it is 1000 and passes. A refusal costs nothing, and the credit gathered so far is kept.
bool CRateLimit::Take(const std::string& key, int64_t now) {
    const int64_t full = m_burst * m_refillMs;
    auto it = m_credit.find(key);
    if (it == m_credit.end())
        it = m_credit.emplace(key, SCredit{full, now}).first;
    SCredit& c = it->second;
    // A clock that steps back adds nothing instead of taking credit away.
    c.credit = std::min(full, c.credit + std::max<int64_t>(0, now - c.at));
    c.at = now;
    if (c.credit < m_refillMs)
        return false;
    c.credit -= m_refillMs;
    return true;
}

// Drops just those whose credit would be full again by now. Take starts a new key at full, so
// forgetting them changes no answer.
void CRateLimit::Forget(int64_t now) {
    const int64_t full = m_burst * m_refillMs;
    for (auto it = m_credit.begin(); it != m_credit.end();)
        it = it->second.credit + (now - it->second.at) >= full ? m_credit.erase(it) : std::next(it);
}

} // namespace orbsrv::chat
