// Writes the sample accounts' card data into a home folder: each account's collection as the card site
// sends it ("Cache/<login>.dacl": the store's rows in card order, a later line of a card replacing an
// earlier one, a count of 0 owning none), and each sample deck, built from that collection for the
// collection's dominant house ("Decks/<login>/<deck name>.dck").
//   orb_sampledecks <home> <sample collections> <sample decks>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "mirovane/mvdata/game_constants.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/scard/costs_request.h"
#include "orbhold/scoll/card_collection.h"
#include "orbhold/scoll/deck_file.h"
#include "platform/core/text_lines.h"
#include "pombrel/ptdata/shared_text.h"

namespace {

namespace fs = std::filesystem;

// Lines without comments and blank lines, split at runs of blanks and tabs (the deck name: the rest).
std::vector<std::vector<std::string>> ReadTable(const std::string& path, bool restIsName) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(path);
    plat::LineReader lines(in, {.comment = "#", .keepCr = true});
    for (std::string line; lines.Next(line);) {
        std::istringstream words(line);
        std::vector<std::string> row;
        std::string word;
        if (!(words >> word))
            continue;
        row.push_back(word);
        if (restIsName) {
            std::string rest;
            std::getline(words >> std::ws, rest);
            row.push_back(rest);
        } else {
            while (words >> word)
                row.push_back(word);
        }
        rows.push_back(row);
    }
    return rows;
}

// A non-negative decimal number of at most six digits.
bool ReadCount(const std::string& text, int& out) {
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = std::stoi(text);
    return true;
}

bool LoadCards(const std::string& cache) {
    CCardManager& cards = GetCardManager();
    std::ifstream in(cache + "/Orbhold.ncd", std::ios::binary);
    std::string error;
    if (!in || !cards.ReadCardData(in, &error)) {
        std::cerr << cache << "/Orbhold.ncd: " << error << "\n";
        return false;
    }
    const std::string costs = cache + "/Orbhold.nsc";
    cards.SetCostsRequestFactory([costs] { return std::make_unique<CCachedCostsRequest>(costs); });
    const bool loaded = cards.LoadSpellCosts(std::string(), std::string(), 0);
    cards.SetCostsRequestFactory({});
    if (!loaded)
        std::cerr << costs << ": the spell costs cannot be read\n";
    return loaded;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: orb_sampledecks <home> <sample collections> <sample decks>\n";
        return 2;
    }
    const std::string home = argv[1];
    // The card sets take part as they do in the program.
    AnnounceLocalPowers();
    if (!LoadCards(home + "/Cache"))
        return 1;
    // Card id to count, in card order, as the account store keeps them.
    std::map<std::string, std::map<int, int>> collections;
    for (const auto& row : ReadTable(argv[2], false)) {
        int id = 0, count = 0;
        if (row.size() != 3 || !IsSafeFileNamePart(row[0]) || !ReadCount(row[1], id) ||
            !ReadCount(row[2], count)) {
            std::cerr << argv[2] << ": a line is not <login> <card id> <count>\n";
            return 1;
        }
        std::map<int, int>& owned = collections[row[0]];
        if (count == 0)
            owned.erase(id);
        else
            owned[id] = count;
    }
    for (const auto& [login, cards] : collections) {
        std::ofstream out(home + "/Cache/" + login + ".dacl", std::ios::binary | std::ios::trunc);
        out << "** collection\r\n";
        for (const auto& [id, count] : cards)
            out << id << "," << count << "\r\n";
        if (!(out << "**\r\n")) {
            std::cerr << "cannot write the collection of " << login << "\n";
            return 1;
        }
    }
    for (const auto& row : ReadTable(argv[3], true)) {
        if (row.size() != 2 || !collections.count(row[0]) || !IsSafeFileNamePart(row[1])) {
            std::cerr << argv[3] << ": a line is not <sample login> <deck name>\n";
            return 1;
        }
        CCardCollection owned;
        for (const auto& [id, count] : collections[row[0]])
            owned.SetQuantity(id, static_cast<uint32_t>(count));
        CCardCollection deck('O');
        if (!CCardCollection::BuildDeckForDominantHouse(owned, deck)) {
            std::cerr << row[0] << ": the collection makes no playable deck\n";
            return 1;
        }
        deck.SetName(row[1]);
        const std::string folder = home + "/Decks/" + row[0];
        fs::create_directories(folder);
        if (!WriteCollectionFile(folder + "/" + row[1] + ".dck", deck)) {
            std::cerr << "cannot write " << folder << "/" << row[1] << ".dck\n";
            return 1;
        }
        std::cout << row[0] << ": " << row[1] << ".dck, house " << deck.GetHouse() << ", "
                  << deck.TotalQuantity() << " cards\n";
    }
    return 0;
}
