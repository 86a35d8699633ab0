// The Qt side of the platform: the event loop, the message-box presenter, file and colour dialogs,
// menus and cursors.
#pragma once

#include "platform/core/geometry.h"
#include "platform/loop/event_loop.h"
#include "platform/loop/presenter.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat {

class Window;

// EventLoop over the Qt event loop. Needs a QCoreApplication (QApplication for windows).
class QtEventLoop : public EventLoop {
public:
    QtEventLoop();
    ~QtEventLoop() override;

    bool Post(MessageTarget* target, MsgId msg, WPARAM wParam = 0, LPARAM lParam = 0) override;
    TimerId SetTimer(MessageTarget* target, TimerId id, uint32_t elapseMs, TimerProc proc = {}) override;
    bool KillTimer(MessageTarget* target, TimerId id) override;
    bool RunUntil(const std::function<bool()>& done, int64_t timeoutMs = -1) override;
    int64_t NowMs() const override;
    void PostQuit(int exitCode) override;

    struct Impl;

protected:
    void ProcessPending() override;

private:
    std::unique_ptr<Impl> m_impl;
};

// The program's presenter. The application box goes to the app-box handler when one is installed and
// it takes the style (the program's message dialog takes MB_OK and MB_YESNO); otherwise, and for the
// plain box, a Qt message box with the text as plain text.
class QtPresenter : public MessagePresenter {
public:
    QtPresenter();
    ~QtPresenter() override;
    int AppBox(const std::string& text, uint32_t style) override;
    int PlainBox(const std::string& text, const std::string& caption, uint32_t style) override;
    void Beep(uint32_t type) override;

    // Answers nullopt for a style it does not show.
    using AppBoxHandler = std::function<std::optional<int>(const std::string& text, uint32_t style)>;
    void SetAppBoxHandler(AppBoxHandler h) { m_appBox = std::move(h); }
    // Caption of application boxes.
    void SetAppTitle(const std::string& title) { m_appTitle = title; }
    // Called with the box's widget once it is open (tests press its buttons from here).
    void SetOnOpen(std::function<void(void* qmessagebox)> f) { m_onOpen = std::move(f); }

private:
    AppBoxHandler m_appBox;
    std::string m_appTitle = "Orbhold";
    std::function<void(void*)> m_onOpen;
};

// A non-native file dialog, run modally on the event loop. Filters are "Text|pattern;pattern|...".
class FileDialog {
public:
    enum class Mode { Open, OpenMany, Save, Folder };
    FileDialog(Mode mode, const std::string& title, const std::string& initialDir, const std::string& filter,
               const std::string& defaultExt = {});
    ~FileDialog();

    // The chosen file must exist (open).
    void SetMustExist(bool on) { m_mustExist = on; }
    // An extra push button, below the file list or (inButtonBox) among the standard buttons; its handler runs
    // while the dialog is open.
    void AddButton(int id, const std::string& text, std::function<void(FileDialog&)> onClick,
                   bool inButtonBox = false);
    // Hides the Cancel button (at once when the dialog is open).
    void HideCancel();
    // A shown button's rectangle in the dialog (IDOK, IDCANCEL or an extra button's id); nullopt when the
    // dialog is not open or the button is missing or hidden.
    std::optional<CRect> ButtonRect(int id) const;
    // Runs once the dialog is shown (posting a message from here is the usual use).
    void SetOnInit(std::function<void(FileDialog&)> f) { m_onInit = std::move(f); }
    // Puts a name into the file-name field; callable while the dialog is open.
    void SetFileName(const std::string& name);
    // The folder an open dialog shows; empty when it is not open.
    std::string Folder() const;
    // Ends an open dialog from outside.
    void Close(int result);

    // IDOK or IDCANCEL (-1 when no dialog can be shown).
    int DoModal(Window* parent = nullptr);
    std::string GetPathName() const { return m_paths.empty() ? std::string() : m_paths.front(); }
    const std::vector<std::string>& GetPathNames() const { return m_paths; }
    bool IsOpen() const { return m_open != nullptr; }
    // The Qt dialog while open (QFileDialog*).
    void* NativeDialog() const { return m_open; }

private:
    struct Extra {
        int id;
        std::string text;
        std::function<void(FileDialog&)> onClick;
        bool inButtonBox;
    };
    Mode m_mode;
    std::string m_title, m_initialDir, m_filter, m_defaultExt, m_pendingName;
    bool m_mustExist = true, m_hideCancel = false;
    std::vector<Extra> m_extras;
    std::function<void(FileDialog&)> m_onInit;
    std::vector<std::string> m_paths;
    void* m_open = nullptr;
};

// The colour dialog, fully open; nullopt when cancelled.
std::optional<COLORREF> ChooseColor(COLORREF initial, Window* parent = nullptr);

// A pop-up menu of commands.
class PopupMenu {
public:
    void AppendItem(int id, const std::string& text, bool enabled = true, bool checked = false);
    void AppendSeparator();
    // Shows the menu at a screen point; the chosen id goes to the owner as WM_COMMAND (when an owner is
    // given) and is answered; 0 when nothing was chosen.
    int Track(CPoint screenPos, Window* owner);
    size_t ItemCount() const { return m_items.size(); }

private:
    struct Item {
        int id;
        std::string text;
        bool enabled, checked;
    };
    std::vector<Item> m_items;
};

// Cursors by resource id, loaded from picture files (the top-left pixel's colour shows as transparent); hot
// spot in pixels.
bool RegisterCursor(int id, const std::string& file, CPoint hotSpot);
bool HasCursor(int id);

} // namespace plat
