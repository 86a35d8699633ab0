// Texts shown to the player are addressed by message id ("CantFindImage", "CantLaunchFL", ...) and looked
// up in the message dictionary, loaded at start-up from "<product> Messages.xml" in the cache folder.
// CTextDictionary is a general key -> text table with an XML form and a plain-text form (".text <key>
// [text]" entries); the deck builder's preferences use it too.
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>

#include "platform/loop/presenter.h"
#include "pombrel/ptlog/log_levels.h"

namespace MV {

class CTextDictionary {
public:
    using Entries = std::map<std::string, std::string>;

    // LoadFrom with node path "//text" and key attribute "label".
    bool Load(int folderKind, const std::string& fileName, int reportMode);
    // Adds the pairs of one file (XML when the file name's extension is ".xml" in any case, else plain
    // text). A missing file is reported by the mode; an unreadable or malformed one by a squawk; false then.
    bool LoadFrom(int folderKind, const std::string& fileName, const std::string& nodePath,
                  const std::string& keyAttribute, int reportMode);
    // Writes all entries as XML, in key order, through a temporary file renamed into place.
    bool Save(int folderKind, const std::string& fileName, const std::string& rootElement,
              const std::string& entryElement, const std::string& keyAttribute);

    // The plain-text form from a stream (what LoadFrom does for a non-XML file).
    void ReadPlainText(std::istream& in);

    const std::string* Find(const std::string& key) const;
    // The text of the key, inserting an empty one when absent.
    std::string& Set(const std::string& key);

    const Entries& GetEntries() const { return m_entries; }
    Entries& GetEntries() { return m_entries; }
    size_t Size() const { return m_entries.size(); }
    void Clear() { m_entries.clear(); }

private:
    Entries m_entries;
};

} // namespace MV

// Report modes of the dictionary loader and the reporting file lookup.
constexpr int kReportSilent = 1;
constexpr int kReportLog = 2;
constexpr int kReportSquawk = 3;

// The program's dictionary (created empty on first use).
MV::CTextDictionary& MessageDictionary();
// Loads "<product> Messages.xml" from the cache folder (kind 4) with report mode 3.
bool LoadMessages();
// The dictionary file's name: the product name followed by " Messages.xml".
std::string GetMessagesFileName();

// The text of the id, or the shared empty text.
const std::string& GetMessageText(const std::string& id);
// "Error:" at the very beginning becomes "Warning:"; any other text is unchanged.
std::string AsWarningText(const std::string& text);
// Reports one text: mode 2 a log line at level 1, mode 3 a squawk (log line and box), else nothing.
void ReportText(int reportMode, const std::string& text);

// Manipulators for log sentries and the log stream.
struct SMsgText {
    std::string id;
    bool warning;
};
std::ostream& operator<<(std::ostream& os, const SMsgText& m);
inline SMsgText MsgText(const std::string& id) {
    return SMsgText{id, false};
}
inline SMsgText WarnMsgText(const std::string& id) {
    return SMsgText{id, true};
}

// Message-box presenters bound to the sentries.
// The application's box (the program routes it to its image message dialog).
int ShowAppMessageBox(const std::string& text, uint32_t style);
// The platform's plain box with no owner.
int ShowPlainMessageBox(const std::string& text, const std::string& caption, uint32_t style);
// The hook's answer when one is installed; else 0 and nothing shown.
int ShowHookedMessageBox(const std::string& text, const std::string& caption, uint32_t style);
// Installs (or, with an empty hook, removes) the message-box hook.
void SetMessageBoxHook(plat::MessageBoxHook hook);

// Writes one line to the program log at the level.
void LogText(int level, const std::string& text);
