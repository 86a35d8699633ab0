/*
 * Passes lobby traffic between the process-wide chat connection and the lobby screen. Connect
 * builds the helper objects around one mediator and then asks for the realm list; what those
 * objects report comes back through the host callbacks, which change the current place or call the
 * view. Outgoing text takes the opposite path, through the socket to the shared dispatcher. The
 * order of calls matters: Connect comes before chat, selection and flags, and the current place is
 * dropped before the place manager is cleared. A lost or restored connection and a plain departure
 * share iplDepart, which stops the names collector and empties the person list.
 */
#include "pombrel/pblobby/lobby_mediator.h"

#include <algorithm>

#include "pombrel/ptcommservice/irc_message.h"
#include "pombrel/ptcommservice/irc_reconn.h"
#include "pombrel/ptelements/lobby_enums.h"
#include "pombrel/ptinfoservice/info_server.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/ptmessageservice/dispatcher.h"
#include "pombrel/pttext/escaper.h"
#include "pombrel/ptutilities/os_utilities.h"

namespace PT {

namespace {

// Log names outlive their objects.
const std::string& NounLobbySocket() {
    static const std::string name = "lobby socket";
    return name;
}

const std::string& NounLobbyMediator() {
    static const std::string name = "lobby mediator";
    return name;
}

// The GCP getters return a reference, so their "nothing there" answer needs a string that outlives
// the call; a temporary would dangle.
const std::string& Empty() {
    static const std::string empty;
    return empty;
}

// The lobby servers of the configuration, read once. When no site answers, the reading asks the user
// (Abort/Retry/Ignore) and Ignore takes the built-in servers; Abort, a lobby that is down or a client too
// old leaves the lobby closed.
bool EnsureLobbyServers() {
    // ReadConfig runs only while no lobby server is known, so a later connection does not bring
    // the question to the user again once servers are there.
    return CountServers(eServerLobby) > 0 || ReadConfig();
}

} // namespace

// ---- socket ----

CLobbySocket::CLobbySocket(ILobbySocket* host) : CLogNoun(NounLobbySocket()), m_host(host) {}

bool CLobbySocket::Connect(const SIrcLoginInfo& login) {
    if (!EnsureLobbyServers())
        return false;
    IDispatcher* d = GetDispatcher();
    // ConnectAny reports success as 0. On a connection that is already open it is skipped and the
    // login goes unused, but the steps below still run, so a fresh list is requested either way.
    if (!d->IsConnected() && d->ConnectAny(login, eServerLobby, GetPortValueName(eServerLobby)) != 0)
        return false;
    d->SetQuiesceMode(1);
    GetIrcReconn()->SetConnected(true);
    return SendList();
}

void CLobbySocket::Disconnect() {
    IDispatcher* d = GetDispatcher();
    // The host hears of the close only when there was a connection and Close succeeded. The call
    // is made from inside Disconnect, so by the time Disconnect returns the places are already
    // gone.
    if (d->IsConnected() && d->Close())
        m_host->ilsClosed();
}

bool CLobbySocket::SendLine(const std::string& line) {
    return GetDispatcher()->SendLine(line);
}

void CLobbySocket::LeaveChannel() {
    IDispatcher* d = GetDispatcher();
    if (d->IsInChannel())
        d->Part();
}

bool CLobbySocket::Brag(const std::string& target, const std::string& text) {
    // Escaping happens here and in SendPriv, so callers pass raw text; text escaped earlier would
    // be escaped twice. The target is sent as given, and SendLine escapes nothing.
    return GetDispatcher()->Brag(target, GetChatEscaper().Escape(text));
}

bool CLobbySocket::SendPriv(const std::string& target, const std::string& verb, const std::string& text) {
    return GetDispatcher()->SendPriv(target, verb, GetChatEscaper().Escape(text));
}

// ---- mediator ----

CLobbyMediator::CLobbyMediator(ILobbyView* view) : CLogNoun(NounLobbyMediator()), m_view(view) {}

// Leaves the channel and saves while the helpers still exist, then releases them in reverse order
// of creation. Doing this in the body means that a callback made meanwhile still reaches this
// class's overrides and live members. The socket goes last because other helpers send through it.
CLobbyMediator::~CLobbyMediator() {
    if (m_socket)
        m_socket->LeaveChannel();
    if (m_localData)
        m_localData->Save();
    m_localData.reset();
    m_placeManager.reset();
    m_test.reset();
    m_billboard.reset();
    m_notice.reset();
    m_names.reset();
    m_socket.reset();
}

// The helpers exist and the local data is loaded before the socket connects, so replies find their
// listeners. After a failed connection the helpers stay in place. Calling it again replaces them,
// and the old socket leaves the channel as it is destroyed.
bool CLobbyMediator::Connect(const SIrcLoginInfo& login) {
    m_socket = std::make_unique<CLobbySocket>(this);
    m_names = std::make_unique<CParseNames>(this);
    m_notice = std::make_unique<CParseNotice>(this);
    m_billboard = std::make_unique<CParseBillboard>(this);
    m_test = std::make_unique<CParseTest>(this);
    m_placeManager = std::make_unique<CPlaceManager>(this);
    m_localData = std::make_unique<CLocalData>(this, login.nick);
    m_localData->Load();
    return m_socket->Connect(login);
}

void CLobbyMediator::EnterPlace(CPlace* place) {
    // Compares addresses only and never reads through the given pointer, because the place may
    // already have been destroyed.
    const auto held = [&] {
        const auto& places = m_placeManager->GetPlaces();
        return std::any_of(places.begin(), places.end(),
                           [place](const auto& kept) { return kept.second.get() == place; });
    };
    // Null skips the check and goes on to the local data; a place that is not held is logged and
    // refused, leaving the current place as it was.
    if (place && (!m_placeManager || !held())) {
        Log(kLogFailure) << "Lobby: the realm chosen is no longer listed" << std::endl;
        return;
    }
    m_localData->EnterPlace(place);
}

void CLobbyMediator::ShowBillboard() {
    if (m_billboard)
        m_billboard->ShowWelcome();
}

void CLobbyMediator::Disconnect() {
    if (m_socket)
        m_socket->Disconnect();
}

std::string CLobbyMediator::GetLocalLogin() const {
    CPerson* local = GetLocalPerson();
    return local ? local->GetName() : std::string();
}

std::string CLobbyMediator::GetCurrentPlaceDescription() const {
    return m_localData ? m_localData->GetCurrentPlaceDescription() : std::string();
}

void CLobbyMediator::SendChatText(const std::string& text) {
    // The billboard is asked first, then the test parser; the first to take the line ends the
    // search. Only a line that both decline is sent as chat.
    if (m_billboard->TakeLine(text) || m_test->TakeLine(text))
        return;
    m_localData->SendText(text);
}

bool CLobbyMediator::SendNames() {
    return m_socket && m_socket->SendLine("NAMES");
}

const std::string& CLobbyMediator::GCPl_Name(const char* caller) const {
    if (CPlace* place = GetCurrentPlace())
        return place->GetTitle();
    Log(kLogSystem) << "GCPl_Name() from " << caller << ": current place is null!" << std::endl;
    return Empty();
}

const std::string& CLobbyMediator::GCPl_Channel(const char* caller) const {
    if (CPlace* place = GetCurrentPlace())
        return place->GetName();
    Log(kLogSystem) << "GCPl_Channel() from " << caller << ": current place is null!" << std::endl;
    return Empty();
}

const std::string& CLobbyMediator::GCPe_Login(const char* caller) const {
    if (CPerson* person = GetSelectedPerson())
        return person->GetName();
    Log(kLogSystem) << "GCPe_Login() from " << caller << ": current person is null!" << std::endl;
    return Empty();
}

void CLobbyMediator::ilsClosed() {
    // Stops collecting names and empties the screen's person list first, while the places are
    // still there.
    iplDepart();
    // The places go with the connection, the current one too (there is no channel left to part).
    if (m_localData)
        m_localData->ResetPlace();
    if (m_placeManager)
        m_placeManager->Clear();
}

CPlace* CLobbyMediator::ipnFindPlace(const std::string& channel) {
    return m_placeManager ? m_placeManager->Find(channel) : nullptr;
}

void CLobbyMediator::ipnSummary(const SummaryLines& realms, const SummaryLines& games, int32_t total) {
    m_view->UpdateStatus(realms, games, total);
}

void CLobbyMediator::inoShow(const std::string& speaker, const std::string& text) {
    m_view->ShowChatLine(speaker, text, 0);
}

void CLobbyMediator::inoLeave() {
    m_view->LeaveLobby();
}

void CLobbyMediator::inoQuit() {
    CloseMainWindow();
}

void CLobbyMediator::ithShow(const std::string& speaker, const std::string& text) {
    m_view->ShowChatLine(speaker, text, 0);
}

// The billboard parser has no link to the test parser, so its request is passed across here.
void CLobbyMediator::ipbTestCommands() {
    m_test->ShowCommands();
}

void CLobbyMediator::iplmListStart() {
    if (m_localData)
        m_localData->ResetPlace();
}

void CLobbyMediator::iplmListEnd(const PlaceList& list) {
    m_view->SetRealmList(list);
}

// After a reconnection the person list is out of date, so it is cleared and the realm list
// requested again. The current place is not reset here; that happens in iplmListStart.
void CLobbyMediator::iplmWelcome() {
    m_view->ShowChatLine("Reconnected to Lobby.", std::string(), 0);
    iplDepart();
    m_socket->SendList();
}

std::string CLobbyMediator::ildFileNamer(const std::string& login, const std::string& suffix) {
    ILobbyView::FileNamer namer = m_view->GetUserFileNamer();
    // Calling an empty std::function would throw, so a view without a namer gives an empty file
    // name.
    return namer ? namer(login, suffix) : std::string();
}

bool CLobbyMediator::iplSend(const std::string& line) {
    return m_socket->SendLine(line);
}

bool CLobbyMediator::iplDepart() {
    if (m_names)
        m_names->SetActive(false);
    m_view->ClearPersons();
    return true;
}

// The collector is switched on before the local data learns of the arrival, and the view comes
// last because it needs the local person's flags and the current place's title. A local person
// must exist by then.
void CLobbyMediator::iplArrive() {
    m_names->SetActive(true);
    m_localData->OnArrived();
    m_view->OnEnterPlace(m_localData->GetLocalPerson()->GetStats().flags, GCPl_Name("CLM::iplArrive"));
}

bool CLobbyMediator::iplEnter(const std::string& nick, const std::string& personText) {
    CPerson* person = m_localData->GetPersonManager().FindOrCreate(nick, personText);
    if (!person)
        return false;
    // A person who is not listed is still known to the person manager and counts as entered: the
    // answer is true, but the screen shows nothing.
    if (person->IsListed())
        m_view->AddPerson(*person);
    return true;
}

bool CLobbyMediator::iplExit(const std::string& nick) {
    CPerson* person = m_localData->GetPersonManager().Find(nick);
    if (!person)
        return false;
    // Removes the person from the screen only; the person manager's record is not deleted here.
    m_view->RemovePerson(*person);
    return true;
}

std::string CLobbyMediator::ipePlaceName() {
    // Asks for the place directly instead of through GCPl_Channel, so having no current place is a
    // normal answer here and writes no log line.
    CPlace* place = GetCurrentPlace();
    return place ? place->GetName() : std::string();
}

bool CLobbyMediator::ipeBrag(const std::string& placeName, const std::string& text) {
    return m_socket->Brag(placeName, text);
}

bool CLobbyMediator::ipeSend(const std::string& target, const std::string& verb, const std::string& text) {
    return m_socket->SendPriv(target, verb, text);
}

void CLobbyMediator::ipeWelcome(CPerson& person) {
    // The welcome goes out from the local person, with the given person's name as its target.
    m_localData->GetLocalPerson()->SendState(kStateWelcome, person.GetName());
}

int CLobbyMediator::ilcRights() {
    CPerson* local = GetLocalPerson();
    // Without a local person the flags are 0, so no right is granted before Connect.
    return local ? local->GetStats().flags : 0;
}

bool CLobbyMediator::ilcIsMuted(const std::string& nick) {
    return m_localData && m_localData->GetPersonManager().IsMuted(nick);
}

uint32_t CLobbyMediator::ilcIconOf(const std::string& nick) {
    return m_localData ? m_localData->GetPersonManager().GetBadgeOf(nick) : 0;
}

bool CLobbyMediator::ilcSend(const std::string& target, const std::string& verb, const std::string& text) {
    return m_socket->SendPriv(target, verb, text);
}

void CLobbyMediator::ilcShow(const std::string& speaker, const std::string& text, COLORREF colour) {
    m_view->ShowChatLine(speaker, text, colour);
}

} // namespace PT
