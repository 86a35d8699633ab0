/*
 * Shows message boxes, file and colour dialogs and pop-up menus with Qt widgets, and keeps cursors
 * by id. The boxes and dialogs are locals of the call that shows them: show() returns at once,
 * then TheEventLoop() pumps until the finished signal sets a local flag, or until the loop quits.
 * The menu runs in QMenu::exec instead. Calls that would create a widget first ask
 * CanCreateWindows() and otherwise return a fallback answer. While DoModal pumps, m_open points at
 * its local dialog, and the other FileDialog methods reach the dialog through that pointer.
 */
#include "platform/ui/qt_ui.h"
#include "platform/ui/widget_internal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBitmap>
#include <QColor>
#include <QColorDialog>
#include <QCursor>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>

#include <cstdio>
#include <map>

namespace plat {

namespace {

// Created on first use and never deleted, so no QCursor is destroyed at exit, when the
// QApplication may already be gone.
std::map<int, QCursor>& Cursors() {
    static auto* cursors = new std::map<int, QCursor>();
    return *cursors;
}

QWidget* WidgetOf(Window* w) {
    return w ? w->Widget() : nullptr;
}

// "Text|pattern;pattern|Text|pattern||" -> Qt's "Text (pattern pattern);;..."
QString QtFilter(const std::string& filter) {
    // "Deck|*.dck;*.txt|All|*||" becomes "Deck (*.dck *.txt);;All (*)". An empty filter splits
    // into one empty part, makes no pair and gives an empty result.
    QStringList parts = QString::fromStdString(filter).split(u'|');
    QStringList out;
    // A last text without patterns forms no pair and is left out.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        // A text that already names its patterns ("Deck Files (*.dck)") is used as it is.
        if (parts[i].contains(u'(') && parts[i].endsWith(u')'))
            out << parts[i];
        else
            out << parts[i] + QStringLiteral(" (") + patterns + u')';
    }
    return out.join(QStringLiteral(";;"));
}

} // namespace

// The pointer leads into a map node, so it stays valid when other ids are registered; registering
// the same id again changes the cursor it points to.
const QCursor* CursorById(int id) {
    auto it = Cursors().find(id);
    return it == Cursors().end() ? nullptr : &it->second;
}

bool RegisterCursor(int id, const std::string& file, CPoint hotSpot) {
    if (!CanCreateWindows())
        return false;
    QImage image(QString::fromStdString(file));
    if (image.isNull())
        return false;
    // The top-left pixel's colour is the background, which the cursor leaves transparent.
    QPixmap pixmap = QPixmap::fromImage(image);
    // Each pixel of exactly that colour turns transparent, also inside the picture, so the drawing
    // itself must not use it.
    pixmap.setMask(pixmap.createMaskFromColor(QColor(image.pixel(0, 0)), Qt::MaskInColor));
    Cursors()[id] = QCursor(pixmap, hotSpot.x, hotSpot.y);
    return true;
}

bool HasCursor(int id) {
    return CursorById(id) != nullptr;
}

// ---------------------------------------------------------------------------------------------------

QtPresenter::QtPresenter() = default;
QtPresenter::~QtPresenter() = default;

// A handler that answers nullopt has declined the style, and the text then goes to the Qt box
// under the application title.
int QtPresenter::AppBox(const std::string& text, uint32_t style) {
    if (m_appBox) {
        if (std::optional<int> answer = m_appBox(text, style))
            return *answer;
    }
    return PlainBox(text, m_appTitle, style);
}

