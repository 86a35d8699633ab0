// The justice cards of the card set Vessary on the test world: one scenario per card, then the hero's
// once-a-game rule, refusals and death, the closed square's turns and the reserve's summoning rule.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/groups_facade.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_support/prehelper_classes.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "kestrane/testing/test_spells.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/spell_types.h"

namespace {

constexpr int kCantMoveHelper = 4253;
constexpr int kReserveWorldRule = 4187; // made only by the reserve, so it has no factory entry

int CardsShown(SCardWorld& w, int id) {
    int n = 0;
    for (const std::vector<int>& values : w.world.Presenter().ValuesOf("ShowSpellCard"))
        n += !values.empty() && values[0] == id ? 1 : 0;
    return n;
}

// The verdict of a player's cast of the card on the square, without casting it.
SCastVerdict TryOnSquare(SCardWorld& w, int id, CPoint cell, int player = 0) {
    TCountedRef<CSpell> card(w.Card(id, player));
    card->SetGame(&w.world.Game());
    SCastVerdict verdict;
    if (w.world.Square(cell)->IC(card.Get(), 0, &verdict))
        verdict.code = 1;
    return verdict;
}

CSpell* PlayerCastOnSquare(SCardWorld& w, int id, CPoint cell, int player = 0) {
    CSpell* card = w.Card(id, player);
    card->SetGame(&w.world.Game());
    return ExecuteOnSquare(card, w.world.Square(cell), 0);
}

bool CanStep(SCardWorld& w, CGroup* g, CPoint from, CPoint to) {
    return g->CanStep(w.world.Square(from), w.world.Square(to));
}

// Each card cast once on a fresh world, and what the world shows afterwards.
TEST(VesJusticeCards, EachCardTakesEffect) {
    const SCardScenario scenarios[] = {
        {"Dracha",
         [](SCardWorld& w, int id) {
             w.world.BuildStructure(0, {5, 5});
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             ASSERT_NE(g, nullptr);
             YDCreature* hero = NewestMinion(g);
             EXPECT_EQ(hero->GetHouse(), kHouseJusticeBit);
             EXPECT_EQ(GetMinionClassCode(hero), kClassSwordsman);
             EXPECT_EQ(hero->GetTrainingState(), 3);
             EXPECT_EQ(hero->GetController(), w.world.Red());
             EXPECT_EQ(SCardWorld::SpellsOf(hero, HelperId("Dracha")), 1);
             EXPECT_EQ(RecruitTileFrom(hero, "nations\\justice\\"), "nations\\heroes\\434\\");
         }},
        {"City-State",
         [](SCardWorld& w, int id) {
             w.world.BuildStructure(1, {5, 5});
             w.world.PlaceRecruits(1, {5, 5}, 2);
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell*) {
             EXPECT_FALSE(CanStep(w, w.world.Square(5, 5)->GetGroup(), {5, 5}, {5, 6}));
             CGroup* outside = w.world.PlaceRecruits(0, {4, 5}, 1);
             EXPECT_FALSE(CanStep(w, outside, {4, 5}, {5, 5}));
             EXPECT_TRUE(CanStep(w, outside, {4, 5}, {4, 6}));
         }},
        // One guardian that cannot move.
        {"Ebon Guardian", CastOnSquareAt(5, 5),
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             ASSERT_NE(g, nullptr);
             ASSERT_EQ(g->GetSize(), 1);
             YDCreature* guardian = g->GetFirstMinion();
             EXPECT_TRUE(MinionIsKind(guardian, kAllHousesMask, kClassMonster));
             EXPECT_EQ(guardian->GetController(), w.world.Red());
             EXPECT_EQ(guardian->GetMaxHitPoints(), 18);
             EXPECT_EQ(SCardWorld::SpellsOf(guardian, kCantMoveHelper), 1);
             EXPECT_FALSE(CanStep(w, g, {5, 5}, {5, 6}));
         }},
        // A world rule and a square rule on each square of the block but the structure's; the card stops
        // counting as a card while it runs.
        {"Justicars' Reserve",
         [](SCardWorld& w, int id) {
             w.world.BuildStructure(-1, {6, 6});
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell* card) {
             EXPECT_FALSE(card->HasCard());
             EXPECT_EQ(SCardWorld::SpellsOf(w.world.Kernel().GetWorldTarget(), kReserveWorldRule), 1);
             for (int x = 4; x <= 6; ++x)
                 for (int y = 4; y <= 6; ++y) {
                     SCOPED_TRACE(::testing::Message() << x << "," << y);
                     const bool structure = x == 6 && y == 6;
                     EXPECT_EQ(SCardWorld::SpellsOf(w.world.Square(x, y), HelperId("Justicars' Reserve")),
                               structure ? 0 : 1);
                 }
             EXPECT_EQ(SCardWorld::SpellsOf(w.world.Square(7, 5), HelperId("Justicars' Reserve")), 0);
         }},
        // Asked of the group or of the recruit's own spells, the join is refused.
        {"Ostracize",
         [](SCardWorld& w, int id) {
             return w.OnGroup(id, w.world.PlaceRecruits(1, {5, 5}, 2));
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             YDCreature* recruit = w.world.PlaceRecruits(1, {5, 6}, 1)->GetFirstMinion();
             EXPECT_FALSE(GroupAllowsRecruitJoin(g));
             EXPECT_FALSE(g->AllowsRecruitJoin(recruit));
             CGroup* other = w.world.PlaceRecruits(1, {7, 7}, 1);
             EXPECT_TRUE(GroupAllowsRecruitJoin(other));
             EXPECT_TRUE(other->AllowsRecruitJoin(recruit));
         }},
    };
    PlayCardScenarios(scenarios);
}

