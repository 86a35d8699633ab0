/*
 * Checks the board's coordinate arithmetic against worked numbers, then the screen layout table.
 * The board cases share a fixture that resets the interface state (flag word, open pane,
 * opponent's home) around each case, since a pane or home left behind would change later answers.
 * A small fake supplies the pane rectangles. The layout case has no such reset: registration is
 * remembered for the rest of the process.
 */
#include <gtest/gtest.h>

#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/ksui/game/tiles/pane.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "platform/loop/presenter.h"

namespace {

// GetPaneRect hands out a pointer into the fake itself, so a fake must stay alive while it is the
// current pane.
class FakePane : public IPane {
public:
    FakePane(CRect rect, bool covers) : m_rect(rect), m_covers(covers) {}
    const CRect* GetPaneRect() override { return &m_rect; }
    CSize GetVisibleSize() override { return m_rect.Size(); }
    bool IsBoardPane() override { return m_covers; }
    bool CoversBoard() override { return m_covers; }

private:
    CRect m_rect;
    bool m_covers;
};

class BoardGeometryTest : public ::testing::Test {
protected:
    void SetUp() override { ResetBoardUiState(); }
    void TearDown() override { ResetBoardUiState(); }
};

} // namespace

TEST_F(BoardGeometryTest, WorkedValues) {
    // Together these fix the mapping: pixel = (280 + 40(x - y), -40 + 20(x + y)). For (7, 0) that
    // is 280 + 280 = 560 and -40 + 140 = 100.
    EXPECT_EQ(SquarePixel(0, 0), CPoint(280, -40));
    EXPECT_EQ(SquarePixel(2, 2), CPoint(280, 40));
    EXPECT_EQ(SquarePixel(7, 0), CPoint(560, 100));
    struct Case {
        CPoint pixel, cell;
    };
    // (280, 79) lies 119 rows below the top corner of (0, 0): 119 / 40 = 2.97, floored to 2 on
    // both axes; one row further gives 3. At (279, -40) x is -1 / 80, which truncation would make
    // 0.
    const Case cases[] = {
        {{280, 40}, {2, 2}},  {{280, 79}, {2, 2}},
        {{280, 80}, {3, 3}},  {{279, -40}, {-1, 0}}, // floor below zero, not truncation
        {{280, -40}, {0, 0}},                        // the top corner belongs to its square
    };
    for (const Case& c : cases)
        EXPECT_EQ(PixelToSquare(c.pixel), c.cell) << c.pixel.x << "," << c.pixel.y;
    // An odd width halves downwards, 81 / 2 = 40; 40 - 90 = -50 puts the image's bottom on the
    // diamond's bottom corner.
    EXPECT_EQ(ImageAnchorOffset(81, 90), CPoint(-40, -50));
    EXPECT_EQ(ImageAnchorOffset(80, 90), CPoint(-40, -50));
    // Every cell's top corner and a point inside its diamond map back to the cell.
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 12; ++y) {
            EXPECT_EQ(PixelToSquare(SquarePixel(x, y)), CPoint(x, y));
            EXPECT_EQ(PixelToSquare(DiamondCentre(SquarePixel(x, y))), CPoint(x, y));
            EXPECT_EQ(SquareOfImagePos(SquareImagePos(x, y, 90, 90), 90, 90), CPoint(x, y));
        }
    EXPECT_EQ(SquareImageRect(0, 0), CRect(240, -90, 320, 0));
}

TEST_F(BoardGeometryTest, PaneShiftAndVisibleBoard) {
    EXPECT_EQ(GetVisibleBoardRect(), CRect(232, 162, 792, 522));
    EXPECT_EQ(BoardToWindow(CPoint(0, 0)), CPoint(232, 162));

    FakePane right(CRect(566, 162, 794, 600), true);
    SetCurrentPane(&right);
    EXPECT_EQ(GetVisibleBoardRect(), CRect(232, 162, 566, 522));
    // The pane is 794 - 566 = 228 wide, so the board moves left by 228, while the view is only cut
    // at the pane's left edge.
    EXPECT_EQ(BoardToWindow(CPoint(0, 0)), CPoint(232 - 228, 162));
    for (CPoint p : {CPoint(0, 0), CPoint(-5, 7), CPoint(559, 359), CPoint(300, -40)})
        EXPECT_EQ(WindowToBoard(BoardToWindow(p)), p);
    EXPECT_EQ(WindowToSquare(SquareToWindow(CPoint(4, 9))), CPoint(4, 9));

    FakePane left(CRect(6, 162, 224, 595), false); // beside the board: no shift, nothing cut
    SetCurrentPane(&left);
    EXPECT_EQ(BoardToWindow(CPoint(0, 0)), CPoint(232, 162));
    EXPECT_EQ(GetVisibleBoardRect(), CRect(232, 162, 792, 522));
    // Clears the pointer before the local panes go out of scope, which happens ahead of TearDown.
    SetCurrentPane(nullptr);
    EXPECT_EQ(GetVisibleBoardRect(), CRect(232, 162, 792, 522));
}

TEST_F(BoardGeometryTest, SubtractRectRemovesOnlyWholeSides) {
    const CRect a(0, 0, 10, 10);
    EXPECT_EQ(SubtractRect(a, CRect(5, -1, 12, 11)), CRect(0, 0, 5, 10));
    EXPECT_EQ(SubtractRect(a, CRect(-1, -1, 11, 4)), CRect(0, 4, 10, 10));
    EXPECT_EQ(SubtractRect(a, CRect(2, 2, 4, 4)), a);  // a hole: nothing removed
    EXPECT_EQ(SubtractRect(a, CRect(5, 0, 12, 5)), a); // not a whole side
    EXPECT_TRUE(SubtractRect(a, CRect(-1, -1, 11, 11)).IsRectEmpty());
    EXPECT_EQ(SubtractRect(a, CRect(20, 20, 30, 30)), a);
}

