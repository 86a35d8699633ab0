/*
 * Keeps a row of screens that are built when first needed, shows one at a time and destroys
 * released ones later. SwitchTo takes down the current screen, prepares and shows the next, and
 * may call ReleaseView on the one left. ReleaseView records the index in m_pendingReleases and
 * posts WM_MV_RELEASE_VIEW; HandleReleaseMessage, reached through PreTranslateKeys, deletes the
 * screen only if that record still stands and the screen is not current.
 */
#include "mirovane/mvdialogs/swap_view.h"

#include "mirovane/mvdialogs/window_ops.h"
#include "platform/core/debug.h"
#include "pombrel/ptlog/logstream.h"

bool ISwapVw::Create(int, BSwapVwManager* manager) {
    // SwapTo returns false without a manager, so an override of Create has to call this or set
    // m_manager itself.
    m_manager = manager;
    m_created = true;
    return true;
}

bool ISwapVw::SwapTo(int index, bool release) {
    return m_manager && m_manager->SwitchTo(index, release);
}

// ---------------------------------------------------------------------------------------------------

BSwapVwManager::~BSwapVwManager() {
    for (auto& screen : m_screens) {
        // Slots may be null, as screens are built on demand. The window goes first, while its
        // screen object still exists.
        if (screen)
            screen->DestroyWnd();
        screen.reset();
    }
}

void BSwapVwManager::SetScreenCount(int count) {
    // The count must not be negative, since the cast would turn it into a huge size. New slots
    // start null.
    m_screens.resize(static_cast<size_t>(count));
}

ISwapVw* BSwapVwManager::GetCurrentScreen() const {
    return GetScreen(m_current);
}

ISwapVw* BSwapVwManager::GetScreen(int index) const {
    return IsValid_(index) ? m_screens[static_cast<size_t>(index)].get() : nullptr;
}

bool BSwapVwManager::EnsureView(int index, bool create) {
    if (!IsValid_(index))
        return false;
    auto& slot = m_screens[static_cast<size_t>(index)];
    if (!slot) {
        slot = CreateView(index);
        if (!slot)
            return false;
    }
    // With create false the screen object alone is enough, and its window may not exist yet.
    if (!create || slot->IsCreated())
        return true;
    if (slot->Create(index, this))
        return true;
    // A screen that failed to create is dropped, so the next attempt starts with a new object.
    DeleteView(index);
    return false;
}

bool BSwapVwManager::SwitchTo(int index, bool release) {
    if (!IsValid_(index) || !IsValid_(m_current))
        plat::LogLine(kLogFailure, "Assertion failed in CSVM: invalid view index " + std::to_string(index) +
                                       " from " + std::to_string(m_current));
    if (index == m_current)
        return true;
    ISwapVw* old = GetCurrentScreen();
    if (!old)
        return false;
    // The old screen can refuse to go; the switch then stops with m_current unchanged and no new
    // screen built.
    if (!old->Destroy())
        return false;
    if (!EnsureView(index, true))
        return false;
    ISwapVw* next = GetScreen(index);
    if (!next->Initialize()) {
        DeleteView(index);
        return false;
    }
    // A release still on its way must not destroy the screen that is shown again.
    m_pendingReleases.erase(index);
    CPoint corner(0, 0);
    if (plat::Window* host = GetHostWnd(m_current)) {
        // Restored before its corner is read, so the new host is placed at the normal position,
        // not a minimised or maximised one.
        host->ShowWindow(plat::SW_RESTORE);
        corner = host->GetWindowRect().TopLeft();
    }
    if (plat::Window* w = old->GetWnd())
        w->ShowWindow(plat::SW_HIDE);
    if (plat::Window* w = next->GetWnd()) {
        w->ShowWindow(plat::SW_SHOW);
        // Focus already inside the new screen is left where it is.
        if (!GetFocusWithin(w))
            w->SetFocus();
    }
    OnViewShown(index);
    if (plat::Window* host = GetHostWnd(index)) {
        const CSize size = GetHostSize();
        host->SetWindowPos(nullptr, corner.x, corner.y, size.cx, size.cy, 0);
    }
    const int previous = m_current;
    if (release)
        ReleaseView(previous);
    m_current = index;
    return true;
}

void BSwapVwManager::ReleaseView(int index) {
    if (!IsValid_(index)) {
        Log(kLogWarning) << "CSVM: Can't release invalid view " << index << std::endl;
        return;
    }
    ISwapVw* screen = GetScreen(index);
    if (!screen)
        return;
    // Release is called at once, even for view 0; only the destruction waits for the message.
    screen->Release();
    if (index == 0)
        return; // the frame's first view is never destroyed here
    m_pendingReleases.insert(index);
    if (plat::MessageTarget* main = plat::TheEventLoop().MainTarget())
        plat::TheEventLoop().Post(main, WM_MV_RELEASE_VIEW, static_cast<plat::WPARAM>(index), 0);
    Log(kLogTrace) << "CSVM: Posting WM_MV_RELEASE_VIEW for view " << index << std::endl;
}

bool BSwapVwManager::DeleteView(int index) {
    if (!IsValid_(index) || !m_screens[static_cast<size_t>(index)])
        return false;
    // The slot is emptied before DestroyWnd, so GetScreen gives null for this index while the
    // window goes; the object itself dies on return.
    std::unique_ptr<ISwapVw> screen = std::move(m_screens[static_cast<size_t>(index)]);
    screen->DestroyWnd();
    return true;
}

bool BSwapVwManager::HandleReleaseMessage(const plat::PreMsg& message) {
    if (message.message != WM_MV_RELEASE_VIEW)
        return false;
    const int index = static_cast<int>(message.wParam);
    if (!IsValid_(index)) {
        Log(kLogFailure) << "****GLITCH: Can't destroy invalid view " << index << std::endl;
        return true;
    }
    // Leaving view 1 with release and returning before the message arrives erases 1 from the set,
    // so erase finds nothing here and the view stays. The erase runs first, so the record is
    // cleared even when the view is current.
    if (!m_pendingReleases.erase(index) || index == m_current) {
        Log(kLogDetail) << "CSVM: Keeping view " << index << ": it was shown again" << std::endl;
        return true;
    }
    Log(kLogDetail) << "Destroying view " << index << std::endl;
    DeleteView(index);
    return true;
}

bool BSwapVwManager::IsCtrlDown() const {
    // The high bit of the key state means the key is held down.
    return (plat::GetKeyState(plat::VK_CONTROL) & 0x8000) != 0;
}

bool BSwapVwManager::PreTranslateKeys(const plat::PreMsg& message) {
    if (message.message != plat::WM_KEYDOWN ||
        (message.wParam != plat::VK_RETURN && message.wParam != plat::VK_ESCAPE))
        return HandleReleaseMessage(message);
    ISwapVw* screen = GetCurrentScreen();
    if (!screen)
        return false;
    if (message.wParam == plat::VK_RETURN) {
        // Returning false leaves Ctrl+Return to the multiline edit; plain Return there still calls
        // OnOK.
        if (IsMultilineEdit(message.window) && IsEditControl(message.window) && IsCtrlDown())
            return false;
        screen->OnOK();
    } else {
        screen->OnCancel();
    }
    return true;
}
