/*
 * Builds Win32-style controls on Qt widgets. For most controls the text, items, selection and
 * style live in the control object: CreateNativeWidget fills a new widget from them, and later
 * setters change the object and, if there is one, the widget. RichTextView differs, as its
 * contents exist only in the widget. User actions come back through Qt signals whose handlers look
 * the control up by serial, store the new state and then notify the parent, so a parent that asks
 * during the notification gets the new values. List and combo box changes made by the program run
 * with the widget's signals blocked and send no notification; a changed text set on an Edit does
 * send EN_CHANGE.
 */
#include "platform/ui/controls.h"

#include "platform/loop/presenter.h"
#include "platform/ui/widget_internal.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

// The live control behind a serial (a control may be gone while its widget still sends signals).
template <class T> T* Live(uint64_t serial) {
    // The cast is unchecked: T has to be the type of the control the serial was taken from, or a
    // base of it. Callers test the result for null before using it.
    return static_cast<T*>(MessageTarget::FromSerial(serial));
}

// Control text is UTF-8 in std::string and UTF-16 in Qt. The length is passed along, so a zero
// byte inside the text does not end it.
QString Q(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
std::string S(const QString& s) {
    return s.toUtf8().toStdString();
}

// Scrolling of a control's contents reaches the control as WM_VSCROLL.
void ReportVScroll(QAbstractScrollArea* area, uint64_t serial) {
    // The position travels in the high word of the message, so only its low 16 bits arrive: 300
    // arrives as 300, but 70000 as 4464.
    QObject::connect(area->verticalScrollBar(), &QScrollBar::valueChanged, [serial](int pos) {
        if (auto* self = Live<Window>(serial))
            self->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<uint16_t>(pos)));
    });
}

// Compares as Unicode rather than byte by byte, so letters outside ASCII match regardless of case
// too.
bool SameTextNoCase(const std::string& a, const std::string& b) {
    return Q(a).compare(Q(b), Qt::CaseInsensitive) == 0;
}

// Exact (case-insensitive) search starting after an index and wrapping round, as list boxes do.
template <class Items> int FindExact(const Items& items, int startAfter, const std::string& text) {
    const int n = static_cast<int>(items.size());
    if (n == 0)
        return -1;
    // The item at startAfter is tested last. With 4 items and startAfter 2 the order is 3, 0, 1,
    // 2; with startAfter 3 the start is 4, which the modulo below turns into 0. An index outside
    // the list starts at 0.
    const int start = (startAfter < 0 || startAfter >= n) ? 0 : startAfter + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (start + k) % n;
        if (SameTextNoCase(items[static_cast<size_t>(i)].text, text))
            return i;
    }
    return -1;
}

// Gives typed printable characters to the edit's mask and limit first.
bool OfferTypedText(Edit& edit, const QKeyEvent* e) {
    // The key is refused as a whole at the first character the edit refuses. Keys without text,
    // such as the arrows, run through no loop step and are accepted. UCS-4 offers a character
    // outside the basic plane once, not as two surrogate halves.
    const QString text = e->text();
    for (char32_t ch : text.toUcs4()) {
        // Control characters such as Backspace are not offered, so they still reach the widget
        // when the limit is reached or a mask is set.
        if (ch < 0x20 || ch == 0x7F)
            continue;
        if (!edit.AcceptChar(ch))
            return false;
    }
    return true;
}

// The widget of a single-line Edit. A refused key ends here and never reaches QLineEdit; once the
// Edit is gone, keys go straight to QLineEdit.
class MaskedLineEdit : public QLineEdit {
public:
    MaskedLineEdit(uint64_t serial, QWidget* parent) : QLineEdit(parent), m_serial(serial) {}

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (Edit* edit = Live<Edit>(m_serial); edit && !OfferTypedText(*edit, e))
            return;
        QLineEdit::keyPressEvent(e);
    }

private:
    uint64_t m_serial;
};

// The widget of a multi-line Edit: the same filter as the single-line one, with a rule for Enter
// in front of it.
class MaskedTextEdit : public QPlainTextEdit {
public:
    MaskedTextEdit(uint64_t serial, QWidget* parent) : QPlainTextEdit(parent), m_serial(serial) {}

protected:
    void keyPressEvent(QKeyEvent* e) override {
        Edit* edit = Live<Edit>(m_serial);
        // This has to be decided before the characters are offered: the text of Enter is a control
        // character, which OfferTypedText lets through, so QPlainTextEdit would insert a line. An
        // ignored key event is passed on by Qt to the parent widget.
        if (edit && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
            !(edit->GetStyle() & ES_WANTRETURN) && !(e->modifiers() & Qt::ControlModifier)) {
            // Without "want return" Enter belongs to the dialog; Ctrl+Enter makes a new line.
            e->ignore();
            return;
        }
        if (edit && !OfferTypedText(*edit, e))
            return;
        QPlainTextEdit::keyPressEvent(e);
    }

private:
    uint64_t m_serial;
};

// The widget of an OwnerDrawButton. Qt handles pressing, focus and clicks, while the control does
// the drawing; if the control is gone, nothing is painted.
class OwnerButtonWidget : public QAbstractButton {
public:
    OwnerButtonWidget(uint64_t serial, QWidget* parent) : QAbstractButton(parent), m_serial(serial) {}

protected:
    void paintEvent(QPaintEvent*) override {
        auto* button = Live<OwnerDrawButton>(m_serial);
        if (!button)
            return;
        QPainter painter(this);
        // The DC draws through the painter, so the painter is declared first and thereby destroyed
        // last.
        DC dc(&painter);
        // The flags add up: a pressed button with the focus gets ODS_SELECTED and ODS_FOCUS. Which
        // of them wins is settled in DrawItem.
        uint32_t state = 0;
        if (isDown())
            state |= ODS_SELECTED;
        if (!isEnabled())
            state |= ODS_DISABLED;
        if (hasFocus())
            state |= ODS_FOCUS;
        // The checked state comes from the control, not from QAbstractButton, whose own checked
        // state is not used.
        if (button->IsChecked())
            state |= ODS_CHECKED;
        button->PaintState(dc, state);
    }

private:
    uint64_t m_serial;
};

