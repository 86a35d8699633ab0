/*
 * Tools for logs of played games: one part rewrites a log with wrapped lines joined and names the
 * new file after the game, one repairs scrambled game messages whose runs of blanks have the wrong
 * length, one counts the terrain a log mentions. The rewriting feeds each line to SCanonifyLog,
 * whose two state machines join lines into records and pick the players and houses out of them for
 * MakeName. The repair loops in FixGmsg, which unscrambles a copy, lets SGmsgFix_ locate the bad
 * run and change it by one step, and tries again. STerrainCount collects kinds through Add, and
 * its map guess and description read those counts.
 */
#include "kestrane/logviewer/log_tools.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <istream>
#include <sstream>
#include <string_view>

#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/register_spells.h"
#include "kestrane/world/terrain_kinds.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "platform/core/debug.h"
#include "platform/core/text_lines.h"
#include "pombrel/ptcommservice/transport_settings.h"
#include "pombrel/ptelements/lobby_enums.h"
#include "pombrel/ptlog/assertion.h"
#include "pombrel/ptlog/logrecord.h"
#include "pombrel/ptmessageservice/gmsg_manager.h"
#include "pombrel/pttext/escaper.h"

// ---- canonify ----

char HouseLetter(int house) {
    // Anything outside 0 to 12 becomes '-', so a house that was misread still yields a file name
    // of the usual shape.
    if (house < 0 || house > 12)
        return '-';
    return static_cast<char>(std::toupper(static_cast<unsigned char>(GetHouseLetter(house))));
}

// Leaves value at 0 unless a whole number was read. A failure before the end of the input is
// cleared so that the caller can read on; at the end the stream stays failed, which lets a reading
// loop stop.
std::istream& ReadIntField(std::istream& in, int& value) {
    value = 0;
    int read = 0;
    if (in >> read)
        value = read;
    else if (!in.eof())
        in.clear();
    return in;
}

// Replaces byte by byte, so the length stays the same: "a b/c" becomes "a_b_c". With no blank or
// slash left, a player's name can neither split the fields of MakeName nor point into another
// directory. The unsigned char matters because isalnum is undefined for negative values.
std::string SafeNamePart(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text)
        out += (std::isalnum(c) || c == '-' || c == '_') ? static_cast<char>(c) : '_';
    return out;
}

// Takes one line without its line end. A record is finished only when the next stamped line shows
// that it has ended, so output runs one record behind the input.
void SCanonifyLog::ProcessLine(std::ostream& out, const std::string& line) {
    switch (m_lineState) {
    case ELine::First:
        m_record += line;
        m_lineState = ELine::Join;
        break;
    case ELine::Join:
        if (PT::IsStampedLine(line)) {
            m_finished = m_record;
            m_hasFinished = true;
            m_record = line;
            // A stamp with nothing after it announces lines that are not wrapped pieces of one
            // record; they are passed on one by one until the next stamped line.
            if (PT::IsBareStampLine(line))
                m_lineState = ELine::Copy;
        } else {
            // An unstamped line continues the record and is joined without a separator.
            m_record += line;
        }
        break;
    case ELine::Copy:
        if (PT::IsStampedLine(line)) {
            m_record = line;
            m_lineState = ELine::Join;
        } else {
            m_finished = line;
            m_hasFinished = true;
        }
        break;
    }
    // A line finishes at most one record, so a single slot is enough. It is emptied here, or the
    // next line would write the same record again.
    if (m_hasFinished) {
        OnRecord_(m_finished);
        out << m_finished << '\n';
        m_finished.clear();
        m_hasFinished = false;
    }
}

// The last record has no stamped line after it to finish it, so this must run once after the last
// ProcessLine. It does not pass through OnRecord_ and so adds nothing to the name.
void SCanonifyLog::Flush(std::ostream& out) {
    out << m_record << '\n';
}

