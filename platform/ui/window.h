// Windows and dialogs. A plat::Window is a C++ object first: its position, size, text, id and flags live
// in the object, and its Qt widget exists only between Create and DestroyWindow. Without a widget the
// drawing and input handlers are simply never called. No Qt types in this header.
#pragma once

#include "platform/core/geometry.h"
#include "platform/loop/event_loop.h"
#include "platform/loop/modal.h"
#include "platform/ui/dc.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace plat {

// Mouse key flags.
constexpr uint32_t MK_LBUTTON = 0x0001;
constexpr uint32_t MK_RBUTTON = 0x0002;
constexpr uint32_t MK_SHIFT = 0x0004;
constexpr uint32_t MK_CONTROL = 0x0008;
constexpr uint32_t MK_MBUTTON = 0x0010;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

// SetWindowPos flags.
constexpr uint32_t SWP_NOSIZE = 0x0001;
constexpr uint32_t SWP_NOMOVE = 0x0002;
constexpr uint32_t SWP_NOZORDER = 0x0004;
constexpr uint32_t SWP_NOACTIVATE = 0x0010;
constexpr uint32_t SWP_SHOWWINDOW = 0x0040;
constexpr uint32_t SWP_HIDEWINDOW = 0x0080;

// Styles that the code reads or sets.
constexpr uint32_t WS_POPUP = 0x80000000;
constexpr uint32_t WS_CHILD = 0x40000000;
constexpr uint32_t WS_VISIBLE = 0x10000000;
constexpr uint32_t WS_DISABLED = 0x08000000;
constexpr uint32_t WS_CAPTION = 0x00C00000;
// With a caption: a top-level window with its system menu (and close button) and, with WS_MINIMIZEBOX, a
// minimise button; it has no maximise button and no sizing border, it keeps the size it is given.
constexpr uint32_t WS_SYSMENU = 0x00080000;
constexpr uint32_t WS_MINIMIZEBOX = 0x00020000;
constexpr uint32_t WS_VSCROLL = 0x00200000;
constexpr uint32_t ES_MULTILINE = 0x0004;
constexpr uint32_t ES_PASSWORD = 0x0020;
constexpr uint32_t ES_AUTOHSCROLL = 0x0080;
constexpr uint32_t ES_READONLY = 0x0800;
constexpr uint32_t ES_WANTRETURN = 0x1000;
constexpr uint32_t CBS_DROPDOWN = 0x0002;
constexpr uint32_t CBS_DROPDOWNLIST = 0x0003;
constexpr uint32_t BS_OWNERDRAW = 0x000B;

// Virtual keys besides VK_RETURN and VK_ESCAPE (event_loop.h); letters and digits are their ASCII codes.
constexpr uint32_t VK_LBUTTON = 0x01;
constexpr uint32_t VK_RBUTTON = 0x02;
constexpr uint32_t VK_MBUTTON = 0x04;
constexpr uint32_t VK_BACK = 0x08;
constexpr uint32_t VK_TAB = 0x09;
constexpr uint32_t VK_SHIFT = 0x10;
constexpr uint32_t VK_CONTROL = 0x11;
constexpr uint32_t VK_MENU = 0x12;
constexpr uint32_t VK_SPACE = 0x20;
constexpr uint32_t VK_PRIOR = 0x21;
constexpr uint32_t VK_NEXT = 0x22;
constexpr uint32_t VK_END = 0x23;
constexpr uint32_t VK_HOME = 0x24;
constexpr uint32_t VK_LEFT = 0x25;
constexpr uint32_t VK_UP = 0x26;
constexpr uint32_t VK_RIGHT = 0x27;
constexpr uint32_t VK_DOWN = 0x28;
constexpr uint32_t VK_INSERT = 0x2D;
constexpr uint32_t VK_DELETE = 0x2E;
constexpr uint32_t VK_F1 = 0x70;
constexpr uint32_t VK_F12 = 0x7B;

// Control notifications (high word of WM_COMMAND's wParam).
constexpr uint16_t BN_CLICKED = 0;
constexpr uint16_t LBN_SELCHANGE = 1;
constexpr uint16_t LBN_DBLCLK = 2;
constexpr uint16_t CBN_SELCHANGE = 1;
constexpr uint16_t CBN_EDITCHANGE = 5;
constexpr uint16_t EN_CHANGE = 0x0300;

// Vertical scrolling of a control's contents (WM_VSCROLL: LOWORD(wParam) the request, HIWORD the position).
constexpr MsgId WM_VSCROLL = 0x0115;
constexpr uint16_t SB_THUMBPOSITION = 4;

