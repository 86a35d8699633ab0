// Private messages to a channel or a nick, both ways: a CIrcPrivData record becomes a PRIVMSG line, or a
// GMSG line whose text is enciphered with the handshake's key text; a received PRIVMSG or GMSG line becomes
// a CIrcPrivMsg with its verb and the rest (deciphered for GMSG). Also the parse test, a one-shot change of
// the next GMSG line that the lobby arms on the server's request.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pombrel/ptcommservice/irc_message.h"

namespace PT {

class CIrcPrivData {
public:
    CIrcPrivData(std::string target, std::string marker, std::string verb, std::string payload,
                 int32_t scramble)
        : m_target(std::move(target)), m_marker(std::move(marker)), m_verb(std::move(verb)),
          m_payload(std::move(payload)), m_scramble(scramble) {}

    // The line to send ("PRIVMSG ..." or, scrambled with a usable key text, "GMSG ..."). Empty, with a
    // level-1 log line, when it cannot be one chat line: a target that is not one word, a CR, LF or NUL
    // anywhere, or a key text too short for the cipher.
    std::string MakeLine(std::string_view keyText) const;

    const std::string& GetTarget() const { return m_target; }
    const std::string& GetMarker() const { return m_marker; }
    const std::string& GetVerb() const { return m_verb; }
    const std::string& GetPayload() const { return m_payload; }
    bool IsScrambled() const { return m_scramble != 0; }

private:
    std::string m_target;
    std::string m_marker;
    std::string m_verb;
    std::string m_payload;
    int32_t m_scramble;
};

class CIrcPrivMsg : public CIrcMessage {
public:
    CIrcPrivMsg(const std::string& line, std::string_view keyText);
    CIrcPrivMsg(const CIrcMessage& message, std::string_view keyText);

    // A user prefix and the command PRIVMSG or GMSG (either case).
    bool IsValid() const override;

    bool IsScrambled() const { return m_scrambled; }
    const CSentence& GetText() const { return m_text; }
    const std::string& GetVerb() const { return m_verb; }
    const CSentence& GetRest() const { return m_rest; }

private:
    void ReadPrivate_(std::string_view keyText);

    bool m_scrambled = false;
    CSentence m_text{std::string(), "_ "};
    std::string m_verb;
    CSentence m_rest{std::string(), kIrcSeparators};
};

// The parse test's state: the marker position in the last accepted key text (-1 when none) and the
// one-shot armed flag.
bool FindParseTestMarker(const std::string& keyText);
bool HasParseTestMarker();
int GetParseTestPosition();
void ArmParseTest(bool armed);
bool IsParseTestArmed();
// Appends the test's tail to the next GMSG text when armed (and disarms). True when it changed the text.
bool RunParseTest(std::string& text, std::string_view keyText);
// Tests: no marker, not armed.
void ResetParseTestForTest();

} // namespace PT