// Refused on the opponent's structure, off structures and where the group there cannot take him; once cast,
// refused to both players with the card named, on any structure.
TEST(VesJusticeCards, DrachaComesOnceOnAFriendlyOrFreeStructure) {
    SCardWorld w;
    ASSERT_TRUE(w.world.LoadCardSetData());
    w.world.BuildStructure(1, {3, 3});
    w.world.BuildStructure(-1, {5, 5});
    w.world.BuildStructure(0, {7, 7});
    w.world.BuildStructure(1, {7, 3});
    EXPECT_NE(TryOnSquare(w, CardId("Dracha"), {3, 3}).code, 1);
    EXPECT_NE(TryOnSquare(w, CardId("Dracha"), {4, 4}).code, 1);
    // A group on the structure must take him: a full group or an ostracized one does not.
    w.world.BuildStructure(0, {3, 7});
    w.world.PlaceRecruits(0, {3, 7}, 8);
    EXPECT_NE(TryOnSquare(w, CardId("Dracha"), {3, 7}).code, 1);
    w.world.BuildStructure(0, {5, 8});
    ASSERT_NE(w.OnGroup(CardId("Ostracize"), w.world.PlaceRecruits(0, {5, 8}, 2)), nullptr);
    EXPECT_NE(TryOnSquare(w, CardId("Dracha"), {5, 8}).code, 1);
    ASSERT_NE(PlayerCastOnSquare(w, CardId("Dracha"), {5, 5}), nullptr);
    EXPECT_EQ(NewestMinion(w.world.Square(5, 5)->GetGroup())->GetController(), w.world.Red());
    for (auto [player, cell] : {std::pair{0, CPoint{7, 7}}, std::pair{1, CPoint{7, 3}}}) {
        SCOPED_TRACE(player);
        const SCastVerdict verdict = TryOnSquare(w, CardId("Dracha"), cell, player);
        EXPECT_NE(verdict.code, 1);
        EXPECT_EQ(verdict.text, "Dracha");
        EXPECT_EQ(PlayerCastOnSquare(w, CardId("Dracha"), cell, player), nullptr);
        EXPECT_EQ(w.world.Square(cell)->GetGroup(), nullptr);
    }
}

