/*
 * Exercises drawing, text, line metrics, screen checks, snoop windows, dragging, timers and
 * repainting by drawing into small in-memory DCs or pictures and reading single pixels or counters
 * back. Most tests share a fixture that starts the test application once and puts a scripted
 * presenter in place, so a message box becomes a record that a test can inspect. Several tests
 * change process-wide state, namely the screen size and the snoop maker, and put it back or clear
 * it before they end. The timer test stands apart: it runs on a manual event loop whose clock it
 * moves itself.
 */
#include "mirovane/mvgraphics/ui/dib_draw.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPaintEvent>
#include <QWidget>

#include "mirovane/mvblit/blit.h"
#include "mirovane/mvgraphics/dib_testing.h"
#include "mirovane/mvgraphics/ui/snoop.h"
#include "mirovane/mvgraphics/ui/window_tools.h"
#include "platform/core/machine.h"
#include "platform/loop/presenter.h"
#include "platform/ui/qt_ui.h"
#include "platform/ui/ui_testing.h"
#include "platform/ui/window.h"

namespace {

using namespace orbtest;

class GraphicsUiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { orbtest::EnsureTestApp(); }
    plat::ScriptedPresenter presenter;
    // Must stay below presenter: the scope refers to it, and members are destroyed in reverse
    // order, so the scope ends first.
    plat::PresenterScope scope{presenter};
};

plat::Font Arial(int h) {
    plat::LogFont lf;
    lf.lfHeight = h;
    lf.lfFaceName = "Arial";
    plat::Font f;
    f.CreateFontIndirect(lf);
    return f;
}

// Records the sizes StretchDIBits is asked for.
TEST_F(GraphicsUiTest, DrawWithALimitPassesTheSignedSizeTwice) {
    CDIB d;
    ASSERT_TRUE(d.Create(CSize(100, 10), 24));
    // Raw 24-bit values read 0xRRGGBB while RGB() puts red in the low byte, so 0x0000FF is blue
    // here. Two solid halves let one destination pixel tell which source half it came from.
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 10; ++y)
            SetRaw(d, x, y, x < 50 ? 0x0000FF : 0xFF0000); // left half blue, right half red
    plat::ImageDC dc(CSize(200, 40));
    // (-50, 20) on 100 x 10: the size (-50, 10) both ways, so no mirror; both rectangles lie left of their
    // points: source columns 50..99 (red) land on 70..119.
    EXPECT_EQ(d.Draw(dc, CPoint(120, 0), CSize(-50, 20), CPoint(100, 0)), 10);
    // 70 and 119 are the first and last columns written (120 - 50 = 70); 69 and 120 lie just
    // outside and keep the surface's white.
    EXPECT_EQ(dc.GetPixel(70, 5), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(119, 5), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(120, 5), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(69, 5), RGB(255, 255, 255));
    // A picture without pixels and a null picture both answer 0 rows.
    CDIB empty;
    EXPECT_EQ(empty.Draw(dc, CPoint(0, 0), CSize(0, 0), CPoint(0, 0)), 0);
    EXPECT_EQ(DrawDIB(nullptr, dc, CPoint(0, 0)), 0);
}

TEST_F(GraphicsUiTest, CentredDrawing) {
    CDIB d;
    ASSERT_TRUE(d.Create(CSize(50, 40), 16));
    for (int x = 0; x < 50; ++x)
        for (int y = 0; y < 40; ++y)
            SetRaw(d, x, y, 0x001F);
    plat::ImageDC dc(CSize(120, 50));
    // 50 x 40 in (0,0)-(100,30): at (25, 0), squeezed to 50 x 30.
    DrawDIBCentered(&d, dc, CRect(0, 0, 100, 30));
    // The box leaves (100 - 50) / 2 = 25 columns on each side, so 25 and 74 are the outermost
    // picture columns. Row 30 is the first one below the box and shows that the 40 rows were
    // squeezed, not cut off late.
    EXPECT_EQ(dc.GetPixel(25, 0), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(74, 29), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(24, 10), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(75, 10), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(50, 30), RGB(255, 255, 255));
}

