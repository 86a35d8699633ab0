// The were-form table's rows, and the empty row of a card without one.
#include <gtest/gtest.h>

#include "kestrane/entities/were_forms.h"

namespace {

TEST(WereForms, EachCardReadsItsRow) {
    struct SCase {
        int card;
        CritterStats stats;
    } cases[] = {
        {448, {1, 0, 0, -1, 1, -1, 0}}, {814, {0, 1, 0, 0, 0, 0, 0}}, {815, {2, 0, 0, -1, 0, 0, 0}},
        {816, {0, 0, 0, 0, 0, 1, 0}},   {0, {0, 0, 0, 0, 0, 0, 0}},   {447, {0, 0, 0, 0, 0, 0, 0}}, // no row
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.card);
        EXPECT_EQ(GetWereFormStats(c.card), c.stats);
    }
}

} // namespace
