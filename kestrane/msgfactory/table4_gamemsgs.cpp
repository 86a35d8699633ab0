/*
 * Turns game messages into typed lists of lines and back, one Write and Read pair sharing a line
 * order that must change on both sides together. The base parts (version, who, turn, time) handle
 * their own lines, and the message functions call them in sequence. No reader here looks at the
 * message type, so the caller must already have picked the matching one. A number that does not
 * parse keeps the field's earlier value without any report; only a malformed order chain is
 * flagged, through m_damaged.
 */
#include "kestrane/msgfactory/table4_gamemsgs.h"

#include "kestrane/msgfactory/init_seed.h"
#include "kestrane/msgfactory/line_scan.h"

#include <ctime>
#include <sstream>

#include "orbhold/scard/card_manager.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/sides.h"
#include "pombrel/ptdata/program_identity.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/pttext/escaper.h"
#include "pombrel/pttext/stringlist.h"

namespace {

std::string Escaped(const std::string& text) {
    return GetMessageEscaper().Escape(text);
}

std::string Unescaped(const std::string& text) {
    return GetMessageEscaper().Unescape(text);
}

// The next line, to be read before the reader's next line replaces it; a missing line is empty.
SLineScan NextLine(SStringListReader& reader) {
    return SLineScan(reader.NextLine());
}

// A number that does not parse leaves its field as it was.
template <class T> bool ReadNumber(SLineScan& in, T& field) {
    return in.Read(field);
}

std::string BlueDump(const SMsgBlueInit_& msg) {
    return "SMBI_" + msg.ToString() + ", seed: " + std::to_string(msg.m_seed);
}

// GetSum computes the checksum here if the message has none yet, so writing may call on the card
// manager.
void WriteVersionLine(YDStringList& list, const SHasVer_& ver) {
    list << std::to_string(ver.GetVersion()) + "*" + std::to_string(ver.GetSum());
}

// The two halves are stored separately: "12*x" sets the version to 12 and leaves the sum alone,
// while "x*5" changes neither, since the scan has failed before the sum is reached.
void ReadVersionLine(SStringListReader& reader, SHasVer_& ver) {
    SLineScan line = NextLine(reader);
    int32_t version = ver.GetVersion();
    if (!ReadNumber(line, version))
        return;
    ver.SetVersion(version);
    line.Get();
    int32_t sum = 0;
    if (ReadNumber(line, sum))
        ver.SetSum(sum);
}

} // namespace

// The flag, not the type, is what IsScrambled tests, so setting the type alone does not make a
// list scrambled.
void SetScrambledType(YDStringList& list, int32_t type) {
    list.SetType(type);
    list.SetTransportFlag(1);
}

void SetUrgent(YDStringList& list) {
    list.SetSecondFlag(1);
}

bool IsScrambled(const YDStringList& list) {
    return list.GetTransportFlag() != 0;
}

bool IsUrgent(const YDStringList& list) {
    return list.GetSecondFlag() != 0;
}

namespace {
// Zero means none was announced, and the program's own file version is used instead.
int32_t g_announcedVersion = 0;
} // namespace

void SetAnnouncedVersion(int32_t version) {
    g_announcedVersion = version;
}

// The announced version is taken once, at construction: messages built before SetAnnouncedVersion
// keep the number they had.
SHasVer_::SHasVer_()
    : m_version(g_announcedVersion != 0 ? g_announcedVersion : static_cast<int32_t>(GetFileVersionNumber())) {
}

// Zero stands for "not computed yet". The first call stores the checksum in m_sum, and later calls
// return it unless it is zero.
int32_t SHasVer_::GetSum() const {
    if (m_sum == 0)
        m_sum = GetCardManager().GetSpellCostChecksum();
    return m_sum;
}

std::string SHasVer_::ToString() const {
    return "version: " + std::to_string(m_version) + ", sum: " + std::to_string(GetSum());
}

// The other side's sum is compared as stored. Calling its GetSum would replace a zero with our own
// checksum and make the two agree.
bool SHasVer_::Matches(const SHasVer_& other) const {
    return m_version == other.m_version && GetSum() == other.m_sum;
}

