/*
 * Checks the message dialog's layout, paging, results and text slots, along with the box functions
 * and the test command built on it. A modal run blocks its caller, so the tests post an action
 * beforehand; it runs inside the modal loop, notes what the open dialog looks like and ends it.
 * The expectations are checked after the run returns. Expected positions come from the size table
 * and from button art that the fixture writes 80 pixels wide.
 */
#include "mirovane/mvdialogs/message_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "mirovane/mvdialogs/dialog_testing.h"

namespace {

// Writes the art that the dialogs load, in a temporary game folder layout under home. The picture
// sizes reappear as expected client sizes, and the button width of 80 is the step between expected
// button positions.
class MessageDialogTest : public orbtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        ASSERT_TRUE(orbtest::WriteArt(home, "intrface\\JmdSmall.jpg", CSize(382, 131), RGB(40, 40, 64)));
        ASSERT_TRUE(orbtest::WriteArt(home, "intrface\\JmdMedium.jpg", CSize(382, 261), RGB(40, 40, 64)));
        ASSERT_TRUE(orbtest::WriteArt(home, "intrface\\JmdDroval.jpg", CSize(512, 280), RGB(64, 64, 64)));
        for (const char* stem :
             {"JM_OK", "JM_YES", "JM_NO", "JM_BACK", "JM_NEXT", "JM_PLAY", "JM_EXIT", "JM_BLANK"})
            ASSERT_TRUE(orbtest::WriteButtonArt(home, stem, CSize(80, 26)));
    }

    // The open message dialog (the one that a modal run shows).
    static CJustMessageDlg* Open() {
        // The box functions keep their dialog to themselves, so it is looked up among the
        // application's top-level widgets. Hidden ones are skipped, so a dialog that is not on
        // screen is not taken for the running one.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* d = dynamic_cast<CJustMessageDlg*>(plat::Window::FromWidget(w)); d && w->isVisible())
                return d;
        }
        return nullptr;
    }
    // A button's place in the dialog's client coordinates, or (-1, -1) when it is hidden.
    static CPoint Where(CJustMessageDlg& d, int id) {
        plat::OwnerDrawButton* b = d.GetButton(id);
        if (!b || !b->IsWindowVisible())
            return CPoint(-1, -1);
        // GetWindowRect answers in screen coordinates, so the result is converted to compare with
        // the table's anchors.
        CRect r = b->GetWindowRect();
        d.ScreenToClient(r);
        return r.TopLeft();
    }
    static void Click(CJustMessageDlg& d, int id) {
        // Sends the command straight to the dialog, so it works for a hidden button too; the stray
        // Back and Next clicks depend on this.
        d.SendMessage(plat::WM_COMMAND, plat::MAKEWPARAM(static_cast<uint16_t>(id), plat::BN_CLICKED), 0);
    }
};

TEST_F(MessageDialogTest, MessageBoxTakesItsSizeFromTheText) {
    struct Case {
        const char* name;
        std::string text;
        uint32_t type;
        int size;
        CSize picture;
        int answerButton;
        int answer;
    };
    // Far more than the small rectangle holds. The expected size is still medium, because
    // PickJustMessageSize never goes higher.
    std::string longText;
    for (int i = 0; i < 40; ++i)
        longText += "This message is far too long for the small box. ";
    const Case cases[] = {
        {"one line, OK", "Connection lost.", plat::MB_OK, kJmdSmall, CSize(382, 131), kJmdOK, plat::IDOK},
        {"long, OK", longText, plat::MB_OK, kJmdMedium, CSize(382, 261), kJmdOK, plat::IDOK},
        {"one line, Yes/No", "Play again?", plat::MB_YESNO, kJmdSmall, CSize(382, 131), kJmdNo, plat::IDNO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PickJustMessageSize(c.text), c.size);
        // Starts at a value that no size has, so the check fails if the posted action did not run.
        int seenSize = -1;
        CSize seenPicture;
        CPoint ok, yes, no;
        // Queued before the box opens, since ShowJustMessageBox does not return until a button
        // ends it. Capturing by reference works because the action runs within that call, while
        // these locals are alive.
        actions.Post([&] {
            CJustMessageDlg* d = Open();
            // A fatal assertion leaves only this lambda, not the test around it.
            ASSERT_NE(d, nullptr);
            seenSize = d->GetSize();
            seenPicture = d->GetClientRect().Size();
            ok = Where(*d, kJmdOK);
            yes = Where(*d, kJmdYes);
            no = Where(*d, kJmdNo);
            Click(*d, c.answerButton);
        });
        int answer = 0;
        ASSERT_TRUE(ShowJustMessageBox(c.text, c.type, &answer));
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(seenSize, c.size);
        EXPECT_EQ(seenPicture, c.picture);
        if (c.type == plat::MB_OK) {
            // One button width left of the right-edge anchor, on the button row.
            const SJmdSize& row = GetJmdSize(c.size);
            // For the small box this is 291 - 80 = 211 at y 86, for the medium one 282 - 80 = 202
            // at y 203.
            EXPECT_EQ(ok, CPoint(row.rightX - 80, row.rowY));
            EXPECT_EQ(yes, CPoint(-1, -1));
        } else {
            // Yes and No stand at fixed columns of the table, not at offsets from the right edge.
            EXPECT_EQ(yes, CPoint(83, 86));
            EXPECT_EQ(no, CPoint(224, 86));
            EXPECT_EQ(ok, CPoint(-1, -1));
        }
    }
    // The plain box of the presenter must not have been used for any of the cases.
    EXPECT_TRUE(presenter.Boxes().empty());
}

