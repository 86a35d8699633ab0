/*
 * Checks the pane's life cycle against a fake host that logs each terrain picture taken and given
 * back. The tests open and close plain panes, structure panes and a pane clear of the board, then
 * compare visible size, slide flag, current pane and picture identity. The current pane is global
 * state, so the fixture clears it around each test.
 */
#include "kestrane/ksui/game/graphics/side_bar.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "mirovane/mvgraphics/dib.h"

namespace {

// Hands out a marked picture for the board under a pane and records what comes back.
class FakeSideBarHost : public ISideBar {
public:
    IPane* GetWnd() override { return nullptr; }
    CDIB* GetTerrainImage(const CRect& region, int flag) override {
        taken.push_back({region, flag});
        auto* picture = new CDIB;
        picture->Create(region.Size(), 16);
        handedOut = picture;
        return picture;
    }
    // Deletes the picture because the pane releases ownership with this call; without the delete
    // each closed board pane would leak one.
    void DrawTerrainImage(const CRect& region, int flag, CDIB* picture) override {
        given.push_back({region, flag});
        givenPicture = picture;
        delete picture;
    }
    void ShowSideBar(IPane*) override {}

    struct Call {
        CRect rect;
        int flag;
    };
    std::vector<Call> taken, given;
    // Both pointers serve only for comparing identity. givenPicture already points to a deleted
    // picture when a test reads it, so it must not be dereferenced.
    const CDIB* handedOut = nullptr;
    const CDIB* givenPicture = nullptr;
};

class PlainPane : public CSideBar {
public:
    using CSideBar::CSideBar;
};

class SideBarTest : public ::testing::Test {
protected:
    // Cleared before as well as after, so a pane left current elsewhere cannot decide the outcome
    // here.
    void SetUp() override { SetCurrentPane(nullptr); }
    void TearDown() override { SetCurrentPane(nullptr); }
    FakeSideBarHost m_host;
};

TEST_F(SideBarTest, ClosedPaneShowsNothing) {
    PlainPane pane(&m_host, CRect(10, 20, 110, 220));
    EXPECT_EQ(pane.GetState(), CSideBar::kClosed);
    EXPECT_EQ(pane.GetOrigin(), CPoint(110, 20));
    EXPECT_EQ(pane.GetVisibleSize(), CSize(0, 200));
    EXPECT_EQ(pane.GetVisibleRect(), CRect(110, 20, 110, 220));
}

TEST_F(SideBarTest, PaneWithoutArtOpensWithoutAnImage) {
    PlainPane pane(&m_host, CRect(10, 20, 110, 220));
    EXPECT_TRUE(pane.Open(CPoint(0, 0)));
    EXPECT_TRUE(pane.IsOpen());
    EXPECT_EQ(pane.GetImage(), nullptr);
    EXPECT_EQ(pane.GetVisibleSize(), CSize(100, 200));
    // Not a board pane: the board is never asked and the current pane stays.
    EXPECT_TRUE(m_host.taken.empty());
    EXPECT_EQ(GetCurrentPane(), nullptr);
    pane.Close();
    EXPECT_TRUE(m_host.given.empty());
    EXPECT_EQ(pane.GetVisibleSize().cx, 0);
}

TEST_F(SideBarTest, BoardPaneHandsBackExactlyThePictureItTook) {
    CStructurePane pane(&m_host, true);
    // SlidesBoard adds kBoardOrigin.x back, so the point used below puts the keep's centre 40
    // pixels right of the pane's left edge. That leaves 40 + kTileSize.cx pixels under the pane.
    const CRect rect = *pane.GetPaneRect();
    // A keep standing under the pane's place: the board slides it out.
    ASSERT_TRUE(pane.Open(CPoint(rect.left + 40 - kBoardOrigin.x, 0)));
    ASSERT_EQ(m_host.taken.size(), 1u);
    EXPECT_EQ(m_host.taken[0].rect, rect);
    EXPECT_EQ(m_host.taken[0].flag, 1); // the right pane overlaps the board
    EXPECT_TRUE(pane.CoversBoard());
    EXPECT_EQ(GetCurrentPane(), &pane);
    EXPECT_TRUE(pane.HasSavedBoard());
    // Remembered before Close, which gives the picture away and empties the pane's own pointer.
    const CDIB* saved = m_host.handedOut;
    pane.Close();
    ASSERT_EQ(m_host.given.size(), 1u);
    EXPECT_EQ(m_host.given[0].flag, 1);
    EXPECT_EQ(m_host.givenPicture, saved);
    EXPECT_EQ(GetCurrentPane(), nullptr);
    EXPECT_FALSE(pane.CoversBoard());
    EXPECT_FALSE(pane.HasSavedBoard());
}

TEST_F(SideBarTest, ReopeningAnOpenPaneKeepsThePictureSavedFirst) {
    CStructurePane pane(&m_host, false);
    // Whether the board slides for a town at this point does not matter here: the picture is taken
    // either way, and only the count and the identity are checked.
    pane.Open(CPoint(0, 0));
    const CDIB* first = m_host.handedOut;
    EXPECT_TRUE(pane.Open(CPoint(0, 0)));
    EXPECT_EQ(m_host.taken.size(), 1u);
    pane.Close();
    EXPECT_EQ(m_host.givenPicture, first);
    // Closed, it opens again with a fresh picture.
    pane.Open(CPoint(0, 0));
    EXPECT_EQ(m_host.taken.size(), 2u);
    pane.Close();
}

TEST_F(SideBarTest, PaneAwayFromTheBoardDoesNotCoverIt) {
    // Keeps the base class's SlidesBoard, so the overlap with the board's area alone decides the
    // flag.
    struct FarPane : CSideBar {
        using CSideBar::CSideBar;
        bool IsBoardPane() override { return true; }
    };
    FarPane pane(&m_host, CRect(0, 0, 100, 100));
    pane.Open(CPoint(0, 0));
    EXPECT_FALSE(pane.CoversBoard());
    // A board pane takes a picture even when the board stays still; only the flag differs.
    EXPECT_EQ(m_host.taken[0].flag, 0);
    pane.Close();
}

} // namespace
