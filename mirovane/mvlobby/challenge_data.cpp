/*
 * Keeps the data of a game launch and of a challenge, and turns both into text and back. A
 * challenge has three forms: the challenge message, the shorter acceptance, and the full record
 * that WriteBody and ReadBody use. Readers collect the fields in locals and assign them only when
 * the required ones are there, so a failed read leaves the object as it was. Each player's option
 * word has its own slot, and the parity of the exchange counter tells which slot belongs to whom.
 */
#include "mirovane/mvlobby/challenge_data.h"

#include <ctime>
#include <istream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "pombrel/ptdata/program_identity.h"
#include "pombrel/ptelements/lobby_enums.h"
#include "pombrel/ptlog/assertion.h"

namespace MV {

namespace {

// Both limits are tested on the signed value, before the cast would turn a negative index into a
// huge one.
const std::string& At(const std::vector<std::string>& table, int value) {
    if (value < 0 || value >= static_cast<int>(table.size()))
        throw std::out_of_range("invalid vector<T> subscript");
    return table[static_cast<size_t>(value)];
}

// The position is the state's number, and the full record stores the name. Reordering or renaming
// entries changes how stored records are read.
const std::vector<std::string>& StateNames() {
    static const std::vector<std::string> t{"NONE", "CONNECTING", "IDLE",     "COMPOSING",
                                            "CHAL", "PONDERING",  "AMENDING", "COUNTER",
                                            "ACPT", "DCLN",       "PLAYING"};
    return t;
}

int OwnVersion() {
    return static_cast<int>(GetFileVersionNumber());
}

// The rest of the line after the blanks, for the free-text field that closes a form.
std::string RestOfLine(std::istream& in) {
    std::string rest;
    in >> std::ws;
    // With nothing left the field stays empty.
    if (!in.eof())
        std::getline(in, rest);
    // An absent last field is no error, but skipping blanks on a stream already at its end sets
    // the fail state. Only that bit is dropped; the end and bad states stay.
    in.clear(in.rdstate() & ~std::ios::failbit);
    return rest;
}

// The messages carry the channel without its first character, and this puts the "#" back: "#lobby"
// travels as "lobby".
bool ReadChannel(std::istream& in, std::string& channel) {
    std::string word;
    if (!(in >> word))
        return false;
    channel = "#" + word;
    return true;
}

// A challenge passes a few times between two players; a counter far beyond that is refused.
bool ExchangeOk(int exchange) {
    // The limit also keeps the counter plus one, as the writers send it, far from overflow.
    return exchange >= 0 && exchange < 1000000;
}

// Option words are written in hexadecimal. The base stays set on a stream, so it goes back to
// decimal here, or the numbers read later would be misread.
bool ReadOptionWord(std::istream& in, uint32_t& word) {
    in >> std::hex >> word >> std::dec;
    return static_cast<bool>(in);
}

bool ReadLetter(std::istream& in, char& letter) {
    return static_cast<bool>(in >> letter);
}

} // namespace

const std::string& SessionKindName(int kind) {
    static const std::vector<std::string> t{"None", "Game", "Trainer", "LogViewer", "AI"};
    return At(t, kind);
}

bool IsNetworkKind(int kind) {
    return kind == kSessionGame || kind == kSessionLogViewer;
}

const std::string& StateName(int state) {
    return At(StateNames(), state);
}

// An unknown name gives the "none" state and no error, whereas StateName throws for a number
// outside the table.
int StateFromName(const std::string& name) {
    const auto& t = StateNames();
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i] == name)
            return static_cast<int>(i);
    return kChallengeNone;
}

// An unknown layout is reported and then written as 'N', so the form keeps its number of fields.
char LayoutCode(int layout) {
    if (!PT_CHECK(layout == 0 || layout == 1))
        return 'N';
    return "NS"[layout];
}

// A letter other than 'S' or 'N' is reported and taken as the classic layout; reading goes on.
int LayoutFromCode(char letter) {
    if (letter == 'S')
        return kLayoutSymmetric;
    PT_CHECK(letter == 'N');
    return kLayoutClassic;
}

