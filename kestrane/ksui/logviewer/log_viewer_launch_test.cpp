#include "kestrane/ksui/logviewer/log_viewer_launch.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kestrane/ksapp/ks_app_testing.h"
#include "kestrane/ksapp/ks_doc.h"
#include "kestrane/ksui/views/pregame_screens.h"
#include "kestrane/lockstep/lockstep_log.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "pombrel/ptdata/data_testing.h"
#include "pombrel/ptdata/registry.h"

namespace {

TEST(LogViewerLaunch, AReplayBecomesALogViewerSessionAndLeavesTheSavedLoginAndRealm) {
    orbtest::DataEnv env;
    // The viewer's records outlive the document's session.
    MV::SServerPlayData logged(MV::kSessionLogViewer, "Trainer", "#tr");
    MV::ReadServerPlayData("alice bob localhost 6667 #gc7 1", logged);
    MV::SChallengeData terms("alice", "Frostmarch", "#gc7", 3, 0);
    CKestraneDoc doc;
    doc.SetCredentials("carol", "secret", "hello");
    doc.SetLastRealm("Ember");
    SetReplaySession(doc, logged, terms);

    ASSERT_NE(doc.GetServerPlayData(), nullptr);
    EXPECT_EQ(doc.GetSessionKind(), MV::kSessionLogViewer);
    EXPECT_EQ(doc.GetServerPlayData()->m_localName, "alice");
    EXPECT_EQ(doc.GetGameChannel(), "#gc7");
    EXPECT_EQ(doc.GetChallengeMapKind(), 3);
    EXPECT_EQ(doc.GetLogin(), "carol");
    EXPECT_EQ(doc.GetPassword(), "secret");
    EXPECT_EQ(doc.GetLastRealm(), "Ember");
    SRegistry reg(std::string(), "UserInput", SRegistry::kQuery);
    EXPECT_EQ(reg.QueryString("Login", "?"), "carol");
    EXPECT_EQ(reg.QueryString("LastRealm", "?"), "Ember");
    doc.ClearSession();
    EXPECT_EQ(logged.m_channel, "#gc7") << "the records stay the viewer's";
}

// The program's frame with its log viewer; the contents page's trainer link under the log viewer's switch.
using LogViewerInFrameTest = orbtest::KestraneAppTest;

// A splash screen without a window.
class BareScreen : public IKSSwapVw {
public:
    plat::Window* GetWnd() override { return nullptr; }
    void DestroyWnd() override {}
};

TEST_F(LogViewerInFrameTest, TheTrainerLinkShowsAndHidesTheHiddenViewerAndStartsNoScenario) {
    SRegistry(std::string(), "Debug", SRegistry::kCreate).SetString("TrainerLogViewer", "yes");
    env.WriteFile(home + "/bin/maps/scenario1.map", "x");
    ASSERT_TRUE(orbtest::UseGameHome(home));
    CKestraneApp::SScreens screens;
    screens.splash = [] { return std::make_unique<BareScreen>(); };
    screens.logViewer = &MakeLogViewerWindow;
    ASSERT_TRUE(app.InitInstance(std::move(screens)));
    auto* window = dynamic_cast<CKSLogViewerWindow*>(GetLogViewer());
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->Sheet().Widget()->isVisible()) << "made hidden";

    CKSContentsView page;
    ASSERT_TRUE(page.ISwapVw::Create(kScreenContents, GetSwapVwManager()));
    for (const bool shown : {true, false, true}) {
        EXPECT_TRUE(page.OnAppCommand("btnTrainer"));
        EXPECT_EQ(window->Sheet().Widget()->isVisible(), shown);
    }
    // The close box only hides it; the link shows the same sheet again.
    window->Sheet().Widget()->close();
    EXPECT_FALSE(window->IsShown());
    EXPECT_TRUE(page.OnAppCommand("btnTrainer"));
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(GetSwapVwManager()->GetCurrentIndex(), kScreenSplash);
    EXPECT_EQ(GetKestraneDoc()->GetSessionKind(), 0);
}

// The viewer shown where it would stand off the screen comes inside it, frame and all.
TEST_F(LogViewerInFrameTest, TheViewerOpensInsideTheScreen) {
    CKSLogViewerWindow window;
    QWidget* sheet = window.Sheet().Widget();
    QScreen* screen = sheet->screen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    sheet->move(area.right() - 20, area.bottom() - 10);
    window.Show(true);
    EXPECT_TRUE(area.contains(sheet->frameGeometry()))
        << sheet->frameGeometry().x() << "," << sheet->frameGeometry().y();
    window.Show(false);
}

