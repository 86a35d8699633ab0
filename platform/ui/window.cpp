/*
 * Backs plat::Window with Qt widgets while keeping Win32-style messages, styles and coordinates.
 * Create builds a widget, records it in a widget-to-window map and links the window to its parent;
 * WindowWidget then turns Qt events into the window's On... handlers, while commands, timers and
 * close requests pass through HandleMessage. Each window keeps its own rect, style, text, font and
 * cursor, so much of its state can be set or read with no widget present. A widget can go away
 * through DestroyWindow or by Qt deleting it, and the two paths share a flag so that OnDestroy is
 * not run twice. Dialog builds on this with a fixed sequence: create, add controls, centre,
 * initialise, show, then focus. Mouse capture and the key hook are shared by all windows of the
 * process.
 */
#include "platform/ui/window.h"

#include "platform/ui/widget_internal.h"

#include "platform/core/machine.h"
#include "platform/loop/wait_cursor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace plat {

namespace {

// The map is allocated once and never deleted, so a window destroyed during static destruction can
// still look itself up and erase its entry.
std::unordered_map<const QWidget*, Window*>& WidgetMap() {
    static auto* map = new std::unordered_map<const QWidget*, Window*>();
    return *map;
}

// Serial of the window that holds the mouse capture, 0 for none. A serial is resolved again at
// each use, so no pointer to a deleted window is kept.
uint64_t g_captureSerial = 0;
std::function<bool(const PreMsg&)> g_preTranslate;

QRect ToQRect(const CRect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}
CRect FromQRect(const QRect& r) {
    // QRect::right() is left + width - 1, while CRect's right edge is exclusive, so the edge is
    // computed: left 10 and width 5 give right 15, not 14.
    return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

// Offers key presses to the application's hook before any widget sees them.
class PreTranslateFilter : public QObject {
public:
    // Installed on the application object, so it runs before the receiver does. Returning true
    // swallows the event; that happens only when the hook itself returns true for a key press or
    // release.
    bool eventFilter(QObject* obj, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            // A key release (or shortcut check) comes between two presses: a press seen after it is new
            // even if it happens to live at the same address.
            if (event->type() == QEvent::KeyRelease || event->type() == QEvent::ShortcutOverride)
                m_offered = nullptr;
            // A key's release is offered once, where it lands (F12 acts on release).
            if (event->type() == QEvent::KeyRelease && g_preTranslate && obj->isWidgetType() &&
                event != m_releaseOffered && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
                // The pointer is kept only to recognise the same event as it climbs to the
                // parents; it is never dereferenced later.
                m_releaseOffered = event;
                const uint32_t vk = VirtualKeyOf(static_cast<QKeyEvent*>(event)->key());
                if (vk != 0)
                    return g_preTranslate(
                        PreMsg{Window::FromWidget(static_cast<QWidget*>(obj)), WM_KEYUP, vk, 0});
            }
            return false;
        }
        // A new press ends the life of the last release, so a later release that reuses its
        // address is still offered.
        m_releaseOffered = nullptr;
        if (!g_preTranslate || !obj->isWidgetType())
            return false;
        // An ignored key press climbs the parents with the same event object: offer it once only,
        // to its first receiver.
        if (event == m_offered)
            return false;
        // Remembered before the key is translated, so a key without a virtual key is also skipped
        // early when it reaches the parents.
        m_offered = event;
        const uint32_t vk = VirtualKeyOf(static_cast<QKeyEvent*>(event)->key());
        if (vk == 0)
            return false;
        const PreMsg msg{Window::FromWidget(static_cast<QWidget*>(obj)), WM_KEYDOWN, vk, 0};
        return g_preTranslate(msg);
    }

private:
    const QEvent* m_offered = nullptr;
    const QEvent* m_releaseOffered = nullptr;
};

// Does nothing until a QApplication exists. Both SetPreTranslateHook and Window::Create call it,
// so a hook set before the application was made starts working with the first window.
void EnsurePreTranslateFilter() {
    static PreTranslateFilter* filter = nullptr;
    if (filter || !CanCreateWindows())
        return;
    filter = new PreTranslateFilter();
    // The application owns the filter and deletes it at its own end.
    filter->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

} // namespace

uint32_t VirtualKeyOf(int qtKey) {
    // Qt's letter keys are consecutive and the virtual keys of letters and digits equal their
    // ASCII codes: Key_C gives 'A' + 2 = 'C'. The function keys work by the same offset, F5 being
    // VK_F1 + 4.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return static_cast<uint32_t>('A' + (qtKey - Qt::Key_A));
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return static_cast<uint32_t>('0' + (qtKey - Qt::Key_0));
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return VK_F1 + static_cast<uint32_t>(qtKey - Qt::Key_F1);
    switch (qtKey) {
    // Qt tells the main Enter key from the keypad's; both become the one VK_RETURN.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
        return VK_TAB;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    default:
        return 0;
    }
}

// Builds the MK_ mask by or-ing independent bits: the left button held with Shift gives MK_LBUTTON
// | MK_SHIFT. Alt has no bit here and is dropped.
uint32_t MouseFlagsOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    uint32_t f = 0;
    if (buttons & Qt::LeftButton)
        f |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        f |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        f |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier)
        f |= MK_SHIFT;
    if (mods & Qt::ControlModifier)
        f |= MK_CONTROL;
    return f;
}