TEST_F(MessageDialogTest, OtherBoxTypesAreLeftToTheSystemBox) {
    EXPECT_FALSE(JustMessageBoxHandler("Stop!", plat::MB_ICONSTOP).has_value());
    int answer = 42;
    // Each type adds something to a supported value or is another set. MB_YESNO with a further
    // flag is refused too, because the comparison is exact.
    for (uint32_t type : {plat::MB_OK | plat::MB_ICONSTOP, plat::MB_OKCANCEL, plat::MB_YESNO | 0x100u}) {
        EXPECT_FALSE(ShowJustMessageBox("Stop!", type, &answer));
        // A refusal must leave the caller's result untouched, hence the odd starting value.
        EXPECT_EQ(answer, 42);
    }
    EXPECT_EQ(loop.PendingCount(), 0u);
}

TEST_F(MessageDialogTest, TextThatDoesNotFitGoesToTheScrollingField) {
    std::string longText;
    // Eighty lines cannot fit in the large text rectangle, which is 177 pixels high (204 - 27).
    for (int i = 0; i < 80; ++i)
        longText += "Line " + std::to_string(i) + " of a long report.\r\n";
    for (const std::string& text : {std::string("Short."), longText}) {
        // The default passed is 0, so the last check can tell that the OK set replaced it.
        CJustMessageDlg d(text, kJmdLarge, kJmdButtonsOK, nullptr, 0);
        bool fieldShown = false;
        std::string fieldText;
        actions.Post([&] {
            fieldShown = d.IsTextFieldShown();
            fieldText = d.TextField().GetWindowText();
            d.EndDialog(plat::IDOK);
        });
        EXPECT_EQ(d.DoModal(), plat::IDOK);
        EXPECT_EQ(fieldShown, text == longText);
        // A page that fits is painted by the dialog and never put into the field, so the field
        // stays empty.
        std::string expected = text == longText ? text : std::string();
        std::erase(expected, '\r'); // the field keeps line ends as LF
        EXPECT_EQ(fieldText, expected);
        EXPECT_EQ(d.GetDefaultResult(), plat::IDOK); // set by the OK button set
    }
}

// The scrolling field of a page that does not fit shows whole lines only, above the buttons: its last line
// is never cut in half.
TEST_F(MessageDialogTest, TheScrollingFieldShowsWholeLinesAboveTheButtons) {
    std::string page;
    for (int i = 0; i < 30; ++i)
        page += "A tutorial page with more words than its box holds. ";
    for (int size : {kJmdSmall, kJmdMedium, kJmdLarge}) {
        SCOPED_TRACE(size);
        // Two pages make page 0 show Next, whose top edge serves as the upper limit of the button
        // row.
        CJustMessageDlg d(std::vector<std::string>{page, page}, size, kJmdButtonsPages, nullptr, plat::IDNO);
        bool shown = false;
        // If the layout cannot be read, line stays 0 and the assertion on it fails, so the
        // starting value of cut cannot pass the comparison unnoticed.
        double line = 0, cut = -1;
        int fieldBottom = 0, buttonsTop = 0;
        actions.Post([&] {
            // Lets Qt handle its pending events, so that the measurements are taken from a settled
            // layout.
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            shown = d.IsTextFieldShown();
            auto* edit = qobject_cast<QPlainTextEdit*>(d.TextField().Widget());
            // The page has no line breaks, so its wrapped lines all belong to the first block, and
            // the distance between two of them is the line height.
            QTextLayout* layout = edit ? edit->document()->firstBlock().layout() : nullptr;
            if (layout && layout->lineCount() > 1) {
                // The view's foot may show a line's top or leave out a line's foot by a sixth of the line,
                // below the letters' base line, but not more.
                line = layout->lineAt(1).y() - layout->lineAt(0).y();
                const int firstTop = edit->cursorRect(QTextCursor(edit->document())).top();
                // The remainder is how far the view reaches past its last whole line. With
                // 16-pixel lines and 50 pixels of height, past is 2 and cut is min(2, 14) = 2,
                // within the limit of 16 / 6. A remainder of 15 gives a cut of 1, as the line is
                // then nearly complete.
                const double past = std::fmod(edit->viewport()->height() - firstTop, line);
                cut = std::min(past, line - past);
            }
            CRect field = d.TextField().GetWindowRect();
            d.ScreenToClient(field);
            fieldBottom = field.bottom;
            buttonsTop = Where(d, kJmdNext).y;
            d.EndDialog(plat::IDOK);
        });
        d.DoModal();
        ASSERT_TRUE(shown);
        ASSERT_GT(line, 0);
        EXPECT_LE(cut, line / 6) << "the view's foot cuts a " << line << "-pixel line " << cut
                                 << " pixels from its edge";
        // The client's y axis points down, so the field ends above the buttons when its bottom is
        // not greater than their top.
        EXPECT_LE(fieldBottom, buttonsTop);
    }
}