// The viewer opens beside the main window, where the replay's game window, which takes the main window's
// place, does not cover it: right of it on a screen with room for both (the test log_viewer_beside_the_frame
// runs it on one), and always inside the screen. A viewer the user moved stays where it was left.
TEST_F(LogViewerInFrameTest, TheViewerOpensBesideTheMainWindow) {
    CKestraneApp::SScreens screens;
    screens.splash = [] { return std::make_unique<BareScreen>(); };
    screens.logViewer = &MakeLogViewerWindow;
    ASSERT_TRUE(app.InitInstance(std::move(screens)));
    auto* window = dynamic_cast<CKSLogViewerWindow*>(GetLogViewer());
    ASSERT_NE(window, nullptr);
    QWidget* main = GetMainFrame()->Widget();
    QScreen* screen = main->screen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    main->move(area.topLeft());
    QWidget* sheet = window->Sheet().Widget();
    window->Show(true);
    QCoreApplication::processEvents();
    const QRect placed = sheet->frameGeometry();
    EXPECT_TRUE(area.contains(placed)) << placed.x() << "," << placed.y();
    const bool room = area.width() >= main->frameGeometry().width() + placed.width();
    if (room) {
        EXPECT_FALSE(placed.intersects(main->frameGeometry())) << placed.x() << "," << placed.y();
        EXPECT_EQ(placed.left(), main->frameGeometry().right() + 1) << "right of the main window";
    }
    // Moved by the user, hidden and shown again: where it was left.
    window->Show(false);
    const QPoint left(area.left() + 5, area.top() + 5);
    sheet->move(left);
    window->Show(true);
    EXPECT_EQ(sheet->pos(), left);
    window->Show(false);
}

// The program's viewer opens a log and canonifies logs through the file dialog, which starts in the logs
// folder and remembers where the chosen files were; a cancelled dialog changes nothing.
TEST_F(LogViewerInFrameTest, FileOpenAndCanonifyChooseLogsInTheFileDialog) {
    ASSERT_TRUE(orbtest::UseGameHome(home));
    const std::string logs = home + "/Logs";
    const std::string saved = home + "/Saved";
    std::filesystem::create_directories(logs);
    std::filesystem::create_directories(saved);
    const std::vector<std::string> files = {saved + "/orbhold_log01.txt", saved + "/orbhold_log02.txt"};
    for (const std::string& file : files)
        std::ofstream(file, std::ios::binary) << RecordLockstepLog(5, 2).text;
    CKestraneApp::SScreens screens;
    screens.splash = [] { return std::make_unique<BareScreen>(); };
    screens.logViewer = &MakeLogViewerWindow;
    ASSERT_TRUE(app.InitInstance(std::move(screens)));
    auto* window = dynamic_cast<CKSLogViewerWindow*>(GetLogViewer());
    ASSERT_NE(window, nullptr);
    CSheetLogViewer& sheet = window->Sheet();
    auto remembered = [] {
        return SRegistry(std::string(), "Debug", SRegistry::kQuery).QueryString("LastLog", "");
    };

    struct Case {
        const char* what;
        bool canonify;
        std::vector<std::string> chosen; // empty: cancelled
        std::string startsIn;
    };
    const Case cases[] = {
        {"open, cancelled", false, {}, logs},
        {"open", false, {files[0]}, logs},
        {"canonify, cancelled", true, {}, saved},
        {"canonify two", true, files, saved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string startedIn, filter;
        const auto before = std::distance(std::filesystem::directory_iterator(saved), {});
        actions.Post([&] {
            QFileDialog* dialog = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible())
                    dialog = d;
            ASSERT_NE(dialog, nullptr);
            startedIn = dialog->directory().absolutePath().toStdString();
            filter = dialog->selectedNameFilter().toStdString();
            if (c.chosen.empty()) {
                dialog->reject();
                return;
            }
            // One name as typed; several each in quotes.
            QString names;
            for (const std::string& file : c.chosen) {
                const QString name = QString::fromStdString(std::filesystem::path(file).filename().string());
                names += c.chosen.size() == 1 ? name : "\"" + name + "\" ";
            }
            dialog->setDirectory(QString::fromStdString(saved));
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(names.trimmed());
            static_cast<QDialog*>(dialog)->accept();
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog did not take the choice";
                dialog->reject();
            }
        });
        if (c.canonify)
            sheet.OnFileCanonify();
        else
            sheet.OnFileOpen();
        EXPECT_EQ(std::filesystem::path(startedIn), std::filesystem::path(c.startsIn));
        EXPECT_EQ(filter, "Log Files (*.txt)");
        const auto after = std::distance(std::filesystem::directory_iterator(saved), {});
        EXPECT_EQ(after - before, c.canonify ? static_cast<long>(c.chosen.size()) : 0);
        if (!c.chosen.empty()) {
            EXPECT_EQ(std::filesystem::path(remembered()), std::filesystem::path(saved));
        }
    }
    // The opened log fills the setup page and the replay can begin.
    EXPECT_EQ(sheet.Field(219)->text().toStdString(), "orbhold_log01.txt");
    EXPECT_TRUE(sheet.Button(CSheetLogViewer::kInitGame)->isEnabled());
}

} // namespace