// Expects the session in the first finished record and then looks for the messages that tell each
// player's house. The order matters: the house messages are assigned by comparing with the local
// name the session gave.
void SCanonifyLog::OnRecord_(const std::string& record) {
    switch (m_recordState) {
    case ERecord::Session: {
        PT::SStampedLioText text;
        if (PT::ParseStampedRecord(record, text)) {
            m_date = PT::StampDateCompact(text.date);
            m_time = PT::StampTimeCompact(text.time);
            MV::SServerPlayData session;
            PT::ReadServerPlayData(text.payload, session);
            m_localName = session.m_localName;
            m_remoteName = session.m_opponentName;
            m_localIsRed = session.m_localIsRed ? 1 : 0;
        }
        // Moves on even when the record did not parse; no later record is tried as the session.
        m_recordState = ERecord::House;
        break;
    }
    case ERecord::House: {
        const size_t at = record.find(" :G_");
        if (at == std::string::npos)
            break;
        // Skips the four characters of the marker, so the header is read from just after "G_".
        // What remains is the escaped name, a '*' and the house number.
        std::string_view rest(record);
        rest.remove_prefix(at + 4);
        PT::SGmsgHeader header;
        if (!header.Read(rest))
            break;
        const size_t star = rest.find('*');
        const std::string name = GetMessageEscaper().Unescape(std::string(rest.substr(0, star)));
        int house = 0;
        if (star != std::string_view::npos) {
            std::istringstream in(std::string(rest.substr(star + 1)));
            ReadIntField(in, house);
        }
        // Any name other than the local one counts as the opponent's.
        if (name == m_localName)
            m_localHouse = house;
        else
            m_remoteHouse = house;
        // Zero means not known yet, so the search goes on until both houses are nonzero.
        if (m_localHouse != 0 && m_remoteHouse != 0)
            m_recordState = ERecord::Done;
        break;
    }
    case ERecord::Done:
        break;
    }
}

// Needs both houses, hence the check. The red player comes first in names and letters, and the
// last digit tells whether the local player was red: local alice in red against bob gives "<date>
// alice bob XY 1.<time>.txt", in the other colour "<date> bob alice YX 0.<time>.txt", with X as
// alice's house letter.
std::string SCanonifyLog::MakeName() const {
    PT_CHECK(m_recordState == ERecord::Done);
    const std::string local = SafeNamePart(m_localName);
    const std::string remote = SafeNamePart(m_remoteName);
    std::string name = m_date + " ";
    if (m_localIsRed) {
        name += local + " " + remote + " ";
        name += HouseLetter(m_localHouse);
        name += HouseLetter(m_remoteHouse);
        name += " 1";
    } else {
        name += remote + " " + local + " ";
        name += HouseLetter(m_remoteHouse);
        name += HouseLetter(m_localHouse);
        name += " 0";
    }
    return name + "." + m_time + ".txt";
}

// Returns the suggested name, or an empty string when a file cannot be opened or written. The
// output is truncated before the input is read, so the two paths must differ.
std::string CanonifyLogData(const std::string& input, const std::string& output) {
    std::ifstream in(input, std::ios::binary);
    if (!in)
        return {};
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    if (!out)
        return {};
    SCanonifyLog state;
    plat::LineReader lines(in);
    for (std::string line; lines.Next(line);)
        state.ProcessLine(out, line);
    state.Flush(out);
    // Closing writes out what is still buffered, so a full disk may show only now; the stream is
    // tested afterwards for that reason.
    out.close();
    if (!out)
        return {};
    return state.MakeName();
}