QFont QFontOf(const Font& font) {
    if (font.impl())
        return font.impl()->font;
    return DefaultQFont();
}

// Run by every Create, so it must stay cheap and repeatable: the font is set once per application
// object, the wait cursor maker once per process, and the screen size is read afresh each time.
void InitUiLayer() {
    if (!CanCreateWindows())
        return;
    static const QApplication* fontSetFor = nullptr;
    if (fontSetFor != qApp) {
        // Native controls then use the same default font as the DCs.
        QApplication::setFont(DefaultQFont());
        fontSetFor = qApp;
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        SetScreenSize(CSize(screen->size().width(), screen->size().height()));
    static bool cursorInstalled = false;
    if (!cursorInstalled) {
        // Each call of the maker yields a new WaitCursor, and the cursor stays up until the last
        // shared pointer to it is gone.
        SetWaitCursorMaker([] { return std::make_shared<WaitCursor>(); });
        cursorInstalled = true;
    }
}

// Reports only the current state of Shift, Control, Alt and the three mouse buttons; any other key
// reads as up. Down is -32768, the 16-bit value with only the top bit (0x8000) set, so callers may
// test either the sign or that bit.
int16_t GetKeyState(uint32_t vk) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 0;
    const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
    const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    bool down = false;
    switch (vk) {
    case VK_SHIFT:
        down = mods & Qt::ShiftModifier;
        break;
    case VK_CONTROL:
        down = mods & Qt::ControlModifier;
        break;
    case VK_MENU:
        down = mods & Qt::AltModifier;
        break;
    case VK_LBUTTON:
        down = buttons & Qt::LeftButton;
        break;
    case VK_RBUTTON:
        down = buttons & Qt::RightButton;
        break;
    case VK_MBUTTON:
        down = buttons & Qt::MiddleButton;
        break;
    default:
        break;
    }
    return down ? static_cast<int16_t>(-32768) : 0;
}

// Widgets need a full QApplication. The cast gives null both when there is no application object
// and when it is a plain QCoreApplication or QGuiApplication, so windowless programs get false.
bool CanCreateWindows() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// A null window, or one without a widget, falls back to the primary screen. The result is empty
// when there is no screen, and it covers the whole screen, task bars included.
CRect MonitorRectOf(const Window* window) {
    if (!CanCreateWindows())
        return {};
    QScreen* screen = nullptr;
    if (window && window->Widget())
        screen = window->Widget()->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? FromQRect(screen->geometry()) : CRect();
}

// Gives the main window's rect only if that is another top-level window, visible and not
// minimised; otherwise the primary screen's area free of task bars. The cast also yields null for
// a main target that is not a Window.
CRect OwnerlessPlacementArea(const Window* self) {
    if (!CanCreateWindows())
        return {};
    const auto* main = dynamic_cast<const Window*>(TheEventLoop().MainTarget());
    if (main && main != self && main->Widget() && main->Widget()->isWindow() && main->Widget()->isVisible() &&
        !main->Widget()->isMinimized())
        return main->GetWindowRect();
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? FromQRect(screen->availableGeometry()) : CRect();
}

// Centres first, then keeps the result on screen: in an area 1000 by 800, a size of 400 by 300
// starts at (300, 250).
CPoint CentredInside(const CRect& area, CSize size) {
    CPoint tl(area.left + (area.Width() - size.cx) / 2, area.top + (area.Height() - size.cy) / 2);
    if (!CanCreateWindows())
        return tl;
    // The screen under the area's centre decides the limits; a centre that lies on no screen uses
    // the primary one.
    QScreen* screen = QGuiApplication::screenAt(QPoint(area.CenterPoint().x, area.CenterPoint().y));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return tl;
    const CRect free = FromQRect(screen->availableGeometry());
    // The left limit is applied last, so it wins when the size does not fit: with a free width of
    // 0 to 1000 and a size of 1200, min gives -200 and max brings it back to 0. The top edge works
    // alike and stays visible.
    tl.x = std::max(free.left, std::min(tl.x, free.right - size.cx));
    tl.y = std::max(free.top, std::min(tl.y, free.bottom - size.cy));
    return tl;
}

// Qt keeps override cursors on a stack, so wait cursors may nest. m_shown records that this object
// pushed one, and the destructor pops only in that case.
WaitCursor::WaitCursor() {
    if (!CanCreateWindows())
        return;
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    m_shown = true;
}

WaitCursor::~WaitCursor() {
    if (m_shown)
        QApplication::restoreOverrideCursor();
}

// Looks only at the top of the override stack; overrideCursor() is null when the stack is empty,
// so it is tested before its shape is read.
bool WaitCursor::IsShown() {
    return CanCreateWindows() && QApplication::overrideCursor() &&
           QApplication::overrideCursor()->shape() == Qt::WaitCursor;
}

// Spans all screens of the virtual desktop, so left and top can be negative when a screen lies
// left of or above the primary one.
CRect VirtualScreenRect() {
    if (!CanCreateWindows() || !QGuiApplication::primaryScreen())
        return {};
    return FromQRect(QGuiApplication::primaryScreen()->virtualGeometry());
}

