// The card-data cache "<product>.ncd": one card per line, eight TAB-separated fields, read whitespace-driven.
#include "orbhold/scard/card_data_cache.h"

#include <algorithm>
#include <cstdio>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>

#include "mirovane/mvdata/log_sentries.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "orbhold/scard/card_file.h"
#include "orbhold/scard/card_lines.h"
#include "orbhold/scard/card_manager.h"
#include "platform/core/files.h"
#include "platform/core/path_lock.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/pttext/wording.h"
#include "pombrel/ptutilities/locked_file.h"

namespace {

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

std::string ArtStem(const std::string& artFile) {
    size_t dot = artFile.rfind('.');
    return dot == std::string::npos ? artFile : artFile.substr(0, dot);
}

// The letters of the two types; 'n' for a value outside the tables (never written by the readers).
char SpellTypeLetterOf(EnumSpellType type) {
    return type >= kSpellTypeNone && type <= kSpellTypeHero ? GetSpellTypeLetter(type) : 'n';
}

char TargetTypeLetterOf(EnumTargetType type) {
    int index = TargetTypeToIndex(type);
    return index >= 0 && index < kTargetTypeCount ? GetTargetTypeLetter(type) : 'n';
}

} // namespace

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

std::string CCardManager::FormatCardLine(const CCardData& record) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%4d\t%4d\t%4d\t", record.defn.id, record.nameId, record.helperId);
    return buf + FormatDefnFields(record.defn);
}

bool CCardManager::ParseCardLine(std::string_view line, int& id, int& nameId, int& helperId, CardDefn& defn) {
    SLineCursor c{line};
    int cardId = 0, name = 0, helper = 0, equivalent = 0;
    if (!c.ReadInt(cardId) || !c.ReadInt(name) || !c.ReadInt(helper) || !c.ReadInt(equivalent))
        return false;
    // Id 0 is the shared empty record; the writer never writes it.
    if (cardId <= 0 || !IsFileId(cardId) || !IsFileId(name) || !IsFileId(helper) || !IsFileId(equivalent))
        return false;
    char spellLetter = c.ReadNonBlank();
    char targetLetter = c.ReadNonBlank();
    if (spellLetter == '\0' || targetLetter == '\0' || !IsSpellTypeLetter(spellLetter) ||
        !IsTargetTypeLetter(targetLetter))
        return false;
    std::string_view art;
    std::string_view rest;
    if (IsBlankArtField(line.substr(c.pos))) {
        // The writer pads an empty art file to blanks: the name follows the next TAB, if any.
        size_t tab = line.find('\t', c.pos + 1);
        rest = tab == std::string_view::npos ? std::string_view() : SLineCursor{line, tab + 1}.Rest();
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
    bool unterminated = false;
    for (const std::string& line : SplitText(text, '\n', unterminated)) {
        ++number;
        if (line.empty() || line[0] == '*')
            continue;
        ParsedCard card{};
        if (line.size() > kMaxCardLineLength ||
            !CCardManager::ParseCardLine(line, card.id, card.nameId, card.helperId, card.defn)) {
            if (error)
                *error = "line " + std::to_string(number) + ": " + QuotedForLog(line);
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
    return ApplyCardData_(text, error);
}

bool CCardManager::ApplyCardData_(std::string_view text, std::string* error) {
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
    auto text = ReadCardFile(path);
    if (!text) {
        MakeSquawkSentry(kLogSystem, plat::MB_OK) << MsgText("CantReadCardData") << ' ' << path;
        return false;
    }
    Log(kLogInfo) << "Card manager: Loading card data: " << path << std::endl;
    std::string error;
    if (!ApplyCardData_(*text, &error)) {
        MakeSquawkSentry(kLogSystem, plat::MB_OK)
            << MsgText("BadCardData") << ' ' << path << " (" << error << ")";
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
        plat::PathLockGuard guard(lock, PT::kLockedFileWaitMs);
        if (guard.Locked())
            written = plat::AtomicWriteFile(path, out.view());
        else
            Log(kLogSystem) << "Timed out waiting for: " << path << std::endl;
    }
    // The file is replaced in one step, so the milestone is logged once it is written.
    if (written)
        Log(kLogInfo) << "Card manager: Saving card data: " << path << std::endl;
    else
        MakeSquawkSentry(kLogSystem, plat::MB_OK) << MsgText("CantWriteCardData") << ' ' << path;
    return written;
}