namespace {

// Puts "-out" before the extension: "/a/game.txt" gives "/a/game-out.txt". A dot in a directory
// name is no extension, so "/a.b/game" gives "/a.b/game-out".
std::string OutputPathFor(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + "-out";
    return path.substr(0, dot) + "-out" + path.substr(dot);
}

// Moves the file to the target, or to the first free " (n)" variant; never replaces a file.
std::string MoveWithoutReplacing(const std::string& from, const std::string& target) {
    std::string stem = target;
    std::string ext;
    if (target.size() >= 4 && target.compare(target.size() - 4, 4, ".txt") == 0) {
        stem = target.substr(0, target.size() - 4);
        ext = ".txt";
    }
    // The first try is the plain target, then "name (2).txt" up to "name (999).txt". An error
    // other than a taken name would recur for every candidate, so it ends the search.
    for (int n = 1; n < 1000; ++n) {
        const std::string candidate = n == 1 ? target : stem + " (" + std::to_string(n) + ")" + ext;
        // link() refuses an existing name, so the check and the move are one step.
        if (::link(from.c_str(), candidate.c_str()) == 0) {
            ::unlink(from.c_str());
            return candidate;
        }
        if (errno != EEXIST)
            return {};
    }
    return {};
}

} // namespace

// Writes the new log beside the source and then renames it there. Staying in one directory also
// suits the hard link used for the move, which cannot cross file systems.
std::string CanonifyLogFile(const std::string& path) {
    const std::string output = OutputPathFor(path);
    const std::string name = CanonifyLogData(path, output);
    if (name.empty())
        return {};
    const size_t slash = output.find_last_of('/');
    const std::string target =
        (slash == std::string::npos ? std::string() : output.substr(0, slash + 1)) + name;
    return MoveWithoutReplacing(output, target);
}

// ---- game-message repair ----

const std::string& GmsgCharSet() {
    // Sorted and without duplicates because ValidLength searches it by halving.
    static const std::string set = [] {
        std::string s = "0123456789_!.*_*+/PMU+~ABCDEF!-mlhnjbudpawinoscmida ";
        std::sort(s.begin(), s.end());
        s.erase(std::unique(s.begin(), s.end()), s.end());
        return s;
    }();
    return set;
}

namespace {

constexpr int kHeaderLength = 2; // "G_"
constexpr int kMaxRunBlanks = 10;
constexpr int kRepairedStretch = 30;

// Counts the good characters after the header up to the first bad one, which therefore stands at
// index valid + 2.
int ValidLength(const std::string& plain) {
    const std::string& set = GmsgCharSet();
    int valid = 0;
    for (size_t i = kHeaderLength; i < plain.size(); ++i, ++valid)
        if (!std::binary_search(set.begin(), set.end(), plain[i]))
            break;
    return valid;
}

bool IsBlankAt(const std::string& text, int i) {
    return i >= 0 && i < static_cast<int>(text.size()) && text[static_cast<size_t>(i)] == ' ';
}

} // namespace

std::string SGmsgFix_::Report(const std::string& text) const {
    if (!Busy())
        return {};
    // The blanks added so far, negative when the run became shorter: a run found with 2 and now at
    // 3 gives 1, one now at 0 gives -2.
    const int delta = m_current - m_firstCount;
    const int from = std::max(0, m_runStart + delta);
    const std::string at =
        from < static_cast<int>(text.size()) ? text.substr(static_cast<size_t>(from), 8) : "";
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "FIX(%s, turn %d): %d spaces @ %d (%s).\r\n",
                  text.substr(0, 12).c_str(), m_turn, delta, m_runStart, at.c_str());
    const std::string line = std::string("SGmsgFix_: ") + buffer;
    plat::DebugOutput(line);
    return line;
}

// Once the good text reaches 30 characters past the bad place, that place counts as mended and is
// released, so Locate can choose the next. With the bad place at 40, a valid length of 70 releases
// it and 69 does not.
void SGmsgFix_::CheckProgress(const std::string& text, int valid) {
    if (Busy() && valid - m_badPos >= kRepairedStretch) {
        Report(text);
        Reset();
    }
}

