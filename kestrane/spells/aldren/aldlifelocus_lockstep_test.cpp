// Seeded two-kernel games whose players cast the life and locus cards: both kernels must agree after
// every turn (mana pools and the generator among what they compare), and the cards must be cast.
#include <gtest/gtest.h>

#include <vector>

#include "kestrane/headless/lockstep_cards.h"
#include "kestrane/spells/aldren/card_lockstep_testing.h"

namespace {

const std::vector<int> kLife = {681, 199, 148, 220, 30, 708, 371, 175, 13, 159, 26, 713, 223, 330, 213, 276};
const std::vector<int> kLocus = {338, 339, 340, 341, 337, 336, 224, 287, 677, 288, 673,
                                 679, 290, 289, 674, 285, 675, 286, 678, 280, 279, 281,
                                 282, 283, 284, 139, 145, 711, 190, 195, 142};

TEST(AldrenLifeLocusLockstep, GamesStayInStep) {
    std::vector<int> both = kLife;
    both.insert(both.end(), kLocus.begin(), kLocus.end());
    const SDeckGame cases[] = {{"life", kLife, 5},           {"life", kLife, 29},
                               {"locus", kLocus, 3},         {"locus", kLocus, 17},
                               {"life and locus", both, 58}, {"life and locus", both, 77}};
    RegisterLockstepCards(); // once per process, before the scope that puts the registries back
    for (const SDeckGame& c : cases)
        ExpectDeckGameInStep(c);
}

} // namespace
