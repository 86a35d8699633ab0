// Seeded two-kernel games whose players cast only the card set's cards: both kernels must agree after every
// turn, and the cards must actually be cast.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "kestrane/headless/lockstep_cards.h"
#include "kestrane/spells/aldren/card_lockstep_testing.h"

namespace {

// The cards of the files that a player can order (the drivers pick targets by the target type).
const std::vector<int> kAbomination = {114, 12, 160, 11, 80, 117, 171, 172, 325, 124, 352, 155, 104, 707};
const std::vector<int> kBody = {688, 687, 212, 98, 314, 312, 356, 141, 79, 6, 146, 187, 44, 163};
const std::vector<int> kDeath = {333, 97, 691, 136, 15, 137, 176, 167, 109, 41, 690, 24, 701, 692};
const std::vector<int> kDespair = {37, 71, 72, 55, 686, 132, 185, 14, 297, 40, 712, 100, 60, 82, 121};

std::vector<int> Joined(std::initializer_list<const std::vector<int>*> files) {
    std::vector<int> deck;
    for (const std::vector<int>* file : files)
        deck.insert(deck.end(), file->begin(), file->end());
    return deck;
}

TEST(AldrenLockstep, GamesOfTheCardSetStayInStep) {
    const std::vector<int> both = Joined({&kAbomination, &kBody});
    const std::vector<int> grim = Joined({&kDeath, &kDespair});
    const std::vector<int> all = Joined({&kAbomination, &kBody, &kDeath, &kDespair});
    const SDeckGame cases[] = {{"abomination", kAbomination, 5},
                               {"body", kBody, 11},
                               {"both", both, 23},
                               {"both", both, 99},
                               {"death", kDeath, 7},
                               {"despair", kDespair, 13},
                               {"death and despair", grim, 31},
                               {"death and despair", grim, 64},
                               {"all four files", all, 42}};
    RegisterLockstepCards(); // once per process, before the scope that puts the registries back
    for (const SDeckGame& c : cases)
        ExpectDeckGameInStep(c);
}

} // namespace
