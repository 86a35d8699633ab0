#include "orbhold/scard/card_manager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>

#include "mirovane/mvdata/game_constants.h"
#include "mirovane/mvdata/game_dirs.h"
#include "mirovane/mvdata/log_sentries.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/internal_error.h"
#include "orbhold/selements/rarity.h"
#include "platform/core/files.h"
#include "platform/core/path_lock.h"
#include "pombrel/ptdata/data_dirs.h"
#include "pombrel/ptdata/program_identity.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/pttext/escaper.h"
#include "sdkx/constants.h"

namespace {

constexpr const char* kModule = "cardmanager";
constexpr int kLockWaitMs = 30000;
// Our card files are a few hundred kilobytes; anything near this is not one of them.
constexpr uint64_t kMaxCardFileBytes = 16u << 20;
constexpr size_t kMaxLineLength = 4096;
// A cost table holds one line per card and helper; anything far longer is not one.
constexpr int kMaxCostLines = 65536;
constexpr const char* kSpellTypeLetters = "nsmach";
constexpr const char* kTargetTypeLetters = "nroROqtsgmM";

// A line as log text: cut short and without control characters, so a hostile file cannot flood the log.
std::string Quoted(std::string_view line) {
    std::string out;
    for (char c : line.substr(0, 80))
        out += (static_cast<unsigned char>(c) < 32) ? '?' : c;
    if (line.size() > 80)
        out += "...";
    return out;
}

// Splits text into lines at LF, dropping one CR before each LF; a last line without LF counts too.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        start = next;
    }
    return lines;
}

// Cursor over one line, for the whitespace-driven readers.
struct Cursor {
    std::string_view text;
    size_t pos = 0;

    bool AtEnd() const { return pos >= text.size(); }
    void SkipBlanks() {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
            ++pos;
    }
    // A decimal integer after optional blanks; false (cursor unchanged) when there is none or it does not
    // fit in 32 bits.
    bool ReadInt(int& value) {
        size_t save = pos;
        SkipBlanks();
        size_t begin = pos;
        if (pos < text.size() && (text[pos] == '-' || text[pos] == '+'))
            ++pos;
        size_t digits = pos;
        while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])))
            ++pos;
        if (pos == digits) {
            pos = save;
            return false;
        }
        size_t from = text[begin] == '+' ? begin + 1 : begin;
        int v = 0;
        auto [end, ec] = std::from_chars(text.data() + from, text.data() + pos, v);
        if (ec != std::errc() || end != text.data() + pos) {
            pos = save;
            return false;
        }
        value = v;
        return true;
    }
    // The next non-blank character; 0 at the end.
    char ReadNonBlank() {
        SkipBlanks();
        return pos < text.size() ? text[pos++] : '\0';
    }
    std::string_view ReadWord() {
        SkipBlanks();
        size_t begin = pos;
        while (pos < text.size() && text[pos] != ' ' && text[pos] != '\t')
            ++pos;
        return text.substr(begin, pos - begin);
    }
    std::string_view Rest() {
        SkipBlanks();
        return text.substr(pos);
    }
};

// The text after the target letter starts with a TAB and an art field of blanks only (up to the next TAB
// or the end of the line): the form in which an empty art file is written.
bool IsBlankArtField(std::string_view afterLetters) {
    if (afterLetters.empty() || afterLetters[0] != '\t')
        return false;
    std::string_view field = afterLetters.substr(1, afterLetters.find('\t', 1) - 1);
    return field.find_first_not_of(' ') == std::string_view::npos;
}

bool IsFileId(int id) {
    return id >= 0 && id <= kMaxFileCardId;
}

// Reads a whole card file under its path lock; nothing when it cannot be locked, read, or is too large
// (why goes to *error).
std::optional<std::string> ReadCardFile(const std::string& path, std::string* error) {
    plat::PathLock lock(plat::PathLock::NameForPath(path));
    plat::PathLockGuard guard(lock, kLockWaitMs);
    if (!guard.Locked()) {
        Log(1) << "Timed out waiting for: " << path << std::endl;
        if (error)
            *error = "locked";
        return std::nullopt;
    }
    auto size = plat::FileSize(path);
    if (size && *size > kMaxCardFileBytes) {
        if (error)
            *error = "too large";
        return std::nullopt;
    }
    auto text = plat::ReadWholeFile(path);
    if (!text && error)
        *error = "unreadable";
    return text;
}

