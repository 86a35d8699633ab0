// A card in play once a game, damage taken away only while the spell says so, and a world child that hands
// summonings to its mother.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/spells/_base/spell_target.h"
#include "kestrane/spells/_support/card_identity.h"
#include "kestrane/spells/_support/child_funeral_layers.h"
#include "kestrane/spells/_support/hel_body_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/minion_dispel.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/spell_types.h"

namespace {

using CLoneRoot = ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>;

class CLoneCard final : public TOneInPlay<4957, CLoneRoot> {
public:
    using TOneInPlay::TOneInPlay;
    int GetId() const override { return 4957; }
};

// Of the same kind and target, but another id.
class CLoneCousin final : public CLoneRoot {
public:
    using CLoneRoot::CLoneRoot;
    int GetId() const override { return 4958; }
};

class HelBodyOneInPlay : public ::testing::Test {
protected:
    template <class T> CSpell* New(int player) {
        auto* spell = new T(w.Player(player));
        spell->SetGame(&w.Game());
        return spell;
    }
    // The marker in play on the world, if any.
    CSpell* Marker() {
        for (CSpellNode* n = w.Kernel().GetWorldTarget()->GetFirstSpellNode(true); n;
             n = n->GetNext(true, true))
            if (n->GetSpell()->GetId() == HOneInPlay::kId)
                return n->GetSpell();
        return nullptr;
    }

