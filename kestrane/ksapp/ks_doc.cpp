/*
 * Keeps the player's login texts in step with the "UserInput" settings and holds at most one
 * session: a challenge, a launch descriptor and up to two statistics records. The text accessors
 * load the settings on first use, and the setters load before they save. The trainer and lobby
 * starts build a descriptor and go through SetSession, which clears the old session, switches the
 * log file and makes the challenge the program-wide option source. ClearSession drops the records
 * and the option source, and EndSession also returns the log to the lobby's file.
 */
#include "kestrane/ksapp/ks_doc.h"

#include <sstream>

#include "kestrane/ksdata/game_options.h"
#include "mirovane/mvdata/game_dirs.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "pombrel/pbperson/person.h"
#include "pombrel/ptdata/config_switches.h"
#include "pombrel/ptdata/data_dirs.h"
#include "pombrel/ptdata/program_identity.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptinfoservice/info_server.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/pttext/escaper.h"

// The mask 10 is 8 + 2, so either bit is enough: 15 passes, while 5 (4 + 1) does not.
bool IsPrivilegedFlags(int flags) {
    return (flags & 10) != 0;
}

std::string CKestraneDoc::GetTagPrefix() {
    return "[" + GetPrivateBuild() + "] ";
}

// A save does not load first, so callers must have loaded before: otherwise members still empty
// would replace the stored texts.
void CKestraneDoc::LoadUserInput(bool save) {
    if (!save && m_userInputLoaded)
        return;
    SRegistry reg(std::string(), "UserInput", SRegistry::kCreate);
    if (save) {
        reg.SetString("Login", PT::GetLoginName());
        reg.SetString("Tag", m_tag);
        reg.SetString("LastRealm", m_lastRealm);
        return;
    }
    PT::SetLoginName(reg.QueryString("Login", std::string()));
    m_tag = reg.QueryString("Tag", std::string());
    m_lastRealm = reg.QueryString("LastRealm", std::string());
    m_userInputLoaded = true;
}

std::string CKestraneDoc::GetLogin() {
    LoadUserInput(false);
    return PT::GetLoginName();
}

std::string CKestraneDoc::GetWindowTitle() {
    const std::string login = GetLogin();
    return login.empty() ? GetProductName() : GetProductName() + " - " + login;
}

const std::string& CKestraneDoc::GetTag() {
    LoadUserInput(false);
    return m_tag;
}

void CKestraneDoc::SetTag(const std::string& text) {
    LoadUserInput(false);
    // Stored as typed: escaping it here would escape it again each time the login screen shows it and the
    // player continues.
    const std::string prefix = GetTagPrefix();
    // A match counts at position 0 alone, so a prefix further inside the text gets another one in
    // front. Empty text is stored as the bare prefix.
    m_tag = text.rfind(prefix, 0) == 0 ? text : prefix + text;
    LoadUserInput(true);
}

std::string CKestraneDoc::GetIrcTag() {
    return GetChatEscaper().EscapeString(GetTag());
}

const std::string& CKestraneDoc::GetLastRealm() {
    LoadUserInput(false);
    return m_lastRealm;
}

void CKestraneDoc::SetLastRealm(const std::string& name) {
    LoadUserInput(false);
    m_lastRealm = name;
    LoadUserInput(true);
}

void CKestraneDoc::SetCredentials(const std::string& login, const std::string& password,
                                  const std::string& tag) {
    // Loading has to come first: a first load after SetLoginName would put the stored account back
    // over the new one. The load inside SetTag then returns at once, and its save writes the new
    // login too.
    LoadUserInput(false);
    PT::SetLoginName(login);
    m_password = password;
    SetTag(tag);
}

PT::SIrcLoginInfo CKestraneDoc::GetIrcLogin() {
    const std::string login = GetLogin();
    return PT::SIrcLoginInfo{login, login, m_password, GetIrcTag()};
}

// ---------------------------------------------------------------------------------------------------

CKestraneDoc::CKestraneDoc() = default;

// Without this call the members would delete a log viewer's records, which the document does not
// own, and the option source could keep pointing at a destroyed challenge.
CKestraneDoc::~CKestraneDoc() {
    ClearSession();
}

int CKestraneDoc::GetSessionKind() const {
    return m_play ? static_cast<int>(m_play->GetSessionKind()) : 0;
}

std::string CKestraneDoc::GetOpponentName() const {
    return m_play ? m_play->m_opponentName : std::string();
}

std::string CKestraneDoc::GetGameChannel() const {
    return m_play ? m_play->m_channel : std::string();
}

std::string CKestraneDoc::GetServerPlayDataText() const {
    if (!m_play)
        return "(null)";
    std::ostringstream out;
    PT::WriteLioRecord(out, *m_play);
    return out.str();
}

int CKestraneDoc::GetRatingKind() const {
    return m_challenge ? m_challenge->m_gameKind : 0;
}

int CKestraneDoc::GetChallengeMapKind() const {
    return m_challenge ? m_challenge->m_mapKind : -1;
}

