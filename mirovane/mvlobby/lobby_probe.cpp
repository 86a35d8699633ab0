/*
 * Runs a lobby session with no screen by sitting between the lobby mediator and the challenge
 * machine, acting as view to one and host to the other. Start builds both; the mediator's
 * callbacks then fill the realms, persons and lines that callers read back, and pass arrivals and
 * departures on to the machine. The machine's questions and sends go the other way, to the
 * mediator. EnterRealm and Select need a successful Start first, as they use the mediator
 * unchecked.
 */
#include "mirovane/mvlobby/lobby_probe.h"

#include <algorithm>

#include "pombrel/ptlog/logstream.h"

namespace MV {

CLobbyProbe::CLobbyProbe(ILaunchSink* sink, std::string folder) : m_sink(sink), m_folder(std::move(folder)) {}

CLobbyProbe::~CLobbyProbe() {
    Stop();
}

bool CLobbyProbe::Start(const PT::SIrcLoginInfo& login) {
    // The machine is created before the mediator because view callbacks such as OnEnterPlace and
    // RemovePerson use it without a null check.
    m_fsm = std::make_unique<CChallengeFsm>(this);
    m_mediator = std::make_unique<PT::CLobbyMediator>(this);
    m_fsm->ResetToConnecting();
    if (!m_mediator->Connect(login)) {
        m_mediator.reset();
        m_fsm.reset();
        return false;
    }
    m_mediator->ShowBillboard();
    return true;
}

// May be called repeatedly: without a mediator it neither disconnects nor logs. Recorded lines and
// persons stay readable afterwards.
void CLobbyProbe::Stop() {
    if (m_mediator) {
        m_mediator->Disconnect();
        PT::Log(kLogInfo) << "Lobby: destroying Mediator." << std::endl;
    }
    m_mediator.reset();
    m_fsm.reset();
}

// Matches the exact title against the last realm list received. True means only that the request
// was passed on; arrival shows in OnEnterPlace.
bool CLobbyProbe::EnterRealm(const std::string& title) {
    for (const auto& [name, place] : m_realms)
        if (name == title) {
            m_mediator->EnterPlace(place);
            return true;
        }
    return false;
}

bool CLobbyProbe::Select(const std::string& login) {
    PT::CPerson* person = m_mediator->GetLocalData()->GetPersonManager().Find(login);
    if (!person)
        return false;
    m_mediator->SelectPerson(person);
    return true;
}

bool CLobbyProbe::HasLine(const std::string& line) const {
    return std::find(m_lines.begin(), m_lines.end(), line) != m_lines.end();
}

PT::ILobbyView::FileNamer CLobbyProbe::GetUserFileNamer() {
    // The folder is captured by copy, so the namer does not depend on the probe's lifetime.
    return [folder = m_folder](const std::string& login, const std::string& suffix) {
        return folder + "/" + login + suffix;
    };
}

void CLobbyProbe::ShowChatLine(const std::string& speaker, const std::string& text, PT::COLORREF) {
    // A message without text is recorded as the speaker string alone, with no colon.
    m_lines.push_back(text.empty() ? speaker : speaker + ": " + text);
}

void CLobbyProbe::UpdateStatus(const PT::SummaryLines& realms, const PT::SummaryLines& games, int32_t total) {
    std::string line = "status " + std::to_string(total);
    for (const auto& [title, names] : realms)
        line += " [" + title + ": " + names + "]";
    for (const auto& [channel, players] : games)
        line += " [" + channel + ": " + players + "]";
    m_lines.push_back(line);
}

bool CLobbyProbe::LeaveLobby() {
    if (m_mediator)
        m_mediator->Disconnect();
    m_lines.push_back("left the lobby");
    return true;
}

// The machine stays in its connecting state until OnEnterPlace makes it idle.
void CLobbyProbe::ClearPersons() {
    m_persons.clear();
    if (m_fsm)
        m_fsm->ResetToConnecting();
}

void CLobbyProbe::OnEnterPlace(int32_t, const std::string& title) {
    m_entered = title;
    m_lines.push_back("You have entered " + title + ".");
    m_fsm->ResetToIdle();
}

int CLobbyProbe::AddPerson(PT::CPerson& person) {
    if (std::find(m_persons.begin(), m_persons.end(), person.GetName()) == m_persons.end())
        m_persons.push_back(person.GetName());
    return static_cast<int>(m_persons.size()) - 1;
}

bool CLobbyProbe::RemovePerson(PT::CPerson& person) {
    m_persons.erase(std::remove(m_persons.begin(), m_persons.end(), person.GetName()), m_persons.end());
    m_fsm->OnPersonLeft(person.GetName());
    return true;
}

// The mediator can be null while the machine exists, so these queries fall back to false, zero or
// an empty string.
bool CLobbyProbe::iIsMuted(const std::string& login) {
    return m_mediator && m_mediator->ilcIsMuted(login);
}

bool CLobbyProbe::iIsPresent(const std::string& login) {
    return m_mediator && m_mediator->GetLocalData()->IsInCurrentPlace(login);
}

std::string CLobbyProbe::iLocalLogin() {
    return m_mediator ? m_mediator->GetLocalLogin() : std::string();
}

int CLobbyProbe::iLocalStateBits() {
    PT::CPerson* local = m_mediator ? m_mediator->GetLocalPerson() : nullptr;
    return local ? local->GetStateBits() : 0;
}

std::string CLobbyProbe::iSelectedLogin() {
    PT::CPerson* selected = m_mediator ? m_mediator->GetSelectedPerson() : nullptr;
    return selected ? selected->GetName() : std::string();
}

// Yields null unless there is a current place, a local person and a selected person.
std::unique_ptr<SChallengeData> CLobbyProbe::iNewChallengeData() {
    PT::CPlace* place = m_mediator ? m_mediator->GetCurrentPlace() : nullptr;
    PT::CPerson* local = m_mediator ? m_mediator->GetLocalPerson() : nullptr;
    PT::CPerson* other = m_mediator ? m_mediator->GetSelectedPerson() : nullptr;
    if (!place || !local || !other)
        return nullptr;
    return SChallengeData::NewChallenge(other->GetName(), place->GetTitle(), place->GetName(),
                                        PT::EffectiveGameKind(*place, *local, *other));
}

bool CLobbyProbe::iSend(const std::string& target, const std::string& verb, const std::string& payload) {
    return m_mediator && m_mediator->ipeSend(target, verb, payload);
}

// An empty script cancels at once. The answer is popped before the loop runs, so a nested dialog
// takes the next one. A withdrawal beats the scripted answer: with a Send due after 500 ms and a
// withdrawal at 200, the withdrawal's code is returned and the record keeps its options.
int CLobbyProbe::RunDialog_(std::deque<SDialogAnswer>& script, SChallengeData& record) {
    SDialogAnswer answer;
    if (!script.empty()) {
        answer = script.front();
        script.pop_front();
    }
    m_endedWith = 0;
    if (answer.delayMs > 0)
        plat::TheEventLoop().RunUntil([this] { return m_endedWith != 0; }, answer.delayMs);
    if (m_endedWith != 0)
        return std::exchange(m_endedWith, 0);
    if (answer.code == kDialogSend)
        record.SetOptions(answer.options);
    return answer.code;
}

bool CLobbyProbe::iWithdrawn(const std::string& login, int code) {
    if (!m_fsm || !m_fsm->IsPonderingFrom(login))
        return false;
    // RunDialog_ polls this value, and zero means still open, so only a nonzero code ends the
    // dialog.
    m_endedWith = code;
    m_lines.push_back(login + " has withdrawn the challenge.");
    return true;
}

// The record is owned here and passes on only if the text parses and a sink is set; otherwise it
// is destroyed on return.
bool CLobbyProbe::iLaunchGame(std::unique_ptr<SChallengeData> record, const std::string& playText) {
    SServerPlayData play(playText);
    if (!play.IsValid()) {
        PT::Log(kLogSystem) << "Unreadable PLAY: " << playText << std::endl;
        return false;
    }
    m_lines.push_back("PLAY " + playText);
    return m_sink && m_sink->LaunchGame(std::move(record), play);
}

} // namespace MV
