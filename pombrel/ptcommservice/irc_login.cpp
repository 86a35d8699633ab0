#include "pombrel/ptcommservice/irc_login.h"

#include <sstream>

#include "platform/core/machine.h"
#include "pombrel/ptcommservice/irc_message.h"
#include "pombrel/ptcommservice/irc_private.h"
#include "pombrel/ptcommservice/transport_settings.h"
#include "pombrel/ptdata/program_identity.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/pttext/escaper.h"
#include "pombrel/ptutilities/os_utilities.h"

namespace PT {

CIrcLogin::CIrcLogin() : m_version(GetFileVersionNumber()) {}

void CIrcLogin::SetLogin(const SIrcLoginInfo& info) {
    m_nick = info.nick;
    m_password = info.password;
    m_userName = info.userName;
    m_realName = info.realName;
    Prepare();
}

void CIrcLogin::Prepare() {
    if (m_realName.empty())
        m_realName = " ";
    m_hostName = plat::HostName();
    m_systemText = GetOsVersionText();
    m_screenText = GetScreenSizeText();
    m_volumeSerial = ::GetVolumeSerial();
    MakeClientChallenge();
}

void CIrcLogin::MakeClientChallenge() {
    MakeRandomKey(m_clientChallenge);
    m_sentChallenge = m_clientChallenge;
    ConfoundCString(m_sentChallenge);
    ScrambleCString(m_sentChallenge, EnumScramblerKey::Client);
}

void CIrcLogin::SetRealName(const std::string& text) {
    m_realName = text.empty() ? " " : text;
}

int CIrcLogin::GetOverhead() const {
    return static_cast<int>(m_hostName.size() + m_userName.size()) + 68;
}

std::string CIrcLogin::MakeNickLine() const {
    if (!IsSafeIrcWord(m_nick)) {
        Log(kLogSystem) << "CIrcLogin: the nick is not one word of a chat line; nothing sent" << std::endl;
        return {};
    }
    return "NICK " + m_nick + " :" + m_sentChallenge;
}

bool CIrcLogin::AcceptChallenge(const std::string& argument) {
    m_serverChallenge = argument;
    m_keyText = argument;
    UnscrambleCString(m_keyText, EnumScramblerKey::Server);
    if (!IsServerChallengeValid()) {
        Log(kLogFailure) << "CIrcLogin: the server's challenge does not prove the server" << std::endl;
        return false;
    }
    FindParseTestMarker(m_keyText);
    return true;
}

bool CIrcLogin::IsServerChallengeValid() const {
    if (m_serverChallenge.empty() || m_keyText.empty())
        return false;
    if (!GetScramblerTables().IsUsableKey(m_keyText))
        return false; // shorter than the cipher reads: it could not encipher PASS or game messages
    std::string plain = m_keyText;
    UnconfoundCString(plain);
    return plain == m_clientChallenge;
}

std::string CIrcLogin::MakePongLine() {
    m_pongText = m_keyText;
    if (!ScrambleCString(m_pongText, EnumScramblerKey::Client))
        return {};
    return "PONG :" + m_pongText;
}

std::string CIrcLogin::MakePassLine() {
    if (!IsServerChallengeValid()) {
        Log(kLogSystem) << "CIrcLogin: no valid server challenge; PASS not built" << std::endl;
        return {};
    }
    std::string pass = m_password;
    if (!ConfoundCString(pass)) {
        Log(kLogSystem) << "CIrcLogin: the password is longer than " << SScramblerTables::kMaxConfoundLength
                        << " characters or holds characters outside 32-126; PASS not built" << std::endl;
        return {};
    }
    if (!ScrambleCString(pass, m_keyText))
        return {};
    m_passText = pass;
    return "PASS :" + m_passText;
}

std::string CIrcLogin::MakeUserLine() const {
    if (!IsSafeIrcWord(m_userName + "@somewhere")) {
        Log(kLogSystem) << "CIrcLogin: the user name is not one word of a chat line; nothing sent"
                        << std::endl;
        return {};
    }
    std::ostringstream out;
    out << "USER " << m_userName << "@somewhere " << m_version << "(" << m_systemText << ")" << m_screenText
        << " " << std::hex << m_volumeSerial << " :" << GetChatEscaper().Escape(m_realName);
    std::string line = out.str();
    return IsSafeLineText(line) ? line : std::string();
}

bool CIrcLogin::ReadNickLine(const std::string& text) {
    m_sentChallenge = text;
    std::string plain = text;
    UnscrambleCString(plain, EnumScramblerKey::Client);
    UnconfoundCString(plain);
    m_clientChallenge = plain;
    if (!IsRandomKeyLength(plain)) {
        Log(kLogWarning) << "CIrcLogin: a logged NICK challenge of " << plain.size() << " characters"
                         << std::endl;
        return false;
    }
    return true;
}

bool CIrcLogin::ReadPongLine(const std::string& text) {
    m_pongText = text;
    std::string plain = text;
    UnscrambleCString(plain, EnumScramblerKey::Client);
    if (plain != m_keyText) {
        Log(kLogWarning) << "CIrcLogin: a logged PONG that does not match the key text" << std::endl;
        return false;
    }
    return true;
}

bool CIrcLogin::ReadPassLine(const std::string& text) {
    m_passText = text;
    return true;
}

bool CIrcLogin::ReadUserLine(const std::string& text) {
    std::istringstream in(text);
    uint32_t version = 0;
    std::string word;
    uint32_t serial = 0;
    in >> version >> word >> std::hex >> serial;
    m_version = version;
    m_volumeSerial = serial;
    m_systemText.clear();
    m_screenText.clear();
    const size_t open = word.find('(');
    if (open != std::string::npos) {
        const size_t close = word.find(')', open);
        m_systemText =
            word.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    }
    const size_t close = word.find(')');
    if (close != std::string::npos) {
        const std::string after = word.substr(close + 1);
        m_screenText = after.substr(0, after.find('$'));
    }
    return true;
}

void CIrcLogin::ClearServerChallenge() {
    m_serverChallenge.clear();
    m_keyText.clear();
}

void CIrcLogin::Clear() {
    for (std::string* s :
         {&m_nick, &m_password, &m_userName, &m_realName, &m_hostName, &m_systemText, &m_screenText,
          &m_clientChallenge, &m_sentChallenge, &m_keyText, &m_pongText, &m_serverChallenge, &m_passText})
        s->clear();
    m_volumeSerial = 0;
}

} // namespace PT
