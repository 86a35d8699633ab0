#include "kestrane/ksui/game/controls/game_screen.h"
#include "orb_test_paths.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksui/game/graphics/square_animation.h"
#include "kestrane/ksui/game/graphics/square_painter.h"
#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/state_digest.h"
#include "kestrane/world/terrain_kinds.h"
#include "mirovane/mvdata/game_home_testing.h"
#include "mirovane/mvgraphics/dib.h"
#include "mirovane/mvui/resource_caches.h"
#include "orbhold/sui/common/art_paths.h"
#include "platform/loop/event_loop.h"
#include "platform/loop/presenter.h"
#include "platform/ui/ui_testing.h"
#include "tools/assetgen/testing/screen_art_testing.h"

namespace {

// The screen over the build's generated art, its timers in the fake time of a manual loop.
class ScreenSquaresTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { orbtest::EnsureTestApp(); }
    void SetUp() override {
        const std::string home = orbtest::SetUpGameHome(m_env);
        ASSERT_FALSE(home.empty());
        ASSERT_TRUE(orbtest::LoadGeneratedArt(home,
                                              {"bin/bitmaps/squares/", "bin/bitmaps/intrface/game/",
                                               "bin/bitmaps/groups/", "bin/bitmaps/cards/",
                                               "bin/bitmaps/sidebars/", "bin/bitmaps/nations/"},
                                              {{88, 145}}));
    }
    void TearDown() override {
        orbtest::FailOnBoxes(m_boxes);
        orbtest::ReleaseArt();
    }

    orbtest::DataEnv m_env;
    plat::ScriptedPresenter m_boxes;
    plat::PresenterScope m_boxScope{m_boxes};
    plat::ManualEventLoop m_loop;
    plat::EventLoopScope m_loopScope{m_loop};
};

// A terrain laid on the board on screen plays its strip on the map's timer: its kind's picture, four frames
// one a tick, and the tick after the last ends the strip and its timer.
TEST_F(ScreenSquaresTest, ATerrainCastPlaysItsStripOnTheMapsTimer) {
    struct Case {
        int terrain;
        int image;
    };
    const Case cases[] = {
        {kTerrainForest, 98}, {kTerrainWater, 102}, {kTerrainIce, 105}, {kTerrainBarren, 106}};
    SGameSpellsScope spells;
    CTestWorld world;
    CGameScreen screen(world.Kernel());
    screen.Board().SetAnimation(true);
    screen.Attach();
    ASSERT_TRUE(screen.CreateScreen());
    screen.Board().RedrawAll();
    for (const Case& c : cases) {
        SCOPED_TRACE("terrain " + std::to_string(c.terrain));
        CSquare* square = world.Square(3 + c.terrain % 6, 5);
        ASSERT_TRUE(SetSquareTerrain(square, c.terrain, world.Neutral(), 0, false));
        CSquareAnimation* strip = screen.Board().SquareAnimations().Find(square);
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->Record().strip, GetUIImage(c.image));
        ASSERT_EQ(strip->Record().frameCount, 4);
        EXPECT_EQ(strip->GetState(), CSquareAnimation::kRunning);
        const uintptr_t id = strip->Record().timerId;
        ASSERT_NE(id, kNoSquareTimer);
        EXPECT_GE(id, 106u);
        EXPECT_EQ(screen.Board().Map().FindAnimatingSquare(id), square);
        std::vector<int> frames;
        for (int tick = 0; tick < 4; ++tick) {
            SquareAnimationTimerProc(id);
            frames.push_back(strip->Record().current);
        }
        EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3}));
        EXPECT_EQ(strip->GetState(), CSquareAnimation::kRunning);
        SquareAnimationTimerProc(id);
        EXPECT_EQ(strip->GetState(), CSquareAnimation::kFinished);
        EXPECT_EQ(strip->Record().timerId, kNoSquareTimer);
        EXPECT_EQ(screen.Board().Map().FindAnimatingSquare(id), nullptr);
    }
    // Plains has no strip.
    ASSERT_TRUE(SetSquareTerrain(world.Square(8, 8), kTerrainPlains, world.Neutral(), 0, false));
    EXPECT_EQ(screen.Board().SquareAnimations().Find(world.Square(8, 8)), nullptr);
    screen.Detach();
    EXPECT_EQ(screen.Board().SquareAnimations().Count(), 0u);
}