int QtPresenter::PlainBox(const std::string& text, const std::string& caption, uint32_t style) {
    // With no windows nobody can press a button, so the text goes to stderr and the caller gets
    // the style's default answer at once.
    if (!CanCreateWindows()) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return DefaultAnswerFor(style);
    }
    QMessageBox box;
    // Box texts may hold peer text: never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(text));
    box.setWindowTitle(QString::fromStdString(caption));
    // The style packs the icon and the button set into separate bit fields; each mask picks out
    // one of them.
    switch (style & MB_ICONMASK) {
    case MB_ICONSTOP:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONEXCLAMATION:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONINFORMATION:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    struct Button {
        QMessageBox::StandardButton qt;
        int answer;
    };
    // Pairs each Qt button with the answer it stands for. The first entry becomes the default
    // button, so the order within a case matters.
    std::vector<Button> buttons;
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
        buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_ABORTRETRYIGNORE:
        buttons = {
            {QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
        break;
    case MB_YESNOCANCEL:
        buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_YESNO:
        buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
        break;
    case MB_RETRYCANCEL:
        buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    // MB_OK has no case of its own and lands here, as does a type not listed above.
    default:
        buttons = {{QMessageBox::Ok, IDOK}};
        break;
    }
    QMessageBox::StandardButtons set;
    for (const Button& b : buttons)
        set |= b.qt;
    box.setStandardButtons(set);
    box.setDefaultButton(buttons.front().qt);
    box.setWindowModality(Qt::ApplicationModal);
    bool finished = false;
    QObject::connect(&box, &QMessageBox::finished, [&finished] { finished = true; });
    // The box is shown before it is measured, because its frame has its real size only then; the
    // move that follows depends on that size.
    box.show();
    // With no owner the box would stand in the screen's middle, which may be outside the program's window.
    const QRect frame = box.frameGeometry();
    const CPoint at = CentredInside(OwnerlessPlacementArea(nullptr), CSize(frame.width(), frame.height()));
    box.move(at.x, at.y);
    // Runs after the move, so the callback sees the final position, and before the wait, so a
    // timer it sets can press a button.
    if (m_onOpen)
        m_onOpen(&box);
    TheEventLoop().RunUntil([&finished] { return finished; });
    // If the loop quit before a button was pressed, clickedButton() is null, no entry matches and
    // the default answer is returned.
    const QMessageBox::StandardButton chosen = box.standardButton(box.clickedButton());
    for (const Button& b : buttons) {
        if (b.qt == chosen)
            return b.answer;
    }
    return DefaultAnswerFor(style);
}

void QtPresenter::Beep(uint32_t) {
    if (CanCreateWindows())
        QApplication::beep();
}

// ---------------------------------------------------------------------------------------------------

FileDialog::FileDialog(Mode mode, const std::string& title, const std::string& initialDir,
                       const std::string& filter, const std::string& defaultExt)
    : m_mode(mode), m_title(title), m_initialDir(initialDir), m_filter(filter), m_defaultExt(defaultExt) {}

FileDialog::~FileDialog() {
    Close(IDCANCEL);
}

// Only records the button; DoModal builds the widget, so buttons must be added before it is
// called.
void FileDialog::AddButton(int id, const std::string& text, std::function<void(FileDialog&)> onClick,
                           bool inButtonBox) {
    m_extras.push_back({id, text, std::move(onClick), inButtonBox});
}

// The flag covers later runs, the rest a dialog that is already open. DoModal calls this again
// once m_open is set.
void FileDialog::HideCancel() {
    m_hideCancel = true;
    if (auto* dlg = static_cast<QFileDialog*>(m_open)) {
        if (auto* box = dlg->findChild<QDialogButtonBox*>()) {
            if (QPushButton* cancel = box->button(QDialogButtonBox::Cancel))
                cancel->hide();
        }
    }
}

// Extra buttons are found by object name, which DoModal sets to the id in decimal: id 7 is looked
// up as "7". The accept button is Open or Save, depending on the mode.
std::optional<CRect> FileDialog::ButtonRect(int id) const {
    auto* dlg = static_cast<QFileDialog*>(m_open);
    if (!dlg)
        return std::nullopt;
    QAbstractButton* button = nullptr;
    auto* box = dlg->findChild<QDialogButtonBox*>();
    if (id == IDOK && box)
        button = box->button(QDialogButtonBox::Open) ? box->button(QDialogButtonBox::Open)
                                                     : box->button(QDialogButtonBox::Save);
    else if (id == IDCANCEL && box)
        button = box->button(QDialogButtonBox::Cancel);
    else
        button = dlg->findChild<QPushButton*>(QString::number(id));
    if (!button || !button->isVisible())
        return std::nullopt;
    const QPoint tl = button->mapTo(dlg, QPoint(0, 0));
    return CRect(CPoint(tl.x(), tl.y()), CSize(button->width(), button->height()));
}

// The name is also kept for later DoModal calls, which select it before showing the dialog.
void FileDialog::SetFileName(const std::string& name) {
    m_pendingName = name;
    if (auto* dlg = static_cast<QFileDialog*>(m_open))
        dlg->selectFile(QString::fromStdString(name));
}

std::string FileDialog::Folder() const {
    auto* dlg = static_cast<QFileDialog*>(m_open);
    return dlg ? dlg->directory().absolutePath().toStdString() : std::string();
}

void FileDialog::Close(int result) {
    // Any result but IDOK counts as cancelled. This calls done() directly and not accept(), so
    // IDOK ends the dialog without the checks Qt makes on a pressed Open button.
    if (auto* dlg = static_cast<QFileDialog*>(m_open))
        dlg->QDialog::done(result == IDOK ? QDialog::Accepted : QDialog::Rejected);
}

int FileDialog::DoModal(Window* parent) {
    // Old paths go first, so after -1 or IDCANCEL GetPathName() is empty and not the previous
    // choice.
    m_paths.clear();
    if (!CanCreateWindows() || m_open)
        return -1;
    QFileDialog dlg(WidgetOf(parent), QString::fromStdString(m_title), QString::fromStdString(m_initialDir),
                    QtFilter(m_filter));
    // Not the desktop's own dialog: ours takes extra buttons and a name set from code.
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    switch (m_mode) {
    case Mode::Open:
        dlg.setFileMode(m_mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        break;
    case Mode::OpenMany:
        dlg.setFileMode(QFileDialog::ExistingFiles);
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        break;
    case Mode::Save:
        dlg.setFileMode(QFileDialog::AnyFile);
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        break;
    case Mode::Folder:
        dlg.setFileMode(QFileDialog::Directory);
        dlg.setOption(QFileDialog::ShowDirsOnly, true);
        break;
    }
    // Qt adds the suffix to a name typed without one: "deck" with "dck" gives "deck.dck".
    if (!m_defaultExt.empty())
        dlg.setDefaultSuffix(QString::fromStdString(m_defaultExt));
    if (!m_pendingName.empty())
        dlg.selectFile(QString::fromStdString(m_pendingName));
    auto* buttonBox = dlg.findChild<QDialogButtonBox*>();
    if (auto* grid = qobject_cast<QGridLayout*>(dlg.layout())) {
        // Read once before adding, so all extra buttons outside the button box share one new row
        // below the existing ones.
        const int row = grid->rowCount();
        int column = 0;
        for (const Extra& extra : m_extras) {
            auto* button = new QPushButton(QString::fromStdString(extra.text), &dlg);
            // ButtonRect finds the button by this name.
            button->setObjectName(QString::number(extra.id));
            QObject::connect(button, &QPushButton::clicked, [this, &extra] {
                if (extra.onClick)
                    extra.onClick(*this);
            });
            // ActionRole neither accepts nor rejects, so a click runs the handler and leaves the
            // dialog open unless the handler closes it.
            if (extra.inButtonBox && buttonBox)
                buttonBox->addButton(button, QDialogButtonBox::ActionRole);
            else
                grid->addWidget(button, row, column++);
        }
    }
    bool finished = false;
    QObject::connect(&dlg, &QDialog::finished, [&finished] { finished = true; });
    dlg.setWindowModality(Qt::ApplicationModal);
    dlg.show();
    // Must be set before HideCancel and m_onInit, since both work on the dialog through m_open.
    m_open = &dlg;
    if (m_hideCancel)
        HideCancel();
    if (m_onInit)
        m_onInit(*this);
    TheEventLoop().RunUntil([&finished] { return finished; });
    // Cleared as soon as the wait ends, so no method reaches the local dialog after it is gone and
    // DoModal can run again.
    m_open = nullptr;
    // After a quit the dialog never finished; its result is still Rejected, which gives IDCANCEL.
    if (dlg.result() != QDialog::Accepted)
        return IDCANCEL;
    for (const QString& f : dlg.selectedFiles())
        m_paths.push_back(f.toStdString());
    return m_paths.empty() ? IDCANCEL : IDOK;
}

std::optional<COLORREF> ChooseColor(COLORREF initial, Window* parent) {
    if (!CanCreateWindows())
        return std::nullopt;
    QColorDialog dlg(ToQColor(initial), WidgetOf(parent));
    dlg.setOption(QColorDialog::DontUseNativeDialog, true);
    bool finished = false;
    QObject::connect(&dlg, &QDialog::finished, [&finished] { finished = true; });
    dlg.setWindowModality(Qt::ApplicationModal);
    dlg.show();
    TheEventLoop().RunUntil([&finished] { return finished; });
    if (dlg.result() != QDialog::Accepted)
        return std::nullopt;
    // Only the three colour channels are returned; COLORREF has no place for alpha.
    const QColor c = dlg.selectedColor();
    return RGB(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
               static_cast<uint8_t>(c.blue()));
}

void PopupMenu::AppendItem(int id, const std::string& text, bool enabled, bool checked) {
    m_items.push_back({id, text, enabled, checked});
}

void PopupMenu::AppendSeparator() {
    // Id 0 with an empty text is the mark by which Track recognises a separator.
    m_items.push_back({0, {}, false, false});
}

// Returns the chosen id after the owner has been sent the command. Zero means nothing was chosen,
// so real items need nonzero ids.
int PopupMenu::Track(CPoint screenPos, Window* owner) {
    if (!CanCreateWindows())
        return 0;
    QMenu menu(WidgetOf(owner));
    for (const Item& item : m_items) {
        if (item.id == 0 && item.text.empty()) {
            menu.addSeparator();
            continue;
        }
        QAction* a = menu.addAction(QString::fromStdString(item.text));
        a->setData(item.id);
        a->setEnabled(item.enabled);
        // Only checked items are made checkable, so unchecked ones show no empty check box.
        a->setCheckable(item.checked);
        a->setChecked(item.checked);
    }
    QAction* chosen = menu.exec(QPoint(screenPos.x, screenPos.y));
    const int id = chosen ? chosen->data().toInt() : 0;
    // The message carries the id in 16 bits, so ids must stay below 65536: 70000 would arrive as
    // 4464 while Track returns 70000.
    if (id != 0 && owner)
        owner->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<uint16_t>(id), 0), 0);
    return id;
}

} // namespace plat
