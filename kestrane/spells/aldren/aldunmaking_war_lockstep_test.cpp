// Seeded two-kernel games whose players cast the unmaking and war cards: both kernels must agree after every
// turn (the random squares, houses and cards these cards draw included), and the cards must be cast.
#include <gtest/gtest.h>

#include <vector>

#include "kestrane/headless/lockstep_cards.h"
#include "kestrane/spells/aldren/card_lockstep_testing.h"

namespace {

const std::vector<int> kUnmaking = {49, 54, 313, 293, 710, 165, 73, 706, 7, 68, 227, 225, 91, 96, 32, 4};
const std::vector<int> kWar = {56, 222, 52, 327, 116, 76, 94, 5, 105, 99, 86, 51, 344, 8, 92, 705};

TEST(UnmakingWarLockstep, GamesOfBothSpheresStayInStep) {
    std::vector<int> both = kUnmaking;
    both.insert(both.end(), kWar.begin(), kWar.end());
    const SDeckGame cases[] = {{"unmaking", kUnmaking, 3}, {"unmaking", kUnmaking, 17}, {"war", kWar, 9},
                               {"war", kWar, 40},          {"both", both, 12},          {"both", both, 77}};
    RegisterLockstepCards(); // once per process, before the scope that puts the registries back
    for (const SDeckGame& c : cases)
        ExpectDeckGameInStep(c);
}

} // namespace