// An empty function switches the hook off; the filter stays installed and then lets keys through.
void SetPreTranslateHook(std::function<bool(const PreMsg&)> hook) {
    g_preTranslate = std::move(hook);
    EnsurePreTranslateFilter();
}

// ---------------------------------------------------------------------------------------------------

WindowWidget::WindowWidget(Window* owner, QWidget* parent) : QWidget(parent), m_owner(owner) {
    // Without tracking, Qt reports moves only while a button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
}

void WindowWidget::paintEvent(QPaintEvent*) {
    if (!m_owner)
        return;
    QPainter painter(this);
    DC dc(&painter);
    if (m_owner->m_eraseNext) {
        // Cleared before the call, so an erase requested from inside OnEraseBkgnd is kept for the
        // next paint.
        m_owner->m_eraseNext = false;
        m_owner->OnEraseBkgnd(dc);
    }
    m_owner->OnPaint(dc);
}

// Passes the position in the widget's own coordinates together with the buttons and modifiers of
// the event. Buttons other than these three leave the handler null and are dropped.
void WindowWidget::DispatchButton(QMouseEvent* e, MouseHandler left, MouseHandler right,
                                  MouseHandler middle) {
    if (!m_owner)
        return;
    MouseHandler handler = nullptr;
    switch (e->button()) {
    case Qt::LeftButton:
        handler = left;
        break;
    case Qt::RightButton:
        handler = right;
        break;
    case Qt::MiddleButton:
        handler = middle;
        break;
    default:
        break;
    }
    if (handler)
        (m_owner->*handler)(MouseFlagsOf(e->buttons(), e->modifiers()),
                            CPoint(e->position().toPoint().x(), e->position().toPoint().y()));
}

void WindowWidget::mousePressEvent(QMouseEvent* e) {
    DispatchButton(e, &Window::OnLButtonDown, &Window::OnRButtonDown, &Window::OnMButtonDown);
}

// Qt's buttons() no longer holds the button being released, so a lone left release arrives without
// MK_LBUTTON.
void WindowWidget::mouseReleaseEvent(QMouseEvent* e) {
    DispatchButton(e, &Window::OnLButtonUp, &Window::OnRButtonUp, &Window::OnMButtonUp);
}

// Qt sends this in place of the second press, and the base version that would turn it into a press
// is not called. Two quick left clicks therefore give down, up, double click, up; for the middle
// button the second press goes unreported.
void WindowWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    DispatchButton(e, &Window::OnLButtonDblClk, &Window::OnRButtonDblClk, nullptr);
}

void WindowWidget::mouseMoveEvent(QMouseEvent* e) {
    if (m_owner)
        m_owner->OnMouseMove(MouseFlagsOf(e->buttons(), e->modifiers()),
                             CPoint(e->position().toPoint().x(), e->position().toPoint().y()));
}

void WindowWidget::wheelEvent(QWheelEvent* e) {
    if (!m_owner)
        return;
    // The position is relative to the widget, not the screen, and the delta is Qt's vertical angle
    // in eighths of a degree, commonly 120 for one wheel notch.
    const QPoint pt = e->position().toPoint();
    m_owner->OnMouseWheel(MouseFlagsOf(e->buttons(), e->modifiers()), e->angleDelta().y(),
                          CPoint(pt.x(), pt.y()));
}

// One Qt key press becomes an OnKeyDown, if the key has a virtual key, followed by an OnChar for
// each character of its text.
void WindowWidget::keyPressEvent(QKeyEvent* e) {
    if (!m_owner)
        return;
    const uint32_t vk = VirtualKeyOf(e->key());
    const uint32_t repeat = 1;
    // Taken before any handler runs, because m_owner may be deleted by one. The serial detects a
    // deleted Window; a null m_owner detects a Window that still exists but has dropped this
    // widget.
    const uint64_t serial = m_owner->TargetSerial();
    if (vk != 0)
        m_owner->OnKeyDown(vk, repeat, e->isAutoRepeat() ? 0x4000 : 0);
    // The handler may have destroyed the window.
    if (!MessageTarget::FromSerial(serial) || !m_owner)
        return;
    const QString text = e->text();
    // Whole code points are sent, so a character that takes two UTF-16 units reaches OnChar once.
    for (char32_t ch : text.toUcs4()) {
        // The DEL character is not passed on as text; the Delete key is still reported above as
        // VK_DELETE.
        if (ch == 0x7F)
            continue;
        m_owner->OnChar(ch, repeat, 0);
        if (!MessageTarget::FromSerial(serial) || !m_owner)
            return;
    }
}

void WindowWidget::resizeEvent(QResizeEvent*) {
    if (!m_owner)
        return;
    // The stored rect is updated before OnSize, so a handler that reads it sees the new size. The
    // position is left as it was.
    m_owner->m_rect.right = m_owner->m_rect.left + width();
    m_owner->m_rect.bottom = m_owner->m_rect.top + height();
    m_owner->OnSize(width(), height());
}

void WindowWidget::moveEvent(QMoveEvent*) {
    if (!m_owner)
        return;
    const CSize size = m_owner->m_rect.Size();
    m_owner->m_rect = CRect(CPoint(x(), y()), size);
}

