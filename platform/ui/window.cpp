#include "platform/ui/window.h"

#include "platform/ui/widget_internal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <unordered_map>

namespace plat {

namespace {

std::unordered_map<const QWidget*, Window*>& WidgetMap() {
    static auto* map = new std::unordered_map<const QWidget*, Window*>();
    return *map;
}

uint64_t g_captureSerial = 0;
std::function<bool(const PreMsg&)> g_preTranslate;

QRect ToQRect(const CRect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}
CRect FromQRect(const QRect& r) {
    return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

// Offers key presses to the application's hook before any widget sees them.
class PreTranslateFilter : public QObject {
public:
    bool eventFilter(QObject* obj, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            // A key release (or shortcut check) comes between two presses: a press seen after it is new
            // even if it happens to live at the same address.
            if (event->type() == QEvent::KeyRelease || event->type() == QEvent::ShortcutOverride)
                offered_ = nullptr;
            return false;
        }
        if (!g_preTranslate || !obj->isWidgetType())
            return false;
        // An ignored key press climbs the parents with the same event object: offer it once only,
        // to its first receiver.
        if (event == offered_)
            return false;
        offered_ = event;
        const uint32_t vk = VirtualKeyOf(static_cast<QKeyEvent*>(event)->key());
        if (vk == 0)
            return false;
        const PreMsg msg{Window::FromWidget(static_cast<QWidget*>(obj)), WM_KEYDOWN, vk, 0};
        return g_preTranslate(msg);
    }

private:
    const QEvent* offered_ = nullptr;
};

void EnsurePreTranslateFilter() {
    static PreTranslateFilter* filter = nullptr;
    if (filter || !CanCreateWindows())
        return;
    filter = new PreTranslateFilter();
    filter->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

} // namespace

uint32_t VirtualKeyOf(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return static_cast<uint32_t>('A' + (qtKey - Qt::Key_A));
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return static_cast<uint32_t>('0' + (qtKey - Qt::Key_0));
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return VK_F1 + static_cast<uint32_t>(qtKey - Qt::Key_F1);
    switch (qtKey) {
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
    return QApplication::font();
}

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

bool CanCreateWindows() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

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

CRect VirtualScreenRect() {
    if (!CanCreateWindows() || !QGuiApplication::primaryScreen())
        return {};
    return FromQRect(QGuiApplication::primaryScreen()->virtualGeometry());
}

void SetPreTranslateHook(std::function<bool(const PreMsg&)> hook) {
    g_preTranslate = std::move(hook);
    EnsurePreTranslateFilter();
}

// ---------------------------------------------------------------------------------------------------

WindowWidget::WindowWidget(Window* owner, QWidget* parent) : QWidget(parent), owner_(owner) {
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
}

void WindowWidget::paintEvent(QPaintEvent*) {
    if (!owner_)
        return;
    QPainter painter(this);
    DC dc(&painter);
    if (owner_->eraseNext_) {
        owner_->eraseNext_ = false;
        owner_->OnEraseBkgnd(dc);
    }
    owner_->OnPaint(dc);
}

void WindowWidget::DispatchButton(QMouseEvent* e, MouseHandler left, MouseHandler right,
                                  MouseHandler middle) {
    if (!owner_)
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
        (owner_->*handler)(MouseFlagsOf(e->buttons(), e->modifiers()),
                           CPoint(e->position().toPoint().x(), e->position().toPoint().y()));
}

void WindowWidget::mousePressEvent(QMouseEvent* e) {
    DispatchButton(e, &Window::OnLButtonDown, &Window::OnRButtonDown, &Window::OnMButtonDown);
}

void WindowWidget::mouseReleaseEvent(QMouseEvent* e) {
    DispatchButton(e, &Window::OnLButtonUp, &Window::OnRButtonUp, &Window::OnMButtonUp);
}

void WindowWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    DispatchButton(e, &Window::OnLButtonDblClk, &Window::OnRButtonDblClk, nullptr);
}

void WindowWidget::mouseMoveEvent(QMouseEvent* e) {
    if (owner_)
        owner_->OnMouseMove(MouseFlagsOf(e->buttons(), e->modifiers()),
                            CPoint(e->position().toPoint().x(), e->position().toPoint().y()));
}

void WindowWidget::keyPressEvent(QKeyEvent* e) {
    if (!owner_)
        return;
    const uint32_t vk = VirtualKeyOf(e->key());
    const uint32_t repeat = 1;
    const uint64_t serial = owner_->TargetSerial();
    if (vk != 0)
        owner_->OnKeyDown(vk, repeat, e->isAutoRepeat() ? 0x4000 : 0);
    // The handler may have destroyed the window.
    if (!MessageTarget::FromSerial(serial) || !owner_)
        return;
    const QString text = e->text();
    for (char32_t ch : text.toUcs4()) {
        if (ch == 0x7F)
            continue;
        owner_->OnChar(ch, repeat, 0);
        if (!MessageTarget::FromSerial(serial) || !owner_)
            return;
    }
}

void WindowWidget::resizeEvent(QResizeEvent*) {
    if (!owner_)
        return;
    owner_->rect_.right = owner_->rect_.left + width();
    owner_->rect_.bottom = owner_->rect_.top + height();
    owner_->OnSize(width(), height());
}

void WindowWidget::moveEvent(QMoveEvent*) {
    if (!owner_)
        return;
    const CSize size = owner_->rect_.Size();
    owner_->rect_ = CRect(CPoint(x(), y()), size);
}

void WindowWidget::closeEvent(QCloseEvent* e) {
    e->ignore();
    if (owner_)
        owner_->SendMessage(WM_CLOSE);
}

// ---------------------------------------------------------------------------------------------------

Window::Window() = default;

Window::~Window() {
    DestroyWindow();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    for (Window* child : children_)
        child->parent_ = nullptr;
    if (g_captureSerial == TargetSerial())
        g_captureSerial = 0;
}

Window* Window::FromWidget(const QWidget* widget) {
    const auto& map = WidgetMap();
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        auto it = map.find(w);
        if (it != map.end())
            return it->second;
    }
    return nullptr;
}

QWidget* Window::CreateNativeWidget(QWidget* parent) {
    return new WindowWidget(this, parent);
}

bool Window::Create(Window* parent, const CRect& rect, int id, uint32_t style, const std::string& text) {
    if (widget_ || !CanCreateWindows())
        return false;
    if (parent && !parent->widget_)
        return false;
    if (parent_ && parent_ != parent) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent &&
        std::find(parent->children_.begin(), parent->children_.end(), this) == parent->children_.end())
        parent->children_.push_back(this);
    id_ = id;
    style_ = style;
    rect_ = rect;
    if (!text.empty() || text_.empty())
        text_ = text;

