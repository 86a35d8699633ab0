// The "Launching Game" window: one row per slow step of a game's start, shown while the switch
// Debug\ShowProgressUI is "on". The window has no thread of its own here (a window lives on the
// user-interface thread): a command the game waits for is handled and painted at once, in posting order,
// and the row's one-second tick runs whenever the program's loop does.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "mirovane/mvdialogs/progress_dialogs.h"
#include "mirovane/mvdialogs/ui_thread.h"

class CMageProgressDlg : public CTimedProgressDlg {
public:
    static constexpr int kRows = 8;
    // Row states: 0 waiting, 1 running, 2 done.
    static constexpr int kStates = 3;
    explicit CMageProgressDlg(plat::Window* parent);
    ~CMageProgressDlg() override;
    static const char* RowLabel(int row);
    // The picture every row shows in a state; null when its file did not load.
    CDIB* GetStatePicture(int state) const;

protected:
    // Loads the state pictures, names the rows and resets them.
    bool OnInitDialog() override;

private:
    std::array<std::unique_ptr<CDIB>, kStates> m_loaded;
    // The one table of the rows' state pictures; filled when the dialog is initialised.
    CDIB* m_statePictures[kStates] = {};
};

// The window factory of the progress host; null when the window cannot be made.
std::unique_ptr<plat::Window> CreateLaunchProgressWindow(plat::Window* parent);
// Tests: another window in place of the launch progress window (empty: the real one again).
using LaunchProgressFactory = std::function<std::unique_ptr<plat::Window>(plat::Window* parent)>;
void SetLaunchProgressFactoryForTest(LaunchProgressFactory factory);

// "<prefix> took [H hours, ]M minutes, S seconds." with counted nouns; hours only when there are some.
std::string LaunchTimeText(const std::string& prefix, int64_t seconds);

// What the game drives the progress window with; every call does nothing without a window.
class IMultiProgress {
public:
    virtual ~IMultiProgress() = default;
    virtual void Post(plat::MsgId message, plat::WPARAM wParam, plat::LPARAM lParam) = 0;
    virtual void PostWaitTaken(plat::MsgId message, plat::WPARAM wParam, plat::LPARAM lParam) = 0;
    virtual void PostWaitDone(plat::MsgId message, plat::WPARAM wParam, plat::LPARAM lParam) = 0;
    virtual void Begin(uint32_t stepBit) = 0;
    // The elapsed-time text (empty without a window); the window takes the show command.
    virtual std::string End(int showCommand, const std::string& prefix) = 0;
};

class CLaunchProgress : public IMultiProgress {
public:
    // frame: the main window the progress window is centred over (may be null).
    explicit CLaunchProgress(plat::Window* frame);
    ~CLaunchProgress() override;
    // Starts the host when the switch is on; false when it is off or the window cannot be made.
    bool Start();
    bool IsRunning() const { return m_host && m_host->IsRunning(); }
    plat::Window* GetWindow() const { return m_host ? m_host->GetMainWnd() : nullptr; }
    // Between Begin and End: a launch is on show.
    bool IsOpen() const { return m_open; }

    void Post(plat::MsgId message, plat::WPARAM wParam, plat::LPARAM lParam) override;
    void PostWaitTaken(plat::MsgId message, plat::WPARAM wParam, plat::LPARAM lParam) override;
    void PostWaitDone(plat::MsgId message, plat::WPARAM wParam, plat::LPARAM lParam) override;
    void Begin(uint32_t stepBit) override;
    std::string End(int showCommand, const std::string& prefix) override;

private:
    void RedrawCurrent_();
    plat::Window* m_frame;
    std::unique_ptr<CHasWndThread> m_host;
    bool m_open = false;
};