const std::string& LayoutName(int layout) {
    static const std::vector<std::string> t{"Classic Layout", "Symmetric Layout"};
    return At(t, layout);
}

const std::string& LayoutShortName(int layout) {
    static const std::vector<std::string> t{"Classic", "Symmetric"};
    return At(t, layout);
}

const std::string& RYio::Category() const {
    static const std::string category = "mvlobby";
    return category;
}

// ---- launch descriptor ----

SServerPlayData::SServerPlayData() = default;

SServerPlayData::SServerPlayData(EnumSessionKind kind, const std::string& server, const std::string& channel)
    : m_kind(kind), m_server(server, 0), m_channel(channel) {}

// Does not throw on bad text: m_valid holds whether the text could be read, so look at it before
// using the names.
SServerPlayData::SServerPlayData(const std::string& text) : m_kind(kSessionGame) {
    m_valid = ReadServerPlayData(text, *this);
}

SServerPlayData::SServerPlayData(const std::string& localName, const std::string& opponentName,
                                 int sideChoice, const std::string& channel)
    : m_kind(kSessionAI), m_localName(localName), m_opponentName(opponentName), m_server("localhost", 0),
      m_channel(channel) {
    switch (sideChoice) {
    case 0:
        // Picks the side by the parity of the current second: at 125 seconds, 125 % 60 is 5, which
        // is odd, so the local player is red.
        m_localIsRed = (std::time(nullptr) % 60) % 2 == 1;
        break;
    case 1:
        m_localIsRed = true;
        break;
    case 2:
        break;
    default:
        PT_FAIL("SServerPlayData: side choice");
    }
}

const std::string& SServerPlayData::Tag() const {
    static const std::string tag = "ServerPlayData";
    return tag;
}

bool SServerPlayData::ReadBody(std::istream& in) {
    in >> std::dec;
    std::string local, opponent, channel;
    PT::CInfoServer server;
    // The fields are read strictly in the order WriteBody puts them, and the first one missing
    // stops the rest.
    if (!(in >> local >> opponent) || !server.Read(in) || !(in >> channel))
        return false;
    m_localName = local;
    m_opponentName = opponent;
    m_server = server;
    m_channel = channel;
    char side = 0;
    // The side may be absent, as in a text that ends after the channel; the local player is then
    // not red. Any character but '0' means red.
    m_localIsRed = static_cast<bool>(in >> side) && side != '0';
    // Undoes the failure of the optional read, so that a caller testing the stream does not take
    // the text for a bad one.
    in.clear(in.rdstate() & ~std::ios::failbit);
    return true;
}

// Blanks separate the fields, so both names and the channel must be single, non-empty words to be
// read back.
void SServerPlayData::WriteBody(std::ostream& out) const {
    out << std::dec << m_localName << ' ' << m_opponentName << ' ';
    m_server.Write(out);
    out << ' ' << m_channel << ' ' << (m_localIsRed ? '1' : '0');
}

bool ReadServerPlayData(const std::string& text, SServerPlayData& data) {
    std::istringstream in(text);
    return data.ReadBody(in);
}

// ---- challenge parameters ----

SChallengeData::SChallengeData() : m_clock(CreateClock(kClockUnlimited)), m_version(OwnVersion()) {}

SChallengeData::SChallengeData(const std::string& login, const std::string& realm, const std::string& channel,
                               int mapKind, uint32_t optionBits)
    : SChallengeData() {
    // The default constructor has run by now, so there is a clock and a version even though the
    // caller gives neither; the writers use the clock without a null test.
    m_sl = login;
    m_realm = realm;
    m_channel = channel;
    m_mapKind = mapKind;
    SetOptions(optionBits);
}

