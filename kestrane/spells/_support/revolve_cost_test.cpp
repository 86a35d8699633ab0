/*
 * Checks costs that climb by one and wrap, first on single cards by calling UpdateCostInHand
 * directly, then on a hand driven through BeginTurn. The revolving probes use the range 1 to 10.
 * Costs are written as lists of six amounts, which CostOf turns into a cost and AmountsOf reads
 * back for comparison.
 */
#include "kestrane/spells/_support/revolve_cost.h"

#include <gtest/gtest.h>

#include <vector>

#include "kestrane/entities/player.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/scost/spell_cost.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/spell_types.h"

namespace {

constexpr int kRevolvingProbe = 9805;
constexpr int kLastingProbe = 9830;
constexpr int kPlainProbe = 9806;

class SRevolvingProbe final
    : public TRevolveCost<1, 10, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>> {
public:
    using TRevolveCost::TRevolveCost;
    int GetId() const override { return kRevolvingProbe; }
};

class SLastingProbe final
    : public TFiniteRevolveCost<1, 10, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>> {
public:
    using TFiniteRevolveCost::TFiniteRevolveCost;
    int GetId() const override { return kLastingProbe; }
};

class SPlainProbe final : public ESpell<CSpell, kSpellTypeConjuration, kTargetWorld> {
public:
    using ESpell::ESpell;
    int GetId() const override { return kPlainProbe; }
};

// The six kinds' amounts in mana-bit order, in the house Nature.
CSpellCost CostOf(const std::vector<int>& amounts) {
    CSpellCost cost;
    cost.SetHouse(kHouseNature);
    int bit = 1;
    // Each place in the list moves the bit one to the left: {0, 9} puts 0 on bit 1 and 9 on bit 2.
    // A seventh amount would land beyond bit 32, where AmountsOf stops reading.
    for (int amount : amounts) {
        cost.SetCost(bit, amount);
        bit <<= 1;
    }
    return cost;
}

std::vector<int> AmountsOf(const CSpellCost& cost) {
    std::vector<int> out;
    for (int bit = 1; bit <= 32; bit <<= 1)
        out.push_back(cost.GetRawCost(bit));
    return out;
}

TEST(RevolveCost, TheFirstCostedKindClimbsAndWrapsAboveTen) {
    struct SCase {
        const char* what;
        std::vector<int> before;
        bool moved;
        std::vector<int> after;
    };
    // In the third case the amounts lie on bits 1, 2 and 4, so the first costed kind is bit 4 and
    // its 4 becomes 5. In the last two no kind counts as costed: the call returns false before it
    // writes, and the -2 survives.
    const SCase cases[] = {
        {"9 becomes 10", {9, 0, 0, 0, 0, 0}, true, {10, 0, 0, 0, 0, 0}},
        {"10 wraps to 1", {10, 0, 0, 0, 0, 0}, true, {1, 0, 0, 0, 0, 0}},
        {"only the first costed kind", {0, 0, 4, 0, 0, 0}, true, {0, 0, 5, 0, 0, 0}},
        {"a second costed kind stays", {2, 3, 0, 0, 0, 0}, true, {3, 3, 0, 0, 0, 0}},
        {"no positive cost: unchanged", {0, 0, 0, 0, 0, 0}, false, {0, 0, 0, 0, 0, 0}},
        {"a negative amount is no cost", {-2, 0, 0, 0, 0, 0}, false, {-2, 0, 0, 0, 0, 0}},
    };
    CTestWorld world;
    for (const SCase& c : cases) {
        TCountedRef<CSpell> card(new SRevolvingProbe(world.Red()));
        card->SetCost(CostOf(c.before));
        EXPECT_EQ(card->UpdateCostInHand(), c.moved) << c.what;
        EXPECT_EQ(AmountsOf(card->GetCost()), c.after) << c.what;
    }
}

// The spell lasts as many turn starts as its cost adds up to when it is cast, revolved or set; a cost of 0
// still acts once.
TEST(RevolveCost, ALastingCardCountsTheCostItHasWhenCast) {
    struct SCase {
        const char* what;
        std::vector<int> set;
        int revolutions;
        int turns;
    };
    // The second case starts at 2 + 1 = 3 turns; two revolutions take the first kind to 4, and 4 +
    // 1 gives 5. With no cost the revolution returns false and the count keeps the 0 that SetCost
    // gave it.
    const SCase cases[] = {
        {"set to 3", {3, 0, 0, 0, 0, 0}, 0, 3},
        {"set to 2 and 1 of a second kind, then revolved twice", {2, 1, 0, 0, 0, 0}, 2, 5},
        {"set to 10, revolved to 1", {10, 0, 0, 0, 0, 0}, 1, 1},
        {"no cost", {0, 0, 0, 0, 0, 0}, 1, 0},
    };
    CTestWorld world;
    for (const SCase& c : cases) {
        TCountedRef<CSpell> card(new SLastingProbe(world.Red()));
        card->SetCost(CostOf(c.set));
        for (int i = 0; i < c.revolutions; ++i)
            card->UpdateCostInHand();
        EXPECT_EQ(card->GetRemainingTurns(), c.turns) << c.what;
        // The other client's copy is built from the cost the cast order carries.
        TCountedRef<CSpell> remote(new SLastingProbe(world.Blue()));
        // SetCost recounts from the total, so this one call gives the copy the same turns without
        // any revolution of its own.
        remote->SetCost(card->GetCost());
        EXPECT_EQ(remote->GetRemainingTurns(), c.turns) << c.what;
    }
}

// The commencement of the local player's turn turns the revolving cards of the local hand; the opponent's
// turn and cards without a revolving cost leave the hand as it was.
TEST(RevolveCost, TheLocalPlayersTurnTurnsTheCostsInTheLocalHand) {
    // The probes leave the registries with the test: later games deal every registered card.
    SSpellRegistryScope registry;
    // AddCardToHand names a card only by its id, so each probe's creator is registered before its
    // card is added.
    RegisterSpellCreator(kRevolvingProbe,
                         [](CPlayer* owner) -> CSpell* { return new SRevolvingProbe(owner); });
    // Declared after the registry scope, so the world is destroyed first and the probes stay
    // registered for as long as it lives.
    CTestWorld world;
    CTestKernel& kernel = world.Kernel();
    CPlayer* local = kernel.GetLocalPlayer();
    CSpell* revolving = kernel.AddCardToHand(local, kRevolvingProbe, 0);
    ASSERT_NE(revolving, nullptr);
    revolving->SetCost(CostOf({0, 9, 0, 0, 0, 0}));
    RegisterSpellCreator(kPlainProbe, [](CPlayer* owner) -> CSpell* { return new SPlainProbe(owner); });
    CSpell* plain = kernel.AddCardToHand(local, kPlainProbe, 0);
    ASSERT_NE(plain, nullptr);
    plain->SetCost(CostOf({0, 0, 0, 0, 4, 0}));

    // The index works whichever side is local: 1 when red is, otherwise 0.
    const int opponent = local == world.Red() ? 1 : 0;
    world.Player(opponent)->BeginTurn();
    EXPECT_EQ(AmountsOf(revolving->GetCost()), (std::vector<int>{0, 9, 0, 0, 0, 0}));
    // The 0 on the first bit is no cost, so the second kind revolves: 9 to 10 on this turn, then
    // 11 exceeds the high bound and gives 1 on the next.
    local->BeginTurn();
    EXPECT_EQ(AmountsOf(revolving->GetCost()), (std::vector<int>{0, 10, 0, 0, 0, 0}));
    local->BeginTurn();
    EXPECT_EQ(AmountsOf(revolving->GetCost()), (std::vector<int>{0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(AmountsOf(revolving->GetCurrentCost()), (std::vector<int>{0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(AmountsOf(plain->GetCost()), (std::vector<int>{0, 0, 0, 0, 4, 0}));
}

} // namespace
