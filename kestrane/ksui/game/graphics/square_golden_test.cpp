#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksui/game/graphics/square_painter.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/squarearray.h"
#include "mirovane/mvdata/game_home_testing.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvgraphics/dib.h"
#include "mirovane/mvgraphics/dib_testing.h"
#include "mirovane/mvui/resource_caches.h"
#include "orbhold/selements/houses.h"
#include "orbhold/sui/common/art_paths.h"
#include "platform/ui/ui_testing.h"
#include "tools/assetgen/testing/art_testing.h"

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

    CTestWorld m_world;
};

// The squares with a golden picture: what each adds to a bare square and which layer that draws.
struct SGoldenScene {
    const char* name;
    std::function<void(CTestWorld&, std::vector<TCountedRef<CSpell>>&)> setUp;
    CPoint drawn;
    int layer;
    // The layer's offset from the square's bottom-left; a badge is centred on the tile's bottom instead.
    CPoint offset;
    bool badge;
};

const std::vector<SGoldenScene>& GoldenScenes() {
    static const std::vector<SGoldenScene> scenes = {
        {"bare plains", [](CTestWorld&, auto&) {}, {5, 5}, 88, {0, 0}, false},
        {"arrow of direction 10 on its start",
         [](CTestWorld& w, auto&) {
             w.Square(5, 5)->SetMoveArrowBits(MoveArrowFor(CPoint(5, 5), CPoint(6, 4)).bit);
         },
         {5, 5},
         142,
         {0, -2},
         false},
        {"arrow of direction 3 on its destination",
         [](CTestWorld& w, auto&) {
             w.Square(5, 5)->SetMoveArrowBits(MoveArrowFor(CPoint(5, 5), CPoint(6, 5)).bit);
         },
         {6, 5},
         126,
         {0, -4},
         false},
        {"three potents' badge",
         [](CTestWorld& w, std::vector<TCountedRef<CSpell>>& potents) {
             for (int i = 0; i < 3; ++i) {
                 potents.emplace_back(new CTestSquareSpell(w.Red(), 801 + i, nullptr));
                 w.Square(7, 7)->AddSpell(potents.back().Get());
             }
         },
         {7, 7},
         220,
         {0, 0},
         true},
        {"a blue bot's target outline, north-west corner",
         [](CTestWorld& w, auto&) { ShowBotTarget(&w.Board(), CPoint(3, 8), true, 1); },
         {2, 7},
         116,
         {0, 0},
         false},
    };
    return scenes;
}

// Draws each scene, compares it with its golden hash (in scene order) and checks that every pixel the
// scene's layer draws shows in the square, and that each picture differs from the bare square.
void CheckGoldenScenes(CTestWorld& world, const std::vector<uint64_t>& golden) {
    const std::vector<SGoldenScene>& scenes = GoldenScenes();
    ASSERT_EQ(golden.size(), scenes.size());
    std::vector<TCountedRef<CSpell>> potents;
    std::vector<uint64_t> seen;
    for (size_t i = 0; i < scenes.size(); ++i) {
        const SGoldenScene& c = scenes[i];
        c.setUp(world, potents);
        CDIB picture;
        picture.Create(CSize(80, 90), 16);
        DrawSquare(world.Square(c.drawn.x, c.drawn.y), &world.Board(), &picture, 0);
        const uint64_t hash = PixelHash(picture);
        EXPECT_EQ(hash, golden[i]) << c.name << ": 0x" << std::hex << hash;
        const CDIB* layer = GetUIImage(c.layer);
        ASSERT_NE(layer, nullptr) << c.name;
        const CPoint at = c.badge ? CPoint((80 - layer->Width()) / 2, (6 - layer->Height()) / 2) : c.offset;
        const int top = picture.Height() - layer->Height() + at.y;
        const uint32_t key = orbtest::RawAt(*layer, 0, 0);
        int shown = 0;
        for (int y = 0; y < layer->Height(); ++y)
            for (int x = 0; x < layer->Width(); ++x)
                if (const uint32_t pixel = orbtest::RawAt(*layer, x, y); pixel != key) {
                    EXPECT_EQ(orbtest::RawAt(picture, at.x + x, top + y), pixel)
                        << c.name << " at " << x << "," << y;
                    ++shown;
                }
        EXPECT_GT(shown, 0) << c.name;
        seen.push_back(hash);
        world.Square(5, 5)->SetMoveArrowBits(0);
    }
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_NE(seen[i], seen[0]) << scenes[i].name;
    for (const TCountedRef<CSpell>& spell : potents)
        world.Square(7, 7)->RemoveSpell(spell.Get());
}

TEST_F(SquareGoldenTest, SquaresMatchTheirGoldenPictures) {
    CheckGoldenScenes(m_world, {0xeb4df92814202ed2ull, 0xf5e285b15cc00685ull, 0x62c454402d2e7059ull,
                                0x957c366a777855f6ull, 0x410c9214e35c50ffull});
}