std::string ArtStem(const std::string& artFile) {
    size_t dot = artFile.rfind('.');
    return dot == std::string::npos ? artFile : artFile.substr(0, dot);
}

char SpellTypeLetterOf(EnumSpellType type) {
    return type >= 0 && type < 6 ? kSpellTypeLetters[type] : 'n';
}

char TargetTypeLetterOf(EnumTargetType type) {
    int index = TargetTypeToIndex(type);
    return index >= 0 && index < kTargetTypeCount ? kTargetTypeLetters[index] : 'n';
}

// Fields 4 to 8 of a cache line: equivalent id, the two type letters, art stem, name.
std::string FormatDefnFields(const CardDefn& defn) {
    std::string name = defn.name;
    // One card per line: a name never carries a line end into the file.
    std::replace(name.begin(), name.end(), '\r', ' ');
    std::replace(name.begin(), name.end(), '\n', ' ');
    char buf[64];
    std::snprintf(buf, sizeof buf, "%3d\t%c\t%c\t", defn.equivalentId, SpellTypeLetterOf(defn.spellType),
                  TargetTypeLetterOf(defn.targetType));
    std::string stem = ArtStem(defn.artFile);
    if (stem.size() < 4)
        stem.insert(0, 4 - stem.size(), ' ');
    return buf + stem + "\t" + name;
}

const std::array<std::pair<int, int>, 5> kReissuePairs{
    {{22, 615}, {83, 43}, {170, 618}, {210, 617}, {333, 616}}};

} // namespace

// ---------------------------------------------------------------------------------------------------------
// CardDefn

int CardDefn::GetEquivalentId() const {
    if (equivalentId != 0)
        return equivalentId;
    for (const auto& [card, countsAs] : kReissuePairs)
        if (card == id)
            return countsAs;
    return 0;
}

std::string CardDefn::Describe(int house) const {
    std::string text;
    int index = TargetTypeToIndex(targetType);
    if (index >= 0 && index < kTargetTypeCount)
        text = GetTargetTypeNameByIndex(index);
    text += ' ';
    if (spellType >= 0 && spellType < 6)
        text += GetSpellTypeName(spellType);
    if (house == 0)
        house = GetCardManager().GetSpellCost(id).GetHouse();
    if (house < 0 || house > 12) {
        ReportInternalError(kModule, "Describe: house out of range");
        house = 0;
    }
    if (house != 0)
        text += " - " + GetHouseName(house);
    return text;
}

// ---------------------------------------------------------------------------------------------------------
// The cached cost table

CCachedCostsRequest::CCachedCostsRequest() = default;
CCachedCostsRequest::CCachedCostsRequest(std::string path) : m_path(std::move(path)) {}
CCachedCostsRequest::~CCachedCostsRequest() = default;

bool CCachedCostsRequest::Open(const std::string&, const std::string&, int flags) {
    m_lines.clear();
    m_next = 0;
    m_error.clear();
    if (m_path.empty()) {
        std::string name = GetProductName() + ".nsc";
        m_path = FindDataFile(MV::kGDirCache, name);
        if (m_path.empty()) {
            Log(2) << "Card manager: No spell cost table: " << name << std::endl;
            return false;
        }
    }
    if (flags & 2)
        Log(2) << "Card manager: No cost download here; reading the cached table: " << m_path << std::endl;
    std::string why;
    auto text = ReadCardFile(m_path, &why);
    if (!text) {
        Log(2) << "Card manager: Can't read spell costs (" << why << "): " << m_path << std::endl;
        return false;
    }
    for (std::string_view line : SplitLines(*text))
        m_lines.emplace_back(line);
    return true;
}

