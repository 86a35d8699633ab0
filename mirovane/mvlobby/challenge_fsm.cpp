/*
 * Negotiates a challenge between two lobby players as a state machine, from composing or receiving
 * it through counteroffers to refusal, time-out or launch. Chat messages reach InvokePriv, which
 * hands the unescaped payload to the handler registered for the verb; user actions enter through
 * OnChallengeAction. The shared state is one record, m_challenge, with the other player in m_peer,
 * and SetIdle_ releases both. A message may end the challenge while Compose_ or OnChallenge_ has a
 * dialog open, so code after RunDialog_ must stop when that returns false. One timer guards the
 * wait for an answer, another the wait for the launch.
 */
#include "mirovane/mvlobby/challenge_fsm.h"

#include <cctype>
#include <istream>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "mirovane/mvdata/log_sentries.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptdata/program_identity.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/assertion.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/pttext/escaper.h"

namespace MV {

namespace {

// Log names outlive their objects.
const std::string& NounChallengeFsm() {
    static const std::string name = "challenge fsm";
    return name;
}

using Handler = void (CChallengeFsm::*)(const std::string&, const std::string&);

// Constructor and destructor walk this same table, so a verb added here is both registered and
// taken off again. Entries must have the type Handler, because InvokePriv casts back to it.
const std::vector<PT::SDispRegPriv>& VerbTable() {
    static const std::vector<PT::SDispRegPriv> table{
        {"CHAL", PT::ToDispHandler<Handler>(&CChallengeFsm::OnChal)},
        {"COUNTER", PT::ToDispHandler<Handler>(&CChallengeFsm::OnCounter)},
        {"CLUCK", PT::ToDispHandler<Handler>(&CChallengeFsm::OnCluck)},
        {"ACPT", PT::ToDispHandler<Handler>(&CChallengeFsm::OnAcpt)},
        {"DCLN", PT::ToDispHandler<Handler>(&CChallengeFsm::OnDcln)},
        {"PLAY", PT::ToDispHandler<Handler>(&CChallengeFsm::OnPlay)},
        {"TIMEOUT", PT::ToDispHandler<Handler>(&CChallengeFsm::OnTimeoutVerb)},
        {"RESTART", PT::ToDispHandler<Handler>(&CChallengeFsm::OnRestart)},
    };
    return table;
}

// The tables are indexed by enum value, so their order has to follow the enums. The negative test
// comes before the cast, which would turn -1 into a huge index.
const std::string& Lookup(const std::vector<std::string>& table, int value) {
    if (value < 0 || value >= static_cast<int>(table.size()))
        throw std::out_of_range("invalid vector<T> subscript");
    return table[static_cast<size_t>(value)];
}

// These words travel in DCLN: Decline_ writes them and ReasonFromName looks them up on the other
// side, where a changed spelling would be read as no reason.
const std::vector<std::string>& ReasonNames() {
    static const std::vector<std::string> t{
        "NONE",   "DECLINE_ALL",      "YOU'RE_MUTED", "I'M_BUSY", "VERSION_MISMATCH",
        "MANUAL", "CANCELED_COUNTER", "WRONG_SENDER", "CLUCK"};
    return t;
}

int OwnVersionNumber() {
    return static_cast<int>(GetFileVersionNumber());
}

void Squawk(const std::string& text) {
    MakeSquawkSentry(kLogInfo, plat::MB_OK) << text;
}

const char* TimeoutMessage(plat::TimerId id) {
    return id == kAnswerTimer ? "Your challenge has timed out." : "The game could not be started.";
}

} // namespace

const std::string& ReasonName(int reason) {
    return Lookup(ReasonNames(), reason);
}

int ReasonFromName(const std::string& name) {
    const auto& t = ReasonNames();
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i] == name)
            return static_cast<int>(i);
    return kDeclineNone;
}