TEST_F(GraphicsUiTest, TextOnAPictureTouchesOnlyItsOwnPixels) {
    CDIB d;
    ASSERT_TRUE(d.Create(CSize(120, 30), 16));
    // Background and text colour go through the same 555 conversion, so raw pixels can be compared
    // exactly, without tolerance for lost low bits.
    const uint32_t bg = ColorTo555(RGB(40, 80, 120));
    for (int x = 0; x < 120; ++x)
        for (int y = 0; y < 30; ++y)
            SetRaw(d, x, y, bg);
    const CSize done = DrawTextOnDIB(&d, CPoint(5, 5), "Orbhold", Arial(-16), RGB(255, 255, 0));
    EXPECT_GT(done.cx, 40);
    // Sorts the pixels into text colour, background and anything else. The lower bound on ink is
    // loose because glyph shapes depend on the font in use, while the bound on other is exact.
    int ink = 0, other = 0;
    const uint32_t yellow = ColorTo555(RGB(255, 255, 0));
    for (int x = 0; x < 120; ++x)
        for (int y = 0; y < 30; ++y) {
            const uint32_t v = RawAt(d, x, y);
            if (v == yellow)
                ++ink;
            else if (v != bg)
                ++other; // an anti-aliased fringe would show here
        }
    EXPECT_GT(ink, 40);
    EXPECT_EQ(other, 0);
    // Outside the text box nothing changed.
    EXPECT_EQ(RawAt(d, 2, 2), bg);
    // A box with a format: centred text.
    CDIB box;
    ASSERT_TRUE(box.Create(CSize(100, 20), 32));
    DrawTextBoxOnDIB(&box, CPoint(0, 0), "Hi", Arial(-12), RGB(255, 255, 255),
                     plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE, CSize(100, 20));
    // Finds the leftmost and rightmost columns with ink. Pixels that differ from 0 count, which
    // relies on Create handing out zeroed pixels. Centred text lies around column 50, here within
    // 36 to 64.
    int left = 100, right = -1;
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 20; ++y)
            if (RawAt(box, x, y) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_GT(left, 35);
    EXPECT_LT(right, 65);
}

TEST_F(GraphicsUiTest, TextDcColoursAndPictures) {
    struct Case {
        COLORREF text, back, expectText, expectBack;
    };
    // A missing background alone becomes white; when the text colour is missing too, the pair
    // becomes white on black.
    for (const Case& c : {Case{RGB(0, 0, 0), plat::CLR_NONE, RGB(0, 0, 0), RGB(255, 255, 255)},
                          Case{plat::CLR_NONE, plat::CLR_NONE, RGB(255, 255, 255), RGB(0, 0, 0)}}) {
        MVUI::CTextDC t(c.text, c.back);
        EXPECT_EQ(t.GetTextColor(), c.expectText);
        EXPECT_EQ(t.GetBkColor(), c.expectBack);
    }
    // A picture not yet created gets its size from SetSize and is filled with the background
    // colour. The inner block ends the text DC before the pixels are read, and (6, 4) is the last
    // pixel of 7 x 5.
    CDIB fresh;
    {
        MVUI::CTextDC t(RGB(0, 0, 0), RGB(1, 2, 3));
        t.SetSize(CSize(7, 5));
        ASSERT_TRUE(t.SetBitmap(&fresh));
    }
    EXPECT_EQ(fresh.GetSize(), CSize(7, 5));
    EXPECT_EQ(fresh.GetPixel(CPoint(6, 4)), RGB(1, 2, 3)); // the fourth byte is 0
    // An existing picture keeps its pixels.
    {
        MVUI::CTextDC t(RGB(0, 0, 0), RGB(9, 9, 9));
        t.SetSize(CSize(7, 5));
        ASSERT_TRUE(t.SetBitmap(&fresh));
    }
    EXPECT_EQ(fresh.GetPixel(CPoint(3, 3)), RGB(1, 2, 3));
}

