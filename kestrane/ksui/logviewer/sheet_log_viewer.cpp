#include "kestrane/ksui/logviewer/sheet_log_viewer.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

#include "kestrane/logviewer/log_tools.h"
#include "platform/loop/event_loop.h"
#include "pombrel/ptlog/logstream.h"

namespace {

enum EPage { kSetup = 0, kReplay = 1, kServer = 2, kProtocol = 3 };

// Player 0's controls, then player 1's, left to right: name, house, person number, rating, the fourth and
// seventh statistics fields, then the record's counts.
constexpr int kPlayerControls[2][10] = {
    {224, 222, 223, 229, 228, 225, 230, 226, 227, 231},
    {243, 241, 242, 248, 247, 244, 249, 245, 246, 250},
};
// Which of the record's counts each of the last four controls shows: the third count stands before the
// second.
constexpr int kCountShown[4] = {0, 2, 1, 3};

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

std::string RealText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

// A field whose whole text is selected when it takes the focus by the keyboard or with its window, so that
// what is typed replaces it (a click still places the caret).
class CSelectOnFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (edit && event->type() == QEvent::FocusIn &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
            QTimer::singleShot(0, edit, [edit] {
                if (edit->hasFocus())
                    edit->selectAll();
            });
        return QObject::eventFilter(watched, event);
    }
};

// A three-state box counts as set in any state but clear.
bool IsSet(const QCheckBox* box) {
    return box->checkState() != Qt::Unchecked;
}

} // namespace

CSheetLogViewer::CSheetLogViewer() {
    Build_();
    m_pages.m_onRefresh = [this] {
        PageToControls_(m_activePage);
        m_window->repaint();
    };
    ResetAll();
}

CSheetLogViewer::~CSheetLogViewer() {
    m_pages.m_onRefresh = nullptr;
}

QWidget* CSheetLogViewer::Widget() const {
    return m_window.get();
}