const std::string& ReasonText(int reason) {
    static const std::vector<std::string> t{"None",
                                            "has auto-decline on",
                                            "has muted you",
                                            "is busy",
                                            "has an incompatible version",
                                            "has declined your challenge",
                                            "countered your challenge, then cancelled",
                                            "is no longer challenging you",
                                            "stands still as you withdraw your challenge"};
    return Lookup(t, reason);
}

// Follows the busy text in ReportDecline_: state 10 gives "bob is busy playing a game."
const std::string& StateDescription(int state) {
    static const std::vector<std::string> t{"newly constructed",
                                            "still connecting",
                                            "",
                                            "composing a challenge",
                                            "waiting on a challenge",
                                            "pondering a challenge",
                                            "composing a counteroffer",
                                            "waiting on a counteroffer",
                                            "waiting to begin a game",
                                            "",
                                            "playing a game"};
    return Lookup(t, state);
}

// Entries that end in a blank expect the peer's login, which GetStatusText appends while a
// challenge is held.
const std::string& StatusText(int state) {
    static const std::vector<std::string> t{"Fledging ...",
                                            "Connecting ...",
                                            "",
                                            "Composing challenge to ",
                                            "Sending challenge to ",
                                            "Pondering challenge from ",
                                            "Composing counteroffer to ",
                                            "Sending counteroffer to ",
                                            "Launching game with ",
                                            "Declining challenge from ",
                                            "Playing a game with "};
    return Lookup(t, state);
}

const std::string& PeerStateText(int state) {
    static const std::vector<std::string> t{
        "(is in modal state 0)", "(is in modal state 1)", "(is in modal state 2)",  "(is in modal state 3)",
        "has challenged you!",   "(is in modal state 5)", "(is in modal state 6)",  "counters, preferring:",
        "(is in modal state 8)", "(is in modal state 9)", "is playing against you."};
    return Lookup(t, state);
}

CChallengeFsm::CChallengeFsm(IChallengeFsm* host)
    : PT::CLogNoun(NounChallengeFsm()), m_host(host), m_dispatcher(PT::GetDispatcher()),
      m_clock(CreateClock(kClockUnlimited)) {
    for (const auto& entry : VerbTable())
        entry.RegisterWith(*m_dispatcher, this);
}

CChallengeFsm::~CChallengeFsm() {
    for (const auto& entry : VerbTable())
        entry.UnregisterWith(*m_dispatcher, this);
    // A time-out must never reach a machine that is gone.
    KillTimer_(kAnswerTimer);
    KillTimer_(kLaunchTimer);
}

void CChallengeFsm::InvokePriv(PT::DispHandler handler, const PT::CIrcPrivMsg& message) {
    // A message to a channel has another target and stops here, such as the channel copy of the
    // ACPT that Accept_ sends.
    if (message.GetTarget() != m_host->iLocalLogin())
        return;
    const std::string payload = GetChatEscaper().Unescape(message.GetRest().GetText());
    (this->*PT::DispHandlerAs<Handler>(handler))(message.GetSenderNick(), payload);
}

std::string CChallengeFsm::GetStatusText() const {
    std::string text = StatusText(m_state);
    if (m_challenge)
        text += m_peer;
    return text;
}

void CChallengeFsm::SetState_(int state) {
    m_state = state;
    m_host->iRedraw();
}

void CChallengeFsm::SetIdle_() {
    // A second call does nothing, so Compose_ can end with SetIdle_ even when a nested call has
    // already gone idle. It also means that a record held while the state is idle is not released
    // here.
    if (m_state == kChallengeIdle)
        return;
    m_state = kChallengeIdle;
    if (m_challenge) {
        KillTimer_(kAnswerTimer);
        KillTimer_(kLaunchTimer);
        m_peer.clear();
        // A dialog still shows the record: it stays alive until the dialog returns.
        if (m_openDialogs > 0)
            m_parked.push_back(std::move(m_challenge));
        m_challenge.reset();
    }
    m_host->iRedraw();
}

// SetIdle_ has to come first: it stops the timers and drops the challenge, which setting the state
// alone would leave behind.
void CChallengeFsm::ResetToConnecting() {
    SetIdle_();
    m_state = kChallengeConnecting;
}

