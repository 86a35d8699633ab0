/*
 * Keeps key-to-text tables, loads them from XML or plain text, saves them as XML, and serves one
 * shared table as the source of the player's messages. A load finds the file, picks the form by
 * its extension and merges the entries over those already held. Message manipulators look their id
 * up in the shared table while being streamed, and an unknown id yields empty text. Failures are
 * reported through the same sentries that carry those messages. The free functions at the end pass
 * boxes and log lines on to the platform layer.
 */
#include "mirovane/mvdata/message_dictionary.h"

#include <cctype>
#include <fstream>
#include <memory>
#include <sstream>

#include "mirovane/mvdata/log_sentries.h"
#include "platform/core/text_lines.h"
#include "platform/core/version.h"
#include "pombrel/ptdata/data_dirs.h"
#include "pombrel/ptdata/program_identity.h"
#include "pombrel/ptdata/shared_text.h"
#include "pombrel/ptlog/logstream.h"
#include "sdkx/constants.h"
#include "sdkx/paths.h"
#include "xmlx/xmlx.h"

namespace {

// Tests the last extension alone, dot included: "a.XML" gives ".xml" and passes, while "d.xml.txt"
// gives ".txt" and is read as plain text.
bool IsXmlName(const std::string& fileName) {
    std::string ext = PathExtension(fileName);
    if (ext.size() != 4)
        return false;
    // std::tolower is undefined for negative values, which a plain char can hold, hence the cast
    // to unsigned char.
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".xml";
}

// A fixed set of characters, so the parsing doesn't vary with the locale as std::isspace can.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

} // namespace

namespace MV {

bool CTextDictionary::Load(int folderKind, const std::string& fileName, int reportMode) {
    return LoadFrom(folderKind, fileName, "//text", "label", reportMode);
}

bool CTextDictionary::LoadFrom(int folderKind, const std::string& fileName, const std::string& nodePath,
                               const std::string& keyAttribute, int reportMode) {
    const std::string path = FindDataFile(folderKind, fileName);
    // reportMode governs this failure alone. The later ones squawk whatever the mode is.
    if (path.empty()) {
        ReportText(reportMode, "Error: Can't find dictionary file " + fileName + "!");
        return false;
    }
    // Opened before the form is chosen, so an XML file that can't be opened gets the same message
    // as a plain one.
    std::ifstream in(path, std::ios::in | std::ios::binary);
    if (!in) {
        MakeSquawkSentry(kLogSystem, 0) << "Error: Can't open dictionary file for reading: " << path << "!";
        return false;
    }
    if (!IsXmlName(fileName)) {
        ReadPlainText(in);
        return true;
    }
    in.close();
    std::string failure;
    try {
        // Read into a separate map first. If the reader throws halfway, m_entries has not been
        // touched.
        xmlx::TextMap pairs;
        int count = xmlx::ReadXmlPairs(path, nodePath, keyAttribute, pairs);
        // Entries of the file replace those with the same key, and all others stay.
        for (auto& [key, text] : pairs)
            m_entries[key] = std::move(text);
        Log(kLogInfo) << "Dictionary: Loaded " << count << " entries from file " << path << "." << std::endl;
        return true;
    } catch (const xmlx::load_error& e) {
        failure = e.what();
    } catch (const std::exception& e) {
        failure = e.what();
    }
    MakeSquawkSentry(kLogSystem, 0) << "Error: " << failure << ": Couldn't load dictionary file " << path
                                    << ".";
    return false;
}

// Collects one entry at a time in key and text. A ".text" line closes the entry before it and
// opens the next, and other lines are added to the open entry or logged as unowned.
void CTextDictionary::ReadPlainText(std::istream& in) {
    std::string key;
    std::string text;
    // Clearing the key marks that no entry is open, which makes a second call in a row do nothing.
    // A key defined twice keeps its later text.
    auto store = [&] {
        if (!key.empty())
            Set(key) = text;
        key.clear();
        text.clear();
    };
    plat::LineReader lines(in, {.comment = "//"});
    for (std::string line; lines.Next(line);) {
        // Compares five characters and no more, so ".textual Odd value" also opens an entry, with
        // key "Odd" and text "value".
        if (line.compare(0, 5, ".text") == 0) {
            store();
            size_t pos = 0;
            while (pos < line.size() && !IsBlank(line[pos])) // the ".text" word
                ++pos;
            while (pos < line.size() && IsBlank(line[pos]))
                ++pos;
            // For ".text One  several words" the key is "One" and the text starts at "several".
            // Blanks inside and after the text are kept.
            size_t keyStart = pos;
            while (pos < line.size() && !IsBlank(line[pos]))
                ++pos;
            key = line.substr(keyStart, pos - keyStart);
            while (pos < line.size() && IsBlank(line[pos]))
                ++pos;
            // Text on the same line completes the entry at once, so a following line has no owner.
            // With a key alone the entry stays open and takes the lines below it.
            if (pos < line.size()) {
                text = line.substr(pos);
                store();
            }
            continue;
        }
        if (!key.empty()) {
            // The break goes between lines, so the text neither starts nor ends with one.
            if (!text.empty())
                text += "\r\n";
            text += line;
        } else {
            Log(kLogInfo) << "Dictionary error: unowned line @ " << lines.LineNumber() << " ignored: " << line
                          << std::endl;
        }
    }
    // The last entry has no ".text" line after it to close it.
    store();
}

bool CTextDictionary::Save(int folderKind, const std::string& fileName, const std::string& rootElement,
                           const std::string& entryElement, const std::string& keyAttribute) {
    // A file that is already found is rewritten where it lies. Otherwise a new one goes to the
    // branch folder of this kind.
    std::string path = FindDataFile(folderKind, fileName);
    if (path.empty())
        path = JoinDataPath(GetDataDir(folderKind, kDirBranch), fileName);
    // The writer replaces the file in one rename, so a failed save leaves the old file in place.
    try {
        int count = xmlx::WriteXmlPairs(path, rootElement, entryElement, keyAttribute, m_entries);
        Log(kLogInfo) << "Dictionary: Wrote " << count << " entries to file " << path << "." << std::endl;
        return true;
    } catch (const std::exception& e) {
        MakeSquawkSentry(kLogSystem, 0)
            << "Error: " << e.what() << ": Couldn't save " << rootElement << " file " << path << "."
            << "\n";
        return false;
    }
}

// Null means absent, which differs from a key with empty text. The pointer stays good while other
// keys are added, as std::map does not move its nodes, but ends with the removal of its entry.
const std::string* CTextDictionary::Find(const std::string& key) const {
    auto it = m_entries.find(key);
    return it == m_entries.end() ? nullptr : &it->second;
}

std::string& CTextDictionary::Set(const std::string& key) {
    return m_entries[key];
}

} // namespace MV

