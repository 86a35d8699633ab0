/*
 * Tests the strips from the kind table through timers and drawing to the square painter. The
 * fixture supplies small strips whose pixel values name their frame, so reading one pixel of the
 * target tells which frame was drawn. The host records timers without firing them; the tests tick
 * by hand, from a manual event loop or by repainting the animation layer. Checks that must fail
 * are counted through the internal error counter.
 */
#include "kestrane/ksui/game/graphics/square_animation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kestrane/ksui/game/graphics/draw_queues.h"
#include "kestrane/ksui/game/graphics/square_painter.h"
#include "kestrane/ksui/game/graphics/strategic_map.h"
#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/testing/test_world.h"
#include "mirovane/mvgraphics/dib.h"
#include "mirovane/mvgraphics/dib_testing.h"
#include "mirovane/mvui/resource_caches.h"
#include "orbhold/selements/internal_error_counter.h"
#include "orbhold/sui/common/art_paths.h"
#include "platform/loop/event_loop.h"
#include "platform/loop/presenter.h"

namespace {

// Stands in for the game window: it notes which timers are running and with what period, and
// ignores the drawing requests. Nothing advances unless a test makes a tick.
class TimerHost : public IMapHost {
public:
    void StartMapTimer(uintptr_t id, int periodMs, MapTimerProc) override {
        running.push_back(id);
        period = periodMs;
    }
    bool StopMapTimer(uintptr_t id) override {
        // The id leaves the list, so an empty list means that every started timer was stopped.
        std::erase(running, id);
        ++stops;
        return true;
    }
    void ShowInGroupBar(CSquare*, int) override {}
    void GroupBarSelect(int) override {}
    void InvalidateRect(const CRect&) override {}
    void ShowMoveTarget(CSquare*, bool) override {}
    void ShowMoveArrow(CSquare*, CSquare*) override {}
    void OnSquareAnimationTick(CSquare*, uintptr_t) override {}
    std::vector<uintptr_t> running;
    int period = 0;
    int stops = 0;
};

// A ten-frame strip for kind 1 whose frame f is filled with the value 100 + f; a three-frame one for kind 2
// and a strip of a width that is not whole tiles for kind 3.
class SquareAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The state and images left by earlier tests go first, before this test's strips are put
        // in and the map is made.
        ResetBoardUiState();
        ResetStrategicMapState();
        ResetUIImagesForTest();
        Provide(SquareAnimationImage(1), 10);
        Provide(SquareAnimationImage(2), 3);
        auto odd = std::make_unique<CDIB>();
        // 90 is one tile and 10 pixels over, which Load refuses.
        odd->Create(CSize(90, 40), 16);
        // The picture is put in the cache under the path of its image number and then preloaded,
        // so the code under test gets it by number without an art file.
        MV::ArtCache().Adopt(GetUIImageRecordPath(SquareAnimationImage(3)), std::move(odd));
        PreloadUIImages(SquareAnimationImage(3), SquareAnimationImage(3));
        m_map = std::make_unique<CStrategicMap>(&m_host);
        m_square = m_world.Square(4, 4);
        // Taller than the 40-pixel strips on purpose: a frame fills rows 20 to 59, so a sample at
        // row 50 also proves the bottom alignment.
        m_target.Create(CSize(80, 60), 16);
    }
    void TearDown() override {
        // The map goes while the host and the world it works with still exist, and before the
        // pictures are flushed.
        m_map.reset();
        ResetStrategicMapState();
        ResetBoardUiState();
        ResetUIImagesForTest();
        FlushImages();
    }
    static void Provide(int image, int frames) {
        auto strip = std::make_unique<CDIB>();
        strip->Create(CSize(80 * frames, 40), 16);
        // Integer division gives the frame: x 0 to 79 holds 100, x 80 to 159 holds 101, and so on.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 80 * frames; ++x)
                orbtest::SetRaw(*strip, x, y, static_cast<uint32_t>(100 + x / 80));
        MV::ArtCache().Adopt(GetUIImageRecordPath(image), std::move(strip));
        PreloadUIImages(image, image);
    }
    // The frame shown: the value at the bottom of the target.
    uint32_t Shown() const { return orbtest::RawAt(m_target, 10, 50); }

    plat::ScriptedPresenter m_boxes;
    // Holds a reference to the presenter above, so it must be declared after it and is destroyed
    // before it.
    plat::PresenterScope m_scope{m_boxes};
    CTestWorld m_world;
    TimerHost m_host;
    std::unique_ptr<CStrategicMap> m_map;
    CSquare* m_square = nullptr;
    CDIB m_target;
};

