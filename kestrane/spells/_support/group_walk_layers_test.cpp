// The commence walk, the casting on damage and the house count on small chains.
#include "kestrane/spells/_support/group_walk_layers.h"

#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/minion_dispel.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/houses.h"

namespace group_walk_test {

// The walk takes its functor as a type, so the test has no instance to read from. The tally is
// therefore static, and it outlives each spell and world.
struct SCountWalked {
    static int calls;
    void operator()(YDCreature*) const { ++calls; }
};
int SCountWalked::calls = 0;

// The flag is a template argument, so the two settings give two distinct spell classes, and the
// test has to choose between them at run time.
template <int kShowCard>
using PCommenceWalk = THelper<
    4993, 0,
    TIterGroupOnCommence<SCountWalked, kShowCard, ESpell<CSpell, kSpellTypeAlteration, kTargetSquare>>>;

template <int kShowCard> class CCommenceWalk final : public PCommenceWalk<kShowCard> {
public:
    using PCommenceWalk<kShowCard>::PCommenceWalk;
    // Records the order of the walk. The functor runs apart from this hook, so the list and the
    // static tally are checked separately.
    void OnSweptMinion(YDCreature* minion) override { walked.push_back(minion); }
    std::vector<YDCreature*> walked;
};

// Each turn's start walks the living minions of whoever's group stands on the square then; the card shows
// once per walk only when asked, even over an empty square.
TEST(IterGroupOnCommence, WalksTheLivingMinionsOfTheSquaresGroup) {
    for (const bool showCard : {false, true}) {
        SCOPED_TRACE(showCard);
        SGameSpellsScope spells;
        CTestWorld world;
        CSpell* made = showCard ? static_cast<CSpell*>(new CCommenceWalk<1>(world.Red()))
                                : static_cast<CSpell*>(new CCommenceWalk<0>(world.Red()));
        TCountedRef<CSpell> walk(CastSpellOnSquare(made, world.Square(5, 5), nullptr, 0));
        ASSERT_TRUE(walk);
        // Returns a reference, so each call sees the list as it stands after the latest walk. The
        // two classes share no type that declares the list, hence the cast to one and then the
        // other.
        auto walked = [&]() -> std::vector<YDCreature*>& {
            if (auto* shown = dynamic_cast<CCommenceWalk<1>*>(walk.Get()))
                return shown->walked;
            return dynamic_cast<CCommenceWalk<0>*>(walk.Get())->walked;
        };
        // The tally carries over from the previous pass of the loop, so it starts again here.
        SCountWalked::calls = 0;
        // The presenter's count keeps running, so each check compares it with a value taken just
        // before the walk.
        int cards = world.Presenter().Count("ShowSpellCard");
        walk->OnCommencePhase();
        EXPECT_TRUE(walked().empty());
        EXPECT_EQ(world.Presenter().Count("ShowSpellCard") - cards, showCard ? 1 : 0);
        // Placed only after the cast and owned by the other player: the group is looked up at each
        // turn's start, and its owner does not matter.
        CGroup* g = world.PlaceGroup(1, {5, 5}, {Swordsman(), Archer(), Swordsman()});
        YDCreature* dying = g->GetFirstMinion()->GetNext();
        // The middle minion stays linked in the group while dying, so the walk has to step over it
        // and still reach the third.
        dying->SetDying();
        cards = world.Presenter().Count("ShowSpellCard");
        walk->OnCommencePhase();
        EXPECT_EQ(walked(), (std::vector<YDCreature*>{g->GetFirstMinion(), dying->GetNext()}));
        EXPECT_EQ(SCountWalked::calls, 2);
        EXPECT_EQ(world.Presenter().Count("ShowSpellCard") - cards, showCard ? 1 : 0);
    }
}

using CMark = THelper<4994, 0, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>;
struct SMakeMark {
    CSpell* operator()(CPlayer* player) const { return new CMark(player); }
};

// The chain below hears each blow: whether the victim already had the mark then.
class CHearsBlows : public ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion> {
public:
    using ESpell::ESpell;
    // The mark is looked up at the moment of the call, so a 1 proves that the cast came before the
    // chain was told. A null victim is recorded as 0.
    void OnDealDamage(YDCreature* victim, int) override {
        heard.push_back(victim && victim->FindSpell(CMark::kId) ? 1 : 0);
    }
    std::vector<int> heard;
};

using CMarker = THelper<
    4995, 0,
    TCastOnDealDamage<TMinionHouse<kHouseMakingBit, kClassAnyRecruit>, SCastAlways, SMakeMark, CHearsBlows>>;

// An accepted victim is marked before the chain hears the blow; a refused one, or none, only is heard.
TEST(CastOnDealDamage, MarksAcceptedVictimsBeforeTheChainHears) {
    SGameSpellsScope spells;
    CTestWorld world;
    YDCreature* dealer = world.PlaceGroup(0, {5, 5}, {Monster(2, 10)})->GetFirstMinion();
    auto* marker = static_cast<CMarker*>(CastSpellOnMinion(new CMarker(world.Red()), dealer, nullptr, 0));
    ASSERT_NE(marker, nullptr);
    // One victim per outcome: a recruit of the wanted house, a recruit of another house, and a
    // monster, which is no recruit.
    CGroup* victims =
        world.PlaceGroup(1, {5, 6}, {Swordsman(kHouseMakingBit), Archer(kHouseLifeBit), Monster(2, 10)});
    // The amount is 0 on purpose: the layer casts without looking at how much damage was dealt.
    for (YDCreature* m = victims->GetFirstMinion(); m; m = m->GetNext())
        dealer->RaiseEventWithMinionNumber(ON_DEAL_DAMAGE, m, 0);
    marker->OnDealDamage(nullptr, 1);
    // One entry per blow in order: the marked swordsman gives 1, then the archer, the monster and
    // the null victim give 0 each.
    EXPECT_EQ(marker->heard, (std::vector<int>{1, 0, 0, 0}));
    EXPECT_NE(victims->GetFirstMinion()->FindSpell(CMark::kId), nullptr);
    EXPECT_EQ(victims->GetFirstMinion()->GetNext()->FindSpell(CMark::kId), nullptr);
    EXPECT_EQ(marker->GetController(), world.Red());
}

// Distinct houses of the first minion whatever its state and of the living ones after it.
TEST(CountGroupNations, CountsTheHousesOfTheLiving) {
    SGameSpellsScope spells;
    CTestWorld world;
    CGroup* g = world.PlaceGroup(0, {5, 5},
                                 {Swordsman(kHouseLifeBit), Swordsman(kHouseLifeBit), Archer(kHouseWarBit)});
    // The house bits are merged, so Life, Life and War leave two bits set.
    EXPECT_EQ(CountGroupNations(g), 2);
    g->GetFirstMinion()->GetNext()->GetNext()->SetDying();
    EXPECT_EQ(CountGroupNations(g), 1);
    CGroup* h = world.PlaceGroup(0, {6, 6}, {Swordsman(kHouseDeathBit), Swordsman(kHouseLifeBit)});
    h->GetFirstMinion()->SetDying();
    // The first minion's house is taken without a check that it lives, so dying Death and living
    // Life still make 2.
    EXPECT_EQ(CountGroupNations(h), 2);
    EXPECT_EQ(CountGroupNations(nullptr), 0);
    // Starts at 1 so that a functor that overwrote the value instead of adding to it would show.
    // Without a spell there is no group, and 0 is added.
    int value = 1;
    SCountNations()(nullptr, value);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(DispelMinionSpells(nullptr, nullptr, 1), 0);
}

} // namespace group_walk_test