// Minion spells of either side are kept off the hero with his name as the reason; a group spell reaches his
// group.
TEST(VesJusticeCards, NoMinionSpellReachesDracha) {
    SCardWorld w;
    ASSERT_TRUE(w.world.LoadCardSetData());
    w.world.BuildStructure(0, {5, 5});
    ASSERT_NE(w.OnSquare(CardId("Dracha"), {5, 5}), nullptr);
    CGroup* g = w.world.Square(5, 5)->GetGroup();
    YDCreature* hero = NewestMinion(g);
    for (int player : {0, 1}) {
        SCOPED_TRACE(player);
        TCountedRef<CSpell> touch(w.Card(CardId("Touch of Death"), player));
        CStringList reasons;
        EXPECT_LT(hero->RaiseEventWithSpellAndList(ON_ALLOW_ENCHANT, touch.Get(), &reasons), kWalkNeutral);
        EXPECT_EQ(reasons, CStringList{"Dracha"});
    }
    EXPECT_EQ(PlayerCastOnMinion(w, CardId("Touch of Death"), hero, 1), nullptr);
    EXPECT_EQ(SCardWorld::SpellsOf(hero, CardId("Touch of Death")), 0);
    ASSERT_NE(PlayerCastOnGroup(w, CardId("Ostracize"), g, 1), nullptr);
    EXPECT_NE(hero->FindSpell(CardId("Ostracize")), nullptr);
}

