// The challenge between two players in the lobby: compose and send, ponder and answer (accept, decline,
// counter-offer), withdraw, time-outs, and the hand-over to a game when the server announces it. The
// machine speaks to the other client through private-message verbs and knows the lobby only through its
// host, the lobby view (or the lobby probe).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "mirovane/mvlobby/challenge_data.h"
#include "platform/loop/event_loop.h"
#include "pombrel/ptlog/lognoun.h"
#include "pombrel/ptmessageservice/dispatcher.h"

namespace MV {

enum EnumDeclineReason : int {
    kDeclineNone = 0,
    kDeclineAll = 1,
    kDeclineMuted = 2,
    kDeclineBusy = 3,
    kDeclineVersion = 4,
    kDeclineManual = 5,
    kDeclineCanceledCounter = 6,
    kDeclineWrongSender = 7,
    kDeclineCluck = 8
};

const std::string& ReasonName(int reason);
int ReasonFromName(const std::string& name);
const std::string& ReasonText(int reason);
const std::string& StateDescription(int state);
const std::string& StatusText(int state);
const std::string& PeerStateText(int state);

// Answers of the compose dialog (1 send, 2 cancel) and of the ponder dialog.
constexpr int kDialogSend = 1;
constexpr int kDialogCancel = 2;
constexpr int kPonderAccept = 1;
constexpr int kPonderDecline = 2;
constexpr int kPonderNoAnswer = 3;
constexpr int kPonderCounter = 4;
constexpr int kPonderWithdrawn = 5;

// The timers: 333 waits for an answer, 444 for the game to start.
constexpr plat::TimerId kAnswerTimer = 333;
constexpr plat::TimerId kLaunchTimer = 444;

class IChallengeFsm {
public:
    virtual ~IChallengeFsm() = default;
    virtual bool iIsMuted(const std::string& login) = 0;
    virtual bool iIsPresent(const std::string& login) = 0;
    virtual std::string iLocalLogin() = 0;
    virtual int iLocalStateBits() = 0;
    virtual std::string iSelectedLogin() = 0;
    virtual std::unique_ptr<SChallengeData> iNewChallengeData() = 0;
    virtual bool iSend(const std::string& target, const std::string& verb, const std::string& payload) = 0;
    virtual plat::MessageTarget* iGetHost() = 0;
    virtual void iRedraw() = 0;
    virtual int iCDM(SChallengeData& record) = 0;
    virtual int iPDM(SChallengeData& record) = 0;
    virtual bool iWithdrawn(const std::string& login, int code) = 0;
    virtual bool iLaunchGame(std::unique_ptr<SChallengeData> record, const std::string& playText) = 0;
};

class CChallengeFsm : public PT::CLogNoun, public PT::JDispAgent {
public:
    explicit CChallengeFsm(IChallengeFsm* host);
    ~CChallengeFsm() override;
    CChallengeFsm(const CChallengeFsm&) = delete;
    CChallengeFsm& operator=(const CChallengeFsm&) = delete;

    void OnChallengeAction();
    void ResetToConnecting();
    void ResetToIdle() { SetIdle_(); }
    bool OnPersonLeft(const std::string& login);

    int GetState() const { return m_state; }
    const std::string& GetPeer() const { return m_peer; }
    bool IsIdle() const { return m_state == kChallengeIdle; }
    bool IsAccepted() const { return m_state == kChallengeAcpt; }
    bool IsWaiting() const { return m_state == kChallengeChal || m_state == kChallengeCounter; }
    bool IsPonderingFrom(const std::string& login) const {
        return m_state == kChallengePondering && login == m_peer;
    }
    bool HasChallenge() const { return m_challenge != nullptr; }
    const SChallengeData* GetChallenge() const { return m_challenge.get(); }
    std::string GetStatusText() const;
    const BChallengeClock& GetClock() const { return *m_clock; }
    std::unique_ptr<BChallengeClock>& ClockRef() { return m_clock; }

    // The machine's section of the lobby's local data file (schema 3 only).
    void ReadSettings(int schema, std::istream& in);
    void WriteSettings(int schema, std::ostream& out) const;

    // Dispatched verbs: the sender's login and the unescaped payload.
    void OnChal(const std::string& sender, const std::string& payload);
    void OnCounter(const std::string& sender, const std::string& payload);
    void OnCluck(const std::string& sender, const std::string& payload);
    void OnAcpt(const std::string& sender, const std::string& payload);
    void OnDcln(const std::string& sender, const std::string& payload);
    void OnPlay(const std::string& sender, const std::string& payload);
    void OnTimeoutVerb(const std::string& sender, const std::string& payload);
    void OnRestart(const std::string& sender, const std::string& payload);
    // A timer's end (333 or 444).
    void OnTimeout(plat::TimerId id);

    void InvokePriv(PT::DispHandler handler, const PT::CIrcPrivMsg& message) override;

private:
    void SetState_(int state);
    void SetIdle_();
    void Compose_(int from, int composing, int sent);
    bool Prepare_(int composing);
    bool SendChallenge_();
    void OnChallenge_(int a, int b, const std::string& sender, const std::string& payload);
    bool Receive_(int from, const std::string& payload);
    void Accept_(const std::string& challenger);
    void BeginAccepted_();
    bool Decline_(const std::string& login, int reason, int number = 0);
    void SendCluck_();
    void ReportDecline_(const std::string& sender, int state, int reason);
    bool VersionOk_(const std::string& login, int version);
    void ResetTimer_(plat::TimerId newId, plat::TimerId oldId);
    void KillTimer_(plat::TimerId id);
    // Runs a dialog on the record; answers false when the challenge ended while the dialog was open.
    template <class F> bool RunDialog_(F dialog, int& answer);

    IChallengeFsm* m_host;
    PT::IDispatcher* m_dispatcher;
    int m_state = kChallengeNone;
    std::string m_peer;
    std::unique_ptr<BChallengeClock> m_clock;
    std::unique_ptr<SChallengeData> m_challenge;
    // Records of challenges that ended under an open dialog, kept until the dialogs have returned.
    std::vector<std::unique_ptr<SChallengeData>> m_parked;
    int m_openDialogs = 0;
};

} // namespace MV