// The pointer leads into the session's own descriptor, so it must not be kept once the session is
// cleared or replaced.
const PT::CInfoServer* CKestraneDoc::GetServerAddress() const {
    return m_play ? &m_play->m_server : nullptr;
}

int CKestraneDoc::GetBoardParameter() const {
    return m_challenge ? m_challenge->m_layout : 0;
}

void CKestraneDoc::LogSessionRecords_() const {
    Log(kLogInfo) << GetServerPlayDataText() << std::endl;
    if (m_challenge) {
        std::ostringstream out;
        PT::WriteLioRecord(out, *m_challenge);
        Log(kLogInfo) << out.str() << std::endl;
    }
}

// Takes over the two records but copies the statistics, so the caller's may go afterwards. If
// either record is missing, the old session is still cleared and no new one starts.
void CKestraneDoc::SetSession(std::unique_ptr<MV::SChallengeData> challenge,
                              std::unique_ptr<MV::SServerPlayData> play, const PT::SPlayerStats* mine,
                              const PT::SPlayerStats* theirs) {
    ClearSession();
    if (!challenge || !play)
        return;
    challenge->SetPlaying();
    challenge->m_sl = play->m_opponentName;
    m_challenge = std::move(challenge);
    m_play = std::move(play);
    if (mine)
        m_stats[0] = std::make_unique<PT::SPlayerStats>(*mine);
    if (theirs)
        m_stats[1] = std::make_unique<PT::SPlayerStats>(*theirs);
    const int kind = GetSessionKind();
    // The records are logged on both sides of the file switch, so that the log being left and the
    // session's own log each show them.
    LogSessionRecords_();
    TheLogStream().SetFileName(MV::SessionKindName(kind), GetDataDir(MV::kGDirLogs, kDirBranch),
                               std::string());
    LogSessionRecords_();
    SetNinjaManager(m_challenge.get());
    // In a game or a replay the two option words stay apart for CompareOptions; for other kinds
    // the opponent's slot takes the local options.
    if (kind != MV::kSessionGame && kind != MV::kSessionLogViewer)
        m_challenge->CopyLocalOptionsToOpponent();
}

void CKestraneDoc::StartTrainerSession(const std::string& scenarioPath) {
    auto play = std::make_unique<MV::SServerPlayData>(MV::kSessionTrainer, scenarioPath, "#tr");
    auto challenge = std::make_unique<MV::SChallengeData>(GetLogin(), "Splash", "#tr", 0, GetOptionBits());
    SetSession(std::move(challenge), std::move(play), nullptr, nullptr);
}

// Unreadable text returns before SetSession, so a session already running stays as it was; the
// challenge passed in is destroyed.
bool CKestraneDoc::StartLobbySession(std::unique_ptr<MV::SChallengeData> challenge,
                                     const std::string& playText, const PT::SPlayerStats* mine,
                                     const PT::SPlayerStats* theirs) {
    auto play = std::make_unique<MV::SServerPlayData>(playText);
    if (!play->IsValid()) {
        Log(kLogSystem) << "CKD::SLS: unreadable launch text" << std::endl;
        return false;
    }
    // The text comes from the chat: it names neither the session kind nor where to connect (with no lobby
    // server in the table the session has no address at all, never the peer's).
    play->m_kind = MV::kSessionGame;
    play->m_server = PT::GetServer(PT::eServerLobby, 0);
    SetSession(std::move(challenge), std::move(play), mine, theirs);
    return true;
}

void CKestraneDoc::ClearSession() {
    m_resumeLog.clear();
    // The option source must not outlive the challenge it points at.
    if (m_challenge && GetNinjaManager() == m_challenge.get())
        SetNinjaManager(nullptr);
    // The kind is read from m_play, so this test has to come before the resets: with m_play gone
    // it would be 0 and the viewer's records would be deleted.
    if (GetSessionKind() == MV::kSessionLogViewer) {
        // The log viewer that handed the records over owns them.
        (void)m_challenge.release();
        (void)m_play.release();
        (void)m_stats[0].release();
        (void)m_stats[1].release();
        return;
    }
    m_challenge.reset();
    m_play.reset();
    m_stats[0].reset();
    m_stats[1].reset();
}

// The milestone line is written before and after the switch, so it closes the session's log and
// also appears in the lobby's.
void CKestraneDoc::EndSession() {
    Log(kLogInfo) << "Egad!" << std::endl;
    SetNinjaManager(nullptr);
    ClearSession();
    Log(kLogMilestone) << "--------- Returning to Lobby -----------" << std::endl;
    TheLogStream().SetFileName("Lobby", GetDataDir(MV::kGDirLogs, kDirBranch), std::string());
    Log(kLogMilestone) << "--------- Returning to Lobby -----------" << std::endl;
}

std::string CKestraneDoc::CompareOptions(IChatDisplay* chat) {
    const int kind = GetSessionKind();
    if (!m_challenge || (kind != MV::kSessionGame && kind != MV::kSessionLogViewer))
        return std::string();
    const auto [localOnly, remoteOnly] = m_challenge->GetDifferences();
    return ShowNinjaDiff(chat, {GetLogin(), localOnly}, {GetOpponentName(), remoteOnly});
}
