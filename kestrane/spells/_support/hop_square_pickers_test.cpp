// The square pickers of a surfacing group on the test world: which squares each gathers, in which order on
// either client, and which one the placement priority picks.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_support/hop_square_pickers.h"
#include "kestrane/spells/register_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/board.h"

namespace {

constexpr uint32_t kWater = 0x40000;
using SWaterSquares = THopTerrain<kWater>;
using SBesideOwnTowns =
    THopRegion<kSqStructure | kSqOwn, TExpandLeaf<kGatherAdjacent, kSqNoGroup | kSqNoStructure>>;
using SEither = THopUnion<SWaterSquares, SBesideOwnTowns>;

std::vector<CPoint> Cells(const std::vector<CSquare*>& squares) {
    std::vector<CPoint> cells;
    for (const CSquare* s : squares)
        cells.push_back(s->GetBoardViewPos());
    return cells;
}

// Red's monster far away, water in five places (one taken by a group, one by a town), red's town at (5, 5)
// with a group beside it, blue's town at (9, 6).
struct SHopBoard {
    explicit SHopBoard(bool localIsRed) : world(localIsRed) {
        for (CPoint cell : {CPoint(7, 2), CPoint(3, 7), CPoint(4, 5), CPoint(3, 3), CPoint(8, 8)})
            EXPECT_TRUE(SetSquareTerrain(world.Square(cell), kTerrainWater, world.Neutral(), 0, false))
                << cell.x << "," << cell.y;
        world.PlaceRecruits(1, {3, 3}, 1);
        world.BuildStructure(2, {8, 8}, kStructureTown);
        world.BuildStructure(0, {5, 5}, kStructureTown);
        world.PlaceRecruits(0, {5, 6}, 1);
        world.BuildStructure(1, {9, 6}, kStructureTown);
        monster = world.PlaceGroup(0, {6, 9}, {Monster(1, 5)});
    }
    std::vector<CPoint> Gather(auto functor) {
        std::vector<CSquare*> out{world.Square(0, 0)}; // replaced, not appended to
        functor(monster, world.Square(6, 9), out);
        return Cells(out);
    }

    SGameSpellsScope spells;
    CTestWorld world;
    CGroup* monster = nullptr;
};

TEST(HopSquarePickers, GatherInBoardViewOrderOnEitherClient) {
    ASSERT_EQ(TerrainFilterBit(kTerrainWater), kWater);
    for (const bool localIsRed : {true, false}) {
        SCOPED_TRACE(localIsRed);
        SHopBoard b(localIsRed);
        // Empty water, never under a group or a town.
        EXPECT_EQ(b.Gather(SWaterSquares()), (std::vector<CPoint>{{7, 2}, {4, 5}, {3, 7}}));
        // Beside red's own town only, not on the square its group holds.
        EXPECT_EQ(b.Gather(SBesideOwnTowns()), (std::vector<CPoint>{{5, 4}, {4, 5}, {6, 5}}));
        // Both, once each, by row then column as the board view reads.
        EXPECT_EQ(b.Gather(SEither()), (std::vector<CPoint>{{7, 2}, {5, 4}, {4, 5}, {6, 5}, {3, 7}}));
    }
}

TEST(HopSquarePickers, EachPlayerExpandsItsOwnTownsAndNothingGivesNothing) {
    SHopBoard b(true);
    CGroup* blue = b.world.PlaceGroup(1, {6, 2}, {Monster(1, 5)});
    std::vector<CSquare*> out;
    SBesideOwnTowns()(blue, nullptr, out);
    EXPECT_EQ(Cells(out), (std::vector<CPoint>{{9, 5}, {8, 6}, {10, 6}, {9, 7}}));
    TExpandLeaf<kGatherAdjacent, kSqNoGroup>()({}, b.world.Red(), out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ((TPickByPriority<THopTerrain<0>, 0>()(b.monster, nullptr)), nullptr);
    EXPECT_EQ((TPickByPriority<SEither, 0>()(nullptr, nullptr)), nullptr);
}

// The placement score of the group's rule weighs the enemies beside each candidate; a candidate with no enemy
// beside it does not count.
TEST(HopSquarePickers, ThePriorityPicksBesideTheWeakestEnemy) {
    SHopBoard b(true);
    b.monster->GetMoveDescript()->m_priorityRule = 5; // fewest enemy hit points beside
    EXPECT_EQ((TPickByPriority<SEither, 0>()(b.monster, nullptr)), nullptr);
    b.world.PlaceGroup(1, {7, 3}, {Monster(1, 5)});
    EXPECT_EQ((TPickByPriority<SEither, 0>()(b.monster, nullptr)), b.world.Square(7, 2));
    b.world.PlaceGroup(1, {2, 7}, {Monster(1, 2)});
    EXPECT_EQ((TPickByPriority<SEither, 0>()(b.monster, nullptr)), b.world.Square(3, 7));
}

} // namespace
