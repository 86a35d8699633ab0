/*
 * Looks up a card's stat changes in a constant table whose row 0 doubles as the answer for
 * unlisted cards.
 */
#include "kestrane/entities/were_forms.h"

#include <map>

const CritterStats& GetWereFormStats(int cardId) {
    // card id, {melee, missile, hit points, armor, attacks, level, house}
    static const std::map<int, CritterStats> table = {{0, {0, 0, 0, 0, 0, 0, 0}},
                                                      {448, {1, 0, 0, -1, 1, -1, 0}},
                                                      {814, {0, 1, 0, 0, 0, 0, 0}},
                                                      {815, {2, 0, 0, -1, 0, 0, 0}},
                                                      {816, {0, 0, 0, 0, 0, 1, 0}}};
    const auto row = table.find(cardId);
    // Row 0 must stay in the table, as at() throws on a missing key; the static table keeps the
    // returned reference valid.
    return row != table.end() ? row->second : table.at(0);
}
