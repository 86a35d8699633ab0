#include "kestrane/entities/terrain_rules.h"
#include "orb_test_paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "kestrane/world/terrain_kinds.h"
#include "orbhold/selements/board.h"

namespace {

std::string ReadHelpPage(const std::string& name) {
    std::ifstream in(std::string(ORB_BINARY_DIR) + "/home/Help/" + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The cells of a row of the page's table, their tags and line breaks taken out.
std::vector<std::string> RowCells(const std::string& page, const std::string& first) {
    std::vector<std::string> cells;
    const size_t row = page.find("<tr><td>" + first + "</td>");
    if (row == std::string::npos)
        return cells;
    const std::string text = page.substr(row, page.find("</tr>", row) - row);
    for (size_t at = text.find("<td>"); at != std::string::npos; at = text.find("<td>", at + 1)) {
        std::string cell = text.substr(at + 4, text.find("</td>", at) - at - 4);
        for (char& c : cell)
            if (c == '\n')
                c = ' ';
        cells.push_back(cell);
    }
    return cells;
}

// The help's page of terrains, in the build's Help folder and linked from the contents, names every terrain
// with the ability that takes a group onto it and off it and the one that spares a minion, as the game plays
// them.
TEST(TerrainHelp, ThePageTellsEveryTerrainsRules) {
    EXPECT_NE(ReadHelpPage("index.htm").find("<a href=\"terrain.htm\">"), std::string::npos);
    const std::string page = ReadHelpPage("terrain.htm");
    ASSERT_NE(page.find("<h1>The terrains</h1>"), std::string::npos);
    for (int kind : kSquareTerrainKinds) {
        const STerrainRules* rules = FindTerrainRules(kind);
        ASSERT_NE(rules, nullptr);
        SCOPED_TRACE(GetTerrainName(kind));
        const std::vector<std::string> cells = RowCells(page, GetTerrainName(kind));
        ASSERT_EQ(cells.size(), 4u);
        if (rules->walkMask == 0) {
            EXPECT_EQ(cells[1].find("any group"), 0u) << cells[1];
        } else {
            EXPECT_NE(cells[1].find(WalkAbilityName(rules->walkMask)), std::string::npos) << cells[1];
        }
        EXPECT_EQ(cells[3], rules->immunityMask ? WalkAbilityName(rules->immunityMask) : "&mdash;");
        if (rules->damage > 0) {
            EXPECT_EQ(cells[2].find(std::to_string(rules->damage) +
                                    (rules->damage == 1 ? " hit point " : " hit points ")),
                      0u)
                << cells[2];
        }
    }
}

} // namespace