// Draws list rows through a callback instead of Qt's style. It holds its own copies of the id,
// height and callback, so changing them on the list box takes a new delegate.
class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    OwnerDrawDelegate(int ctlId, int height, std::function<void(DC&, const DrawItemInfo&)> draw,
                      QObject* parent)
        : QStyledItemDelegate(parent), m_ctlId(ctlId), m_height(height), m_draw(std::move(draw)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        DC dc(painter);
        const QRect r = option.rect;
        uint32_t state = 0;
        if (option.state & QStyle::State_Selected)
            state |= ODS_SELECTED;
        if (option.state & QStyle::State_HasFocus)
            state |= ODS_FOCUS;
        if (!(option.state & QStyle::State_Enabled))
            state |= ODS_DISABLED;
        // The right and bottom edges lie one past the last pixel, whereas QRect::right() is the
        // last pixel itself: a row at 0 with width 100 gives right = 100, not 99. The rectangle is
        // in the list's coordinates, not the row's. The last value is the item data that ListBox
        // keeps under Qt::UserRole.
        const DrawItemInfo info{m_ctlId, index.row(), state,
                                CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()),
                                static_cast<uintptr_t>(index.data(Qt::UserRole).toULongLong())};
        m_draw(dc, info);
    }
    // Gives all rows the same height, whatever their text or font.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return QSize(option.rect.width(), m_height);
    }

private:
    int m_ctlId;
    int m_height;
    std::function<void(DC&, const DrawItemInfo&)> m_draw;
};

// Remembers the raw text of the link under the mouse: the click signal's URL has its scheme
// lower-cased, and "app:" is recognised only in exactly that spelling.
class HtmlBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;
    // A link followed with the keyboard leaves m_lastHref empty, so the link at the text cursor is
    // taken instead. The raw text counts only if it parses to the URL of the signal; otherwise
    // that URL is used. For a link written "APP:quit" the signal says "app:quit", but "APP:quit"
    // is returned, and OnBeforeNavigate then refuses it as an unknown scheme.
    QString RawHrefFor(const QUrl& url) const {
        QString raw = m_lastHref;
        if (raw.isEmpty())
            raw = textCursor().charFormat().anchorHref();
        return (!raw.isEmpty() && QUrl(raw) == url) ? raw : url.toString();
    }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        m_lastHref = anchorAt(e->position().toPoint());
        QTextBrowser::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // The base class emits the click signal while it handles the release, so the link has to
        // be noted before that call. It is cleared afterwards, or a later keyboard activation
        // would see the link of an old click.
        m_lastHref = anchorAt(e->position().toPoint());
        QTextBrowser::mouseReleaseEvent(e);
        m_lastHref.clear();
    }

private:
    QString m_lastHref;
};

} // namespace

// ---------------------------------------------------------------------------------------------------

QWidget* PushButton::CreateNativeWidget(QWidget* parent) {
    auto* b = new QPushButton(parent);
    // In a QDialog Qt makes push buttons auto-default, which lets Enter press them; that is
    // switched off here.
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, [serial = TargetSerial()] {
        if (auto* self = Live<PushButton>(serial))
            self->NotifyParent(BN_CLICKED);
    });
    return b;
}

// Qt reads an ampersand in the text as a mnemonic: "&Close" underlines the C and answers Alt+C,
// and "&&" shows a single ampersand.
void PushButton::ApplyText() {
    if (auto* b = qobject_cast<QPushButton*>(Widget()))
        b->setText(Q(GetWindowText()));
}

// ---------------------------------------------------------------------------------------------------

void OwnerDrawButton::SetPicture(Picture which, const DibView& dib) {
    // The picture kind is used as an index without a check, so it has to be one of the Picture
    // values.
    m_pictures[which] = dib;
    Invalidate(false);
}

bool OwnerDrawButton::HasPicture(Picture which) const {
    return m_pictures[which].IsValid();
}

// A click does not change this state, it only notifies the parent. A button that is to toggle
// needs its owner to call SetChecked.
void OwnerDrawButton::SetChecked(bool on) {
    m_checked = on;
    Invalidate(false);
}

void OwnerDrawButton::PaintState(DC& dc, uint32_t state) {
    const DrawItemInfo info{GetDlgCtrlID(), 0, state, GetClientRect(), 0};
    DrawItem(dc, info);
}

// A draw callback replaces the pictures altogether; they are not even consulted.
void OwnerDrawButton::DrawItem(DC& dc, const DrawItemInfo& info) {
    if (m_draw) {
        m_draw(dc, info);
        return;
    }
    // Disabled comes before pressed or checked, and that before focus. A state without its own
    // picture falls through to the next test: a pressed button with the focus but no Down picture
    // shows Focus if there is one, else Up.
    Picture which = Up;
    if ((info.state & ODS_DISABLED) && HasPicture(Disabled))
        which = Disabled;
    else if ((info.state & (ODS_SELECTED | ODS_CHECKED)) && HasPicture(Down))
        which = Down;
    else if ((info.state & ODS_FOCUS) && HasPicture(Focus))
        which = Focus;
    // Drawn at its own size from the top left corner, not stretched to the button. Without a valid
    // picture nothing is drawn.
    const DibView& pic = m_pictures[which];
    if (pic.IsValid())
        dc.StretchDIBits(0, 0, pic.width, pic.height, 0, 0, pic.width, pic.height, pic);
}

QWidget* OwnerDrawButton::CreateNativeWidget(QWidget* parent) {
    auto* b = new OwnerButtonWidget(TargetSerial(), parent);
    // Both Tab and a click give the focus, which ODS_FOCUS and the Focus picture depend on.
    b->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(b, &QAbstractButton::clicked, [serial = TargetSerial()] {
        if (auto* self = Live<OwnerDrawButton>(serial))
            self->NotifyParent(BN_CLICKED);
    });
    return b;
}

// ---------------------------------------------------------------------------------------------------

