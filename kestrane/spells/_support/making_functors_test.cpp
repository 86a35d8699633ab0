// The making cards' functors: the price-cut filter, the gathering filter, the countdown restart and the
// paired recruit makers.
#include "kestrane/spells/_support/making_functors.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/create_facade.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_functor/functors.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/hel_mind_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/recruit_groups.h"
#include "kestrane/spells/_support/structure_entry_layers.h"
#include "kestrane/spells/register_spells.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/scost/spell_cost.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"
#include "orbhold/selements/minions.h"

namespace {

constexpr int kMakingCostCardId = 9120;

// The house goes in first, then each listed kind is set on the same record. With an empty list the
// record stays as SetForHouse left it, which the empty-cost row expects to ask for neither Order
// nor Will.
CSpellCost MakingTestCost(int house, std::initializer_list<std::pair<ManaType, int>> amounts) {
    CSpellCost cost;
    cost.SetForHouse(house, 0, 0, -1);
    for (const auto& [kind, amount] : amounts)
        cost.SetCost(kind, amount);
    return cost;
}

// Making pays in Order and Will: only other houses' spells that ask for one of those are cut.
TEST(SharesHouseCost, OtherHousesSpellsThatAskForTheHousesManaPass) {
    // The rows below are built on Order and Will being Making's two kinds, so the test stops here
    // if that pairing changes.
    ASSERT_EQ(GetHouseManaMask(kHouseMaking), kManaOrder | kManaWill);
    const struct {
        const char* what;
        CSpellCost cost;
        bool passes;
    } cases[] = {
        {"a Making spell in Order", MakingTestCost(kHouseMaking, {{kManaOrder, 2}}), false},
        {"a Making spell in other kinds", MakingTestCost(kHouseMaking, {{kManaStrife, 1}}), false},
        {"a Life spell with Order", MakingTestCost(kHouseLife, {{kManaOrder, 1}, {kManaClarity, 2}}), true},
        {"a Death spell with Will", MakingTestCost(kHouseDeath, {{kManaWill, 3}}), true},
        {"a Death spell wholly elsewhere", MakingTestCost(kHouseDeath, {{kManaStrife, 1}, {kManaMystery, 1}}),
         false},
        {"a Life spell whose Order is negative", MakingTestCost(kHouseLife, {{kManaOrder, -1}}), false},
        {"an empty cost", MakingTestCost(kHouseLife, {}), false},
    };
    CTestWorld world;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TCountedRef<CSpell> spell(new CTestMinionSpell(world.Red(), 77, nullptr));
        // The row's house reaches the filter only through this record, as every spell here is
        // built alike. The first row's 2 Order does meet Making's mana mask, so it is the house
        // check alone that turns it down; the Death spell in Strife and Mystery passes the house
        // check and fails on the mask.
        spell->SetCost(c.cost);
        EXPECT_EQ(TSharesHouseCost<kHouseMakingBit>()(spell.Get()), c.passes);
    }
    EXPECT_FALSE(TSharesHouseCost<kHouseMakingBit>()(nullptr));
}

// A card in hand carries no cost record of its own: its card's cost is the one looked at.
TEST(SharesHouseCost, ASpellWithoutItsOwnRecordIsJudgedByItsCard) {
    CTestWorld world;
    world.DefineCard(kMakingCostCardId, "Cost Card");
    // Held by reference, so that each later assignment changes the card itself and the one spell
    // below can be judged under two costs.
    CSpellCost& cardCost = GetCardManager().GetOrAddCardData(kMakingCostCardId).cost;
    // SetCost is not called on this spell; giving it a record would hide the card's cost and make
    // both checks meaningless.
    TCountedRef<CSpell> spell(new CTestMinionSpell(world.Red(), kMakingCostCardId, nullptr));
    cardCost = MakingTestCost(kHouseLife, {{kManaWill, 1}});
    EXPECT_TRUE(TSharesHouseCost<kHouseMakingBit>()(spell.Get()));
    // Still 1 Will, so only the change of house from Life to Making can turn the answer to false.
    cardCost = MakingTestCost(kHouseMaking, {{kManaWill, 1}});
    EXPECT_FALSE(TSharesHouseCost<kHouseMakingBit>()(spell.Get()));
    // The card data is reached through GetCardManager() and not through the world, so the cost is
    // emptied again before the test ends.
    cardCost = CSpellCost();
}

