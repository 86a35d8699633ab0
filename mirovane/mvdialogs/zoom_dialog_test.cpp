#include "mirovane/mvdialogs/zoom_dialog.h"

#include <gtest/gtest.h>

#include <vector>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "mirovane/mvdialogs/dialog_testing.h"
#include "mirovane/mvdialogs/edit_dialog.h"
#include "mirovane/mvdialogs/image_dialog.h"

namespace {

class Zoom : public CZoomDialog {
public:
    explicit Zoom(plat::Window* parent) : CZoomDialog(CSize(50, 50), parent) {}
    int zoomedIn = 0;
    int unasked = 0;

protected:
    void OnZoomedIn() override { ++zoomedIn; }
    void OnZoomOutUnasked() override { ++unasked; }
};

class ZoomTest : public orbtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        ASSERT_TRUE(parent.Create(nullptr, CRect(0, 0, 800, 600), 0, plat::WS_POPUP | plat::WS_VISIBLE));
    }
    void Open(Zoom& z, CSize full) {
        ASSERT_TRUE(z.CreateModeless(&parent));
        z.GetPicture()->Create(full, 16);
        z.FitToPicture();
        z.ZoomFrom(CPoint(400, 300));
    }
    // The sizes the animation shows, one per 60 ms tick, until it stops or the window goes.
    std::vector<int> Ticks(Zoom& z) {
        std::vector<int> sizes;
        for (int i = 0; i < 40 && z.IsCreated() && loop.TimerCount() > 0; ++i) {
            loop.AdvanceTime(CZoomDialog::kZoomTickMs);
            if (z.IsCreated())
                sizes.push_back(z.GetShownRect().Width());
        }
        return sizes;
    }
    plat::Window parent;
};

