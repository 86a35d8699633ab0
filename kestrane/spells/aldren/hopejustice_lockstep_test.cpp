// Seeded two-kernel games whose players cast the hope and justice cards: both kernels must agree after every
// turn, and the cards must actually be cast.
#include <gtest/gtest.h>

#include <vector>

#include "kestrane/headless/lockstep_cards.h"
#include "kestrane/spells/aldren/card_lockstep_testing.h"

namespace {

const std::vector<int> kHope = {154, 47, 118, 18, 306, 300, 214, 64, 90, 318, 194, 301, 110, 22, 28};
const std::vector<int> kJustice = {129, 131, 177, 359, 78, 67, 189, 23, 147, 115, 702, 34, 122, 296};

TEST(HopeJusticeLockstep, GamesOfTheTwoFilesStayInStep) {
    std::vector<int> both = kHope;
    both.insert(both.end(), kJustice.begin(), kJustice.end());
    const SDeckGame cases[] = {{"hope", kHope, 3},        {"hope", kHope, 17}, {"justice", kJustice, 8},
                               {"justice", kJustice, 29}, {"both", both, 41},  {"both", both, 77}};
    RegisterLockstepCards(); // once per process, before the scope that puts the registries back
    for (const SDeckGame& c : cases)
        ExpectDeckGameInStep(c);
}

} // namespace
