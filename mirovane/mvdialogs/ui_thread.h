// The host of the optional progress window, fed by posted commands. The window's own thread of the design
// cannot be had here (a window lives on the user-interface thread), so the host runs on that thread: a
// command is a posted message whose handler sends it on to the window, and a poster that waits for it
// keeps the event loop running meanwhile (painting and timers go on; nothing spins). The window therefore
// moves whenever the program pumps messages, as it does inside every wait and download.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>

#include "platform/loop/event_loop.h"
#include "platform/ui/window.h"

// A command as posted: window message, wParam, lParam.
struct SWndCommand {
    plat::MsgId message = 0;
    plat::WPARAM wParam = 0;
    plat::LPARAM lParam = 0;
};

// Wait objects of a posted command: the poster goes on either once the command was taken (before) or once
// the window handled it (after).
class IWait_ {
public:
    virtual ~IWait_() = default;
    // True when it has let the poster go.
    virtual bool Before() = 0;
    virtual bool After() = 0;
};

class RWait_ : public IWait_ {
public:
    void Release() { m_released = true; }
    bool IsReleased() const { return m_released; }
    // Runs the event loop until released (or a quit is requested).
    void WaitPumping();

private:
    bool m_released = false;
};

struct SWaitBefore_ : RWait_ {
    bool Before() override {
        Release();
        return true;
    }
    bool After() override { return false; }
};

struct SWaitAfter_ : RWait_ {
    bool Before() override { return false; }
    bool After() override {
        Release();
        return true;
    }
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
    // Post and wait until the command was taken / handled by the window; at once when the host has ended.
    void SendWaitBefore(plat::MsgId message, plat::WPARAM wParam, plat::LPARAM lParam);
    void SendWaitAfter(plat::MsgId message, plat::WPARAM wParam, plat::LPARAM lParam);
    // Ends the host: the window is deleted and commands still on their way go nowhere.
    void Stop();
    bool HasExited() const { return m_exited; }
    bool IsRunning() const { return m_running; }
    plat::Window* GetMainWnd() const { return m_window.get(); }

    plat::LRESULT HandleMessage(plat::MsgId msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

private:
    bool PostRecord_(IWait_* wait, SWndCommand* record);
    void ExitInstance_();

    Factory m_factory;
    void* m_userData;
    std::unique_ptr<plat::Window> m_window;
    // Records of plain posts on their way (freed when handled, or with the host).
    std::set<SWndCommand*> m_posted;
    bool m_running = false;
    bool m_exited = false;
};