bool CCachedCostsRequest::ReadDataLine(std::string& line) {
    while (m_next < m_lines.size()) {
        const std::string& candidate = m_lines[m_next++];
        if (candidate.empty() || candidate.starts_with("**"))
            continue;
        if (candidate[0] == '!') {
            size_t b = candidate.find_first_not_of(" \t", 1);
            size_t e = candidate.find_last_not_of(" \t");
            m_error = b == std::string::npos ? std::string() : candidate.substr(b, e - b + 1);
            if (m_error.empty())
                m_error = "!";
            m_next = m_lines.size();
            return false;
        }
        line = candidate;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------------------
// CCardManager

CCardManager::CCardManager() {
    Reset();
}

void CCardManager::Reset() {
    m_table.clear();
    m_table.emplace(0, CCardData{});
    m_nameIndex.clear();
}

void CCardManager::SetCardDataStep(std::function<void(CCardManager&)> step) {
    m_cardDataStep = std::move(step);
}

int CCardManager::PrepareCardData() {
    if (m_cardDataStep)
        m_cardDataStep(*this);
    else
        LoadCardData();
    return ImportCardTexts();
}

const std::string& CCardManager::GetCardDataPath() {
    if (!m_pathLookedUp) {
        m_pathLookedUp = true;
        m_cardDataPath = FindGameFile(MV::kGDirCache, GetProductName() + ".ncd", "CantFindCardData", 3);
    }
    return m_cardDataPath;
}

void CCardManager::SetCardDataPath(std::string path) {
    m_cardDataPath = std::move(path);
    m_pathLookedUp = true;
}

// ---- the card-data cache

std::string CCardManager::FormatCardLine(const CCardData& record) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%4d\t%4d\t%4d\t", record.defn.id, record.nameId, record.helperId);
    return buf + FormatDefnFields(record.defn);
}

bool CCardManager::ParseCardLine(std::string_view line, int& id, int& nameId, int& helperId, CardDefn& defn) {
    Cursor c{line};
    int cardId = 0, name = 0, helper = 0, equivalent = 0;
    if (!c.ReadInt(cardId) || !c.ReadInt(name) || !c.ReadInt(helper) || !c.ReadInt(equivalent))
        return false;
    // Id 0 is the shared empty record; the writer never writes it.
    if (cardId <= 0 || !IsFileId(cardId) || !IsFileId(name) || !IsFileId(helper) || !IsFileId(equivalent))
        return false;
    char spellLetter = c.ReadNonBlank();
    char targetLetter = c.ReadNonBlank();
    if (spellLetter == '\0' || targetLetter == '\0' || !std::strchr(kSpellTypeLetters, spellLetter) ||
        !std::strchr(kTargetTypeLetters, targetLetter))
        return false;
    std::string_view art;
    std::string_view rest;
    if (IsBlankArtField(line.substr(c.pos))) {
        // The writer pads an empty art file to blanks: the name follows the next TAB, if any.
        size_t tab = line.find('\t', c.pos + 1);
        rest = tab == std::string_view::npos ? std::string_view() : Cursor{line, tab + 1}.Rest();
    } else {
        art = c.ReadWord();
        if (art.empty())
            return false;
        rest = c.Rest();
    }
    id = cardId;
    nameId = name;
    helperId = helper;
    defn.id = cardId;
    defn.equivalentId = equivalent;
    defn.spellType = ParseSpellTypeLetter(spellLetter);
    defn.targetType = ParseTargetTypeLetter(targetLetter);
    defn.artFile = art.empty() ? std::string() : std::string(art) + ".bm_";
    defn.name = std::string(rest);
    return true;
}

namespace {
struct ParsedCard {
    int id;
    int nameId;
    int helperId;
    CardDefn defn;
};

// All card lines of a cache text, or nothing (with the first bad line's number and text in *error).
std::optional<std::vector<ParsedCard>> ParseCardData(std::string_view text, std::string* error) {
    std::vector<ParsedCard> cards;
    int number = 0;
    for (std::string_view line : SplitLines(text)) {
        ++number;
        if (line.empty() || line[0] == '*')
            continue;
        ParsedCard card{};
        if (line.size() > kMaxLineLength ||
            !CCardManager::ParseCardLine(line, card.id, card.nameId, card.helperId, card.defn)) {
            if (error)
                *error = "line " + std::to_string(number) + ": " + Quoted(line);
            return std::nullopt;
        }
        cards.push_back(std::move(card));
    }
    return cards;
}
} // namespace

bool CCardManager::ReadCardData(std::istream& in, std::string* error) {
    std::string text;
    char buf[4096];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<size_t>(in.gcount()));
        if (text.size() > kMaxCardFileBytes) {
            if (error)
                *error = "too large";
            return false;
        }
    }
    return ApplyCardData(text, error);
}

bool CCardManager::ApplyCardData(std::string_view text, std::string* error) {
    auto cards = ParseCardData(text, error);
    if (!cards)
        return false;
    for (ParsedCard& card : *cards) {
        CCardData& record = GetOrAddCardData(card.id);
        record.nameId = card.nameId;
        record.helperId = card.helperId;
        record.defn = std::move(card.defn);
    }
    m_nameIndex.clear();
    return true;
}

