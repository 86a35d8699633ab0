// One line from the chat server, parsed: prefix, command or numeric reply, target, middle parameters,
// trailing text and an urgent flag. The parser is deliberately loose (words on blanks and line ends, the
// trailing text from the first colon after the target). Also the journal form of a line, which leaves out
// the sender's user and host names, the operator-nick test, and who speaks for the server.
#pragma once

#include <cstdint>
#include <string>

#include "pombrel/pttext/stringlist.h"
#include "pombrel/ptwire/wire_rules.h"

namespace PT {

// The separators of a chat line's words (the server reads them alike).
inline constexpr const char* kIrcSeparators = kWireSeparators.data();

class CIrcPrefix {
public:
    enum Kind : int32_t { kNone = 0, kServer = 1, kUser = 2 };

    void Parse(const std::string& word);
    // The nick of a user prefix, else the host field (the server name).
    const std::string& GetLogName() const { return m_kind == kUser ? m_nick : m_host; }
    bool IsOperator() const;

    const std::string& GetText() const { return m_text; }
    int32_t GetKind() const { return m_kind; }
    const std::string& GetNick() const { return m_nick; }
    const std::string& GetUser() const { return m_user; }
    const std::string& GetHost() const { return m_host; }

private:
    std::string m_text;
    int32_t m_kind = kNone;
    std::string m_nick;
    std::string m_user;
    std::string m_host;
};

class CIrcMessage {
public:
    // Parses one line (without its line feed). Never fails: missing words give empty fields.
    explicit CIrcMessage(const std::string& line);
    // The synthetic reply the dispatcher hands its handlers after a reconnection: an empty server prefix.
    explicit CIrcMessage(int32_t numeric);
    CIrcMessage(const CIrcMessage&) = default;
    CIrcMessage& operator=(const CIrcMessage&) = default;
    CIrcMessage(CIrcMessage&&) = default;
    CIrcMessage& operator=(CIrcMessage&&) = default;
    virtual ~CIrcMessage() = default;
    void swap(CIrcMessage& other) noexcept;

    // The line has a prefix.
    virtual bool IsValid() const { return m_prefix.GetKind() != CIrcPrefix::kNone; }
    // From the server: a server prefix, or the referee's own source on the server that welcomed us
    // (PT::IsRefereeSource; no player can hold it, whatever its nick), or a line the program handed itself
    // under the referee's nick.
    virtual bool IsFromServer() const;
    void MarkFromServer() { m_fromProgram = true; }

    int32_t GetPrefixKind() const { return m_prefix.GetKind(); }
    const CIrcPrefix& GetPrefix() const { return m_prefix; }
    const std::string& GetSenderNick() const { return m_prefix.GetNick(); }
    const std::string& GetCommand() const { return m_command; }
    int32_t GetNumeric() const { return m_numeric; }
    const std::string& GetTarget() const { return m_target; }
    const CSentence& GetTrailing() const { return m_trailing; }
    const CSentence& GetParams() const { return m_params; }
    const std::string& GetMarkers() const { return m_markers; }
    // Word n of the middle parameters (from 0); empty when missing.
    std::string GetParam(int n) const { return m_params.GetWords(n, n); }
    bool IsUrgent() const { return m_urgent != 0; }
    void SetUrgent(bool urgent) { m_urgent = urgent ? 1 : 0; }
    const std::string& GetLine() const { return m_line.GetText(); }

    // The line from the start of word n to its end, without trailing CR, LF and TAB (blanks stay).
    std::string GetTail(int n) const;
    bool HasNoPrefix() const { return m_prefix.GetKind() == CIrcPrefix::kNone; }
    bool IsServerReply() const { return m_prefix.GetKind() == CIrcPrefix::kServer && m_numeric != 0; }
    // The form of the line in the journal.
    std::string GetLogText() const;

private:
    void StripMarkers_(const std::string& text);

    CSentence m_line;
    CIrcPrefix m_prefix;
    std::string m_command;
    std::string m_target;
    CSentence m_params{std::string(), kIrcSeparators};
    std::string m_markers;
    CSentence m_trailing{std::string(), kIrcSeparators};
    int32_t m_numeric = 0;
    int32_t m_urgent = 0;
    bool m_fromProgram = false;
};

// The name of the chat server that welcomed this client (the prefix of its reply 1), whose referee
// speaks as "<referee nick>!<referee nick>@<name>"; empty before the first welcome.
void SetChatServerName(const std::string& name);
const std::string& GetChatServerName();

// Operator nicks: a names-list nick with '@' (remembered for the rest of the run), a nick that begins
// with the operator pattern's prefix, or a remembered nick.
bool IsOperatorNick(const std::string& nick);
void RememberOperatorNick(const std::string& nick);
// Tests: forget the remembered nicks and the server's name.
void ForgetOperatorNicksForTest();

// Compares two texts ignoring ASCII letter case.
bool EqualsNoCase(const std::string& a, const std::string& b);

// A word that may stand alone in a chat line (a nick, a user name, a channel): not empty, at most 200
// characters, no blank, tab, CR, LF or NUL, and not beginning with ':'.
bool IsSafeIrcWord(const std::string& word);
// Text that may stand in one chat line: no CR, LF or NUL.
bool IsSafeLineText(const std::string& text);

} // namespace PT