void CSheetLogViewer::Build_() {
    m_window = std::make_unique<QWidget>(nullptr, Qt::Window);
    m_window->setWindowTitle("Log Viewer");
    auto* outer = new QVBoxLayout(m_window.get());
    auto* menu = new QMenuBar(m_window.get());
    QMenu* file = menu->addMenu("&File");
    QObject::connect(file->addAction("&Open..."), &QAction::triggered, [this] { OnFileOpen(); });
    QObject::connect(file->addAction("&Canonify..."), &QAction::triggered, [this] { OnFileCanonify(); });
    file->addAction("&Save As...")->setEnabled(false);
    menu->addMenu("&Help")->setEnabled(false);
    outer->setMenuBar(menu);
    m_tabs = new QTabWidget(m_window.get());
    outer->addWidget(m_tabs);

    auto field = [this](QGridLayout* grid, int id, int row, int column, bool editable = false) {
        auto* edit = new QLineEdit;
        edit->setReadOnly(!editable);
        edit->setAlignment(Qt::AlignCenter);
        grid->addWidget(edit, row, column);
        m_fields[id] = edit;
        return edit;
    };
    auto check = [this](QGridLayout* grid, int id, const char* label, int row, int column) {
        auto* box = new QCheckBox(label);
        box->setTristate(true);
        grid->addWidget(box, row, column);
        m_checks[id] = box;
    };
    auto text = [this](QGridLayout* grid, int id, int row, int span) {
        auto* edit = new QPlainTextEdit;
        edit->setReadOnly(true);
        grid->addWidget(edit, row, 0, 1, span);
        m_texts[id] = edit;
    };

    // Setup: each field named by the caption left of its row or above its column (column 0 holds the rows'
    // captions).
    auto* setup = new QWidget;
    auto* g = new QGridLayout(setup);
    auto caption = [](QGridLayout* grid, const char* text, QWidget* buddy, int row, int column,
                      int span = 1) {
        auto* label = new QLabel(QString::fromUtf8(text));
        label->setBuddy(buddy);
        grid->addWidget(label, row, column, 1, span);
        return label;
    };
    field(g, 237, 0, 1);
    g->addWidget(m_fields[237], 0, 1, 1, 10);
    caption(g, "Folder:", m_fields[237], 0, 0);
    field(g, 219, 1, 1);
    g->addWidget(m_fields[219], 1, 1, 1, 10);
    caption(g, "File:", m_fields[219], 1, 0);
    // The five texts of the game share the width of the ten player columns: a time, a game kind or a
    // challenge state does not fit one of them.
    const std::pair<int, const char*> gameTexts[] = {
        {217, "Started"}, {212, "Game kind"}, {232, "Map"}, {234, "Challenge, board"}, {216, "Clock"}};
    int column = 1;
    for (const auto& [id, text] : gameTexts) {
        field(g, id, 3, column);
        g->addWidget(m_fields[id], 3, column, 1, 2);
        caption(g, text, m_fields[id], 2, column, 2);
        column += 2;
    }
    // The players' rows under their columns' captions: the lobby's statistics record, by its fields.
    const char* const columns[10] = {"Name",    "House", "Person", "Rating", "Standing",
                                     "Percent", "Won",   "Drawn",  "Lost",   "Abandoned"};
    for (int player = 0; player < 2; ++player) {
        for (int i = 0; i < 10; ++i)
            field(g, kPlayerControls[player][i], 5 + player, 1 + i)
                ->setAlignment(i < 3 ? Qt::AlignCenter : Qt::AlignRight);
        caption(g, player == 0 ? "Local:" : "Remote:", m_fields[kPlayerControls[player][0]], 5 + player, 0);
    }
    for (int i = 0; i < 10; ++i)
        caption(g, columns[i], m_fields[kPlayerControls[0][i]], 4, 1 + i);
    check(g, kLocalIsRed, "Local Is Red", 7, 1);
    check(g, kRemoteIsRed, "Remote Is Red", 7, 2);
    field(g, 214, 7, 4);
    caption(g, "Channel:", m_fields[214], 7, 3);
    field(g, 251, 7, 6);
    caption(g, "Seed:", m_fields[251], 7, 5);
    // The rows stay together at the top, each caption just over its fields.
    g->setRowStretch(8, 1);
    // The tips say the same in words.
    const std::pair<int, const char*> setupTips[] = {{237, "Folder of the log file"},
                                                     {219, "Name of the log file"},
                                                     {217, "Date and time of the game's start"},
                                                     {212, "Game kind"},
                                                     {232, "Map kind"},
                                                     {234, "Challenge state and board type"},
                                                     {216, "The challenge's clock"},
                                                     {214, "Game channel"},
                                                     {251, "The game's seed"}};
    for (const auto& [id, tip] : setupTips)
        m_fields[id]->setToolTip(QString::fromUtf8(tip));
    const char* const playerTips[10] = {"name",       "house",          "person number", "rating",
                                        "standing",   "percent",        "games won",     "games drawn",
                                        "games lost", "games abandoned"};
    for (int player = 0; player < 2; ++player)
        for (int i = 0; i < 10; ++i)
            m_fields[kPlayerControls[player][i]]->setToolTip(
                QString::fromUtf8(player == 0 ? "Local player: " : "Remote player: ") +
                QString::fromUtf8(playerTips[i]));
    m_tabs->addTab(setup, "Setup");

    // Replay
    auto* replay = new QWidget;
    g = new QGridLayout(replay);
    const std::pair<int, const char*> buttons[] = {
        {kInitGame, "Init Game"}, {kExecute, "Execute"}, {kNextTurn, "FF Next 1"}};
    column = 0;
    for (const auto& [id, label] : buttons) {
        auto* button = new QPushButton(label);
        g->addWidget(button, 0, column++);
        m_buttons[id] = button;
    }
    field(g, kTurn, 0, column++)->setAlignment(Qt::AlignRight);
    field(g, kTargetTurn, 0, column++, true)->setAlignment(Qt::AlignRight);
    field(g, 218, 0, column++)->setAlignment(Qt::AlignRight);
    field(g, kResult, 0, column++);
    m_buttons[kReturn] = new QPushButton("Return");
    g->addWidget(m_buttons[kReturn], 0, column++);
    text(g, kReport, 1, column);
    QObject::connect(m_buttons[kInitGame], &QPushButton::clicked, [this] { OnInitGame(); });
    QObject::connect(m_buttons[kExecute], &QPushButton::clicked, [this] { OnExecute(); });
    QObject::connect(m_buttons[kNextTurn], &QPushButton::clicked, [this] { OnNextTurn(); });
    QObject::connect(m_buttons[kReturn], &QPushButton::clicked, [this] { OnReturn(); });
    for (auto& [id, button] : m_buttons)
        button->setEnabled(false);
    m_fields[kTargetTurn]->setEnabled(false);
    m_fields[kTargetTurn]->installEventFilter(new CSelectOnFocus(m_fields[kTargetTurn]));
    m_tabs->addTab(replay, "Replay");

    // Server
    auto* server = new QWidget;
    g = new QGridLayout(server);
    column = 0;
    for (int id : {253, 254, 255})
        field(g, id, 0, column++);
    check(g, kReady, "Ready", 0, column++);
    text(g, kMotd, 1, column);
    m_tabs->addTab(server, "Server");

    // Protocol
    auto* protocol = new QWidget;
    g = new QGridLayout(protocol);
    column = 0;
    for (int id : {220, 261, 257, 260, 221})
        field(g, id, 0, column++);
    g->addWidget(new QLabel("Challenge:"), 1, 0);
    field(g, 213, 1, 1)->setAlignment(Qt::AlignLeft);
    field(g, 235, 1, 2)->setAlignment(Qt::AlignLeft);
    const std::pair<int, const char*> rows[] = {
        {256, "Session Key:"}, {233, "NICK:"}, {238, "PING:"}, {239, "PONG:"}, {236, "PASS:"}};
    int row = 2;
    for (const auto& [id, label] : rows) {
        g->addWidget(new QLabel(label), row, 0);
        field(g, id, row, 1)->setAlignment(Qt::AlignLeft);
        g->addWidget(m_fields[id], row++, 1, 1, 4);
    }
    m_tabs->addTab(protocol, "Protocol");

    // A size that fits beside the game's window on a screen with room for both; the fields share it.
    m_window->resize(680, 340);
    // Leaving a page reads its controls back; the page shown writes its fields.
    QObject::connect(m_tabs, &QTabWidget::currentChanged, [this](int index) {
        PageFromControls_(m_activePage);
        m_activePage = index;
        PageToControls_(index);
    });
}