TEST(CostHouse, AnswersTheHouseOfTheRecordNotOfTheSpell) {
    CTestWorld world;
    TCountedRef<CSpell> spell(new CTestMinionSpell(world.Red(), 77, nullptr));
    // The spell's record says Life and the cost handed over says Death, so an answer taken from
    // the wrong one would show.
    spell->SetCost(MakingTestCost(kHouseLife, {{kManaOrder, 1}}));
    const CSpellCost cost = MakingTestCost(kHouseDeath, {{kManaStrife, 1}});
    EXPECT_EQ(SCostHouse()(spell.Get(), cost), kHouseDeath);
    EXPECT_EQ(SCostHouse()(spell.Get(), &cost), kHouseDeath);
    // With a null cost there is no house to read, and the pointer overload answers 0 without going
    // on to the reference one.
    EXPECT_EQ(SCostHouse()(spell.Get(), static_cast<const CSpellCost*>(nullptr)), kHouseNone);
}

constexpr int kMarkHelperId = 9121;

// Flag 0 gathers the living minions without the spell, any other flag those with it.
TEST(CrHasSpell, TheGathererSkipsOrTakesTheMinionsThatCarryTheSpell) {
    SGameSpellsScope spells;
    CTestWorld world;
    CGroup* group = world.PlaceRecruits(0, {5, 5}, 4);
    std::vector<YDCreature*> minions;
    for (YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext())
        minions.push_back(m);
    // The indexes 0 to 3 used below need all four minions.
    ASSERT_EQ(minions.size(), 4u);
    for (int i : {0, 2})
        ASSERT_NE(CastSpellOnMinion(new CTestMinionSpell(world.Red(), kMarkHelperId, nullptr), minions[i],
                                    nullptr, 0),
                  nullptr);
    // Minion 3 carries no mark, so the filter with flag 0 would accept it. It is missing from the
    // first list only because the gatherer itself passes over dying minions.
    minions[3]->SetDying();
    TCountedRef<CSpell> gatherer(new CTestMinionSpell(world.Red(), 78, nullptr));

    // Minions 0 and 2 are marked and 3 is dying, which leaves minion 1 alone for flag 0; flag 1
    // below takes 0 and 2 from the same square.
    TGatherMinions<SGroupAlways, TCrHasSpell<kMarkHelperId, 0>> without(gatherer.Get());
    without.ApplyToSquare(world.Square(5, 5));
    EXPECT_EQ(without.GetCandidates().minions, (std::vector<YDCreature*>{minions[1]}));

    TGatherMinions<SGroupAlways, TCrHasSpell<kMarkHelperId, 1>> with(gatherer.Get());
    with.ApplyToSquare(world.Square(5, 5));
    EXPECT_EQ(with.GetCandidates().minions, (std::vector<YDCreature*>{minions[0], minions[2]}));
}

using CRestartingWatch =
    THelper<9122, 0,
            TFinite2<4, TOnEnterStructure<TSGQSetDuration<10>,
                                          ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>>;