TEST_F(GraphicsUiTest, LineMetricsAndFitting) {
    struct Case {
        int total, line, pages, remainder;
        bool partial;
        int visible;
    };
    // The remainder must be a large enough share of a line to count as a partly visible one: 6 of
    // 10 is not, 7 of 10 is, and then visible is one more than the full lines. 110 / 16 gives 6
    // lines and 14 left over, so 7.
    for (const Case& c : {Case{100, 16, 6, 4, false, 6}, Case{110, 16, 6, 14, true, 7},
                          Case{106, 10, 10, 6, false, 10}, Case{107, 10, 10, 7, true, 11}}) {
        LineMetrics m;
        EXPECT_EQ(m.Set(c.total, c.line), c.visible) << c.total;
        EXPECT_EQ(m.pageLines, c.pages);
        EXPECT_EQ(m.remainder, c.remainder);
        EXPECT_EQ(m.partial, c.partial);
    }
    plat::ImageDC dc(CSize(1, 1));
    const plat::Font big = Arial(-30), mid = Arial(-20), small = Arial(-10);
    // CountTextLines takes no font and measures with the selected one, so mid has to be in the DC
    // before w is taken. At exactly w the text needs one line, one pixel less breaks it into two.
    dc.SelectFont(mid);
    const std::string text = "A line of text to be fitted";
    const int w = dc.GetTextExtent(text).cx;
    EXPECT_EQ(CountTextLines(dc, text, CSize(w, 10)), 1);
    EXPECT_EQ(CountTextLines(dc, text, CSize(w - 1, 10)), 2);
    EXPECT_EQ(CountTextLines(dc, "", CSize(100, 10)), 0);
    // Small would fit as well, so the answer shows that the earlier, larger font wins. The height
    // of 10 is too little for mid and does not matter here; width and line limit decide.
    // TextFitsBox below does take the height into account.
    EXPECT_EQ(ChooseFittingFont(dc, text, CSize(w, 10), {&big, &mid, &small}, 1), &mid);
    EXPECT_EQ(ChooseFittingFont(dc, text, CSize(5, 10), {&big, &mid, &small}, 1), nullptr);
    EXPECT_TRUE(TextFitsBox("Two words", CRect(0, 0, 400, 100), mid));
    EXPECT_FALSE(TextFitsBox("Two words", CRect(0, 0, 400, 5), mid));
}

TEST_F(GraphicsUiTest, ScreenChecksCompareEachDimension) {
    // The screen size is global, so it is saved here and restored at the end for the tests that
    // follow.
    const CSize saved = plat::GetScreenSize();
    struct Case {
        CSize screen;
        bool ok;
    };
    // The first two screens fail in one dimension each, which a comparison of areas or of widths
    // alone would miss; an exact match passes.
    for (const Case& c : {Case{{1280, 600}, false}, Case{{800, 1024}, false}, Case{{1024, 768}, true},
                          Case{{1920, 1080}, true}}) {
        plat::SetScreenSize(c.screen);
        // Empties the record, so the box count belongs to this case alone.
        presenter.Clear();
        EXPECT_EQ(CheckScreenResolution(CSize(1024, 768)), c.ok) << c.screen.cx << "x" << c.screen.cy;
        EXPECT_EQ(presenter.Boxes().size(), c.ok ? 0u : 1u);
        if (!c.ok) {
            EXPECT_NE(presenter.Boxes()[0].text.find("Error: Screen resolution too low, currently "),
                      std::string::npos);
            EXPECT_NE(presenter.Boxes()[0].text.find(" requires 1024x768."), std::string::npos);
            EXPECT_EQ(presenter.Boxes()[0].style, plat::MB_YESNO);
        }
    }
    plat::SetScreenSize(CSize(800, 600));
    // A window as large as the screen gets no chrome added; a smaller one grows by it.
    EXPECT_EQ(AddWindowChrome(CSize(800, 600)), CSize(800, 600));
    EXPECT_EQ(AddWindowChrome(CSize(640, 480)), CSize(640, 480) + GetWindowChromeSize());
    plat::SetScreenSize(saved);
}

