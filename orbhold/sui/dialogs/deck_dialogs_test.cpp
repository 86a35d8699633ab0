/*
 * Drives the deck dialogs through real modal loops with generated artwork in a test home folder.
 * Since DoModal blocks, each test first posts an action that clicks, reads pixels and closes the
 * dialog from inside the loop, and checks the collected results after DoModal returns. The
 * pictures are plain colours, so a single pixel tells which one was drawn. Later tests use the
 * installation's own background picture and follow the automatic deck build from the file dialog
 * to the stored deck.
 */
#include "orbhold/sui/dialogs/deck_dialogs.h"

#include "orb_test_paths.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "mirovane/mvdialogs/dialog_testing.h"
#include "orbhold/scoll/deck_file.h"
#include "orbhold/sconstraint/coll_constraint.h"
#include "orbhold/selements/houses.h"
#include "orbhold/sui/common/common_testing.h"
#include "orbhold/sui/dialogs/deck_open_dialog.h"
#include "platform/net/desktop_open.h"
#include "platform/ui/ui_testing.h"
#include "tools/assetgen/assetgen.h"

namespace {

using orbtest::TestCard;

// Prepares the pictures, button art and fonts that the dialogs load. Each kind of house dialog
// picture has its own colour: blue for the background, red for a portrait, green for an assignment
// picture. The edit and play texts are yellow and cyan, which lets a test tell the modes apart.
class DeckDialogTest : public orbtest::DeckHomeTest {
protected:
    static void SetUpTestSuite() { orbtest::EnsureTestApp(); }
    void SetUp() override {
        DeckHomeTest::SetUp();
        using orbtest::WriteArt;
        ASSERT_TRUE(WriteArt(home, "deck\\house\\SelectHouseDlg.jpg", CSize(800, 600), RGB(0, 0, 255)));
        ASSERT_TRUE(WriteArt(home, "deck\\usage\\RemoveCardsDlg.jpg", CSize(475, 380), RGB(0, 64, 0)));
        ASSERT_TRUE(WriteArt(home, "deck\\usage\\RemCardsEditText.bmp", CSize(100, 20), RGB(255, 255, 0)));
        ASSERT_TRUE(WriteArt(home, "deck\\usage\\RemCardsPlayText.bmp", CSize(100, 20), RGB(0, 255, 255)));
        // House 0 stands for no choice and has no pictures, so the loop starts at 1.
        for (int h = 1; h <= 12; ++h) {
            ASSERT_TRUE(WriteArt(home, MakeDeckArtPath("house\\nation-portrait-" + GetNationName(h), "jpg"),
                                 CSize(94, 130), RGB(255, 0, 0)));
            ASSERT_TRUE(WriteArt(home, MakeDeckArtPath("house\\house-assign-" + GetHouseName(h), "jpg"),
                                 CSize(112, 176), RGB(0, 255, 0)));
        }
        for (const char* stem : {"RC_CHOOSE", "RC_HELP", "RC_EDIT", "RC_PLAY"})
            ASSERT_TRUE(orbtest::WriteButtonArt(home, stem, CSize(117, 45)));
        PBUI::RegisterInterfaceFonts();
    }
    // Clicks on a dialog's picture at a point.
    static void ClickAt(plat::Window& w, CPoint p) {
        // sendEvent delivers the press before it returns, so the selection can be read on the next
        // line.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(p.x, p.y), QPointF(p.x, p.y), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.Widget(), &press);
    }
    // Renders the window into an off-screen image of its client size, so the result doesn't depend
    // on what the desktop shows or covers.
    static COLORREF PixelAt(plat::Window& w, CPoint p) {
        plat::ImageDC shot(w.GetClientRect().Size());
        w.RenderInto(shot);
        return shot.GetPixel(p.x, p.y);
    }
    // The loop must exist before the scope that refers to it, hence the order of these members.
    plat::ManualEventLoop loop;
    plat::EventLoopScope loopScope{loop};
    orbtest::PostedActions actions;
};

// Walks one open dialog through a greyed house, a gap and a valid house, then confirms. The values
// are captured inside the action, because the dialog is closed by the time the expectations run.
TEST_F(DeckDialogTest, HouseDialogSelectsOnlySelectableHouses) {
    CDeckSelectHouseDlg::DisableHouse(kHouseDeath);
    CDeckSelectHouseDlg d(0, "", nullptr);
    // The starting values differ from the expected ones, so an action that never ran would show up
    // as a failure.
    int selectedAfterGrey = -1, selectedBetween = -1;
    COLORREF portraitBefore = 0, portraitAfter = 0, greyed = 0;
    bool colonAccepted = true;
    actions.Post([&] {
        EXPECT_EQ(d.GetClientRect().Size(), CSize(800, 600));
        // The portrait is drawn at (43, 464) and measures 94 x 130, so it covers (60, 500). The
        // same point shows the blue background before the choice and red after it.
        portraitBefore = PixelAt(d, CPoint(60, 500)); // house 0: no portrait
        greyed = PixelAt(d, GetHouseEntry(kHouseDeath).hot.CenterPoint());
        ClickAt(d, GetHouseEntry(kHouseDeath).hot.CenterPoint());
        selectedAfterGrey = d.GetSelectedHouse();
        ClickAt(d, CPoint(156, 100)); // between Making and Life
        selectedBetween = d.GetSelectedHouse();
        ClickAt(d, GetHouseEntry(kHouseLife).hot.CenterPoint());
        portraitAfter = PixelAt(d, CPoint(60, 500));
        // The mask is tested in both ways a colon can arrive: as a typed character, which is
        // refused, and inside a whole text, where it is dropped and leaves "My Deck".
        colonAccepted = d.NameField().AcceptChar(':');
        d.NameField().SetText("My: Deck");
        ClickAt(d, CDeckSelectHouseDlg::kOkRect.CenterPoint());
    });
    EXPECT_EQ(d.DoModal(), plat::IDOK);
    EXPECT_EQ(selectedAfterGrey, 0);
    EXPECT_EQ(selectedBetween, 0);
    EXPECT_EQ(d.GetSelectedHouse(), kHouseLife);
    EXPECT_EQ(d.GetDeckName(), "My Deck");
    EXPECT_FALSE(colonAccepted);
    EXPECT_EQ(portraitBefore, RGB(0, 0, 255));
    EXPECT_EQ(portraitAfter, RGB(255, 0, 0));
    EXPECT_EQ(greyed, plat::GetSysColor(plat::COLOR_BTNSHADOW));

    // Cancel has its own rectangle and its own result, so a second dialog is needed; the first one
    // has already ended.
    CDeckSelectHouseDlg cancelled(kHouseHope, "", nullptr);
    actions.Post([&] { ClickAt(cancelled, CDeckSelectHouseDlg::kCancelRect.CenterPoint()); });
    EXPECT_EQ(cancelled.DoModal(), plat::IDCANCEL);
}

// The house dialog as the program shows it, on the background picture the installation is made with: every
// place a click chooses something (the twelve houses, OK and Cancel) carries its name from the moment the
// dialog opens, and nothing else is written there (the title stands clear of the houses).
TEST_F(DeckDialogTest, TheHouseDialogShowsEveryHouseAndOKAndCancelWhereTheyAreClicked) {
    std::vector<assetgen::AssetRow> rows;
    std::string error;
    ASSERT_TRUE(assetgen::ReadTable(std::string(ORB_SOURCE_DIR) + "/data/assets.tsv", rows, &error)) << error;
    // Points into rows, which therefore must not change while background is in use.
    const assetgen::AssetRow* background = nullptr;
    for (const assetgen::AssetRow& row : rows)
        if (row.path == "bin/bitmaps/deck/house/SelectHouseDlg.jpg")
            background = &row;
    ASSERT_NE(background, nullptr);
    // The generated picture has to be in place before the dialog below is constructed and drawn.
    ASSERT_TRUE(assetgen::Generate(*background, home, &error)) << error;

    struct SArea {
        std::string name;
        CRect rect;
    };
    // Collects every clickable rectangle with the name expected on it, so that both checks below
    // run over the same fourteen areas.
    std::vector<SArea> areas;
    for (int h = 1; h <= 12; ++h)
        areas.push_back({GetHouseName(h), GetHouseEntry(h).hot});
    areas.push_back({"OK", CDeckSelectHouseDlg::kOkRect});
    areas.push_back({"Cancel", CDeckSelectHouseDlg::kCancelRect});

    CDeckSelectHouseDlg d(0, "", nullptr);
    plat::ImageDC shot(CSize(800, 600));
    // The picture is taken as the dialog opens, before any click, so it shows the state with no
    // house chosen.
    actions.Post([&] {
        d.RenderInto(shot);
        d.EndDialog(plat::IDCANCEL);
    });
    EXPECT_EQ(d.DoModal(), plat::IDCANCEL);
    // Something is written in every area as the dialog opens: light ink on the dark picture.
    for (const SArea& area : areas) {
        // Counts bright pixels: the three channels must add up to more than 540. A grey of 200
        // gives 600 and counts, while pure blue gives 255 and doesn't. More than 15 such pixels
        // are required, so a few stray bright dots don't pass as a caption.
        int ink = 0;
        for (int y = area.rect.top; y < area.rect.bottom; ++y)
            for (int x = area.rect.left; x < area.rect.right; ++x) {
                const COLORREF c = shot.GetPixel(x, y);
                ink += GetRValue(c) + GetGValue(c) + GetBValue(c) > 3 * 180 ? 1 : 0;
            }
        EXPECT_GT(ink, 15) << area.name;
    }
    // What is written there is the area's own name, and only that.
    std::vector<assetgen::SCallout> captions;
    // The captions come from the label in the asset table, so the wording is compared as text and
    // needn't be recognised from pixels.
    ASSERT_TRUE(assetgen::ParseCallouts(background->label, captions)) << background->label;
    for (const SArea& area : areas) {
        std::vector<std::string> written;
        for (const assetgen::SCallout& c : captions)
            if (area.rect.PtInRect(c.at))
                written.push_back(c.text);
        // Comparing whole lists catches a missing caption, a doubled one and a foreign one alike.
        EXPECT_EQ(written, std::vector<std::string>{area.name});
    }
}

// Runs the dialog once per mode and checks the visible button, the text picture, the list and the
// result.
TEST_F(DeckDialogTest, RemoveCardsDialogByMode) {
    AddCards({{12, kHouseLife, 1, 1}});
    CCardCollection owned('B');
    CCardCollection deck;
    deck.AddCopies(12, 2);
    CCollEdict edict;
    // The owned collection is empty and the deck wants two copies of card 12, so the check must
    // fail; that failure gives the edict the text the dialog lists.
    ASSERT_FALSE(edict.Check(&owned, deck));
    struct Case {
        int mode;
        int shown, hidden;
        COLORREF text;
        int click;
        int result;
    };
    // Mode 1 is left by its action button and mode 2 by the choose button, which covers both
    // dialog results.
    const Case cases[] = {
        {1, kRemoveEdit, kRemovePlay, RGB(255, 255, 0), kRemoveEdit, plat::IDOK},
        {2, kRemovePlay, kRemoveEdit, RGB(0, 255, 255), kRemoveChoose, plat::IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CDeckRemoveCardsDlg d(edict, c.mode, nullptr);
        bool shown = false, hidden = true;
        COLORREF text = 0;
        std::string list;
        actions.Post([&] {
            shown = d.Button(c.shown).IsWindowVisible();
            hidden = d.Button(c.hidden).IsWindowVisible();
            // The text picture is 100 x 20 at (39, 282), so (89, 292) is its middle.
            text = PixelAt(d, CPoint(39 + 50, 282 + 10));
            list = d.CardList().GetPlainText();
            // This click ends the dialog, so everything read from its controls has to be read
            // before it.
            d.SendMessage(plat::WM_COMMAND,
                          plat::MAKEWPARAM(static_cast<uint16_t>(c.click), plat::BN_CLICKED));
        });
        EXPECT_EQ(d.DoModal(), c.result);
        EXPECT_TRUE(shown);
        EXPECT_FALSE(hidden);
        EXPECT_EQ(text, c.text);
        EXPECT_NE(list.find("Your collection is missing these cards:"), std::string::npos);
        EXPECT_NE(list.find("Card12"), std::string::npos);
    }
    // Help without a browser says so.
    auto previous = plat::SetDesktopOpener([](const std::string&, plat::OpenKind) { return false; });
    CDeckRemoveCardsDlg d(edict, 1, nullptr);
    actions.Post([&] {
        d.SendMessage(plat::WM_COMMAND, plat::MAKEWPARAM(kRemoveHelp, plat::BN_CLICKED));
        // Help doesn't close the dialog, so the action has to end it or DoModal would never
        // return.
        d.EndDialog(plat::IDOK);
    });
    d.DoModal();
    plat::SetDesktopOpener(previous);
    ASSERT_FALSE(m_presenter.Boxes().empty());
    EXPECT_NE(m_presenter.Boxes().back().text.find("Unable to launch your web browser"), std::string::npos);
    EXPECT_NE(m_presenter.Boxes().back().text.find("your browser's configuration."), std::string::npos)
        << "plain words, no escape";
}

// The file dialog's name field.
std::string FileNameField(plat::FileDialog& d) {
    // Looks the line edit up by its object name inside Qt's own file dialog. If the dialog isn't a
    // QFileDialog or has no such child, "?" comes back and the comparison fails without a null
    // access.
    auto* dlg = static_cast<QFileDialog*>(d.NativeDialog());
    auto* edit = dlg ? dlg->findChild<QLineEdit*>("fileNameEdit") : nullptr;
    return edit ? edit->text().toStdString() : std::string("?");
}

// Without a collection the dialog has no build button and keeps Cancel; with one, the build button
// appears and Cancel is hidden. The second half then follows a build through to the stored file.
TEST_F(DeckDialogTest, OpenDialogOffersTheBuildOnlyWithACollection) {
    CDeckOpenBuildDlg plain(nullptr, "Open a deck", home + "/Decks", nullptr);
    std::optional<CRect> build, cancel;
    // The button rectangles are optional, so an absent button can be told from one with an empty
    // rectangle.
    actions.Post([&] {
        build = plain.Dialog().ButtonRect(kBuildDeckButton);
        cancel = plain.Dialog().ButtonRect(plat::IDCANCEL);
        plain.Dialog().Close(plat::IDCANCEL);
    });
    EXPECT_EQ(plain.DoModal(), plat::IDCANCEL);
    EXPECT_FALSE(build.has_value());
    EXPECT_TRUE(cancel.has_value());
    std::string built;
    plain.OnBuild(); // SBS_Null: nothing happens
    EXPECT_TRUE(m_presenter.Boxes().empty());

    std::vector<TestCard> cards;
    // Ids 4 to 23 make 20 cards, and four copies of each give 80 to build from, well above the 30
    // that the stored deck must reach.
    for (int id = 4; id <= 23; ++id)
        cards.push_back({id, kHouseLife, 1, 1});
    AddCards(cards);
    CCardCollection owned('B');
    for (int id = 4; id <= 23; ++id)
        owned.AddCopies(id, 4);
    // The deck goes where the dialog shows, whatever the process's current folder is.
    std::filesystem::current_path(home);
    // The dialog shows home/Decks while the process stands in home. A deck saved under a bare file
    // name would land in home, which the check for home/Auto-Life.dck near the end would catch.
    CDeckOpenBuildDlg withBuild(&owned, "Open a deck", home + "/Decks", nullptr);
    std::optional<CRect> open;
    std::string field, shownAfter;
    // Runs after the dialog's own initialisation (which it posts to itself when shown).
    actions.Post([&] {
        // The inner post puts the checks behind whatever the dialog queued for itself in the
        // meantime.
        actions.Post([&] {
            build = withBuild.Dialog().ButtonRect(kBuildDeckButton);
            cancel = withBuild.Dialog().ButtonRect(plat::IDCANCEL);
            open = withBuild.Dialog().ButtonRect(plat::IDOK);
            // The build button: the house dialog opens; Life is picked and confirmed.
            actions.Post([&] {
                // This action is queued before OnBuild is called, because OnBuild blocks in the
                // house dialog's own loop and the clicks must run inside it. The dialog is found
                // among the top-level widgets, as OnBuild gives no access to it.
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    if (auto* house = dynamic_cast<CDeckSelectHouseDlg*>(plat::Window::FromWidget(w));
                        house && w->isVisible()) {
                        // The house must be picked before OK is clicked, since OK closes the
                        // dialog with whatever is chosen at that moment.
                        ClickAt(*house, GetHouseEntry(kHouseLife).hot.CenterPoint());
                        ClickAt(*house, CDeckSelectHouseDlg::kOkRect.CenterPoint());
                    }
                }
            });
            withBuild.OnBuild();
            // OnBuild has returned by now, so the house dialog is closed, and the field and folder
            // show the state after the build.
            field = FileNameField(withBuild.Dialog());
            shownAfter = withBuild.Dialog().Folder();
            withBuild.Dialog().Close(plat::IDCANCEL);
        });
    });
    withBuild.DoModal();
    ASSERT_TRUE(build.has_value());
    ASSERT_TRUE(open.has_value());
    EXPECT_FALSE(cancel.has_value()); // hidden: the build button stands among the dialog's own buttons
    // Equal left edges show that the build button is lined up with the Open button.
    EXPECT_EQ(build->left, open->left);
    EXPECT_EQ(field, "Auto-Life.dck");
    EXPECT_TRUE(std::filesystem::equivalent(shownAfter, home + "/Decks")) << shownAfter;
    // Reading the deck back proves that the file holds a usable collection and not merely that it
    // exists.
    CCardCollection stored;
    EXPECT_TRUE(ReadCollectionFile(home + "/Decks/Auto-Life.dck", stored, -1));
    EXPECT_GE(stored.TotalQuantity(), 30);
    EXPECT_FALSE(std::filesystem::exists(home + "/Auto-Life.dck"));
    // The build must not change the process's current folder either.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(home));
}

} // namespace
