/*
 * Reads a small good table, writes it out as cost and cache lines, and then appends one bad piece
 * after another to it. Each refusal must leave the caller's rows alone and name the offending
 * line. Both tests share kGood, and their expectations depend on its ids and its number of lines.
 */
#include "orbhold/scard/card_set_file.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orbhold/selements/houses.h"
#include "orbhold/selements/rarity.h"

namespace {

// Five lines: a comment, an empty line, two cards with ids out of order and a helper. The row for
// id 6 ends in a number and CRLF, so it parses only if the carriage return is dropped.
const char* const kGood = "# a comment\n"
                          "\n"
                          "84\tSwamp Land\t2\t16\tAbomination\tCommon\t1\t2\t4119\n"
                          "6\tRite of Growth\t3\t3\tBody\tUncommon\t2\t0\t0\r\n"
                          "4140\tMire\t3\t2\tAbomination\t-\t-\t-\t0\n";

TEST(CardSetFile, ReadsCardsAndHelpersAndWritesBothTablesById) {
    std::istringstream in(kGood);
    std::vector<SCardSetRow> rows;
    std::string error;
    ASSERT_TRUE(ReadCardSetFile(in, rows, &error)) << error;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].data.defn.name, "Swamp Land");
    EXPECT_EQ(rows[0].data.helperId, 4119);
    EXPECT_EQ(rows[0].data.cost.GetHouse(), kHouseAbomination);
    EXPECT_EQ(rows[0].data.cost.GetTotal(), 3);
    EXPECT_EQ(rows[1].data.cost.GetRarity(), kRarityUncommon);
    EXPECT_FALSE(rows[2].hasCost);

    std::ostringstream costs;
    WriteSpellCostLines(rows, costs);
    // Id 6 comes first although it was read second, and helper 4140 gets no cost line.
    EXPECT_EQ(costs.str(), "6:2:0:6:1\n84:1:2:10:0\n");
    std::ostringstream cache;
    WriteCardCacheLines(rows, cache);
    const std::string text = cache.str();
    EXPECT_LT(text.find("Rite of Growth"), text.find("Swamp Land"));
    EXPECT_LT(text.find("Swamp Land"), text.find("Mire"));
}

TEST(CardSetFile, RefusesABadLineWholeAndNamesIt) {
    const char* const bad[] = {
        "84\tSwamp Land\t2\t16\tAbomination\tCommon\t1\t2\n",                         // eight fields
        "x\tSwamp Land\t2\t16\tAbomination\tCommon\t1\t2\t0\n",                       // id
        "84\t\t2\t16\tAbomination\tCommon\t1\t2\t0\n",                                // name
        "84\tSwamp Land\t9\t16\tAbomination\tCommon\t1\t2\t0\n",                      // spell type
        "84\tSwamp Land\t2\t16\tSwamps\tCommon\t1\t2\t0\n",                           // house
        "84\tSwamp Land\t2\t16\tAbomination\tShiny\t1\t2\t0\n",                       // rarity
        "84\tSwamp Land\t2\t16\tAbomination\tCommon\t-1\t2\t0\n",                     // amount
        "4140\tMire\t3\t2\tAbomination\tCommon\t1\t1\t0\n",                           // a helper with a cost
        "84\tA\t2\t16\tBody\tCommon\t1\t2\t0\n84\tB\t2\t16\tBody\tCommon\t1\t2\t0\n", // id twice
    };
    for (const char* text : bad) {
        std::istringstream in(std::string(kGood) + text);
        // One row is present beforehand, so a size of 1 afterwards shows that nothing was appended
        // or cleared.
        std::vector<SCardSetRow> rows(1);
        std::string error;
        EXPECT_FALSE(ReadCardSetFile(in, rows, &error)) << text;
        EXPECT_EQ(rows.size(), 1u);
        EXPECT_NE(error.find("line 6"), std::string::npos) << error;
    }
}

} // namespace