bool CChallengeFsm::OnPersonLeft(const std::string& login) {
    if (m_state == kChallengeIdle || m_state == kChallengeAcpt || login != m_peer)
        return false;
    SetIdle_();
    Squawk(login + " has absconded.");
    return true;
}

void CChallengeFsm::OnChallengeAction() {
    // Sending CLUCK does not end the wait. The state stays until the peer's DCLN arrives or the
    // answer timer fires.
    if (IsWaiting())
        SendCluck_();
    else
        Compose_(kChallengeIdle, kChallengeComposing, kChallengeChal);
}

// Runs a dialog on the current record and tells whether that record is still the current one
// afterwards. On false the caller must return without touching m_challenge or the state, since
// another challenge may have begun meanwhile.
template <class F> bool CChallengeFsm::RunDialog_(F dialog, int& answer) {
    SChallengeData* record = m_challenge.get();
    ++m_openDialogs;
    answer = dialog(*record);
    --m_openDialogs;
    // Comparing addresses works because SetIdle_ parks the record instead of destroying it, so a
    // new record cannot be given the same address while the dialog is open.
    const bool alive = m_challenge.get() == record;
    // Dialogs can nest, and an outer one may still show a parked record. When the inner one
    // returns the count is 1 and that record stays; when the outer one returns it is 0 and the
    // parked records are freed.
    if (m_openDialogs == 0)
        m_parked.clear();
    if (!alive)
        Log(kLogInfo) << "challenge ended while its dialog was open; the answer " << answer << " is dropped"
                      << std::endl;
    return alive;
}

bool CChallengeFsm::Prepare_(int composing) {
    if (composing == kChallengeComposing) {
        PT_CHECK(!m_challenge);
        m_challenge = m_host->iNewChallengeData();
        if (!m_challenge)
            return false;
        CopyClockInto(*m_clock, m_challenge->m_clock);
        m_peer = m_host->iSelectedLogin();
        return true;
    }
    if (!PT_CHECK(m_challenge != nullptr))
        return false;
    // This is the record's own state, which goes out in the payload, not the machine's. A record
    // read from a CHAL still says 4 here, and the counter must say 7.
    m_challenge->m_state = kChallengeCounter;
    return true;
}

// Serves a first challenge (idle, composing, CHAL) and a counteroffer (pondering, amending,
// COUNTER). The first argument is a precondition: in another state the call does nothing.
void CChallengeFsm::Compose_(int from, int composing, int sent) {
    if (m_state != from)
        return;
    if (!Prepare_(composing))
        return;
    SetState_(composing);
    int answer = 0;
    if (!RunDialog_([this](SChallengeData& r) { return m_host->iCDM(r); }, answer))
        return;
    if (answer == kDialogSend) {
        CopyClockInto(*m_challenge->m_clock, m_clock);
        // SendChallenge_ takes the verb from the name of m_state, so the state must be set before
        // the call.
        SetState_(sent);
        if (SendChallenge_())
            return;
    } else {
        PT_CHECK(answer == kDialogCancel);
        // A cancelled first challenge was never sent, so there is no one to tell. With a cancelled
        // counter the peer is still waiting and gets a DCLN.
        if (m_state == kChallengeAmending) {
            SetState_(kChallengeDcln);
            Decline_(m_peer, kDeclineCanceledCounter);
        }
    }
    SetIdle_();
}

bool CChallengeFsm::SendChallenge_() {
    if (!m_host->iIsPresent(m_peer)) {
        Squawk(m_peer + " has left the realm.");
        return false;
    }
    // Receive_ on the other side takes its m_peer from this login.
    m_challenge->m_sl = m_host->iLocalLogin();
    std::ostringstream payload;
    m_challenge->WriteChallenge(payload);
    const int32_t delay = SRegistry("", "Debug", SRegistry::kQuery).Query("ChallengeSendDelay", 0);
    if (delay > 0)
        plat::TheEventLoop().Wait(static_cast<int64_t>(delay) * 1000);
    if (!m_host->iSend(m_peer, StateName(m_state), payload.str()))
        return false;
    // The challenge may have ended while iSend ran. Starting the timer then would leave it running
    // in an idle machine.
    if (m_state == kChallengeIdle)
        return false;
    ResetTimer_(kAnswerTimer, kAnswerTimer);
    return true;
}

