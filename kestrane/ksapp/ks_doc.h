// The client's document: what the player typed at login (account name, password, tag) and the last realm.
// The account name is the online layer's login name; the password stays in memory only.
#pragma once

#include <memory>
#include <string>

#include "pombrel/ptcommservice/irc_login.h"

class IChatDisplay;
namespace MV {
class SChallengeData;
class SServerPlayData;
} // namespace MV
namespace PT {
class CInfoServer;
struct SPlayerStats;
} // namespace PT

// True when the realm or person flags carry a privilege (bit 2 or 8).
bool IsPrivilegedFlags(int flags);

class CKestraneDoc {
public:
    // The tag's prefix: "[" + the build's private name + "] ".
    static std::string GetTagPrefix();

    // Reads the "UserInput" section once; with save, writes it instead (the password never).
    void LoadUserInput(bool save);

    std::string GetLogin();
    // The title of the program's windows: the product name and the account (the one filled in before a
    // login), so that two players on one machine tell their windows apart.
    std::string GetWindowTitle();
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

    // The chat server's login: nick and user the account name, the password, the tag as the user text.
    PT::SIrcLoginInfo GetIrcLogin();

    void SetRealmFlags(int flags) { m_realmFlags = flags; }
    int GetRealmFlags() const { return m_realmFlags; }
    bool HasRealmPrivilege() const { return IsPrivilegedFlags(m_realmFlags); }

    // ---- the session: the launch descriptor, the challenge and the two players' statistics ----
    CKestraneDoc();
    ~CKestraneDoc();
    // Starts a session: the challenge is marked launched and names the descriptor's opponent, the log
    // switches to the session kind's file, the challenge's options are in force.
    void SetSession(std::unique_ptr<MV::SChallengeData> challenge, std::unique_ptr<MV::SServerPlayData> play,
                    const PT::SPlayerStats* mine, const PT::SPlayerStats* theirs);
    // A trainer game on the scenario file.
    void StartTrainerSession(const std::string& scenarioPath);
    // A game the lobby's server announced: the descriptor read from its text, always a network game on the
    // lobby server of the server table.
    bool StartLobbySession(std::unique_ptr<MV::SChallengeData> challenge, const std::string& playText,
                           const PT::SPlayerStats* mine, const PT::SPlayerStats* theirs);
    // The game window went: back to the lobby's log.
    void EndSession();
    void ClearSession();
    // The session's game is one a stopped client of this player left: it is taken up again from that
    // client's log (set after the session started; a new session forgets it).
    void SetResumeLog(const std::string& path) { m_resumeLog = path; }
    const std::string& GetResumeLog() const { return m_resumeLog; }
    // A game once offered to take up again (whatever the answer, or how taking it up went) is not offered
    // again while the program runs.
    void NoteResumeOffered(const std::string& path) { m_resumeOffered = path; }
    bool WasResumeOffered(const std::string& path) const { return !path.empty() && path == m_resumeOffered; }
    // For a game against another client or its replay: warns in the chat and in a box when the two
    // players' option words differ. The warning, empty when there is none.
    std::string CompareOptions(IChatDisplay* chat);

    int GetSessionKind() const;
    const MV::SServerPlayData* GetServerPlayData() const { return m_play.get(); }
    const MV::SChallengeData* GetChallengeData() const { return m_challenge.get(); }
    const PT::SPlayerStats* GetPersonStats(int which) const { return m_stats[which & 1].get(); }
    std::string GetOpponentName() const;
    std::string GetGameChannel() const;
    std::string GetServerPlayDataText() const;
    int GetRatingKind() const;
    int GetChallengeMapKind() const;
    // Where the session's game is served (for a tutorial, its scenario); null without a session.
    const PT::CInfoServer* GetServerAddress() const;
    // The board the two players agreed on (the challenge's layout); 0 without a session.
    int GetBoardParameter() const;

private:
    void LogSessionRecords_() const;

    bool m_userInputLoaded = false;
    std::string m_password;
    std::string m_tag;
    int m_realmFlags = 0;
    std::string m_lastRealm;
    std::unique_ptr<MV::SChallengeData> m_challenge;
    std::unique_ptr<MV::SServerPlayData> m_play;
    std::unique_ptr<PT::SPlayerStats> m_stats[2];
    std::string m_resumeLog;
    std::string m_resumeOffered;
};
