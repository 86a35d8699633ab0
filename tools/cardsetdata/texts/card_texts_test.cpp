// Every card says what it does: each card of a set file (data/cards/<set>.tsv) that has a cost has rules
// text in the build's home, where its set's text file (data/cards/texts/<set>.txt) was copied for the card
// manager to import; and every line of a text file is one the card manager takes, for a card of its own set.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "orb_test_paths.h"

#include "orbhold/scard/card_manager.h"
#include "orbhold/scard/card_set_file.h"
#include "platform/core/text_lines.h"

namespace {

namespace fs = std::filesystem;

// A card's text stays short enough for the card's text box.
constexpr size_t kLongestText = 320;

// The rows of every set file, by the file's stem.
std::map<std::string, std::vector<SCardSetRow>> ReadSetFiles() {
    std::map<std::string, std::vector<SCardSetRow>> sets;
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(ORB_SOURCE_DIR) / "data/cards")) {
        if (e.path().extension() != ".tsv")
            continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::string error;
        EXPECT_TRUE(ReadCardSetFile(in, sets[e.path().stem().string()], &error)) << e.path() << ": " << error;
    }
    return sets;
}

size_t CodePoints(const std::string& text) {
    return static_cast<size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

TEST(CardTexts, EveryCardWithACostHasRulesTextInTheHome) {
    const auto sets = ReadSetFiles();
    ASSERT_FALSE(sets.empty());
    CCardManager cards;
    const fs::path cache = fs::path(ORB_BINARY_DIR) / "home/Cache";
    for (const fs::directory_entry& e : fs::directory_iterator(cache)) {
        const std::string name = e.path().filename().string();
        if (name.starts_with("CardText") && e.path().extension() == ".txt")
            cards.ImportCardTextFile(e.path().string());
    }
    for (const auto& [stem, rows] : sets) {
        std::ostringstream missing;
        for (const SCardSetRow& row : rows)
            if (row.hasCost && cards.GetCardField(row.data.defn.id, kCardTextRules).empty())
                missing << " " << row.data.defn.id << " (" << row.data.defn.name << ")";
        EXPECT_EQ(missing.str(), "") << "cards of " << stem << ".tsv without rules text in " << cache;
    }
}

TEST(CardTexts, EveryLineIsTakenAndNamesACardOfItsSet) {
    const auto sets = ReadSetFiles();
    std::map<std::pair<int, char>, std::string> seen; // a card's field, by the file that gave it
    for (const fs::directory_entry& e :
         fs::directory_iterator(fs::path(ORB_SOURCE_DIR) / "data/cards/texts")) {
        const std::string stem = e.path().stem().string();
        const std::string file = e.path().filename().string();
        auto set = sets.find(stem);
        if (e.path().extension() != ".txt" || set == sets.end()) {
            ADD_FAILURE() << file << " is not named after a set file of data/cards";
            continue;
        }
        std::set<int> ids;
        for (const SCardSetRow& row : set->second)
            ids.insert(row.data.defn.id);
        std::ifstream in(e.path(), std::ios::binary);
        std::string line;
        int number = 0;
        while (plat::ReadLine(in, line)) {
            ++number;
            if (line.empty() || line[0] == '#')
                continue;
            const std::string where = file + ":" + std::to_string(number) + ": ";
            CCardManager cards;
            if (cards.ImportCardTextLine(line) != 1) {
                ADD_FAILURE() << where << "not a card text line: " << line;
                continue;
            }
            // Taken, so: the id, a TAB, the field letter, a TAB and the text.
            const size_t tab = line.find('\t');
            const int id = std::stoi(line.substr(0, tab));
            const char field = line[tab + 1];
            const std::string text = line.substr(tab + 3);
            EXPECT_TRUE(ids.contains(id)) << where << "card " << id << " has no row in " << stem << ".tsv";
            EXPECT_NE(text.find_first_not_of(' '), std::string::npos) << where << "empty text";
            EXPECT_LE(CodePoints(text), kLongestText) << where << "text too long for the card";
            EXPECT_EQ(text.find('\t'), std::string::npos) << where << "a TAB in the text";
            auto [earlier, fresh] = seen.emplace(std::pair(id, field), where);
            EXPECT_TRUE(fresh) << where << "card " << id << " field " << field << " again, first in "
                               << earlier->second;
        }
    }
}