    const bool topLevel = !parent || (style & WS_POPUP) || !(style & WS_CHILD);
    QWidget* w = CreateNativeWidget(parent ? parent->widget_ : nullptr);
    if (!w)
        return false;
    if (topLevel) {
        Qt::WindowFlags flags = parent ? Qt::Dialog : Qt::Window;
        if (!(style & WS_CAPTION))
            flags |= Qt::FramelessWindowHint;
        w->setWindowFlags(flags);
    }
    widget_ = w;
    WidgetMap()[w] = this;
    QObject::connect(w, &QObject::destroyed, [serial = TargetSerial(), w] {
        auto* self = static_cast<Window*>(MessageTarget::FromSerial(serial));
        if (self && self->widget_ == w)
            self->WidgetGone();
    });
    w->setGeometry(ToQRect(rect));
    if (font_.IsCreated())
        w->setFont(QFontOf(font_));
    if (style & WS_DISABLED)
        w->setEnabled(false);
    if (cursorId_ != 0)
        SetCursorId(cursorId_);
    ApplyText();
    eraseNext_ = true;
    if (!OnCreate()) {
        DestroyWindow();
        return false;
    }
    if (widget_ && (style_ & WS_VISIBLE))
        w->show();
    EnsurePreTranslateFilter();
    return widget_ != nullptr;
}