// The hero's death shows his card; on an open square his player gets a town there, on a structure's square
// or inside a keep's footprint nothing is built.
TEST(VesJusticeCards, DrachaLeavesATownWhereHeDiesInTheOpen) {
    struct SCase {
        const char* name;
        int structure;
        bool town;
    } cases[] = {{"open field", kStructureNone, true},
                 {"a keep's square", kStructureKeep, false},
                 {"a town's square", kStructureTown, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SCardWorld w;
        if (c.structure != kStructureNone)
            w.world.BuildStructure(1, {5, 5}, c.structure);
        YDCreature* hero = w.world.PlaceRecruits(0, {5, 5}, 2)->GetFirstMinion();
        TCountedRef<CSpell> card(w.Card(CardId("Dracha")));
        ASSERT_NE(CastSpellOnMinion(CreateHelperById(HelperId("Dracha"), w.world.Red()), hero, card.Get(), 0),
                  nullptr);
        hero->Kick(nullptr, nullptr, 3);
        ASSERT_TRUE(hero->IsDead());
        EXPECT_EQ(CardsShown(w, HelperId("Dracha")), 1);
        CSquare* square = w.world.Square(5, 5);
        ASSERT_EQ(square->HasStructure(), c.town || c.structure != kStructureNone);
        if (!c.town) {
            EXPECT_EQ(square->GetStructure()->GetOwner(), w.world.Blue());
            continue;
        }
        EXPECT_EQ(square->GetStructure()->GetOwner(), w.world.Red());
        EXPECT_NE(square->FindSpell(kColonyHelper), nullptr);
    }
}

// Nobody leaves or enters for two turns; at the second turn start the card shows and moves work again.
TEST(VesJusticeCards, CityStateClosesItsSquareForTwoTurns) {
    SCardWorld w;
    w.world.BuildStructure(0, {5, 5});
    CGroup* inside = w.world.PlaceRecruits(0, {5, 5}, 2);
    CGroup* outside = w.world.PlaceRecruits(1, {5, 6}, 1);
    TCountedRef<CSpell> card(w.OnSquare(CardId("City-State"), {5, 5}));
    ASSERT_TRUE(card);
    for (int turn = 0; turn < 2; ++turn) {
        SCOPED_TRACE(turn);
        EXPECT_FALSE(CanStep(w, inside, {5, 5}, {4, 5}));
        EXPECT_FALSE(CanStep(w, outside, {5, 6}, {5, 5}));
        EXPECT_EQ(CardsShown(w, CardId("City-State")), 0);
        StartTurnOnWorld(w);
    }
    EXPECT_TRUE(card->IsDispelled());
    EXPECT_EQ(CardsShown(w, CardId("City-State")), 1);
    EXPECT_TRUE(CanStep(w, inside, {5, 5}, {4, 5}));
    EXPECT_TRUE(CanStep(w, outside, {5, 6}, {5, 5}));
}

// Summoning passes on the reserve's squares only, with the reserve named elsewhere; another spell's
// refusal on a reserve square still stands; other spells are not touched.
TEST(VesJusticeCards, JusticarsReserveKeepsSummoningOnItsSquares) {
    SCardWorld w;
    ASSERT_TRUE(w.world.LoadCardSetData());
    ASSERT_NE(w.OnSquare(CardId("Justicars' Reserve"), {5, 5}, 1), nullptr);
    for (int player : {0, 1}) {
        SCOPED_TRACE(player);
        EXPECT_EQ(TryOnSquare(w, CardId("Ebon Guardian"), {4, 6}, player).code, 1);
        const SCastVerdict away = TryOnSquare(w, CardId("Ebon Guardian"), {8, 8}, player);
        EXPECT_NE(away.code, 1);
        EXPECT_EQ(away.text, "Justicars' Reserve");
    }
    EXPECT_NE(PlayerCastOnSquare(w, CardId("Ebon Guardian"), {4, 6}), nullptr);
    EXPECT_EQ(PlayerCastOnSquare(w, CardId("Ebon Guardian"), {8, 8}), nullptr);
    // Not a summoning: the world rule lets it pass.
    TCountedRef<CSpell> closed(w.Card(CardId("City-State")));
    EXPECT_GE(w.world.Kernel().GetWorldTarget()->RaiseEventWithSpellAndList(ON_ALLOW_ENCHANT, closed.Get(),
                                                                            nullptr),
              kWalkNeutral);
    // A refusal on a reserve square stands.
    STestSpellScript refuses;
    refuses.answers[ON_ALLOW_ENCHANT] = kWalkRefuse;
    auto* keeper = new CTestSquareSpell(w.world.Blue(), 4990, &refuses);
    keeper->SetHasCard(false);
    ASSERT_NE(CastSpellOnSquare(keeper, w.world.Square(6, 4), nullptr, 0), nullptr);
    EXPECT_NE(TryOnSquare(w, CardId("Ebon Guardian"), {6, 4}).code, 1);
    TCountedRef<CSpell> guardian(w.Card(CardId("Ebon Guardian")));
    CStringList reasons;
    EXPECT_LT(w.world.Square(6, 4)->RaiseEventWithSpellAndList(ON_ALLOW_ENCHANT, guardian.Get(), &reasons),
              kWalkNeutral);
    EXPECT_NE(std::find(reasons.begin(), reasons.end(), "refused by 4990"), reasons.end());
}

// The square rules end with the card's count without a card of their own, the card pops up and the world
// rule goes with it. Summoning is free again afterwards.
TEST(VesJusticeCards, JusticarsReserveEndsAfterSixTurnsWithItsCard) {
    SCardWorld w;
    TCountedRef<CSpell> card(w.OnSquare(CardId("Justicars' Reserve"), {5, 5}));
    ASSERT_TRUE(card);
    std::vector<TCountedRef<CSpell>> rules;
    for (int y = 4; y <= 6; ++y)
        for (int x = 4; x <= 6; ++x)
            if (CSpell* rule = w.world.Square(x, y)->FindSpell(HelperId("Justicars' Reserve")))
                rules.emplace_back(rule);
    ASSERT_EQ(rules.size(), 9u);
    StartTurnOnWorld(w, 5);
    EXPECT_FALSE(card->IsDispelled());
    EXPECT_FALSE(card->HasCard());
    EXPECT_EQ(CardsShown(w, CardId("Justicars' Reserve")), 0);
    StartTurnOnWorld(w);
    EXPECT_TRUE(card->IsDispelled());
    EXPECT_TRUE(card->HasCard());
    EXPECT_EQ(CardsShown(w, CardId("Justicars' Reserve")), 1);
    EXPECT_EQ(CardsShown(w, HelperId("Justicars' Reserve")), 0);
    for (const TCountedRef<CSpell>& rule : rules)
        EXPECT_TRUE(rule->IsDispelled());
    EXPECT_EQ(SCardWorld::SpellsOf(w.world.Kernel().GetWorldTarget(), kReserveWorldRule), 0);
    EXPECT_EQ(TryOnSquare(w, CardId("Ebon Guardian"), {8, 8}).code, 1);
}

} // namespace