// Finds the run of blanks at or just before the first bad character and remembers its start and
// length. While a place is being worked on it returns at once, so that Step goes through the
// counts of one run.
void SGmsgFix_::Locate(const std::string& text, int valid, int h) {
    if (Busy())
        return;
    // The character after the first bad one. With valid 5 and h 2 the bad one is at 7 and p is 8;
    // blanks at 7 and 8 between letters give start 7, end 9 and a count of 2.
    const int p = valid + h + 1;
    int start = 0;
    int end = 0;
    if (IsBlankAt(text, p)) {
        end = p + 1;
        while (IsBlankAt(text, end))
            ++end;
        start = valid + h;
        while (start >= h && IsBlankAt(text, start))
            --start;
        start = start < h ? h - 1 : start + 1;
    } else {
        end = p - 1;
        while (end >= h && !IsBlankAt(text, end))
            --end;
        const bool found = end >= h;
        end = found ? end + 1 : h - 1;
        if (!found) {
            start = h - 3;
        } else {
            start = end - 2;
            while (start >= h && IsBlankAt(text, start))
                --start;
            start = start < h ? h - 1 : start + 1;
        }
    }
    // The run must end right at the bad character or include it; a blank farther back would not
    // explain the error. With p at 8, a last blank at 6 gives end 7 and passes, one at 5 gives end
    // 6 and does not.
    PT_CHECK(p - end < 2);
    m_badPos = valid;
    m_firstCount = m_current = end - start;
    m_runStart = start;
}

// Tries the next blank count for the run: up from the count found to 10, then 0, then up to one
// below the first. A run found with 2 goes 3 to 10, 0, 1 and then gives up. Longer runs than 10
// are refused before the text is touched.
bool SGmsgFix_::Step(std::string& text) {
    if (m_firstCount > kMaxRunBlanks)
        return false;
    const int old = m_current;
    m_current = old + 1;
    // The run's start can be -1 when Locate found no blank, so it is clamped before it serves as
    // an index.
    const size_t at = static_cast<size_t>(std::clamp(m_runStart, 0, static_cast<int>(text.size())));
    if (old == kMaxRunBlanks) {
        text.erase(at, kMaxRunBlanks);
        m_current = 0;
        return true;
    }
    if (old + 1 == m_firstCount) {
        PT_FAIL("every blank count tried");
        return false;
    }
    text.insert(at, 1, ' ');
    return true;
}

// On success text becomes the unscrambled message. The changes are made in the scrambled text
// itself, so after false it may hold the last count tried.
bool FixGmsg(std::string& text, const std::string& key, SGmsgFix_ state, const PT::SScramblerTables& tables) {
    // A pass per blank count and place; a place counts as mended after 30 more good characters, so the
    // passes are bounded by the length. The cap stops a hostile line that keeps moving the place.
    const int maxPasses = (kMaxRunBlanks + 2) * (static_cast<int>(text.size()) / kRepairedStretch + 2);
    // Each pass unscrambles afresh from the altered text. Progress is checked before Locate, since
    // a mended place must be released before a new one can be taken.
    for (int pass = 0; pass < maxPasses; ++pass) {
        std::string plain = text;
        if (!PT::UnscrambleText(plain, key, tables))
            return false;
        const int valid = ValidLength(plain);
        if (plain.size() < static_cast<size_t>(kHeaderLength) ||
            valid == static_cast<int>(plain.size()) - kHeaderLength) {
            state.Report(text);
            text = plain;
            return true;
        }
        state.CheckProgress(text, valid);
        state.Locate(text, valid, kHeaderLength);
        if (!state.Step(text))
            return false;
    }
    return false;
}

bool FixGmsg(std::string& text, const std::string& key, SGmsgFix_ state) {
    return FixGmsg(text, key, state, PT::GetScramblerTables());
}

void FixGmsgText(std::string& text, const std::string& key, int turn) {
    std::string copy = text;
    FixGmsg(copy, key, SGmsgFix_(turn));
    text = copy;
}

// ---- terrain ----

void STerrainCount::Clear() {
    std::fill(std::begin(m_counts), std::end(m_counts), 0);
}

