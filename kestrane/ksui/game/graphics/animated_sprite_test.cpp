/*
 * Drives sprites without a board: each is built with a null group, so position and frame image are
 * tracked but no board sprite is made. Synthetic strips give each cell its own pixel value, which
 * lets a test tell from raw pixels which cell was drawn and whether it was mirrored. Animations
 * are advanced by calling Tick directly, one call per expected frame or offset.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kestrane/ksui/game/graphics/animated_sprite.h"
#include "mirovane/mvgraphics/dib_testing.h"

namespace {

// A strip of n 90-pixel cells, 16 bits, cell i filled with the value 100 + i except its right half in
// cell 0, which is 7 (to see mirroring).
std::unique_ptr<CDIB> MakeStrip(int frames, int height = 90) {
    auto strip = std::make_unique<CDIB>();
    strip->Create(CSize(90 * frames, height), 16);
    for (int f = 0; f < frames; ++f)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < 90; ++x)
                orbtest::SetRaw(*strip, 90 * f + x, y, f == 0 && x >= 45 ? 7 : 100 + f);
    return strip;
}

// Records the frame after each tick, so the first entry is what the first tick showed, not the
// frame before the animation. Ticks on an idle step repeat the current frame.
std::vector<int> FramesOverTicks(CAnimatedSprite& sprite, int ticks) {
    std::vector<int> frames;
    for (int i = 0; i < ticks; ++i) {
        sprite.Step().Tick();
        frames.push_back(sprite.GetCurrentFrame());
    }
    return frames;
}

} // namespace

// Played in place, three frames take exactly three ticks, and the step is idle straight after the
// third.
TEST(AnimStepTest, FramePlaysForwardAndBackward) {
    auto strip = MakeStrip(3);
    CAnimatedSprite sprite(nullptr, strip.get(), 1);
    EXPECT_EQ(sprite.GetFrameCount(), 3u);
    sprite.PlayFrames(1);
    EXPECT_EQ(FramesOverTicks(sprite, 3), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(sprite.GetStep().IsIdle());
    EXPECT_EQ(FramesOverTicks(sprite, 1), (std::vector<int>{2})); // idle: stays
    sprite.PlayFrames(-1);
    EXPECT_EQ(FramesOverTicks(sprite, 3), (std::vector<int>{2, 1, 0}));
    EXPECT_TRUE(sprite.GetStep().IsIdle());
}

// Six steps over 60 by 30 pixels advance 10 by 5 at a time. The first tick draws offset zero,
// hence seven ticks for six steps.
TEST(AnimStepTest, SlidingMoveReachesItsEndOnTheSeventhTick) {
    auto strip = MakeStrip(4);
    CAnimatedSprite sprite(nullptr, strip.get(), 1);
    const CPoint start(100, 50);
    sprite.MoveSliding(CRect(start, CSize(60, 30)), 6);
    std::vector<CPoint> offsets;
    for (int i = 0; i < 7; ++i) {
        // Checked before the tick, so the animation must still be busy ahead of the seventh one
        // and idle only after it.
        EXPECT_FALSE(sprite.GetStep().IsIdle()) << i;
        sprite.Step().Tick();
        offsets.push_back(sprite.GetPosition() - start);
        EXPECT_EQ(sprite.GetCurrentFrame(), 0); // a slide leaves the frame
    }
    EXPECT_EQ(offsets,
              (std::vector<CPoint>{{0, 0}, {10, 5}, {20, 10}, {30, 15}, {40, 20}, {50, 25}, {60, 30}}));
    EXPECT_TRUE(sprite.GetStep().IsIdle());
}

// The step count is the strip's frame count, so four frames take five ticks. On the fifth the
// whole offset is reached, negative height included, and the frame goes back to 0.
TEST(AnimStepTest, AnimatedMoveEndsOnFrameZeroAtTheDestination) {
    auto strip = MakeStrip(4);
    CAnimatedSprite sprite(nullptr, strip.get(), 1);
    sprite.MoveAnimated(CRect(CPoint(0, 0), CSize(80, -40)));
    EXPECT_EQ(FramesOverTicks(sprite, 5), (std::vector<int>{0, 1, 2, 3, 0}));
    EXPECT_EQ(sprite.GetPosition(), CPoint(80, -40));
    EXPECT_TRUE(sprite.GetStep().IsIdle());
}

TEST(AnimatedSpriteTest, ChangingTheStripKeepsOrEndsTheFrame) {
    auto four = MakeStrip(4);
    auto three = MakeStrip(3);
    CAnimatedSprite sprite(nullptr, four.get(), 1);
    // Frame 1 is not the last of four, so the shorter strip keeps it. The SetFrame(-1) below then
    // moves to frame 2, the last of three, which maps to frame 3 of the longer strip.
    sprite.SetFrame(1, 0);
    sprite.ChangeStrip(three.get(), 1, -2);
    EXPECT_EQ(sprite.GetCurrentFrame(), 1);
    sprite.SetFrame(-1, 0);
    sprite.ChangeStrip(four.get(), 1, -2);
    EXPECT_EQ(sprite.GetCurrentFrame(), 3); // from the last frame to the new last frame
    sprite.SetFrame(7, 0);                  // out of range: unchanged
    EXPECT_EQ(sprite.GetCurrentFrame(), 3);
}

TEST(AnimatedSpriteTest, MirroredFrameAndPipsAtTheFoot) {
    auto strip = MakeStrip(2);
    CDIB pip;
    pip.Create(CSize(4, 4), 16);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            orbtest::SetRaw(pip, x, y, 0x7C00);
    CAnimatedSprite plain(nullptr, strip.get(), 1);
    EXPECT_EQ(orbtest::RawAt(*plain.GetFrameImage(), 10, 10), 100u);
    EXPECT_EQ(orbtest::RawAt(*plain.GetFrameImage(), 80, 10), 7u);
    CAnimatedSprite mirrored(nullptr, strip.get(), -1);
    // Mirroring turns column x into 89 - x: column 10 shows source column 79 in the right half,
    // and column 80 shows source column 9 in the left half.
    EXPECT_EQ(orbtest::RawAt(*mirrored.GetFrameImage(), 10, 10), 7u);
    EXPECT_EQ(orbtest::RawAt(*mirrored.GetFrameImage(), 80, 10), 100u);

    // Construction has already rendered once, so the checks count from here rather than from zero.
    const int renders = plain.GetRenderCount();
    plain.RefreshPips(&pip, 3);
    EXPECT_EQ(plain.GetRenderCount(), renders + 1);
    plain.RefreshPips(&pip, 3); // nothing changed: no render
    EXPECT_EQ(plain.GetRenderCount(), renders + 1);
    // Three pips of 4 pixels with 1 between, centred: x from (90 - 15) / 2 = 37, y from 90 - 15.
    const CDIB& frame = *plain.GetFrameImage();
    // The pips cover columns 37 to 40, 42 to 45 and 47 to 50; these are edges of those runs.
    for (int x : {37, 40, 42, 47, 50})
        EXPECT_EQ(orbtest::RawAt(frame, x, 75), 0x7C00u) << x;
    // Just left of the first pip, the two gaps between pips, and beyond the last pip and its
    // trailing gap.
    for (int x : {36, 41, 46, 52})
        EXPECT_NE(orbtest::RawAt(frame, x, 75), 0x7C00u) << x;
    plain.RefreshPips(&pip, 2); // a minion died: one more render
    EXPECT_EQ(plain.GetRenderCount(), renders + 2);
}

TEST(AnimatedSpriteTest, FacingsAndStripNames) {
    struct Case {
        int facing, view, sign;
    };
    for (Case c : {Case{0, 0, 1}, Case{1, 1, 1}, Case{2, 1, -1}, Case{3, 0, -1}}) {
        const SFacingView fv = FacingToView(c.facing);
        EXPECT_EQ(fv.view, c.view) << c.facing;
        EXPECT_EQ(fv.sign, c.sign) << c.facing;
        // Converting back must give the facing started from, which keeps the two functions inverse
        // for all four facings.
        EXPECT_EQ(ViewToFacing(fv.view, fv.sign), c.facing);
    }
    EXPECT_EQ(StripFileSuffix(0, 1), "-walk-down.bmp");
    EXPECT_EQ(StripFileSuffix(1, 0), "-attack-up.bmp");
    // Action 2 has no name, so its part between the hyphens is empty.
    EXPECT_EQ(StripFileSuffix(2, 1), "--down.bmp");
}
