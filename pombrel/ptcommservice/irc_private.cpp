/*
 * Builds outgoing chat lines and takes received ones apart around one shared text form, the verb,
 * an underscore and the payload. MakeLine checks the parts, then runs the parse test and the
 * cipher on that text alone, so the target and the marker stay readable. The CIrcPrivMsg
 * constructors go the other way: trim, decipher, split. The parse test lives in two process-wide
 * variables, a position and an armed flag, and both must be set before the GMSG line they are to
 * change.
 */
#include "pombrel/ptcommservice/irc_private.h"

#include <cstdio>

#include "pombrel/ptcommservice/transport_settings.h"
#include "pombrel/ptlog/logstream.h"

namespace PT {

namespace {

int g_parseTestPosition = -1;
bool g_parseTestArmed = false;

std::string Refused(const char* why) {
    Log(kLogSystem) << "CIrcPrivData: line not sent: " << why << std::endl;
    return {};
}

} // namespace

// ---- outgoing ----

std::string CIrcPrivData::MakeLine(std::string_view keyText) const {
    if (!IsSafeIrcWord(m_target))
        return Refused("the target is not one word");
    std::string head = " " + m_target + " :" + m_marker;
    if (!m_marker.empty())
        head += ' ';
    std::string text = m_verb + "_" + m_payload;
    if (!IsSafeLineText(head) || !IsSafeLineText(text))
        return Refused("CR, LF or NUL in the text");
    if (m_scramble != 0 && !keyText.empty()) {
        // A bad payload is only logged here; the line is still enciphered and returned.
        if (!IsScramblable(m_payload))
            Log(kLogSystem) << "Trying to encrypt bad chars, data will be lost!" << std::endl;
        // Runs on the clear text, so that what it appends is enciphered together with the rest.
        RunParseTest(text, keyText);
        if (!ScrambleCString(text, keyText))
            return Refused("the key text is too short to encipher with");
        return "GMSG" + head + text;
    }
    return "PRIVMSG" + head + text;
}

// ---- incoming ----

CIrcPrivMsg::CIrcPrivMsg(const std::string& line, std::string_view keyText) : CIrcMessage(line) {
    ReadPrivate_(keyText);
}

CIrcPrivMsg::CIrcPrivMsg(const CIrcMessage& message, std::string_view keyText) : CIrcMessage(message) {
    ReadPrivate_(keyText);
}

bool CIrcPrivMsg::IsValid() const {
    return GetPrefixKind() == CIrcPrefix::kUser &&
           (EqualsNoCase(GetCommand(), "PRIVMSG") || EqualsNoCase(GetCommand(), "GMSG"));
}

void CIrcPrivMsg::ReadPrivate_(std::string_view keyText) {
    if (!CIrcPrivMsg::IsValid())
        return;
    std::string text = GetTrailing().GetText();
    // Trailing blanks are kept on purpose: enciphered text may end in blanks that stand for real
    // characters.
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == '\t'))
        text.pop_back();
    m_scrambled = EqualsNoCase(GetCommand(), "GMSG");
    if (m_scrambled && !keyText.empty())
        UnscrambleCString(text, keyText);
    m_text = CSentence(text, "_ ");
    m_verb = std::string(PrivVerb(text));
    m_rest = CSentence(m_text.GetWordsFrom(1), kIrcSeparators);
}

// ---- parse test ----

bool FindParseTestMarker(const std::string& keyText) {
    const STransportSettings& s = GetTransportSettings();
    const size_t at = keyText.find(s.parseTestMarker, static_cast<size_t>(s.parseTestStart));
    // A key text without the marker also wipes the position found in an earlier one.
    g_parseTestPosition = at == std::string::npos ? -1 : static_cast<int>(at);
    return g_parseTestPosition >= 0;
}

bool HasParseTestMarker() {
    return g_parseTestPosition >= 0;
}

int GetParseTestPosition() {
    return g_parseTestPosition;
}

void ArmParseTest(bool armed) {
    g_parseTestArmed = armed;
}

bool IsParseTestArmed() {
    return g_parseTestArmed;
}

bool RunParseTest(std::string& text, std::string_view keyText) {
    if (!g_parseTestArmed)
        return false;
    // Disarmed before any check, so a test that cannot run is dropped and not carried over to a
    // later line.
    g_parseTestArmed = false;
    const int position = g_parseTestPosition;
    if (position < 0)
        return false;
    if (static_cast<size_t>(position) >= keyText.size() ||
        keyText[position] != GetTransportSettings().parseTestMarker)
        Log(kLogWarning) << "Parse test: the key text has no marker at " << position << std::endl;
    if (!text.empty() && text.back() == '_')
        text.pop_back();
    else
        Log(kLogWarning) << "Parse test: the text does not end with '_'" << std::endl;
    std::string filler(static_cast<size_t>(position) + 1, ' ');
    if (!UnscrambleCString(filler, keyText))
        return false;
    if (filler.back() != '_')
        Log(kLogWarning) << "Parse test: the keys do not turn the marker into '_'" << std::endl;
    // The finished text is to end exactly at the marker position, and 3 leaves room for '>' and
    // two digits. With position 30 and 9 characters left in the text, 30 - 9 - 3 = 18 characters
    // of tail follow the '=' at index 12 and fill indexes 13 to 30.
    const long length = static_cast<long>(position) - static_cast<long>(text.size()) - 3;
    const std::string tail =
        length > 0 ? filler.substr(filler.size() - static_cast<size_t>(length)) : std::string();
    char count[16];
    // The count leaves out the tail's last character, the one under the marker: a tail of 18 is
    // written as 17.
    std::snprintf(count, sizeof count, "%02d", static_cast<int>(tail.size()) - 1);
    text += ">" + std::string(count) + "=" + tail;
    return true;
}

void ResetParseTestForTest() {
    g_parseTestPosition = -1;
    g_parseTestArmed = false;
}

} // namespace PT