// Ignoring the event stops Qt from hiding the widget itself. WM_CLOSE reaches OnClose, which by
// default destroys the window; an override that does nothing keeps it open.
void WindowWidget::closeEvent(QCloseEvent* e) {
    e->ignore();
    if (m_owner)
        m_owner->SendMessage(WM_CLOSE);
}

// ---------------------------------------------------------------------------------------------------

Window::Window() = default;

// Removes every link to this object. The children are not owned: they lose their widgets through
// DestroyWindow, but their objects live on with a null parent.
Window::~Window() {
    DestroyWindow();
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    for (Window* child : m_children)
        child->m_parent = nullptr;
    // DestroyWindow clears the capture only while there is a widget; this covers a window whose
    // widget Qt deleted first.
    if (g_captureSerial == TargetSerial())
        g_captureSerial = 0;
}

// Climbs the parents until a mapped widget is found, so an inner Qt widget of a control resolves
// to the nearest enclosing Window. Null input, or no match, gives null.
Window* Window::FromWidget(const QWidget* widget) {
    const auto& map = WidgetMap();
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        auto it = map.find(w);
        if (it != map.end())
            return it->second;
    }
    return nullptr;
}

// An override can supply a native control instead of the painted widget. A null result makes
// Create fail.
QWidget* Window::CreateNativeWidget(QWidget* parent) {
    return new WindowWidget(this, parent);
}

// Fails if the window already has a widget, if widgets are not possible, or if the given parent
// has no widget yet. After DestroyWindow it can be called again on the same object.
bool Window::Create(Window* parent, const CRect& rect, int id, uint32_t style, const std::string& text) {
    if (m_widget || !CanCreateWindows())
        return false;
    if (parent && !parent->m_widget)
        return false;
    InitUiLayer();
    if (m_parent && m_parent != parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    m_parent = parent;
    // DestroyWindow leaves the window in its parent's list, so creating it again under the same
    // parent must not add it twice.
    if (parent &&
        std::find(parent->m_children.begin(), parent->m_children.end(), this) == parent->m_children.end())
        parent->m_children.push_back(this);
    m_id = id;
    m_style = style;
    m_rect = rect;
    // An empty argument keeps a text set earlier with SetWindowText.
    if (!text.empty() || m_text.empty())
        m_text = text;

    // WS_POPUP wins over WS_CHILD, and a parented window without WS_CHILD is top-level as well;
    // the parent then acts as its owner.
    const bool topLevel = !parent || (style & WS_POPUP) || !(style & WS_CHILD);
    QWidget* w = CreateNativeWidget(parent ? parent->m_widget : nullptr);
    if (!w)
        return false;
    if (topLevel) {
        // No caption means no frame at all. With WS_CAPTION and WS_SYSMENU the title bar buttons
        // are chosen one by one, and Qt::Widget, which is zero, stands for no minimise button. A
        // caption alone leaves the decorations to Qt.
        Qt::WindowFlags flags = parent ? Qt::Dialog : Qt::Window;
        if (!(style & WS_CAPTION))
            flags |= Qt::FramelessWindowHint;
        else if (style & WS_SYSMENU)
            flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                     Qt::WindowCloseButtonHint |
                     ((style & WS_MINIMIZEBOX) ? Qt::WindowMinimizeButtonHint : Qt::Widget);
        w->setWindowFlags(flags);
    }
    m_widget = w;
    WidgetMap()[w] = this;
    // Runs when Qt deletes the widget, for example along with its parent widget. It captures the
    // serial because the Window may be gone by then, and compares w so that an old widget cannot
    // affect a window that has since got a new one.
    QObject::connect(w, &QObject::destroyed, [serial = TargetSerial(), w] {
        auto* self = static_cast<Window*>(MessageTarget::FromSerial(serial));
        if (self && self->m_widget == w)
            self->WidgetGone();
    });
    w->setGeometry(ToQRect(rect));
    if (HasFixedFrame_())
        w->setFixedSize(rect.Width(), rect.Height());
    if (m_font.IsCreated())
        w->setFont(QFontOf(m_font));
    if (style & WS_DISABLED)
        w->setEnabled(false);
    if (m_cursorId != 0)
        SetCursorId(m_cursorId);
    ApplyText();
    m_eraseNext = true;
    // OnCreate can refuse by returning false, and it may also destroy the window or change its
    // style. That is why m_widget is tested again below and m_style is read instead of the
    // argument.
    if (!OnCreate()) {
        DestroyWindow();
        return false;
    }
    if (m_widget && (m_style & WS_VISIBLE))
        w->show();
    else if (m_widget)
        w->hide(); // a hidden child stays hidden when its parent is shown
    EnsurePreTranslateFilter();
    return m_widget != nullptr;
}

// The widget is already being deleted by Qt, so only the bookkeeping is done here. The map entry
// goes first, as m_widget is its key; OnDestroy then sees a window without a widget. The flag
// makes a DestroyWindow call from OnDestroy return at once.
void Window::WidgetGone() {
    WidgetMap().erase(m_widget);
    m_widget = nullptr;
    if (!m_destroying) {
        m_destroying = true;
        OnDestroy();
        m_destroying = false;
    }
}

// Tears down the children first, then tells the window while its widget still exists, then lets
// the widget go. Calling it again, from within OnDestroy or without a widget, does nothing.
void Window::DestroyWindow() {
    if (m_destroying || !m_widget)
        return;
    m_destroying = true;
    // A copy, because a child's OnDestroy may change m_children during the loop.
    const std::vector<Window*> kids = m_children;
    for (Window* child : kids)
        child->DestroyWindow();
    OnDestroy();
    // Read again here, since the handlers above may have led to the widget being deleted, which
    // leaves m_widget null.
    QWidget* w = m_widget;
    m_widget = nullptr;
    if (w) {
        WidgetMap().erase(w);
        // Keeps the destroyed signal from reaching WidgetGone later. Detach then silences the
        // events that can still arrive before the deferred deletion.
        w->disconnect();
        if (auto* ww = dynamic_cast<WindowWidget*>(w))
            ww->Detach();
        if (g_captureSerial == TargetSerial()) {
            w->releaseMouse();
            g_captureSerial = 0;
        }
        w->hide();
        // Later: this may run inside one of the widget's own event handlers.
        w->deleteLater();
    }
    m_style &= ~WS_VISIBLE;
    m_destroying = false;
}

// Searches direct children only; if ids repeat, the one added first wins.
Window* Window::GetDlgItem(int id) const {
    for (Window* child : m_children) {
        if (child->m_id == id)
            return child;
    }
    return nullptr;
}

// Lists the children topmost first. Qt keeps child widgets from bottom to top, so the list is read
// backwards: A, B and C created in that order come out as C, B, A. Children not found that way,
// such as those without a widget, follow in the order they were added.
std::vector<Window*> Window::Children() const {
    std::vector<Window*> out;
    if (m_widget) {
        const QObjectList& kids = m_widget->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            if (!(*it)->isWidgetType())
                continue;
            auto found = WidgetMap().find(static_cast<QWidget*>(*it));
            if (found != WidgetMap().end() && found->second->m_parent == this)
                out.push_back(found->second);
        }
    }
    for (Window* child : m_children) {
        if (std::find(out.begin(), out.end(), child) == out.end())
            out.push_back(child);
    }
    return out;
}

