#include "orb_test_paths.h"
#include "tools/assetgen/assetgen.h"
#include "tools/assetgen/paint.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "mirovane/mvdata/game_dirs.h"
#include "mirovane/mvdata/game_home_testing.h"
#include "mirovane/mvgraphics/dib.h"
#include "mirovane/mvgraphics/dib_testing.h"
#include "mirovane/mvui/resource_caches.h"
#include "platform/core/file_testing.h"
#include "platform/core/files.h"
#include "platform/loop/presenter.h"
#include "platform/ui/ui_testing.h"
#include "pombrel/ptdata/data_testing.h"

namespace {

using assetgen::AssetRow;

std::vector<AssetRow> Table() {
    std::vector<AssetRow> rows;
    std::string error;
    EXPECT_TRUE(assetgen::ReadTable(std::string(ORB_SOURCE_DIR) + "/data/assets.tsv", rows, &error)) << error;
    return rows;
}

// The row drawn into a fresh folder and read back.
::testing::AssertionResult DrawnRow(const AssetRow& row, CDIB& picture) {
    orbtest::EnsureTestApp();
    orbtest::TempDir dir;
    std::string error;
    if (!assetgen::Generate(row, dir.Path(), &error))
        return ::testing::AssertionFailure() << error;
    if (!picture.Load(dir.Path() + "/" + row.path))
        return ::testing::AssertionFailure() << "cannot read " << row.path;
    return ::testing::AssertionSuccess();
}

TEST(AssetGen, SpriteEncoderRoundTrips) {
    const int w = 300, h = 3;
    std::vector<uint8_t> idx(static_cast<size_t>(w) * h);
    unsigned s = 5;
    for (size_t i = 0; i < idx.size(); ++i) {
        s = s * 1103515245u + 12345u;
        // Long runs, short runs and noise.
        idx[i] = i % 100 < 60 ? 7 : static_cast<uint8_t>((s >> 16) % 4 + 1);
    }
    std::vector<RGBQUAD> table(8);
    for (int i = 0; i < 8; ++i)
        table[i] = RGBQUAD{static_cast<uint8_t>(30 * i + 8), 40, 200, 0};
    CDIB d;
    ASSERT_TRUE(
        d.Read(orbtest::BmpFile(w, h, 8, table, assetgen::EncodeSpriteRows(idx, w, h), BI_SPRITE_RLE)));
    ASSERT_TRUE(d.DecodeRLEInPlace(16).second);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const RGBQUAD e = table[idx[static_cast<size_t>(y) * w + x]];
            const uint32_t word = ((e.rgbRed >> 3) << 10) | ((e.rgbGreen >> 3) << 5) | (e.rgbBlue >> 3);
            ASSERT_EQ(orbtest::RawAt(d, x, h - 1 - y), word) << x << "," << y;
        }
    EXPECT_EQ(assetgen::ParseIds("1-3,9"), (std::vector<uint32_t>{1, 2, 3, 9}));
}

TEST(AssetGen, TableRowsAreChecked) {
    orbtest::TempDir dir;
    const struct {
        const char* text;
        bool ok;
    } cases[] = {
        {"# comment\n\nbin/a.bmp\tbmp24\t4\t4\tFF0000\tA\n", true},
        {"bin/a.bmp\tbmp24\t4\t4\tFF0000\n", true},
        {"bin/a.bmp\tbmp24\t4\n", false},
        {"bin/a.bmp\tbmp24\tfour\t4\tFF0000\tA\n", false},
        {"../escape.bmp\tbmp24\t4\t4\tFF0000\tA\n", false},
        {"bin/a.bmp\tbmp24\t0\t4\tFF0000\tA\n", false},
        {"bin/o.bm_\toverlay\t80\t60\tFF00FF\t10,20,Town, west;30,40,B\n", true},
        {"bin/o.bm_\toverlay\t80\t60\tFF00FF\t\n", false},
        {"bin/o.bm_\toverlay\t80\t60\tFF00FF\t10,20\n", false},
        {"bin/o.bm_\toverlay\t80\t60\tFF00FF\t10,20,A;x,5,B\n", false},
        {"bin/o.bm_\toverlay\t80\t60\tFF00FF\t10y,20,A\n", false},
    };
    for (const auto& c : cases) {
        const std::string path = dir / "t.tsv";
        plat::AtomicWriteFile(path, c.text);
        std::vector<AssetRow> rows;
        std::string error;
        EXPECT_EQ(assetgen::ReadTable(path, rows, &error), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_NE(error.find(":1"), std::string::npos) << error;
        }
    }
}