void CCardManager::WriteCardData(std::ostream& out) const {
    for (const auto& [id, record] : m_table) {
        if (record.defn.id == 0)
            continue;
        out << FormatCardLine(record) << "\r\n";
    }
}

bool CCardManager::LoadCardData() {
    const std::string& path = GetCardDataPath();
    if (path.empty())
        return false;
    std::string why;
    auto text = ReadCardFile(path, &why);
    if (!text) {
        MakeSquawkSentry(1, plat::MB_OK) << MsgText("CantReadCardData") << ' ' << path;
        return false;
    }
    Log(5) << "Card manager: Loading card data: " << path << std::endl;
    std::string error;
    if (!ApplyCardData(*text, &error)) {
        MakeSquawkSentry(1, plat::MB_OK) << MsgText("BadCardData") << ' ' << path << " (" << error << ")";
        return false;
    }
    return true;
}

bool CCardManager::SaveCardData() {
    const std::string& path = GetCardDataPath();
    if (path.empty())
        return false;
    std::ostringstream out;
    WriteCardData(out);
    bool written = false;
    {
        plat::PathLock lock(plat::PathLock::NameForPath(path));
        plat::PathLockGuard guard(lock, kLockWaitMs);
        if (guard.Locked())
            written = plat::AtomicWriteFile(path, out.view());
        else
            Log(1) << "Timed out waiting for: " << path << std::endl;
    }
    // The file is replaced in one step, so the milestone is logged once it is written.
    if (written)
        Log(5) << "Card manager: Saving card data: " << path << std::endl;
    else
        MakeSquawkSentry(1, plat::MB_OK) << MsgText("CantWriteCardData") << ' ' << path;
    return written;
}

// ---- card texts

int CCardManager::ImportCardTexts() {
    int count = 0;
    for (const std::string& path : ListFilesOfKind(MV::kGDirCache, "CardText*.txt", kDirMain | kDirBranch))
        count += ImportCardTextFile(path);
    return count;
}

int CCardManager::ImportCardTextFile(const std::string& path) {
    int count = 0;
    auto size = plat::FileSize(path);
    std::optional<std::string> text;
    if (size && *size <= kMaxCardFileBytes)
        text = plat::ReadWholeFile(path);
    else if (size)
        Log(2) << "Card manager: Card text file too large: " << path << std::endl;
    if (text)
        for (std::string_view line : SplitLines(*text))
            count += ImportCardTextLine(line);
    Log(5) << "CCM: Loaded " << std::setw(4) << count << " entries from: " << path << std::endl;
    return count;
}

int CCardManager::ImportCardTextLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (line.empty() || line.size() > kMaxLineLength)
        return 0;
    Cursor c{line};
    int id = 0;
    // Id 0 is the shared empty record: no card of that id exists to take a text.
    if (!c.ReadInt(id) || id <= 0 || id > kMaxFileCardId)
        return 0;
    if (c.AtEnd() || line[c.pos] != '\t')
        return 0;
    ++c.pos;
    char letter = c.ReadNonBlank();
    int kind = letter == '\0' ? -1 : ParseCardTextFieldLetter(static_cast<unsigned char>(letter));
    if (kind < 0)
        return 0;
    if (c.AtEnd() || line[c.pos] != '\t')
        return 0;
    ++c.pos;
    std::string text = GetCardTextEscaper().Escape(line.substr(c.pos));
    if (kind != kCardTextNone)
        SetCardText(GetOrAddCardData(id), kind, text);
    return 1;
}

bool CCardManager::SetCardText(CCardData& record, int kind, const std::string& text) {
    switch (kind) {
    case kCardTextRules:
    case kCardTextFlavour:
    case kCardTextMore:
        record.texts[static_cast<size_t>(kind)] = text;
        return true;
    case kCardTextHelperName:
    case kCardTextHelperText: {
        if (record.helperId == 0) {
            if (SRegistry("", "Debug", SRegistry::kNoOpen).Query("AssertHelperId", 0) == 1)
                ReportInternalError(kModule, "SetCardText: card has no helper");
            // The empty record is shared by every unknown id: it never takes a text.
            return false;
        }
        CCardData& helper = GetOrAddCardData(record.helperId);
        if (kind == kCardTextHelperName) {
            helper.defn.name = text;
            m_nameIndex.clear();
        } else {
            helper.texts[0] = text;
        }
        return true;
    }
    default:
        ReportInternalError(kModule, "SetCardText: no field for kind " + std::to_string(kind));
        return false;
    }
}

