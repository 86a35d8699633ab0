// The tutorial's boards read back as the game reads them: every town stands in its owner's colour, and the
// terrain the pages and labels name lies under them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "orb_test_paths.h"

#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/entities/structure_art.h"
#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/squarearray.h"
#include "orbhold/scoll/card_collection.h"
#include "orbhold/selements/board.h"
#include "orbhold/sui/const/card_layout.h"
#include "platform/core/archive.h"
#include "tools/assetgen/assetgen.h"
#include "tools/scenarioboards/scenario_boards.h"

namespace {

// Reads board n into the world as the trainer's start does: version, deck, board, players (whose spell
// lists cast the terrain again).
void ReadScenario(CTestWorld& world, int n, bool withPlayers = false) {
    const std::vector<uint8_t> bytes = ScenarioBoardBytes(n);
    plat::Archive ar{std::span<const uint8_t>(bytes)};
    SGameArchiveContext context(world.Game());
    ar.SetContext(&context);
    ASSERT_EQ(ar.ReadInt32(), 1);
    {
        plat::ObjectSchemaScope schema(ar, 10);
        CCardCollection deck;
        deck.Serialize(ar);
    }
    plat::ObjectSchemaScope schema(ar, 1);
    world.Board().Serialize(ar);
    if (!withPlayers)
        return;
    for (int index : {2, 0, 1}) {
        world.Player(index)->Serialize(ar);
        world.Player(index)->SetIndex(index);
    }
}

// The callouts of the labels laid over board n while its pages are open, from the asset table.
std::vector<assetgen::SCallout> Labels(int n) {
    std::vector<assetgen::AssetRow> rows;
    std::string error;
    EXPECT_TRUE(assetgen::ReadTable(std::string(ORB_SOURCE_DIR) + "/data/assets.tsv", rows, &error)) << error;
    std::vector<assetgen::SCallout> callouts;
    for (const auto& row : rows)
        if (row.path == "bin/bitmaps/labels/scenario" + std::to_string(n) + ".bm_") {
            EXPECT_TRUE(assetgen::ParseCallouts(row.label, callouts)) << row.label;
        }
    return callouts;
}

TEST(ScenarioBoards, EveryTownIsDrawnInItsOwnersColour) {
    // Boards 1 to 5 hold blue towns (5: a neutral one): a town read with no picture would show neutral.
    const struct {
        int board;
        CPoint cell;
        int owner;
    } towns[] = {{1, {8, 6}, 1}, {2, {8, 6}, 1}, {2, {9, 4}, 1},
                 {3, {9, 4}, 1}, {4, {9, 4}, 1}, {5, {6, 5}, 2}};
    for (const auto& t : towns) {
        SCOPED_TRACE("board " + std::to_string(t.board));
        SGameSpellsScope spells;
        CTestWorld world(false);
        ReadScenario(world, t.board);
        CSquare* square = world.Kernel().GetSquareAt(t.cell, true);
        ASSERT_NE(square, nullptr);
        ASSERT_TRUE(square->GetStructureKind() & kStructureAnyTown);
        const CRecruitFactory* town = square->GetStructure();
        ASSERT_NE(town, nullptr);
        EXPECT_EQ(town->GetOwner(), world.Player(t.owner));
        EXPECT_EQ(town->GetTileArt(), kTownTileImage + 2 * t.owner);
    }
}

// The pages send the groups into a forest and out of a desert, and an injured recruit lies in a desert: those
// squares have that terrain, the squares the groups step out to are plain, and the labels "Forest" and
// "Desert" begin on a square of it (the board is blue's, drawn in its own cells).
TEST(ScenarioBoards, TheTerrainThePagesAndLabelsNameLiesWhereTheyPoint) {
    const struct {
        int board;
        CPoint cell;
        int terrain;
    } squares[] = {{1, {6, 9}, kTerrainForest},  {1, {9, 6}, kTerrainDesert}, {1, {6, 8}, kTerrainPlains},
                   {1, {8, 7}, kTerrainPlains},  {1, {9, 7}, kTerrainPlains}, {1, {8, 6}, kTerrainPlains},
                   {3, {6, 11}, kTerrainDesert}, {3, {8, 9}, kTerrainPlains}};
    const struct {
        int board;
        const char* word; // in the label's text
        int terrain;
    } labels[] = {{1, "Forest", kTerrainForest}, {1, "Desert", kTerrainDesert}};
    for (int board : {1, 3}) {
        SCOPED_TRACE("board " + std::to_string(board));
        SGameSpellsScope spells;
        CTestWorld world(false);
        ReadScenario(world, board, true);
        auto terrainAt = [&](CPoint cell) {
            CSquare* square = world.Kernel().GetSquareAt(cell, true);
            return square ? square->GetTerrainOverride() : -2;
        };
        for (const auto& s : squares)
            if (s.board == board) {
                EXPECT_EQ(terrainAt(s.cell), s.terrain) << s.cell.x << "," << s.cell.y;
            }
        const std::vector<assetgen::SCallout> callouts = Labels(board);
        for (const auto& l : labels) {
            if (l.board != board)
                continue;
            int found = 0;
            for (const auto& c : callouts) {
                if (c.text.find(l.word) == std::string::npos)
                    continue;
                ++found;
                // The box's first letter, inside its frame.
                const CPoint cell = WindowToSquare(c.at + CPoint(12, 12));
                EXPECT_EQ(terrainAt(cell), l.terrain) << c.text << " begins on " << cell.x << "," << cell.y;
            }
            EXPECT_EQ(found, 1) << l.word;
        }
    }
}

// The box a callout draws, as the generator lays it: its text's width at about 7 pixels a letter (the
// labels' font), framed with 6 pixels each side, 24 high.
CRect LabelBox(const assetgen::SCallout& c) {
    return CRect(c.at, CSize(12 + 7 * static_cast<int>(c.text.size()), 24));
}

double Distance(const CRect& box, CPoint p) {
    const int dx = std::max({box.left - p.x, 0, p.x - box.right});
    const int dy = std::max({box.top - p.y, 0, p.y - box.bottom});
    return std::hypot(dx, dy);
}

double Distance(const CRect& box, const CRect& to) {
    const int dx = std::max({box.left - to.right, 0, to.left - box.right});
    const int dy = std::max({box.top - to.bottom, 0, to.top - box.bottom});
    return std::hypot(dx, dy);
}

// The labels are laid over the board only: each stands inside the board's view, beside what it names. A
// label of a group or structure is nearer to that square than to any other that holds something, and within
// a tile and a half of it (a square is placed where its pictures stand, the top of its diamond); a label of
// a part of the screen is within the same reach of that part.
TEST(ScenarioBoards, EveryLabelStandsOnTheBoardBesideWhatItNames) {
    constexpr double kReach = 56;
    const struct {
        int board;
        const char* text;
        CPoint cell; // the square of what it names; (-1, -1) for a part of the screen
        CRect part;
    } named[] = {
        {1, "Your groups (blue dots)", {9, 6}, {}},
        {1, "Their groups (red dots)", {3, 4}, {}},
        {2, "Your town: train archers", {8, 6}, {}},
        {2, "Your Orbhold: a swordsman and Clarity", {8, 9}, {}},
        {2, "Town bar opens here", {-1, -1}, kRecruitPaneRect},
        {3, "Your spells", {-1, -1}, {}}, // the hand, below
        {3, "Your mana", {-1, -1}, {}},   // the mana counters, beside
        {3, "Injured recruit in the desert", {6, 11}, {}},
        {4, "Your hand", {-1, -1}, {}},
        {4, "Whirlpool", {-1, -1}, CRect(kWhirlpoolArtPos, kWhirlpoolRect.Size())},
        {4, "Confirm Orders", {-1, -1}, ScreenLayoutRect(161)},
        {5, "Initiative", {-1, -1}, CRect(kCornerArtPos, CSize(60, 60))},
        {5, "Center town", {6, 5}, {}},
        {5, "Your group", {6, 6}, {}},
        {6, "Opponent's Orbhold", {3, 2}, {}},
        {6, "Your level two recruits", {2, 3}, {}},
    };
    const CRect handBar = HandBarTiling().RectOfCells(CSize(5, 1));
    const CPoint lastCounter = ManaCounterPositions()[5];
    const CRect manaCounters(0, 0, lastCounter.x + kManaCounterSpan.cx, lastCounter.y + kManaCounterSpan.cy);
    for (int board = 1; board <= 6; ++board) {
        SCOPED_TRACE("board " + std::to_string(board));
        SGameSpellsScope spells;
        CTestWorld world(false);
        ReadScenario(world, board, true);
        std::vector<CPoint> held;
        for (int x = 0; x < 12; ++x)
            for (int y = 0; y < 12; ++y)
                if (CSquare* square = world.Kernel().GetSquareAt(CPoint(x, y), true);
                    square && (square->GetGroup() || square->HasStructure()))
                    held.emplace_back(x, y);
        for (const assetgen::SCallout& c : Labels(board)) {
            SCOPED_TRACE(c.text);
            const CRect box = LabelBox(c);
            EXPECT_TRUE(kBoardViewRect.PtInRect(box.TopLeft()) && box.right <= kBoardViewRect.right &&
                        box.bottom <= kBoardViewRect.bottom)
                << "outside the board, where the overlay is not drawn";
            if (c.text == "Forest" || c.text == "Desert")
                continue; // the terrain, checked above
            const auto* entry = std::find_if(std::begin(named), std::end(named), [&](const auto& n) {
                return n.board == board && c.text == n.text;
            });
            ASSERT_NE(entry, std::end(named)) << "a label the test does not know";
            if (entry->cell == CPoint(-1, -1)) {
                const CRect part = !entry->part.IsRectEmpty()                ? entry->part
                                   : std::string(entry->text) == "Your mana" ? manaCounters
                                                                             : handBar;
                EXPECT_LE(Distance(box, part), kReach);
                continue;
            }
            const double own = Distance(box, SquareToWindow(entry->cell));
            EXPECT_LE(own, kReach);
            for (CPoint other : held)
                if (other != entry->cell) {
                    EXPECT_LT(own, Distance(box, SquareToWindow(other)))
                        << "nearer to " << other.x << "," << other.y;
                }
        }
    }
}

} // namespace