std::unique_ptr<SChallengeData> SChallengeData::NewChallenge(const std::string& otherLogin,
                                                             const std::string& realm,
                                                             const std::string& channel, int allowedKind) {
    auto data = std::make_unique<SChallengeData>();
    data->m_state = kChallengeChal;
    data->m_sl = otherLogin;
    data->m_realm = realm;
    data->m_channel = channel;
    data->m_allowedKind = allowedKind;
    // The game kind is derived from what is allowed, so the two fit together from the start.
    data->m_gameKind = PT::ConcreteGameKind(allowedKind);
    return data;
}

const std::string& SChallengeData::Tag() const {
    static const std::string tag = "ChallengeData";
    return tag;
}

// First the options only the local player has set, then those only the opponent has. With local
// 0110 and other 0011 the pair is 0100 and 0001; two zeros mean both agree.
std::pair<uint32_t, uint32_t> SChallengeData::GetDifferences() const {
    const uint32_t local = m_options[LocalSlot()];
    const uint32_t other = m_options[1 - LocalSlot()];
    return {local & ~other, other & ~local};
}

// True only if both players have set all bits of the mask, so one player alone cannot switch an
// option on. An empty mask is always true.
bool SChallengeData::HasOptions(uint32_t mask) const {
    return (m_options[0] & mask) == mask && (m_options[1] & mask) == mask;
}

// The received counter, and the sender's word in the slot that is the opponent's after the update.
void SChallengeData::StoreReceived_(int exchange, uint32_t word) {
    m_exchange = exchange;
    // Uses the counter just stored, so the order of the two lines matters. For a received 3, 3 & 1
    // is 1 and the word goes to slot 0; for a 4 it goes to slot 1.
    m_options[1 - (m_exchange & 1)] = word;
}

// Sends the counter one higher than the stored one, which itself stays as it is, and only the
// local option word, as the receiver has its own. The realm comes last because it may contain
// blanks.
std::ostream& SChallengeData::WriteChallenge(std::ostream& out) const {
    // Cuts the first character of the channel; the test for empty is needed because substr(1)
    // throws on an empty string.
    out << std::dec << m_sl << ' ' << m_channel.substr(m_channel.empty() ? 0 : 1) << ' ' << m_mapKind << ' '
        << PT::GameKindCode(m_gameKind) << ' ' << LayoutCode(m_layout) << ' ';
    WriteClock(out, *m_clock) << ' ' << m_version << ' ' << m_state << ' ' << PT::GameKindCode(m_allowedKind)
                              << ' ' << m_exchange + 1 << ' ' << std::hex << m_options[LocalSlot()]
                              << std::dec << ' ' << m_realm;
    return out;
}

// Counterpart of WriteChallenge. The state is a number here, while the full record holds its name.
bool SChallengeData::ReadChallenge(std::istream& in) {
    in >> std::dec;
    std::string sl, channel;
    int mapKind = 0, version = 0, state = 0, exchange = 0;
    char game = 0, layout = 0, allowed = 0;
    std::unique_ptr<BChallengeClock> clock;
    if (!(in >> sl) || !ReadChannel(in, channel) || !(in >> mapKind) || !ReadLetter(in, game) ||
        !ReadLetter(in, layout) || !ReadClock(in, clock) || !(in >> version >> state) ||
        !ReadLetter(in, allowed) || !(in >> exchange))
        return false;
    // Numbers from the other side are checked before use: the state later serves as a table index,
    // where one out of range would throw.
    if (state < 0 || state >= kChallengeStateCount || mapKind < -1 || mapKind > 6 || !ExchangeOk(exchange))
        return false;
    uint32_t word = 0;
    if (!ReadOptionWord(in, word))
        return false;
    m_sl = sl;
    m_channel = channel;
    m_mapKind = mapKind;
    m_gameKind = PT::GameKindFromCode(game);
    m_layout = LayoutFromCode(layout);
    m_clock = std::move(clock);
    m_version = version;
    m_state = state;
    m_allowedKind = PT::GameKindFromCode(allowed);
    // Sets counter and word together, since the slot depends on the new counter.
    StoreReceived_(exchange, word);
    m_realm = RestOfLine(in);
    return true;
}