QWidget* StaticText::CreateNativeWidget(QWidget* parent) {
    QWidget* w = Window::CreateNativeWidget(parent);
    // Qt then delivers mouse events as if the label were not there, so a click on the text reaches
    // what lies behind it.
    if (w)
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    return w;
}

void StaticText::SetColors(COLORREF text, COLORREF background) {
    m_textColor = text;
    m_backColor = background;
    Invalidate(true);
}

void StaticText::SetAlignment(uint32_t dt) {
    // Only the horizontal bits are kept: DT_CENTER | DT_SINGLELINE leaves DT_CENTER. Neither bit
    // means left aligned. The other drawing flags are fixed in OnPaint.
    m_align = dt & (DT_CENTER | DT_RIGHT);
    Invalidate(true);
}

// Reports the background as done even for CLR_NONE, where nothing is filled and what lies beneath
// stays visible.
bool StaticText::OnEraseBkgnd(DC& dc) {
    if (m_backColor != CLR_NONE)
        dc.FillSolidRect(GetClientRect(), m_backColor);
    return true;
}

// Fills the background again, so that a repaint without an erase before it does not draw the new
// text over the old.
void StaticText::OnPaint(DC& dc) {
    if (m_backColor != CLR_NONE)
        dc.FillSolidRect(GetClientRect(), m_backColor);
    dc.SelectFont(GetFont());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_textColor);
    CRect r = GetClientRect();
    // No mnemonic processing: the text is shown exactly as given.
    dc.DrawText(GetWindowText(), r, m_align | DT_WORDBREAK | DT_NOPREFIX);
}

// ---------------------------------------------------------------------------------------------------

void Edit::SetAllowedChars(const std::u32string& chars) {
    // The mask keeps its own copy of the characters. An empty set does not switch the mask off: it
    // refuses every character.
    m_mask = [chars](char32_t ch) { return chars.find(ch) != std::u32string::npos; };
}

// Zero or a negative number means no limit; 32767 is QLineEdit's own default maximum. QLineEdit
// also cuts text that is already longer. QPlainTextEdit has no such setting, so for a multi-line
// edit the limit is applied in AcceptChar alone.
void Edit::LimitText(int chars) {
    m_limit = std::max(0, chars);
    if (auto* line = qobject_cast<QLineEdit*>(Widget()))
        line->setMaxLength(m_limit > 0 ? m_limit : 32767);
}

// The style bit is kept in step with the widget because CreateNativeWidget reads it; a call made
// before the widget exists takes effect that way.
void Edit::SetReadOnly(bool on) {
    if (on)
        ModifyStyle(0, ES_READONLY);
    else
        ModifyStyle(ES_READONLY, 0);
    if (auto* line = qobject_cast<QLineEdit*>(Widget()))
        line->setReadOnly(on);
    else if (auto* text = qobject_cast<QPlainTextEdit*>(Widget()))
        text->setReadOnly(on);
}

// Says whether one more character may be entered, and beeps if not. It inserts nothing itself; the
// key handlers and OnChar do that after a true.
bool Edit::AcceptChar(char32_t ch) {
    bool ok = !m_mask || m_mask(ch);
    if (ok && m_limit > 0) {
        // The selection is not counted, as the typed character will replace it. With limit 5 and
        // "hello" in the edit, a character is refused (5 < 5 is false), but with "lo" selected it
        // is accepted (3 < 5). Lengths are in UTF-16 units. Without a widget the stored text
        // counts in full.
        qsizetype length = Q(GetWindowText()).size();
        if (auto* line = qobject_cast<QLineEdit*>(Widget()))
            length = line->text().size() - line->selectedText().size();
        else if (auto* text = qobject_cast<QPlainTextEdit*>(Widget()))
            length = text->toPlainText().size() - text->textCursor().selectedText().size();
        ok = length < m_limit;
    }
    if (!ok)
        ThePresenter().Beep(0);
    return ok;
}

// A negative last means the end of the text, so (0, -1) selects everything.
void Edit::SetSel(int first, int last) {
    if (auto* line = qobject_cast<QLineEdit*>(Widget())) {
        // QLineEdit wants a start and a length: for (2, -1) in a text of 8 characters the end is 8
        // and the length 6.
        const int end = last < 0 ? static_cast<int>(line->text().size()) : last;
        line->setSelection(first, end - first);
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(Widget())) {
        QTextCursor c = text->textCursor();
        const int size = static_cast<int>(text->toPlainText().size());
        // The first call sets both ends of the selection and the second, with KeepAnchor, moves
        // only the caret. Both are clamped because QTextCursor ignores a position outside the
        // document.
        c.setPosition(std::clamp(first, 0, size));
        c.setPosition(last < 0 ? size : std::clamp(last, 0, size), QTextCursor::KeepAnchor);
        text->setTextCursor(c);
    }
}

// With a widget the change signal stores the new text and notifies the parent. Without one there
// is neither caret nor selection, so the text goes to the end of the stored text.
void Edit::ReplaceSel(const std::string& text) {
    if (auto* line = qobject_cast<QLineEdit*>(Widget()))
        line->insert(Q(text));
    else if (auto* edit = qobject_cast<QPlainTextEdit*>(Widget()))
        edit->insertPlainText(Q(text));
    else
        StoreText(GetWindowText() + text);
}