// Covers descendants at any depth. A window is not its own child, and null gives false.
bool Window::IsChild(const Window* w) const {
    for (const Window* p = w ? w->m_parent : nullptr; p; p = p->m_parent) {
        if (p == this)
            return true;
    }
    return false;
}

void Window::ModifyStyle(uint32_t remove, uint32_t add) {
    // Bits are removed before others are added, so a bit named in both ends up set. Only the
    // stored style changes; the widget is not touched.
    m_style = (m_style & ~remove) | add;
}

// The style bit is kept in step even without a widget, because IsWindowVisible then answers from
// it.
void Window::ShowWindow(int cmd) {
    if (cmd == SW_HIDE)
        m_style &= ~WS_VISIBLE;
    else
        m_style |= WS_VISIBLE;
    if (!m_widget)
        return;
    switch (cmd) {
    case SW_HIDE:
        m_widget->hide();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        m_widget->showMinimized();
        break;
    case SW_SHOWMAXIMIZED:
        m_widget->showMaximized();
        break;
    case SW_RESTORE:
        if (m_widget->isWindow())
            m_widget->showNormal();
        else
            m_widget->show();
        break;
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
        // Set for this one show only, so that later shows activate the window as usual.
        m_widget->setAttribute(Qt::WA_ShowWithoutActivating, true);
        m_widget->show();
        m_widget->setAttribute(Qt::WA_ShowWithoutActivating, false);
        break;
    default:
        m_widget->show();
        break;
    }
}

// With a widget, a hidden ancestor also makes this false; without one, only the window's own style
// bit counts.
bool Window::IsWindowVisible() const {
    if (m_widget)
        return m_widget->isVisible();
    return (m_style & WS_VISIBLE) != 0;
}

bool Window::IsIconic() const {
    return m_widget && m_widget->isMinimized();
}

void Window::MoveWindow(const CRect& rect, bool repaint) {
    m_rect = rect;
    if (!m_widget)
        return;
    // The old fixed size would clamp the new geometry, so the limits are moved first.
    if (HasFixedFrame_())
        m_widget->setFixedSize(rect.Width(), rect.Height());
    m_widget->setGeometry(ToQRect(rect));
    if (repaint)
        Invalidate(true);
}

// Each SWP_NO... flag switches off one part, and the stored rect is updated even without a widget.
// With both show and hide flags set, hiding comes last and wins.
bool Window::SetWindowPos(const Window* insertAfter, int x, int y, int cx, int cy, uint32_t flags) {
    if (!(flags & SWP_NOMOVE))
        m_rect = CRect(CPoint(x, y), m_rect.Size());
    if (!(flags & SWP_NOSIZE))
        m_rect = CRect(m_rect.TopLeft(), CSize(cx, cy));
    if (!m_widget)
        return true;
    if (!(flags & SWP_NOMOVE))
        m_widget->move(x, y);
    if (!(flags & SWP_NOSIZE)) {
        if (HasFixedFrame_())
            m_widget->setFixedSize(cx, cy);
        m_widget->resize(cx, cy);
    }
    if (!(flags & SWP_NOZORDER)) {
        // A null insertAfter means the top of the stacking order; otherwise the widget goes
        // directly beneath the given one.
        if (!insertAfter) {
            m_widget->raise();
            if (m_widget->isWindow() && !(flags & SWP_NOACTIVATE))
                m_widget->activateWindow();
        } else if (insertAfter->m_widget) {
            m_widget->stackUnder(insertAfter->m_widget);
        }
    }
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(SW_SHOW);
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(SW_HIDE);
    return true;
}

