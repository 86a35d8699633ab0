// The host of the optional progress window, fed by commands. A thread of the window's own cannot be had
// here (a window lives on the user-interface thread), so the host runs on that thread. A plain post
// is a queued message whose handler sends the command on to the window. A poster that waits needs no loop
// of its own: its command is handled at once, after the plain posts still on their way, so order
// holds and nothing else of the program runs inside the wait (a game's start is not re-entered by its
// network messages). The window therefore moves while the caller is busy, and paints when it is told to.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

#include "platform/loop/event_loop.h"
#include "platform/ui/window.h"

// A command as posted: window message, wParam, lParam.
struct SWndCommand {
    plat::MsgId message = 0;
    plat::WPARAM wParam = 0;
    plat::LPARAM lParam = 0;
};

class CHasWndThread : public plat::MessageTarget {
public:
    using Factory = std::function<std::unique_ptr<plat::Window>(void* userData)>;

    CHasWndThread(Factory factory, void* userData);
    ~CHasWndThread() override;

    // Makes the window through the factory; false (and the host ends) without a factory or a window.
    bool Start();
    // Posts a command; false when the host has ended.
    bool Post(plat::MsgId message, plat::WPARAM wParam, plat::LPARAM lParam);
    // Post and wait until the command was taken / handled by the window (both are done on return); nothing
    // when the host has ended.
    void SendWaitBefore(plat::MsgId message, plat::WPARAM wParam, plat::LPARAM lParam);
    void SendWaitAfter(plat::MsgId message, plat::WPARAM wParam, plat::LPARAM lParam);
    // Ends the host: the window is deleted and commands still on their way go nowhere.
    void Stop();
    bool HasExited() const { return m_exited; }
    bool IsRunning() const { return m_running; }
    plat::Window* GetMainWnd() const { return m_window.get(); }

    plat::LRESULT HandleMessage(plat::MsgId msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

private:
    // Hands the plain posts still on their way to the window, in posting order; through seq only.
    void DeliverPosted_(uint64_t seq);
    // The steps of a command taken: the wait's Before, the window, the wait's After.
    void Deliver_(const SWndCommand& record);
    void SendNow_(const SWndCommand& record);
    void ExitInstance_();

    Factory m_factory;
    void* m_userData;
    std::unique_ptr<plat::Window> m_window;
    // Plain posts on their way, by the number their message carries.
    std::deque<std::pair<uint64_t, SWndCommand>> m_posted;
    uint64_t m_nextSeq = 1;
    bool m_running = false;
    bool m_exited = false;
};