// Rows are drawn by several workers at once: two rows of one file, a button's among them, are refused.
TEST(AssetGen, AFileIsMadeByOneRow) {
    orbtest::TempDir dir;
    const struct {
        const char* text;
        const char* error; // empty: taken
    } cases[] = {
        {"bin/a.bmp\tbmp24\t4\t4\tFF0000\tA\nbin/b.bmp\tbmp24\t4\t4\tFF0000\tB\n", ""},
        {"bin/a.bmp\tbmp24\t4\t4\tFF0000\tA\n# again\nbin/a.bmp\tbmp24\t4\t4\tFF0000\tA\n",
         ":3: bin/a.bmp is made by line 1 already"},
        {"bin/okU.bmp\tbmp24\t4\t4\tFF0000\tA\nbin/ok\tbuttons-ud\t8\t4\tFF0000\tOK\n",
         ":2: bin/okU.bmp is made by line 1 already"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = dir / "t.tsv";
        plat::AtomicWriteFile(path, c.text);
        std::vector<AssetRow> rows;
        std::string error;
        EXPECT_EQ(assetgen::ReadTable(path, rows, &error), std::string(c.error).empty());
        if (*c.error != 0) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

TEST(AssetGen, CalloutsKeepTheirTextAndPoint) {
    std::vector<assetgen::SCallout> callouts;
    ASSERT_TRUE(assetgen::ParseCallouts("10,20,Town, west;-5,7,B", callouts));
    ASSERT_EQ(callouts.size(), 2u);
    EXPECT_EQ(callouts[0].at, CPoint(10, 20));
    EXPECT_EQ(callouts[0].text, "Town, west");
    EXPECT_EQ(callouts[1].at, CPoint(-5, 7));
    EXPECT_EQ(callouts[1].text, "B");
    EXPECT_EQ(callouts[0].right, 0);
    // A caption with its right end.
    ASSERT_TRUE(assetgen::ParseCallouts("50:144,82,Unranked game", callouts));
    ASSERT_EQ(callouts.size(), 1u);
    EXPECT_EQ(callouts[0].at, CPoint(50, 82));
    EXPECT_EQ(callouts[0].right, 144);
    EXPECT_EQ(callouts[0].text, "Unranked game");
    for (const char* bad : {"50:,82,A", "50:40,82,A", "50:x,82,A", "50:144:9,82,A"})
        EXPECT_FALSE(assetgen::ParseCallouts(bad, callouts)) << bad;
}

// An overlay is a sprite that is the key colour except inside its boxes, and its key pixel is never covered
// (a box asked at the corner or past the edges moves inside).
TEST(AssetGen, OverlayIsKeyedExceptItsBoxes) {
    CDIB d;
    ASSERT_TRUE(DrawnRow(
        {"bin/bitmaps/labels/t.bm_", "overlay", 200, 100, RGB(255, 0, 255), "0,0,Corner;190,95,Edge"}, d));
    EXPECT_EQ(d.GetInfo()->biCompression, static_cast<uint32_t>(BI_SPRITE_RLE));
    ASSERT_TRUE(d.DecodeRLEInPlace(16).second);
    ASSERT_EQ(d.GetSize(), CSize(200, 100));
    const COLORREF key = d.GetPixel(CPoint(0, 0));
    EXPECT_TRUE(GetRValue(key) >= 0xF8 && GetGValue(key) == 0 && GetBValue(key) >= 0xF8) << key;
    int covered = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            covered += d.GetPixel(CPoint(x, y)) != key ? 1 : 0;
    EXPECT_GT(covered, 400) << "both boxes are drawn";
    EXPECT_LT(covered, 200 * 100 / 2) << "the rest is key";
    EXPECT_NE(d.GetPixel(CPoint(1, 1)), key) << "the corner box moved one pixel in";
    EXPECT_NE(d.GetPixel(CPoint(199, 99)), key) << "the edge box moved inside";
    EXPECT_EQ(d.GetPixel(CPoint(100, 50)), key);
}

// A mark laid over a picture hides only its band and label: keyed, the rest of the picture shows through.
TEST(AssetGen, AFrameIsKeyedExceptItsBandAndLabel) {
    CDIB d;
    ASSERT_TRUE(DrawnRow({"bin/bitmaps/cards/mark.bmp", "frame", 71, 124, RGB(0xE0, 0xC0, 0x40), "cast"}, d));
    ASSERT_EQ(d.GetSize(), CSize(71, 124));
    EXPECT_EQ(d.GetBitCount(), 16);
    const COLORREF key = d.GetPixel(CPoint(0, 0));
    EXPECT_EQ(key, RGB(0, 0, 0));
    int bandPixels = 0, band = 0, inside = 0;
    for (int y = 0; y < 124; ++y)
        for (int x = 0; x < 71; ++x) {
            const int edge = std::min({x, y, 70 - x, 123 - y});
            const COLORREF shown = d.GetPixel(CPoint(x, y));
            if (edge >= 1 && edge <= 3) {
                ++bandPixels;
                band += shown != key ? 1 : 0;
            } else if (edge > 3 && y < 104) {
                inside += shown != key ? 1 : 0;
            } else if (edge == 0) {
                EXPECT_EQ(shown, key) << x << "," << y;
            }
        }
    EXPECT_EQ(band, bandPixels) << "the band is drawn whole";
    EXPECT_EQ(inside, 0) << "above its label the frame's middle is key";
    int label = 0;
    for (int y = 106; y < 120; ++y)
        for (int x = 4; x < 67; ++x)
            label += d.GetPixel(CPoint(x, y)) != key ? 1 : 0;
    EXPECT_GT(label, 10);
    // The table's cast mark is such a frame.
    bool found = false;
    for (const AssetRow& r : Table())
        found = found || (r.path == "bin/bitmaps/cards/cardhi.bmp" && r.kind == "frame");
    EXPECT_TRUE(found);
}

// What lies over a keep while a free novice waits is the keep's outline: the keep's middle and everything
// outside its outline stay the key, so the keep's own picture shows through.
TEST(AssetGen, AKeepsLitOverlayOutlinesTheKeepAndLeavesItsMiddleClear) {
    orbtest::EnsureTestApp();
    orbtest::TempDir dir;
    AssetRow keep;
    keep.path = "bin/bitmaps/structrs/keep-T.bmp";
    keep.kind = "keep";
    keep.width = 160;
    keep.height = 130;
    keep.colour = RGB(0x8C, 0x7A, 0x5A);
    keep.label = "T";
    AssetRow lit = keep;
    lit.path = "bin/bitmaps/structrs/keep-T-mask.bmp";
    lit.kind = "keep-lit";
    lit.colour = RGB(0x60, 0xD0, 0xF0);
    lit.label.clear();
    std::string error;
    ASSERT_TRUE(assetgen::Generate(keep, dir.Path(), &error)) << error;
    ASSERT_TRUE(assetgen::Generate(lit, dir.Path(), &error)) << error;
    CDIB k, l;
    ASSERT_TRUE(k.Load(dir.Path() + "/" + keep.path));
    ASSERT_TRUE(l.Load(dir.Path() + "/" + lit.path));
    ASSERT_EQ(l.GetSize(), k.GetSize());
    const COLORREF key = l.GetPixel(CPoint(0, 0));
    const COLORREF black = k.GetPixel(CPoint(0, 0));
    int outline = 0, offKeep = 0;
    for (int y = 0; y < 130; ++y)
        for (int x = 0; x < 160; ++x) {
            if (l.GetPixel(CPoint(x, y)) == key)
                continue;
            ++outline;
            offKeep += k.GetPixel(CPoint(x, y)) == black;
        }
    EXPECT_GT(outline, 300) << "the outline is drawn";
    EXPECT_EQ(offKeep, 0) << "nothing lies beside the keep";
    // The keep's middle (its tower and door) stays clear.
    for (int y = 40; y < 80; ++y)
        for (int x = 60; x < 100; ++x)
            ASSERT_EQ(l.GetPixel(CPoint(x, y)), key) << x << "," << y;
    // A keep's outline is as wide as a keep.
    lit.width = 120;
    EXPECT_FALSE(assetgen::Generate(lit, dir.Path(), &error));
    // The table's overlays of the keeps are such outlines.
    int overlays = 0;
    for (const AssetRow& row : Table())
        if (row.path.starts_with("bin/bitmaps/structrs/keep-") && row.path.ends_with("-mask.bmp")) {
            ++overlays;
            EXPECT_EQ(row.kind, "keep-lit") << row.path;
        }
    EXPECT_EQ(overlays, 12);
}

TEST(AssetGen, ButtonCaptionsStayInsideTheirPicture) {
    orbtest::EnsureTestApp();
    orbtest::TempDir dir;
    const COLORREF caption = RGB(250, 250, 240);
    struct Case {
        const char* label;
        int width;
        int height;
        bool whole; // false: too long even at the smallest size, cut at the edges
    };
    const Case cases[] = {
        {"Who's on", 69, 28, true}, // the lobby's narrow button
        {"Return", 54, 28, true},   // fits at full height
        {"Create account", 187, 79, true},
        {"Decline all challenges", 60, 40, false},
        {"@mystery Mystery", 105, 22, true}, // the mana dialog's buttons: a symbol, then the caption
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        AssetRow row;
        row.path = "bin/bitmaps/buttons/T";
        row.kind = "buttons-udfx";
        row.width = c.width;
        row.height = c.height;
        row.colour = RGB(0x3A, 0x5A, 0x8A);
        row.label = c.label;
        std::string error;
        ASSERT_TRUE(assetgen::Generate(row, dir.Path(), &error)) << error;
        CDIB d;
        ASSERT_TRUE(d.Load(dir.Path() + "/" + row.path + "U.bmp"));
        int inside = 0;
        int atEdge = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                if (d.GetPixel(CPoint(x, y)) != caption)
                    continue;
                (x < 2 || x >= c.width - 2 ? atEdge : inside) += 1;
            }
        EXPECT_GT(inside, 20) << "the caption is drawn";
        EXPECT_EQ(atEdge == 0, c.whole) << atEdge << " caption pixels at the picture's edges";
    }
    // The kind's symbol stands left of the caption: there the button differs from one without it.
    CDIB plain, marked;
    for (auto [label, picture] : {std::pair{"Mystery", &plain}, std::pair{"@mystery Mystery", &marked}}) {
        AssetRow row;
        row.path = "bin/bitmaps/buttons/M";
        row.kind = "buttons-ud";
        row.width = 105;
        row.height = 22;
        row.colour = RGB(0x3A, 0x5A, 0x8A);
        row.label = label;
        std::string error;
        ASSERT_TRUE(assetgen::Generate(row, dir.Path(), &error)) << error;
        ASSERT_TRUE(picture->Load(dir.Path() + "/" + row.path + "U.bmp"));
    }
    int symbol = 0;
    for (int y = 3; y < 19; ++y)
        for (int x = 4; x < 20; ++x)
            symbol += plain.GetPixel(CPoint(x, y)) != marked.GetPixel(CPoint(x, y)) ? 1 : 0;
    EXPECT_GT(symbol, 100);
}

// A disabled button is grey: beside the coloured states a player sees at once that it cannot be pressed.
TEST(AssetGen, ADisabledButtonIsGrey) {
    orbtest::EnsureTestApp();
    orbtest::TempDir dir;
    AssetRow row;
    row.path = "bin/bitmaps/buttons/G";
    row.kind = "buttons-udfx";
    row.width = 249;
    row.height = 28;
    row.colour = RGB(0x3A, 0x5A, 0x8A);
    std::string error;
    ASSERT_TRUE(assetgen::Generate(row, dir.Path(), &error)) << error;
    // The spread of the channels over the face, summed: a colour's face spreads, a grey one hardly.
    auto spread = [&](const char* state) {
        CDIB d;
        EXPECT_TRUE(d.Load(dir.Path() + "/" + row.path + state + ".bmp")) << state;
        int sum = 0;
        for (int y = 4; y < 24; ++y)
            for (int x = 8; x < 240; ++x) {
                const COLORREF c = d.GetPixel(CPoint(x, y));
                sum += std::max({GetRValue(c), GetGValue(c), GetBValue(c)}) -
                       std::min({GetRValue(c), GetGValue(c), GetBValue(c)});
            }
        return sum / (20 * 232);
    };
    for (const char* state : {"U", "D", "F"})
        EXPECT_GT(spread(state), 30) << state;
    EXPECT_LT(spread("X"), 8);
}

TEST(AssetGen, BackgroundCaptionsAreWrittenAtTheirPointsInAnInkThatReads) {
    orbtest::EnsureTestApp();
    orbtest::TempDir dir;
    struct Case {
        const char* name;
        COLORREF background;
        bool darkInk;
    };
    const Case cases[] = {
        {"light picture", RGB(0xD8, 0xCC, 0xA8), true},
        {"dark picture", RGB(0x2A, 0x3A, 0x52), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AssetRow row;
        row.path = "bin/bitmaps/intrface/T.jpg";
        row.kind = "jpeg-labels";
        row.width = 240;
        row.height = 120;
        row.colour = c.background;
        row.label = "10,10,Login:;10,80,Tag, free text";
        std::string error;
        ASSERT_TRUE(assetgen::Generate(row, dir.Path(), &error)) << error;
        CDIB d;
        ASSERT_TRUE(d.Load(dir.Path() + "/" + row.path));
        ASSERT_EQ(d.GetSize(), CSize(240, 120));
        // Ink: a pixel far from the background towards black (dark ink) or white (light ink).
        auto inked = [&](CRect area) {
            int count = 0;
            for (int y = area.top; y < area.bottom; ++y)
                for (int x = area.left; x < area.right; ++x) {
                    const COLORREF p = d.GetPixel(CPoint(x, y));
                    const int sum = GetRValue(p) + GetGValue(p) + GetBValue(p);
                    const int bg =
                        GetRValue(c.background) + GetGValue(c.background) + GetBValue(c.background);
                    count += (c.darkInk ? bg - sum : sum - bg) > 200 ? 1 : 0;
                }
            return count;
        };
        EXPECT_GT(inked(CRect(10, 10, 80, 28)), 20) << "the first caption at its point";
        EXPECT_GT(inked(CRect(10, 80, 140, 98)), 40) << "the second, with its comma";
        EXPECT_EQ(inked(CRect(10, 32, 230, 76)), 0) << "nothing between them";
        EXPECT_EQ(inked(CRect(160, 2, 238, 76)), 0) << "nothing right of the first";
    }
    AssetRow bad;
    bad.path = "bin/bitmaps/intrface/U.jpg";
    bad.kind = "jpeg-labels";
    bad.width = 20;
    bad.height = 20;
    bad.label = "no point here";
    std::string error;
    EXPECT_FALSE(assetgen::Generate(bad, dir.Path(), &error));
    EXPECT_NE(error.find("captions"), std::string::npos) << error;
}

// A picture's pixels that are not the key (black), and their grey level.
int Grey(COLORREF c) {
    return (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100;
}

std::vector<AssetRow> RowsOfDrawing(const std::string& kind) {
    std::vector<AssetRow> found;
    for (const AssetRow& r : Table())
        if (r.kind == kind)
            found.push_back(r);
    return found;
}

// What a player without colours sees of a square's ground: how light it is, how much it varies, how busy its
// pattern is and how much of it stands above the square.
struct SGroundLook {
    double light = 0, spread = 0, edges = 0;
    int tall = 0;
};

SGroundLook LookOf(const CDIB& strip, int frame) {
    const int x0 = frame * 80;
    const int tileTop = strip.Height() - 40;
    std::vector<int> greys;
    int edges = 0, pairs = 0;
    SGroundLook look;
    for (int y = 0; y < strip.Height(); ++y)
        for (int x = x0; x < x0 + 80; ++x) {
            const COLORREF c = strip.GetPixel(CPoint(x, y));
            if (c == RGB(0, 0, 0))
                continue;
            if (y < tileTop)
                ++look.tall;
            greys.push_back(Grey(c));
            if (x + 1 < x0 + 80 && strip.GetPixel(CPoint(x + 1, y)) != RGB(0, 0, 0)) {
                ++pairs;
                edges += std::abs(Grey(c) - Grey(strip.GetPixel(CPoint(x + 1, y)))) > 24 ? 1 : 0;
            }
        }
    double sum = 0;
    for (int g : greys)
        sum += g;
    look.light = greys.empty() ? 0 : sum / greys.size();
    double var = 0;
    for (int g : greys)
        var += (g - look.light) * (g - look.light);
    look.spread = greys.empty() ? 0 : std::sqrt(var / greys.size());
    look.edges = pairs ? double(edges) / pairs : 0;
    return look;
}

// Every terrain of the board reads apart from every other without its colours: in lightness, in how much it
// varies, in how busy its pattern is or in what stands above the square. Each strip grows from the plains:
// its first frame is not yet its last.
TEST(AssetGen, TerrainsDifferAlsoInGrey) {
    const std::vector<AssetRow> strips = RowsOfDrawing("bmp16:ground-strip");
    ASSERT_EQ(strips.size(), 10u);
    std::vector<std::pair<std::string, SGroundLook>> looks;
    for (const AssetRow& row : strips) {
        SCOPED_TRACE(row.path);
        CDIB d;
        ASSERT_TRUE(DrawnRow(row, d));
        ASSERT_EQ(d.GetSize(), CSize(320, 90));
        const SGroundLook last = LookOf(d, 3), first = LookOf(d, 0);
        EXPECT_GT(last.light, 0) << "the last frame shows a ground";
        EXPECT_TRUE(std::abs(first.light - last.light) > 4 || std::abs(first.spread - last.spread) > 3 ||
                    first.tall != last.tall)
            << "the strip grows";
        looks.emplace_back(row.label, last);
    }
    for (size_t i = 0; i < looks.size(); ++i)
        for (size_t j = i + 1; j < looks.size(); ++j) {
            const SGroundLook& a = looks[i].second;
            const SGroundLook& b = looks[j].second;
            EXPECT_TRUE(std::abs(a.light - b.light) > 15 || std::abs(a.spread - b.spread) > 7 ||
                        std::abs(a.edges - b.edges) > 0.06 || std::abs(a.tall - b.tall) > 150)
                << looks[i].first << " and " << looks[j].first << " look alike in grey: light " << a.light
                << "/" << b.light << ", spread " << a.spread << "/" << b.spread << ", edges " << a.edges
                << "/" << b.edges << ", tall " << a.tall << "/" << b.tall;
        }
}

// A group's strip: each frame holds a figure that fits its cell (nothing cut by the cell's sides or top,
// nothing spilling into the next frame), standing on the square's middle, where its pips go under it.
TEST(AssetGen, FiguresFitTheirFramesAndStandOnTheirSquare) {
    const std::vector<AssetRow> strips = RowsOfDrawing("bmp16:figure-strip");
    ASSERT_GT(strips.size(), 100u);
    std::set<std::string> bodies;
    for (const AssetRow& row : strips) {
        SCOPED_TRACE(row.path + " " + row.label);
        bodies.insert(row.label.substr(0, row.label.find(' ')));
        // Each body once walking and once fighting is enough to find a figure too large.
        if (row.label.find(" down") == std::string::npos)
            continue;
        CDIB d;
        ASSERT_TRUE(DrawnRow(row, d));
        const int cell = d.Height();
        ASSERT_EQ(d.Width() % cell, 0);
        for (int f = 0; f < d.Width() / cell; ++f) {
            int shown = 0, lowest = -1, cut = 0;
            for (int y = 0; y < cell; ++y)
                for (int x = f * cell; x < (f + 1) * cell; ++x) {
                    if (d.GetPixel(CPoint(x, y)) == RGB(0, 0, 0))
                        continue;
                    ++shown;
                    lowest = std::max(lowest, y);
                    const int across = x - f * cell;
                    cut += across == 0 || across == cell - 1 || y == 0 ? 1 : 0;
                }
            EXPECT_EQ(cut, 0) << "frame " << f << " is cut by its cell";
            EXPECT_GT(shown, 150) << "frame " << f;
            EXPECT_TRUE(lowest >= 60 && lowest <= 76) << "frame " << f << " stands at " << lowest;
        }
    }
    EXPECT_GT(bodies.size(), 25u) << "the nations and the monsters' kinds";
}

// A minion tile's picture is laid keyed (its corner is the key) over the tile, after a recruit's weapon mark
// at its top left: on a recruit's picture the mark's 20 x 20 stay clear, so the class shows. The figure
// itself is there.
TEST(AssetGen, TilePicturesLeaveTheWeaponMarkInSight) {
    const std::vector<AssetRow> tiles = RowsOfDrawing("bmp16:figure-tile");
    ASSERT_GT(tiles.size(), 36u);
    int recruits = 0;
    for (const AssetRow& row : tiles) {
        SCOPED_TRACE(row.path);
        CDIB d;
        ASSERT_TRUE(DrawnRow(row, d));
        ASSERT_EQ(d.GetSize(), CSize(72, 70));
        ASSERT_EQ(d.GetPixel(CPoint(0, 0)), RGB(0, 0, 0));
        const bool recruit = row.label.find(' ') != std::string::npos; // "<nation> <state>"
        recruits += recruit ? 1 : 0;
        int figure = 0, onMark = 0;
        for (int y = 0; y < 70; ++y)
            for (int x = 0; x < 72; ++x) {
                const bool key = d.GetPixel(CPoint(x, y)) == RGB(0, 0, 0);
                onMark += !key && x < 20 && y < 20 ? 1 : 0;
                figure += key ? 0 : 1;
            }
        EXPECT_GT(figure, 200);
        if (recruit) {
            EXPECT_EQ(onMark, 0);
        }
    }
    // The nations, the heroes, the cow, the Rakshasa, the jade gargoyle, the jester and Narh'u'ha's archer,
    // three states each.
    EXPECT_EQ(recruits, (13 + 17 + 5) * 3);
}

// The pane strips sit where the panes take them from: the house titles by their rows, the town's and the
// colony's, the six mana symbols of a town's production in their column (each of its own colour, on the
// picture's key, its top left pixel), the opponent's labels and the two banners.
TEST(AssetGen, TheBillboardsHoldEveryStripWhereThePanesTakeIt) {
    std::vector<AssetRow> rows = RowsOfDrawing("bmp16:billboards");
    ASSERT_EQ(rows.size(), 1u);
    CDIB d;
    ASSERT_TRUE(DrawnRow(rows[0], d));
    ASSERT_GE(d.Width(), 231);
    ASSERT_GE(d.Height(), 621);
    ASSERT_EQ(d.GetPixel(CPoint(0, 0)), RGB(0, 0, 0));
    auto filled = [&](CRect r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += d.GetPixel(CPoint(x, y)) != RGB(0, 0, 0) ? 1 : 0;
        return double(n) / (r.Width() * r.Height());
    };
    for (int row = 0; row < 12; ++row)
        EXPECT_GT(filled(CRect(CPoint(5, 20 * row), CSize(173, 20))), 0.9) << "title row " << row;
    const CRect strips[] = {{5, 240, 48, 258}, {5, 260, 59, 280},  {5, 402, 85, 421}, {5, 420, 58, 439},
                            {5, 440, 77, 459}, {0, 461, 231, 541}, {0, 541, 231, 621}};
    for (const CRect& r : strips)
        EXPECT_GT(filled(r), 0.9) << r.left << "," << r.top;
    // Order 301, strife 281, clarity 321, mystery 341, will 361, world 381: each symbol looks most like the
    // card cost's symbol of its own kind.
    auto meanOf = [](const CDIB& picture, CRect r) {
        long sum[3] = {0, 0, 0}, n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (const COLORREF c = picture.GetPixel(CPoint(x, y)); c != RGB(0, 0, 0)) {
                    sum[0] += GetRValue(c);
                    sum[1] += GetGValue(c);
                    sum[2] += GetBValue(c);
                    ++n;
                }
        return n ? RGB(sum[0] / n, sum[1] / n, sum[2] / n) : RGB(0, 0, 0);
    };
    const struct {
        const char* kind;
        int row;
    } pips[] = {{"order", 301},   {"strife", 281}, {"clarity", 321},
                {"mystery", 341}, {"will", 361},   {"world", 381}};
    std::map<std::string, COLORREF> symbols;
    for (const AssetRow& row : RowsOfDrawing("bmp16:mana-symbol")) {
        CDIB symbol;
        ASSERT_TRUE(DrawnRow(row, symbol));
        symbols[row.label] = meanOf(symbol, CRect(CPoint(0, 0), symbol.GetSize()));
    }
    ASSERT_EQ(symbols.size(), 6u);
    for (const auto& pip : pips) {
        SCOPED_TRACE(pip.kind);
        const CRect cell(CPoint(7, pip.row), CSize(19, 19));
        EXPECT_GT(filled(cell), 0.6);
        const COLORREF mean = meanOf(d, cell);
        std::string nearest;
        long best = -1;
        for (const auto& [kind, colour] : symbols) {
            const long distance = std::abs(GetRValue(mean) - GetRValue(colour)) +
                                  std::abs(GetGValue(mean) - GetGValue(colour)) +
                                  std::abs(GetBValue(mean) - GetBValue(colour));
            if (best < 0 || distance < best) {
                best = distance;
                nearest = kind;
            }
        }
        EXPECT_EQ(nearest, pip.kind);
    }
}

// A row of a drawing that cannot be drawn fails with a message that says why, naming its line.
// The game menu's switches share one set of pictures: the one shown while a switch is on must tell it
// from one that is off by a tick in the box, and the off, focus and disabled looks carry none.
TEST(AssetGen, TheMenuSwitchIsTickedOnlyWhenOn) {
    std::map<char, CDIB> looks;
    for (const AssetRow& row : Table()) {
        if (row.path.rfind("bin/bitmaps/buttons/MENU_SWITCH", 0) != 0)
            continue;
        const char letter = row.path[std::string("bin/bitmaps/buttons/MENU_SWITCH").size()];
        ASSERT_TRUE(DrawnRow(row, looks[letter])) << row.path;
    }
    ASSERT_EQ(looks.size(), 4u) << "the switch needs its up, down, focus and disabled pictures";
    // The tick runs through the middle of the box; the middle of an empty box is one colour.
    auto middle = [](const CDIB& d) {
        std::set<COLORREF> seen;
        const CSize size = d.GetSize();
        for (int y = size.cy / 4; y < size.cy * 3 / 4; ++y)
            for (int x = size.cx / 4; x < size.cx * 3 / 4; ++x)
                seen.insert(d.GetPixel(CPoint(x, y)));
        return seen.size();
    };
    EXPECT_GT(middle(looks['D']), 2u) << "the down picture (a switch that is on) shows no tick";
    for (char letter : {'U', 'F', 'X'})
        EXPECT_EQ(middle(looks[letter]), 1u) << letter << ": a switch that is off shows a mark in its box";
}

// The program's cursors 400 to 439 (a dragged card over its target, refused or unpaid, the novice press)
// are each drawn as a pointer with its sign: none may be a plain picture with its number written on it.
TEST(AssetGen, EveryProgramCursorIsAPointerNotItsNumber) {
    std::set<int> ids;
    for (const AssetRow& row : Table()) {
        const std::string stem = "bin/bitmaps/intrface/cursors/cursor";
        if (row.path.rfind(stem, 0) != 0)
            continue;
        const int id = std::atoi(row.path.c_str() + stem.size());
        SCOPED_TRACE(row.path);
        EXPECT_EQ(row.kind, "bmp16:cursor");
        CDIB picture;
        ASSERT_TRUE(DrawnRow(row, picture));
        // The arrow's tip at the top-left corner, in the light fill.
        EXPECT_NE(picture.GetPixel(CPoint(3, 8)), picture.GetPixel(CPoint(0, 0)));
        ids.insert(id);
    }
    for (int id = 400; id <= 439; ++id)
        EXPECT_EQ(ids.count(id), 1u) << "cursor " << id << " has no row";
}

TEST(AssetGen, DrawingsRefuseWhatTheyCannotDraw) {
    orbtest::EnsureTestApp();
    orbtest::TempDir dir;
    const struct {
        AssetRow row;
        const char* says;
    } cases[] = {
        {{"bin/a.bmp", "bmp16:nothing", 10, 10, 0, "", 7}, "no drawing"},
        {{"bin/a.bmp", "bmp16:ground-strip", 320, 90, 0, "lawn", 7}, "terrain"},
        {{"bin/a.bmp", "bmp16:ground-strip", 300, 90, 0, "pine", 7}, "80 wide"},
        {{"bin/a.bmp", "bmp16:figure-strip", 360, 90, 0, "dwarf dance up", 7}, "walks or attacks"},
        {{"bin/a.bmp", "bmp16:figure-strip", 360, 90, 0, "dwarf walk sideways", 7}, "up or down"},
        {{"bin/a.bmp", "bmp16:figure-strip", 360, 90, 0, "wombat walk up", 7}, "figure"},
        {{"bin/a.bmp", "bmp16:town", 80, 90, 0, "green dim", 7}, "red, blue or neutral"},
        {{"bin/a.bmp", "bmp16:mana-symbol", 16, 16, 0, "glory", 7}, "mana"},
        {{"bin/a.bmp", "bmp16:lamp", 24, 30, 0, "9 on", 7}, "0 to 6"},
        {{"bin/a.bmp", "bmp16:icon", 20, 20, 0, "banana", 7}, "icon"},
        {{"bin/a.bmp", "bmp24:check-box", 19, 19, 0, "maybe", 7}, "off, on, focus or disabled"},
        {{"bin/a.bmp", "pcx:ground-tile", 80, 40, 0, "plains", 7}, "format"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row.kind + " " + c.row.label);
        std::string error;
        EXPECT_FALSE(assetgen::Generate(c.row, dir.Path(), &error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_NE(error.find("line 7"), std::string::npos) << error;
        EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/bin/a.bmp"));
    }
}

// Every card of the card sets has its art, and every card that summons monsters has its monsters' strips
// (walking and fighting, up and down) and their tile under its own picture number.
TEST(AssetGen, EveryCardAndEverySummonedMonsterHasItsArt) {
    std::set<std::string> paths;
    for (const AssetRow& row : Table())
        for (const std::string& out : assetgen::OutputsOf(row))
            paths.insert(out);
    int cards = 0, summons = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(ORB_SOURCE_DIR) + "/data/cards")) {
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#')
                continue;
            std::stringstream fields(line);
            std::string id, name, type;
            std::getline(fields, id, '\t');
            std::getline(fields, name, '\t');
            std::getline(fields, type, '\t');
            SCOPED_TRACE(id + " " + name);
            ++cards;
            EXPECT_TRUE(paths.count("bin/bitmaps/cards/big_cards/" + id + ".bm_"));
            if (type != "1")
                continue;
            ++summons;
            for (const char* strip : {"-walk-up", "-walk-down", "-attack-up", "-attack-down"})
                EXPECT_TRUE(paths.count("bin/bitmaps/monsters/" + id + "/" + id + strip + ".bmp")) << strip;
            EXPECT_TRUE(paths.count("bin/bitmaps/nations/monsters/" + id + ".bmp"));
        }
    }
    EXPECT_GT(cards, 200);
    EXPECT_GT(summons, 20);
}

class GeneratedHome : public ::testing::Test {
protected:
    static void SetUpTestSuite() { orbtest::EnsureTestApp(); }
    static void Generate(const std::string& home) {
        for (const AssetRow& row : Table()) {
            std::string error;
            ASSERT_TRUE(assetgen::Generate(row, home, &error)) << error;
        }
    }
};

TEST_F(GeneratedHome, SameBytesEveryRun) {
    orbtest::TempDir a, b;
    Generate(a.Path());
    Generate(b.Path());
    size_t files = 0;
    for (const AssetRow& row : Table())
        for (const std::string& out : assetgen::OutputsOf(row)) {
            const auto x = plat::ReadWholeFile(a.Path() + "/" + out);
            const auto y = plat::ReadWholeFile(b.Path() + "/" + out);
            ASSERT_TRUE(x && y) << out;
            EXPECT_EQ(*x, *y) << out;
            ++files;
        }
    EXPECT_GT(files, 80u);
}

TEST_F(GeneratedHome, EveryFileLoadsThroughTheCachesWithoutAReport) {
    orbtest::DataEnv env;
    orbtest::LogCapture log(kLogFailure);
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    const std::string home = orbtest::SetUpGameHome(env);
    ASSERT_FALSE(home.empty());
    Generate(home);
    FlushImages();
    FlushAnimations();
    FlushImageArks();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    MV::SoundCache().ResetForTest();
    ASSERT_TRUE(InitSound(nullptr));
    auto rel = [](std::string p, const std::string& folder) {
        p = p.substr(folder.size());
        std::replace(p.begin(), p.end(), '/', '\\');
        return p;
    };
    int loaded = 0;
    for (const AssetRow& row : Table())
        for (const std::string& out : assetgen::OutputsOf(row)) {
            SCOPED_TRACE(out);
            if (out.rfind("bin/bitmaps/groups/sprites/", 0) == 0) {
                CDIB* anim = GetAnimation(rel(out, "bin/bitmaps/"), 3);
                ASSERT_NE(anim, nullptr);
                EXPECT_EQ(anim->GetBitCount(), 16);
            } else if (out.rfind("bin/bitmaps/", 0) == 0) {
                CDIB* picture = GetImage(rel(out, "bin/bitmaps/"), 3);
                ASSERT_NE(picture, nullptr);
                EXPECT_EQ(picture->GetSize(), CSize(row.width, row.height));
            } else if (out.rfind("bin/images/", 0) == 0) {
                std::string name = rel(out, "bin/images/");
                name.resize(name.size() - 4);
                MVUI::CImageArk* set = GetImageArk(name, 3);
                ASSERT_NE(set, nullptr);
                ASSERT_NE(set->GetArch(0), nullptr);
                const auto ids = assetgen::ParseIds(row.label);
                EXPECT_EQ(set->GetArch(0)->Entries().size(), ids.size());
                EXPECT_EQ(set->GetArch(0)->IndexOfId(ids.back()), static_cast<int>(ids.size()) - 1);
            } else if (out.rfind("bin/sounds/", 0) == 0) {
                ASSERT_NE(GetNamedSound(rel(out, "bin/sounds/"), 3, 0), nullptr);
            } else {
                ADD_FAILURE() << "no cache for " << out;
            }
            ++loaded;
        }
    EXPECT_GT(loaded, 80);
    EXPECT_TRUE(presenter.Boxes().empty());
    EXPECT_TRUE(log.Bodies().empty()) << log.Text();
    // The lobby's avatars answer the ranking pictures 394..405.
    MVUI::CImageArk* avatars = FindImageArk("lobby\\avatars_32x32x08");
    ASSERT_NE(avatars, nullptr);
    EXPECT_NE(avatars->GetArch(0)->IndexOfId(405), 0);
    ReleaseSounds();
    FlushImages();
    FlushAnimations();
    FlushImageArks();
}

} // namespace

// The mana symbols look as the game's texts call them: the tutorial's "Clarity (the yellow circle) or World
// (the green leaf)" and the help page of the mana kinds. Each kind has its colour, and only one is of each
// colour; the circle is round and filled out to its edge, where a star or a leaf is not.
TEST(AssetGen, TheManaSymbolsLookAsTheTextsNameThem) {
    const auto hueName = [](COLORREF c) -> std::string {
        const double r = GetRValue(c) / 255.0, g = GetGValue(c) / 255.0, b = GetBValue(c) / 255.0;
        const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
        if (hi - lo < 0.25 * hi)
            return "ivory";
        double hue = hi == r   ? 60 * (g - b) / (hi - lo)
                     : hi == g ? 120 + 60 * (b - r) / (hi - lo)
                               : 240 + 60 * (r - g) / (hi - lo);
        hue = hue < 0 ? hue + 360 : hue;
        if (hue < 25 || hue >= 330)
            return "red";
        if (hue < 75)
            return "yellow";
        if (hue < 165)
            return "green";
        if (hue < 240)
            return "blue";
        return "violet";
    };
    const struct {
        const char* kind;
        const char* colour;
        bool round;
    } looks[] = {{"order", "ivory", false},    {"strife", "red", false}, {"clarity", "yellow", true},
                 {"mystery", "violet", false}, {"will", "blue", false},  {"world", "green", false}};
    std::map<std::string, const AssetRow*> rows;
    const std::vector<AssetRow> symbols = RowsOfDrawing("bmp16:mana-symbol");
    for (const AssetRow& row : symbols)
        rows[row.label] = &row;
    for (const auto& look : looks) {
        SCOPED_TRACE(look.kind);
        ASSERT_EQ(rows.count(look.kind), 1u);
        CDIB symbol;
        ASSERT_TRUE(DrawnRow(*rows[look.kind], symbol));
        long sum[3] = {0, 0, 0}, n = 0;
        int brightest = 0;
        const auto inked = [&](int x, int y) { return symbol.GetPixel(CPoint(x, y)) != RGB(0, 0, 0); };
        const auto lightOf = [&](int x, int y) {
            const COLORREF c = symbol.GetPixel(CPoint(x, y));
            return int(std::max({GetRValue(c), GetGValue(c), GetBValue(c)}));
        };
        for (int y = 0; y < symbol.Height(); ++y)
            for (int x = 0; x < symbol.Width(); ++x) {
                if (!inked(x, y))
                    continue;
                const COLORREF c = symbol.GetPixel(CPoint(x, y));
                sum[0] += GetRValue(c);
                sum[1] += GetGValue(c);
                sum[2] += GetBValue(c);
                ++n;
                brightest = std::max(brightest, lightOf(x, y));
            }
        ASSERT_GT(n, 0);
        EXPECT_EQ(hueName(RGB(sum[0] / n, sum[1] / n, sum[2] / n)), look.colour);
        // The figure itself, drawn large without its disc as the mana bars show it: a circle fills about
        // 0.785 of its box, leaves the box's corners empty and is its own mirror image both ways.
        QImage figure(64, 64, QImage::Format_ARGB32);
        figure.fill(Qt::transparent);
        {
            QPainter p(&figure);
            assetgen::art::DrawManaSymbol(p, assetgen::art::ManaPosition(look.kind), QRectF(0, 0, 64, 64),
                                          false);
        }
        const auto lit = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < 64 && y < 64 && qAlpha(figure.pixel(x, y)) > 128;
        };
        long area = 0, mirrored = 0;
        int left = 64, right = -1, top = 64, bottom = -1;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (lit(x, y)) {
                    ++area;
                    mirrored += lit(63 - x, y) && lit(x, 63 - y) ? 1 : 0;
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        ASSERT_GT(area, 0);
        const double fill = double(area) / ((right - left + 1) * (bottom - top + 1));
        const bool corners = lit(left, top) || lit(right, top) || lit(left, bottom) || lit(right, bottom);
        const bool round = fill > 0.7 && fill < 0.85 && !corners && mirrored >= area * 95 / 100 &&
                           std::abs((right - left) - (bottom - top)) <= 1;
        EXPECT_EQ(round, look.round) << "fill " << fill << ", mirrored " << mirrored << " of " << area;
    }
}