TEST_F(SquareAnimationTest, KindsHaveTheirStrips) {
    struct Case {
        int kind;
        int image;
    };
    // 0, 11 and -1 lie just outside the table and must give no image instead of reading past its
    // ends.
    const Case cases[] = {{0, 0},   {1, 98},  {2, 103}, {3, 100},  {4, 99}, {5, 104}, {6, 102},
                          {7, 101}, {8, 106}, {9, 105}, {10, 107}, {11, 0}, {-1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(SquareAnimationImage(c.kind), c.image) << c.kind;
}

// Ten ticks show frames 0-9; the eleventh stops the timer and, without hold, ends the strip on frame 9;
// with hold the strip keeps its last frame and its timer.
TEST_F(SquareAnimationTest, AStripPlaysToItsEndThenStopsOrHolds) {
    for (int hold : {0, 1}) {
        SCOPED_TRACE(hold);
        // Made anew in each pass, so the destructor ends the timer that the hold pass leaves
        // running; the check after the loop relies on this.
        CSquareAnimation animation(m_square, m_map.get());
        ASSERT_TRUE(animation.Start(1, 120, 7, true, hold));
        EXPECT_EQ(animation.GetState(), CSquareAnimation::kRunning);
        ASSERT_EQ(m_host.running.size(), 1u);
        EXPECT_EQ(m_host.period, 120);
        // The id is chosen by the record, so the test learns it from the host.
        const uintptr_t id = m_host.running[0];
        EXPECT_TRUE(animation.IsAnimating(id));
        EXPECT_EQ(m_map->FindAnimatingSquare(id), m_square);
        std::vector<uint32_t> frames;
        for (int tick = 0; tick < 10; ++tick) {
            ASSERT_TRUE(animation.OnTick(id, &m_target));
            frames.push_back(Shown());
        }
        EXPECT_EQ(frames, (std::vector<uint32_t>{100, 101, 102, 103, 104, 105, 106, 107, 108, 109}));
        // The last frame is showing, but the end is noticed when a tick finds no further frame, so
        // the state has not changed yet.
        EXPECT_EQ(animation.GetState(), CSquareAnimation::kRunning);
        ASSERT_TRUE(animation.OnTick(id, &m_target));
        // The ending tick still draws: the target keeps frame 9 and is not left blank.
        EXPECT_EQ(Shown(), 109u);
        if (hold) {
            EXPECT_EQ(animation.GetState(), CSquareAnimation::kHolding);
            // Stop-at-end and hold are both used up at the end, which is what keeps the next tick
            // from ending the strip.
            EXPECT_FALSE(animation.GetStopAtEnd());
            EXPECT_EQ(animation.GetHold(), 0);
            EXPECT_EQ(m_host.running.size(), 1u);
            // One more tick after the end must change neither the frame nor the state.
            ASSERT_TRUE(animation.OnTick(id, &m_target));
            EXPECT_EQ(Shown(), 109u);
            EXPECT_EQ(animation.GetState(), CSquareAnimation::kHolding);
        } else {
            EXPECT_EQ(animation.GetState(), CSquareAnimation::kFinished);
            EXPECT_TRUE(m_host.running.empty());
            EXPECT_EQ(m_map->FindAnimatingSquare(id), nullptr);
            EXPECT_FALSE(animation.IsAnimating(id));
            // The record now holds the id of no timer itself, so a plain comparison would match;
            // IsAnimating must rule it out.
            EXPECT_FALSE(animation.IsAnimating(kNoSquareTimer));
        }
    }
    EXPECT_TRUE(m_host.running.empty()); // a holding strip's timer ends with it
}

TEST_F(SquareAnimationTest, WithoutAnIntervalOrTimersTheLastFrameShowsAtOnce) {
    struct Case {
        const char* name;
        int interval;
        bool timers;
        bool stopAtEnd;
        int state;
    };
    // The state follows stopAtEnd alone. Neither a missing interval nor switched-off timers turn
    // running into finished.
    const Case cases[] = {
        {"no interval, stop at end", -1, true, true, CSquareAnimation::kRunning},
        {"no interval, hold", -1, true, false, CSquareAnimation::kHolding},
        {"timers off", 100, false, true, CSquareAnimation::kRunning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUiFlags(kUiAnimationsOn, c.timers);
        CSquareAnimation animation(m_square, m_map.get());
        ASSERT_TRUE(animation.Start(2, c.interval, 0, c.stopAtEnd, 0));
        EXPECT_TRUE(m_host.running.empty());
        EXPECT_EQ(animation.GetState(), c.state);
        // The strip of kind 2 has three frames, so the last is index 2, drawn with the value 102.
        EXPECT_EQ(animation.Record().current, 2);
        // Drawn without advancing, as a plain repaint would do; the state is left alone.
        EXPECT_TRUE(animation.ShowFrame(&m_target, kSquareAnimationLayer, false));
        EXPECT_EQ(Shown(), 102u);
        EXPECT_FALSE(animation.IsAnimating(kNoSquareTimer));
        // Switched on again after each case, so the timers-off case does not leak out of the loop.
        SetUiFlags(kUiAnimationsOn, true);
    }
}

TEST_F(SquareAnimationTest, BadKindsStripsIdsAndLayersStartNothing) {
    // Counts the failed checks, which tells a quiet refusal from a reported one.
    CInternalErrorCounter errors;
    CSquareAnimation animation(m_square, m_map.get());
    EXPECT_FALSE(animation.Start(0, 100, 0, true, 0));
    EXPECT_EQ(errors.Count(), 0); // kind 0 is no animation
    // Kind 12 has no image. The first check fails and the strip is not loaded, so one error is
    // counted, not two.
    EXPECT_FALSE(animation.Start(12, 100, 0, true, 0));
    EXPECT_EQ(errors.Count(), 1);
    EXPECT_FALSE(animation.Start(3, 100, 0, true, 0)); // 90 pixels: not whole tiles
    EXPECT_EQ(errors.Count(), 2);
    EXPECT_TRUE(m_host.running.empty());
    // The failed starts returned before writing any state, so the record is still as constructed.
    EXPECT_EQ(animation.GetState(), CSquareAnimation::kFinished);
    ASSERT_TRUE(animation.Start(1, 100, 0, true, 0));
    const uintptr_t id = m_host.running.at(0);
    // A tick with another id is refused and reported, and the running strip does not move.
    EXPECT_FALSE(animation.OnTick(id + 1, &m_target));
    EXPECT_EQ(errors.Count(), 3);
    EXPECT_EQ(animation.GetAnimationLayer(1), nullptr);
    EXPECT_FALSE(animation.ShowFrame(&m_target, 1, true));
    EXPECT_EQ(errors.Count(), 4);
    // The layer is checked before the step, so the refused call leaves the strip before its first
    // frame.
    EXPECT_EQ(animation.Record().current, -1); // nothing advanced
}

// A wait runs the board's timers until the strip has left the running state.
TEST_F(SquareAnimationTest, WaitingRunsTheTimersUntilTheStripEnds) {
    plat::ManualEventLoop loop;
    // Makes the manual loop the one that WaitForAnimation runs, for the length of this test.
    plat::EventLoopScope scope(loop);
    // The loop's timer needs a target; the work is done in the callback, so the handler has
    // nothing to do.
    struct Ticker : plat::MessageTarget {
        plat::LRESULT HandleMessage(plat::MsgId, plat::WPARAM, plat::LPARAM) override { return 0; }
    } ticker;
    CSquareAnimation animation(m_square, m_map.get());
    ASSERT_TRUE(animation.Start(2, 50, 0, true, 0));
    const uintptr_t id = m_host.running.at(0);
    int ticks = 0;
    // The host's timer never fires, so a timer of the loop ticks the animation with the id the
    // host was given.
    loop.SetTimer(&ticker, 1, 50, [&](plat::MessageTarget*, plat::TimerId) {
        ++ticks;
        animation.OnTick(id, &m_target);
    });
    EXPECT_TRUE(animation.WaitForAnimation());
    EXPECT_EQ(animation.GetState(), CSquareAnimation::kFinished);
    EXPECT_EQ(ticks, 4); // three frames, then the tick that ends the strip
    // The callback refers to locals of this test and to an id that is no longer valid, so it is
    // removed before the strip starts again.
    loop.KillTimer(&ticker, 1);
    // A running strip without a timer could never end: the wait refuses.
    ASSERT_TRUE(animation.Start(2, -1, 0, true, 0));
    // The state is running but the record has no timer id, so the wait returns false at once
    // instead of running the loop.
    EXPECT_FALSE(animation.WaitForAnimation());
}

// The painter draws a square's animation layer from the records of the board on screen: a repaint of the
// layer steps the strip one frame, other repaints show the current frame while the timer runs, and once the
// strip has ended a bare square has its own ground again.
TEST_F(SquareAnimationTest, ThePainterDrawsTheStripOfTheSquareOnScreen) {
    CSquareAnimations records(m_map.get());
    // The painter is given no records; it finds the strip through the current set, so that must be
    // installed first.
    SetCurrentSquareAnimations(&records);
    CSquareAnimation& strip = records.Of(m_square);
    EXPECT_EQ(&records.Of(m_square), &strip); // one record a square
    EXPECT_EQ(FindSquareAnimation(m_square), &strip);
    EXPECT_EQ(FindSquareAnimation(m_world.Square(4, 5)), nullptr);
    ASSERT_TRUE(strip.Start(2, 100, 0, true, 0));
    CDIB picture;
    // Taken by reference, because the picture is created again before every draw. The sample lies
    // 5 pixels above the bottom, inside the strip.
    const auto bottom = [&picture] { return orbtest::RawAt(picture, 10, picture.Height() - 5); };
    std::vector<uint32_t> shown;
    for (int tick = 0; tick < 3; ++tick) {
        // A new picture for each draw, so a value read back comes from that draw and not from the
        // one before.
        picture.Create(kSpriteCellSize, 16);
        DrawSquare(m_square, &m_world.Board(), &picture, kSquareAnimationLayer);
        shown.push_back(bottom());
        picture.Create(kSpriteCellSize, 16);
        DrawSquare(m_square, &m_world.Board(), &picture, 0);
        shown.push_back(bottom());
    }
    // Pairs of equal values: the layer repaint steps to a frame and the plain repaint shows it
    // again without stepping.
    EXPECT_EQ(shown, (std::vector<uint32_t>{100, 100, 101, 101, 102, 102}));
    EXPECT_EQ(strip.GetState(), CSquareAnimation::kRunning);
    picture.Create(kSpriteCellSize, 16);
    DrawSquare(m_square, &m_world.Board(), &picture, kSquareAnimationLayer); // the tick that ends it
    // The fourth layer repaint finds no further frame: it ends the strip and stops the timer, yet
    // draws frame 2 once more.
    EXPECT_EQ(bottom(), 102u);
    EXPECT_EQ(strip.GetState(), CSquareAnimation::kFinished);
    EXPECT_TRUE(m_host.running.empty());
    picture.Create(kSpriteCellSize, 16);
    DrawSquare(m_square, &m_world.Board(), &picture, 0);
    EXPECT_EQ(bottom(), 0u); // plains again (its picture is not loaded here)
    // Destroys the record, so the reference taken above must not be used from here on.
    records.Clear();
    EXPECT_EQ(FindSquareAnimation(m_square), nullptr);
    // The set is a local of this test; the global pointer must let go of it before it is
    // destroyed.
    SetCurrentSquareAnimations(nullptr);
}

} // namespace
