#include <gtest/gtest.h>

#include <memory>

#include "kestrane/ksui/game/graphics/minion_tile.h"
#include "mirovane/mvgraphics/dib_testing.h"
#include "mirovane/mvui/resource_caches.h"
#include "orbhold/sui/common/art_paths.h"

namespace {

// Interface images of one value each (the image number), of the given size.
class MinionTileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetUIImagesForTest();
        Provide(56, CSize(98, 81));
        Provide(57, CSize(98, 81));
        Provide(58, CSize(5, 5));
        Provide(60, CSize(6, 64));
        Provide(61, CSize(6, 64));
        Provide(63, CSize(6, 64));
        m_tile.Create(CSize(98, 81), 16);
    }
    void TearDown() override {
        ResetUIImagesForTest();
        FlushImages();
    }
    static void Provide(int n, CSize size) {
        auto dib = std::make_unique<CDIB>();
        dib->Create(size, 16);
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x)
                orbtest::SetRaw(*dib, x, y, static_cast<uint32_t>(n));
        MV::ArtCache().Adopt(GetUIImageRecordPath(n), std::move(dib));
        PreloadUIImages(n, n);
    }
    CDIB m_tile;
};

} // namespace

TEST_F(MinionTileTest, HitPointBarFullEmptyAndPart) {
    DrawHitPointBar(&m_tile, 0, 64);
    EXPECT_EQ(orbtest::RawAt(m_tile, 4, 3), 61u);
    EXPECT_EQ(orbtest::RawAt(m_tile, 9, 66), 61u);
    DrawHitPointBar(&m_tile, 2, 0);
    EXPECT_EQ(orbtest::RawAt(m_tile, 4, 3), 60u);
    EXPECT_EQ(orbtest::RawAt(m_tile, 4, 66), 60u);
    DrawHitPointBar(&m_tile, 2, 10); // red, the bottom ten rows
    EXPECT_EQ(orbtest::RawAt(m_tile, 4, 3 + 53), 60u);
    EXPECT_EQ(orbtest::RawAt(m_tile, 4, 3 + 54), 63u);
    EXPECT_EQ(orbtest::RawAt(m_tile, 4, 3 + 63), 63u);
}

TEST_F(MinionTileTest, FramePipsAndImageRules) {
    DrawTileFrame(&m_tile, true);
    EXPECT_EQ(orbtest::RawAt(m_tile, 50, 40), 57u);
    EXPECT_EQ(DrawLevelPipCount(&m_tile, 0, false), 0);
    EXPECT_EQ(DrawLevelPipCount(&m_tile, 3, false), 3);
    // Pips of 5 pixels, each 3 to the right of the last (two overlap): 3..13 covered.
    EXPECT_EQ(orbtest::RawAt(m_tile, 3, 68), 58u);
    EXPECT_EQ(orbtest::RawAt(m_tile, 13, 68), 58u);
    EXPECT_EQ(orbtest::RawAt(m_tile, 14, 68), 57u);

    EXPECT_EQ(AbilityIconImage(1, 0), 64);
    EXPECT_EQ(AbilityIconImage(32, 1), 75);
    EXPECT_EQ(WeaponIconImage(1, 0), 77);
    EXPECT_EQ(WeaponIconImage(0, 0), 78);
    EXPECT_EQ(WeaponIconImage(0, 2), 80);
    EXPECT_EQ(WeaponIconImage(1, 2), 79);
    EXPECT_EQ(StatusOverlayImage(4 | 16), 81);
    EXPECT_EQ(StatusOverlayImage(16), 82);
    EXPECT_EQ(StatusOverlayImage(1), 0);
    EXPECT_EQ(TileFacing(8 | 4), 0);
    EXPECT_EQ(TileFacing(4), -1);
    EXPECT_EQ(TileFacing(0), 1);
}
