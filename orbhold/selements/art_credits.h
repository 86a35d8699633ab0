// The card-art credits: one row per artist (a contact address, the display name, the display name in
// capitals) and the map from card id to a row. The rows are game data; the program registers those it has.
#pragma once

#include <map>
#include <string>
#include <vector>

struct SCardArtCredit {
    std::string contact;
    std::string name;
    std::string nameInCapitals;
};

// Replaces the table and the map (card id -> row index).
void RegisterCardArtCredits(std::vector<SCardArtCredit> rows, std::map<int, size_t> cardToRow);
// The artist of the card, or null when the credits name none.
const SCardArtCredit* FindCardArtCredit(int cardId);