void CSheetLogViewer::Toggle() {
    m_window->setVisible(!m_window->isVisible());
}

QLineEdit* CSheetLogViewer::Field(int id) const {
    auto it = m_fields.find(id);
    return it == m_fields.end() ? nullptr : it->second;
}

QCheckBox* CSheetLogViewer::Check(int id) const {
    auto it = m_checks.find(id);
    return it == m_checks.end() ? nullptr : it->second;
}

QPushButton* CSheetLogViewer::Button(int id) const {
    auto it = m_buttons.find(id);
    return it == m_buttons.end() ? nullptr : it->second;
}

QPlainTextEdit* CSheetLogViewer::Text(int id) const {
    auto it = m_texts.find(id);
    return it == m_texts.end() ? nullptr : it->second;
}

int CSheetLogViewer::CurrentPage() const {
    return m_tabs->currentIndex();
}

void CSheetLogViewer::SetCurrentPage(int index) {
    m_tabs->setCurrentIndex(index);
}

void CSheetLogViewer::ToControls() {
    PageToControls_(m_activePage);
}

void CSheetLogViewer::FromControls() {
    PageFromControls_(m_activePage);
}

void CSheetLogViewer::PageToControls_(int page) {
    CLogViewerPages& p = m_pages;
    // A text longer than its field shows its start (a login text, a folder), not its end. A field that
    // already shows the text is left alone (its selection too), and a turn the user is typing stands until
    // Execute reads it.
    auto set = [this](int id, const std::string& text) {
        QLineEdit* field = m_fields[id];
        if (field->text() == Q(text) || (id == kTargetTurn && field->isModified()))
            return;
        field->setText(Q(text));
        field->setCursorPosition(0);
    };
    switch (page) {
    case kSetup:
        set(237, p.m_folder);
        set(219, p.m_fileName);
        set(217, p.m_logTime);
        set(214, p.m_gameChannel);
        set(232, p.m_mapKind);
        set(212, p.m_gameKind);
        set(234, p.m_challengeState);
        set(216, p.m_clockText);
        set(251, std::to_string(p.m_seed));
        for (int i = 0; i < 2; ++i) {
            const SPlayerSetup& player = *p.Engine().GetPlayer(i);
            const int* ids = kPlayerControls[i];
            set(ids[0], player.name);
            set(ids[1], player.houseName);
            set(ids[2], std::to_string(player.personNumber));
            set(ids[3], RealText(player.stats.rating));
            set(ids[4], std::to_string(player.stats.position));
            set(ids[5], std::to_string(player.stats.percent));
            for (int k = 0; k < 4; ++k)
                set(ids[6 + k], std::to_string(player.stats.record.counts[kCountShown[k]]));
            m_checks[i == 0 ? kLocalIsRed : kRemoteIsRed]->setCheckState(player.redFlag ? Qt::Checked
                                                                                        : Qt::Unchecked);
        }
        break;
    case kReplay: {
        set(kTurn, std::to_string(p.m_turn));
        set(kTargetTurn, std::to_string(p.m_targetTurn));
        set(kResult, p.m_result);
        // The new report lines go where the report's selection is (its end unless the user selected).
        if (!p.m_reportText.empty()) {
            QTextCursor cursor = m_texts[kReport]->textCursor();
            cursor.insertText(Q(p.m_reportText));
            m_texts[kReport]->setTextCursor(cursor);
            p.m_reportText.clear();
        }
        break;
    }
    case kServer:
        set(253, p.m_serverHost);
        set(254, p.m_serverPort);
        set(255, p.m_serverVersion);
        m_texts[kMotd]->setPlainText(Q(p.m_motd));
        m_checks[kReady]->setCheckState(p.m_ready ? Qt::Checked : Qt::Unchecked);
        break;
    case kProtocol: {
        const PT::CIrcLogin& login = p.Engine().GetLogin();
        set(220, std::to_string(login.GetVersion()));
        set(261, login.GetSystemText());
        set(257, login.GetScreenText());
        set(260, std::to_string(login.GetVolumeSerial()));
        set(213, login.GetClientChallenge());
        set(256, login.GetKeyText());
        set(233, login.GetSentChallenge());
        set(238, login.GetServerChallenge());
        set(239, login.GetPongText());
        set(236, login.GetPassText());
        break;
    }
    default:
        break;
    }
}