// The version is compared first and hides any difference in the sums. The spell costs are logged
// only when the versions agree and the sums do not; a full match returns a default SVerMismatch.
SVerMismatch SHasVer_::Compare(const SHasVer_& other) const {
    if (m_version != other.m_version)
        return {"version", m_version, other.m_version, '<'};
    if (GetSum() == other.m_sum)
        return {};
    GetCardManager().LogSpellCosts();
    return {"spell costs", GetSum(), other.m_sum, 0};
}

std::string SMsgInit_::ToString() const {
    // The house comes from the other client: a number outside the table is shown, never looked up.
    const bool known = m_house >= 0 && m_house < kHouseCount;
    return ": " + m_name + ", house: " + std::to_string(m_house) + " (" +
           (known ? GetHouseName(m_house) : "?") + "), " + SHasVer_::ToString();
}

namespace {

// Returns a reference to the one static seed, so the setter below can assign through it. Zero
// leaves the choice to the clock.
uint32_t& InitSeedForTest() {
    static uint32_t seed = 0;
    return seed;
}

} // namespace

void SetInitSeedForTest(uint32_t seed) {
    InitSeedForTest() = seed;
}

// Without a test seed the seed is the current time in seconds, cut to 32 bits, so two messages
// made within the same second share it.
SMsgBlueInit_::SMsgBlueInit_(std::string name, int32_t house)
    : SMsgInit_(std::move(name), house),
      m_seed(InitSeedForTest() != 0 ? InitSeedForTest() : static_cast<uint32_t>(std::time(nullptr))) {}

void SWhoInit_::Write(YDStringList& list) const {
    list << std::to_string(m_who) + "*" + (m_flag ? "1" : "0");
}

void SWhoInit_::Read(SStringListReader& reader) {
    SLineScan line = NextLine(reader);
    if (!ReadNumber(line, m_who))
        return;
    line.Get();
    int flag = 0;
    if (ReadNumber(line, flag))
        m_flag = flag != 0;
}

// Both fields are seen from the sender's side, so they must be turned together, and once per
// message: a second call flips the flag back.
void SWhoInit_::ToOpponentView() {
    m_who = OpposingWho(m_who);
    m_flag = !m_flag;
}

void SHasTurn_::Write(YDStringList& list) const {
    list << std::to_string(m_turn);
}

void SHasTurn_::Read(SStringListReader& reader) {
    SLineScan line = NextLine(reader);
    ReadNumber(line, m_turn);
}

// The lines are who and flag, turn, then training, spells and moves, each led by a "1" or "0"
// line. A null chain is a lone "0"; an existing but empty move chain is "1" followed by its count
// "0".
void CMsgGameOrders::Write(YDStringList& list) const {
    SWhoInit_::Write(list);
    SHasTurn_::Write(list);
    SetScrambledType(list, kMsgGameOrders);
    const BOrderChain* chains[] = {m_training.get(), m_spells.get(), m_moves.get()};
    for (const BOrderChain* chain : chains) {
        list << (chain ? "1" : "0");
        if (chain)
            chain->Write(list);
    }
}

void CMsgGameOrders::Read(SStringListReader& reader) {
    SWhoInit_::Read(reader);
    SHasTurn_::Read(reader);
    auto readChain = [&](auto& chain) {
        using Chain = typename std::remove_reference_t<decltype(chain)>::element_type;
        // The marker line is consumed either way. Anything but "1" leaves the pointer as it was.
        if (reader.NextLine() != "1")
            return;
        chain = std::make_unique<Chain>();
        if (!chain->Read(reader)) {
            // A refused chain becomes null, just like one that was not sent; m_damaged is what
            // tells the two apart.
            chain.reset();
            m_damaged = true;
        }
    };
    readChain(m_training);
    readChain(m_spells);
    readChain(m_moves);
}

void SHasTime_::Write(YDStringList& list) const {
    SHasTurn_::Write(list);
    list << std::to_string(m_time);
    list << std::to_string(m_code);
}

void SHasTime_::Read(SStringListReader& reader) {
    SHasTurn_::Read(reader);
    SLineScan time = NextLine(reader);
    ReadNumber(time, m_time);
    SLineScan code = NextLine(reader);
    ReadNumber(code, m_code);
}

YDStringList& WriteRelayedCommand(YDStringList& list, const SMsgRelay_& msg) {
    list.SetType(kMsgRelayedCommand);
    list << Escaped(msg.m_first) + "*" + Escaped(msg.m_second);
    return list << std::to_string(msg.m_number);
}

