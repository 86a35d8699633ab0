/*
 * Drives a drag through press, moves and release against a small test world and checks the
 * results, orders, tips and sprite pictures. A fake host stands in for the game window and records
 * what the drag asks of it, while the sprites and pictures are real and need generated art and a
 * sprite host. Most tests press at (5, 5), make a short move to start the drag, move on to a
 * target cell and release there. EndDrag leaves the record reset, which lets the table tests run
 * their cases on one fixture.
 */
#include "kestrane/ksui/game/graphics/drag_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksui/game/graphics/sprite.h"
#include "kestrane/ksui/game/graphics/strategic_map.h"
#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/testing/test_world.h"
#include "mirovane/mvdata/game_home_testing.h"
#include "mirovane/mvgraphics/dib.h"
#include "mirovane/mvui/resource_caches.h"
#include "orbhold/sui/common/art_paths.h"
#include "platform/ui/ui_testing.h"
#include "tools/assetgen/testing/art_testing.h"

namespace {

// Keeps the capture as a plain flag that a test can clear to play another window taking the mouse.
// With no strategic map, SetMoveOrder skips the move mark and goes straight to OrderGroupMove,
// where the order is recorded.
class FakeDragHost : public IBoardDragHost {
public:
    // The frame must not be empty, or MakeDragImage would fail and no drag would start.
    explicit FakeDragHost(CTestWorld& world) : m_world(world) { m_frame.Create(CSize(90, 90), 16); }
    void CaptureMouse() override { captured = true; }
    void ReleaseMouse() override { captured = false; }
    bool HasMouseCapture() override { return captured; }
    CSquare* SquareAtPixel(CPoint p) override { return m_world.Square(WindowToSquare(p)); }
    CStrategicMap* GetStrategicMap() override { return nullptr; }
    CDIB* GroupFrameImage(CGroup*) override { return &m_frame; }
    void OrderGroupMove(CGroup* group, CSquare* target) override { orders.push_back({group, target}); }
    void ShowTooltip(const std::string& text, CPoint) override { tip = text; }
    void ShowRefusal(const std::string& text, CPoint) override { refusals.push_back(text); }

    bool captured = false;
    std::vector<std::pair<CGroup*, CSquare*>> orders;
    std::string tip;
    std::vector<std::string> refusals;

private:
    CTestWorld& m_world;
    CDIB m_frame;
};

class DragManagerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { orbtest::EnsureTestApp(); }
    void SetUp() override {
        const std::string home = orbtest::SetUpGameHome(m_env);
        ASSERT_FALSE(home.empty());
        // The numbers include 92, 93 and 208, the pictures that the drag code asks GetUIImage for.
        ASSERT_TRUE(orbtest::LoadGeneratedArt(home, {"bin/bitmaps/groups/", "bin/bitmaps/intrface/game/"},
                                              {{92, 93}, {208, 211}}));
        // Sprites draw onto a board picture, so that hiding one has something to put back.
        m_map = std::make_unique<CStrategicMap>(nullptr);
        m_spriteHost = std::make_unique<CMapSpriteHost>(*m_map);
        SetSpriteHost(m_spriteHost.get());
        m_own = m_world.PlaceGroup(0, {5, 5}, {Swordsman()});
        m_enemy = m_world.PlaceGroup(1, {7, 5}, {Swordsman()});
    }
    // The drag's sprite goes while its host is still registered, and the host is unregistered
    // before the fixture's members are destroyed. The picture caches are emptied last, when no
    // drag sprite can still point into them.
    void TearDown() override {
        m_drag.Reset();
        SetSpriteHost(nullptr);
        ResetUIImagesForTest();
        FlushImages();
    }
    // Checks the way back as well, so a pixel that fell into another cell would show up here and
    // not as a puzzling verdict later.
    CPoint At(CPoint cell) {
        const CPoint p = SquareToWindow(cell);
        EXPECT_EQ(WindowToSquare(p), cell);
        return p;
    }
    CPlayer* Red() { return m_world.Kernel().GetPlayer(0); }

    orbtest::DataEnv m_env;
    CTestWorld m_world;
    // Holds a reference to m_world, so it must be declared after it.
    FakeDragHost m_host{m_world};
    std::unique_ptr<CStrategicMap> m_map;
    std::unique_ptr<CMapSpriteHost> m_spriteHost;
    CDragManager m_drag;
    CGroup* m_own = nullptr;
    CGroup* m_enemy = nullptr;
};