// High bit set while the key or mouse button is down (modifiers and mouse buttons only).
int16_t GetKeyState(uint32_t vk);
// True when a Qt application with widgets exists (windows can be created).
bool CanCreateWindows();
// With a Qt application: makes the default font the application's and tells platform/core the screen size
// (GetScreenSize). The Qt event loop and window creation call it; calling it again refreshes the size.
void InitUiLayer();
// The full rectangle of the monitor nearest to the window (null: the primary monitor), and of the whole
// virtual desktop; empty without a display.
CRect MonitorRectOf(const class Window* window);
CRect VirtualScreenRect();
// Where a top-level window without an owner is centred (a box, a dialog): over the program's main window
// when it is shown and is not the window itself, else the primary screen's free area; empty without a
// display. A box centred on the screen would stand half outside a window that is not in the middle.
CRect OwnerlessPlacementArea(const class Window* self);
// The top-left that centres a window of that size on the area, moved back into the area's screen.
CPoint CentredInside(const CRect& area, CSize size);

// The wait cursor over the whole application while the object lives; the previous cursor comes back
// when it goes, on every path. Nothing without windows.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    // Whether a wait cursor is shown now.
    static bool IsShown();

private:
    bool m_shown = false;
};

class Window : public MessageTarget {
public:
    Window();
    ~Window() override;

    // Creates the widget. parent null: a top-level window whose rect is in screen coordinates; else a
    // child at rect in the parent's client coordinates. A parent without a widget fails.
    bool Create(Window* parent, const CRect& rect, int id = 0, uint32_t style = WS_CHILD | WS_VISIBLE,
                const std::string& text = {});
    // Destroys the widget (children first); OnDestroy runs once. The object stays usable.
    void DestroyWindow();
    bool IsCreated() const { return m_widget != nullptr; }
    QWidget* Widget() const { return m_widget; }
    // The window whose widget is this one or the nearest ancestor of it.
    static Window* FromWidget(const QWidget* widget);

    Window* GetParent() const { return m_parent; }
    int GetDlgCtrlID() const { return m_id; }
    void SetDlgCtrlID(int id) { m_id = id; }
    // The direct child with the id, or null.
    Window* GetDlgItem(int id) const;
    // Direct children, top of the stacking order first.
    std::vector<Window*> Children() const;
    bool IsChild(const Window* w) const; // a descendant
    uint32_t GetStyle() const { return m_style; }
    void ModifyStyle(uint32_t remove, uint32_t add);
    // The native class name ("Edit" for edits, "Button", "ListBox" ...); "" for plain windows.
    virtual std::string GetClassName() const { return {}; }

    void ShowWindow(int cmd);
    bool IsWindowVisible() const;
    bool IsIconic() const;
    void MoveWindow(const CRect& rect, bool repaint = true);
    // insertAfter null: the top of the stacking order.
    bool SetWindowPos(const Window* insertAfter, int x, int y, int cx, int cy, uint32_t flags);
    // Screen coordinates, frame included (top-level) / client area in client coordinates.
    CRect GetWindowRect() const;
    CRect GetClientRect() const;
    void ClientToScreen(CPoint& p) const;
    void ClientToScreen(CRect& r) const;
    void ScreenToClient(CPoint& p) const;
    void ScreenToClient(CRect& r) const;
    // Centres on the parent (or the given window), or for a top-level without one where
    // OwnerlessPlacementArea says.
    void CenterWindow(const Window* alternate = nullptr);

    void EnableWindow(bool enable);
    bool IsWindowEnabled() const;
    void SetFocus();
    static Window* GetFocus();
    void SetCapture();
    static void ReleaseCapture();
    static Window* GetCapture();
    void SetForegroundWindow();

    // Marks for repainting; with erase the background is filled before OnPaint.
    void Invalidate(bool erase = true);
    void InvalidateRect(const CRect* rect, bool erase = true);
    // Paints the invalid part now.
    void UpdateWindow();

    void SetWindowText(const std::string& text);
    std::string GetWindowText() const;
    int GetWindowTextLength() const { return static_cast<int>(GetWindowText().size()); }
    void SetFont(const Font& font);
    const Font& GetFont() const { return m_font; }
    // Background used when erasing (CLR_NONE: none).
    void SetBackgroundColor(COLORREF c);
    // Cursor by resource id (RegisterCursor); 0: the arrow.
    void SetCursorId(int id);

