// Random boards: both clients build the same board, keeps stand at their cells, the mirrored boards mirror,
// and one golden board guards the order of the draws.
#include "kestrane/world/board_generation.h"

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/squarearray.h"
#include "mirovane/mvutilities/randomizer.h"
#include "orbhold/selements/board.h"
#include "platform/core/debug.h"
#include "pombrel/ptdata/config_switches.h"
#include "pombrel/ptlog/log_testing.h"

namespace {

// The option bits a game has in force.
class COptions : public PT::INinjaManager {
public:
    explicit COptions(uint32_t bits) : m_bits(bits) {}
    void SetOptions(uint32_t bits) override { m_bits = bits; }
    std::pair<uint32_t, uint32_t> GetDifferences() const override { return {0, 0}; }
    bool HasOptions(uint32_t mask) const override { return (m_bits & mask) == mask; }

private:
    uint32_t m_bits;
};

// The board in board view, a row per line: "K" red keep, "k" blue keep, "#" a keep's footprint, "T" a
// neutral town, else the terrain's letter; blank where there is no square.
std::string BoardText(CTestWorld& world) {
    std::string text;
    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x) {
            CSquare* square = world.Square(x, y);
            if (!square) {
                text += ' ';
            } else if (square->GetStructureKind() == kStructureKeep && square->GetStructurePart() == 0) {
                text += square->GetStructure()->GetOwner() == world.Red() ? 'K' : 'k';
            } else if (square->GetStructurePart() > 0) {
                text += '#';
            } else if (square->HasStructure()) {
                text += square->GetStructure()->GetOwner() == world.Neutral() ? 'T' : '?';
            } else {
                text += GetTerrainLetter(square->GetTerrainOverride());
            }
        }
        text += '\n';
    }
    return text;
}

struct SGenerated {
    std::string board;
    int rolls;
};

SGenerated Generate(bool red, uint32_t seed, int mapKind, uint32_t boardOptions, uint32_t optionBits = 0) {
    COptions options(optionBits);
    CTestWorld world(red);
    world.Game().SetOptions(&options);
    CreateGameRandomizer(world.Game(), seed);
    EXPECT_TRUE(GenerateBoard(world.Game(), mapKind, boardOptions));
    SGenerated out{BoardText(world), world.Game().Random().GetRollCount()};
    world.Game().SetOptions(nullptr);
    return out;
}

std::set<std::pair<int, int>> CellsOf(const std::string& board, char c) {
    std::set<std::pair<int, int>> cells;
    for (int y = 0; y < kBoardSize; ++y)
        for (int x = 0; x < kBoardSize; ++x)
            if (board[static_cast<size_t>(y * (kBoardSize + 1) + x)] == c)
                cells.insert({x, y});
    return cells;
}

char At(const std::string& board, int x, int y) {
    return board[static_cast<size_t>(y * (kBoardSize + 1) + x)];
}

class BoardGeneration : public ::testing::Test {
protected:
    SGameSpellsScope m_spells;
};

TEST_F(BoardGeneration, RedAndBlueBuildTheSameBoardForEveryMapKindAndSymmetry) {
    for (int mapKind = 0; mapKind <= 6; ++mapKind)
        for (uint32_t boardOptions : {0u, kBoardMirrored})
            for (uint32_t seed = 1; seed <= 12; ++seed) {
                SCOPED_TRACE("map " + std::to_string(mapKind) + " options " + std::to_string(boardOptions) +
                             " seed " + std::to_string(seed));
                const SGenerated red = Generate(true, seed * 7919, mapKind, boardOptions);
                const SGenerated blue = Generate(false, seed * 7919, mapKind, boardOptions);
                ASSERT_EQ(red.board, blue.board);
                EXPECT_EQ(red.rolls, blue.rolls);
                // The keeps stand at their cells with their footprints.
                EXPECT_EQ(At(red.board, 8, 9), 'K');
                const bool mirrored = boardOptions & kBoardMirrored;
                EXPECT_EQ(At(red.board, mirrored ? 2 : 3, mirrored ? 3 : 2), 'k');
                EXPECT_EQ(CellsOf(red.board, '#').size(), 8u);
                // Towns: pairs plus a centre town; 5 on the maps without a random count.
                const std::set<std::pair<int, int>> towns = CellsOf(red.board, 'T');
                if (mapKind == 0 || mapKind == 1 || mapKind == 4) {
                    EXPECT_EQ(towns.size(), 5u);
                }
                EXPECT_GE(towns.size(), 4u);
                EXPECT_LE(towns.size(), 6u);
                for (const auto& [x, y] : towns) {
                    if ((x == 5 && y == 6) || (!mirrored && x == 6 && y == 5))
                        continue;
                    const CPoint other = mirrored ? CPoint(10 - x, 12 - y) : HalfTurn(CPoint(x, y));
                    EXPECT_TRUE(towns.count({other.x, other.y})) << "town " << x << "," << y << " alone";
                }
                if (mirrored && towns.size() % 2 == 1) {
                    EXPECT_EQ(At(red.board, 5, 6), 'T');
                }
                // Mirrored boards: every left square has the terrain of its right partner.
                if (!mirrored)
                    continue;
                for (int y = 0; y < kBoardSize; ++y)
                    for (int x = 0; x < kBoardSize; ++x) {
                        if (!IsRightHalfCell(x, y))
                            continue;
                        const char right = At(red.board, x, y);
                        const char left = At(red.board, 10 - x, 12 - y);
                        if (std::string("Kk#T").find(right) == std::string::npos &&
                            std::string("Kk#T").find(left) == std::string::npos) {
                            EXPECT_EQ(left, right) << x << "," << y;
                        }
                    }
            }
}