void Window::WidgetGone() {
    WidgetMap().erase(widget_);
    widget_ = nullptr;
    if (!destroying_) {
        destroying_ = true;
        OnDestroy();
        destroying_ = false;
    }
}

void Window::DestroyWindow() {
    if (destroying_ || !widget_)
        return;
    destroying_ = true;
    const std::vector<Window*> kids = children_;
    for (Window* child : kids)
        child->DestroyWindow();
    OnDestroy();
    QWidget* w = widget_;
    widget_ = nullptr;
    if (w) {
        WidgetMap().erase(w);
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
    style_ &= ~WS_VISIBLE;
    destroying_ = false;
}

Window* Window::GetDlgItem(int id) const {
    for (Window* child : children_) {
        if (child->id_ == id)
            return child;
    }
    return nullptr;
}

std::vector<Window*> Window::Children() const {
    std::vector<Window*> out;
    if (widget_) {
        const QObjectList& kids = widget_->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            if (!(*it)->isWidgetType())
                continue;
            auto found = WidgetMap().find(static_cast<QWidget*>(*it));
            if (found != WidgetMap().end() && found->second->parent_ == this)
                out.push_back(found->second);
        }
    }
    for (Window* child : children_) {
        if (std::find(out.begin(), out.end(), child) == out.end())
            out.push_back(child);
    }
    return out;
}

bool Window::IsChild(const Window* w) const {
    for (const Window* p = w ? w->parent_ : nullptr; p; p = p->parent_) {
        if (p == this)
            return true;
    }
    return false;
}

void Window::ModifyStyle(uint32_t remove, uint32_t add) {
    style_ = (style_ & ~remove) | add;
}

void Window::ShowWindow(int cmd) {
    if (cmd == SW_HIDE)
        style_ &= ~WS_VISIBLE;
    else
        style_ |= WS_VISIBLE;
    if (!widget_)
        return;
    switch (cmd) {
    case SW_HIDE:
        widget_->hide();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        widget_->showMinimized();
        break;
    case SW_SHOWMAXIMIZED:
        widget_->showMaximized();
        break;
    case SW_RESTORE:
        if (widget_->isWindow())
            widget_->showNormal();
        else
            widget_->show();
        break;
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
        widget_->setAttribute(Qt::WA_ShowWithoutActivating, true);
        widget_->show();
        widget_->setAttribute(Qt::WA_ShowWithoutActivating, false);
        break;
    default:
        widget_->show();
        break;
    }
}

bool Window::IsWindowVisible() const {
    if (widget_)
        return widget_->isVisible();
    return (style_ & WS_VISIBLE) != 0;
}

bool Window::IsIconic() const {
    return widget_ && widget_->isMinimized();
}

void Window::MoveWindow(const CRect& rect, bool repaint) {
    rect_ = rect;
    if (!widget_)
        return;
    widget_->setGeometry(ToQRect(rect));
    if (repaint)
        Invalidate(true);
}

bool Window::SetWindowPos(const Window* insertAfter, int x, int y, int cx, int cy, uint32_t flags) {
    if (!(flags & SWP_NOMOVE))
        rect_ = CRect(CPoint(x, y), rect_.Size());
    if (!(flags & SWP_NOSIZE))
        rect_ = CRect(rect_.TopLeft(), CSize(cx, cy));
    if (!widget_)
        return true;
    if (!(flags & SWP_NOMOVE))
        widget_->move(x, y);
    if (!(flags & SWP_NOSIZE))
        widget_->resize(cx, cy);
    if (!(flags & SWP_NOZORDER)) {
        if (!insertAfter) {
            widget_->raise();
            if (widget_->isWindow() && !(flags & SWP_NOACTIVATE))
                widget_->activateWindow();
        } else if (insertAfter->widget_) {
            widget_->stackUnder(insertAfter->widget_);
        }
    }
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(SW_SHOW);
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(SW_HIDE);
    return true;
}