// The same squares drawn from the generated art of the asset table (its ground, arrows, borders and badges
// carry no text, so their pixels do not follow the fonts).
class GeneratedSquareGoldenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { orbtest::EnsureTestApp(); }
    void SetUp() override {
        const std::string home = orbtest::SetUpGameHome(m_env);
        ASSERT_FALSE(home.empty());
        ASSERT_TRUE(orbtest::LoadGeneratedArt(home, {"bin/bitmaps/squares/", "bin/bitmaps/targeting/"},
                                              {{88, 88}, {110, 145}, {218, 222}}));
    }
    void TearDown() override { orbtest::ReleaseArt(); }

    orbtest::DataEnv m_env;
    CTestWorld m_world;
};

TEST_F(GeneratedSquareGoldenTest, SquaresMatchTheirGoldenPictures) {
    CheckGoldenScenes(m_world, {0x226a73040fdff7d0ull, 0x84608761663c0232ull, 0xfa1c5c180227ed45ull,
                                0x2bf13af82f84ac28ull, 0xac525c52708c8785ull});
}

// Keep pieces drawn from the generated art of the asset table: the keep's picture cut by the part masks.
class KeepPieceGoldenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { orbtest::EnsureTestApp(); }
    void SetUp() override {
        const std::string home = orbtest::SetUpGameHome(m_env);
        ASSERT_FALSE(home.empty());
        ASSERT_TRUE(
            orbtest::LoadGeneratedArt(home, {"bin/bitmaps/structrs/", "bin/bitmaps/squares/"}, {{83, 88}}));
        m_world.Red()->SetHouse(kHouseWar);
        m_keep = m_world.BuildStructure(0, {5, 5}, kStructureKeep);
        ASSERT_TRUE(m_world.Square(5, 5)->MarkKeepFootprint(m_world.Red()));
        const CDIB* fortress = FortressImage(m_world.Red(), false);
        ASSERT_NE(fortress, nullptr);
        m_fortress.Create(fortress->GetSize(), 16);
        BlitDIBOpaque(fortress, &m_fortress, CPoint(0, 0), CPoint(0, 0), CSize(0, 0));
        // The keep as its owner sees it: the house's picture in the owner's colours.
        const CDIB* colours = KeepOwnerImage(m_world.Red());
        ASSERT_NE(colours, nullptr);
        BlitDIBTransparent(colours, &m_fortress, CPoint(0, 0), CPoint(0, 0), CSize(0, 0));
    }
    void TearDown() override { orbtest::ReleaseArt(); }
    uint64_t Drawn(CPoint cell, CDIB& picture) {
        picture.Create(CSize(80, 90), 16);
        DrawSquare(m_world.Square(cell.x, cell.y), &m_world.Board(), &picture, 0);
        return PixelHash(picture);
    }

    orbtest::DataEnv m_env;
    CTestWorld m_world;
    CRecruitFactory* m_keep = nullptr;
    CDIB m_fortress;
};

TEST_F(KeepPieceGoldenTest, FootprintPiecesComeFromTheKeepsPicture) {
    // Pixels of the drawn square against the keep's picture: where in the square, where in the picture,
    // and whether the part's mask leaves it (else the square keeps its empty pixel there).
    struct Pixel {
        CPoint inSquare;
        CPoint inPicture;
        bool shown;
    };
    const struct Case {
        const char* name;
        CPoint cell;
        uint64_t golden;
        std::vector<Pixel> pixels;
    } cases[] = {
        {"north-east piece, the tower's right half above its tile",
         {5, 4},
         0x84c0e8916965baa6ull,
         {{{10, 40}, {90, 40}, true}, {{40, 70}, {120, 70}, true}, {{2, 88}, {82, 88}, false}}},
        {"north-west piece, the tower's left half above its tile",
         {4, 5},
         0x0b681f4fd4ebaa1bull,
         {{{70, 40}, {70, 40}, true}, {{40, 70}, {40, 70}, true}, {{78, 88}, {78, 88}, false}}},
        {"the keep's own square, its tile only",
         {5, 5},
         0x16ade5efa03b4d3dull,
         {{{40, 70}, {80, 90}, true}, {{40, 20}, {80, 40}, false}}},
        {"south-east piece", {6, 5}, 0xa831981196cbd20cull, {{{40, 70}, {120, 110}, true}}},
        {"south-west piece", {5, 6}, 0x7d3d52fdfc82c1f8ull, {{{40, 70}, {40, 110}, true}}},
    };
    CDIB bare;
    const uint64_t plains = Drawn(CPoint(8, 8), bare);
    for (const Case& c : cases) {
        CDIB picture;
        const uint64_t hash = Drawn(c.cell, picture);
        EXPECT_EQ(hash, c.golden) << c.name << ": 0x" << std::hex << hash;
        EXPECT_NE(hash, plains) << c.name;
        for (const Pixel& p : c.pixels) {
            const uint32_t inPicture = orbtest::RawAt(m_fortress, p.inPicture.x, p.inPicture.y);
            ASSERT_NE(inPicture, 0u) << c.name << ": the keep's picture is empty there";
            EXPECT_EQ(orbtest::RawAt(picture, p.inSquare.x, p.inSquare.y), p.shown ? inPicture : 0u)
                << c.name << " at " << p.inSquare.x << "," << p.inSquare.y;
        }
        // The piece alone: a footprint square brings no ground of its own.
        const CSquare* square = m_world.Square(c.cell.x, c.cell.y);
        CDIB piece;
        piece.Create(CSize(80, 90), 16);
        ASSERT_TRUE(DrawKeepPart(square, &m_world.Board(), &piece, square->GetStructurePart())) << c.name;
        EXPECT_EQ(PixelHash(piece), hash) << c.name;
    }
    // A part's square without its keep, and a part outside 0 to 4, draw nothing.
    CDIB none;
    none.Create(CSize(80, 90), 16);
    EXPECT_FALSE(DrawKeepPart(m_world.Square(8, 8), &m_world.Board(), &none, 1));
    EXPECT_FALSE(DrawKeepPart(m_world.Square(5, 5), &m_world.Board(), &none, 5));
}