// Answers with the given login in place of the stored one and leaves out map, layout, state,
// allowed kind and realm. The counter goes up by one as in a challenge.
std::ostream& SChallengeData::WriteAccept(std::ostream& out, const std::string& login) const {
    out << std::dec << login << ' ' << m_channel.substr(m_channel.empty() ? 0 : 1) << ' '
        << PT::GameKindCode(m_gameKind) << ' ';
    WriteClock(out, *m_clock) << ' ' << m_version << ' ' << m_exchange + 1 << ' ' << std::hex
                              << m_options[LocalSlot()] << std::dec;
    return out;
}

bool SChallengeData::ReadAccept(std::istream& in) {
    in >> std::dec;
    std::string sl, channel;
    char game = 0;
    int version = 0, exchange = 0;
    std::unique_ptr<BChallengeClock> clock;
    if (!(in >> sl) || !ReadChannel(in, channel) || !ReadLetter(in, game) || !ReadClock(in, clock) ||
        !(in >> version >> exchange) || !ExchangeOk(exchange))
        return false;
    uint32_t word = 0;
    if (!ReadOptionWord(in, word))
        return false;
    // Only the fields an acceptance carries are replaced; map, layout, state, allowed kind and
    // realm keep the values of the challenge.
    m_sl = sl;
    m_channel = channel;
    m_gameKind = PT::GameKindFromCode(game);
    m_clock = std::move(clock);
    m_version = version;
    StoreReceived_(exchange, word);
    return true;
}

// Unlike the messages, the record keeps the object as it stands: the channel with its first
// character, the counter not raised, and both option words in slot order. Map and state are
// written by name, and the realm again closes the line.
void SChallengeData::WriteBody(std::ostream& out) const {
    out << std::dec << m_sl << ' ' << m_channel << ' ' << PT::MapKindName(m_mapKind) << ' '
        << PT::GameKindCode(m_gameKind) << ' ' << LayoutCode(m_layout) << ' ';
    WriteClock(out, *m_clock) << ' ' << m_version << ' ' << StateName(m_state) << ' '
                              << PT::GameKindCode(m_allowedKind) << ' ' << m_formLetter << ' ' << m_exchange
                              << ' ' << std::hex << m_options[0] << ' ' << m_options[1] << std::dec << ' '
                              << m_realm;
}

bool SChallengeData::ReadBody(std::istream& in) {
    in >> std::dec;
    std::string sl, channel, map, state;
    char game = 0, layout = 0, allowed = 0, form = 0;
    int version = 0, exchange = 0;
    uint32_t words[2] = {0, 0};
    std::unique_ptr<BChallengeClock> clock;
    // Both option words are hexadecimal, and decimal is set again after them. The state is read as
    // a word and looked up only after all fields are in.
    if (!(in >> sl >> channel >> map) || !ReadLetter(in, game) || !ReadLetter(in, layout) ||
        !ReadClock(in, clock) || !(in >> version >> state) || !ReadLetter(in, allowed) ||
        !ReadLetter(in, form) || !(in >> exchange) || !(in >> std::hex >> words[0] >> words[1] >> std::dec))
        return false;
    m_sl = sl;
    m_channel = channel;
    m_mapKind = PT::MapKindFromName(map);
    m_gameKind = PT::GameKindFromCode(game);
    m_layout = LayoutFromCode(layout);
    // The clock just read has no display, so one set on the old clock must be set again.
    m_clock = std::move(clock);
    m_version = version;
    m_state = StateFromName(state);
    m_allowedKind = PT::GameKindFromCode(allowed);
    m_formLetter = form;
    m_exchange = exchange;
    // The words go back to the slots they were written from. As the counter is restored unchanged,
    // each still belongs to the same player.
    m_options[0] = words[0];
    m_options[1] = words[1];
    m_realm = RestOfLine(in);
    return true;
}

} // namespace MV