CRect Window::GetWindowRect() const {
    if (widget_) {
        if (widget_->isWindow())
            return FromQRect(widget_->frameGeometry());
        const QPoint tl = widget_->mapToGlobal(QPoint(0, 0));
        return CRect(CPoint(tl.x(), tl.y()), CSize(widget_->width(), widget_->height()));
    }
    CRect r = rect_;
    if (parent_) {
        CPoint origin(0, 0);
        parent_->ClientToScreen(origin);
        r.OffsetRect(origin);
    }
    return r;
}

CRect Window::GetClientRect() const {
    if (widget_)
        return CRect(0, 0, widget_->width(), widget_->height());
    return CRect(CPoint(0, 0), rect_.Size());
}

void Window::ClientToScreen(CPoint& p) const {
    if (widget_) {
        const QPoint g = widget_->mapToGlobal(QPoint(p.x, p.y));
        p = CPoint(g.x(), g.y());
        return;
    }
    for (const Window* w = this; w; w = w->parent_)
        p.Offset(w->rect_.left, w->rect_.top);
}

void Window::ClientToScreen(CRect& r) const {
    CPoint tl = r.TopLeft();
    ClientToScreen(tl);
    r = CRect(tl, r.Size());
}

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

void Window::CenterWindow(const Window* alternate) {
    const Window* around = alternate ? alternate : parent_;
    CRect area;
    if (around) {
        area = around->GetWindowRect();
    } else if (CanCreateWindows() && QGuiApplication::primaryScreen()) {
        const QRect g = QGuiApplication::primaryScreen()->availableGeometry();
        area = FromQRect(g);
    } else {
        return;
    }
    const CSize size = widget_ ? CSize(widget_->width(), widget_->height()) : rect_.Size();
    CPoint tl(area.left + (area.Width() - size.cx) / 2, area.top + (area.Height() - size.cy) / 2);
    // A child is placed in its parent's client coordinates.
    if (parent_ && !(widget_ && widget_->isWindow()))
        parent_->ScreenToClient(tl);
    SetWindowPos(nullptr, tl.x, tl.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Window::EnableWindow(bool enable) {
    if (enable)
        style_ &= ~WS_DISABLED;
    else
        style_ |= WS_DISABLED;
    if (widget_)
        widget_->setEnabled(enable);
}

bool Window::IsWindowEnabled() const {
    return widget_ ? widget_->isEnabled() : !(style_ & WS_DISABLED);
}

void Window::SetFocus() {
    if (widget_) {
        if (widget_->focusPolicy() == Qt::NoFocus)
            widget_->setFocusPolicy(Qt::ClickFocus);
        widget_->setFocus(Qt::OtherFocusReason);
    }
}

Window* Window::GetFocus() {
    if (!CanCreateWindows())
        return nullptr;
    return FromWidget(QApplication::focusWidget());
}

void Window::SetCapture() {
    if (!widget_)
        return;
    if (Window* old = GetCapture(); old && old != this && old->widget_)
        old->widget_->releaseMouse();
    widget_->grabMouse();
    g_captureSerial = TargetSerial();
}

void Window::ReleaseCapture() {
    auto* w = static_cast<Window*>(MessageTarget::FromSerial(g_captureSerial));
    if (w && w->widget_)
        w->widget_->releaseMouse();
    g_captureSerial = 0;
}

Window* Window::GetCapture() {
    return static_cast<Window*>(MessageTarget::FromSerial(g_captureSerial));
}

void Window::SetForegroundWindow() {
    if (!widget_)
        return;
    QWidget* top = widget_->window();
    top->raise();
    top->activateWindow();
}

void Window::Invalidate(bool erase) {
    InvalidateRect(nullptr, erase);
}

void Window::InvalidateRect(const CRect* rect, bool erase) {
    if (erase)
        eraseNext_ = true;
    if (!widget_)
        return;
    if (rect)
        widget_->update(ToQRect(*rect));
    else
        widget_->update();
}

void Window::UpdateWindow() {
    if (widget_ && widget_->isVisible())
        widget_->repaint();
}

void Window::SetWindowText(const std::string& text) {
    text_ = text;
    if (widget_)
        ApplyText();
}

std::string Window::GetWindowText() const {
    return text_;
}

void Window::ApplyText() {
    if (!widget_)
        return;
    if (widget_->isWindow())
        widget_->setWindowTitle(QString::fromStdString(text_));
    else
        widget_->update();
}

void Window::SetFont(const Font& font) {
    font_ = font;
    if (widget_)
        widget_->setFont(QFontOf(font));
}

void Window::SetBackgroundColor(COLORREF c) {
    background_ = c;
}

void Window::SetCursorId(int id) {
    cursorId_ = id;
    if (!widget_)
        return;
    if (const QCursor* c = CursorById(id))
        widget_->setCursor(*c);
    else
        widget_->unsetCursor();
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

LRESULT Window::SendMessage(MsgId msg, WPARAM wParam, LPARAM lParam) {
    return HandleMessage(msg, wParam, lParam);
}

LRESULT Window::HandleMessage(MsgId msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_TIMER:
        OnTimer(wParam);
        return 0;
    case WM_COMMAND:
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
    default:
        return 0;
    }
}

void Window::RenderInto(ImageDC& dc) {
    if (!widget_ || !dc.Painter())
        return;
    eraseNext_ = true;
    widget_->render(dc.Painter(), QPoint(0, 0), QRegion(),
                    QWidget::DrawWindowBackground | QWidget::DrawChildren);
}

void Window::NotifyParent(uint16_t code) {
    if (parent_)
        parent_->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<uint16_t>(id_), code),
                             reinterpret_cast<LPARAM>(this));
}

