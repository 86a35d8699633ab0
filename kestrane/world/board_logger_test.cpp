/*
 * Pins the exact text of the two board printers, including padding and the order of lines and
 * cells. The histogram is compared through a string stream; the move-cost map is rendered from a
 * small test world and read line by line, so the number of lines read decides which column is
 * checked.
 */
#include "kestrane/world/board_logger.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "kestrane/entities/square.h"
#include "kestrane/testing/test_world.h"

namespace {

// Zero still prints as one digit, so each cell is a blank and a '0'.
TEST(BoardMaps, EmptyHistogramPrintsZerosOfWidthOne) {
    SBoardHistogram histogram;
    std::ostringstream out;
    out << histogram;
    std::string expected = "board histogram (N = 0):\n";
    for (int x = 0; x < 12; ++x)
        expected += " 0 0 0 0 0 0 0 0 0 0 0 0\n";
    EXPECT_EQ(out.str(), expected);
}

TEST(BoardMaps, HistogramCountsAndWidensToItsLargestValue) {
    SBoardHistogram histogram;
    for (int i = 0; i < 10; ++i)
        histogram.Hit({2, 11});
    histogram.Hit({2, 0});
    EXPECT_EQ(histogram.Get({2, 11}), 10);
    std::ostringstream out;
    out << histogram;
    std::istringstream lines(out.str());
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "board histogram (N = 11):");
    // The header is already consumed, so three reads pass columns 0 and 1 and stop on column 2.
    for (int x = 0; x <= 2; ++x)
        std::getline(lines, line);
    EXPECT_EQ(line, " 10  0  0  0  0  0  0  0  0  0  0  1"); // column 2, from y 11 down to 0
    EXPECT_THROW(histogram.Hit({12, 0}), std::out_of_range);
}

TEST(BoardMaps, MoveCostMapMarksStartPathAndSquares) {
    CTestWorld world;
    world.PlaceGroup(0, {5, 5}, {Swordsman()});
    world.BuildStructure(1, {8, 9}, kStructureKeep);
    world.Square(8, 9)->SetStructurePart(0);
    CMoveCostMap map;
    // The null entry draws nothing but keeps index 2, so the structure's square is expected with
    // index 3.
    const std::vector<SMoveCostEntry> entries = {{world.Square(5, 5), 0, false},
                                                 {world.Square(5, 6), 12, true},
                                                 {nullptr, 7, true},
                                                 {world.Square(8, 9), 3, false}};
    const std::string text = map.Render(entries, 0, true);
    std::istringstream lines(text);
    std::string line;
    // The map begins with a line break, which makes the first line read empty.
    std::getline(lines, line);
    EXPECT_EQ(line, "");
    for (int x = 0; x <= 5; ++x)
        std::getline(lines, line);
    // Column 5: cells y = 11 .. 0, seven characters each, nine with the index.
    EXPECT_NE(line.find("  0!? 0"), std::string::npos) << line; // a test swordsman has no name
    EXPECT_NE(line.find(" 12@. 1"), std::string::npos) << line;
    // Three more reads go from column 5 to column 8.
    for (int x = 6; x <= 8; ++x)
        std::getline(lines, line);
    // Cost "  3", a blank mark as the square is neither start nor path, 'S' for part 0, then index
    // " 3".
    EXPECT_NE(line.find("  3 S 3"), std::string::npos) << line;
    EXPECT_NE(line.find("       "), std::string::npos);
}

} // namespace