SStringListReader& ReadRelayedCommand(SStringListReader& reader, SMsgRelay_& msg) {
    SLineScan line = NextLine(reader);
    std::string first;
    std::string second;
    first = line.ReadTo('*');
    second = line.ReadTo('*');
    // Unescaping comes after the split, so a '*' it might bring back cannot be taken for the
    // separator.
    msg.m_first = Unescaped(first);
    msg.m_second = Unescaped(second);
    SLineScan number = NextLine(reader);
    ReadNumber(number, msg.m_number);
    return reader;
}

YDStringList& WriteRedInit(YDStringList& list, const SMsgInit_& msg) {
    list.SetType(kMsgRedInit);
    list << Escaped(msg.m_name) + "*" + std::to_string(msg.m_house);
    WriteVersionLine(list, msg);
    return list;
}

SStringListReader& ReadRedInit(SStringListReader& reader, SMsgInit_& msg) {
    SLineScan line = NextLine(reader);
    std::string name;
    name = line.ReadTo('*');
    msg.m_name = Unescaped(name);
    ReadNumber(line, msg.m_house);
    ReadVersionLine(reader, msg);
    return reader;
}

YDStringList& WriteBlueInit(YDStringList& list, const SMsgBlueInit_& msg) {
    WriteRedInit(list, msg);
    // Must follow WriteRedInit, which sets its own type on the list; this one replaces it. The
    // seed is then added after the name and version lines.
    list.SetType(kMsgBlueInit);
    list << std::to_string(msg.m_seed);
    Log(kLogDetail) << "Wrote " << BlueDump(msg) << std::endl;
    return list;
}

SStringListReader& ReadBlueInit(SStringListReader& reader, SMsgBlueInit_& msg) {
    ReadRedInit(reader, msg);
    SLineScan seed = NextLine(reader);
    ReadNumber(seed, msg.m_seed);
    Log(kLogDetail) << "Read " << BlueDump(msg) << std::endl;
    return reader;
}

YDStringList& WriteScry(YDStringList& list, const SMsgScry_& msg) {
    list.SetType(kMsgScry);
    list << msg.m_heading;
    // Each word of the body gets its own line and the blanks between are lost: "a  b" goes out as
    // "a" and "b".
    std::istringstream words(msg.m_body);
    for (std::string word; words >> word;)
        list << word;
    return list;
}

YDStringList& WriteChecksumMsg(YDStringList& list, const SMsgGameSum_& msg) {
    list.SetType(kMsgChecksum);
    SetUrgent(list);
    list << std::to_string(msg.m_component);
    return list << msg.m_text;
}

// The text is taken as the whole next line with no unescaping, matching the writer, which adds it
// as it stands.
SStringListReader& ReadChecksumMsg(SStringListReader& reader, SMsgGameSum_& msg) {
    SLineScan component = NextLine(reader);
    ReadNumber(component, msg.m_component);
    msg.m_text = reader.NextLine();
    return reader;
}

YDStringList& WriteAtLMsg(YDStringList& list, const SMsgGameAtL_& msg) {
    list.SetType(kMsgAtL);
    SetUrgent(list);
    msg.Write(list);
    return list;
}

SStringListReader& ReadAtLMsg(SStringListReader& reader, SMsgGameAtL_& msg) {
    msg.Read(reader);
    return reader;
}

YDStringList& WriteAtMMsg(YDStringList& list, const SMsgGameAtM_& msg) {
    list.SetType(kMsgAtM);
    SetUrgent(list);
    msg.Write(list);
    return list;
}

SStringListReader& ReadAtMMsg(SStringListReader& reader, SMsgGameAtM_& msg) {
    msg.Read(reader);
    return reader;
}

YDStringList& WriteClockMsg(YDStringList& list, const SMsgGameClock_& msg) {
    list.SetType(kMsgClock);
    SetUrgent(list);
    list << std::to_string(msg.m_value);
    // Adds three lines, turn, time and code, between the value and the text; ReadClockMsg relies
    // on that position.
    msg.SHasTime_::Write(list);
    return list << Escaped(msg.m_text);
}

SStringListReader& ReadClockMsg(SStringListReader& reader, SMsgGameClock_& msg) {
    SLineScan value = NextLine(reader);
    ReadNumber(value, msg.m_value);
    msg.SHasTime_::Read(reader);
    msg.m_text = Unescaped(reader.NextLine());
    return reader;
}