// A house's keep shows its owner's colour, whichever player plays the house: the same War keep is drawn
// reddish for red and bluish for blue where the colours lie.
TEST_F(KeepPieceGoldenTest, AKeepShowsItsOwnersColourWhateverItsHouse) {
    m_world.Blue()->SetHouse(kHouseWar);
    ASSERT_NE(KeepOwnerImage(m_world.Red()), nullptr);
    ASSERT_NE(KeepOwnerImage(m_world.Blue()), nullptr);
    EXPECT_EQ(KeepOwnerImage(nullptr), nullptr);
    CDIB drawn[2];
    for (int side = 0; side < 2; ++side) {
        m_keep->SetOwnerField(side == 0 ? m_world.Red() : m_world.Blue());
        drawn[side].Create(CSize(80, 90), 16);
        ASSERT_TRUE(DrawKeepPart(m_world.Square(5, 5), &m_world.Board(), &drawn[side], 0));
    }
    // Roofs and banner take the owner's colour outright; the paving only a tint of it.
    int differ = 0, owners = 0, swapped = 0;
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 80; ++x) {
            const COLORREF red = drawn[0].GetPixel(CPoint(x, y));
            const COLORREF blue = drawn[1].GetPixel(CPoint(x, y));
            if (red == blue)
                continue;
            ++differ;
            owners += GetRValue(red) > GetBValue(red) && GetBValue(blue) > GetRValue(blue);
            swapped += GetBValue(red) > GetRValue(red) + 30 && GetRValue(blue) > GetBValue(blue) + 30;
        }
    EXPECT_GT(differ, 20) << "red's and blue's keep of one house look alike";
    EXPECT_GT(owners * 2, differ) << owners << " of " << differ << " pixels in their owner's colour";
    EXPECT_EQ(swapped, 0) << "pixels in the other player's colour";
}

TEST_F(KeepPieceGoldenTest, TheLitPictureShowsWhileAFreeNoviceWaitsInTheLocalPlayersKeep) {
    const CDIB* litPicture = FortressImage(m_world.Red(), true);
    ASSERT_NE(litPicture, nullptr);
    // The lit picture's own colour: its first pixel that is not its key.
    uint32_t lit = 0;
    for (int y = 0; y < litPicture->Height() && lit == 0; ++y)
        for (int x = 0; x < litPicture->Width() && lit == 0; ++x)
            if (orbtest::RawAt(*litPicture, x, y) != orbtest::RawAt(*litPicture, 0, 0))
                lit = orbtest::RawAt(*litPicture, x, y);
    ASSERT_NE(lit, 0u);
    auto litPixels = [lit](const CDIB& picture) {
        int n = 0;
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                n += orbtest::RawAt(picture, x, y) == lit;
        return n;
    };
    m_world.Blue()->SetHouse(kHouseWar);
    const struct {
        const char* name;
        int novices;
        CPlayer* owner;
        bool shown;
    } cases[] = {
        {"no novice", 0, m_world.Red(), false},
        {"a free novice in the local player's keep", 2, m_world.Red(), true},
        {"a free novice in the opponent's keep", 2, m_world.Blue(), false},
    };
    for (const auto& c : cases) {
        m_keep->ClearNovices();
        m_keep->SetOwnerField(c.owner);
        if (c.novices > 0)
            m_keep->AddNovices(c.novices, c.owner->GetHouseMask(), false);
        ASSERT_EQ(m_keep->CountFreeNovices(), c.novices) << c.name;
        CDIB picture;
        Drawn(CPoint(5, 4), picture);
        EXPECT_EQ(litPixels(picture) > 0, c.shown) << c.name;
    }
}

} // namespace
