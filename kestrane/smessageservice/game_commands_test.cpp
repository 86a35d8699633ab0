/*
 * Checks the command parser against a recording owner: what each line adds, what it prints, and
 * whether the name is taken at all. Most tests call Parse with the name and the rest already
 * separated. No case gives "#jmd" a file, so no box is opened here.
 */
#include "kestrane/smessageservice/game_commands.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Keeps every call for later comparison. A printed line is stored as speaker, '|', text, so a
// message with no text ends in '|'.
class Owner : public IParseGameCommands {
public:
    std::vector<std::string> printed;
    std::vector<std::pair<std::string, int>> added;
    bool mayAdd = true;
    void ithShow(const std::string& speaker, const std::string& text) override {
        printed.push_back(speaker + "|" + text);
    }
    int GetChallengeParam() override { return 0; }
    void AddCards(const std::string& prefix, int count) override { added.emplace_back(prefix, count); }
    bool MayAddCards() override { return mayAdd; }
};

TEST(GameCommands, AddReadsTheCountAndThePrefix) {
    struct Case {
        const char* rest;
        const char* prefix; // null: nothing added
        int count;
        const char* printed; // the start of the one printed line, or null
    };
    // Empty and blank input both give the help row. "+0" is taken as a count, while "+x" and a
    // lone "+" stop at the digit test and add nothing.
    const Case cases[] = {
        {"", nullptr, 0, "#add [+<n>] <pre>[#<i>]\t|If <pre>"},
        {"   ", nullptr, 0, "#add [+<n>] <pre>[#<i>]\t|If <pre>"},
        {"Drag", "Drag", 1, nullptr},
        {"+3 Fire#2", "Fire#2", 3, nullptr},
        {"+0 Fire", "Fire", 0, nullptr},
        {"+x Fire", nullptr, 0, "'+' must be followed by a positive integer.|"},
        {"+", nullptr, 0, "'+' must be followed by a positive integer.|"},
    };
    for (const Case& c : cases) {
        // A fresh owner for each case, so the sizes checked below belong to that case alone.
        Owner owner;
        CParseGameCommands parser(&owner);
        // True for the failing rows as well, because the name is known.
        EXPECT_TRUE(parser.Parse("#add", c.rest)) << c.rest;
        if (c.prefix) {
            ASSERT_EQ(owner.added.size(), 1u) << c.rest;
            EXPECT_EQ(owner.added[0], std::make_pair(std::string(c.prefix), c.count)) << c.rest;
        } else {
            EXPECT_TRUE(owner.added.empty()) << c.rest;
        }
        if (c.printed) {
            ASSERT_EQ(owner.printed.size(), 1u) << c.rest;
            // rfind with position 0 compares the start of the line only, which keeps the long help
            // text out of the table.
            EXPECT_EQ(owner.printed[0].rfind(c.printed, 0), 0u) << owner.printed[0];
        } else {
            EXPECT_TRUE(owner.printed.empty()) << c.rest;
        }
    }
}

TEST(GameCommands, AddIsRefusedWhereTheOwnerForbidsIt) {
    Owner owner;
    owner.mayAdd = false;
    CParseGameCommands parser(&owner);
    // Goes in as a whole chat line, so the split into name and argument is covered too. The syntax
    // is valid, which leaves the owner's refusal as the reason nothing is added.
    EXPECT_TRUE(parser.ParseCommand("#add +2 Drag"));
    EXPECT_TRUE(owner.added.empty());
    EXPECT_EQ(owner.printed, std::vector<std::string>{"Permission denied.|"});
}

TEST(GameCommands, UnknownNamesAreNotTakenAndTheListingIsInNameOrder) {
    Owner owner;
    CParseGameCommands parser(&owner);
    // A shortened name and one in capitals are both left for someone else, with nothing printed.
    EXPECT_FALSE(parser.Parse("#ad", "x"));
    EXPECT_FALSE(parser.Parse("#ADD", "x"));
    EXPECT_TRUE(owner.printed.empty());
    EXPECT_TRUE(parser.Parse("#jmd", ""));
    ASSERT_EQ(owner.printed.size(), 1u);
    EXPECT_EQ(owner.printed[0].rfind("#jmd [SML] [OYT] <file>\t|Displays message box", 0), 0u);
    const auto& table = CParseGameCommands::Commands();
    // The size is fixed on purpose of the order check below; a new command has to be added here
    // too.
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.begin()->first, "#add");
    EXPECT_EQ(std::next(table.begin())->first, "#jmd");
}

} // namespace
