/*
 * Keeps the state behind the reconnection dialog, while the parent gets posted messages telling it
 * when to act. OnOpponentLost stores the wait before posting, because OnInitDialog later copies it
 * into the running count. A one-second timer then drives HandleMessage until the count runs out, a
 * button is pressed, the opponent returns or our own connection drops. All of these go through
 * StopCountdown_, and a button also sends a result through the victory agent's functions.
 */
#include "kestrane/smessageservice/reconn_dialog.h"

#include <cstdio>
#include <utility>

#include "kestrane/smessageservice/victory_agent.h"
#include "pombrel/ptlog/assertion.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/ptmessageservice/reconn_agent.h"

namespace {
constexpr plat::TimerId kCountdownTimer = 1;
}

std::string MinutesSeconds(int seconds) {
    char text[16];
    // Minutes wrap at a hundred to keep two digits: 90 gives 01:30, but 6000 gives 00:00.
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60 % 100, seconds % 60);
    return text;
}

CDispReconnDlg::CDispReconnDlg(IChatDisplay* display, plat::MessageTarget* parent)
    : m_display(display), m_parent(parent) {}

CDispReconnDlg::~CDispReconnDlg() {
    // The timer was set with this object as its target, so it must not outlive it.
    StopCountdown_();
}

void CDispReconnDlg::OnOpponentLost(const std::string& name, int seconds) {
    m_waiting = true;
    // A flag left from an earlier return would make OnOpponentBack swallow the next one.
    m_rejoinTold = false;
    m_opponent = name;
    m_wait = seconds;
    m_text = name + " has lost connection!\r\nYou must wait for " + MinutesSeconds(seconds) +
             ".\r\nThen you may claim a win or draw.\r\nOr, you may concede now.";
    m_buttons = {"", "", "Concede", ""};
    plat::TheEventLoop().Post(m_parent, kMsgShowReconnDialog);
}

void CDispReconnDlg::OnWaitExpired() {
    StopCountdown_();
    m_buttons = {"I Win!", "We Draw", "Concede", ""};
    m_text =
        m_opponent +
        " did not reconnect in time.\r\nYou may choose to keep waiting.\r\nOr, you may end the game now\r\n"
        "and claim a win, draw, or loss\r\nby clicking one of the buttons below.";
}

void CDispReconnDlg::OnOpponentBack() {
    // Told when he came into the channel again; his own connection had been renewed as well.
    if (std::exchange(m_rejoinTold, false))
        return;
    plat::TheEventLoop().Post(m_parent, kMsgOpponentReconnected);
}

void CDispReconnDlg::OnOpponentRejoined() {
    // The return is posted here, so the flag silences the next OnOpponentBack, once.
    m_rejoinTold = true;
    plat::TheEventLoop().Post(m_parent, kMsgOpponentReconnected);
}

void CDispReconnDlg::OnGameOver() {
    m_display->DisplayChat("Game over, man!", std::string(), 3);
}

void CDispReconnDlg::OnInitDialog() {
    m_open = true;
    m_left = m_wait;
    m_counting = true;
    plat::TheEventLoop().SetTimer(this, kCountdownTimer, 1000);
}

std::string CDispReconnDlg::CountdownText() const {
    return "Waiting for " + m_opponent + ": " + MinutesSeconds(m_left);
}

plat::LRESULT CDispReconnDlg::HandleMessage(plat::MsgId msg, plat::WPARAM wParam, plat::LPARAM) {
    // A tick that arrives after the countdown was stopped is dropped here.
    if (msg != plat::WM_TIMER || wParam != kCountdownTimer || !m_counting)
        return 0;
    if (m_connectionUp && !m_connectionUp()) {
        OnOwnConnectionLost();
        return 0;
    }
    if (m_left > 0)
        --m_left;
    // With a wait of 30, the thirtieth tick gets here. The dialog stays open, since the player may
    // still choose to wait.
    if (m_left == 0) {
        StopCountdown_();
        PT::InjectWaitExpired();
    }
    return 0;
}

bool CDispReconnDlg::OnButton(int index) {
    StopCountdown_();
    m_open = false;
    switch (index) {
    case 0:
        SendVictoryMsg();
        break;
    case 1:
        SendDrawMsg();
        break;
    case 2:
        // Conceding here sends 41, a defeat, not the 42 of SendConcedeMsg.
        SendDefeatMsg();
        break;
    default:
        PT_FAIL("reconnection dialog: button");
        break;
    }
    return true;
}

void CDispReconnDlg::OnReconnected() {
    m_display->DisplayChat(m_opponent + " has reconnected.", std::string(), 3);
    StopCountdown_();
    m_open = false;
}

void CDispReconnDlg::OnOwnConnectionLost() {
    PT::Log(kLogMilestone) << "ReconnDlg: our own connection is being renewed: the wait for " << m_opponent
                           << " closes" << std::endl;
    StopCountdown_();
    m_open = false;
}

void CDispReconnDlg::StopCountdown_() {
    if (!m_counting)
        return;
    m_counting = false;
    plat::TheEventLoop().KillTimer(this, kCountdownTimer);
}
