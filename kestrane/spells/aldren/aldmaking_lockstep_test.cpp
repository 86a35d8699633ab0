// Seeded two-kernel games whose players cast only the making, mind and nature cards: both kernels must agree
// after every turn (summoned groups, floods, recruits, hops, owners, sayings), and the cards must actually be
// cast.
#include <gtest/gtest.h>

#include <vector>

#include "kestrane/headless/lockstep_cards.h"
#include "kestrane/spells/aldren/card_lockstep_testing.h"

namespace {

const std::vector<int> kMaking = {42, 345, 348, 50, 17, 153, 704, 133, 39, 85, 93, 350, 164, 295, 106};
const std::vector<int> kMind = {126, 33,  324, 20,  19,  697, 166, 310, 135,
                                120, 134, 170, 123, 149, 694, 59,  317};
const std::vector<int> kNature = {684, 10, 9, 25, 89, 77, 130, 209, 87, 294, 75, 36, 208, 69, 83, 342, 676};

TEST(AldrenLockstep, GamesOfMakingMindAndNatureStayInStep) {
    std::vector<int> both = kMaking;
    both.insert(both.end(), kNature.begin(), kNature.end());
    std::vector<int> all = both;
    all.insert(all.end(), kMind.begin(), kMind.end());
    const SDeckGame cases[] = {{"making", kMaking, 3},  {"making", kMaking, 17}, {"nature", kNature, 8},
                               {"nature", kNature, 29}, {"both", both, 41},      {"both", both, 77},
                               {"mind", kMind, 5},      {"mind", kMind, 53},     {"all three", all, 101},
                               {"all three", all, 202}};
    RegisterLockstepCards(); // once per process, before the scope that puts the registries back
    for (const SDeckGame& c : cases)
        ExpectDeckGameInStep(c);
}

} // namespace
