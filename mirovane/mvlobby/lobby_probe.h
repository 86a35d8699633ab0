// The lobby probe: a lobby screen without a screen. It implements the lobby view's side of the mediator
// and of the challenge machine, answers the compose and ponder dialogs from a script, records every chat
// line, and hands a launched game to whatever plugs into ILaunchSink (the headless game client). Used by
// tests and by the load and end-to-end scripts.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "mirovane/mvlobby/challenge_data.h"
#include "mirovane/mvlobby/challenge_fsm.h"
#include "platform/loop/event_loop.h"
#include "pombrel/pblobby/lobby_mediator.h"

namespace MV {

// Where a game the server announced is handed: both records, the challenge's ownership passing.
class ILaunchSink {
public:
    virtual ~ILaunchSink() = default;
    virtual bool LaunchGame(std::unique_ptr<SChallengeData> challenge, const SServerPlayData& play) = 0;
};

// One scripted dialog answer: the code, given after the dialog has been open for delayMs (the event loop
// runs meanwhile, so verbs arrive under the dialog), with the option word it stores.
struct SDialogAnswer {
    int code = kDialogCancel;
    int64_t delayMs = 0;
    uint32_t options = 0;
};

class CLobbyProbe : public PT::ILobbyView, public IChallengeFsm, public plat::MessageTarget {
public:
    CLobbyProbe(ILaunchSink* sink, std::string folder);
    ~CLobbyProbe() override;
    CLobbyProbe(const CLobbyProbe&) = delete;
    CLobbyProbe& operator=(const CLobbyProbe&) = delete;

    // Creates the challenge machine and the mediator and connects; false (and nothing left) on failure.
    bool Start(const PT::SIrcLoginInfo& login);
    void Stop();

    // What a user does on the lobby screen.
    bool EnterRealm(const std::string& title);
    void Say(const std::string& text) { m_mediator->SendChatText(text); }
    bool Select(const std::string& login);
    void Challenge() { m_fsm->OnChallengeAction(); }
    void ScriptCompose(SDialogAnswer answer) { m_compose.push_back(answer); }
    void ScriptPonder(SDialogAnswer answer) { m_ponder.push_back(answer); }

    PT::CLobbyMediator* GetMediator() const { return m_mediator.get(); }
    CChallengeFsm* GetFsm() const { return m_fsm.get(); }
    const std::vector<std::string>& Lines() const { return m_lines; }
    const std::vector<std::string>& Persons() const { return m_persons; }
    const PT::PlaceList& Realms() const { return m_realms; }
    const std::string& GetEnteredTitle() const { return m_entered; }
    bool HasLine(const std::string& line) const;

    // PT::ILobbyView
    plat::MessageTarget* GetView() override { return this; }
    void Redraw() override {}
    FileNamer GetUserFileNamer() override;
    void ReadLobbySection(int schema, std::istream& in) override { m_fsm->ReadSettings(schema, in); }
    void WriteLobbySection(int schema, std::ostream& out) override { m_fsm->WriteSettings(schema, out); }
    void ShowChatLine(const std::string& speaker, const std::string& text, PT::COLORREF colour) override;
    void UpdateStatus(const PT::SummaryLines& realms, const PT::SummaryLines& games, int32_t total) override;
    bool LeaveLobby() override;
    void SetRealmList(const PT::PlaceList& list) override { m_realms = list; }
    void ClearPersons() override;
    void OnEnterPlace(int32_t flags, const std::string& title) override;
    int AddPerson(PT::CPerson& person) override;
    bool RemovePerson(PT::CPerson& person) override;
    void UpdatePerson(PT::CPerson&) override {}

    // IChallengeFsm
    bool iIsMuted(const std::string& login) override;
    bool iIsPresent(const std::string& login) override;
    std::string iLocalLogin() override;
    int iLocalStateBits() override;
    std::string iSelectedLogin() override;
    std::unique_ptr<SChallengeData> iNewChallengeData() override;
    bool iSend(const std::string& target, const std::string& verb, const std::string& payload) override;
    plat::MessageTarget* iGetHost() override { return this; }
    void iRedraw() override {}
    int iCDM(SChallengeData& record) override { return RunDialog_(m_compose, record); }
    int iPDM(SChallengeData& record) override { return RunDialog_(m_ponder, record); }
    bool iWithdrawn(const std::string& login, int code) override;
    bool iLaunchGame(std::unique_ptr<SChallengeData> record, const std::string& playText) override;

    plat::LRESULT HandleMessage(plat::MsgId, plat::WPARAM, plat::LPARAM) override { return 0; }

private:
    int RunDialog_(std::deque<SDialogAnswer>& script, SChallengeData& record);

    ILaunchSink* m_sink;
    std::string m_folder;
    std::unique_ptr<CChallengeFsm> m_fsm;
    std::unique_ptr<PT::CLobbyMediator> m_mediator;
    std::deque<SDialogAnswer> m_compose, m_ponder;
    int m_endedWith = 0; // set when the open ponder dialog is ended from outside
    std::vector<std::string> m_lines;
    std::vector<std::string> m_persons;
    PT::PlaceList m_realms;
    std::string m_entered;
};

} // namespace MV