// Places the edit in the rectangle and then lowers its height so that no line is cut at the
// bottom. The full rectangle remains for an edit that is not multi-line or when not even one line
// fits.
void Edit::MoveToWholeLines(const CRect& rect) {
    MoveWindow(rect, false);
    auto* edit = qobject_cast<QPlainTextEdit*>(Widget());
    if (!edit)
        return;
    // One line of the edit's font as the text view stacks them (leading included).
    QTextLayout probe(QStringLiteral("Ag"), edit->font());
    // Qt allows createLine only between beginLayout and endLayout. Leading is switched on before
    // the height is read, as it adds to that height.
    probe.beginLayout();
    QTextLine first = probe.createLine();
    if (first.isValid())
        first.setLeadingIncluded(true);
    probe.endLayout();
    const double line = first.isValid() ? first.height() : edit->fontMetrics().lineSpacing();
    // The lines start below the frame and the document's margin; the text wraps, so no scroll bar lies
    // under them.
    const double top = edit->frameWidth() + edit->document()->documentMargin();
    // A line may lose a sixth of its height at its foot, below the letters' base line.
    const double footSpare = line / 6;
    // With frame 1, margin 4 and lines of 16, top is 5. A rectangle 90 high gives (90 - 5 - 1 +
    // 2.67) / 16 = 5.4, so 5 lines. One 100 high gives 6.04, so 6 lines, although only 94 pixels
    // are there for 96: the foot of the last line makes up the difference.
    const int lines =
        line > 0 ? static_cast<int>((rect.Height() - top - edit->frameWidth() + footSpare) / line) : 0;
    if (lines < 1)
        return;
    // Rounded up so that a fractional line height does not cost the last line a pixel. In the
    // example, 5 lines give 85 + 1 = 86. For 6 lines it would be 102, which the minimum below
    // holds to the 100 of the rectangle.
    const int height = static_cast<int>(std::ceil(top + lines * line)) + edit->frameWidth();
    MoveWindow(CRect(rect.TopLeft(), CSize(rect.Width(), std::min(height, rect.Height()))), false);
}

// Takes characters that arrive as messages rather than as Qt key events. Carriage return and line
// feed both become one line feed in a multi-line edit, without asking the mask or the limit, and
// are dropped in a single-line one.
void Edit::OnChar(uint32_t ch, uint32_t, uint32_t) {
    if (ch == '\r' || ch == '\n') {
        if (GetStyle() & ES_MULTILINE)
            ReplaceSel("\n");
        return;
    }
    // Control characters are sorted out before AcceptChar is asked, so they are dropped without a
    // beep.
    if (ch < 0x20 || ch == 0x7F || !AcceptChar(static_cast<char32_t>(ch)))
        return;
    const char32_t c = static_cast<char32_t>(ch);
    // One code point may need two UTF-16 units, so it is converted as UCS-4 and not through a
    // single QChar.
    ReplaceSel(S(QString::fromUcs4(&c, 1)));
}

QWidget* Edit::CreateNativeWidget(QWidget* parent) {
    const uint64_t serial = TargetSerial();
    // Shared by both kinds of edit. The text is stored before the parent is told, so a handler of
    // EN_CHANGE that reads the window text gets the new one.
    auto changed = [serial](const QString& now) {
        if (auto* self = Live<Edit>(serial)) {
            self->StoreText(S(now));
            self->NotifyParent(EN_CHANGE);
        }
    };
    // The text the window is created with is there before the change signal is connected: creating an
    // edit is no change.
    if (GetStyle() & ES_MULTILINE) {
        auto* text = new MaskedTextEdit(serial, parent);
        text->setReadOnly(GetStyle() & ES_READONLY);
        text->setPlainText(Q(GetWindowText()));
        // Unlike QLineEdit's signal this one carries no text, so the text is fetched from the
        // widget.
        QObject::connect(text, &QPlainTextEdit::textChanged,
                         [text, changed] { changed(text->toPlainText()); });
        ReportVScroll(text, serial);
        return text;
    }
    auto* line = new MaskedLineEdit(serial, parent);
    line->setReadOnly(GetStyle() & ES_READONLY);
    if (GetStyle() & ES_PASSWORD)
        line->setEchoMode(QLineEdit::Password);
    if (m_limit > 0)
        line->setMaxLength(m_limit);
    line->setText(Q(GetWindowText()));
    QObject::connect(line, &QLineEdit::textChanged, changed);
    return line;
}

// Setting a text, even an equal one, would move the caret and drop the selection and the undo
// history, hence the comparison. A different text is set with signals on, so the parent gets
// EN_CHANGE.
void Edit::ApplyText() {
    const QString text = Q(GetWindowText());
    if (auto* line = qobject_cast<QLineEdit*>(Widget())) {
        if (line->text() != text)
            line->setText(text);
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(Widget())) {
        if (edit->toPlainText() != text)
            edit->setPlainText(text);
    }
}

// ---------------------------------------------------------------------------------------------------

QWidget* ListBox::CreateNativeWidget(QWidget* parent) {
    auto* list = new QListWidget(parent);
    const uint64_t serial = TargetSerial();
    // Fires for a change by mouse or keyboard alike, and with row -1 when no row is current any
    // more, which then becomes the stored selection.
    QObject::connect(list, &QListWidget::currentRowChanged, [serial](int row) {
        if (auto* self = Live<ListBox>(serial)) {
            self->m_sel = row;
            self->NotifyParent(LBN_SELCHANGE);
        }
    });
    QObject::connect(list, &QListWidget::itemDoubleClicked, [serial] {
        if (auto* self = Live<ListBox>(serial))
            self->NotifyParent(LBN_DBLCLK);
    });
    ReportVScroll(list, serial);
    for (const Item& item : m_items) {
        auto* row = new QListWidgetItem(Q(item.text));
        row->setData(Qt::UserRole, static_cast<qulonglong>(item.data));
        list->addItem(row);
    }
    {
        // Restoring the selection is not a choice by the user; without the block the parent would
        // get LBN_SELCHANGE while the list is being created.
        const QSignalBlocker block(list);
        list->setCurrentRow(m_sel);
    }
    // The view does not take ownership of a delegate; making the list its parent is what deletes
    // it.
    if (m_draw)
        list->setItemDelegate(new OwnerDrawDelegate(GetDlgCtrlID(), m_itemHeight, m_draw, list));
    return list;
}

// Rebuilds all rows from m_items, so after it row numbers and item indexes agree again. Each
// insertion or deletion costs a pass over the whole list.
void ListBox::Refill() {
    auto* list = qobject_cast<QListWidget*>(Widget());
    if (!list)
        return;
    // Clearing the list makes Qt report that no row is current. Unblocked, that signal would
    // overwrite m_sel before it is restored at the end, and notify the parent.
    const QSignalBlocker block(list);
    list->clear();
    for (const Item& item : m_items) {
        auto* row = new QListWidgetItem(Q(item.text));
        row->setData(Qt::UserRole, static_cast<qulonglong>(item.data));
        list->addItem(row);
    }
    list->setCurrentRow(m_sel);
}

