/*
 * Keeps what is known of each person, parses it from text and carries changes both ways. The
 * manager owns the persons by name; a private message with a registered keyword reaches it through
 * the dispatcher, and it finds the sender and lets that person unescape and handle the text.
 * Persons report changes to their host, which also names the place that state is sent to. Parsing
 * is lenient: fields are taken up to the first unreadable one and the later ones keep their
 * values. A dispatcher must be installed before a manager is built.
 */
#include "pombrel/pbperson/person.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <locale>
#include <ostream>
#include <sstream>
#include <vector>

#include "pombrel/ptcommservice/irc_message.h"
#include "pombrel/ptelements/lobby_enums.h"
#include "pombrel/ptlog/assertion.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/pttext/escaper.h"

namespace PT {

namespace {

// Log names outlive their objects.
const std::string& NounPersonMgr() {
    static const std::string name = "person mgr";
    return name;
}

using Handler = void (CPerson::*)(const std::string&);

// The manager's constructor and destructor walk this same table, so what was registered is what
// gets unregistered. The handlers are CPerson methods although the manager is registered; its
// InvokePriv picks the person.
const std::vector<SDispRegPriv>& KeywordTable() {
    static const std::vector<SDispRegPriv> table{
        {"BRAG", ToDispHandler<Handler>(&CPerson::OnBrag)},
        {"STATE", ToDispHandler<Handler>(&CPerson::OnState)},
    };
    return table;
}

// Number punctuation without digit grouping: a ',' always ends a number.
class TNumPunctNoComma : public std::numpunct<char> {
protected:
    char do_thousands_sep() const override { return '\0'; }
    std::string do_grouping() const override { return std::string(); }
};

// Gives the stream a plain locale for as long as this object lives and then puts the old one back,
// so the stream must outlive it. Under a grouping locale "12,34" could be taken as one number;
// here it is 12, a separator and 34.
class SNeutralLocale {
public:
    // imbue returns the locale it replaces, so saving and switching are one step. The new locale
    // owns the facet and deletes it.
    explicit SNeutralLocale(std::istream& in)
        : m_in(in), m_previous(in.imbue(std::locale(std::locale::classic(), new TNumPunctNoComma))) {}
    ~SNeutralLocale() { m_in.imbue(m_previous); }
    SNeutralLocale(const SNeutralLocale&) = delete;
    SNeutralLocale& operator=(const SNeutralLocale&) = delete;

private:
    std::istream& m_in;
    std::locale m_previous;
};

// A separator then a number; the field keeps its value when either cannot be read.
bool ReadField(std::istream& in, int32_t& field) {
    // Any character other than white space passes as the separator.
    char separator = 0;
    // A failed extraction stores 0 or a limit in its target, so the number goes through a local to
    // spare the field.
    int32_t value = 0;
    if (!(in >> separator) || !(in >> value))
        return false;
    field = value;
    return true;
}

} // namespace

// ---- statistics ----

std::istream& SPlayerRecord::Read(std::istream& in) {
    int32_t first = 0;
    if (!(in >> first))
        return in;
    counts[0] = first;
    // A short list is accepted: "10,4,2" sets the first three counts and leaves the last as it
    // was.
    for (int i = 1; i < 4; ++i)
        if (!ReadField(in, counts[i]))
            break;
    return in;
}

std::istream& SPlayerStats::Read(std::istream& in) {
    SNeutralLocale neutral(in);
    double r = 0.0;
    if (!(in >> r))
        return in;
    rating = r;
    // A text with nothing but the rating ends here. Trying for a separator would turn a good read
    // into a failed one.
    if (!in.good())
        return in;
    char separator = 0;
    if (!(in >> separator) || !record.Read(in))
        return in;
    // This is the order of the numbers in the text, so it must not be rearranged.
    for (int32_t* field : {&numberA, &percent, &numberB, &position, &rankedCount, &flags})
        if (!ReadField(in, *field))
            break;
    return in;
}

const std::string& RankTitle(int index) {
    static const std::vector<std::string> titles{"Novice",     "Initiate", "Mystic",    "Conjurer",
                                                 "Enchanter",  "Sorcerer", "Warlock",   "Magus",
                                                 "Arch-Magus", "Immortal", "Mysterious"};
    // ComputeRank yields 0 to 9 and index 10 is for statistics that are not public. The clamp
    // keeps at from throwing.
    return titles.at(static_cast<size_t>(std::clamp(index, 0, 10)));
}

// Ratings run on two scales. Below 500, 100 gives 1, 150 gives 150 / 100 + 1 = 2 and 499 gives 5.
// From 500 up, levels start at 1600 and then take 200 points each: 1700 gives 8 - 6 = 2, 2999
// gives 14 - 6 = 8, and 3000 or more gives 9.
int RatingLevel(int r) {
    if (r < 500) {
        if (r < 100)
            return 0;
        if (r < 150)
            return 1;
        return r / 100 + 1;
    }
    if (r < 1600)
        return 0;
    if (r < 1700)
        return 1;
    if (r >= 3000)
        return 9;
    return r / 200 - 6;
}

// Above level 3 the standing counts too: below is the percentage of the other ranked players who
// are behind, and the smaller value wins. Rating 2700 is level 7, but position 96 of 101 gives 5 *
// 100 / 100 = 5, so the rank is 5.
int ComputeRank(int rating, int position, int rankedCount) {
    const int level = RatingLevel(rating);
    if (level <= 3)
        return level;
    int64_t below = 9;
    // With one ranked player or none the divisor would be zero or negative, so below stays at 9
    // and limits nothing.
    if (rankedCount > 1)
        below =
            (static_cast<int64_t>(rankedCount) - position) * 100 / (static_cast<int64_t>(rankedCount) - 1);
    const int64_t m = std::min<int64_t>({level, below, 9});
    // The top rank depends on the absolute position: at m = 9, position 12 gets 9 and position 13
    // gets 8.
    if (m > 8)
        return position <= 12 ? 9 : 8;
    // A position beyond rankedCount makes below negative, hence the floor.
    return static_cast<int>(std::max<int64_t>(m, 0));
}

int SPlayerStats::RankIndex() const {
    if (!IsPublic())
        return 10;
    // Out-of-range ratings from the server are clamped before truncation.
    const double r = std::isnan(rating) ? 0.0 : std::clamp(rating, -1e9, 1e9);
    // Converting a double outside the range of int is undefined, and 1e9 still fits. NaN is
    // replaced first because clamp would let it through.
    return ComputeRank(static_cast<int>(std::trunc(r)), position, rankedCount);
}

const std::string& SPlayerStats::RankTitle() const {
    return PT::RankTitle(RankIndex());
}

// ---- person ----

CPerson::CPerson(IPerson* host, const std::string& name) : m_host(host), m_name(name) {
    Reset();
}

void CPerson::Reset() {
    m_brag.clear();
    m_stateBits = 0;
    m_localFlags = 0;
    m_stats = SPlayerStats();
    m_badge = 0;
}

// Returns null only for a text that fails before its end. Leftover text is logged, but the person
// is kept.
std::unique_ptr<CPerson> CPerson::Make_(IPerson* host, const std::string& name, const std::string& text) {
    auto person = std::make_unique<CPerson>(host, name);
    if (text.empty())
        return person;
    std::istringstream in(text);
    person->Read(in);
    // Tested before fail, because a text that ends early sets both bits and still counts as a
    // valid, shorter person: "5" gives a badge and defaults for the rest.
    if (in.eof())
        return person;
    if (!in.fail()) {
        Log(kLogFailure) << "M_CP: Excess after person: " << text << " | " << in.str() << std::endl;
        return person;
    }
    Log(kLogSystem) << "M_CP: Unreadable person: " << text << std::endl;
    return nullptr;
}

std::istream& CPerson::Read(std::istream& in) {
    uint32_t badge = 0;
    char separator = 0;
    if (in >> badge) {
        m_badge = badge;
        if (in >> separator && m_stats.Read(in))
            in >> separator;
    }
    std::string word;
    // If an earlier field failed, this read fails as well and the brag is emptied, not kept.
    m_brag = in >> word ? GetChatEscaper().Unescape(word) : std::string();
    // A person found to be privileged after this text loses an earlier mute; SetLocalFlags holds
    // to the same rule from its side.
    if (HasLocalFlags(kLocalMuted) && IsPrivileged())
        m_localFlags &= ~kLocalMuted;
    return in;
}

bool CPerson::ReadText(const std::string& text) {
    std::istringstream in(text);
    Read(in);
    // As in Make_, running out of text is no error. The fields read before a failure are kept
    // either way.
    return !in.fail() || in.eof();
}

bool CPerson::IsListed() const {
    return !IsOperatorNick(m_name);
}

// State bits are shared with the others: after the host is told, the new value goes to the current
// place, if there is one. Local flags are never sent.
void CPerson::SetStateBits(int32_t bits, bool on) {
    m_stateBits = on ? (m_stateBits | bits) : (m_stateBits & ~bits);
    m_host->ipeChanged(*this);
    const std::string place = m_host->ipePlaceName();
    if (!place.empty())
        SendState(kStateChange, place);
}

void CPerson::SetLocalFlags(int32_t bits, bool on) {
    // Only the mute bit is dropped, so other flags in the same call still take effect. If nothing
    // is left, the host is not notified.
    if ((bits & kLocalMuted) != 0 && IsPrivileged())
        bits &= ~kLocalMuted;
    if (bits == 0)
        return;
    m_localFlags = on ? (m_localFlags | bits) : (m_localFlags & ~bits);
    m_host->ipeChanged(*this);
}

bool CPerson::SendState(int kind, const std::string& target) {
    // The number and the kind's name, parted by a blank, are what OnState reads back at the other
    // end.
    return m_host->ipeSend(target, "STATE", std::to_string(m_stateBits) + " " + StateKindName(kind));
}

bool CPerson::SendBrag(const std::string& text) {
    const std::string place = m_host->ipePlaceName();
    return !place.empty() && m_host->ipeBrag(place, text);
}

void CPerson::OnBrag(const std::string& text) {
    m_brag = text;
    m_host->ipeRedraw();
}

void CPerson::OnState(const std::string& text) {
    std::istringstream in(text);
    int32_t bits = 0;
    if (in >> bits)
        m_stateBits = bits;
    // When the bits are not a number they stay as they were, and the stream must be cleared or the
    // kind after them could not be read.
    in.clear();
    std::string word;
    in >> word;
    const int kind = StateKindFromName(word);
    m_host->ipeChanged(*this);
    // Comes after ipeChanged, so the host has already been told of the new bits when it is asked
    // to welcome the person.
    if (kind == kStateJoin)
        m_host->ipeWelcome(*this);
}

// Turns the table's general handler back into the member pointer it was made from, so both sides
// must use the same Handler type. Unescaping here gives the handlers plain text.
void CPerson::InvokePriv(DispHandler handler, const CIrcPrivMsg& message) {
    (this->*DispHandlerAs<Handler>(handler))(GetChatEscaper().Unescape(message.GetRest().GetText()));
}

// ---- manager ----

CPersonManager::CPersonManager(IPersonManager* host)
    : CLogNoun(NounPersonMgr()), m_host(host), m_dispatcher(GetDispatcher()) {
    for (const auto& entry : KeywordTable())
        entry.RegisterWith(*m_dispatcher, this);
}

// Uses the dispatcher fetched on construction, even if another one has been installed since.
CPersonManager::~CPersonManager() {
    for (const auto& entry : KeywordTable())
        entry.UnregisterWith(*m_dispatcher, this);
}

std::unique_ptr<CPerson> CPersonManager::CreatePerson(const std::string& name, const std::string& text) {
    return CPerson::Make_(m_host->ipmPersonHost(), name, text);
}

// An empty text means no news and leaves a known person as it is. An unreadable text still returns
// a known person, but for a new name it gives null and stores nothing.
CPerson* CPersonManager::FindOrCreate(const std::string& name, const std::string& text) {
    if (CPerson* person = FindQuiet_(name)) {
        if (!text.empty())
            person->ReadText(text);
        return person;
    }
    std::unique_ptr<CPerson> person = CreatePerson(name, text);
    if (!person)
        return nullptr;
    // Taken before the move empties the owner. The person itself stays where it is on the heap, so
    // the pointer remains good.
    CPerson* raw = person.get();
    m_persons[name] = std::move(person);
    return raw;
}

CPerson* CPersonManager::FindQuiet_(const std::string& name) const {
    auto it = m_persons.find(name);
    return it == m_persons.end() ? nullptr : it->second.get();
}

// For callers that expect the person to exist: a miss is logged with all known names, where
// FindQuiet_ stays silent.
CPerson* CPersonManager::Find(const std::string& name) const {
    CPerson* person = FindQuiet_(name);
    if (!person)
        Log(kLogFailure) << "CPM: " << name << " not found!  " << DumpText() << std::endl;
    return person;
}

bool CPersonManager::IsMuted(const std::string& name) const {
    const CPerson* person = FindQuiet_(name);
    return person && person->HasLocalFlags(kLocalMuted);
}

uint32_t CPersonManager::GetBadgeOf(const std::string& name) const {
    const CPerson* person = FindQuiet_(name);
    return person ? person->GetBadge() : 0;
}

const SPlayerStats& CPersonManager::GetStatsOf(const std::string& name) const {
    // One shared default record, so the returned reference is valid for unknown names too.
    static const SPlayerStats none;
    const CPerson* person = FindQuiet_(name);
    return person ? person->GetStats() : none;
}

void CPersonManager::Mute_(const std::string& name) {
    // A name from the file is one word, as a chat nick is: the list saved then reads back as it was.
    if (name.empty() || name == "}" ||
        std::any_of(name.begin(), name.end(), [](unsigned char c) { return c <= ' ' || c == 127; }))
        return;
    if (CPerson* person = FindOrCreate(name, std::string()))
        person->SetLocalFlags(kLocalMuted, true);
}

void CPersonManager::Load(int form, std::istream& in) {
    // Form 1 skips four bytes and takes one line of names ended by zero bytes. In "beta\0alpha\0"
    // the first name spans 0 to 4, so start moves to 5 and the next ends at 10.
    if (form == 1) {
        char skipped[4];
        if (!in.read(skipped, 4))
            return;
        std::string line;
        std::getline(in, line);
        size_t start = 0;
        while (start < line.size()) {
            // A last name without its zero byte runs to the end of the line.
            size_t end = line.find('\0', start);
            if (end == std::string::npos)
                end = line.size();
            // An empty name ends the list, so anything after two zero bytes in a row is ignored.
            if (end == start)
                break;
            Mute_(line.substr(start, end - start));
            start = end + 1;
        }
        return;
    }
    if (!PT_CHECK(form == 2))
        return;
    std::string word;
    char brace = 0;
    // Passes over the title, the brace and the label without comparing them.
    if (!(in >> word >> brace >> word))
        return;
    // The closing brace is consumed, so the stream stands before the next section. A missing brace
    // ends the list at the end of the input.
    while (in >> word && word != "}")
        Mute_(word);
}

// Only the names of muted persons are stored, bare and one to a line, since Load reads them back
// as words. Badges, statistics and state bits are not saved.
void CPersonManager::Save(int form, std::ostream& out) const {
    PT_CHECK(form == 2);
    out << "PersonManager:\n{\n  Muted:\n";
    for (const auto& [name, person] : m_persons)
        if (person->HasLocalFlags(kLocalMuted))
            out << '\t' << name << '\n';
    out << "}\n";
}

std::string CPersonManager::DumpText() const {
    std::string text = "CPM{";
    for (const auto& entry : m_persons)
        text += " " + entry.first;
    return text + " }";
}

void CPersonManager::LogDump() const {
    Log(kLogDetail) << DumpText() << std::endl;
}

void CPersonManager::InvokePriv(DispHandler handler, const CIrcPrivMsg& message) {
    // A message from a sender without a person is logged by Find and dropped.
    if (CPerson* person = Find(message.GetSenderNick()))
        person->InvokePriv(handler, message);
}

} // namespace PT