TEST_F(BoardGeometryTest, CornerAreasBorderSquaresAndOrder) {
    // (550, 45) and (445, 95) both lie inside kGlobeTriangleRect, so only the diagonal tells them
    // apart; (439, 10) is one pixel left of the area.
    EXPECT_TRUE(IsInGlobeArea(500, 10));
    EXPECT_TRUE(IsInGlobeArea(550, 45));  // above the diagonal
    EXPECT_FALSE(IsInGlobeArea(445, 95)); // below it
    EXPECT_FALSE(IsInGlobeArea(439, 10));
    EXPECT_TRUE(IsInWhirlpoolArea(555, 355));
    EXPECT_FALSE(IsInWhirlpoolArea(445, 305));
    EXPECT_TRUE(IsGlobeAtWindowPoint(CPoint(232 + 500, 162 + 10)));
    EXPECT_TRUE(IsWhirlpoolAtWindowPoint(CPoint(232 + 555, 162 + 355)));

    EXPECT_TRUE(IsBorderSquare(CPoint(2, 2)));
    EXPECT_TRUE(IsBorderSquare(CPoint(11, 3)));
    EXPECT_FALSE(IsBorderSquare(CPoint(5, 5)));
    // SetUp left the home at (0, 0), so (11, 3) counted as a border square until this call.
    SetOpponentHomePos(CPoint(11, 3));
    EXPECT_FALSE(IsBorderSquare(CPoint(11, 3))); // the opponent's home never counts

    // The first two pairs share depth 5 and go by x; the third goes from depth 5 to 6 although x
    // drops. A cell is not less than itself, as std::sort requires of a comparison.
    EXPECT_TRUE(IsoLess(CPoint(0, 5), CPoint(1, 4)));
    EXPECT_TRUE(IsoLess(CPoint(1, 4), CPoint(5, 0)));
    EXPECT_TRUE(IsoLess(CPoint(5, 0), CPoint(0, 6)));
    EXPECT_FALSE(IsoLess(CPoint(1, 4), CPoint(1, 4)));
}

TEST_F(BoardGeometryTest, FlagWordAndSmallFormulas) {
    EXPECT_TRUE(TestUiFlags(15));
    SetAnimateFlag(false);
    EXPECT_FALSE(GetAnimateFlag());
    EXPECT_TRUE(GetSpriteDrawFlag());
    // With bit 4 cleared the word is 11, and 11 & 12 is 8, not 12: a mask passes only when all its
    // bits are set.
    EXPECT_FALSE(TestUiFlags(kUiAnimate | kUiSpriteDraw));
    SetAnimateFlag(true);
    EXPECT_TRUE(TestUiFlags(15));

    // A full bar is 64 high: 64 * 5 / 10 = 32, and 64 / 3 is rounded down to 21. A maximum of 0
    // gives 0, not a division by zero.
    EXPECT_EQ(HitPointBarHeight(5, 10), 32);
    EXPECT_EQ(HitPointBarHeight(1, 3), 21);
    EXPECT_EQ(HitPointBarHeight(3, 0), 0);
    EXPECT_EQ(HitPointBarColour(40), 0);
    EXPECT_EQ(HitPointBarColour(39), 1);
    EXPECT_EQ(HitPointBarColour(25), 1);
    EXPECT_EQ(HitPointBarColour(24), 2);
    EXPECT_EQ(TilesToHalfPixels(CSize(3, 3)), CSize(120, 60));
    // Truncates toward zero, unlike the floor in PixelToSquare.
    EXPECT_EQ(CSize(-7, 7) / 2, CSize(-3, 3));
    EXPECT_EQ(PlayerImage(2), 211);
}

TEST(ScreenLayoutTest, TableRegistersAndAnswersItsEdgeCases) {
    plat::ScriptedPresenter boxes;
    plat::PresenterScope scope(boxes);
    ASSERT_TRUE(RegisterScreenLayout());
    EXPECT_EQ(ScreenLayoutEnd() - ScreenLayoutBegin(), 72);
    // The second argument picks the variant: 1 gives the rectangle of row 1193, 0 the full-width
    // row 193.
    EXPECT_EQ(*GetLayoutRect(193, 1), CRect(26, 296, 115, 309));
    EXPECT_EQ(*GetLayoutRect(193, 0), CRect(26, 296, 204, 309));
    EXPECT_EQ(*GetLayoutRect(66666, 0), CRect(480, 12, 789, 430));
    struct Pair {
        int a, b;
    };
    // Each pair puts two ids on one rectangle, so moving one row of the table without its partner
    // fails here.
    for (Pair p : {Pair{148, 152}, Pair{150, 153}, Pair{162, 163}, Pair{193, 196}})
        EXPECT_EQ(*GetLayoutRect(p.a, 0), *GetLayoutRect(p.b, 0)) << p.a << " " << p.b;
    EXPECT_EQ(*GetLayoutRect(174, 0), GridCellRect(1, 1));
    EXPECT_EQ(GridCellRect(1, 2), CRect(197, 148, 361, 184));
    EXPECT_EQ(GetLayoutRect(177, 0)->Size(), CSize(148, 31));
    EXPECT_TRUE(boxes.Boxes().empty());
    // The card library's table and the screens' do not collide.
    EXPECT_NE(FindLayoutRect(711, 0), nullptr);
    EXPECT_EQ(KeepBannerRect(2), CRect(5, 120, 178, 140));
    EXPECT_EQ(KeepBannerRow(11), 11);
}
