/*
 * Checks the cell queue by itself, then the shared draw queues, guards and anchor registry. The
 * queue tests use a local totem and log the cells it visits. The others run in a fixture that
 * resets the global state around each test and installs a drawer which records every call as text,
 * such as "R4,4" for a repaint and "S5,5" for a sprite. Expected orders and masks are then
 * compared with that log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kestrane/ksui/game/graphics/draw_queues.h"
#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/testing/test_world.h"
#include "platform/loop/presenter.h"

namespace {

class CellLog : public MV::IVisitor {
public:
    void Visit(CPoint p) override { m_cells.push_back(p); }
    std::vector<CPoint> m_cells;
};

// Records what the flushes draw, and can queue more while drawing.
class RecordingDrawer : public IBoardDrawer {
public:
    void RedrawSpritesAt(CPoint cell) override { m_log.push_back("S" + Text_(cell)); }
    void RepaintSquareAt(CPoint cell, uint32_t mask) override {
        m_log.push_back("R" + Text_(cell));
        m_masks.push_back(mask);
        // Stands in for a square whose repaint disturbs the sprites over it, which lets the lock
        // test see sprites follow repaints.
        QueueSpritesAround(cell);
        // Queues (6,5) in the middle of a flush, so the test can tell the running snapshot from
        // the cells that wait.
        if (m_requeue && cell == CPoint(4, 4))
            QueueSquareRepaint(CPoint(6, 5));
    }
    CSquare* SpriteSquareOf(CGroup*) override { return nullptr; }
    void QueueSquareRefresh(CSquare*) override {}
    void RefreshSprites(CSquare*) override {}

    static std::string Text_(CPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
    std::vector<std::string> m_log;
    std::vector<uint32_t> m_masks;
    bool m_requeue = false;
};

class DrawQueuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetBoardUiState();
        // The queues and registry are process-wide, so anything left by another test would show up
        // in this one's log.
        ResetDrawQueues();
        SetBoardDrawer(&m_drawer);
    }
    void TearDown() override {
        // The drawer is a member of the fixture, so the global pointer must be dropped before the
        // fixture is destroyed.
        SetBoardDrawer(nullptr);
        ResetDrawQueues();
        ResetBoardUiState();
    }
    RecordingDrawer m_drawer;
};

} // namespace

TEST(FastTotemTest, IsoOrderDuplicatesAndRange) {
    CBoardTotem totem;
    // Six inserts leave three cells: the second (1,4) is a duplicate, and (12,0) and (-1,3) fall
    // outside the 12 x 12 grid. The three left share x + y = 5 and come out by rising x.
    for (CPoint p : {CPoint(5, 0), CPoint(1, 4), CPoint(0, 5), CPoint(1, 4), CPoint(12, 0), CPoint(-1, 3)})
        totem.InsertSorted(p);
    CellLog log;
    EXPECT_EQ(totem.Drain(log), 3);
    EXPECT_EQ(log.m_cells, (std::vector<CPoint>{{0, 5}, {1, 4}, {5, 0}}));
    EXPECT_TRUE(totem.IsEmpty());
    EXPECT_FALSE(totem.Contains(CPoint(1, 4)));
}

TEST(FastTotemTest, AppendedComeLastAndOnlyAppendedCountsAsEmpty) {
    CBoardTotem totem;
    EXPECT_TRUE(totem.Append(CPoint(0, 0)));
    EXPECT_FALSE(totem.InsertSorted(CPoint(0, 0))); // already in
    EXPECT_TRUE(totem.IsEmpty());                   // the sorted part decides
    totem.InsertSorted(CPoint(9, 9));
    EXPECT_TRUE(totem.Remove(CPoint(0, 0)));
    EXPECT_FALSE(totem.Remove(CPoint(0, 0)));
    totem.Append(CPoint(0, 0));
    CellLog log;
    EXPECT_EQ(totem.VisitSnapshot(log), 2);
    // (0,0) was appended, so it follows (9,9) whatever the sorted order would say.
    EXPECT_EQ(log.m_cells, (std::vector<CPoint>{{9, 9}, {0, 0}}));
    EXPECT_FALSE(totem.Contains(CPoint(9, 9)));
}

TEST(FastTotemTest, GenerationWrapResetsStampsAndVisitAllDisables) {
    CBoardTotem totem;
    totem.InsertSorted(CPoint(3, 3));
    // Clear now has to wrap. It refills the stamps with 0 and restarts at 1; without the refill
    // the old stamp 1 of (3,3) would match the new generation and the cell would seem present.
    totem.SetGenerationForTest(-1);
    totem.Clear();
    EXPECT_EQ(totem.GetGeneration(), 1);
    EXPECT_FALSE(totem.Contains(CPoint(3, 3)));
    EXPECT_TRUE(totem.InsertSorted(CPoint(3, 3)));

    CellLog log;
    EXPECT_EQ(totem.VisitAll(log), 1);
    EXPECT_EQ(totem.VisitAll(log), 1); // nothing removed
    EXPECT_FALSE(totem.IsEnabled());
    EXPECT_FALSE(totem.InsertSorted(CPoint(4, 4)));
    EXPECT_FALSE(totem.Append(CPoint(4, 4)));
    EXPECT_FALSE(totem.Remove(CPoint(3, 3)));
}

TEST_F(DrawQueuesTest, NestedLocksFlushOnceRepaintsFirstThenSpritesBackToFront) {
    {
        SDrawLock outer;
        {
            SDrawLock inner;
            QueueSquareRepaint(CPoint(5, 5));
            // Queued twice on purpose: the log must show a single R5,5.
            QueueSquareRepaint(CPoint(5, 5));
        }
        EXPECT_TRUE(m_drawer.m_log.empty()); // the inner lock found the flags cleared
        EXPECT_FALSE(GetAnimateFlag());
        EXPECT_FALSE(GetSpriteDrawFlag());
        QueueSquareRepaint(CPoint(4, 4));
    }
    EXPECT_TRUE(TestUiFlags(15));
    ASSERT_GE(m_drawer.m_log.size(), 3u);
    // (4,4) was queued last but lies further back, so it is repainted first.
    EXPECT_EQ(m_drawer.m_log[0], "R4,4");
    EXPECT_EQ(m_drawer.m_log[1], "R5,5");
    // Then the sprites the repaints queued, each once and in depth order.
    std::vector<std::string> sprites(m_drawer.m_log.begin() + 2, m_drawer.m_log.end());
    // (3,4) is (4,4) plus (-1,0). It ties in depth with (4,3), and the smaller x goes first.
    EXPECT_EQ(sprites.front(), "S3,4");
    // Both repaints queue (5,5), as (4,4) plus (1,1) and as (5,5) itself, yet it is drawn once.
    EXPECT_EQ(std::count(sprites.begin(), sprites.end(), "S5,5"), 1);
    // The frontmost cell is (5,5) plus (2,2).
    EXPECT_EQ(sprites.back(), "S7,7");
    for (size_t i = 1; i < sprites.size(); ++i)
        EXPECT_NE(sprites[i - 1], sprites[i]);
    EXPECT_TRUE(SpriteQueue().IsEmpty());
    EXPECT_TRUE(RepaintQueue().IsEmpty());
}

TEST_F(DrawQueuesTest, RepaintQueuedDuringFlushWaitsAndClearsItsNeighbourBit) {
    m_drawer.m_requeue = true;
    QueueSquareRepaint(CPoint(5, 5));
    QueueSquareRepaint(CPoint(4, 4));
    EXPECT_EQ(FlushRepaints(), 2);
    ASSERT_EQ(m_drawer.m_masks.size(), 2u);
    EXPECT_EQ(m_drawer.m_masks[0], kRepaintNeighbourBits); // the snapshot's own cells do not count
    EXPECT_EQ(m_drawer.m_masks[1], kRepaintNeighbourBits & ~0x200000u); // (6,5) was queued again meanwhile
    EXPECT_TRUE(RepaintQueue().Contains(CPoint(6, 5)));
    // Just (6,5) is left, and drawing it queues no further repaint.
    EXPECT_EQ(FlushRepaints(), 1);
    // The repaint queue is empty here, so no neighbour bit is cleared and the border square adds
    // bit 1, giving 0x00F00001.
    EXPECT_EQ(RepaintMaskOf(CPoint(2, 2)), kRepaintNeighbourBits | kRepaintBorderBit);
}

TEST_F(DrawQueuesTest, OnTopCellDrawsLastAndAnAppendedCellAloneIsDrawnToo) {
    SpriteQueue().Append(CPoint(5, 5));
    // The sorted part is empty, so this passes only because FlushSprites also asks HasAppended.
    EXPECT_EQ(FlushSprites(), 1);
    EXPECT_EQ(m_drawer.m_log, (std::vector<std::string>{"S5,5"}));
    m_drawer.m_log.clear();
    {
        SSpriteDrawSentry sentry;
        QueueSpritesAroundOnTop(CPoint(5, 5), true);
    }
    ASSERT_FALSE(m_drawer.m_log.empty());
    EXPECT_EQ(m_drawer.m_log.back(), "S5,5");
    // Nine offsets give nine sprites: moving (5,5) to the appended part does not add it a second
    // time.
    EXPECT_EQ(m_drawer.m_log.size(), 9u);
}

TEST_F(DrawQueuesTest, AnchorsAreReportedOnceAtGameEnd) {
    plat::ScriptedPresenter boxes;
    // Routes message boxes to the scripted presenter, where the report's box can be read back.
    plat::PresenterScope scope(boxes);
    CTestWorld world;
    CSquare* square = world.Square(5, 5);
    CGroup* a = world.PlaceRecruits(0, {5, 5}, 1);
    CGroup* b = world.PlaceRecruits(1, {5, 5}, 2);
    AnchorGroup(square, a);
    AnchorGroup(square, b);
    // The list is now a, b, a; removing the first a leaves b, a.
    AnchorGroup(square, a);
    UnanchorGroup(square, a); // the first pair only
    EXPECT_EQ(GroupsAnchoredAt(square), (std::vector<CGroup*>{b, a}));
    UnanchorGroup(square, b);
    UnanchorGroup(square, b); // absent: no effect
    EXPECT_EQ(AnchoredCount(), 1u);
    EXPECT_EQ(ReportStillAnchored(), 1u);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "GLITCH: 1 sprite still anchored!");
    EXPECT_EQ(ReportStillAnchored(), 0u);
    // The second report found an empty registry and returned before opening a box.
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}