void CChallengeFsm::OnChal(const std::string& sender, const std::string& payload) {
    OnChallenge_(kChallengeIdle, kChallengeIdle, sender, payload);
}

void CChallengeFsm::OnCounter(const std::string& sender, const std::string& payload) {
    // m_peer is empty when there is no challenge; the second test keeps an empty sender name from
    // matching it.
    if (sender == m_peer && !m_peer.empty())
        OnChallenge_(kChallengeChal, kChallengeCounter, sender, payload);
    else
        Decline_(sender, kDeclineWrongSender);
}

void CChallengeFsm::OnChallenge_(int a, int b, const std::string& sender, const std::string& payload) {
    if (m_state != a && m_state != b) {
        Decline_(sender, kDeclineBusy);
        return;
    }
    // True means the payload answers our own challenge. Auto-decline and muting are then skipped,
    // as they apply to challenges nobody here asked for.
    const bool waiting = IsWaiting();
    if (!waiting) {
        if ((m_host->iLocalStateBits() & 1) != 0) {
            Decline_(sender, kDeclineAll);
            return;
        }
        if (m_host->iIsMuted(sender)) {
            Decline_(sender, kDeclineMuted);
            return;
        }
    }
    // No DCLN goes out for an unreadable text. The state is unchanged, and a wait for a counter
    // goes on with its timer.
    if (!Receive_(a, payload)) {
        Log(kLogWarning) << "Unreadable challenge from " << sender << ": " << payload << std::endl;
        return;
    }
    if (waiting)
        KillTimer_(kAnswerTimer);
    if (m_challenge->m_version != OwnVersionNumber()) {
        Decline_(sender, kDeclineVersion, OwnVersionNumber());
        if (waiting) {
            SetIdle_();
        } else {
            // The state is still idle here, so SetIdle_ would return at once and keep the record.
            // Record and peer are cleared by hand instead.
            m_challenge.reset();
            m_peer.clear();
        }
        return;
    }
    SetState_(kChallengePondering);
    int answer = 0;
    if (!RunDialog_([this](SChallengeData& r) { return m_host->iPDM(r); }, answer))
        return;
    switch (answer) {
    case kPonderAccept:
        Accept_(sender);
        return;
    case kPonderCounter:
        // Compose_ demands the pondering state, so no state change may come before this call.
        Compose_(kChallengePondering, kChallengeAmending, kChallengeCounter);
        return;
    case kPonderNoAnswer:
        SetIdle_();
        return;
    default:
        PT_CHECK(answer == kPonderDecline || answer == kPonderWithdrawn);
        SetState_(kChallengeDcln);
        Decline_(sender, answer == kPonderWithdrawn ? kDeclineCluck : kDeclineManual);
        SetIdle_();
    }
}

// A new challenge is read into a fresh record, which replaces m_challenge only if it was readable.
// A counter is read into the existing record, because that holds our own option word.
bool CChallengeFsm::Receive_(int from, const std::string& payload) {
    std::istringstream in(payload);
    if (from == kChallengeIdle) {
        auto record = std::make_unique<SChallengeData>();
        if (!record->ReadChallenge(in))
            return false;
        m_challenge = std::move(record);
        m_peer = m_challenge->m_sl;
        return true;
    }
    return m_challenge && m_challenge->ReadChallenge(in);
}

void CChallengeFsm::Accept_(const std::string& challenger) {
    std::ostringstream payload;
    m_challenge->WriteAccept(payload, challenger);
    if (!m_host->iSend(challenger + ",#" + GetProductName(), "ACPT", payload.str())) {
        SetIdle_();
        return;
    }
    m_challenge->m_state = kChallengeAcpt;
    BeginAccepted_();
}