// In screen coordinates. A top-level window includes its frame, so this can be larger than
// GetClientRect; a child is just its widget's area. Without a widget the stored rect is shifted by
// the parent's client origin.
CRect Window::GetWindowRect() const {
    if (m_widget) {
        if (m_widget->isWindow())
            return FromQRect(m_widget->frameGeometry());
        const QPoint tl = m_widget->mapToGlobal(QPoint(0, 0));
        return CRect(CPoint(tl.x(), tl.y()), CSize(m_widget->width(), m_widget->height()));
    }
    CRect r = m_rect;
    if (m_parent) {
        CPoint origin(0, 0);
        m_parent->ClientToScreen(origin);
        r.OffsetRect(origin);
    }
    return r;
}

CRect Window::GetClientRect() const {
    if (m_widget)
        return CRect(0, 0, m_widget->width(), m_widget->height());
    return CRect(CPoint(0, 0), m_rect.Size());
}

void Window::ClientToScreen(CPoint& p) const {
    if (m_widget) {
        const QPoint g = m_widget->mapToGlobal(QPoint(p.x, p.y));
        p = CPoint(g.x(), g.y());
        return;
    }
    // Without a widget the offsets of the window and its ancestors are added up: in a child at
    // (10, 20) of a parent at (100, 50), the point (1, 1) becomes (111, 71).
    for (const Window* w = this; w; w = w->m_parent)
        p.Offset(w->m_rect.left, w->m_rect.top);
}

void Window::ClientToScreen(CRect& r) const {
    CPoint tl = r.TopLeft();
    ClientToScreen(tl);
    r = CRect(tl, r.Size());
}

// Mapping is a pure shift, so the inverse just subtracts the screen position of the client origin.
void Window::ScreenToClient(CPoint& p) const {
    CPoint origin(0, 0);
    ClientToScreen(origin);
    p -= origin;
}

void Window::ScreenToClient(CRect& r) const {
    CPoint tl = r.TopLeft();
    ScreenToClient(tl);
    r = CRect(tl, r.Size());
}