int ListBox::AddString(const std::string& text) {
    return InsertString(-1, text);
}

// A negative index appends, an index past the end is an error. The new item starts with data 0.
// Returns where the item landed.
int ListBox::InsertString(int index, const std::string& text) {
    const int n = static_cast<int>(m_items.size());
    if (index > n)
        return LB_ERR;
    const int at = index < 0 ? n : index;
    m_items.insert(m_items.begin() + at, Item{text, 0});
    // Keeps the same item selected as it moves down: with selection 2, inserting at 2 makes it 3,
    // inserting at 3 leaves it. No selection (-1) is below any position and stays.
    if (m_sel >= at)
        ++m_sel;
    Refill();
    return at;
}

// Returns how many items are left. Deleting the selected item leaves nothing selected, and
// deleting one above it moves the selection up: with selection 3, deleting item 1 makes it 2. The
// parent is not notified.
int ListBox::DeleteString(int index) {
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        return LB_ERR;
    m_items.erase(m_items.begin() + index);
    if (m_sel == index)
        m_sel = LB_ERR;
    else if (m_sel > index)
        --m_sel;
    Refill();
    return static_cast<int>(m_items.size());
}

void ListBox::ResetContent() {
    m_items.clear();
    m_sel = LB_ERR;
    Refill();
}

int ListBox::GetCount() const {
    return static_cast<int>(m_items.size());
}

std::string ListBox::GetText(int index) const {
    if (index < 0 || index >= GetCount())
        return {};
    return m_items[static_cast<size_t>(index)].text;
}

int ListBox::GetCurSel() const {
    return m_sel;
}

// -1 removes the selection and is returned as such, so that result looks the same as LB_ERR.
int ListBox::SetCurSel(int index) {
    if (index < -1 || index >= GetCount())
        return LB_ERR;
    m_sel = index;
    if (auto* list = qobject_cast<QListWidget*>(Widget())) {
        const QSignalBlocker block(list);
        list->setCurrentRow(index);
    }
    return index;
}

int ListBox::SetItemData(int index, uintptr_t data) {
    if (index < 0 || index >= GetCount())
        return LB_ERR;
    m_items[static_cast<size_t>(index)].data = data;
    // The row holds a copy of the data, which the owner-draw delegate reads. The row is there
    // because the widget has as many rows as m_items has entries.
    if (auto* list = qobject_cast<QListWidget*>(Widget()))
        list->item(index)->setData(Qt::UserRole, static_cast<qulonglong>(data));
    return 0;
}

uintptr_t ListBox::GetItemData(int index) const {
    if (index < 0 || index >= GetCount())
        return static_cast<uintptr_t>(LB_ERR);
    return m_items[static_cast<size_t>(index)].data;
}

// For a bad index this is LB_ERR turned into a pointer, which is not null; a caller has to check
// the index first. ComboBox returns null in that case.
void* ListBox::GetItemDataPtr(int index) const {
    return reinterpret_cast<void*>(GetItemData(index));
}

int ListBox::FindStringExact(int startAfter, const std::string& text) const {
    return FindExact(m_items, startAfter, text);
}

// May be called before or after the widget exists; CreateNativeWidget installs the delegate in the
// first case. A height below 1 becomes 1.
void ListBox::SetOwnerDraw(int itemHeight, std::function<void(DC&, const DrawItemInfo&)> draw) {
    m_itemHeight = std::max(1, itemHeight);
    m_draw = std::move(draw);
    if (auto* list = qobject_cast<QListWidget*>(Widget()))
        list->setItemDelegate(new OwnerDrawDelegate(GetDlgCtrlID(), m_itemHeight, m_draw, list));
}

// ---------------------------------------------------------------------------------------------------

QWidget* ComboBox::CreateNativeWidget(QWidget* parent) {
    auto* box = new QComboBox(parent);
    // The low two bits hold the kind as a number, not as separate flags: CBS_DROPDOWNLIST (3)
    // contains the bit of CBS_DROPDOWN (2), so they are compared as a whole.
    box->setEditable((GetStyle() & 0x3) == CBS_DROPDOWN);
    for (const Item& item : m_items)
        box->addItem(Q(item.text));
    // Qt selects the first item added to an empty box, so the index is set after filling, even
    // when it is -1. No signal is connected yet, so nothing is reported.
    box->setCurrentIndex(m_sel);
    const uint64_t serial = TargetSerial();
    // Qt sends this signal only for a choice by the user, also when the same item is chosen again,
    // so CBN_SELCHANGE does not prove a different index.
    QObject::connect(box, &QComboBox::activated, [serial](int index) {
        if (auto* self = Live<ComboBox>(serial)) {
            self->m_sel = index;
            if (index >= 0 && index < self->GetCount())
                self->StoreText(self->m_items[static_cast<size_t>(index)].text);
            self->NotifyParent(CBN_SELCHANGE);
        }
    });
    // Typing changes the stored text but not m_sel, which keeps the last index set or chosen.
    QObject::connect(box, &QComboBox::editTextChanged, [serial](const QString& text) {
        if (auto* self = Live<ComboBox>(serial)) {
            self->StoreText(S(text));
            self->NotifyParent(CBN_EDITCHANGE);
        }
    });
    return box;
}

// A box that is not editable shows the text of its current item, so only an editable one takes a
// text. Unlike with Edit, the parent is not notified.
void ComboBox::ApplyText() {
    if (auto* box = qobject_cast<QComboBox*>(Widget()); box && box->isEditable()) {
        const QSignalBlocker block(box);
        box->setEditText(Q(GetWindowText()));
    }
}

int ComboBox::AddString(const std::string& text) {
    m_items.push_back(Item{text, nullptr});
    if (auto* box = qobject_cast<QComboBox*>(Widget())) {
        const QSignalBlocker block(box);
        // The first item added to an empty box becomes current and puts its text in the edit line.
        // The index is therefore set back, and after it the text, since setting the index replaces
        // the edit line as well. A typed "abc" thus survives the filling of the list.
        const QString edit = box->currentText();
        box->addItem(Q(text));
        box->setCurrentIndex(m_sel);
        if (box->isEditable())
            box->setEditText(edit);
    }
    return static_cast<int>(m_items.size()) - 1;
}