TEST_F(GraphicsUiTest, SnoopSlotsAreReusedLowestFirst) {
    InstallSnoopWindows();
    CDIB p, q, r;
    ASSERT_TRUE(p.Create(CSize(8, 8), 16));
    ASSERT_TRUE(q.Create(CSize(8, 8), 16));
    ASSERT_TRUE(r.Create(CSize(8, 8), 16));
    // A manager of its own rather than the shared one, so the slots start out empty.
    CSnoopManager m(CSize(10, 10), 10, [] { return CSize(20, 20); });
    EXPECT_EQ(m.Add(&p), 0);
    EXPECT_EQ(m.Add(&q), 1);
    EXPECT_TRUE(q.HasSnoopWindow());
    // Frees slot 0 while q keeps slot 1, so r fills the gap instead of taking slot 2. Adding q
    // again and removing p again both answer -1.
    EXPECT_EQ(m.Remove(&p), 0);
    EXPECT_FALSE(p.HasSnoopWindow());
    EXPECT_EQ(m.Add(&r), 0);
    EXPECT_EQ(m.Add(&q), -1);
    EXPECT_EQ(m.Remove(&p), -1);
    // The flag: off closes the window, on opens one; a blit into a picture without the flag opens none.
    q.SetSnoop(false);
    EXPECT_FALSE(q.HasSnoopWindow());
    q.SetSnoop(true);
    EXPECT_TRUE(q.HasSnoopWindow());
    CDIB plain;
    ASSERT_TRUE(plain.Create(CSize(4, 4), 16));
    plain.UpdateSnoop();
    EXPECT_FALSE(plain.HasSnoopWindow());
    // The manager's destructor closes no windows, so the flags are switched off here while the
    // pictures still exist. Clearing the maker then undoes InstallSnoopWindows for later tests.
    r.SetSnoop(false);
    q.SetSnoop(false);
    SetSnoopMaker(nullptr);
}

TEST_F(GraphicsUiTest, PictureDialogMovesOnlyWhenThePositionChanges) {
    CDIB d;
    ASSERT_TRUE(d.Create(CSize(30, 20), 16));
    CDIBDlg dlg(nullptr, CPoint(5, 5));
    dlg.SetDIB(&d); // before the window: stored only
    EXPECT_EQ(dlg.RepositionCount(), 0);
    ASSERT_TRUE(dlg.CreateModeless(nullptr));
    // Creating the window already repositions it through OnInitDialog, so later moves are counted
    // from this value rather than from 0.
    const int after = dlg.RepositionCount();
    EXPECT_EQ(dlg.GetClientRect().Size(), CSize(30, 20));
    dlg.SetPosition(CPoint(5, 5));
    EXPECT_EQ(dlg.RepositionCount(), after);
    dlg.SetPosition(CPoint(40, 5));
    EXPECT_EQ(dlg.RepositionCount(), after + 1);
}

} // namespace

