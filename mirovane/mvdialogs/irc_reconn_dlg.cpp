#include "mirovane/mvdialogs/irc_reconn_dlg.h"

#include "platform/loop/event_loop.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptcommservice/irc_message.h"
#include "pombrel/ptlog/socket_error.h"
#include "pombrel/pttext/stringlist.h"

namespace MV {

void CIrcReconnDlg::ResetLines() {
    m_lines[0] = "Lost network connection!";
    m_lines[1].clear();
    m_lines[2] = "\r\nReconnecting ...";
    m_lines[3].clear();
}

std::string CIrcReconnDlg::GetText() const {
    return m_lines[0] + "\r\n" + m_lines[1] + "\r\n" + m_lines[2] + "\r\n" + m_lines[3];
}

void CIrcReconnDlg::SetLine_(int n, const std::string& text) {
    m_lines[n - 1] = text;
    if (m_view != nullptr)
        m_view->SetText(GetText());
}

void CIrcReconnDlg::OnSocketError(PT::CIrcSocket* socket, const std::string& where, int code) {
    SetLine_(2, m_lines[1] + "\r\nSocket error in " + where + PT::DescribeSocketError(code));
    CCommIrcReconn::OnSocketError(socket, where, code);
}

void CIrcReconnDlg::OnSendError(PT::CIrcSocket* socket, const std::string& line, int code) {
    std::string shown = line;
    while (!shown.empty() && (shown.back() == '\n' || shown.back() == '\r'))
        shown.pop_back();
    // What follows PASS is the password, so the screen gets the command word alone while the base
    // class still receives the full line.
    if (shown.compare(0, 5, "PASS ") == 0)
        shown = "PASS";
    SetLine_(2, m_lines[1] + "\r\nWhile sending: " + shown);
    CCommIrcReconn::OnSendError(socket, line, code);
}

void CIrcReconnDlg::OnServerError(PT::CIrcSocket* socket, const std::string& tag,
                                  const PT::CIrcMessage& message) {
    SetLine_(2, m_lines[1] + "\r\nIRC error: " + message.GetLine());
    CCommIrcReconn::OnServerError(socket, tag, message);
}

void CIrcReconnDlg::Tick() {
    std::string line = m_lines[2];
    BumpTrailingNumber(line);
    SetLine_(3, line);
    CCommIrcReconn::Tick();
}

int CIrcReconnDlg::Reconnect() {
    if (m_view != nullptr) {
        // The lines collected so far, even when no error line came before the renewal.
        m_view->SetText(GetText());
        m_view->Show();
    }
    const int result = CCommIrcReconn::Reconnect();
    if (result == 0) {
        SetLine_(4, "Succeeded!");
        // Without this wait the view would be hidden before "Succeeded!" could be read.
        plat::TheEventLoop().Wait(1000);
    }
    if (m_view != nullptr)
        m_view->Hide();
    // This changes the stored lines only; the view gets them with the next SetText.
    ResetLines();
    return result;
}

int CIrcReconnDlg::DoModal() {
    Reconnect();
    return plat::IDOK;
}

} // namespace MV
