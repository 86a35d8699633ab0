/*
 * Checks the picture-backed dialog and view with real windows over a 120 x 80 blue picture. The
 * fixture writes that picture into a game home and opens a 400 x 300 parent; the tests create
 * windows on it and compare their rectangles in the parent's client coordinates. Painting is
 * checked by rendering a window into an image and reading pixels, with derived classes adding a
 * coloured foreground.
 */
#include "mirovane/mvdialogs/bmp_background.h"

#include <gtest/gtest.h>

#include "mirovane/mvdialogs/dialog_testing.h"

namespace {

// The red square lies inside the picture, so a pixel at (15, 15) shows the foreground and one at
// (5, 5) the bare picture.
class Painted : public CBmpBackgroundDlg {
public:
    using CBmpBackgroundDlg::CBmpBackgroundDlg;
    int foregrounds = 0;
    void DrawForeground(plat::DC& dc) override {
        ++foregrounds;
        dc.FillSolidRect(CRect(10, 10, 20, 20), RGB(255, 0, 0));
    }
};

class BackgroundTest : public orbtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        ASSERT_TRUE(orbtest::WriteArt(home, "back.bmp", CSize(120, 80), RGB(0, 0, 255)));
        picture = home + "/bin/bitmaps/back.bmp";
        ASSERT_TRUE(parent.Create(nullptr, CRect(100, 100, 500, 400), 0, plat::WS_POPUP | plat::WS_VISIBLE));
    }
    static CRect ClientOf(plat::Window& w, plat::Window& parent) {
        CRect r = w.GetWindowRect();
        parent.ScreenToClient(r);
        return r;
    }
    std::string picture;
    plat::Window parent;
};

TEST_F(BackgroundTest, TheDialogTakesThePicturesSizeAndPlace) {
    Painted centred;
    ASSERT_TRUE(centred.Create(picture, CSize(50, 50), &parent, false));
    EXPECT_EQ(centred.GetClientRect().Size(), CSize(120, 80));
    // Centring uses the picture's size: (400 - 120) / 2 = 140 and (300 - 80) / 2 = 110. The 50 x
    // 50 template would have given 175 and 125.
    EXPECT_EQ(ClientOf(centred, parent), CRect(140, 110, 260, 190)); // centred on the parent (400 x 300)

    Painted placed;
    placed.SetOrigin(CPoint(10, 20)); // before the window: only stored
    EXPECT_FALSE(placed.IsCreated());
    ASSERT_TRUE(placed.Create(picture, CSize(50, 50), &parent, false, CPoint(10, 20)));
    EXPECT_EQ(ClientOf(placed, parent), CRect(10, 20, 130, 100));
    placed.SetOrigin(CPoint(30, 5)); // after: moved
    EXPECT_EQ(ClientOf(placed, parent), CRect(30, 5, 150, 85));

    // A picture that is not there does not make Create fail.
    Painted missing;
    ASSERT_TRUE(missing.Create(home + "/bin/bitmaps/none.bmp", CSize(50, 40), &parent, false));
    EXPECT_EQ(missing.GetClientRect().Size(), CSize(50, 40));
    EXPECT_EQ(missing.GetPictureSize(), CSize(0, 0));
}

TEST_F(BackgroundTest, PictureThenForegroundWithAndWithoutTheBuffer) {
    for (bool buffered : {false, true}) {
        SCOPED_TRACE(buffered ? "buffered" : "direct");
        Painted d;
        ASSERT_TRUE(d.Create(picture, CSize(50, 50), &parent, buffered));
        EXPECT_EQ(d.HasBuffer(), buffered);
        // Starts green, a colour neither picture nor foreground has, so an area left unpainted
        // would show up.
        plat::ImageDC shot(CSize(120, 80), RGB(0, 255, 0));
        d.RenderInto(shot);
        EXPECT_EQ(shot.GetPixel(5, 5), RGB(0, 0, 255));
        EXPECT_EQ(shot.GetPixel(15, 15), RGB(255, 0, 0));
        EXPECT_EQ(shot.GetPixel(0, 0), RGB(255, 0, 255)); // the picture's frame
        EXPECT_GE(d.foregrounds, 1);
        d.DestroyWindow();
        EXPECT_EQ(d.GetPictureDIB(), nullptr); // the picture goes with the window
        EXPECT_FALSE(d.HasBuffer());
    }
}

class View : public CBmpBackgroundView {
public:
    using CBmpBackgroundView::CBmpBackgroundView;
    void DrawForeground(plat::DC& dc) override { dc.FillSolidRect(CRect(0, 0, 4, 4), RGB(1, 2, 3)); }
};

TEST_F(BackgroundTest, TheViewTakesThePicturesSize) {
    View view(picture, true);
    ASSERT_TRUE(view.Create(&parent, CRect(7, 9, 17, 19), 1));
    // Of the 10 x 10 rectangle given to Create just the corner (7, 9) survives: 7 + 120 = 127 and
    // 9 + 80 = 89.
    EXPECT_EQ(ClientOf(view, parent), CRect(7, 9, 127, 89));
    plat::ImageDC shot(CSize(120, 80));
    view.RenderInto(shot);
    EXPECT_EQ(shot.GetPixel(2, 2), RGB(1, 2, 3));
    EXPECT_EQ(shot.GetPixel(50, 50), RGB(0, 0, 255));
}

} // namespace