namespace {

// A terrain helper as the game names it in its log.
struct STerrainHelperName {
    int kind;
    int nameId;           // the card the helper is named after (its own id when none)
    std::string cardName; // that card's compiled name
};

// The square terrains' helpers, read once from the game's own spells, registered for the reading (a log is
// mostly opened before any game has registered them).
const std::vector<STerrainHelperName>& TerrainHelperNames() {
    static const std::vector<STerrainHelperName> names = [] {
        // Must outlive the creation of helpers and cards below, which relies on the registered
        // spells.
        const SGameSpellsScope spells;
        std::vector<STerrainHelperName> out;
        for (int kind : kSquareTerrainKinds) {
            const TCountedRef<CSpell> helper(CreateHelperById(TerrainHelperId(kind), nullptr));
            if (!helper)
                continue;
            const int nameId = helper->GetNameId();
            std::string cardName;
            // The name stays empty for a helper named after itself or a card that cannot be
            // created; the lookup skips empty names, so an empty logged name matches none of them.
            if (nameId != helper->GetId())
                if (const TCountedRef<CSpell> card(CreateSpellById(nameId, nullptr)); card)
                    cardName = card->GetName();
            out.push_back({kind, nameId, cardName});
        }
        return out;
    }();
    return names;
}

// The terrain kind a logged terrain spell stands for. The game logs a terrain by its helper's name, which is
// the name of the card the helper comes from ("Forestation" lays Forest, "Inundate" Water) or, for a helper
// without one, "<" + its id + ">"; a terrain's own name counts too. -1 for a spell that lays no terrain.
int LoggedTerrainKind(const std::string& name) {
    if (name.size() > 2 && name.front() == '<' && name.back() == '>') {
        const std::string digits = name.substr(1, name.size() - 2);
        // At most eight digits get through, which std::stoi can always hold; it would throw on a
        // number too large for int.
        if (digits.find_first_not_of("0123456789") == std::string::npos && digits.size() < 9)
            for (int kind : kSquareTerrainKinds)
                if (TerrainHelperId(kind) == std::stoi(digits))
                    return kind;
    }
    if (const int kind = ParseTerrainName(name); kind >= 0)
        return kind;
    // The card's name as compiled, or as the card data the reader has read names it.
    for (const STerrainHelperName& helper : TerrainHelperNames())
        if ((!helper.cardName.empty() && helper.cardName == name) ||
            (!name.empty() && GetCardManager().GetCardName(helper.nameId) == name))
            return helper.kind;
    return -1;
}

} // namespace

// Returns false and counts nothing for a spell that lays no terrain; the range test also guards
// the index into the counts.
bool STerrainCount::Add(const std::string& spellName) {
    const int kind = LoggedTerrainKind(spellName);
    if (!PT_CHECK(kind >= 0 && kind < kKinds))
        return false;
    ++m_counts[kind];
    return true;
}

// The order decides: a single Ice square gives 2 even when Lava is present, and Forest is weighed
// against Plains only when no rarer terrain was seen. 41 Forest against 40 Plains gives 5, a tie
// gives 0.
int STerrainCount::GuessMapKind() const {
    if (m_counts[kTerrainIce] > 0)
        return 2;
    if (m_counts[kTerrainLava] > 0 || m_counts[kTerrainVoid] > 0)
        return 3;
    if (m_counts[kTerrainBarren] > 0)
        return 1;
    if (m_counts[kTerrainPlains] < m_counts[kTerrainForest])
        return 5;
    return 0;
}

std::string STerrainCount::GuessMapName() const {
    return PT::MapKindName(GuessMapKind());
}

// Lists the kinds present in order of their number, then the total, as in "Terrain: 40 A, 9 B =
// 49."; without any count it reads "Terrain: = 0."
std::string STerrainCount::Describe() const {
    std::string text = "Terrain:";
    int sum = 0;
    bool first = true;
    for (int kind = 0; kind < kKinds; ++kind) {
        if (m_counts[kind] == 0)
            continue;
        if (!first)
            text += ",";
        first = false;
        text += " " + std::to_string(m_counts[kind]) + " " + GetTerrainName(kind);
        sum += m_counts[kind];
    }
    return text + " = " + std::to_string(sum) + ".";
}