TEST_F(MessageDialogTest, PagesTurnWithBackAndNextAndStayInRange) {
    CJustMessageDlg d(std::vector<std::string>{"One", "Two", "Three"}, kJmdMedium, kJmdButtonsPages, nullptr,
                      plat::IDNO);
    struct Seen {
        int page;
        CPoint back, next, play, exit;
    };
    std::vector<Seen> seen;
    // Records the page and the button positions together, one entry per step, so that the entries
    // can be compared by index after the run.
    auto note = [&] {
        seen.push_back({d.GetCurrentPage(), Where(d, kJmdBack), Where(d, kJmdNext), Where(d, kJmdPlay),
                        Where(d, kJmdExit)});
    };
    actions.Post([&] {
        note();
        Click(d, kJmdBack); // a stray Back on the first page keeps page 0
        note();
        Click(d, kJmdNext);
        note();
        Click(d, kJmdNext);
        note();
        Click(d, kJmdNext); // a stray Next on the last page keeps it
        note();
        // Play ends the dialog the way OK does, which is why the run answers IDOK.
        Click(d, kJmdPlay);
    });
    EXPECT_EQ(d.DoModal(), plat::IDOK);
    ASSERT_EQ(seen.size(), 5u);
    // The medium row's rightX and rowY, and the width of the fixture's button art.
    const int right = 282, row = 203, w = 80;
    const CPoint hidden(-1, -1);
    // Page 0: Next at the right, Back hidden, Exit two widths left of Next.
    EXPECT_EQ(seen[0].page, 0);
    EXPECT_EQ(seen[0].next, CPoint(right - w, row));
    EXPECT_EQ(seen[0].back, hidden);
    EXPECT_EQ(seen[0].play, hidden);
    // 282 - 240 = 42: Exit leaves room for Back even while Back is hidden.
    EXPECT_EQ(seen[0].exit, CPoint(right - 3 * w, row));
    EXPECT_EQ(seen[1].page, 0);
    EXPECT_EQ(seen[2].page, 1);
    // On the middle page Back fills the gap at 282 - 160 = 122.
    EXPECT_EQ(seen[2].back, CPoint(right - 2 * w, row));
    // Last page: Play replaces Next.
    EXPECT_EQ(seen[3].page, 2);
    EXPECT_EQ(seen[3].play, CPoint(right - w, row));
    EXPECT_EQ(seen[3].next, hidden);
    EXPECT_EQ(seen[4].page, 2);

    // With a single page the first page is also the last, so Play stands in Next's place from the
    // start.
    CJustMessageDlg single(std::string("Only"), kJmdMedium, kJmdButtonsPages, nullptr, plat::IDNO);
    CPoint play, next;
    actions.Post([&] {
        play = Where(single, kJmdPlay);
        next = Where(single, kJmdNext);
        Click(single, kJmdExit);
    });
    EXPECT_EQ(single.DoModal(), plat::IDEXIT);
    EXPECT_EQ(play, CPoint(right - w, row));
    EXPECT_EQ(next, hidden);
}

