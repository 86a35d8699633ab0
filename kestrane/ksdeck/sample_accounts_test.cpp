// The sample accounts a new player logs in with: their collections hold only cards of the game's data rows,
// every card set is in some account's collection, and each set has a sample deck of its own cards that
// builds from its account's collection as the build's home folder makes it.
#include "orb_test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/testing/test_world.h"
#include "mirovane/mvdata/game_constants.h"
#include "orbhold/scoll/card_collection.h"
#include "pombrel/ptdata/config_switches.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The lines of a file of data/servers without comments and blank lines, split at blanks and tabs.
Rows ReadRows(const std::string& name) {
    Rows rows;
    std::ifstream in(std::string(ORB_SOURCE_DIR) + "/data/servers/" + name);
    EXPECT_TRUE(in) << name;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::vector<std::string> row;
        for (std::string word; words >> word;)
            row.push_back(word);
        if (!row.empty() && row[0][0] != '#')
            rows.push_back(row);
    }
    return rows;
}

// The card set of every card of the data rows: the set a file's first line names ("# Card set Heliad, ..."),
// and for the small files the Sibbal module registers with its set, Sibbal.
std::map<int, std::string> CardSets() {
    std::map<int, std::string> sets;
    for (const auto& entry : std::filesystem::directory_iterator(ORB_SOURCE_DIR "/data/cards")) {
        if (entry.path().extension() != ".tsv")
            continue;
        std::ifstream in(entry.path());
        std::string line;
        std::getline(in, line);
        const std::string marker = "# Card set ";
        std::string set = "Sibbal";
        if (line.rfind(marker, 0) == 0)
            set = line.substr(marker.size(), line.find_first_of(",.", marker.size()) - marker.size());
        for (; std::getline(in, line);)
            if (!line.empty() && line[0] != '#')
                if (const int id = std::stoi(line); id <= kLastCardId)
                    sets[id] = set;
    }
    return sets;
}

TEST(SampleAccounts, EveryCardIsRealAndEverySetHasAnAccountAndASampleDeck) {
    // The card data first: a collection's entries take their houses from it. Every set takes part, as in the
    // home folder's set-up.
    CTestWorld data;
    std::string error;
    ASSERT_TRUE(data.LoadCardSetData(&error)) << error;
    const uint32_t bits = GetLocalNinjaManager().GetBits();
    GetLocalNinjaManager().SetOptions(kAllCardSetsMask);
    const std::map<int, std::string> sets = CardSets();
    std::set<std::string> logins;
    for (const auto& row : ReadRows("sample-accounts.txt"))
        logins.insert(row.at(0));
    std::map<std::string, CCardCollection> collections;
    std::map<std::string, std::set<std::string>> setsOf;
    std::set<std::string> setsHeld;
    for (const auto& row : ReadRows("sample-collections.txt")) {
        ASSERT_EQ(row.size(), 3u);
        const int id = std::stoi(row[1]);
        EXPECT_TRUE(logins.count(row[0])) << row[0] << " is no sample account";
        const auto set = sets.find(id);
        if (set == sets.end()) {
            ADD_FAILURE() << row[0] << " holds " << id << ", a card without a data row";
            continue;
        }
        collections[row[0]].SetQuantity(id, static_cast<uint32_t>(std::stoi(row[2])));
        setsOf[row[0]].insert(set->second);
        setsHeld.insert(set->second);
    }
    std::set<std::string> allSets;
    for (const auto& [id, set] : sets)
        allSets.insert(set);
    EXPECT_EQ(setsHeld, allSets) << "a card set that no sample account holds";
    EXPECT_EQ(allSets.size(), 6u);

    // Each sample deck as the home folder's set-up builds it: for the collection's dominant house.
    std::set<std::string> setsWithADeck;
    for (const auto& row : ReadRows("sample-decks.txt")) {
        SCOPED_TRACE(row.at(0));
        ASSERT_TRUE(collections.count(row[0])) << "a sample deck of an account without a collection";
        CCardCollection deck('O');
        ASSERT_TRUE(CCardCollection::BuildDeckForDominantHouse(collections[row[0]], deck));
        if (setsOf[row[0]].size() == 1)
            setsWithADeck.insert(*setsOf[row[0]].begin());
    }
    EXPECT_EQ(setsWithADeck, allSets) << "a card set without a sample deck of its own";
    GetLocalNinjaManager().SetOptions(bits);
}

} // namespace
