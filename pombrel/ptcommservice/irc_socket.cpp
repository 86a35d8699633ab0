/*
 * Runs one chat connection as a state machine around m_state. Open connects, Register sends the
 * nick and then pumps the event loop until a reply handler moves the state on, and HandleLine_
 * sorts received lines into those the socket answers itself and those its owner gets. As handlers
 * run inside that wait, the code holds the object with Hold(1) and Hold(-1), and after the last
 * Hold(-1) uses only locals. Reasons for a failure are left in m_errorText and in the state for
 * the caller to read.
 */
#include "pombrel/ptcommservice/irc_socket.h"

#include <ostream>

#include "platform/loop/presenter.h"
#include "pombrel/ptcommservice/irc_journal.h"
#include "pombrel/ptcommservice/irc_reconn.h"
#include "pombrel/ptinfoservice/tls_settings.h"
#include "pombrel/ptlog/assertion.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/ptlog/socket_error.h"

namespace PT {

namespace {
// Shared by all sockets and read when Register starts to wait.
int64_t g_registrationWaitMs = CIrcSocket::kRegistrationWaitMs;
} // namespace

const std::string& GetSocketStateName(int state) {
    // The order must match the values of CIrcSocket::State, as the state is the index; 9 gives
    // \"broken\" and 10 gives \"unknown\".
    static const std::string names[] = {
        "closed",  "created",      "connected",          "registering",       "online",
        "closing", "bad password", "killed by operator", "connection failed", "broken"};
    static const std::string unknown = "unknown";
    return state >= 0 && state < 10 ? names[state] : unknown;
}

bool CQuiesce::Hold(int delta) {
    m_depth += delta;
    Log(kLogInfo) << GetName() << "::Q(" << (delta >= 0 && delta < 10 ? " " : "") << delta << ") to depth "
                  << m_depth << "." << std::endl;
    // Delta 0 only asks the question. After a release at depth 1, Hold(-1) reaches 0 and returns
    // true.
    return m_depth == 0 && m_released != 0;
}

void CQuiesce::Release() {
    m_released += 1;
    Log(kLogInfo) << GetName() << "::R() at rel " << m_released << "." << std::endl;
    // A virtual call: for a CIrcSocket it destroys the object at once when nobody holds it,
    // otherwise the last Hold(-1) does. No member may be used after it.
    Hold(0);
}

void CIrcSocket::SetRegistrationWaitMs(int64_t ms) {
    g_registrationWaitMs = ms;
}

CIrcSocket::CIrcSocket(int32_t mode) : m_mode(mode) {}

CIrcSocket::~CIrcSocket() {
    Log(kLogInfo) << "~CIS()." << std::endl;
    Close();
}

bool CIrcSocket::Hold(int delta) {
    const bool gone = CQuiesce::Hold(delta);
    if (gone) {
        // The observer has to drop its pointer while the object still exists. Since the object
        // then deletes itself, a socket that is released must have been created with new, and a
        // caller that gets true must not touch it again.
        GetIrcReconn()->OnSocketReleased(this);
        delete this;
    }
    return gone;
}

int CIrcSocket::ConnectAndLogIn(const CInfoServer& server, const SIrcLoginInfo& login) {
    const int result = Connect(server);
    // Passes on 3 as well as 1, so the caller can tell an unreachable server from other failures.
    if (result != 0)
        return result;
    return LogIn(login);
}

int CIrcSocket::Connect(const CInfoServer& server) {
    // Kept so that Reconnect can open the same server again.
    m_server = server;
    Log(kLogInfo) << "Connecting to " << m_server.GetAddress() << "." << std::endl;
    return Open();
}

int CIrcSocket::Open() {
    // Also true for an earlier failure, whose state is not kClosed although its socket is gone.
    if (m_state != kClosed)
        Close();
    if (!m_socket)
        m_socket = plat::CreateStreamSocket();
    if (!m_socket) {
        ReportSocketError("CIS::OI(): creating", 0, kLogSystem);
        return 1;
    }
    m_socket->SetNotifyTarget(this);
    // The TLS choice depends on the host and has to be set before the connect.
    m_socket->SetTls(TlsForHost(m_server.GetHost()));
    m_state = kCreated;
    const int code =
        m_socket->Connect(m_server.GetHost(), static_cast<uint16_t>(m_server.GetPort()), kConnectTimeoutMs);
    if (code == plat::kTlsRefused) {
        // Not a server to try the next one after: the player must hear that this one could not be trusted.
        const std::string why = m_socket->TlsError();
        CloseWithState(kFailed);
        Log(kLogSystem) << "CIS::OI(): no secure connection to " << m_server.GetAddress() << ": " << why
                        << std::endl;
        m_errorText = "Could not connect securely to the chat server " + m_server.GetAddress() + ": " + why +
                      ". No password was sent.";
        return 1;
    }
    if (code != 0) {
        CloseWithState(kFailed);
        ReportSocketError("CIS::OI(): connecting", code, kLogSystem);
        // A name that does not resolve is as unreachable as a refused connection: the next server is tried.
        const bool unreachable = code == plat::kWsaEAfNoSupport || code == plat::kWsaEAddrNotAvail ||
                                 code == plat::kWsaETimedOut || code == plat::kWsaEConnRefused ||
                                 code == plat::kWsaHostNotFound;
        // 3 lets the caller go on to another server; other errors give 1.
        return unreachable ? 3 : 1;
    }
    m_state = kConnected;
    std::string local, peer;
    unsigned localPort = 0, peerPort = 0;
    // A connection whose two ends cannot be read is treated as failed, while a refused socket
    // option below is only logged.
    if (m_socket->LocalEndpoint(local, localPort) && m_socket->PeerEndpoint(peer, peerPort)) {
        Log(kLogDetail) << "Socket connected from " << local << ":" << localPort << " to " << peer << ":"
                        << peerPort << std::endl;
        if (!m_socket->SetLingerOff())
            ReportSocketError("Configuring socket linger", 0, kLogSystem);
        if (!m_socket->SetKeepAlive(true))
            ReportSocketError("Configuring socket keepalive", 0, kLogSystem);
        return 0;
    }
    CloseWithState(kFailed);
    return 1;
}

int CIrcSocket::LogIn(const SIrcLoginInfo& login) {
    // Stored for good: a renewal registers again from this copy.
    m_login.SetLogin(login);
    Log(kLogInfo) << "Connecting as " << login.nick << " [" << login.userName << ":" << login.realName << "]."
                  << std::endl;
    return Register();
}

int CIrcSocket::Register() {
    // The text of an earlier failure is not shown again.
    m_errorText.clear();
    // Set before the nick goes out, because the replies are judged by this state.
    m_state = kRegistering;
    const std::string nickLine = m_login.MakeNickLine();
    if (nickLine.empty() || !SendLine(nickLine)) {
        CloseWithState(kFailed);
        return 1;
    }
    Log(kLogInfo) << "waiting for results of full user registration" << std::endl;
    // The owner may release the socket while the loop runs; the hold puts off the deletion until
    // Hold(-1) below.
    Hold(1);
    plat::TheEventLoop().RunUntil([this] { return m_state != kRegistering || !IsLive(); },
                                  g_registrationWaitMs);
    int result = 1;
    if (IsLive()) {
        if (m_state == kOnline) {
            result = 0;
            // Still under the hold, so a line handler that releases the socket does not destroy it
            // during the delivery.
            DeliverParked_(0);
        } else {
            // A reason already set, such as a refused challenge, is kept in place of the general
            // text.
            if (m_state == kRegistering && m_errorText.empty())
                m_errorText = "No answer from the server. Please try again later.";
            // The state is passed by value, so kBadPassword survives the close, which sets kClosed
            // on the way.
            CloseWithState(m_state);
        }
    }
    Hold(-1);
    return result;
}

int CIrcSocket::Reconnect() {
    // Register holds again inside: the depth goes 1, 2, 1, so the object cannot vanish before the
    // last Hold(-1) here.
    Hold(1);
    int result = Open();
    if (result == 0 && IsLive())
        result = Register();
    Hold(-1);
    return result;
}

bool CIrcSocket::Quit() {
    if (!IsOnline())
        return false;
    if (!SendLine("QUIT"))
        return false;
    // Tells the observer that the client is leaving, so the close that follows is not renewed.
    GetIrcReconn()->SetConnected(false);
    // No longer online, so a second call sends no second QUIT.
    m_state = kConnected;
    return true;
}

void CIrcSocket::Close() {
    if (m_state == kClosed)
        return;
    // What went before our QUIT (a game's result) must still reach the server, which may read it late.
    const bool quit = Quit();
    m_state = kClosing;
    // Only a QUIT that was really sent gives the server a reason to end its side; otherwise the
    // socket is closed directly.
    if (m_socket && quit)
        m_socket->CloseOncePeerEnds();
    else if (m_socket)
        m_socket->Close();
    m_socket.reset();
    m_incoming.ClearPending();
    m_state = kClosed;
}

void CIrcSocket::CloseWithState(int32_t state) {
    Close();
    // Close always ends in kClosed, so the reason has to be written after it.
    m_state = state;
}

bool CIrcSocket::IsOwnNick(const std::string& name) const {
    // Before a login the nick is empty and matches nothing, not even an empty name.
    return !m_login.GetNick().empty() && EqualsNoCase(name, m_login.GetNick());
}

int CIrcSocket::GetLineOverhead(const std::string& target) const {
    // The relay shows the server's idea of the host, not ours: count the longest host it may show.
    const int hostLength = static_cast<int>(m_login.GetHostName().size());
    // A host name of 20 characters adds 44 to reach 64; one of 64 or more adds nothing.
    return m_login.GetOverhead() + (hostLength < kShownHostLength ? kShownHostLength - hostLength : 0) +
           static_cast<int>(target.size()) + 9;
}

bool CIrcSocket::HandleLine_(CIrcMessage& message) {
    Log(kLogInfo) << SCioIrcParse(message.GetLogText()) << std::endl;
    // PING and ERROR count only without a prefix; with one, they go on like other lines.
    if (message.HasNoPrefix() && EqualsNoCase(message.GetCommand(), "PING")) {
        AnswerPing_(message);
        return true;
    }
    if (message.HasNoPrefix() && EqualsNoCase(message.GetCommand(), "ERROR")) {
        ServerError_(message);
        return true;
    }
    if (message.IsServerReply() && HandleReply_(message))
        return true;
    if (EqualsNoCase(message.GetCommand(), "KILL") || EqualsNoCase(message.GetCommand(), "NOTICE"))
        message.SetUrgent(true);
    return false;
}

bool CIrcSocket::AnswerPing_(const CIrcMessage& message) {
    Log(kLogDetail) << "PONG" << std::endl;
    const std::string& line = message.GetLine();
    // Skips \"PING :\", six characters, so \"PING :abc\" gives \"abc\"; a shorter line gives an
    // empty challenge.
    const std::string challenge = line.size() > 6 ? line.substr(6) : std::string();
    if (IsOnline())
        return SendLine("PONG :" + challenge);
    // During registration the PING carries the challenge. The lines after it go out in the order
    // PONG, PASS, USER, and the first that cannot be made or sent stops the rest.
    if (!m_login.AcceptChallenge(challenge)) {
        m_errorText = "Your client is incompatible with this server. Please download an updated version.";
        return false;
    }
    const std::string pong = m_login.MakePongLine();
    if (pong.empty() || !SendLine(pong))
        return false;
    const std::string pass = m_login.MakePassLine();
    if (pass.empty() || !SendLine(pass))
        return false;
    const std::string user = m_login.MakeUserLine();
    return !user.empty() && SendLine(user);
}

void CIrcSocket::ServerError_(const CIrcMessage& message) {
    // The server ended the link: no QUIT goes after it, which would count as the client's own leaving and
    // keep the connection from being renewed.
    if (IsOnline()) {
        m_state = kBroken;
        CloseWithState(kBroken);
    }
    // Must come before OnClosed: the observer may decide here that the session is not to be
    // renewed.
    GetIrcReconn()->OnServerError(this, "Parse_Bad_", message);
    GetIrcReconn()->OnClosed(this);
}

void CIrcSocket::Fail_(int32_t state) {
    // Refusals of a registration end it; the same replies to a request made while online (a JOIN refused
    // as full) leave the connection as it is and go on to whoever made the request.
    if (m_state == kRegistering || state == kBadPassword)
        m_state = state;
}

bool CIrcSocket::HandleReply_(CIrcMessage& message) {
    const std::string trailing = message.GetTrailing().GetText();
    // Taken before Fail_ changes the state. Reply 471 during a registration is thus handled here
    // (true), while online it returns false and reaches the owner who asked to join.
    const bool registering = IsRegistering();
    switch (message.GetNumeric()) {
    case 1:
        // The server that welcomed us: its referee speaks from its name.
        SetChatServerName(message.GetPrefix().GetHost());
        GetIrcReconn()->SetConnected(true);
        // Ends the wait in Register with success.
        m_state = kOnline;
        return true;
    case 372:
        // Drops the first character of the line; the test for empty is needed because substr(1) on
        // an empty string throws.
        m_motd.AddLine(trailing.empty() ? trailing : trailing.substr(1));
        return true;
    case 376:
        m_motd.Finish();
        return true;
    case 403:
        m_errorText = "Error: Realm no longer exists.";
        return true;
    case 405:
        m_errorText = "Error: Too many realms!";
        Fail_(kFailed);
        return registering;
    case 432:
        m_errorText = message.GetTarget() + " is an invalid user name.";
        Fail_(kFailed);
        return registering;
    case 433:
        m_errorText = "Login `" + m_login.GetNick() +
                      "` is already in use. Please wait a couple of minutes, then try again.";
        Fail_(kFailed);
        return registering;
    case 461:
        Log(kLogFailure) << "Protocol error: too few parameters (currently unenforced)" << std::endl;
        return true;
    case 464:
        m_errorText = "Incorrect password. Please check your spelling and try again. Note: Your password is "
                      "case-sensitive.";
        Fail_(kBadPassword);
        return true;
    case 468:
        m_errorText = "Your login doesn't exist on this server. Please check your spelling and try again.";
        Fail_(kBadPassword);
        return true;
    case 471:
        m_errorText = "Error: Realm is full!";
        Fail_(kFailed);
        return registering;
    case 900:
        plat::ThePresenter().AppBox(trailing, plat::MB_OK);
        // No renewal after this reply, and the state fails in any phase, not only during
        // registration.
        GetIrcReconn()->SetConnected(false);
        m_state = kFailed;
        return true;
    default:
        return false;
    }
}

} // namespace PT
