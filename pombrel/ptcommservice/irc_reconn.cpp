/*
 * Turns the socket's reports into at most one pending renewal. OnClosed stores the socket and
 * posts a message, and Reconnect later works on that stored pointer until an attempt succeeds or
 * something clears it. The pointer is not owned, so OnSocketReleased has to clear it before the
 * socket is destroyed. The connected flag decides whether a close counts as a loss at all.
 */
#include "pombrel/ptcommservice/irc_reconn.h"

#include <ostream>

#include "platform/loop/event_loop.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptcommservice/irc_message.h"
#include "pombrel/ptcommservice/irc_socket.h"
#include "pombrel/ptlog/assertion.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/ptlog/socket_error.h"

namespace PT {

namespace {

int64_t g_retryIntervalMs = 1000;

CCommIrcReconn& DefaultObserver() {
    static CCommIrcReconn observer;
    return observer;
}

// Null stands for the default observer. An installed one is not owned and must outlive its use
// here.
IIrcReconn* g_observer = nullptr;

std::string StateNameOf(const CIrcSocket* socket) {
    return socket != nullptr ? GetSocketStateName(socket->GetState()) : std::string("(none)");
}

} // namespace

CCommIrcReconn::~CCommIrcReconn() = default;

void CCommIrcReconn::OnClosed(CIrcSocket* socket) {
    // A close the client asked for, or a second report while a renewal is pending, posts nothing.
    if (m_connected == 0 || m_pending != nullptr)
        return;
    m_pending = socket;
    plat::EventLoop& loop = plat::TheEventLoop();
    // Posted and not run here, because the report comes from inside the socket's own handling.
    loop.Post(loop.MainTarget(), kMsgRenewConnection, 0, 0);
}

void CCommIrcReconn::OnSocketError(CIrcSocket* socket, const std::string& where, int code) {
    ReportSocketErrorHere(where, code);
    Log(kLogInfo) << "  was " << StateNameOf(socket) << std::endl;
}

void CCommIrcReconn::OnSendError(CIrcSocket* socket, const std::string& line, int code) {
    ReportSocketErrorHere("Send", code);
    // The journal form: a PASS line keeps only its command.
    std::string shown = line;
    while (!shown.empty() && (shown.back() == '\n' || shown.back() == '\r'))
        shown.pop_back();
    // The password must not reach the log.
    if (shown.compare(0, 5, "PASS ") == 0)
        shown = "PASS";
    Log(kLogInfo) << "\twas " << StateNameOf(socket) << ": " << shown << std::endl;
}

bool IsSessionReplaced(const CIrcMessage& error) {
    // The match is case-sensitive; with any other wording the error counts as an ordinary loss and
    // the connection is renewed.
    return error.GetLine().find("Session replaced by a new login") != std::string::npos;
}

void CCommIrcReconn::OnServerError(CIrcSocket*, const std::string& tag, const CIrcMessage& message) {
    Log(kLogInfo) << "IRC error: " << tag << std::endl;
    if (!IsSessionReplaced(message))
        return;
    // Told before the close that follows, which then asks for no renewal.
    m_connected = 0;
    Log(kLogMilestone) << "The session was replaced by a new login of the account: not renewed" << std::endl;
    plat::ThePresenter().AppBox(kSessionReplacedText, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    plat::EventLoop& loop = plat::TheEventLoop();
    loop.Post(loop.MainTarget(), kMsgSessionEnded, 0, 0);
}

void CCommIrcReconn::OnSocketReleased(CIrcSocket* socket) {
    // The release of some other socket must not cancel the pending renewal.
    if (m_pending == socket)
        m_pending = nullptr;
}

void CCommIrcReconn::Tick() {
    Log(kLogInfo) << "CCIR: reconnect tick" << std::endl;
}

int CCommIrcReconn::Reconnect() {
    if (m_pending == nullptr) {
        PT_FAIL("CCommIrcReconn::Reconnect without a pending socket");
        return 1;
    }
    int result = 1;
    // Read again on each round: the attempt and the wait both run the event loop, where the socket
    // can be released or Cancel called.
    while (m_pending != nullptr) {
        Tick();
        result = m_pending->Reconnect();
        if (result == 0)
            break;
        plat::TheEventLoop().Wait(g_retryIntervalMs);
        if (plat::TheEventLoop().QuitRequested())
            break;
    }
    // Success counts only if the socket is still wanted: an attempt that returned 0 after a Cancel
    // is reported as 1.
    if (m_pending == nullptr && result == 0)
        result = 1; // released or cancelled during the last attempt
    // Cleared only now, so closes during the attempts posted no second renewal, while a later loss
    // can.
    m_pending = nullptr;
    return result;
}

void CCommIrcReconn::SetRetryIntervalMs(int64_t ms) {
    g_retryIntervalMs = ms;
}

int64_t CCommIrcReconn::GetRetryIntervalMs() {
    return g_retryIntervalMs;
}

IIrcReconn* GetIrcReconn() {
    return g_observer != nullptr ? g_observer : &DefaultObserver();
}

void SetIrcReconn(IIrcReconn* observer) {
    g_observer = observer;
}

} // namespace PT