void ComboBox::ResetContent() {
    m_items.clear();
    m_sel = CB_ERR;
    if (auto* box = qobject_cast<QComboBox*>(Widget())) {
        const QSignalBlocker block(box);
        box->clear();
    }
    // The widget was cleared with its signals blocked, so the stored text has to be emptied here.
    StoreText({});
}

int ComboBox::GetCount() const {
    return static_cast<int>(m_items.size());
}

int ComboBox::GetCurSel() const {
    return m_sel;
}

int ComboBox::SetCurSel(int index) {
    if (index < -1 || index >= GetCount())
        return CB_ERR;
    m_sel = index;
    // Stored before the widget is touched, because the edit line below is filled from the window
    // text. Index -1 empties the text.
    StoreText(index >= 0 ? m_items[static_cast<size_t>(index)].text : std::string());
    if (auto* box = qobject_cast<QComboBox*>(Widget())) {
        const QSignalBlocker block(box);
        box->setCurrentIndex(index);
        if (box->isEditable())
            box->setEditText(Q(GetWindowText()));
    }
    return index;
}

std::string ComboBox::GetLBText(int index) const {
    if (index < 0 || index >= GetCount())
        return {};
    return m_items[static_cast<size_t>(index)].text;
}

// The data stays in m_items alone; the Qt box gets no copy, in contrast to ListBox.
int ComboBox::SetItemDataPtr(int index, void* data) {
    if (index < 0 || index >= GetCount())
        return CB_ERR;
    m_items[static_cast<size_t>(index)].data = data;
    return 0;
}

void* ComboBox::GetItemDataPtr(int index) const {
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_items[static_cast<size_t>(index)].data;
}

int ComboBox::FindStringExact(int startAfter, const std::string& text) const {
    return FindExact(m_items, startAfter, text);
}

// ---------------------------------------------------------------------------------------------------

void ProgressBar::SetRange(int low, int high) {
    m_low = low;
    // The range always spans at least one step: (10, 10) becomes 10 to 11. A position outside the
    // new range moves to its nearer end, so 50 in a range of 0 to 20 becomes 20.
    m_high = high > low ? high : low + 1;
    m_pos = std::clamp(m_pos, m_low, m_high);
    Invalidate(false);
}

// Returns the position before the change, as StepIt does; a value outside the range is clamped,
// not refused.
int ProgressBar::SetPos(int pos) {
    const int old = m_pos;
    m_pos = std::clamp(pos, m_low, m_high);
    Invalidate(false);
    return old;
}

int ProgressBar::StepIt() {
    const int old = m_pos;
    // Stepping past the end wraps to the start, like the common control.
    m_pos += m_step;
    // With range 0 to 100, step 30 and position 90, the sum 120 is 20 too far and becomes 20.
    if (m_pos > m_high)
        m_pos = m_low + (m_pos - m_high);
    // Catches what the wrap leaves outside the range: a step of 250 from 90 gives 340, wraps to
    // 240 and ends at 100, and a step of -30 from 10 gives -20 and ends at 0.
    m_pos = std::clamp(m_pos, m_low, m_high);
    Invalidate(false);
    return old;
}

void ProgressBar::SetColors(COLORREF bar, COLORREF background, COLORREF text) {
    m_bar = bar;
    m_back = background;
    m_textColor = text;
    Invalidate(false);
}

void ProgressBar::SetBarText(const std::string& text) {
    m_barText = text;
    Invalidate(false);
}

