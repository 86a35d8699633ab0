/*
 * Checks the square painter by building each picture twice: once through DrawSquare or
 * ComposeSquare on a test world, once by blitting the expected image ids by hand onto an empty
 * picture of the same size, then comparing the raw pixels. The fixture loads generated art before
 * each test and drops the cached images after it. Tables of cases run in order on one world, so a
 * row may start from what the row before left on the board. Further tests look at highlight bits,
 * move marks and tallness directly, repaint a whole map, and compare terrain at rest with its
 * strip.
 */
#include "orb_test_paths.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksui/game/graphics/board_art.h"
#include "kestrane/ksui/game/graphics/square_painter.h"
#include "kestrane/ksui/game/graphics/strategic_map.h"
#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/squarearray.h"
#include "mirovane/mvdata/game_home_testing.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvgraphics/dib_testing.h"
#include "mirovane/mvui/resource_caches.h"
#include "orbhold/selements/board.h"
#include "orbhold/sui/common/art_paths.h"
#include "platform/core/files.h"
#include "platform/ui/ui_testing.h"
#include "tools/assetgen/testing/art_testing.h"
#include "tools/assetgen/testing/screen_art_testing.h"

namespace {

// Compares raw pixel values with no tolerance, so a single shifted or missing layer fails the
// test.
bool SamePixels(const CDIB& a, const CDIB& b) {
    // The sizes are compared first because the loops below run over a's width and height and read
    // b at the same coordinates.
    if (a.GetSize() != b.GetSize())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (orbtest::RawAt(a, x, y) != orbtest::RawAt(b, x, y))
                return false;
    return true;
}

// The square pictures drawn from the generated placeholder art of the asset table.
class SquarePainterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { orbtest::EnsureTestApp(); }
    void SetUp() override {
        const std::string home = orbtest::SetUpGameHome(m_env);
        ASSERT_FALSE(home.empty());
        // An image id blitted or drawn by a test must lie in one of these ranges: 88 to 91 hold
        // the ground, selection and can-move pictures, 108 to 145 the border segments and arrows,
        // and 94 to 97 the rim pictures that DrawSquareBorder lays. A test that needs another id
        // has to widen the list.
        ASSERT_TRUE(orbtest::LoadGeneratedArt(home, {"bin/bitmaps/squares/", "bin/bitmaps/intrface/game/"},
                                              {{88, 91}, {108, 145}, {94, 97}, {223, 236}}));
    }
    // Drops the images loaded in SetUp, so the next test starts from the art of its own game home.
    void TearDown() override {
        ResetUIImagesForTest();
        FlushImages();
    }
    // Both sides of a comparison start from this 80 x 90, 16 bit picture, so pixels that no layer
    // touches agree by themselves.
    static std::unique_ptr<CDIB> Blank() {
        auto d = std::make_unique<CDIB>();
        d->Create(CSize(80, 90), 16);
        return d;
    }
    orbtest::DataEnv m_env;
    CTestWorld m_world;
};

} // namespace