// Both sides arrive here, the accepting one from Accept_ and the challenger from OnAcpt. The
// launch timer takes over from the answer timer, and PLAY has to arrive before it fires.
void CChallengeFsm::BeginAccepted_() {
    SetState_(kChallengeAcpt);
    ResetTimer_(kLaunchTimer, kAnswerTimer);
}

// Builds for example "alice PLAYING I'M_BUSY 0": the refused login, our current state, the reason
// and a number. OnDcln reads the fields in this order, and callers that want another state named
// must set it first.
bool CChallengeFsm::Decline_(const std::string& login, int reason, int number) {
    std::ostringstream payload;
    payload << login << ' ' << StateName(m_state) << ' ' << ReasonName(reason) << ' ' << number;
    return m_host->iSend(login, "DCLN", payload.str());
}

void CChallengeFsm::SendCluck_() {
    m_host->iSend(m_peer, "CLUCK", m_peer);
}

void CChallengeFsm::OnCluck(const std::string& sender, const std::string&) {
    if (m_state != kChallengePondering)
        return;
    // OnChallenge_ is still inside iPDM at this point. When that returns kPonderWithdrawn it sends
    // the DCLN and goes idle, so the state is not changed here.
    if (sender == m_peer)
        m_host->iWithdrawn(sender, kPonderWithdrawn);
    else
        Log(kLogWarning) << "Unexpected CLUCK from " << sender << std::endl;
}

void CChallengeFsm::OnAcpt(const std::string& sender, const std::string& payload) {
    if (!IsWaiting()) {
        Log(kLogWarning) << "Unexpected ACPT while in state " << StateName(m_state) << std::endl;
        return;
    }
    // A stray or unreadable ACPT leaves the wait and its timer as they are.
    if (sender != m_peer) {
        Log(kLogWarning) << "Unexpected ACPT from " << sender << std::endl;
        return;
    }
    std::istringstream in(payload);
    if (!m_challenge->ReadAccept(in)) {
        Log(kLogWarning) << "Unreadable ACPT from " << sender << ": " << payload << std::endl;
        return;
    }
    if (VersionOk_(sender, m_challenge->m_version))
        BeginAccepted_();
}

void CChallengeFsm::OnDcln(const std::string& sender, const std::string& payload) {
    if (!IsWaiting())
        return;
    if (sender != m_peer) {
        Log(kLogWarning) << "Unexpected DCLN from " << sender << std::endl;
        return;
    }
    KillTimer_(kAnswerTimer);
    std::istringstream in(payload);
    std::string declined;
    in >> declined >> std::ws;
    int state = kChallengeNone, reason = kDeclineNone, version = 0;
    // Two layouts are read: "alice 10 0" gives state 10 and version 0 with no reason, "alice
    // PLAYING I'M_BUSY 0" gives the same with a reason.
    if (std::isdigit(static_cast<unsigned char>(in.peek())) != 0) {
        in >> state >> version;
    } else {
        std::string stateName, reasonName;
        in >> stateName >> reasonName >> version;
        state = StateFromName(stateName);
        reason = ReasonFromName(reasonName);
    }
    // On a version conflict VersionOk_ has already told the user, so the reason is not reported as
    // well.
    if (in && VersionOk_(sender, version))
        ReportDecline_(sender, state, reason);
    else if (!in)
        Log(kLogWarning) << "Unreadable DCLN from " << sender << ": " << payload << std::endl;
    SetIdle_();
}

void CChallengeFsm::ReportDecline_(const std::string& sender, int state, int reason) {
    std::string text = sender + " " + ReasonText(reason);
    // The numeric layout can carry any int, and StateDescription throws outside its table, hence
    // the range test.
    if (reason == kDeclineBusy && state >= 0 && state < kChallengeStateCount)
        text += " " + StateDescription(state);
    Squawk(text + ".");
}

