// The screen manager's base: the program shows one top-level screen at a time (splash, login, contents,
// lobby, game). Screens are held by index and made on demand; a switch asks the shown screen to let go,
// makes and initialises the new one and shows it in the old one's place. A screen that is left with
// release is hidden at once and destroyed later, when the posted message 8024 comes back, so that no screen
// is destroyed from inside its own call chain. Enter and Escape go to the shown screen.
#pragma once

#include <memory>
#include <set>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/loop/event_loop.h"
#include "platform/ui/window.h"

constexpr plat::MsgId WM_MV_RELEASE_VIEW = 8024;

class BSwapVwManager;

class ISwapVw {
public:
    virtual ~ISwapVw() = default;
    // Makes the screen's window; the base stores the manager and answers true. False makes the manager
    // delete the screen.
    virtual bool Create(int index, BSwapVwManager* manager);
    // Frees what a hidden screen holds, just before its destruction is posted.
    virtual void Release() {}
    virtual plat::Window* GetWnd() = 0;
    // Destroys the screen's window (the manager deletes the object afterwards).
    virtual void DestroyWnd() = 0;
    // Before every showing; false refuses (the manager then deletes the screen).
    virtual bool Initialize() { return true; }
    // Asked first when the screen is being left; false keeps it shown and ends the switch.
    virtual bool Destroy() { return true; }
    virtual void OnOK() {}
    virtual void OnCancel() {}

    // Asks the manager to switch.
    bool SwapTo(int index, bool release);
    BSwapVwManager* GetManager() const { return m_manager; }
    bool IsCreated() const { return m_created; }

private:
    BSwapVwManager* m_manager = nullptr;
    bool m_created = false;
};

class BSwapVwManager {
public:
    // Screens destroyed with their windows.
    virtual ~BSwapVwManager();

    // Fills an empty slot with CreateView; with create, creates the screen (a refused Create deletes it).
    bool EnsureView(int index, bool create);
    // Answers whether the screen at index is shown afterwards.
    bool SwitchTo(int index, bool release);
    // Releases the screen; for any index but 0 its destruction is posted (8024 to the main window).
    void ReleaseView(int index);
    // Destroys the screen's window and the screen; false when there was none.
    bool DeleteView(int index);
    // 8024: destroys the screen it names (unless it was made current again); true. Other messages: false.
    bool HandleReleaseMessage(const plat::PreMsg& message);
    // Enter and Escape for the shown screen (Ctrl+Enter in a multi-line edit stays the edit's); other
    // messages go to HandleReleaseMessage. True when handled.
    bool PreTranslateKeys(const plat::PreMsg& message);

    virtual ISwapVw* GetCurrentScreen() const;
    ISwapVw* GetScreen(int index) const;
    int GetCurrentIndex() const { return m_current; }
    int GetScreenCount() const { return static_cast<int>(m_screens.size()); }
    bool IsReleasePending(int index) const { return m_pendingReleases.count(index) != 0; }

protected:
    // The derived manager sizes the list.
    void SetScreenCount(int count);
    virtual std::unique_ptr<ISwapVw> CreateView(int index) = 0;
    // The top-level window that shows the screen.
    virtual plat::Window* GetHostWnd(int index) = 0;
    virtual CSize GetHostSize() = 0;
    virtual void OnViewShown(int index) = 0;
    // Whether Ctrl is held (the keyboard's state).
    virtual bool IsCtrlDown() const;

private:
    bool IsValid_(int index) const { return index >= 0 && index < static_cast<int>(m_screens.size()); }

    std::vector<std::unique_ptr<ISwapVw>> m_screens;
    int m_current = 0;
    std::set<int> m_pendingReleases;
};