MV::CTextDictionary& MessageDictionary() {
    static std::unique_ptr<MV::CTextDictionary> dictionary;
    if (!dictionary)
        dictionary = std::make_unique<MV::CTextDictionary>();
    return *dictionary;
}

std::string GetMessagesFileName() {
    const std::string product = IsVersionInfoLoaded() ? GetProductName() : std::string(plat::kProductName);
    return product + " Messages.xml";
}

bool LoadMessages() {
    return MessageDictionary().Load(4, GetMessagesFileName(), 3);
}

// The reference points into the dictionary or to the shared empty string, so it must not be kept
// past the removal of that entry.
const std::string& GetMessageText(const std::string& id) {
    const std::string* text = MessageDictionary().Find(id);
    return text ? *text : GetEmptyString();
}

// "Error: gone" loses its first six characters and becomes "Warning:" + " gone". The match is
// case-sensitive, and a text shorter than six characters simply fails it.
std::string AsWarningText(const std::string& text) {
    if (text.compare(0, 6, "Error:") == 0)
        return "Warning:" + text.substr(6);
    return text;
}

void ReportText(int reportMode, const std::string& text) {
    switch (reportMode) {
    case 2:
        Log(kLogSystem) << text << std::endl;
        break;
    case 3:
        MakeSquawkSentry(kLogSystem, 0) << text;
        break;
    default:
        break;
    }
}

std::ostream& operator<<(std::ostream& os, const SMsgText& m) {
    // The lookup happens here and not in MsgText, so the text is the one in the dictionary at the
    // time of streaming.
    const std::string& text = GetMessageText(m.id);
    if (m.warning)
        os << AsWarningText(text);
    else
        os << text;
    return os;
}

int ShowAppMessageBox(const std::string& text, uint32_t style) {
    return plat::ThePresenter().AppBox(text, style);
}

int ShowPlainMessageBox(const std::string& text, const std::string& caption, uint32_t style) {
    return plat::ThePresenter().PlainBox(text, caption, style);
}

int ShowHookedMessageBox(const std::string& text, const std::string& caption, uint32_t style) {
    return plat::CallMessageBoxHook(text, caption, style);
}

void SetMessageBoxHook(plat::MessageBoxHook hook) {
    plat::SetMessageBoxHook(std::move(hook));
}

void LogText(int level, const std::string& text) {
    Log(level) << text << std::endl;
}
