// CDispReconnDlg: the game's reconnection wait, and the reconnection observer for the whole game. When the
// opponent drops out it tells the player how long to wait and counts down; once the wait is over the
// player may claim a win or a draw, or concede at any time; when the opponent is back it closes with a note
// in the chat. The screen shows it; its text, buttons and countdown are kept here.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>

#include "kestrane/spells/_interface/kernel_faces.h"
#include "platform/loop/event_loop.h"
#include "pombrel/ptmessageservice/dispatcher.h"

// Posted to the game window: run the dialog, and the opponent is back.
inline constexpr uint32_t kMsgShowReconnDialog = 7025;
inline constexpr uint32_t kMsgOpponentReconnected = 7026;

// "00:30" for 30 seconds.
std::string MinutesSeconds(int seconds);

class CDispReconnDlg : public PT::IDispReconn, public plat::MessageTarget {
public:
    CDispReconnDlg(IChatDisplay* display, plat::MessageTarget* parent);
    ~CDispReconnDlg() override;

    // IDispReconn
    bool IsWaiting() override { return m_waiting; }
    void SetWaiting(bool waiting) override { m_waiting = waiting; }
    void OnOpponentLost(const std::string& name, int seconds) override;
    void OnWaitExpired() override;
    void OnOpponentBack() override;
    void OnOpponentRejoined() override;
    void OnGameOver() override;

    // The opponent's name from the start: when both lose the server at once, this side sees no loss of his
    // that would name him, and only his return.
    void SetOpponent(const std::string& name) { m_opponent = name; }
    // The dialog opens: the countdown starts from the wait.
    void OnInitDialog();
    // The dialog closes after a button: 0 "I Win!", 1 "We Draw", 2 "Concede".
    bool OnButton(int index);
    void OnReconnected();
    // Our own connection is gone and being renewed: the wait closes without a result. A wait that ran
    // inside the renewal would hold it up; once back, the game channel tells how the game stands.
    void OnOwnConnectionLost();
    // Whether our own connection is up, asked at each second of the countdown (none: not asked).
    void WatchConnection(std::function<bool()> isUp) { m_connectionUp = std::move(isUp); }
    bool IsOpen() const { return m_open; }
    const std::string& Text() const { return m_text; }
    const std::array<std::string, 4>& Buttons() const { return m_buttons; }
    // "Waiting for <name>: 00:27" while the countdown runs.
    std::string CountdownText() const;
    int SecondsLeft() const { return m_left; }

    plat::LRESULT HandleMessage(plat::MsgId msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

private:
    void StopCountdown_();

    IChatDisplay* m_display;
    plat::MessageTarget* m_parent;
    std::string m_opponent;
    int m_wait = 0;
    int m_left = 0;
    bool m_waiting = false;
    bool m_open = false;
    bool m_counting = false;
    bool m_rejoinTold = false; // his return was told when he came into the channel again
    std::string m_text;
    std::array<std::string, 4> m_buttons{"", "", "Concede", ""};
    std::function<bool()> m_connectionUp;
};