const std::string& CCardManager::GetCardText(const CCardData& record, int kind) {
    switch (kind) {
    case kCardTextRules:
    case kCardTextFlavour:
    case kCardTextMore:
        return record.texts[static_cast<size_t>(kind)];
    case kCardTextHelperName: {
        const CCardData* helper = FindHelperData(record);
        return helper ? helper->defn.name : record.defn.name;
    }
    case kCardTextHelperText: {
        const CCardData* helper = FindHelperData(record);
        return helper ? helper->texts[0] : record.texts[0];
    }
    default:
        ReportInternalError(kModule, "GetCardText: no field for kind " + std::to_string(kind));
        return GetEmptyString();
    }
}

const std::string& CCardManager::GetCardField(int id, int kind) {
    CCardData* record = FindCardData(id);
    if (!record && id == 0)
        record = &m_table.at(0);
    return record ? GetCardText(*record, kind) : GetEmptyString();
}

// ---- spell costs

void CCardManager::SetCostsRequestFactory(CostsRequestFactory factory) {
    m_costsFactory = std::move(factory);
}

bool CCardManager::ParseSpellCostLine(std::string_view line, int& id, CSpellCost& cost) {
    // Whatever numbers the line holds are taken; only a line without an id, amounts and a house cannot be.
    Cursor c{line};
    int cardId = 0;
    if (!c.ReadInt(cardId))
        return false;
    std::istringstream in{std::string(line.substr(c.pos))};
    CSpellCost parsed;
    if (!parsed.ReadCostFields(in, cardId))
        return false;
    id = cardId;
    cost = parsed;
    return true;
}

bool CCardManager::ReadSpellCostLine(std::string_view line) {
    int id = 0;
    CSpellCost cost;
    if (!ParseSpellCostLine(line, id, cost))
        return false;
    GetOrAddCardData(id).cost = cost;
    return true;
}

bool CCardManager::LoadSpellCosts(const std::string& login, const std::string& password, int flags) {
    std::unique_ptr<ICostsRequest> request =
        m_costsFactory ? m_costsFactory() : std::make_unique<CCachedCostsRequest>();
    if (!request || !request->Open(login, password, flags))
        return false;
    // A server error line refuses the whole table; a line that cannot be read is skipped (the checksum
    // that both clients compare tells whether they hold the same table).
    std::vector<std::pair<int, CSpellCost>> costs;
    std::string line;
    int number = 0;
    while (request->ReadDataLine(line)) {
        ++number;
        int id = 0;
        CSpellCost cost;
        if (number > kMaxCostLines) {
            Log(1) << "Card manager: Spell cost table too long: " << request->Describe() << std::endl;
            return false;
        }
        if (!ParseSpellCostLine(line, id, cost)) {
            Log(1) << "Card manager: Skipped spell cost line " << number << " in " << request->Describe()
                   << ": " << Quoted(line) << std::endl;
            continue;
        }
        costs.emplace_back(id, cost);
    }
    if (!request->ErrorText().empty()) {
        Log(1) << "Card manager: Spell costs refused, server error: " << Quoted(request->ErrorText())
               << std::endl;
        return false;
    }
    for (const auto& [id, cost] : costs)
        GetOrAddCardData(id).cost = cost;
    m_costsLoaded = true;
    Log(5) << "Card manager: Loaded " << costs.size() << " spell costs from: " << request->Describe()
           << std::endl;
    return true;
}

int CCardManager::GetSpellCostChecksum() {
    if (!m_costsLoaded) {
        ReportInternalError(kModule, "GetSpellCostChecksum: costs not loaded");
        return 0;
    }
    // Wraps in 32 bits the same way on every client.
    uint32_t sum = 0;
    for (const auto& [id, record] : m_table) {
        const CSpellCost& cost = record.cost;
        int32_t code = cost.GetCostCode();
        if (id > 0 && id < kCardIdLimit) {
            sum += static_cast<uint32_t>(id) * static_cast<uint32_t>(code);
            continue;
        }
        if (code == 0)
            continue;
        if (!m_warnedUnexpectedCost) {
            m_warnedUnexpectedCost = true;
            MakeSquawkSentry(2, plat::MB_OK) << "Unexpected spell cost entry for id " << id << "!";
        }
        const ManaPair& pair = GetHouseManaPair(cost.GetHouse());
        Log(2) << "SChecksum_: [" << id << ":" << cost.GetRawCost(pair.first) << ":"
               << cost.GetRawCost(pair.second) << ":" << cost.GetHouse() << ":" << cost.GetRarity()
               << "] == " << code << "!" << std::endl;
    }
    return static_cast<int32_t>(sum);
}

