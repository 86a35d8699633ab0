/*
 * Opens, uses and closes the dispatcher's one chat connection. ConnectAny walks the server list
 * and calls Connect for each entry; Connect makes the source, logs in and keeps it in m_socket,
 * which the other methods test before they send. Joining a channel needs a live connection, and
 * the channel name and the piece numbering in m_manager are changed together. Close leaves the
 * channel first, then gives up the source.
 */
#include <ostream>

#include "platform/loop/presenter.h"
#include "pombrel/ptdata/program_identity.h"
#include "pombrel/ptdata/shared_text.h"
#include "pombrel/ptlog/assertion.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/ptmessageservice/dispatcher.h"

namespace PT {

const char* CIrcDispatcher::GetKeyText() {
    return m_socket != nullptr ? m_socket->GetKeyTextCStr() : nullptr;
}

std::pair<std::string, unsigned> CIrcDispatcher::GetPeerName() {
    if (!PT_CHECK(m_socket != nullptr))
        return {std::string(), 0};
    return {m_socket->GetServer().GetHost(), m_socket->GetServer().GetPort()};
}

const std::string& CIrcDispatcher::GetErrorText() {
    return m_socket != nullptr ? m_socket->GetErrorText() : GetEmptyString();
}

bool CIrcDispatcher::IsConnected() {
    return m_socket != nullptr && m_socket->IsOnline();
}

bool CIrcDispatcher::NotSupported() {
    PT_FAIL("not supported by the chat dispatcher");
    return false;
}

int CIrcDispatcher::Connect(const CInfoServer& server, const SIrcLoginInfo& login) {
    if (m_socket != nullptr) {
        PT_FAIL("Connect with a socket");
        Close();
    }
    // The source must be in m_socket before the login starts, since handlers that run during the
    // wait reach the connection through it.
    CIrcSource* socket = new CIrcSource(0, this);
    m_socket = socket;
    const int result = socket->ConnectAndLogIn(server, login);
    // A handler that ran during the wait may have closed the connection and released the socket.
    if (m_socket != socket)
        return result == 0 ? 1 : result;
    if (result == 0)
        return 0;
    if (result == 1 || result == 3) {
        // The box comes before Close, which releases the source that holds the error text.
        if (result == 1 && !socket->GetErrorText().empty())
            plat::ThePresenter().PlainBox(socket->GetErrorText(), GetProductName(), plat::MB_OK);
        Log(kLogMilestone) << "Connection failed." << std::endl;
        Close();
        return result;
    }
    PT_FAIL("Connect: unexpected result");
    return result;
}

// Answers 0 when connected, 1 when a server's result ends the search, 2 when the list is empty and
// 3 when each server was tried in vain. With three servers answering 3, 3, 0, the third is
// promoted and 0 returned.
int CIrcDispatcher::ConnectAny(const SIrcLoginInfo& login, int32_t kind, const std::string& valueName) {
    PreferSavedPort(kind, valueName);
    const int count = CountServers(kind);
    if (count == 0)
        return 2;
    for (int i = 0; i < count; ++i) {
        const CInfoServer server = GetServer(kind, i);
        // After a 3, Connect has already closed its source, so the next round starts without one.
        const int result = GetDispatcher()->Connect(server, login);
        if (result == 0) {
            PromoteServer(kind, i, valueName);
            return 0;
        }
        if (result == 1)
            return 1;
        if (result != 3)
            PT_FAIL("ConnectAny: unexpected result");
    }
    return 3;
}

int CIrcDispatcher::Register() {
    return m_socket != nullptr ? m_socket->Register() : 1;
}

bool CIrcDispatcher::Close() {
    if (m_socket == nullptr)
        return false;
    Log(kLogDetail) << "Closing dispatcher source" << std::endl;
    // Parting needs m_socket, so it comes before the pointer is cleared.
    if (IsConnected())
        Part();
    CIrcSource* socket = m_socket;
    // Cleared before the source is closed, so that code run by the closing finds no connection and
    // a nested Close returns false.
    m_socket = nullptr;
    socket->Close();
    socket->Release();
    return true;
}

void CIrcDispatcher::SetChannel(const std::string& name) {
    m_channel = name;
    m_manager.Clear();
}

bool CIrcDispatcher::JoinTo_(const std::string& name) {
    if (!IsConnected())
        return false;
    const std::string channel = !name.empty() && name[0] == '#' ? name : "#" + name;
    if (!IsSafeIrcWord(channel)) {
        Log(kLogSystem) << "Refused to join a channel whose name is not one word" << std::endl;
        return false;
    }
    return m_socket->SendLine("JOIN " + channel);
}

// Does not go through SetChannel, so the numbering and the kept pieces survive a return to the
// same channel.
bool CIrcDispatcher::JoinChannel() {
    return JoinTo_(m_channel);
}

bool CIrcDispatcher::Join(const std::string& name) {
    if (!JoinTo_(name))
        return false;
    // Reached only once the JOIN line was accepted; a refused name leaves the old channel and its
    // numbering. "gc5" is stored as "#gc5", the name that was sent.
    SetChannel(!name.empty() && name[0] == '#' ? name : "#" + name);
    return true;
}

bool CIrcDispatcher::Part() {
    if (!IsInChannel() || !m_socket->SendLine("PART " + m_channel))
        return false;
    m_manager.Clear();
    m_channel.clear();
    return true;
}

bool CIrcDispatcher::Quit() {
    if (!IsConnected() || !m_socket->Quit())
        return false;
    m_manager.Clear();
    m_channel.clear();
    return true;
}

bool CIrcDispatcher::SendLine(const std::string& text) {
    if (!PT_CHECK(m_socket != nullptr))
        return false;
    // A line break ends an IRC command, so text holding one would reach the server as two.
    if (!IsSafeLineText(text)) {
        Log(kLogSystem) << "Refused to send a line with a line break" << std::endl;
        return false;
    }
    return m_socket->SendCommand(text);
}

void CIrcDispatcher::SetQuiesceMode(int32_t mode) {
    if (m_socket != nullptr)
        m_socket->SetMode(mode);
}

bool CIrcDispatcher::Brag(const std::string& target, const std::string& text) {
    return m_socket != nullptr && m_socket->SendBrag(target, text);
}

bool CIrcDispatcher::SendPriv(const std::string& target, const std::string& verb, const std::string& text) {
    return m_socket != nullptr && m_socket->SendPrivMsg(target, verb, text);
}

} // namespace PT