// Terrains that wait for their strips leave the same game whether the strips play on timers, end at once on
// a screen without animation, or are never shown.
TEST_F(ScreenSquaresTest, TheGameIsTheSameWithStripsOnOrOff) {
    SGameSpellsScope spells;
    const auto place = [](CTestWorld& world) {
        world.PlaceGroup(0, {4, 6}, {Swordsman(), Archer()});
        world.PlaceGroup(1, {7, 4}, {Monster(2, 8)});
    };
    const auto play = [](CTestWorld& world) {
        for (int terrain : {kTerrainForest, kTerrainWater, kTerrainDesert, kTerrainVolcano, kTerrainIce})
            EXPECT_TRUE(SetSquareTerrain(world.Square(2 + terrain % 8, 4 + terrain % 3), terrain,
                                         world.Neutral(), 1, false));
        EXPECT_TRUE(SetSquareTerrain(world.Square(4, 6), kTerrainVolcano, world.Red(), 1, false));
        return StateDigestText(world.Kernel());
    };
    std::string headless;
    {
        CTestWorld world;
        place(world);
        headless = play(world);
    }
    for (bool animation : {true, false}) {
        SCOPED_TRACE(animation ? "animation" : "no animation");
        CTestWorld world;
        place(world);
        CGameScreen screen(world.Kernel());
        screen.Board().SetAnimation(animation);
        screen.Attach();
        ASSERT_TRUE(screen.CreateScreen());
        screen.Board().RedrawAll();
        const int64_t before = m_loop.NowMs();
        EXPECT_EQ(play(world), headless);
        // Every strip has ended; with animation the game waited for their frames on the timers.
        CSquareAnimation* last = screen.Board().SquareAnimations().Find(world.Square(4, 6));
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->GetState(), CSquareAnimation::kFinished);
        EXPECT_EQ(last->Record().current, 3);
        EXPECT_EQ(m_loop.NowMs() - before > 0, animation);
        screen.Detach();
    }
    // The test world's houses have no generated walking pictures; what a missing sprite reports is not
    // this test's matter.
    for (const plat::ScriptedPresenter::Box& box : m_boxes.Boxes())
        EXPECT_NE(box.text.find("-walk-"), std::string::npos) << box.text;
    m_boxes.Clear();
}

// A computer group's square, selected on the screen, outlines the group's target; when the target moves
// (or goes) the old outline is taken away at once, on the squares and in the screen picture.
TEST_F(ScreenSquaresTest, ANewBotTargetTakesTheOldOutlineAway) {
    struct Case {
        const char* name;
        CPoint next; // (-1, -1): no target any more
    };
    const Case cases[] = {{"a new target", {8, 8}}, {"no target", {-1, -1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestWorld world;
        CGroup* group = world.PlaceGroup(1, {3, 3}, {Monster(2, 8)});
        group->SetBotFlag(true);
        group->SetBotTarget(world.Square(6, 6));
        CGameScreen screen(world.Kernel());
        screen.Attach();
        ASSERT_TRUE(screen.CreateScreen());
        screen.Board().RedrawAll();
        // The diamond of the outline's north corner in the screen picture.
        const CDIB& picture = *screen.Board().Map().GetBoardDIB();
        const CPoint top = BoardToWindow(SquarePixel(CPoint(5, 5)));
        const auto diamond = [&] {
            std::vector<COLORREF> pixels;
            for (int y = top.y; y < top.y + 40; ++y)
                for (int x = top.x - 40; x < top.x + 40; ++x)
                    pixels.push_back(picture.GetPixel(CPoint(x, y)));
            return pixels;
        };
        const std::vector<COLORREF> plain = diamond();
        screen.Presenter().SelectSquareOf(group);
        ASSERT_EQ(world.Square(5, 5)->GetHighlightBits(), 6u << 4) << "the north corner of the outline, blue";
        ASSERT_EQ(world.Square(7, 7)->GetHighlightBits(), 24u << 4);
        const std::vector<COLORREF> outlined = diamond();
        ASSERT_NE(outlined, plain) << "the outline is not in the picture";

        group->SetBotTarget(c.next.x < 0 ? nullptr : world.Square(c.next.x, c.next.y));
        for (const SOutlineCell& cell : BotTargetOutline())
            EXPECT_EQ(world.Square(6 + cell.offset.x, 6 + cell.offset.y)->GetHighlightBits(), 0u)
                << cell.offset.x << "," << cell.offset.y;
        // The picture shows the cells as they are now: drawing them again changes nothing.
        const std::vector<COLORREF> after = diamond();
        EXPECT_NE(after, outlined);
        for (const SOutlineCell& cell : BotTargetOutline())
            screen.Presenter().RepaintSquare(world.Square(6 + cell.offset.x, 6 + cell.offset.y), 0);
        EXPECT_EQ(diamond(), after);
        EXPECT_EQ(world.Square(3, 3)->GetHighlightBits(), 1u) << "the group's square stays selected";
        screen.Detach();
    }
    for (const plat::ScriptedPresenter::Box& box : m_boxes.Boxes())
        EXPECT_NE(box.text.find("-walk-"), std::string::npos) << box.text;
    m_boxes.Clear();
}

} // namespace