void CSheetLogViewer::PageFromControls_(int page) {
    CLogViewerPages& p = m_pages;
    switch (page) {
    case kSetup:
        p.Engine().GetPlayer(0)->redFlag = IsSet(m_checks[kLocalIsRed]) ? 1 : 0;
        p.Engine().GetPlayer(1)->redFlag = IsSet(m_checks[kRemoteIsRed]) ? 1 : 0;
        break;
    case kReplay: {
        bool ok = false;
        const int target = m_fields[kTargetTurn]->text().toInt(&ok);
        if (ok)
            p.m_targetTurn = target;
        m_fields[kTargetTurn]->setModified(false);
        break;
    }
    case kServer:
        p.m_ready = IsSet(m_checks[kReady]) ? 1 : 0;
        break;
    default:
        break;
    }
}

void CSheetLogViewer::ResetAll() {
    m_pages.ResetAll();
    for (int page = kSetup; page <= kProtocol; ++page)
        PageToControls_(page);
}

void CSheetLogViewer::OnFileOpen() {
    const std::vector<std::string> chosen = m_chooser ? m_chooser(false) : std::vector<std::string>{};
    if (chosen.empty())
        return;
    // The report control keeps the earlier log's report; the new lines follow it.
    m_pages.Open(chosen.front());
    for (int page = kSetup; page <= kProtocol; ++page)
        PageToControls_(page);
    m_buttons[kInitGame]->setEnabled(true);
}

