// Internal to platform/ui: the painted widget behind a plat::Window and a few Qt conversions.
#pragma once

#include "platform/ui/dc.h"
#include "platform/ui/window.h"

#include <QFont>
#include <QWidget>

class QCursor;

namespace plat {

struct Font::Impl {
    QFont font;
};

// Windows virtual key of a Qt key; 0 for keys without one here.
uint32_t VirtualKeyOf(int qtKey);
uint32_t MouseFlagsOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods);
// The font's QFont, or the default font when it was never created.
QFont QFontOf(const Font& font);
// The one default font (DefaultLogFont), also the application's font once windows exist.
QFont DefaultQFont();
// A registered cursor, or null.
const QCursor* CursorById(int id);
inline QColor ToQColor(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Forwards paint, mouse, key, size and close events to its window's handlers.
class WindowWidget : public QWidget {
public:
    WindowWidget(Window* owner, QWidget* parent);
    void Detach() { m_owner = nullptr; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    using MouseHandler = void (Window::*)(uint32_t flags, CPoint pt);
    // Calls the handler of the event's button (null: that button is not reported).
    void DispatchButton(QMouseEvent* e, MouseHandler left, MouseHandler right, MouseHandler middle);

    Window* m_owner;
};

} // namespace plat