TEST_F(MessageDialogTest, LabelledButtonsFillFromTheLeftOfTheRightEdge) {
    // The fifth label is accepted but gets no button, and the two empty ones leave their places
    // free.
    CJustMessageDlg d("Your opponent lost the connection.", {"Wait", "Leave", "", "", "Fifth"}, kJmdSmall,
                      nullptr, 3);
    std::vector<CPoint> at;
    actions.Post([&] {
        for (int id = kJmdLabelled0; id < kJmdLabelled0 + 4; ++id)
            at.push_back(Where(d, id));
        // Slots 0 and 1 already have buttons and keep them; only the newly filled slot 2 gets one,
        // at once, as the window exists.
        d.SetLabels("Wait", "Leave", "Stay", "");
        at.push_back(Where(d, kJmdLabelled0 + 2));
        Click(d, kJmdLabelled0 + 1);
    });
    // The answer is the slot of the clicked button, 621 - 620, and not the default of 3.
    EXPECT_EQ(d.DoModal(), 1);
    ASSERT_EQ(at.size(), 5u);
    EXPECT_EQ(at[0], CPoint(291 - 3 * 80, 86));
    EXPECT_EQ(at[1], CPoint(291 - 2 * 80, 86));
    EXPECT_EQ(at[2], CPoint(-1, -1));
    EXPECT_EQ(at[3], CPoint(-1, -1));
    EXPECT_EQ(at[4], CPoint(291 - 80, 86)); // made by SetLabels
}

TEST_F(MessageDialogTest, DestroyedWhileWaitingEndsWithTheDefaultResult) {
    CJustMessageDlg d("Waiting for the server.", kJmdSmall, kJmdButtonsNone, nullptr, plat::IDNO);
    // With no buttons and no EndDialog call, the destruction itself has to end the modal run,
    // through OnDestroy.
    actions.Post([&] { d.DestroyWindow(); });
    EXPECT_EQ(d.DoModal(), plat::IDNO);
}

TEST_F(MessageDialogTest, ConcatSlotsBuildThePage) {
    // The dialog is never opened: the slots are plain text storage and need no window. Slot 0 is
    // the page and slots 1 to 3 feed it.
    MV::CJustConcatDlg d(4, "\r\n", nullptr, kJmdLarge, kJmdButtonsNone, plat::IDNO);
    d.SetSlot(1, "first");
    d.SetSlot(3, "second");
    // Slot 2 is still empty but adds its separator because text already precedes it, so two line
    // breaks stand in a row.
    EXPECT_EQ(d.GetPages()[0], "first\r\n\r\nsecond");
    d.SetSlot(2, " more");
    // Slot 2 was empty, so appending to it just fills it, and the rebuilt page keeps the slot
    // order and not the order of the calls.
    EXPECT_EQ(d.GetPages()[0], "first\r\n more\r\nsecond");
    EXPECT_EQ(d.GetSlot(2), " more");
}

struct RecordingReporter : IJmdCommandReporter {
    // Both kinds of report go into one list, with usage lines marked by a prefix, so their order
    // can be checked as well.
    std::vector<std::string> lines;
    void Usage(const std::string& usage) override { lines.push_back("usage " + usage); }
    void Message(const std::string& line) override { lines.push_back(line); }
};

TEST_F(MessageDialogTest, TestCommandChecksItsArguments) {
    // The two blank lines between the paragraphs must count as one break, as two pages are
    // expected below.
    orbtest::WriteFile(home + "/tutorial.txt", "First page,\r\nstill first.\r\n\r\n\r\nSecond page.\r\n");
    orbtest::WriteFile(home + "/empty.txt", "\r\n\r\n");
    struct Case {
        const char* args;
        int result;
        std::vector<std::string> lines;
    };
    // The rows follow the order of the checks: size, buttons, file name, then the file itself.
    // Usage is reported only for malformed arguments, not for a missing or empty file. The last
    // row shows that whole words work through their first letters.
    const Case cases[] = {
        {"X Y file", -1, {"usage [SML] [OYT] <file>", "Expected $size in [SML]."}},
        {"M", -1, {"usage [SML] [OYT] <file>", "Expected $buttons in [OYT]*."}},
        {"M Q f", -1, {"usage [SML] [OYT] <file>", "Expected $buttons in [OYT]*."}},
        {"M Y", -1, {"usage [SML] [OYT] <file>", "Expected $filename."}},
        {"S O missing.txt", -1, {"missing.txt: File not found."}},
        {"S O empty.txt", -1, {home + "/empty.txt: File had 0 paragraphs."}},
        {"Large Tutorial tutorial.txt", plat::IDEXIT, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        RecordingReporter reporter;
        std::istringstream args(c.args);
        std::vector<std::string> pages;
        int size = -1;
        // Refused commands open no dialog, so an action posted for them would stay queued and
        // could run in a later case.
        if (c.result >= 0) {
            actions.Post([&] {
                CJustMessageDlg* d = Open();
                ASSERT_NE(d, nullptr);
                pages = d->GetPages();
                size = d->GetSize();
                Click(*d, kJmdExit);
            });
        }
        EXPECT_EQ(ShowJustMessageFromFile(reporter, args), c.result);
        EXPECT_EQ(reporter.lines, c.lines);
        if (c.result >= 0) {
            EXPECT_EQ(size, kJmdLarge);
            ASSERT_EQ(pages.size(), 2u);
            EXPECT_EQ(pages[1], "Second page.");
        }
    }
}

} // namespace