// Centres on the given window, else on the parent, else on the ownerless placement area. Only the
// last case is kept within the screen; an empty area leaves the window where it is.
void Window::CenterWindow(const Window* alternate) {
    const Window* around = alternate ? alternate : m_parent;
    const CRect area = around ? around->GetWindowRect() : OwnerlessPlacementArea(this);
    if (area.IsRectEmpty())
        return;
    const CSize size = m_widget ? CSize(m_widget->width(), m_widget->height()) : m_rect.Size();
    CPoint tl =
        around ? CPoint(area.left + (area.Width() - size.cx) / 2, area.top + (area.Height() - size.cy) / 2)
               : CentredInside(area, size);
    // A child is placed in its parent's client coordinates.
    if (m_parent && !(m_widget && m_widget->isWindow()))
        m_parent->ScreenToClient(tl);
    // The zero size is ignored because of SWP_NOSIZE, and SWP_NOZORDER keeps the null insertAfter
    // from raising the window.
    SetWindowPos(nullptr, tl.x, tl.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Window::EnableWindow(bool enable) {
    if (enable)
        m_style &= ~WS_DISABLED;
    else
        m_style |= WS_DISABLED;
    if (m_widget)
        m_widget->setEnabled(enable);
}

// With a widget, a disabled ancestor also counts as disabled; without one only the own style bit
// is read.
bool Window::IsWindowEnabled() const {
    return m_widget ? m_widget->isEnabled() : !(m_style & WS_DISABLED);
}

void Window::SetFocus() {
    if (m_widget) {
        // The changed policy remains, so from then on a click can also focus the widget.
        if (m_widget->focusPolicy() == Qt::NoFocus)
            m_widget->setFocusPolicy(Qt::ClickFocus);
        m_widget->setFocus(Qt::OtherFocusReason);
    }
}

Window* Window::GetFocus() {
    if (!CanCreateWindows())
        return nullptr;
    return FromWidget(QApplication::focusWidget());
}

void Window::SetCapture() {
    if (!m_widget)
        return;
    // The previous holder releases its grab first, so that only one window has the mouse.
    if (Window* old = GetCapture(); old && old != this && old->m_widget)
        old->m_widget->releaseMouse();
    m_widget->grabMouse();
    g_captureSerial = TargetSerial();
}

// Releases whichever window holds the capture, even if it is not this one.
void Window::ReleaseCapture() {
    auto* w = static_cast<Window*>(MessageTarget::FromSerial(g_captureSerial));
    if (w && w->m_widget)
        w->m_widget->releaseMouse();
    g_captureSerial = 0;
}

Window* Window::GetCapture() {
    return static_cast<Window*>(MessageTarget::FromSerial(g_captureSerial));
}

void Window::SetForegroundWindow() {
    if (!m_widget)
        return;
    QWidget* top = m_widget->window();
    top->raise();
    top->activateWindow();
}

void Window::Invalidate(bool erase) {
    InvalidateRect(nullptr, erase);
}

void Window::InvalidateRect(const CRect* rect, bool erase) {
    // The request stays until the next paint: Invalidate(true) followed by Invalidate(false) still
    // erases. It is recorded without a widget too.
    if (erase)
        m_eraseNext = true;
    if (!m_widget)
        return;
    if (rect)
        m_widget->update(ToQRect(*rect));
    else
        m_widget->update();
}

// Paints before returning, whereas Invalidate only schedules a paint.
void Window::UpdateWindow() {
    if (m_widget && m_widget->isVisible())
        m_widget->repaint();
}

void Window::SetWindowText(const std::string& text) {
    m_text = text;
    if (m_widget)
        ApplyText();
}

std::string Window::GetWindowText() const {
    return m_text;
}

// A top-level window shows its text in the title bar; a child has to draw it, so it is repainted.
void Window::ApplyText() {
    if (!m_widget)
        return;
    if (m_widget->isWindow())
        m_widget->setWindowTitle(QString::fromStdString(m_text));
    else
        m_widget->update();
}

void Window::SetFont(const Font& font) {
    m_font = font;
    if (m_widget)
        m_widget->setFont(QFontOf(font));
}

void Window::SetBackgroundColor(COLORREF c) {
    // Used at the next erase; nothing is repainted here.
    m_background = c;
}

void Window::SetCursorId(int id) {
    // Remembered without a widget and applied by Create. An id with no registered cursor makes the
    // widget fall back to its parent's cursor.
    m_cursorId = id;
    if (!m_widget)
        return;
    if (const QCursor* c = CursorById(id))
        m_widget->setCursor(*c);
    else
        m_widget->unsetCursor();
}

TimerId Window::SetTimer(TimerId id, uint32_t elapseMs, TimerProc proc) {
    return TheEventLoop().SetTimer(this, id, elapseMs, std::move(proc));
}

bool Window::KillTimer(TimerId id) {
    return TheEventLoop().KillTimer(this, id);
}

bool Window::PostMessage(MsgId msg, WPARAM wParam, LPARAM lParam) {
    return TheEventLoop().Post(this, msg, wParam, lParam);
}

// Runs the handler at once and returns its result, unlike PostMessage, which hands the message to
// the event loop.
LRESULT Window::SendMessage(MsgId msg, WPARAM wParam, LPARAM lParam) {
    return HandleMessage(msg, wParam, lParam);
}

LRESULT Window::HandleMessage(MsgId msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_TIMER:
        OnTimer(wParam);
        return 0;
    case WM_COMMAND:
        // The result is 0 when the command was handled and 1 when it was not.
        return OnCommand(wParam, lParam) ? 0 : 1;
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<uint32_t>(wParam), 1, 0);
        return 0;
    case WM_CHAR:
        OnChar(static_cast<uint32_t>(wParam), 1, 0);
        return 0;
    case WM_VSCROLL:
        OnVScroll(LOWORD(wParam), HIWORD(wParam));
        return 0;
    default:
        return 0;
    }
}

void Window::RenderInto(ImageDC& dc) {
    if (!m_widget || !dc.Painter())
        return;
    // Forces the background to be filled as well, since the target holds nothing of an earlier
    // paint.
    m_eraseNext = true;
    m_widget->render(dc.Painter(), QPoint(0, 0), QRegion(),
                     QWidget::DrawWindowBackground | QWidget::DrawChildren);
}

// The control itself reacts first, then its parent gets WM_COMMAND with the id in the low word,
// the code in the high word and this window in lParam. Id 5 with code 2 travels as 0x00020005; ids
// are cut to 16 bits.
void Window::NotifyParent(uint16_t code) {
    OnReflect(code);
    if (m_parent)
        m_parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<uint16_t>(m_id), code),
                              reinterpret_cast<LPARAM>(this));
}

void Window::OnPaint(DC&) {}
void Window::OnReflect(uint16_t) {}
void Window::OnVScroll(uint16_t, int) {}

// CLR_NONE means no fill, leaving whatever Qt has put there.
bool Window::OnEraseBkgnd(DC& dc) {
    if (m_background != CLR_NONE)
        dc.FillSolidRect(GetClientRect(), m_background);
    return true;
}

void Window::OnSize(int, int) {}
void Window::OnLButtonDown(uint32_t, CPoint) {}
void Window::OnLButtonUp(uint32_t, CPoint) {}
void Window::OnLButtonDblClk(uint32_t, CPoint) {}
void Window::OnRButtonDown(uint32_t, CPoint) {}
void Window::OnRButtonUp(uint32_t, CPoint) {}
void Window::OnRButtonDblClk(uint32_t, CPoint) {}
void Window::OnMButtonDown(uint32_t, CPoint) {}
void Window::OnMButtonUp(uint32_t, CPoint) {}
void Window::OnMouseMove(uint32_t, CPoint) {}
void Window::OnMouseWheel(uint32_t, int, CPoint) {}
void Window::OnKeyDown(uint32_t, uint32_t, uint32_t) {}
void Window::OnChar(uint32_t, uint32_t, uint32_t) {}
void Window::OnTimer(TimerId) {}
bool Window::OnCommand(WPARAM, LPARAM) {
    return false;
}
void Window::OnClose() {
    DestroyWindow();
}