// Several tests below rest on this result: their expected pictures start with the same blit of
// image 88 and add one layer or two.
TEST_F(SquarePainterTest, BarePlainsIsImage88Only) {
    auto drawn = Blank();
    auto expected = Blank();
    DrawSquare(m_world.Square(5, 5), &m_world.Board(), drawn.get(), 0);
    BlitUIImage(expected.get(), 88, 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(SamePixels(*drawn, *expected));
    EXPECT_FALSE(SamePixels(*drawn, *Blank())); // the placeholder's label shows
    EXPECT_FALSE(SquareIsTall(m_world.Square(5, 5), &m_world.Board(), true));
}

TEST_F(SquarePainterTest, TownsAndColoniesStandTall) {
    struct Case {
        const char* name;
        int kind; // kStructureNone: nothing built
        bool tall;
    };
    const Case cases[] = {
        {"bare plains", kStructureNone, false},
        {"a town", kStructureTown, true},
        {"a colony", kStructureColony, true},
    };
    // Each case gets a cell of its own, (2, 7), (3, 7) and (4, 7), so what one case builds is not
    // on the square the next one looks at.
    int column = 2;
    for (const Case& c : cases) {
        const CPoint cell(column++, 7);
        if (c.kind != kStructureNone)
            m_world.BuildStructure(0, cell, c.kind);
        EXPECT_EQ(m_world.Square(cell.x, cell.y)->GetStructureKind(), c.kind) << c.name;
        // The answer must not depend on countPotents here, since these squares are tall or flat
        // through their structure alone.
        for (bool potents : {false, true})
            EXPECT_EQ(SquareIsTall(m_world.Square(cell.x, cell.y), &m_world.Board(), potents), c.tall)
                << c.name;
    }
}

// In the pairs checked here the bit is 1 shifted left by the direction plus 3: direction 10 gives
// 1 << 13 = 0x2000, direction 3 gives 1 << 6 = 0x40. Which cell shows the arrow depends on the
// direction: one running right is drawn on the start, one running down on the cell it enters.
TEST_F(SquarePainterTest, ArrowsOfDirectionsTenAndThree) {
    // Direction 10, two cells right: drawn on the start square.
    const SMoveArrow right = MoveArrowFor(CPoint(5, 5), CPoint(6, 4));
    EXPECT_EQ(right.bit, 0x2000u);
    EXPECT_EQ(right.shownOn, CPoint(5, 5));
    CSquare* start = m_world.Square(5, 5);
    start->SetMoveArrowBits(right.bit);
    auto drawn = Blank();
    auto expected = Blank();
    DrawSquare(start, &m_world.Board(), drawn.get(), 0);
    BlitUIImage(expected.get(), 88, 0, 0, 0, 0, 0, 0);
    BlitUIImage(expected.get(), 142, 0, 0, 0, -2, 0, 0);
    EXPECT_TRUE(SamePixels(*drawn, *expected));
    EXPECT_TRUE(SquareIsTall(start, &m_world.Board(), false));

    // Direction 3, down-right: the destination shows it and is tall while it stays.
    const SMoveArrow down = MoveArrowFor(CPoint(5, 5), CPoint(6, 5));
    EXPECT_EQ(down.bit, 0x40u);
    EXPECT_EQ(down.shownOn, CPoint(6, 5));
    start->SetMoveArrowBits(down.bit);
    // The destination carries no arrow bits itself. Its picture and its tallness come from the
    // bits on the neighbour (5, 5), so a change to those bits means repainting this square too.
    CSquare* destination = m_world.Square(6, 5);
    EXPECT_TRUE(SquareIsTall(destination, &m_world.Board(), false));
    auto onDestination = Blank();
    auto expected2 = Blank();
    DrawSquare(destination, &m_world.Board(), onDestination.get(), 0);
    BlitUIImage(expected2.get(), 88, 0, 0, 0, 0, 0, 0);
    BlitUIImage(expected2.get(), 126, 0, 0, 0, -4, 0, 0);
    EXPECT_TRUE(SamePixels(*onDestination, *expected2));

    // A move of two cells down-left is shown on the cell halfway, (5, 6), and not on its end.
    EXPECT_EQ(MoveArrowFor(CPoint(5, 5), CPoint(5, 7)).shownOn, CPoint(5, 6)); // direction 8
    EXPECT_EQ(MoveArrowFor(CPoint(5, 5), CPoint(8, 5)).bit, 0u);               // not one of the twelve
}

// A planned move's arrow set on the group's square in the local player's view: each change answers the
// squares to repaint (the old arrow's and the new one's), and the destination that shows an arrow stands
// tall.
TEST_F(SquarePainterTest, PlannedMoveArrowsFollowTheLocalView) {
    // One row is one call of SetMoveArrow, and changed lists the cells it must answer. The second
    // row shows the rule: the new arrow up-left is drawn on the start (5, 5), but the old one was
    // drawn on (6, 5), so both are answered. The start is listed in each row, even where it goes
    // from no arrow to no arrow.
    struct SCase {
        const char* name;
        bool localRed;
        CPoint to; // (-1, -1): no target
        uint32_t bit;
        std::vector<CPoint> changed;
        CPoint tall; // (-1, -1): none besides the start
    };
    const SCase cases[] = {
        {"red: down-right, on the destination", true, {6, 5}, 0x40, {{5, 5}, {6, 5}}, {6, 5}},
        {"red: replaced by up-left, the old one goes", true, {4, 5}, 0x20, {{5, 5}, {6, 5}}, {-1, -1}},
        {"red: two up-right", true, {5, 3}, 0x100, {{5, 5}}, {-1, -1}},
        {"red: out of reach, no arrow", true, {9, 9}, 0, {{5, 5}}, {-1, -1}},
        {"red: cleared", true, {-1, -1}, 0, {{5, 5}}, {-1, -1}},
        // The squares keep the local view on either colour: blue's arrows point where its board is drawn.
        {"blue: down-right, on the destination", false, {6, 5}, 0x40, {{5, 5}, {6, 5}}, {6, 5}},
        {"blue: replaced by up-left, the old one goes", false, {4, 5}, 0x20, {{5, 5}, {6, 5}}, {-1, -1}},
        {"blue: two down-left", false, {5, 7}, 0x800, {{5, 5}, {5, 6}}, {5, 6}},
        {"blue: cleared", false, {-1, -1}, 0, {{5, 5}, {5, 6}}, {-1, -1}},
    };
    // Cells of the board's own order (the world's squares are looked up in the local view).
    CSquare* start = m_world.Board().PlayableSquareAt(CPoint(5, 5));
    for (const SCase& c : cases) {
        // The colour switches from red to blue right after a row that cleared the arrow, so no
        // arrow set in one view has to be taken away in the other.
        m_world.Kernel().SetLocalIsRed(c.localRed);
        CSquare* to = c.to.x < 0 ? nullptr : m_world.Board().PlayableSquareAt(c.to);
        std::vector<CPoint> changed;
        for (CSquare* square : SetMoveArrow(start, to, &m_world.Board()))
            changed.push_back(square->GetPos());
        std::vector<CPoint> expected = c.changed;
        // The order in which SetMoveArrow answers the squares is left open, so both lists are
        // sorted by x and then y before they are compared.
        const auto order = [](CPoint a, CPoint b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
        std::sort(changed.begin(), changed.end(), order);
        std::sort(expected.begin(), expected.end(), order);
        EXPECT_EQ(start->GetMoveArrowBits(), c.bit) << c.name;
        EXPECT_EQ(changed, expected) << c.name;
        // The start counts as tall whenever it has an arrow bit, also when the arrow is drawn on
        // another cell, as with 0x40 on (6, 5).
        EXPECT_EQ(SquareIsTall(start, &m_world.Board(), false), c.bit != 0) << c.name;
        for (CPoint cell : {CPoint(6, 5), CPoint(4, 5), CPoint(5, 6)})
            EXPECT_EQ(SquareIsTall(m_world.Board().PlayableSquareAt(cell), &m_world.Board(), false),
                      cell == c.tall)
                << c.name << " at " << cell.x << "," << cell.y;
    }
}

TEST_F(SquarePainterTest, BotTargetOutlineInTheControllersColour) {
    // The eight cells around the target change and the target does not. Index 1 is blue, whose
    // segments sit four bits higher: NE + NW is 2 + 4 = 6, stored as 6 << 4 = 0x60, and SE + SW is
    // 8 + 16 = 24, stored as 0x180.
    EXPECT_EQ(ShowBotTarget(&m_world.Board(), CPoint(5, 5), true, 1), 8);
    EXPECT_EQ(m_world.Square(4, 4)->GetHighlightBits(), 6u << 4);  // NE + NW, blue
    EXPECT_EQ(m_world.Square(6, 6)->GetHighlightBits(), 24u << 4); // SE + SW
    EXPECT_EQ(m_world.Square(5, 5)->GetHighlightBits(), 0u);       // the target itself stays plain
    auto drawn = Blank();
    auto expected = Blank();
    DrawSquare(m_world.Square(4, 4), &m_world.Board(), drawn.get(), 0);
    BlitUIImage(expected.get(), 88, 0, 0, 0, 0, 0, 0);
    BlitUIImage(expected.get(), 114, 0, 0, 0, 0, 0, 0); // NW blue before NE blue
    BlitUIImage(expected.get(), 116, 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(SamePixels(*drawn, *expected));
    ShowBotTarget(&m_world.Board(), CPoint(5, 5), false, 1);
    EXPECT_EQ(m_world.Square(4, 4)->GetHighlightBits(), 0u);
}

// The outline spans (5, 5) to (7, 7), clear of the group's square (3, 3), so that square's
// highlight bits hold the selection value alone. The rows run in order: the second must clear the
// outline of the first, and the third must not bring it back, though the target is still set.
TEST_F(SquarePainterTest, SelectingAComputersGroupOutlinesItsTarget) {
    // A blue group at (3, 3) whose automatic movement heads for (6, 6).
    CGroup* group = m_world.PlaceGroup(1, {3, 3}, {Monster(2, 8)});
    group->SetBotTarget(m_world.Square(6, 6));
    CSquare* square = m_world.Square(3, 3);
    const struct {
        const char* name;
        bool bot;
        int value;
        uint32_t corner; // the highlight bits of the outline's north corner, (5, 5)
        uint32_t selected;
    } cases[] = {
        {"a computer's group selected", true, 1, 6u << 4, 1},
        {"deselected", true, 0, 0, 0},
        {"a player's group selected", false, 1, 0, 1},
    };
    for (const auto& c : cases) {
        group->SetBotFlag(c.bot);
        SetSquareSelected(square, &m_world.Board(), c.value);
        EXPECT_EQ(m_world.Square(5, 5)->GetHighlightBits(), c.corner) << c.name;
        EXPECT_EQ(m_world.Square(7, 7)->GetHighlightBits(), c.corner ? 24u << 4 : 0u) << c.name;
        EXPECT_EQ(m_world.Square(6, 6)->GetHighlightBits(), 0u) << c.name;
        EXPECT_EQ(square->GetHighlightBits(), c.selected) << c.name;
    }
    // Without a target nothing around changes.
    group->SetBotTarget(nullptr);
    EXPECT_EQ(ShowSquareBotTarget(square, &m_world.Board(), true), 0);
}

// With range 1 three of the four adjacent cells are marked, as (5, 6) holds the opponent. With
// range 2 it is eleven of twelve: (5, 7) is marked although the opponent stands between, so an
// occupied cell takes away itself and not what lies behind it.
TEST_F(SquarePainterTest, TheMoveRangeMarksTheCellsTheGroupMayReach) {
    CGroup* group = m_world.PlaceGroup(0, {5, 5}, {Swordsman()});
    m_world.PlaceGroup(1, {5, 6}, {Monster(2, 8)}); // the opponent's group: no move ends there
    CSquare* square = m_world.Square(5, 5);
    const struct {
        const char* name;
        int range;
        bool show;
        std::vector<CPoint> marked;
    } cases[] = {
        {"range 1", 1, true, {{5, 4}, {4, 5}, {6, 5}}},
        {"range 2",
         2,
         true,
         {{5, 4}, {4, 5}, {6, 5}, {4, 4}, {4, 6}, {6, 4}, {6, 6}, {5, 7}, {5, 3}, {3, 5}, {7, 5}}},
        {"hidden", 2, false, {}},
    };
    for (const auto& c : cases) {
        group->GetMoveDescript()->m_moveRange = c.range;
        ShowMoveRange(square, &m_world.Board(), c.show);
        // The whole 12 x 12 grid is checked and not just the listed cells, which catches marks
        // left over from the row before. Cells outside the playable board come back null and are
        // passed over.
        for (int x = 0; x < 12; ++x)
            for (int y = 0; y < 12; ++y) {
                const CSquare* cell = m_world.Board().PlayableSquareAt(CPoint(x, y));
                const bool marked =
                    std::find(c.marked.begin(), c.marked.end(), CPoint(x, y)) != c.marked.end();
                if (cell) {
                    EXPECT_EQ(cell->GetCanMoveMark(), marked) << c.name << " at " << x << "," << y;
                }
            }
    }
    // A marked cell shows the can-move outline over its ground.
    ShowMoveRange(square, &m_world.Board(), true);
    auto drawn = Blank();
    auto expected = Blank();
    DrawSquare(m_world.Square(5, 4), &m_world.Board(), drawn.get(), 0);
    BlitUIImage(expected.get(), 88, 0, 0, 0, 0, 0, 0);
    BlitUIImage(expected.get(), 91, 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(SamePixels(*drawn, *expected));
    // Deselecting the group's square hides its range.
    SetSquareSelected(square, &m_world.Board(), 0);
    EXPECT_FALSE(m_world.Square(5, 4)->GetCanMoveMark());
}

TEST_F(SquarePainterTest, SelectionAndFrontNeighbours) {
    CSquare* square = m_world.Square(5, 5);
    auto drawn = Blank();
    auto expected = Blank();
    // The flag alone adds image 89; the square's highlight bits are not set here.
    DrawSquare(square, &m_world.Board(), drawn.get(), kSquareDrawSelection);
    BlitUIImage(expected.get(), 88, 0, 0, 0, 0, 0, 0);
    BlitUIImage(expected.get(), 89, 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(SamePixels(*drawn, *expected));
    // A flat neighbour in front is not drawn in; an arrow makes it tall and it is.
    auto alone = Blank();
    auto composed = Blank();
    ComposeSquare(square, &m_world.Board(), alone.get(), 0);
    // This picture of the square without neighbours is the baseline for the two comparisons below
    // as well.
    DrawSquare(square, &m_world.Board(), composed.get(), 0);
    EXPECT_TRUE(SamePixels(*alone, *composed));
    m_world.Square(6, 5)->SetMoveArrowBits(0x2000);
    auto withFront = Blank();
    ComposeSquare(square, &m_world.Board(), withFront.get(), 0);
    EXPECT_FALSE(SamePixels(*withFront, *composed));
    auto masked = Blank();
    // Bit 20 (0x100000) switches to the asked-for neighbours and 0x400000 names the one at (0, 1).
    // The tall neighbour at (1, 0) is not named, so the result equals the square alone.
    ComposeSquare(square, &m_world.Board(), masked.get(), 0x100000 | 0x400000); // only (0, 1) asked for
    EXPECT_TRUE(SamePixels(*masked, *composed));
}

TEST_F(SquarePainterTest, WholeBoardFromTheGeneratedArt) {
    ResetBoardUiState();
    ResetBoardArt();
    // Without a host the map still draws into its own picture; the calls that would invalidate a
    // window are passed over.
    CStrategicMap map(nullptr);
    ASSERT_EQ(map.GetBoardDIB()->GetSize(), CSize(800, 600)); // the generated mainboard
    map.ShowPhase(-1);
    m_world.Square(5, 5)->SetMoveArrowBits(MoveArrowFor(CPoint(5, 5), CPoint(6, 4)).bit);
    ShowBotTarget(&m_world.Board(), CPoint(8, 8), true, 1);
    // Every square whose picture lies inside the visible board is drawn whole.
    int inside = 0;
    // Counts the cells whose 80 x 90 picture lies wholly in the visible board. RepaintWholeBoard
    // counts the draws that were not clipped, so the two must agree; the floor of 40 keeps the
    // check from passing with hardly a square in view.
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 12; ++y)
            if (m_world.Board().PlayableSquareAt(CPoint(x, y))) {
                CRect r = BoardToWindow(SquareImageRect(x, y));
                CRect both;
                both.IntersectRect(r, GetVisibleBoardRect());
                inside += both == r;
            }
    EXPECT_GT(inside, 40);
    EXPECT_EQ(RepaintWholeBoard(map, m_world.Board()), inside);
    // Kept for looking at: build/artifacts/board.bmp.
    plat::MakeDirectories(std::string(ORB_BINARY_DIR) + "/artifacts");
    EXPECT_TRUE(SaveDIBFile(std::string(ORB_BINARY_DIR) + "/artifacts/board.bmp", *map.GetBoardDIB()));
}

// A terrain laid while no board is on screen (a game read from its archive, a board dealt before the screen
// opened) plays no strip: its square shows the last frame of its terrain's strip, the terrain at rest.
TEST(SquareTerrainAtRest, ATerrainWhoseStripNeverPlayedShowsItsLastFrame) {
    // This test stands outside the fixture, so it sets up its own game home and loads just image
    // 88 and the terrain strips 98 to 107.
    orbtest::EnsureTestApp();
    orbtest::DataEnv env;
    const std::string home = orbtest::SetUpGameHome(env);
    ASSERT_FALSE(home.empty());
    ASSERT_TRUE(orbtest::LoadGeneratedArt(home, {"bin/bitmaps/squares/"}, {{88, 88}, {98, 107}}));
    // Declared before the world and so destroyed after it, as locals go in reverse order.
    SGameSpellsScope spells;
    CTestWorld world;
    const struct {
        int terrain;
        int strip;
    } cases[] = {{kTerrainForest, 98}, {kTerrainWater, 102}, {kTerrainDesert, 100}, {kTerrainBarren, 106}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.terrain);
        CSquare* square = world.Square(3 + c.terrain % 6, 5);
        ASSERT_TRUE(SetSquareTerrain(square, c.terrain, world.Neutral(), 0, false));
        auto picture = std::make_unique<CDIB>();
        picture->Create(CSize(80, 90), 16);
        DrawSquare(square, &world.Board(), picture.get(), 0);
        const CDIB* strip = GetUIImage(c.strip);
        ASSERT_NE(strip, nullptr);
        // A strip holds its 80 pixel frames side by side, so the last one starts at the width less
        // 80: in a strip 800 wide that is column 720.
        const int last = strip->Width() - 80;
        // ground counts the frame's pixels that are not zero, and more than 1500 of the 7200 are
        // needed, or an empty frame would match an empty picture. differ must stay 0 over all
        // pixels, the zero ones included, so nothing else may be drawn on the square.
        int ground = 0, differ = 0;
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 80; ++x) {
                const uint32_t want = orbtest::RawAt(*strip, last + x, y);
                ground += want != 0 ? 1 : 0;
                differ += orbtest::RawAt(*picture, x, y) != want ? 1 : 0;
            }
        EXPECT_GT(ground, 1500);
        EXPECT_EQ(differ, 0);
    }
    orbtest::ReleaseArt();
}