TEST_F(BoardGeneration, TheWeightsOfAZonePickTheirKinds) {
    const STerrainTemplate* veldt = TerrainTemplate(0);
    ASSERT_NE(veldt, nullptr);
    struct SPick {
        int zone, roll, kind;
    };
    for (const SPick& p :
         {SPick{0, 0, kTerrainPlains}, SPick{0, 79, kTerrainPlains}, SPick{0, 80, kTerrainForest},
          SPick{0, 94, kTerrainForest}, SPick{0, 95, kTerrainWater}, SPick{0, 99, kTerrainWater},
          SPick{1, 98, kTerrainDesert}, SPick{1, 99, kTerrainSwamp}})
        EXPECT_EQ(PickTerrainKind(*veldt, p.zone, p.roll), p.kind) << p.zone << " " << p.roll;
    // A roll of 99 takes the last kind with a weight.
    EXPECT_EQ(PickTerrainKind(*TerrainTemplate(3), 3, 99), kTerrainBarren);
    EXPECT_EQ(PickTerrainKind(*TerrainTemplate(3), 3, 49), kTerrainLava);
    EXPECT_EQ(TerrainTemplate(6), nullptr);
    EXPECT_EQ(TerrainTemplate(-1), nullptr);
    EXPECT_EQ(ZoneOfCell(5, 5), 3);
    EXPECT_EQ(ZoneOfCell(0, 0), -1);
}

TEST_F(BoardGeneration, TheOptionsLeaveOutStructuresOrTerrain) {
    const SGenerated bare = Generate(true, 99, 0, 0, kOptNoStructures);
    EXPECT_TRUE(CellsOf(bare.board, 'T').empty());
    EXPECT_TRUE(CellsOf(bare.board, 'K').empty());
    const SGenerated flat = Generate(true, 99, 3, 0, kOptNoTerrain);
    EXPECT_EQ(CellsOf(flat.board, '.').size() + CellsOf(flat.board, 'T').size() + 10, 94u);
    // Only the town count was drawn.
    const int towns = static_cast<int>(CellsOf(flat.board, 'T').size());
    EXPECT_EQ(flat.rolls, 1 + towns / 2 + towns % 2);
}

TEST_F(BoardGeneration, AMapKindWithoutTemplateBuildsNothing) {
    CTestWorld world;
    CreateGameRandomizer(world.Game(), 5);
    EXPECT_FALSE(GenerateBoard(world.Game(), -1, 0));
    EXPECT_FALSE(GenerateBoard(world.Game(), 7, 0));
    EXPECT_EQ(world.Game().Random().GetRollCount(), 0);
    EXPECT_FALSE(world.Square(8, 9)->HasStructure());
}

// The lines of a text that name a square blocked by a town's water or mountains.
std::vector<std::string> BlockedLines(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines)
        if (line.find("blocked") != std::string::npos)
            out.push_back(line);
    return out;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A square left plain because a town beside it is already hemmed in is logged at level 6 as one whole line,
// in the file and on the debug channel; below that level nothing of it reaches the file.
TEST_F(BoardGeneration, ABlockedSquareIsLoggedAsOneWholeLine) {
    const std::regex whole(R"(Square <\d\d, \d\d>: already blocked at Square <\d\d, \d\d>)");
    const bool echoWas = plat::IsDebugOutputOn();
    for (int threshold : {5, 6}) {
        SCOPED_TRACE("threshold " + std::to_string(threshold));
        orbtest::LogCapture log(threshold);
        plat::SetDebugOutput(true);
        ::testing::internal::CaptureStderr();
        Generate(true, 4242, 6, 0);
        const std::string echoed = ::testing::internal::GetCapturedStderr();
        plat::SetDebugOutput(echoWas);
        const std::vector<std::string> inFile = BlockedLines(log.Bodies());
        // A square's text that escaped its message would open a line of its own, before the next stamp.
        for (const std::string& line : SplitLines(log.Text()))
            EXPECT_FALSE(line.starts_with("Square <")) << line;
        EXPECT_EQ(inFile.empty(), threshold < 6);
        for (const std::string& line : inFile)
            EXPECT_TRUE(std::regex_match(line, whole)) << line;
        const std::vector<std::string> onChannel = BlockedLines(SplitLines(echoed));
        ASSERT_FALSE(onChannel.empty());
        for (const std::string& line : onChannel)
            EXPECT_TRUE(std::regex_search(line, whole)) << line;
    }
}

// One board, drawn once: a change of the order of the draws changes it.
TEST_F(BoardGeneration, GoldenBoard) {
    const SGenerated board = Generate(true, 4242, 6, 0);
    EXPECT_EQ(board.board, "    ..~     \n"
                           "   #.T&.    \n"
                           "  #k#..^&   \n"
                           " ..#....&.  \n"
                           ".&..T&$&&.& \n"
                           "~..^..T.....\n"
                           "&....&.&~&&.\n"
                           " ...^&.T....\n"
                           "  ..$.&.#.. \n"
                           "   ....#K#  \n"
                           "    ..T.#   \n"
                           "     &&~    \n");
    EXPECT_EQ(board.rolls, 71);
}

} // namespace