    // On the installed event loop, with this window as the target.
    TimerId SetTimer(TimerId id, uint32_t elapseMs, TimerProc proc = {});
    bool KillTimer(TimerId id);
    bool PostMessage(MsgId msg, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT SendMessage(MsgId msg, WPARAM wParam = 0, LPARAM lParam = 0);

    // Dispatches WM_TIMER, WM_COMMAND, WM_CLOSE, WM_KEYDOWN and WM_CHAR to the handlers; subclasses
    // handle their numbered messages and call this for the rest.
    LRESULT HandleMessage(MsgId msg, WPARAM wParam, LPARAM lParam) override;

    // Renders the window (and its children) into an image DC at the DC's origin.
    void RenderInto(ImageDC& dc);

protected:
    virtual bool OnCreate() { return true; }
    virtual void OnDestroy() {}
    virtual void OnPaint(DC& dc);
    // Called before OnPaint after an invalidate with erase; answer true when done.
    virtual bool OnEraseBkgnd(DC& dc);
    virtual void OnSize(int cx, int cy);
    virtual void OnLButtonDown(uint32_t flags, CPoint pt);
    virtual void OnLButtonUp(uint32_t flags, CPoint pt);
    virtual void OnLButtonDblClk(uint32_t flags, CPoint pt);
    virtual void OnRButtonDown(uint32_t flags, CPoint pt);
    virtual void OnRButtonUp(uint32_t flags, CPoint pt);
    virtual void OnRButtonDblClk(uint32_t flags, CPoint pt);
    virtual void OnMButtonDown(uint32_t flags, CPoint pt);
    virtual void OnMButtonUp(uint32_t flags, CPoint pt);
    virtual void OnMouseMove(uint32_t flags, CPoint pt);
    // The wheel: delta in 120ths of a notch, positive away from the user; pt in client coordinates.
    virtual void OnMouseWheel(uint32_t flags, int delta, CPoint pt);
    virtual void OnKeyDown(uint32_t vk, uint32_t repeat, uint32_t flags);
    virtual void OnChar(uint32_t ch, uint32_t repeat, uint32_t flags);
    virtual void OnTimer(TimerId id);
    // After the contents scrolled (the control has already moved them).
    virtual void OnVScroll(uint16_t code, int pos);
    // WM_COMMAND: LOWORD(wParam) control id, HIWORD notification; lParam the control (Window*).
    virtual bool OnCommand(WPARAM wParam, LPARAM lParam);
    virtual void OnClose();

    // Controls make their own widget; the default is a plain painted widget.
    virtual QWidget* CreateNativeWidget(QWidget* parent);
    // Tells the parent: WM_COMMAND (id, code) with this control, after the control's own OnReflect.
    void NotifyParent(uint16_t code);
    // A notification this control sends to its parent, seen by the control first.
    virtual void OnReflect(uint16_t code);
    // Pushes the stored text to the widget (title, caption, contents).
    virtual void ApplyText();
    // Stores text that came from the widget (typing) without pushing it back.
    void StoreText(const std::string& text) { m_text = text; }

private:
    friend class WindowWidget;
    friend struct WindowAccess;
    void WidgetGone();
    // A captioned top-level window with its system menu: the size it is given, no sizing border.
    bool HasFixedFrame_() const {
        return (m_style & WS_CAPTION) && (m_style & WS_SYSMENU) &&
               (!m_parent || (m_style & WS_POPUP) || !(m_style & WS_CHILD));
    }

    QWidget* m_widget = nullptr;
    Window* m_parent = nullptr;
    std::vector<Window*> m_children;
    int m_id = 0;
    uint32_t m_style = 0;
    CRect m_rect;
    std::string m_text;
    Font m_font;
    COLORREF m_background = CLR_NONE;
    int m_cursorId = 0;
    bool m_eraseNext = false;
    bool m_destroying = false;
};

// Key and mouse messages offered to the application before any window sees them (the swap-view
// manager routes Enter and Escape this way). window: the window the key is for (focus), may be null.
struct PreMsg {
    Window* window;
    MsgId message; // WM_KEYDOWN or WM_KEYUP
    WPARAM wParam; // virtual key
    LPARAM lParam;
};
// Answer true to swallow the message. Null removes the hook.
void SetPreTranslateHook(std::function<bool(const PreMsg&)> hook);

// A dialog: a window with a layout built in code (controls keep their ids) and a modal loop on the
// event loop. Enter runs OnOK and Escape OnCancel unless a control takes the key.
class Dialog : public Window, public LoopModal {
public:
    // size: client size in pixels; caption: with a title bar.
    explicit Dialog(Window* parent = nullptr, CSize size = {}, bool caption = false);
    ~Dialog() override;

    // Modeless: creates and shows it.
    bool CreateModeless(Window* parent = nullptr);
    // Modal: EndDialog stops the loop; the window is destroyed afterwards (as DoModal returns).
    using LoopModal::DoModal;
    // Modeless dialogs are hidden by EndDialog.
    void EndDialog(intptr_t result) override;
    void SetDialogSize(CSize size) { m_size = size; }

    LRESULT HandleMessage(MsgId msg, WPARAM wParam, LPARAM lParam) override;

protected:
    // Builds the layout: child controls with their ids and pixel rectangles.
    virtual void CreateControls() {}
    virtual bool OnInitDialog() { return true; }
    virtual void OnOK() { EndDialog(IDOK_); }
    virtual void OnCancel() { EndDialog(IDCANCEL_); }
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnClose() override { OnCancel(); }
    void OnDestroy() override;
    void OnKeyDown(uint32_t vk, uint32_t repeat, uint32_t flags) override;

    bool OnEnterModal() override;
    void OnLeaveModal() override;

private:
    static constexpr intptr_t IDOK_ = 1;
    static constexpr intptr_t IDCANCEL_ = 2;
    bool Build(Window* parent, bool modal);

    Window* m_owner;
    CSize m_size;
    bool m_caption;
    bool m_modeless = false;
};

} // namespace plat