TEST_F(ZoomTest, GrowsByDoublingToTheFullSize) {
    struct Case {
        int full;
        std::vector<int> sizes;
    };
    const Case cases[] = {
        {96, {12, 24, 48, 96}},
        {100, {12, 24, 48, 96, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.full);
        Zoom z(&parent);
        Open(z, CSize(c.full, c.full));
        EXPECT_TRUE(z.GetShownRect().IsRectEmpty()); // nothing to see before the first step
        EXPECT_EQ(Ticks(z), c.sizes);
        EXPECT_TRUE(z.IsWindowVisible());
        EXPECT_EQ(z.zoomedIn, 1);
        EXPECT_EQ(z.GetShownRect().CenterPoint(), CPoint(400, 300));
    }
}

TEST_F(ZoomTest, ShrinksAwayAndEnds) {
    Zoom z(&parent);
    Open(z, CSize(96, 96));
    Ticks(z);
    EXPECT_FALSE(z.MarkClosing());
    EXPECT_TRUE(z.MarkClosing());
    z.StartZoomOut();
    EXPECT_EQ(Ticks(z), (std::vector<int>{84, 72, 60, 48, 36, 24, 12, 0, -12}));
    EXPECT_FALSE(z.IsCreated()); // ended on the tick after the last size
    EXPECT_EQ(z.unasked, 0);
}

// The window may be painted again at any time between two steps (shown for the first time, exposed): every
// paint shows the whole picture at the size the window has then, never a part of it at another step's size.
TEST_F(ZoomTest, EveryPaintShowsTheWholePictureAtTheWindowsSize) {
    // Red with a blue bottom-right quarter: a picture drawn too large shows no blue in the window's corner.
    plat::ImageDC art(CSize(96, 96), RGB(255, 0, 0));
    art.FillSolidRect(CRect(48, 48, 96, 96), RGB(0, 0, 255));
    struct Case {
        const char* what;
        int ticks;
        bool shrink;
    };
    const Case cases[] = {
        {"first step", 1, false}, {"growing", 3, false},    {"full size", 6, false},
        {"shrinking", 2, true},   {"nearly gone", 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Zoom z(&parent);
        Open(z, CSize(96, 96));
        ASSERT_TRUE(z.GetPicture()->LoadFromBitmap(&art));
        if (c.shrink) {
            Ticks(z);
            z.MarkClosing();
            z.StartZoomOut();
        }
        for (int i = 0; i < c.ticks; ++i)
            loop.AdvanceTime(CZoomDialog::kZoomTickMs);
        ASSERT_TRUE(z.IsCreated());
        const CSize shown = z.GetClientRect().Size();
        ASSERT_GT(shown.cx, 1);
        plat::ImageDC paint(shown, RGB(0, 255, 0));
        z.RenderInto(paint);
        EXPECT_EQ(paint.GetPixel(0, 0), RGB(255, 0, 0));
        EXPECT_EQ(paint.GetPixel(shown.cx - 1, shown.cy - 1), RGB(0, 0, 255)) << shown.cx << "x" << shown.cy;
    }
}

// A picture too small to step (none at all, or under 8 rows) opens at its full size and, closed, ends at
// once instead of growing or shrinking for ever.
TEST_F(ZoomTest, APictureTooSmallToStepOpensAndEndsAtOnce) {
    for (CSize full : {CSize(0, 0), CSize(100, 5), CSize(5, 5)}) {
        SCOPED_TRACE(testing::Message() << full.cx << "x" << full.cy);
        Zoom z(&parent);
        Open(z, full);
        EXPECT_EQ(Ticks(z), std::vector<int>{full.cx});
        EXPECT_EQ(z.zoomedIn, 1);
        EXPECT_EQ(z.GetCurrentSize(), full);
        z.MarkClosing();
        z.StartZoomOut();
        EXPECT_EQ(Ticks(z), std::vector<int>{});
        EXPECT_FALSE(z.IsCreated());
    }
}

TEST_F(ZoomTest, AMinimisedParentSendsItBackAtOnce) {
    Zoom z(&parent);
    Open(z, CSize(16, 16));
    parent.ShowWindow(plat::SW_MINIMIZE);
    if (!parent.IsIconic())
        GTEST_SKIP() << "this platform does not minimise windows";
    Ticks(z);
    EXPECT_EQ(z.zoomedIn, 1);
    EXPECT_EQ(z.unasked, 1);
    EXPECT_FALSE(z.IsCreated());
}

TEST_F(ZoomTest, PictureDialogClosesAfterItsTimeOrOnAClick) {
    ASSERT_TRUE(orbtest::WriteArt(home, "bg.bmp", CSize(60, 40), RGB(0, 0, 90)));
    ASSERT_TRUE(orbtest::WriteArt(home, "fg.bmp", CSize(10, 10), RGB(255, 255, 0)));
    const std::string bg = home + "/bin/bitmaps/bg.bmp", fg = home + "/bin/bitmaps/fg.bmp";
    CJustImageDlg timed;
    ASSERT_TRUE(timed.Create(bg, fg, CPoint(5, 5), 3, false, &parent));
    plat::ImageDC shot(CSize(60, 40));
    timed.RenderInto(shot);
    EXPECT_EQ(shot.GetPixel(8, 8), RGB(255, 255, 0));
    EXPECT_EQ(shot.GetPixel(30, 30), RGB(0, 0, 90));
    loop.AdvanceTime(2999);
    EXPECT_TRUE(timed.IsCreated());
    loop.AdvanceTime(1);
    EXPECT_FALSE(timed.IsCreated());

    CJustImageDlg clicked;
    ASSERT_TRUE(clicked.Create(bg, fg, CPoint(5, 5), 0, true, &parent));
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(clicked.Widget(), &release);
    EXPECT_FALSE(clicked.IsCreated());

    // The modal form ends with IDCANCEL when its time is up.
    CJustImageDlg modal(bg, fg, CPoint(5, 5), 1, false, &parent);
    EXPECT_EQ(modal.DoModal(), plat::IDCANCEL);
    EXPECT_EQ(loop.NowMs() >= 1000, true);
}

TEST_F(ZoomTest, EditDialogCoversItsParentAndKeepsToItsLimit) {
    CEditDialog full("An eight", &parent);
    full.SetLimit(5);
    full.SetMask(":");
    std::string seen;
    CRect where;
    actions.Post([&] {
        seen = full.Field().GetWindowText();
        where = full.GetWindowRect();
        full.Field().SetWindowText("a:b");
        full.EndWith(plat::IDOK);
    });
    EXPECT_EQ(full.DoModal(), plat::IDOK);
    EXPECT_EQ(seen, "An ei");
    EXPECT_EQ(where, parent.GetWindowRect());
    EXPECT_EQ(full.GetText(), "ab"); // the mask applies to what was typed

    CEditDialog placed(CRect(10, 20, 110, 40), "x", &parent);
    actions.Post([&] {
        where = placed.GetWindowRect();
        placed.EndWith(7);
    });
    EXPECT_EQ(placed.DoModal(), 7);
    CRect expected(10, 20, 110, 40);
    expected.OffsetRect(parent.GetWindowRect().TopLeft());
    EXPECT_EQ(where, expected);
    EXPECT_EQ(placed.GetText(), "x");
}

} // namespace