    CTestWorld w;
};

// While one is in play neither player may cast another, on any minion, and the marker is the reason; a
// spell of another id passes; once the first goes, the second can be cast.
TEST_F(HelBodyOneInPlay, ASecondCopyWaitsUntilTheFirstLeaves) {
    YDCreature* red = w.PlaceRecruits(0, {5, 5}, 2)->GetFirstMinion();
    YDCreature* blue = w.PlaceRecruits(1, {7, 7}, 1)->GetFirstMinion();
    ASSERT_EQ(Marker(), nullptr);
    TCountedRef<CSpell> first(CastSpellOnMinion(New<CLoneCard>(0), red, nullptr, 0));
    ASSERT_TRUE(first);
    CSpell* marker = Marker();
    ASSERT_NE(marker, nullptr);
    EXPECT_FALSE(marker->HasCard());
    EXPECT_EQ(static_cast<HOneInPlay*>(marker)->GetOneId(), 4957);
    struct SCase {
        const char* name;
        int player;
        YDCreature* on;
    } cases[] = {{"the caster, another minion", 0, red->GetNext()},
                 {"the caster, the same minion", 0, red},
                 {"the opponent", 1, blue}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        TCountedRef<CSpell> again(New<CLoneCard>(c.player));
        SCastVerdict verdict;
        EXPECT_FALSE(c.on->IC(again.Get(), 0, &verdict));
        EXPECT_LT(verdict.code, ECastVerdict::Refused);
        EXPECT_NE(verdict.text.find(marker->GetName()), std::string::npos) << verdict.text;
        EXPECT_EQ(ExecuteOnMinion(again.Get(), c.on, 0), nullptr);
        TCountedRef<CSpell> cousin(ExecuteOnMinion(New<CLoneCousin>(c.player), c.on, 0));
        EXPECT_TRUE(cousin);
    }
    first->DispelFromTarget();
    EXPECT_EQ(Marker(), nullptr);
    TCountedRef<CSpell> second(ExecuteOnMinion(New<CLoneCard>(1), blue, 0));
    ASSERT_TRUE(second);
    EXPECT_NE(Marker(), nullptr);
}

// The card stays in play when the spells of its minion are checked again; its minion's death takes the
// marker too.
TEST_F(HelBodyOneInPlay, TheCardOutlivesARecheckAndTakesItsMarkerAlong) {
    YDCreature* red = w.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion();
    TCountedRef<CSpell> first(CastSpellOnMinion(New<CLoneCard>(0), red, nullptr, 0));
    ASSERT_TRUE(first);
    TCountedRef<CSpell> cousin(CastSpellOnMinion(New<CLoneCousin>(0), red, nullptr, 0));
    ASSERT_TRUE(cousin);
    cousin->DispelFromTarget();
    DropInvalidSpells(red, nullptr);
    EXPECT_TRUE(first->IsInPlay());
    EXPECT_NE(Marker(), nullptr);
    TCountedRef<CSpell> marker(Marker());
    ASSERT_TRUE(marker);
    red->DeactivateAllSpells();
    EXPECT_TRUE(marker->IsDispelled());
    EXPECT_EQ(Marker(), nullptr);
}

// A copy of the marker guards against the same card.
TEST(HelBodyMarker, ACopyGuardsTheSameCard) {
    HOneInPlay marker(nullptr, 817);
    TCountedRef<CSpell> copy(marker.Clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(static_cast<HOneInPlay*>(copy.Get())->GetOneId(), 817);
    EXPECT_EQ(copy->GetId(), 4265);
    HOneInPlay idle(nullptr);
    EXPECT_FALSE(idle.Conflicts(&marker)) << "an unset guard forbids nothing";
}

struct SHeldWhenSet {
    bool operator()(const CSpell* spell) const { return spell && spell->GetQuantity() != 0; }
};

class CCondZero final
    : public TAlterDamageZeroIf<0, kAllHousesMask, kClassMonster, SHeldWhenSet,
                                ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>> {
public:
    using TAlterDamageZeroIf::TAlterDamageZeroIf;
    int GetId() const override { return 4959; }
};

// Monster damage goes only while the condition holds, spell damage (flag 4) never; recruits always hurt.
TEST(HelBodyDamage, MonsterDamageGoesOnlyWhileTheConditionHolds) {
    struct SCase {
        bool holds;
        bool monster;
        int flags;
        int loss;
    } cases[] = {
        {false, true, 1, 3}, {true, true, 1, 0},  {true, true, 2, 0},
        {true, true, 4, 3},  {true, false, 1, 3}, {false, false, 1, 3},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.holds << c.monster << c.flags);
        CTestWorld world;
        YDCreature* m = world.PlaceGroup(0, {5, 5}, {Swordsman(), Swordsman()})->GetFirstMinion();
        CGroup* foes = world.PlaceGroup(1, {5, 6}, {Swordsman(), Monster(3, 10)});
        YDCreature* attacker = c.monster ? foes->GetMinionAt(1) : foes->GetMinionAt(0);
        auto* spell = new CCondZero(world.Red());
        spell->SetHasCard(false);
        spell->SetQuantity(c.holds ? 1 : 0);
        ASSERT_NE(CastSpellOnMinion(spell, m, nullptr, 0), nullptr);
        const int before = m->GetHitPoints();
        m->TakeDamage_(attacker, 3, c.flags | 8);
        EXPECT_EQ(before - m->GetHitPoints(), c.loss);
    }
}

class CHearingMother;
using HHearingChild =
    THelper<4960, 0,
            TTellsMotherOnSummoning<CHearingMother, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>>;

// Counts the summonings its child hands on; at the chosen one it takes the child away from inside the call.
class CHearingMother final
    : public TOneChild<HHearingChild, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>> {
public:
    using TOneChild::TOneChild;
    int GetId() const override { return 4961; }
    void OnSummoning(CSquare* square) override {
        TOneChild::OnSummoning(square);
        squares.push_back(square);
        if (static_cast<int>(squares.size()) == stopAt)
            RemoveChild();
    }
    std::vector<CSquare*> squares;
    int stopAt = 0;
};

// Summonings anywhere, of either player, reach the mother through the world child; the mother may end the
// child from inside the call, and then hears no more.
TEST(HelBodySummoning, TheChildHandsEverySummoningToItsMother) {
    CTestWorld w;
    YDCreature* m = w.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion();
    w.PlaceGroup(1, {2, 2}, {Monster(1, 5)});
    auto* mother = new CHearingMother(w.Red());
    mother->SetHasCard(false);
    mother->stopAt = 2;
    TCountedRef<CSpell> held(CastSpellOnMinion(mother, m, nullptr, 0));
    ASSERT_TRUE(held);
    CSpell* child = mother->GetChild();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetMother(), mother);
    EXPECT_EQ(w.Kernel().GetWorldTarget()->FindSpell(HHearingChild::kId), child);
    for (CPoint cell : {CPoint{2, 2}, CPoint{8, 8}, CPoint{6, 6}})
        w.Square(cell)->RaiseEventWithSquare(ON_SUMMONING, w.Square(cell));
    EXPECT_EQ(mother->squares, (std::vector<CSquare*>{w.Square(2, 2), w.Square(8, 8)}));
    EXPECT_EQ(mother->GetChild(), nullptr);
    EXPECT_EQ(w.Kernel().GetWorldTarget()->FindSpell(HHearingChild::kId), nullptr);
    EXPECT_TRUE(mother->IsInPlay());
}

// A card enchantment passed over by a dispel while the scope lasts stands for its card again afterwards.
TEST(HelBodySuspendCard, TheCardFlagComesBackWhenTheScopeEnds) {
    CTestWorld w;
    YDCreature* m = w.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion();
    auto* card = new CLoneCousin(w.Red());
    TCountedRef<CSpell> held(CastSpellOnMinion(card, m, nullptr, 0));
    ASSERT_TRUE(held);
    ASSERT_TRUE(card->HasCard());
    {
        SSuspendHasCard suspend(card);
        EXPECT_FALSE(card->HasCard());
        EXPECT_EQ(DispelMinionSpells(m, nullptr, 1), 0);
    }
    EXPECT_TRUE(card->HasCard());
    EXPECT_TRUE(card->IsInPlay());
    EXPECT_EQ(DispelMinionSpells(m, nullptr, 1), 1);
    EXPECT_FALSE(card->IsInPlay());
}

} // namespace