void ProgressBar::OnPaint(DC& dc) {
    // A sunken one-pixel frame, the bar inside it.
    CRect client = GetClientRect();
    dc.FrameRect(client, GetSysColor(COLOR_BTNSHADOW));
    client.DeflateRect(1, 1);
    dc.FillSolidRect(client, m_back);
    // Calculated in 64 bits, since width times position can outgrow an int: 200 pixels at
    // 25,000,000 of 50,000,000 give a product of 5,000,000,000 and a bar of 100 pixels.
    const int64_t span = static_cast<int64_t>(m_high) - m_low;
    const int filled =
        span > 0 ? static_cast<int>(client.Width() * (static_cast<int64_t>(m_pos) - m_low) / span) : 0;
    dc.FillSolidRect(CRect(client.left, client.top, client.left + filled, client.bottom), m_bar);
    if (!m_barText.empty()) {
        dc.SelectFont(GetFont());
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(m_textColor);
        CRect r = client;
        dc.DrawText(m_barText, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

// ---------------------------------------------------------------------------------------------------

QWidget* RichTextView::CreateNativeWidget(QWidget* parent) {
    auto* view = new QTextBrowser(parent);
    // A click must only report the link; with these on, the browser would load the target in place
    // of the text.
    view->setOpenLinks(false);
    view->setOpenExternalLinks(false);
    view->setReadOnly(true);
    view->setUndoRedoEnabled(false);
    QObject::connect(view, &QTextBrowser::anchorClicked, [serial = TargetSerial()](const QUrl& url) {
        if (auto* self = Live<RichTextView>(serial); self && self->m_onLink)
            self->m_onLink(S(url.toString()));
    });
    return view;
}

// With link detection on, a text with one address in its middle is inserted in three pieces: the
// part before, the address as a link and the part after.
void RichTextView::AppendText(const std::string& text, const CharFormat& fmt, bool follow) {
    if (!m_linkify) {
        Insert(text, {}, fmt, follow);
        return;
    }
    // Compiled once and shared by all views. A match runs to the next white space, angle bracket
    // or double quote, so punctuation directly after an address belongs to the link.
    static const QRegularExpression url(QStringLiteral(R"((?:https?://|www\.)[^\s<>"]+)"),
                                        QRegularExpression::CaseInsensitiveOption);
    // Match positions count UTF-16 units, not bytes of the UTF-8 text, so the pieces are cut from
    // this string and converted back.
    const QString all = Q(text);
    qsizetype at = 0;
    auto it = url.globalMatch(all);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedStart() > at)
            Insert(S(all.mid(at, m.capturedStart() - at)), {}, fmt, follow);
        // The shown text stays as written and only the target gets a scheme; without one QUrl
        // would take it for a relative path.
        QString href = m.captured();
        if (href.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
            href.prepend(QStringLiteral("http://"));
        Insert(S(m.captured()), S(href), fmt, follow);
        at = m.capturedEnd();
    }
    if (at < all.size())
        Insert(S(all.mid(at)), {}, fmt, follow);
}

// Makes a link whether or not link detection is on. With an empty url Insert writes plain text.
void RichTextView::AppendLink(const std::string& text, const std::string& url, const CharFormat& fmt,
                              bool follow) {
    Insert(text, url, fmt, follow);
}

// The one place where text enters the view. Before the widget exists the text is dropped, not kept
// for later.
void RichTextView::Insert(const std::string& text, const std::string& url, const CharFormat& fmt,
                          bool follow) {
    auto* view = qobject_cast<QTextBrowser*>(Widget());
    if (!view)
        return;
    // Noted before the insertion so that a reader who has scrolled back can be left where they
    // were.
    QScrollBar* bar = view->verticalScrollBar();
    const int oldPos = bar->value();
    const QTextCursor oldCursor = view->textCursor();
    QTextCharFormat f;
    f.setForeground(ToQColor(fmt.color));
    f.setFontWeight(fmt.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(fmt.italic);
    if (!fmt.face.empty())
        f.setFontFamilies({Q(SubstituteFace(fmt.face))});
    // A twip is a twentieth of a point, so 180 gives 9 points. An empty face or a size of 0 leaves
    // the view's default in force.
    if (fmt.sizeTwips > 0)
        f.setFontPointSize(fmt.sizeTwips / 20.0);
    if (!url.empty()) {
        f.setAnchor(true);
        f.setAnchorHref(Q(url));
        f.setFontUnderline(true);
    }
    // A cursor of its own writes at the end, so the user's selection is not replaced by the new
    // text.
    QTextCursor end(view->document());
    end.movePosition(QTextCursor::End);
    // insertText never reads markup: peer text stays text.
    end.insertText(Q(text), f);
    if (follow) {
        view->setTextCursor(end);
        bar->setValue(bar->maximum());
    } else {
        // Setting the cursor can scroll the view to it, so the scroll position is restored after
        // it.
        view->setTextCursor(oldCursor);
        bar->setValue(oldPos);
    }
}

void RichTextView::Clear() {
    if (auto* view = qobject_cast<QTextBrowser*>(Widget()))
        view->clear();
}

// Qt counts the closing paragraph mark too: an empty document has 1 character, reported here as 0.
int RichTextView::GetTextLength() const {
    auto* view = qobject_cast<QTextBrowser*>(Widget());
    return view ? view->document()->characterCount() - 1 : 0;
}

// Counts lines as wrapped on screen, so the result changes with the width: paragraphs of 3 and 1
// lines give 4. A paragraph without a layout yet counts as one.
int RichTextView::GetLineCount() const {
    auto* view = qobject_cast<QTextBrowser*>(Widget());
    if (!view)
        return 0;
    int lines = 0;
    for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next())
        lines += b.layout() && b.layout()->lineCount() > 0 ? b.layout()->lineCount() : 1;
    return lines;
}

// Counts from 0: the lines of all paragraphs above the one at the top left corner, plus the line
// within it. After a paragraph of 3 lines, the second line of the next is 3 + 1 = 4.
int RichTextView::GetFirstVisibleLine() const {
    auto* view = qobject_cast<QTextBrowser*>(Widget());
    if (!view)
        return 0;
    const QTextCursor top = view->cursorForPosition(QPoint(0, 0));
    int line = 0;
    for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next()) {
        if (b == top.block()) {
            if (b.layout() && b.layout()->lineCount() > 0)
                line += b.layout()->lineForTextPosition(top.positionInBlock()).lineNumber();
            return line;
        }
        line += b.layout() && b.layout()->lineCount() > 0 ? b.layout()->lineCount() : 1;
    }
    return line;
}

// first is never greater than last, even if the user dragged backwards. Both are 0 without a
// widget.
void RichTextView::GetSel(int& first, int& last) const {
    first = last = 0;
    if (auto* view = qobject_cast<QTextBrowser*>(Widget())) {
        first = view->textCursor().selectionStart();
        last = view->textCursor().selectionEnd();
    }
}

void RichTextView::SetSel(int first, int last) {
    auto* view = qobject_cast<QTextBrowser*>(Widget());
    if (!view)
        return;
    // Positions beyond the text are clamped, since QTextCursor would ignore them. As in Edit, a
    // negative last means the end.
    const int size = GetTextLength();
    QTextCursor c(view->document());
    c.setPosition(std::clamp(first, 0, size));
    c.setPosition(last < 0 ? size : std::clamp(last, 0, size), QTextCursor::KeepAnchor);
    view->setTextCursor(c);
}

std::string RichTextView::GetTextRange(int first, int last) const {
    const QString all = Q(GetPlainText());
    const int size = static_cast<int>(all.size());
    // first is clamped before last because it is the lower bound for last. In a text of 10, (7,
    // -1) gives 7 to 10, while the reversed (4, 2) gives an empty string.
    first = std::clamp(first, 0, size);
    last = last < 0 ? size : std::clamp(last, first, size);
    return S(all.mid(first, last - first));
}

// A line here is one line of the view's own font, so text in larger fonts moves by fewer lines
// than asked. Negative numbers scroll up, and the scroll bar stops at its ends.
void RichTextView::LineScroll(int lines) {
    if (auto* view = qobject_cast<QTextBrowser*>(Widget())) {
        QScrollBar* bar = view->verticalScrollBar();
        bar->setValue(bar->value() + lines * view->fontMetrics().lineSpacing());
    }
}

