/*
 * Keeps one shared table of art credits, replaced as a whole on registration and looked up by card
 * id.
 */
#include "orbhold/selements/art_credits.h"

namespace {

struct SCredits {
    std::vector<SCardArtCredit> rows;
    std::map<int, size_t> cardToRow;
};

SCredits& Credits() {
    static SCredits credits;
    return credits;
}

} // namespace

void RegisterCardArtCredits(std::vector<SCardArtCredit> rows, std::map<int, size_t> cardToRow) {
    Credits().rows = std::move(rows);
    Credits().cardToRow = std::move(cardToRow);
}

const SCardArtCredit* FindCardArtCredit(int cardId) {
    const SCredits& c = Credits();
    const auto it = c.cardToRow.find(cardId);
    // An index beyond the rows gives null, as an unknown card does.
    return it != c.cardToRow.end() && it->second < c.rows.size() ? &c.rows[it->second] : nullptr;
}