// The cases lie on both sides of the squared limit of 9: (3, 0) gives 9 and (2, 2) gives 8, which
// do not start a drag, while (3, 1) gives 10 and (-4, 0) gives 16, which do.
TEST_F(DragManagerTest, DragStartsOnlyBeyondThreePixels) {
    struct Case {
        CSize moved;
        bool starts;
    };
    const Case cases[] = {
        {{3, 0}, false}, {{2, 2}, false}, {{0, -3}, false}, {{3, 1}, true}, {{-4, 0}, true}};
    for (const Case& c : cases) {
        const CPoint start = At({5, 5});
        m_drag.BeginDrag(&m_host, start, m_world.Square(5, 5));
        const CPoint to(start.x + c.moved.cx, start.y + c.moved.cy);
        EXPECT_EQ(m_drag.OnMouseMove(&m_host, to, Red()), c.starts) << c.moved.cx << "," << c.moved.cy;
        EXPECT_EQ(m_drag.IsDragging(), c.starts);
        m_drag.Reset();
        // Reset leaves the host's capture alone, so it is cleared by hand.
        m_host.captured = false;
    }
}

TEST_F(DragManagerTest, ForeignAndComputerGroupsNeverDrag) {
    EXPECT_EQ(DraggableGroup(m_world.Square(5, 5), Red()), m_own);
    EXPECT_EQ(DraggableGroup(m_world.Square(7, 5), Red()), nullptr);
    EXPECT_EQ(DraggableGroup(m_world.Square(6, 6), Red()), nullptr);
    EXPECT_EQ(DraggableGroup(nullptr, Red()), nullptr);

    // The opponent's group: no sprite, and the release is a click on the start square.
    const CPoint start = At({7, 5});
    m_drag.BeginDrag(&m_host, start, m_world.Square(7, 5));
    // Ten pixels is well past the threshold, so it is the group's controller that prevents the
    // drag.
    EXPECT_FALSE(m_drag.OnMouseMove(&m_host, CPoint(start.x + 10, start.y), Red()));
    EXPECT_FALSE(m_drag.IsDragging());
    // With no sprite Drop_ returns kDropNothing, and EndDrag falls through to the click test.
    EXPECT_EQ(m_drag.EndDrag(&m_host, m_world.Square(7, 5), kDropAllowClick | kDropAllowDrop), kDropClick);
    EXPECT_TRUE(m_host.orders.empty());
}

// Flags of 3 allow clicks and drops, 2 only drops, 1 only clicks. A real drag gives kDropDragged
// even out of range, where nothing is ordered, and a drag back to the start orders the group to
// its own square, which cancels its move.
TEST_F(DragManagerTest, ReleaseResults) {
    struct Case {
        const char* what;
        bool drag;
        CPoint releaseCell;
        int flags;
        int result;
        bool ordered;
    };
    const Case cases[] = {
        {"click on the start square", false, {5, 5}, 3, kDropClick, false},
        {"click elsewhere", false, {6, 5}, 3, kDropNothing, false},
        {"click without the click flag", false, {5, 5}, 2, kDropNothing, false},
        {"drag to a neighbour", true, {5, 4}, 3, kDropDragged, true},
        {"drag back to the start cancels", true, {5, 5}, 3, kDropDragged, true},
        {"drag out of range", true, {9, 9}, 3, kDropDragged, false},
        {"drag while drops are closed is no click", true, {5, 4}, 1, kDropNothing, false},
    };
    for (const Case& c : cases) {
        m_host.orders.clear();
        const CPoint start = At({5, 5});
        m_drag.BeginDrag(&m_host, start, m_world.Square(5, 5));
        if (c.drag) {
            // The offset (5, 2) gives 29, enough to start the drag; the second move then sets the
            // verdict for the release cell.
            ASSERT_TRUE(m_drag.OnMouseMove(&m_host, CPoint(start.x + 5, start.y + 2), Red()));
            m_drag.OnMouseMove(&m_host, At(c.releaseCell), Red());
        }
        EXPECT_EQ(m_drag.EndDrag(&m_host, m_world.Square(c.releaseCell), c.flags), c.result) << c.what;
        EXPECT_EQ(!m_host.orders.empty(), c.ordered) << c.what;
        if (c.ordered) {
            EXPECT_EQ(m_host.orders[0].first, m_own);
            EXPECT_EQ(m_host.orders[0].second, m_world.Square(c.releaseCell));
        }
        EXPECT_FALSE(m_host.captured) << c.what;
        EXPECT_FALSE(m_drag.IsArmed()) << c.what;
    }
}