namespace {

TEST_F(GraphicsUiTest, DragNotesEachNewCellOnce) {
    MV2d::CPlaneTiling grid(CPoint(0, 0), 0, CSize(10, 10));
    MVUI::CDragThunk thunk(nullptr, CPoint(0, 0), CPoint(0, 0), &grid);
    // With 10 x 10 cells, (1, 1) and (5, 5) share a cell, so the second call answers false; (15,
    // 5) enters the next one. (16, 5) is still in that cell, but the true argument forces a yes.
    EXPECT_TRUE(thunk.SnapToCell(CPoint(1, 1), false));
    EXPECT_FALSE(thunk.SnapToCell(CPoint(5, 5), false));
    EXPECT_TRUE(thunk.SnapToCell(CPoint(15, 5), false));
    EXPECT_TRUE(thunk.SnapToCell(CPoint(16, 5), true));
    // Without a grid there are no cells to compare, so even the same point twice answers true.
    MVUI::CDragThunk loose(nullptr, CPoint(0, 0), CPoint(0, 0), nullptr);
    EXPECT_TRUE(loose.SnapToCell(CPoint(1, 1), false));
    EXPECT_TRUE(loose.SnapToCell(CPoint(1, 1), false));
    // A window whose picture cannot be taken drags nothing; the end only lets go of the mouse.
    plat::Window unmade;
    thunk.BeginDrag(&unmade, false);
    EXPECT_EQ(thunk.DragPicture(), nullptr);
    thunk.DragMove(CPoint(3, 3), true);
    thunk.EndDrag(CPoint(3, 3));
    EXPECT_EQ(plat::Window::GetCapture(), nullptr);
    // A real window: its picture follows the cursor.
    plat::Window w;
    ASSERT_TRUE(w.Create(nullptr, CRect(0, 0, 30, 20), 0, plat::WS_POPUP | plat::WS_VISIBLE));
    MVUI::CDragThunk drag(nullptr, CPoint(100, 100), CPoint(5, 5), nullptr);
    drag.BeginDrag(&w, false);
    ASSERT_NE(drag.DragPicture(), nullptr);
    EXPECT_EQ(drag.DragPicture()->GetSize(), CSize(30, 20));
    drag.DragMove(CPoint(20, 20), false);
    // The start point plus the cursor less the grab point: 100 + 20 - 5 = 115 on both axes.
    EXPECT_EQ(drag.ImagePosition(), CPoint(115, 115));
    drag.EndDrag(CPoint(20, 20));
}

struct Counter : MV::ITimer {
    int calls = 0;
    // The return value is the next interval: the first two calls ask for another 100, the third
    // answers 0, which ends the timer.
    uint32_t OnTimer(plat::MessageTarget*) override { return ++calls < 3 ? 100 : 0; }
};

TEST(WindowTools, RearmingTimerStopsWhenItsObjectSaysSo) {
    plat::ManualEventLoop loop;
    plat::EventLoopScope scope(loop);
    struct Target : plat::MessageTarget {
        plat::LRESULT HandleMessage(plat::MsgId, plat::WPARAM, plat::LPARAM) override { return 0; }
    } target;
    Counter c;
    // The timer id carries the object's address, the one way the callback can find it. The cast to
    // ITimer comes first so that the number is the address of that base.
    const auto id = reinterpret_cast<plat::TimerId>(static_cast<MV::ITimer*>(&c));
    loop.SetTimer(&target, id, 100, RearmTimerProc);
    // Long enough for ten periods of 100, so stopping at three calls is the object's doing.
    // KillTimer then finds nothing left to kill.
    loop.AdvanceTime(1000);
    EXPECT_EQ(c.calls, 3);
    EXPECT_FALSE(loop.KillTimer(&target, id));
}

// Records the rectangles its widget is asked to repaint and whether it was erased.
struct Parent : plat::Window {
    int erased = 0;
    bool OnEraseBkgnd(plat::DC& dc) override {
        ++erased;
        return plat::Window::OnEraseBkgnd(dc);
    }
};

struct PaintRects : QObject {
    std::vector<QRect> rects;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            rects.push_back(static_cast<QPaintEvent*>(e)->rect());
        // Returning false passes the event on; true would swallow the paint and the widget would
        // not be drawn.
        return false;
    }
};

TEST_F(GraphicsUiTest, InvalidatesWhatLiesUnderAChild) {
    Parent parent;
    ASSERT_TRUE(parent.Create(nullptr, CRect(0, 0, 200, 100), 0, plat::WS_POPUP | plat::WS_VISIBLE));
    plat::Window child;
    ASSERT_TRUE(child.Create(&parent, CRect(20, 30, 70, 50), 5));
    // Lets the paints caused by creating the windows happen first. The filter is installed and the
    // counter reset only afterwards, so both see just the invalidation under test.
    QCoreApplication::processEvents();
    PaintRects paints;
    parent.Widget()->installEventFilter(&paints);
    parent.erased = 0;
    InvalidateUnderWindow(&child, true);
    // The repaint is queued and arrives when events are processed.
    QCoreApplication::processEvents();
    ASSERT_FALSE(paints.rects.empty());
    // CRect holds edges and QRect a position and size: 20, 30, 70, 50 becomes 50 wide and 20 high.
    EXPECT_EQ(paints.rects.back(), QRect(20, 30, 50, 20));
    EXPECT_EQ(parent.erased, 1);
    plat::Window orphan;
    InvalidateUnderWindow(&orphan, true); // no parent: nothing
    InvalidateUnderWindow(nullptr, true);
    parent.Widget()->removeEventFilter(&paints);
}

} // namespace
