// The client's document: what the player typed at login (account name, password, tag) and the last realm.
// The account name is the online layer's login name; the password stays in memory only.
#pragma once

#include <string>

// True when the realm or person flags carry a privilege (bit 2 or 8).
bool IsPrivilegedFlags(int flags);

class CKestraneDoc {
public:
    // The tag's prefix: "[" + the build's private name + "] ".
    static std::string GetTagPrefix();

    // Reads the "UserInput" section once; with save, writes it instead (the password never).
    void LoadUserInput(bool save);

    std::string GetLogin();
    const std::string& GetPassword() const { return m_password; }
    // The tag as stored: the player's text behind the prefix, not escaped.
    const std::string& GetTag();
    // Stores the tag with the prefix in front (once) and saves.
    void SetTag(const std::string& text);
    // The tag as it goes to the chat server: escaped for the transport.
    std::string GetIrcTag();
    const std::string& GetLastRealm();
    void SetLastRealm(const std::string& name);
    // Login name, password, then the tag (which saves all three texts).
    void SetCredentials(const std::string& login, const std::string& password, const std::string& tag);

    void SetRealmFlags(int flags) { m_realmFlags = flags; }
    bool HasRealmPrivilege() const { return IsPrivilegedFlags(m_realmFlags); }

private:
    bool m_userInputLoaded = false;
    std::string m_password;
    std::string m_tag;
    int m_realmFlags = 0;
    std::string m_lastRealm;
};
