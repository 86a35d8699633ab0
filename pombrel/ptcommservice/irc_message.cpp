#include "pombrel/ptcommservice/irc_message.h"

#include <set>
#include <utility>

#include "pombrel/ptcommservice/transport_settings.h"
#include "pombrel/pttext/wording.h"
#include "pombrel/ptwire/wire_rules.h"

namespace PT {

namespace {

std::set<std::string>& RememberedOperators() {
    static std::set<std::string> nicks;
    return nicks;
}

std::string& ChatServerName() {
    static std::string name;
    return name;
}

bool IsWhite(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string TrimWhite(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && IsWhite(text[b]))
        ++b;
    while (e > b && IsWhite(text[e - 1]))
        --e;
    return text.substr(b, e - b);
}

// The leading decimal number of a command word ("001" is 1); a number too large to mean anything stops
// growing instead of overflowing.
int32_t LeadingNumber(const std::string& word) {
    int32_t value = 0;
    for (char c : word) {
        if (c < '0' || c > '9')
            break;
        if (value < 100000000)
            value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

bool EqualsNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CompareNoCase(a, 0, a.size(), b) == 0;
}

bool IsSafeIrcWord(const std::string& word) {
    if (word.empty() || word.size() > 200 || word[0] == ':')
        return false;
    for (char c : word)
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0')
            return false;
    return true;
}

bool IsSafeLineText(const std::string& text) {
    return text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

// ---- prefix ----

void CIrcPrefix::Parse(const std::string& word) {
    m_kind = kNone;
    m_nick.clear();
    m_user.clear();
    m_host.clear();
    m_text = TrimWhite(word);
    if (m_text.empty() || m_text[0] != ':')
        return;
    const size_t bang = m_text.find('!');
    if (bang != std::string::npos) {
        m_kind = kUser;
        m_nick = m_text.substr(1, bang - 1);
        const size_t at = m_text.find('@');
        if (at == std::string::npos) {
            m_host = m_text.substr(bang + 1);
        } else {
            // An '@' before the '!' leaves no user name.
            m_user = at > bang ? m_text.substr(bang + 1, at - bang - 1) : std::string();
            m_host = m_text.substr(at + 1);
        }
    } else {
        m_kind = kServer;
        m_host = m_text.substr(1);
    }
}

bool CIrcPrefix::IsOperator() const {
    return m_kind == kUser && IsOperatorNick(m_nick);
}

// ---- message ----

CIrcMessage::CIrcMessage(const std::string& line) : m_line(line, kIrcSeparators), m_markers(" ") {
    m_prefix.Parse(m_line.GetWords(0, 0));
    if (m_prefix.GetKind() == CIrcPrefix::kNone) {
        m_command = m_line.GetWords(0, 0);
        return;
    }
    m_command = m_line.GetWords(1, 1);
    m_numeric = LeadingNumber(m_command);
    m_target = m_line.GetWords(2, 2);
    if (!m_target.empty() && m_target[0] == ':') {
        m_target.clear();
        m_trailing = CSentence(GetTail(2).substr(1), kIrcSeparators);
        return;
    }
    const std::string rest = GetTail(3);
    if (rest.empty())
        return;
    const size_t colon = rest.find(':');
    if (colon == std::string::npos) {
        m_params = CSentence(rest, kIrcSeparators);
        return;
    }
    m_params = CSentence(rest.substr(0, colon), kIrcSeparators);
    StripMarkers_(rest.substr(colon + 1));
}

// Leading URGENT words leave the trailing text, as the chat server reads them (PT::SplitUrgentWords).
// Exactly the marker and the one separator after it go: an enciphered text may itself begin with blanks,
// which must survive.
void CIrcMessage::StripMarkers_(const std::string& text) {
    const SUrgentSplit split = SplitUrgentWords(text);
    m_markers += split.markers;
    m_urgent = split.urgent ? 1 : 0;
    m_trailing = CSentence(text.substr(split.bodyAt), kIrcSeparators);
}

CIrcMessage::CIrcMessage(int32_t numeric) : m_line(std::string(), kIrcSeparators), m_numeric(numeric) {
    m_prefix.Parse(":");
}

void CIrcMessage::swap(CIrcMessage& other) noexcept {
    std::swap(*this, other);
}

bool CIrcMessage::IsFromServer() const {
    return m_prefix.GetKind() == CIrcPrefix::kServer || m_fromProgram ||
           (m_prefix.GetKind() == CIrcPrefix::kUser &&
            IsRefereeSource(m_prefix.GetNick(), m_prefix.GetUser(), m_prefix.GetHost(),
                            GetTransportSettings().localSenderNick, ChatServerName()));
}

std::string CIrcMessage::GetTail(int n) const {
    std::string tail = m_line.GetWordsFrom(n);
    while (!tail.empty() && (tail.back() == '\r' || tail.back() == '\n' || tail.back() == '\t'))
        tail.pop_back();
    return tail;
}

std::string CIrcMessage::GetLogText() const {
    if (HasNoPrefix())
        return m_line.GetText();
    if (m_numeric == 352)
        return m_line.GetWords(0, 4) + " " + GetTail(6);
    std::string tail = GetTail(1);
    const std::string& nick = m_prefix.GetNick();
    if (EqualsNoCase(m_command, "QUIT") && m_prefix.GetKind() == CIrcPrefix::kUser && !nick.empty()) {
        // A quit text "nick[host] ..." loses its "[host]".
        const size_t at = tail.find(nick);
        if (at != std::string::npos) {
            const size_t close = tail.find(']', at);
            if (close != std::string::npos)
                tail = tail.substr(0, at + nick.size()) + tail.substr(close + 1);
        }
    }
    return ":" + m_prefix.GetLogName() + " " + tail;
}

// ---- operators ----

bool IsOperatorNick(const std::string& nick) {
    if (nick.empty())
        return false;
    if (nick[0] == '@') {
        RememberOperatorNick(nick.substr(1));
        return true;
    }
    const std::string& pattern = GetTransportSettings().operatorNickPattern;
    const size_t star = pattern.rfind('*');
    if (star != std::string::npos)
        if (nick.compare(0, star, pattern, 0, star) == 0 && nick.size() >= star)
            return true;
    return RememberedOperators().count(nick) != 0;
}

void RememberOperatorNick(const std::string& nick) {
    RememberedOperators().insert(nick);
}

void ForgetOperatorNicksForTest() {
    RememberedOperators().clear();
    ChatServerName().clear();
}

void SetChatServerName(const std::string& name) {
    ChatServerName() = name;
}

const std::string& GetChatServerName() {
    return ChatServerName();
}

} // namespace PT
