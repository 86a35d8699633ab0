// The card texts: the "CardText*.txt" files of the cache folder, one text field of one card per line.
#include <iomanip>
#include <optional>

#include "mirovane/mvdata/game_dirs.h"
#include "orbhold/scard/card_file.h"
#include "orbhold/scard/card_lines.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/selements/internal_error.h"
#include "orbhold/selements/rarity.h"
#include "platform/core/files.h"
#include "platform/core/text_lines.h"
#include "pombrel/ptdata/data_dirs.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/pttext/escaper.h"
#include "pombrel/pttext/wording.h"
#include "sdkx/constants.h"

int CCardManager::ImportCardTexts() {
    // Files are read one after another, so a later one replaces a text that an earlier one set for
    // the same card and field.
    int count = 0;
    for (const std::string& path : ListFilesOfKind(MV::kGDirCache, "CardText*.txt", kDirMain | kDirBranch))
        count += ImportCardTextFile(path);
    return count;
}

int CCardManager::ImportCardTextFile(const std::string& path) {
    int count = 0;
    auto size = plat::FileSize(path);
    std::optional<std::string> text;
    // The size is checked before reading, so that an oversized file is not pulled into memory. A
    // file whose size cannot be had gets no failure line here, just the count of 0 below.
    if (size && *size <= kMaxCardFileBytes)
        text = plat::ReadWholeFile(path);
    else if (size)
        Log(kLogFailure) << "Card manager: Card text file too large: " << path << std::endl;
    bool unterminated = false;
    if (text)
        for (const std::string& line : SplitText(*text, '\n', unterminated))
            count += ImportCardTextLine(line);
    Log(kLogInfo) << "CCM: Loaded " << std::setw(4) << count << " entries from: " << path << std::endl;
    return count;
}

// A line is an id, a tab, a field letter, a tab and the text. The result is 1 for a well-formed
// line, even when its text is stored nowhere, and 0 otherwise.
int CCardManager::ImportCardTextLine(std::string_view line) {
    line = plat::WithoutCr(line);
    if (line.empty() || line.size() > kMaxCardLineLength)
        return 0;
    SLineCursor c{line};
    int id = 0;
    // Id 0 is the shared empty record: no card of that id exists to take a text.
    if (!c.ReadInt(id) || id <= 0 || id > kMaxFileCardId)
        return 0;
    if (c.AtEnd() || line[c.pos] != '\t')
        return 0;
    ++c.pos;
    char letter = c.ReadNonBlank();
    // The cast keeps bytes above 127 from turning negative where char is signed.
    int kind = letter == '\0' ? -1 : ParseCardTextFieldLetter(static_cast<unsigned char>(letter));
    if (kind < 0)
        return 0;
    if (c.AtEnd() || line[c.pos] != '\t')
        return 0;
    ++c.pos;
    // Everything after the second tab is text, further tabs included.
    std::string text = GetCardTextEscaper().Escape(line.substr(c.pos));
    if (kind != kCardTextNone)
        SetCardText(GetOrAddCardData(id), kind, text);
    return 1;
}

// The first three kinds index record.texts directly, so their values must stay within that array.
// The helper kinds write to another record, the one that helperId names, which is added if absent.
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
            // A card without a helper is reported only when this debug setting is 1; the text is
            // dropped either way.
            if (SRegistry("", "Debug", SRegistry::kNoOpen).Query("AssertHelperId", 0) == 1)
                ReportInternalError("cardmanager", "SetCardText: card has no helper");
            // The empty record is shared by every unknown id: it never takes a text.
            return false;
        }
        CCardData& helper = GetOrAddCardData(record.helperId);
        if (kind == kCardTextHelperName) {
            helper.defn.name = text;
            // The name index may still list the helper under its former name.
            m_nameIndex.clear();
        } else {
            helper.texts[0] = text;
        }
        return true;
    }
    default:
        ReportInternalError("cardmanager", "SetCardText: no field for kind " + std::to_string(kind));
        return false;
    }
}

// Unlike in SetCardText, a helper kind without a helper record falls back to the card's own name
// or first text. The result refers into a record, so it changes when that text is set again.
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
        ReportInternalError("cardmanager", "GetCardText: no field for kind " + std::to_string(kind));
        return GetEmptyString();
    }
}

const std::string& CCardManager::GetCardField(int id, int kind) {
    CCardData* record = FindCardData(id);
    // When the lookup finds nothing, id 0 still reads the shared empty record. m_table must hold
    // that record, as at() throws otherwise; other unknown ids give the empty string.
    if (!record && id == 0)
        record = &m_table.at(0);
    return record ? GetCardText(*record, kind) : GetEmptyString();
}