void CCardManager::LogSpellCosts() {
    if (!m_costsLoaded) {
        ReportInternalError(kModule, "LogSpellCosts: costs not loaded");
        return;
    }
    Log(5) << "** log spell costs" << std::endl;
    for (const auto& [id, record] : m_table) {
        std::ostringstream cost;
        record.cost.WriteCostFields(cost);
        Log(5) << id << cost.str() << '\t' << FormatDefnFields(record.defn) << std::endl;
    }
    Log(5) << "**V1.5 bah" << std::endl;
}

// ---- lookups

CCardData* CCardManager::FindCardData(int id) {
    if (id == 0)
        return nullptr;
    auto it = m_table.find(id);
    return it == m_table.end() ? nullptr : &it->second;
}

CCardData* CCardManager::FindHelperData(const CCardData& record) {
    return FindCardData(record.helperId);
}

CCardData& CCardManager::GetCardDataOrEmpty(int id) {
    auto it = m_table.find(id);
    return it == m_table.end() ? m_table.at(0) : it->second;
}

CCardData& CCardManager::GetHelperDataOrEmpty(int id) {
    CCardData* record = FindCardData(id);
    CCardData* helper = record ? FindHelperData(*record) : nullptr;
    return helper ? *helper : m_table.at(0);
}

const CSpellCost& CCardManager::GetSpellCost(int id) const {
    auto it = m_table.find(id);
    return it == m_table.end() ? GetEmptySpellCost() : it->second.cost;
}

const CardDefn& CCardManager::GetCardDefn(int id) const {
    auto it = m_table.find(id);
    return it == m_table.end() ? GetEmptyCardDefn() : it->second.defn;
}

const std::string& CCardManager::GetCardName(int id) const {
    return id == 0 ? GetEmptyString() : GetCardDefn(id).name;
}

std::string CCardManager::DescribeCard(int id, int house) const {
    return GetCardDefn(id).Describe(house);
}

CCardData& CCardManager::GetOrAddCardData(int id) {
    return m_table[id];
}

// ---- names

void CCardManager::SetCardEnabledTest(std::function<bool(int)> test) {
    m_cardEnabled = std::move(test);
    m_nameIndex.clear();
}

int CCardManager::BuildNameIndex() {
    if (m_nameIndex.empty()) {
        for (const auto& [id, record] : m_table) {
            if (id < 0 || id >= kCardIdLimit)
                continue;
            // By default a card counts when its card set is among the enabled ones.
            if (m_cardEnabled ? !m_cardEnabled(id) : !IsPowerBitEnabled(GetCardSetIndex(id)))
                continue;
            m_nameIndex[record.defn.name] = id;
        }
    }
    return static_cast<int>(m_nameIndex.size());
}

std::vector<CardNameMatch> CCardManager::FindCardsByName(std::string_view query) {
    if (query.empty())
        return {};
    BuildNameIndex();
    size_t hash = query.find('#');
    std::string prefix(query.substr(0, hash));
    auto lower = [](std::string s) {
        for (char& ch : s)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return s;
    };
    const std::string lowerPrefix = lower(prefix);
    std::vector<CardNameMatch> matches;
    for (auto it = m_nameIndex.lower_bound(prefix); it != m_nameIndex.end(); ++it) {
        if (!lower(it->first).starts_with(lowerPrefix))
            break;
        matches.emplace_back(it->first, it->second);
    }
    if (matches.empty() || hash == std::string_view::npos)
        return matches;
    std::string_view number = query.substr(hash + 1);
    size_t second = number.find('#');
    if (second != std::string_view::npos)
        number = number.substr(0, second);
    int n = -1;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), n);
    if (ec != std::errc() || end != number.data() + number.size() || n < 0 ||
        static_cast<size_t>(n) >= matches.size())
        return {};
    return {matches[static_cast<size_t>(n)]};
}

// ---------------------------------------------------------------------------------------------------------

CCardManager& GetCardManager() {
    static CCardManager manager;
    return manager;
}

const CSpellCost& GetEmptySpellCost() {
    static const CSpellCost empty;
    return empty;
}

const CardDefn& GetEmptyCardDefn() {
    static const CardDefn empty;
    return empty;
}