// A 0 fits whatever version we have; any other number must be equal to ours.
bool CChallengeFsm::VersionOk_(const std::string& login, int version) {
    if (version == 0 || version == OwnVersionNumber())
        return true;
    Squawk(login + "'s version (" + std::to_string(version) + ") is not compatible with your version (" +
           std::to_string(OwnVersionNumber()) + ").");
    return false;
}

void CChallengeFsm::OnPlay(const std::string&, const std::string& payload) {
    std::istringstream in(payload);
    std::string local, opponent;
    in >> local >> opponent;
    // PLAY counts only for the accepted challenge with this opponent. Moving the record out below
    // leaves m_challenge null, so a repeated PLAY is ignored.
    if (opponent != m_peer || m_state != kChallengeAcpt || !m_challenge)
        return;
    KillTimer_(kLaunchTimer);
    std::unique_ptr<SChallengeData> record = std::move(m_challenge);
    record->m_sl = m_peer;
    m_host->iLaunchGame(std::move(record), payload);
}

void CChallengeFsm::OnTimeoutVerb(const std::string&, const std::string& payload) {
    std::istringstream in(payload);
    std::string first, second;
    in >> first >> second;
    if (IsWaiting()) {
        Squawk("Your challenge to " + second + " has timed out.");
        SetIdle_();
    }
    KillTimer_(kLaunchTimer);
}

void CChallengeFsm::OnRestart(const std::string&, const std::string&) {
    SetIdle_();
}

// Equal ids restart the same timer, as after a sent challenge; different ids hand over from one
// wait to the next.
void CChallengeFsm::ResetTimer_(plat::TimerId newId, plat::TimerId oldId) {
    Log(kLogDetail) << "ResetTimer_(" << newId << ", " << oldId << ", \"" << StatusText(m_state) << "\")"
                    << std::endl;
    KillTimer_(oldId);
    if (!PT_CHECK(newId == kAnswerTimer || newId == kLaunchTimer))
        return;
    plat::TheEventLoop().SetTimer(m_host->iGetHost(), newId, 60 * 1000,
                                  [this](plat::MessageTarget*, plat::TimerId id) { OnTimeout(id); });
}

void CChallengeFsm::KillTimer_(plat::TimerId id) {
    if (plat::TheEventLoop().KillTimer(m_host->iGetHost(), id))
        Log(kLogDetail) << "  KillTimer(" << id << ")" << std::endl;
}

void CChallengeFsm::OnTimeout(plat::TimerId id) {
    // SetIdle_ leaves the timers alone when the machine is idle or holds no challenge, so this one
    // is stopped here first.
    KillTimer_(id);
    Log(kLogInfo) << "CMR::OnTimeout(" << TimeoutMessage(id) << ")" << std::endl;
    SetIdle_();
    Squawk(TimeoutMessage(id));
}

void CChallengeFsm::WriteSettings(int schema, std::ostream& out) const {
    if (schema != 3)
        return;
    out << "ChallengeFsm:\n{\n  Clock: ";
    WriteClock(out, *m_clock) << "\n}\n";
}

void CChallengeFsm::ReadSettings(int schema, std::istream& in) {
    if (schema != 3)
        return;
    // If the block is not there, the stream goes back to this position for the next reader.
    // clear() has to precede seekg, which does not move a failed stream.
    const std::streampos start = in.tellg();
    std::string word;
    char brace = 0;
    if (!(in >> word) || word != "ChallengeFsm:" || !(in >> brace) || !(in >> word) || word != "Clock:") {
        in.clear();
        in.seekg(start);
        return;
    }
    // Read into a local first, so an unreadable clock leaves the current one in place.
    std::unique_ptr<BChallengeClock> clock;
    if (ReadClock(in, clock))
        m_clock = std::move(clock);
    // After a failed clock read the stream would refuse further input; clearing it lets the
    // closing brace be consumed.
    in.clear();
    in >> brace;
}

} // namespace MV