// ---------------------------------------------------------------------------------------------------

Dialog::Dialog(Window* parent, CSize size, bool caption)
    : m_owner(parent), m_size(size), m_caption(caption) {}

// Called while the object is still a Dialog, so that Dialog::OnDestroy can run; from ~Window a
// virtual call would no longer reach it.
Dialog::~Dialog() {
    DestroyWindow();
}

// Shared by the modal and modeless paths. The dialog is filled, centred and initialised while
// hidden, so it first appears complete and in place. A dialog that already exists is left as it is
// and counts as success.
bool Dialog::Build(Window* parent, bool modal) {
    if (IsCreated())
        return true;
    uint32_t style = WS_POPUP | (m_caption ? WS_CAPTION : 0);
    // A dialog without a title of its own is titled as the window it belongs to (its owner's top-level
    // window, else the program's main window): the window lists and task bars name it.
    std::string title = GetWindowText();
    if (title.empty()) {
        const Window* top = parent;
        // Climbs from a control to the window that contains it, stopping at the first popup,
        // non-child or parentless window.
        while (top && top->GetParent() && (top->GetStyle() & WS_CHILD) && !(top->GetStyle() & WS_POPUP))
            top = top->GetParent();
        if (!top)
            top = dynamic_cast<const Window*>(TheEventLoop().MainTarget());
        if (top && top != this)
            title = top->GetWindowText();
    }
    if (!Create(parent, CRect(CPoint(0, 0), m_size), GetDlgCtrlID(), style, title))
        return false;
    Widget()->setFocusPolicy(Qt::StrongFocus);
    // Modality has to be set before the widget is shown to take effect.
    if (modal)
        Widget()->setWindowModality(Qt::ApplicationModal);
    CreateControls();
    CenterWindow();
    // False means OnInitDialog has placed the focus itself. It may also have destroyed the dialog,
    // hence the check that follows.
    const bool focusDefault = OnInitDialog();
    if (!IsCreated())
        return false;
    ShowWindow(SW_SHOW);
    if (focusDefault) {
        // The first enabled child that takes the focus gets it, as a dialog does.
        for (Window* child : Children()) {
            if (child->IsCreated() && child->IsWindowEnabled() &&
                child->Widget()->focusPolicy() != Qt::NoFocus) {
                child->SetFocus();
                break;
            }
        }
    }
    return IsCreated();
}

bool Dialog::CreateModeless(Window* parent) {
    // Set before Build, so that EndDialog called during initialisation already treats the dialog
    // as modeless.
    m_modeless = true;
    return Build(parent ? parent : m_owner, false);
}

// Builds the window with the owner given at construction; false means it could not be built or was
// closed during initialisation.
bool Dialog::OnEnterModal() {
    m_modeless = false;
    if (!CanCreateWindows())
        return false;
    return Build(m_owner, true);
}

void Dialog::OnLeaveModal() {
    DestroyWindow();
}

// A modeless dialog is only hidden and keeps its window and controls. A modal one is destroyed in
// OnLeaveModal.
void Dialog::EndDialog(intptr_t result) {
    LoopModal::EndDialog(result);
    if (m_modeless)
        ShowWindow(SW_HIDE);
}

LRESULT Dialog::HandleMessage(MsgId msg, WPARAM wParam, LPARAM lParam) {
    return Window::HandleMessage(msg, wParam, lParam);
}

// Only button clicks are considered: the code is in the high word and the button id in the low
// word. Other commands return false, so the sender gets 1 from HandleMessage.
bool Dialog::OnCommand(WPARAM wParam, LPARAM) {
    if (HIWORD(wParam) != BN_CLICKED)
        return false;
    switch (LOWORD(wParam)) {
    case IDOK_:
        OnOK();
        return true;
    case IDCANCEL_:
        OnCancel();
        return true;
    default:
        return false;
    }
}

// Ends with -1 only if no end was requested yet, so a result already given to EndDialog survives
// the DestroyWindow in OnLeaveModal.
void Dialog::OnDestroy() {
    // A modal dialog whose window goes away stops waiting.
    if (IsModalRunning() && !EndRequested())
        LoopModal::EndDialog(-1);
}

// Return and Escape are turned into clicks on IDOK_ and IDCANCEL_, so they take the same path
// through OnCommand as the buttons, even if the dialog has no such buttons.
void Dialog::OnKeyDown(uint32_t vk, uint32_t, uint32_t) {
    if (vk == VK_RETURN)
        HandleMessage(WM_COMMAND, MAKEWPARAM(IDOK_, BN_CLICKED), 0);
    else if (vk == VK_ESCAPE)
        HandleMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL_, BN_CLICKED), 0);
}

} // namespace plat
