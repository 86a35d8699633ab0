#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/entities/square.h"
#include "kestrane/ksui/game/graphics/square_painter.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/squarearray.h"
#include "mirovane/mvgraphics/dib.h"
#include "mirovane/mvgraphics/dib_testing.h"
#include "mirovane/mvui/resource_caches.h"
#include "orbhold/sui/common/art_paths.h"

namespace {

// The key of every picture below: 5-5-5 magenta, which no pattern pixel takes.
constexpr uint32_t kKey = 0x7C1F;

// A picture without text: a pattern of its number, crossed by key-coloured diagonals (left out when keyed).
std::unique_ptr<CDIB> Pattern(int number, CSize size) {
    auto dib = std::make_unique<CDIB>();
    dib->Create(size, 16);
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            orbtest::SetRaw(*dib, x, y,
                            (x + y) % 5 == 0 ? kKey
                                             : static_cast<uint32_t>((number * 97 + x * 3 + y * 5) % 0x7C00));
    return dib;
}

// FNV-1a over the size and the raw pixels.
uint64_t PixelHash(const CDIB& picture) {
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            hash ^= (value >> (8 * i)) & 0xFF;
            hash *= 1099511628211ull;
        }
    };
    mix(static_cast<uint32_t>(picture.Width()));
    mix(static_cast<uint32_t>(picture.Height()));
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            mix(orbtest::RawAt(picture, x, y));
    return hash;
}

// Square pictures composed from text-free layers, each compared with the hash of its golden picture.
class SquareGoldenTest : public ::testing::Test {
protected:
    void SetUp() override {
        FlushImages();
        ResetUIImagesForTest();
        const struct {
            int number;
            CSize size;
        } layers[] = {{88, {80, 40}},  {114, {40, 20}}, {116, {40, 20}}, {126, {80, 60}},
                      {142, {80, 60}}, {218, {30, 20}}, {219, {30, 20}}, {220, {30, 20}}};
        for (const auto& layer : layers) {
            MV::ArtCache().Adopt(GetUIImageRecordPath(layer.number), Pattern(layer.number, layer.size));
            ASSERT_EQ(PreloadUIImages(layer.number, layer.number), 0) << layer.number;
        }
    }
    void TearDown() override {
        ResetUIImagesForTest();
        FlushImages();
    }
    uint64_t Drawn(CPoint cell, CDIB& picture) {
        picture.Create(CSize(80, 90), 16);
        DrawSquare(m_world.Square(cell.x, cell.y), &m_world.Board(), &picture, 0);
        return PixelHash(picture);
    }

    CTestWorld m_world;
};

TEST_F(SquareGoldenTest, SquaresMatchTheirGoldenPictures) {
    std::vector<TCountedRef<CSpell>> potents;
    struct Case {
        const char* name;
        std::function<void()> setUp;
        CPoint drawn;
        uint64_t golden;
        // A pixel of the layer the case adds: where in the square, which layer, where in it.
        CPoint at;
        int layer;
        CPoint inLayer;
    };
    const Case cases[] = {
        {"bare plains", [] {}, {5, 5}, 0xeb4df92814202ed2ull, {1, 52}, 88, {1, 2}},
        {"arrow of direction 10 on its start",
         [&] { m_world.Square(5, 5)->SetMoveArrowBits(MoveArrowFor(CPoint(5, 5), CPoint(6, 4)).bit); },
         {5, 5},
         0xf5e285b15cc00685ull,
         {1, 30},
         142,
         {1, 2}},
        {"arrow of direction 3 on its destination",
         [&] { m_world.Square(5, 5)->SetMoveArrowBits(MoveArrowFor(CPoint(5, 5), CPoint(6, 5)).bit); },
         {6, 5},
         0x62c454402d2e7059ull,
         {1, 28},
         126,
         {1, 2}},
        {"three potents' badge",
         [&] {
             for (int i = 0; i < 3; ++i) {
                 potents.emplace_back(new CTestSquareSpell(m_world.Red(), 801 + i, nullptr));
                 m_world.Square(7, 7)->AddSpell(potents.back().Get());
             }
         },
         {7, 7},
         0x957c366a777855f6ull,
         {26, 65},
         220,
         {1, 2}},
        {"a blue bot's target outline, north-west corner",
         [&] { ShowBotTarget(&m_world.Board(), CPoint(3, 8), true, 1); },
         {2, 7},
         0x410c9214e35c50ffull,
         {1, 72},
         116,
         {1, 2}},
    };
    std::vector<uint64_t> seen;
    for (const Case& c : cases) {
        c.setUp();
        CDIB picture;
        const uint64_t hash = Drawn(c.drawn, picture);
        EXPECT_EQ(hash, c.golden) << c.name << ": 0x" << std::hex << hash;
        EXPECT_EQ(orbtest::RawAt(picture, c.at.x, c.at.y),
                  orbtest::RawAt(*GetUIImage(c.layer), c.inLayer.x, c.inLayer.y))
            << c.name;
        seen.push_back(hash);
        m_world.Square(5, 5)->SetMoveArrowBits(0);
    }
    // Each picture differs from the bare square.
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_NE(seen[i], seen[0]) << cases[i].name;
    for (const TCountedRef<CSpell>& spell : potents)
        m_world.Square(7, 7)->RemoveSpell(spell.Get());
}

} // namespace
