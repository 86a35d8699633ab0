#include <ostream>

#include "pombrel/ptcommservice/irc_journal.h"
#include "pombrel/ptcommservice/irc_private.h"
#include "pombrel/ptcommservice/irc_reconn.h"
#include "pombrel/ptcommservice/irc_socket.h"
#include "pombrel/ptlog/logstream.h"

namespace PT {

namespace {
constexpr size_t kReadSize = 4096;
} // namespace

plat::LRESULT CIrcSocket::HandleMessage(plat::MsgId msg, plat::WPARAM wParam, plat::LPARAM) {
    if (msg == plat::WM_SOCKET_READ)
        OnReceive(static_cast<int>(wParam));
    else if (msg == plat::WM_SOCKET_CLOSE)
        OnClose(static_cast<int>(wParam));
    return 0;
}

void CIrcSocket::OnReceive(int code) {
    if (code != 0 || !IsOpen() || !m_socket) {
        GetIrcReconn()->OnSocketError(this, "OnReceive", code);
        return;
    }
    Hold(1);
    ++m_receiving;
    char buffer[kReadSize + 1];
    const long n = m_socket->Receive(buffer, kReadSize);
    if (n < 0) {
        GetIrcReconn()->OnSocketError(this, "Receive", m_socket->LastError());
        --m_receiving;
        Hold(-1);
        return;
    }
    m_incoming.Feed(std::string_view(buffer, static_cast<size_t>(n)), '\n');
    while (IsLive() && !m_incoming.IsEmpty()) {
        CIrcMessage message = m_incoming.Pop();
        if (HandleLine_(message))
            continue;
        if (message.IsUrgent())
            OnIrcLine(message);
        else
            m_parked.Push(message);
    }
    DeliverParked_(1);
    --m_receiving;
    Hold(-1);
}

void CIrcSocket::DeliverParked_(int32_t ownReceives) {
    if (m_mode != 1 && m_receiving != ownReceives)
        return;
    while (IsLive() && !m_parked.IsEmpty())
        OnIrcLine(m_parked.Pop());
}

void CIrcSocket::OnClose(int code) {
    // A connection that closes while it registers has failed: the registration wait ends now, not after
    // its forty seconds.
    if (m_state == kRegistering)
        m_state = kFailed;
    if (code != 0 || m_state != kClosing) {
        GetIrcReconn()->OnSocketError(this, "OnClose", code);
        GetIrcReconn()->OnClosed(this);
    }
}

void CIrcSocket::OnIrcLine(const CIrcMessage&) {}

bool CIrcSocket::SendLine(const std::string& line) {
    int code = 0;
    std::string wire = line;
    if (wire.empty() || wire.back() != '\n')
        wire += '\n';
    if (IsOpen() && m_socket) {
        const long sent = m_socket->Send(wire);
        if (sent >= 0) {
            Log(kLogInfo) << SCioIrcSend(wire.substr(0, wire.size() - 1)) << std::endl;
            if (static_cast<size_t>(sent) == wire.size())
                return true;
            Log(kLogInfo) << "Error: sent " << sent << " of " << wire.size()
                          << " chars -- treating incomplete send as disconnection." << std::endl;
            // A connection that lost part of a line is broken: close it, so that it is renewed.
            m_state = IsOnline() ? kBroken : kFailed;
            CloseWithState(m_state);
            GetIrcReconn()->OnSendError(this, wire, 0);
            GetIrcReconn()->OnClosed(this);
            return false;
        }
        code = m_socket->LastError();
    }
    GetIrcReconn()->OnSendError(this, wire, code);
    return false;
}

bool CIrcSocket::SendPrivData(const CIrcPrivData& record) {
    const std::string line = record.MakeLine(m_login.GetKeyText());
    if (line.empty())
        return false;
    return SendLine(line);
}

bool CIrcSocket::SendPrivMsg(const std::string& target, const std::string& verb, const std::string& payload) {
    return SendPrivData(CIrcPrivData(target, std::string(), verb, payload, 0));
}

bool CIrcSocket::SendBrag(const std::string& target, const std::string& text) {
    m_login.SetRealName(text);
    return SendPrivMsg(target, "BRAG", text);
}

int CIrcSource::Reconnect() {
    Hold(1);
    int result = CIrcSocket::Reconnect();
    if (result == 0 && IsLive()) {
        if (m_sink != nullptr)
            m_sink->OnReconnected();
        else
            Log(kLogInfo) << "CISr::RI(): no sink!" << std::endl;
    }
    Hold(-1);
    return result;
}

void CIrcSource::Release() {
    Log(kLogInfo) << "CISr::R()." << std::endl;
    m_sink = nullptr;
    CIrcSocket::Release();
}

void CIrcSource::OnIrcLine(const CIrcMessage& message) {
    if (m_sink != nullptr)
        m_sink->OnIrcLine(message);
    else
        Log(kLogInfo) << "CISr::OIL_(" << message.GetLine() << "): no sink!" << std::endl;
}

} // namespace PT