TEST_F(DragManagerTest, LosingTheCaptureEndsTheDragWithoutAnOrder) {
    const CPoint start = At({5, 5});
    m_drag.BeginDrag(&m_host, start, m_world.Square(5, 5));
    ASSERT_TRUE(m_drag.OnMouseMove(&m_host, CPoint(start.x + 10, start.y), Red()));
    m_host.captured = false;
    EXPECT_FALSE(m_drag.OnMouseMove(&m_host, At({5, 4}), Red()));
    // The square is a neighbour the group could go to and both flags are set, so only the lost
    // capture keeps the order from being given.
    EXPECT_EQ(m_drag.EndDrag(&m_host, m_world.Square(5, 4), 3), kDropNothing);
    EXPECT_FALSE(m_drag.IsArmed());
    EXPECT_EQ(m_drag.GetSprite(), nullptr); // no sprite left on the board
    EXPECT_TRUE(m_host.orders.empty());
}

TEST_F(DragManagerTest, SpriteHidesOffTheBoardAndShowsTheVerdict) {
    const CPoint start = At({5, 5});
    m_drag.BeginDrag(&m_host, start, m_world.Square(5, 5));
    ASSERT_TRUE(m_drag.OnMouseMove(&m_host, CPoint(start.x + 6, start.y), Red()));
    ASSERT_NE(m_drag.GetSprite(), nullptr);
    EXPECT_TRUE(m_drag.GetSprite()->IsShown());
    // A point outside the board view still counts as an update, because the sprite is hidden; the
    // next move onto the board shows it again.
    EXPECT_TRUE(m_drag.OnMouseMove(&m_host, CPoint(10, 10), Red()));
    EXPECT_FALSE(m_drag.GetSprite()->IsShown());
    EXPECT_TRUE(m_drag.OnMouseMove(&m_host, At({9, 9}), Red()));
    EXPECT_TRUE(m_drag.GetSprite()->IsShown());
    EXPECT_EQ(m_drag.GetSprite()->GetSource(), GetUIImage(92));
    // The same point again changes nothing.
    EXPECT_FALSE(m_drag.OnMouseMove(&m_host, At({9, 9}), Red()));
    std::ostringstream text;
    text << m_drag;
    // Only the start of the text is compared, since the addresses after it differ from run to run.
    EXPECT_EQ(text.str().rfind("CDM { ds ", 0), 0u);
}

// Over a square the group may not go to, the tip says why and a release there orders nothing and says it
// again; however the drag ends, its tip goes with it.
TEST_F(DragManagerTest, TheTipSaysWhyAndGoesWithTheDrag) {
    // Next to the start square, so the target is within range and the verdict is blocked, not out
    // of range.
    m_world.PlaceGroup(1, {4, 5}, {Swordsman()});
    const std::string why = "Blocked by: the opponent's group holds the square";
    struct Case {
        const char* what;
        CPoint over;
        int flags;
        std::vector<std::string> refusals;
        bool ordered;
    };
    const Case cases[] = {
        {"released where it may not go", {4, 5}, 3, {why}, false},
        {"released there while drops are closed", {4, 5}, 1, {}, false},
        {"released where it may go", {5, 4}, 3, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_host.orders.clear();
        m_host.refusals.clear();
        const CPoint start = At({5, 5});
        m_drag.BeginDrag(&m_host, start, m_world.Square(5, 5));
        ASSERT_TRUE(m_drag.OnMouseMove(&m_host, CPoint(start.x + 5, start.y + 2), Red()));
        // Each case passes over the blocked square first, so a tip is known to be up before the
        // release. Where c.over is the same cell, the second move repeats the point and is
        // ignored.
        m_drag.OnMouseMove(&m_host, At({4, 5}), Red());
        EXPECT_EQ(m_host.tip, why);
        m_drag.OnMouseMove(&m_host, At(c.over), Red());
        m_drag.EndDrag(&m_host, m_world.Square(c.over), c.flags);
        EXPECT_EQ(m_host.tip, "");
        // With flags of 1 Drop_ is not called, so the blocked release brings no refusal.
        EXPECT_EQ(m_host.refusals, c.refusals);
        EXPECT_EQ(!m_host.orders.empty(), c.ordered);
    }
}

// A missing target counts as out of range, and null stands for an allowed move, the group's own
// square included.
TEST_F(DragManagerTest, VerdictImages) {
    EXPECT_EQ(DropVerdictImage(m_world.Square(5, 5), nullptr), GetUIImage(92));
    EXPECT_EQ(DropVerdictImage(m_world.Square(5, 5), m_world.Square(9, 9)), GetUIImage(92));
    EXPECT_EQ(DropVerdictImage(m_world.Square(5, 5), m_world.Square(5, 5)), nullptr);
    EXPECT_EQ(DropVerdictImage(m_world.Square(5, 5), m_world.Square(5, 4)), nullptr);
}

} // namespace