// Reaching a keep or town sets the countdown to 10 whatever it was, above 10 too; other squares leave it.
TEST(SGQSetDuration, ReachingAStructureRestartsTheCountdown) {
    SGameSpellsScope spells;
    CTestWorld world;
    CGroup* group = world.PlaceRecruits(0, {5, 5}, 1);
    CSpell* watch = CastSpellOnMinion(new CRestartingWatch(world.Red()), group->GetFirstMinion(), nullptr, 0);
    ASSERT_NE(watch, nullptr);
    // The town belongs to the other player than the group, so the restart is shown not to depend
    // on owning the structure.
    world.BuildStructure(1, {7, 7}, kStructureTown);
    // 3 and 1 have to rise, 10 has to stay and 15 has to fall, which tells setting the countdown
    // apart from adding to it or only raising it.
    for (const int before : {3, 1, 10, 15}) {
        SCOPED_TRACE(before);
        // Each round leaves the countdown at 10, so the starting value is put back before the next
        // check.
        watch->SetRemainingTurns(before);
        group->RaiseEventWithGroupSquare(ON_MOVE, group, world.Square(5, 6));
        EXPECT_EQ(watch->GetRemainingTurns(), before);
        group->RaiseEventWithGroupSquare(ON_MOVE, group, world.Square(7, 7));
        EXPECT_EQ(watch->GetRemainingTurns(), 10);
    }
}

// Recruit makers that count their calls and answer as told.
template <bool kAnswer> struct TCountingMaker {
    // TGriAnd builds its makers anew for each call, so a count kept in the object would be lost.
    // Being static, it is shared by all makers with the same answer.
    static int calls;
    bool operator()(CGroup*, int) const {
        ++calls;
        return kAnswer;
    }
};
template <bool kAnswer> int TCountingMaker<kAnswer>::calls = 0;

TEST(GriAnd, TheSecondRunsOnlyWhenTheFirstSucceeded) {
    using CMade = TCountingMaker<true>;
    using CFailed = TCountingMaker<false>;
    // The counts outlast any one maker, and the exact totals below hold only from 0.
    CMade::calls = CFailed::calls = 0;
    // The null group is fine here because the counting makers never look at it. Both places hold
    // the same type, so this one call adds 2 to its count.
    EXPECT_TRUE((TGriAnd<CMade, CMade>()(nullptr, 0)));
    EXPECT_EQ(CMade::calls, 2);
    EXPECT_FALSE((TGriAnd<CFailed, CMade>()(nullptr, 0)));
    EXPECT_EQ(CMade::calls, 2) << "the second never ran";
    EXPECT_FALSE((TGriAnd<CMade, CFailed>()(nullptr, 0)));
    EXPECT_EQ(CMade::calls, 3);
    // One failed call came from the first place and one from the second, while the successful
    // maker went from 2 to 3 in the last pair.
    EXPECT_EQ(CFailed::calls, 2);
}

using CFourAndFour = TGriAnd<TCreateFixedRecruits<4, kHouseHopeBit, kClassSwordsman>,
                             TCreateFixedRecruits<4, kHouseHopeBit, kClassArcher>>;

// Lists the kinds in the group's own order, so the comparisons below check the order of making as
// well as the numbers.
std::vector<int> MakingTestKinds(const CGroup* group) {
    std::vector<int> kinds;
    for (YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext())
        kinds.push_back(m->GetMinionType());
    return kinds;
}

// Four swordsmen, then four archers; a group that fills up keeps what was made and gets no archer.
TEST(GriAnd, FourSwordsmenThenFourArchersOrWhatFits) {
    SGameSpellsScope spells;
    CTestWorld world;
    CGroup* fresh = CreateGroup(world.Neutral(), world.Square(3, 3));
    ASSERT_NE(fresh, nullptr);
    // The count passed is 0 and four of each kind still appear: the number made comes from the
    // makers' template argument.
    EXPECT_TRUE(CFourAndFour()(fresh, 0));
    const int s = kMinionSwordsman;
    const int a = kMinionArcher;
    EXPECT_EQ(MakingTestKinds(fresh), (std::vector<int>{s, s, s, s, a, a, a, a}));

    // Six swordsmen already stand here and the group ends at eight, so the first maker adds only 2
    // of its 4 and reports failure. That keeps the archer maker from running, and the 2 already
    // made are not taken back.
    CGroup* crowded = world.PlaceRecruits(0, {6, 3}, 6);
    EXPECT_FALSE(CFourAndFour()(crowded, 0));
    EXPECT_EQ(MakingTestKinds(crowded), (std::vector<int>(8, s)));
}

} // namespace