void Window::OnPaint(DC&) {}

bool Window::OnEraseBkgnd(DC& dc) {
    if (background_ != CLR_NONE)
        dc.FillSolidRect(GetClientRect(), background_);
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

Dialog::Dialog(Window* parent, CSize size, bool caption) : owner_(parent), size_(size), caption_(caption) {}

Dialog::~Dialog() {
    DestroyWindow();
}

bool Dialog::Build(Window* parent, bool modal) {
    if (IsCreated())
        return true;
    uint32_t style = WS_POPUP | (caption_ ? WS_CAPTION : 0);
    if (!Create(parent, CRect(CPoint(0, 0), size_), GetDlgCtrlID(), style, GetWindowText()))
        return false;
    Widget()->setFocusPolicy(Qt::StrongFocus);
    if (modal)
        Widget()->setWindowModality(Qt::ApplicationModal);
    CreateControls();
    CenterWindow();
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
    modeless_ = true;
    return Build(parent ? parent : owner_, false);
}

bool Dialog::OnEnterModal() {
    modeless_ = false;
    if (!CanCreateWindows())
        return false;
    return Build(owner_, true);
}

void Dialog::OnLeaveModal() {
    DestroyWindow();
}

void Dialog::EndDialog(intptr_t result) {
    LoopModal::EndDialog(result);
    if (modeless_)
        ShowWindow(SW_HIDE);
}

LRESULT Dialog::HandleMessage(MsgId msg, WPARAM wParam, LPARAM lParam) {
    return Window::HandleMessage(msg, wParam, lParam);
}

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

void Dialog::OnDestroy() {
    // A modal dialog whose window goes away stops waiting.
    if (IsModalRunning() && !EndRequested())
        LoopModal::EndDialog(-1);
}

void Dialog::OnKeyDown(uint32_t vk, uint32_t, uint32_t) {
    if (vk == VK_RETURN)
        HandleMessage(WM_COMMAND, MAKEWPARAM(IDOK_, BN_CLICKED), 0);
    else if (vk == VK_ESCAPE)
        HandleMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL_, BN_CLICKED), 0);
}

} // namespace plat
