// The hero layers on hero cards made for the test: once a game for both players, a trained recruit with one
// hero helper, and the hero's tile folder and inspected card.
#include <string>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruits.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/spells/_support/card_identity.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hero_layers.h"
#include "kestrane/spells/register_spells.h"
#include "kestrane/testing/test_world.h"

namespace {

using HTestHero = THelper<4965, 0, TIsHero<ESpell<YDCreatureSpell, kSpellTypeHero, kTargetRecruit>>>;
using HOtherHero = THelper<4966, 0, TIsHero<ESpell<YDCreatureSpell, kSpellTypeHero, kTargetRecruit>>>;

template <int kHelperId>
using XTestHeroBase =
    TAddHero<kHouseMakingBit, kClassSwordsman, kHelperId,
             ESpell<CInfectiousCreatureSpell, kSpellTypeHero, kTargetRecruitGroup>, SCreaturePromote>;

class XTestHero final : public XTestHeroBase<HTestHero::kId> {
public:
    using TAddHero::TAddHero;
    KS_CARD_IDENTITY(951, "Test Hero")
    KS_CARD_CLONE(XTestHero)
};

class XOtherHero final : public XTestHeroBase<HOtherHero::kId> {
public:
    using TAddHero::TAddHero;
    KS_CARD_IDENTITY(952, "Other Hero")
    KS_CARD_CLONE(XOtherHero)
};

class HeroLayers : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterSpellCreator(XTestHero::kId, CreateSpellOf<XTestHero>);
        RegisterSpellCreator(XOtherHero::kId, CreateSpellOf<XOtherHero>);
        RegisterHelperCreator(HTestHero::kId, CreateSpellOf<HTestHero>);
        RegisterHelperCreator(HOtherHero::kId, CreateSpellOf<HOtherHero>);
    }
    CSpell* Card(int id, int player) {
        CSpell* spell = CreateSpellById(id, w.Player(player));
        spell->SetGame(&w.Game());
        return spell;
    }
    static YDCreature* Last(CGroup* g) {
        YDCreature* last = nullptr;
        for (YDCreature* m = g->GetFirstMinion(); m; m = m->GetNext())
            last = m;
        return last;
    }
    static std::string Tile(YDCreature* m) {
        std::string name = "nations\\making\\";
        m->RaiseEventWithText(ALTER_RECRUIT_TILE, &name);
        return name;
    }
    static int HeroHelpers(YDCreature* m) {
        int n = 0;
        for (CSpellNode* node = m->GetFirstSpellNode(true); node; node = node->GetNext(true, true))
            n += node->GetSpell()->GetId() == HTestHero::kId ? 1 : 0;
        return n;
    }

    SGameSpellsScope spells;
    SSpellRegistryScope registry;
    CTestWorld w;
};

// The hero joins the group trained, with exactly one hero helper whose folder and card are the card's.
TEST_F(HeroLayers, TheHeroJoinsTrainedWithItsHelper) {
    CGroup* g = w.PlaceRecruits(1, {5, 5}, 2);
    ASSERT_NE(CastSpellOnGroup(Card(XTestHero::kId, 0), g, nullptr, 0), nullptr);
    ASSERT_EQ(g->GetSize(), 3);
    YDCreature* hero = Last(g);
    EXPECT_EQ(hero->GetController(), w.Blue()); // it joins a group of either player
    EXPECT_EQ(hero->FindSpell(HTestHero::kId)->GetController(), w.Red());
    EXPECT_EQ(hero->GetHouse(), 4);
    EXPECT_EQ(GetMinionClassCode(hero), kClassSwordsman);
    EXPECT_EQ(hero->GetTrainingState(), 3);
    EXPECT_EQ(HeroHelpers(hero), 1);
    EXPECT_EQ(Tile(hero), "nations\\heroes\\951\\");
    EXPECT_EQ(hero->GetArt(), XTestHero::kId);
    EXPECT_EQ(Tile(g->GetFirstMinion()), "nations\\making\\");
    ASSERT_NE(GetOneInSetHelper(g), nullptr);
    EXPECT_TRUE(GetOneInSetHelper(g)->Contains(XTestHero::kId));
}

// Cast once, the card is refused to both players with its name as the reason; another hero card is not.
TEST_F(HeroLayers, AHeroCardIsCastOnceAGameByEitherPlayer) {
    CGroup* red = w.PlaceRecruits(0, {5, 5}, 1);
    CGroup* blue = w.PlaceRecruits(1, {7, 7}, 1);
    ASSERT_NE(CastSpellOnGroup(Card(XTestHero::kId, 0), red, nullptr, 0), nullptr);
    struct SCase {
        const char* name;
        int player;
        CGroup* group;
    } cases[] = {{"the caster again", 0, red}, {"the opponent", 1, blue}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        TCountedRef<CSpell> again(Card(XTestHero::kId, c.player));
        SCastVerdict verdict;
        EXPECT_FALSE(c.group->IC(again.Get(), 0, &verdict));
        EXPECT_EQ(verdict.code, ECastVerdict::SameCard);
        EXPECT_NE(verdict.text.find("Test Hero"), std::string::npos) << verdict.text;
        EXPECT_EQ(ExecuteOnGroup(again.Get(), c.group, 0), nullptr);
    }
    EXPECT_EQ(red->GetSize(), 2);
    EXPECT_EQ(blue->GetSize(), 1);
    ASSERT_NE(CastSpellOnGroup(Card(XOtherHero::kId, 1), blue, nullptr, 0), nullptr);
    EXPECT_EQ(blue->GetSize(), 2);
}

// A full group refuses the card before anything is made or recorded.
TEST_F(HeroLayers, AFullGroupRefusesTheHero) {
    CGroup* g = w.PlaceRecruits(0, {5, 5}, 8);
    EXPECT_EQ(CastSpellOnGroup(Card(XTestHero::kId, 0), g, nullptr, 0), nullptr);
    EXPECT_EQ(g->GetSize(), 8);
    EXPECT_FALSE(GetOneInSetHelper(g)->Contains(XTestHero::kId));
    // Still castable elsewhere.
    CGroup* other = w.PlaceRecruits(0, {7, 7}, 1);
    EXPECT_NE(CastSpellOnGroup(Card(XTestHero::kId, 0), other, nullptr, 0), nullptr);
}

// Two hero helpers of different classes each answer their own card's folder, asked one after the other.
TEST_F(HeroLayers, EachHeroClassFormatsItsOwnFolder) {
    CGroup* red = w.PlaceRecruits(0, {5, 5}, 1);
    CGroup* blue = w.PlaceRecruits(1, {7, 7}, 1);
    ASSERT_NE(CastSpellOnGroup(Card(XTestHero::kId, 0), red, nullptr, 0), nullptr);
    ASSERT_NE(CastSpellOnGroup(Card(XOtherHero::kId, 1), blue, nullptr, 0), nullptr);
    YDCreature* first = Last(red);
    YDCreature* second = Last(blue);
    EXPECT_EQ(Tile(first), "nations\\heroes\\951\\");
    EXPECT_EQ(Tile(second), "nations\\heroes\\952\\");
    EXPECT_EQ(Tile(first), "nations\\heroes\\951\\");
    // A hero helper that no card cast has no card's folder.
    TCountedRef<CSpell> bare(CreateHelperById(HTestHero::kId, w.Red()));
    EXPECT_EQ(dynamic_cast<HTestHero*>(bare.Get())->GetTileFolder(), "heroes\\0");
}

} // namespace