void CSheetLogViewer::OnFileCanonify() {
    const std::vector<std::string> chosen = m_chooser ? m_chooser(true) : std::vector<std::string>{};
    for (const std::string& path : chosen)
        CanonifyLogFile(path);
}

void CSheetLogViewer::SetUpGame(ILogReplayGame& game) {
    m_pages.Engine().SetUpGame(game);
}

void CSheetLogViewer::ForgetGame() {
    m_pages.Engine().ForgetGame();
}

void CSheetLogViewer::OnInitGame() {
    m_buttons[kInitGame]->setEnabled(false);
    if (m_launch && !m_pages.Engine().LaunchGame(*m_launch))
        Log(kLogFailure) << "CSLV: the replay could not be launched" << std::endl;
    // The game screen starts from its posted start message and sets the game up with this sheet.
    plat::TheEventLoop().PumpMessages();
    RefreshButtons();
    m_fields[kTargetTurn]->setEnabled(true);
    // The replay's game window opened over the desktop: the sheet comes back in front of it, its target turn
    // ready for typing.
    m_window->raise();
    m_window->activateWindow();
    m_fields[kTargetTurn]->setFocus(Qt::OtherFocusReason);
    // The game screen is shown while the set-up above still runs: only now do the turn fields take input.
    Log(kLogInfo) << "CSLV: the replay is set up, Execute "
                  << (m_buttons[kExecute]->isEnabled() ? "on" : "off") << std::endl;
}

void CSheetLogViewer::RefreshButtons() {
    const bool more = m_pages.Engine().SnoopLog();
    m_buttons[kExecute]->setEnabled(more);
    m_buttons[kNextTurn]->setEnabled(more);
    m_buttons[kReturn]->setEnabled(!more);
}

void CSheetLogViewer::OnExecute() {
    m_buttons[kExecute]->setEnabled(false);
    m_buttons[kNextTurn]->setEnabled(false);
    PageFromControls_(kReplay);
    const auto [advanced, turn] = m_pages.Engine().Step(m_pages.m_turn < m_pages.m_targetTurn);
    PageFromControls_(kReplay);
    m_pages.m_turn = turn;
    PageToControls_(kReplay);
    RefreshButtons();
    // The next turn runs from the event loop, so the window stays responsive between replayed turns. At the
    // log's end the game's turn no longer moves: a target beyond it must not post forever.
    const bool more = m_buttons[kExecute]->isEnabled();
    if (advanced && more && m_pages.m_turn < m_pages.m_targetTurn) {
        ++m_posted;
        QMetaObject::invokeMethod(
            m_window.get(), [this] { OnExecute(); }, Qt::QueuedConnection);
    }
}

void CSheetLogViewer::OnNextTurn() {
    m_pages.m_targetTurn = m_pages.m_turn + 1;
    // The button sets the target, over what was typed.
    m_fields[kTargetTurn]->setModified(false);
    PageToControls_(kReplay);
    m_window->repaint();
    OnExecute();
}

void CSheetLogViewer::OnReturn() {
    ILogReplayGame* game = m_pages.Engine().Game();
    if (!game)
        return;
    const std::string& word = m_pages.m_result;
    if (m_result && word == "Draw")
        m_result->SendDraw();
    else if (m_result && word == "Win")
        m_result->SendVictory();
    else if (m_result && word == "Lose")
        m_result->SendDefeat();
    else
        game->ReturnToLobby();
}
