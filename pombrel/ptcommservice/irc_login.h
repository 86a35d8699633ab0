// What the client says about itself when it registers with the chat server, and the texts of the
// registration handshake: NICK carries the client's challenge (confounded, enciphered with the client key);
// the server's PING, deciphered with the server key, must give the challenge back and becomes the key text;
// PONG proves the client, PASS carries the password enciphered with the key text, USER describes the client.
// The log viewer reads the same lines back from a log.
#pragma once

#include <cstdint>
#include <string>

namespace PT {

// The login descriptor the socket's owner hands over.
struct SIrcLoginInfo {
    std::string nick;
    std::string userName;
    std::string password;
    std::string realName;
};

class CIrcLogin {
public:
    CIrcLogin();

    // Copies the descriptor, then Prepare.
    void SetLogin(const SIrcLoginInfo& info);
    // Fills the machine facts and makes a new client challenge.
    void Prepare();
    void MakeClientChallenge();
    void SetRealName(const std::string& text);

    // Characters a relayed line spends on the sender's host and user names.
    int GetOverhead() const;
    const std::string& GetKeyText() const { return m_keyText; }

    // The registration lines. An empty result means the line cannot be built (a nick or user name that is
    // not one word, a password beyond the confounder's limits, no valid server challenge yet); the reason
    // is logged, never the password.
    std::string MakeNickLine() const;
    bool AcceptChallenge(const std::string& argument);
    std::string MakePongLine();
    std::string MakePassLine();
    std::string MakeUserLine() const;

    // The log viewer's readers, each given the argument of a logged line.
    bool ReadNickLine(const std::string& text);
    bool ReadPongLine(const std::string& text);
    bool ReadPassLine(const std::string& text);
    bool ReadUserLine(const std::string& text);
    void ClearServerChallenge();
    bool HasServerChallenge() const { return !m_serverChallenge.empty(); }
    // The key text proves the server: long enough for the cipher, and unconfounded it is the client's
    // challenge.
    bool IsServerChallengeValid() const;
    // Every text empty, the serial 0; the version stays.
    void Clear();

    const std::string& GetNick() const { return m_nick; }
    const std::string& GetUserName() const { return m_userName; }
    const std::string& GetRealName() const { return m_realName; }
    const std::string& GetHostName() const { return m_hostName; }
    uint32_t GetVersion() const { return m_version; }
    const std::string& GetSystemText() const { return m_systemText; }
    const std::string& GetScreenText() const { return m_screenText; }
    uint32_t GetVolumeSerial() const { return m_volumeSerial; }
    const std::string& GetClientChallenge() const { return m_clientChallenge; }
    const std::string& GetSentChallenge() const { return m_sentChallenge; }
    const std::string& GetPongText() const { return m_pongText; }
    const std::string& GetServerChallenge() const { return m_serverChallenge; }
    const std::string& GetPassText() const { return m_passText; }
    bool HasPassword() const { return !m_password.empty(); }

private:
    std::string m_nick;
    std::string m_password;
    std::string m_userName;
    std::string m_realName;
    std::string m_hostName;
    uint32_t m_version = 0;
    std::string m_systemText;
    std::string m_screenText;
    uint32_t m_volumeSerial = 0;
    std::string m_clientChallenge;
    std::string m_sentChallenge;
    std::string m_keyText;
    std::string m_pongText;
    std::string m_serverChallenge;
    std::string m_passText;
};

} // namespace PT
