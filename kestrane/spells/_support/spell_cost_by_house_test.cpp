// Spells in play that change what the chosen player's hand costs in the two mana kinds of a house, on that
// player's client only.
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/player.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/spell_cost_by_house.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/scost/spell_cost.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"

namespace {

// One more of the first kind of the priced spell's controller's house, on the opponent's client, for the
// spells whose own cost asks for that kind.
using HDearerPrimary =
    THelper<4941, 0,
            TAlterSpellCostIf<kChooseControllerOpponent, 1, 0, SOwnerHouse, SSpHasPrimary,
                              ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>;

struct SEverySpellForCostTest {
    bool operator()(const CSpell*) const { return true; }
};
// One less of each kind, on the controller's own client, for every spell.
using HCheaperBoth =
    THelper<4943, 0,
            TAlterSpellCostIf<kChooseController, -1, -1, SOwnerHouse, SEverySpellForCostTest,
                              ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>;
// One more of the first kind, for every spell; never switched on by itself.
using HPlainDearer = THelper<4944, 0,
                             TAltersSpellCost<kChooseController, 1, 0, SOwnerHouse,
                                              ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>;

struct SHouseCostWorld {
    SGameSpellsScope spells;
    CTestWorld world;
    CGroup* redGroup;

    explicit SHouseCostWorld(bool localIsRed)
        : world(localIsRed), redGroup(world.PlaceRecruits(0, {5, 5}, 2)) {
        world.Red()->SetHouse(kHouseDespair);
        world.Blue()->SetHouse(kHouseMind);
    }
    // A card in the player's hand with its own cost in the player's house.
    TCountedRef<CSpell> HandCard(CPlayer* owner, int first, int second) {
        TCountedRef<CSpell> card(new CTestSquareSpell(owner, 4945, nullptr));
        CSpellCost cost;
        cost.SetForHouse(owner->GetHouse(), first, second, 0);
        card->SetCost(cost);
        card->SetState(kSpellInHand);
        return card;
    }
    template <class Spell> TCountedRef<CSpell> CastOnRed(CPlayer* caster) {
        return TCountedRef<CSpell>(
            CastSpellOnMinion(new Spell(caster), redGroup->GetFirstMinion(), nullptr, 0));
    }
    static std::vector<int> Pair(CSpell* card) {
        const CSpellCost cost = card->GetCurrentCost();
        return {cost.GetCost(kHouseFirstMana), cost.GetCost(kHouseSecondMana)};
    }
};

// Red's card raises blue's spells that ask for blue's first kind, and only on blue's client.
TEST(SpellCostByHouse, TheOpponentsPrimaryCostsOneMoreOnItsClientOnly) {
    struct SCase {
        const char* name;
        bool localIsRed;
        int first, second;
        std::vector<int> whileInPlay;
    } cases[] = {
        {"blue's client, first kind asked", false, 2, 1, {3, 1}},
        {"blue's client, second kind only", false, 0, 2, {0, 2}},
        {"red's client", true, 2, 1, {2, 1}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SHouseCostWorld w(c.localIsRed);
        TCountedRef<CSpell> blueCard = w.HandCard(w.world.Blue(), c.first, c.second);
        TCountedRef<CSpell> redCard = w.HandCard(w.world.Red(), 2, 0);
        TCountedRef<CSpell> dearer = w.CastOnRed<HDearerPrimary>(w.world.Red());
        ASSERT_TRUE(dearer);
        EXPECT_EQ(SHouseCostWorld::Pair(blueCard.Get()), c.whileInPlay);
        if (c.localIsRed) {
            EXPECT_EQ(SHouseCostWorld::Pair(redCard.Get()), (std::vector<int>{2, 0}))
                << "the caster's own hand";
        }
        dearer->Dispel();
        EXPECT_EQ(SHouseCostWorld::Pair(blueCard.Get()), (std::vector<int>{c.first, c.second}));
    }
}

// Blue's own spell adds the first kind before red's filter looks: the filter reads the card's own cost.
TEST(SpellCostByHouse, TheFilterReadsTheSpellsOwnCost) {
    SHouseCostWorld w(false);
    TCountedRef<CSpell> blueCard = w.HandCard(w.world.Blue(), 0, 2);
    TCountedRef<CSpell> plain = w.CastOnRed<HPlainDearer>(w.world.Blue());
    ASSERT_TRUE(plain);
    static_cast<HPlainDearer*>(plain.Get())->SetActive(true);
    TCountedRef<CSpell> dearer = w.CastOnRed<HDearerPrimary>(w.world.Red());
    ASSERT_TRUE(dearer);
    EXPECT_EQ(SHouseCostWorld::Pair(blueCard.Get()), (std::vector<int>{1, 2}));
}

TEST(SpellCostByHouse, TwoCardsAddTwiceAndNoKindGoesBelowNothing) {
    SHouseCostWorld w(false);
    TCountedRef<CSpell> blueCard = w.HandCard(w.world.Blue(), 2, 0);
    ASSERT_TRUE(w.CastOnRed<HDearerPrimary>(w.world.Red()));
    ASSERT_TRUE(w.CastOnRed<HDearerPrimary>(w.world.Red()));
    EXPECT_EQ(SHouseCostWorld::Pair(blueCard.Get()), (std::vector<int>{4, 0}));
    // Blue's own card takes one of each kind away: the second kind stays at 0.
    ASSERT_TRUE(w.CastOnRed<HCheaperBoth>(w.world.Blue()));
    EXPECT_EQ(SHouseCostWorld::Pair(blueCard.Get()), (std::vector<int>{3, 0}));
    const CSpellCost cost = blueCard->GetCurrentCost();
    for (ManaType mana = kManaOrder; mana <= kManaWorld; mana <<= 1)
        EXPECT_GE(cost.GetRawCost(mana), 0) << mana;
}

// The hand is redrawn when the change goes on and off on the chosen client, not again for a second switch,
// and never on the other client.
TEST(SpellCostByHouse, TheHandIsRedrawnOnlyWhenTheChangeSwitches) {
    struct SCase {
        const char* name;
        bool localIsRed;
        int redraws;
    } cases[] = {{"blue's client", false, 1}, {"red's client", true, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SHouseCostWorld w(c.localIsRed);
        w.world.Presenter().ClearCalls();
        TCountedRef<CSpell> dearer = w.CastOnRed<HDearerPrimary>(w.world.Red());
        ASSERT_TRUE(dearer);
        EXPECT_EQ(w.world.Presenter().Count("RefreshWholeHand"), c.redraws);
        dearer->Activate();
        EXPECT_EQ(w.world.Presenter().Count("RefreshWholeHand"), c.redraws);
        dearer->Dispel();
        EXPECT_EQ(w.world.Presenter().Count("RefreshWholeHand"), 2 * c.redraws);
    }
}

TEST(SpellCostByHouse, TheFunctorsReadTheController) {
    SHouseCostWorld w(true);
    TCountedRef<CSpell> blueCard = w.HandCard(w.world.Blue(), 1, 0);
    EXPECT_EQ(SOwnerHouse()(blueCard.Get(), nullptr), kHouseMind);
    EXPECT_TRUE(SSpHasPrimary()(blueCard.Get()));
    EXPECT_TRUE(SSpHasPrimary::HasMana(blueCard.Get(), GetHouseManaPair(kHouseMind).first));
    EXPECT_FALSE(SSpHasPrimary::HasMana(blueCard.Get(), GetHouseManaPair(kHouseMind).second));
    blueCard->SetController(nullptr);
    EXPECT_EQ(SOwnerHouse()(blueCard.Get(), nullptr), kHouseNone);
    EXPECT_FALSE(SSpHasPrimary()(blueCard.Get()));
}

} // namespace