void RichTextView::SetVScrollPos(int pos) {
    if (auto* view = qobject_cast<QTextBrowser*>(Widget()))
        view->verticalScrollBar()->setValue(pos);
}

// Returns false, with both values 0, when everything fits or there is no widget.
bool RichTextView::GetVScroll(int& pos, int& limit) const {
    pos = limit = 0;
    auto* view = qobject_cast<QTextBrowser*>(Widget());
    if (!view)
        return false;
    const QScrollBar* bar = view->verticalScrollBar();
    if (bar->maximum() <= bar->minimum())
        return false;
    pos = bar->value();
    limit = bar->maximum();
    return true;
}

bool RichTextView::GetVScrollInfo(ScrollInfo& info) const {
    info = ScrollInfo{};
    auto* view = qobject_cast<QTextBrowser*>(Widget());
    if (!view)
        return false;
    const QScrollBar* bar = view->verticalScrollBar();
    info.min = bar->minimum();
    info.page = bar->pageStep();
    // In Win32 the range includes the last page, while Qt's maximum is already the last position.
    // With a Qt maximum of 300 and a page of 100 this gives 399, and 399 - 100 + 1 is 300 again.
    info.max = bar->maximum() + std::max(0, info.page - 1);
    info.pos = bar->value();
    return true;
}

std::string RichTextView::GetPlainText() const {
    auto* view = qobject_cast<QTextBrowser*>(Widget());
    return view ? S(view->toPlainText()) : std::string();
}

// ---------------------------------------------------------------------------------------------------

QWidget* HtmlView::CreateNativeWidget(QWidget* parent) {
    auto* view = new HtmlBrowser(parent);
    // Every link goes through FollowLink; the browser itself never navigates.
    view->setOpenLinks(false);
    view->setOpenExternalLinks(false);
    QObject::connect(view, &QTextBrowser::anchorClicked, [serial = TargetSerial(), view](const QUrl& url) {
        if (auto* self = Live<HtmlView>(serial))
            self->FollowLink(S(view->RawHrefFor(url)));
    });
    // A page chosen before the widget existed is loaded now.
    if (!m_location.empty())
        view->setSource(QUrl::fromLocalFile(Q(m_location)));
    return view;
}

// Only an existing file is accepted; otherwise the old page and m_location stay as they were. The
// absolute path is kept because FollowLink resolves relative links against it.
bool HtmlView::Navigate(const std::string& path) {
    const QFileInfo info(Q(path));
    if (!info.isFile())
        return false;
    m_location = S(info.absoluteFilePath());
    ++m_navigations;
    if (auto* view = qobject_cast<QTextBrowser*>(Widget()))
        view->setSource(QUrl::fromLocalFile(Q(m_location)));
    return true;
}

// True means the link is dealt with, whether carried out or refused, and FollowLink stops; false
// lets it load the target as a local page.
bool HtmlView::OnBeforeNavigate(const std::string& target) {
    // Only this exact spelling counts, and what follows it is the command: "app:quit" gives
    // "quit". Without a loaded page the command is dropped, but the link still counts as dealt
    // with.
    if (target.rfind("app:", 0) == 0) {
        // Program commands come only from our own local pages.
        if (!m_location.empty())
            OnAppCommand(target.substr(4));
        return true;
    }
    const QUrl url(Q(target));
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        if (m_external)
            m_external(target);
        else
            QDesktopServices::openUrl(url);
        return true;
    }
    // Relative links and local files navigate; any other scheme is refused.
    return !(scheme.isEmpty() || scheme == QLatin1String("file"));
}

void HtmlView::FollowLink(const std::string& target) {
    if (OnBeforeNavigate(target))
        return;
    const QUrl base = QUrl::fromLocalFile(Q(m_location));
    // From the page /help/index.html the link "keys.html" leads to /help/keys.html. Without a
    // loaded page a relative link stays relative, is no local file and leads nowhere.
    const QUrl resolved = m_location.empty() ? QUrl(Q(target)) : base.resolved(QUrl(Q(target)));
    if (resolved.isLocalFile())
        Navigate(S(resolved.toLocalFile()));
}

// Ignores the command here. OnBeforeNavigate does not use the result, so returning true or false
// makes no difference to the link.
bool HtmlView::OnAppCommand(const std::string&) {
    return false;
}

// ---------------------------------------------------------------------------------------------------

ToolTip::ToolTip() = default;

// The label has no Qt parent that would delete it, so the tool tip does. The cast makes the delete
// run QLabel's destructor.
ToolTip::~ToolTip() {
    delete static_cast<QLabel*>(m_label);
}

void ToolTip::Show(const std::string& text, CPoint screenPos) {
    // Kept even when no window can be created, in which case IsShown stays false.
    m_text = text;
    if (!CanCreateWindows())
        return;
    auto* label = static_cast<QLabel*>(m_label);
    // The label is made at the first showing and then reused; its colours are read from the system
    // only at that time.
    if (!label) {
        label = new QLabel(nullptr, Qt::ToolTip);
        // Otherwise Qt would guess the format and could render text that looks like markup.
        label->setTextFormat(Qt::PlainText);
        label->setMargin(2);
        label->setAutoFillBackground(true);
        QPalette pal = label->palette();
        pal.setColor(QPalette::Window, ToQColor(GetSysColor(COLOR_INFOBK)));
        pal.setColor(QPalette::WindowText, ToQColor(GetSysColor(COLOR_INFOTEXT)));
        label->setPalette(pal);
        m_label = label;
    }
    // Applied at each showing, so a font given to SetFont while the tip is visible appears the
    // next time. It has to precede adjustSize, which measures the text in it.
    if (m_font.IsCreated())
        label->setFont(QFontOf(m_font));
    label->setText(Q(text));
    label->adjustSize();
    label->move(screenPos.x, screenPos.y);
    label->show();
}

void ToolTip::SetFont(const Font& font) {
    m_font = font;
}

void ToolTip::Hide() {
    if (auto* label = static_cast<QLabel*>(m_label))
        label->hide();
}

bool ToolTip::IsShown() const {
    auto* label = static_cast<QLabel*>(m_label);
    return label && label->isVisible();
}

} // namespace plat
