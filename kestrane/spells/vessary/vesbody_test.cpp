// The body cards of the card set Vessary on the test world: one scenario per card, cast through the casting
// path, and the were-form turn by turn.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/recruits.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_support/were_layers.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "orbhold/selements/houses.h"

namespace {

std::vector<int> BodyStatsOf(YDCreature* m) {
    return {m->GetMeleeDamage(), m->GetMissileDamage(), m->GetMaxHitPoints(),
            m->GetArmor(),       m->GetAttacks(),       m->GetLevel()};
}

// Each card cast once on a fresh world, and what the world shows afterwards.
TEST(VesBodyCards, EachCardTakesEffect) {
    const SCardScenario scenarios[] = {
        // Body recruits of both players get one Rite of Growth of the caster's, the hero too; a minion that
        // has one, a minion of another house and a monster get none.
        {"Olotus",
         [](SCardWorld& w, int id) {
             w.world.PlaceGroup(1, {7, 7}, {Swordsman(1), Archer(1), Swordsman(4)});
             w.world.PlaceGroup(0, {3, 3}, {Monster(2, 10)});
             CGroup* own = w.world.PlaceGroup(0, {5, 5}, {Archer(1)});
             w.OnMinion(CardId("Rite of Growth"), own->GetFirstMinion(), 1);
             return w.OnGroup(id, own);
         },
         [](SCardWorld& w, CSpell*) {
             const int rite = CardId("Rite of Growth");
             const auto rites = [&](CPoint cell) {
                 std::vector<int> n;
                 for (YDCreature* m : SCardWorld::Minions(w.world.Square(cell)->GetGroup()))
                     n.push_back(SCardWorld::SpellsOf(m, rite));
                 return n;
             };
             EXPECT_EQ(rites({7, 7}), (std::vector<int>{1, 1, 0}));
             EXPECT_EQ(rites({5, 5}), (std::vector<int>{1, 1})); // the archer's own, and the hero's
             EXPECT_EQ(rites({3, 3}), (std::vector<int>{0}));
             YDCreature* blueArcher = SCardWorld::Minions(w.world.Square(7, 7)->GetGroup())[1];
             EXPECT_EQ(blueArcher->FindSpell(rite)->GetController(), w.world.Red());
             EXPECT_TRUE(blueArcher->FindSpell(rite)->HasCard());
             YDCreature* hero = NewestMinion(w.world.Square(5, 5)->GetGroup());
             EXPECT_EQ(hero->GetHouse(), 0x1);
             EXPECT_EQ(SCardWorld::SpellsOf(hero, HelperId("Olotus")), 1);
             EXPECT_EQ(RecruitTileFrom(hero, "nations\\body\\"), "nations\\heroes\\446\\");
         }},
        {"Bear Spirit",
         [](SCardWorld& w, int id) {
             return w.OnMinion(id,
                               w.world.PlaceGroup(0, {5, 5}, {Swordsman(4), Swordsman(4)})->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell*) {
             std::vector<YDCreature*> m = SCardWorld::Minions(w.world.Square(5, 5)->GetGroup());
             std::vector<int> natural = BodyStatsOf(m[1]);
             EXPECT_EQ(BodyStatsOf(m[0]), (std::vector<int>{natural[0] + 1, natural[1], natural[2],
                                                            natural[3] - 1, natural[4] + 1, natural[5] - 1}));
             EXPECT_EQ(RecruitTileFrom(m[0], "nations\\making\\"), "nations\\werebear\\");
             EXPECT_EQ(RecruitTileFrom(m[1], "nations\\making\\"), "nations\\making\\");
         }},
        // The structure trains a novice every turn for seven turns.
        {"Fertility",
         [](SCardWorld& w, int id) {
             w.world.BuildStructure(0, {5, 5});
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell* card) {
             CRecruitFactory* structure = w.world.Square(5, 5)->GetStructure();
             int period = 5;
             int until = 6;
             w.world.Square(5, 5)->RaiseEventWithValue(ALTER_NOVICE_PERIOD, &period);
             w.world.Square(5, 5)->RaiseEventWithValueNumber(ALTER_NOVICE_UNTIL, &until, 0);
             EXPECT_EQ(period, 1);
             EXPECT_EQ(until, 1);
             EXPECT_EQ(structure->GetNovicePeriod(), 1);
             TCountedRef<CSpell> keep(card);
             StartTurnOnWorld(w, 6);
             EXPECT_FALSE(card->IsDispelled());
             StartTurnOnWorld(w);
             EXPECT_TRUE(card->IsDispelled());
             period = 5;
             w.world.Square(5, 5)->RaiseEventWithValue(ALTER_NOVICE_PERIOD, &period);
             EXPECT_EQ(period, 5);
         }},
        {"Priodont", CastOnSquareAt(5, 5),
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             ASSERT_NE(g, nullptr);
             EXPECT_EQ(g->GetSize(), 1);
             EXPECT_TRUE(MinionIsKind(g->GetFirstMinion(), kAllHousesMask, kClassMonster));
             CSpell* caravan = g->GetFirstMinion()->FindSpell(CardId("Caravan"));
             ASSERT_NE(caravan, nullptr);
             EXPECT_EQ(caravan->GetTargetType(), kTargetGroup);
         }},
        // A recruit summoning leaves it waiting; the first monster summoning gives every monster the helper
        // once, shows the card once and ends it.
        {"Rampage", CastOnSquareAt(5, 5),
         [](SCardWorld& w, CSpell* card) {
             TCountedRef<CSpell> keep(card);
             CSquare* square = w.world.Square(5, 5);
             CGroup* recruits = w.world.PlaceRecruits(0, {5, 5}, 2);
             square->RaiseEventWithSquare(ON_SUMMONING, square);
             EXPECT_FALSE(card->IsDispelled());
             EXPECT_EQ(SCardWorld::Carriers(recruits, HelperId("Rampage")), 0);
             recruits->KickAll(nullptr, nullptr, 3, nullptr);
             w.world.Presenter().ClearCalls();
             ASSERT_NE(w.OnSquare(CardId("Entrail Eater"), {5, 5}), nullptr);
             CGroup* monsters = square->GetGroup();
             ASSERT_NE(monsters, nullptr);
             EXPECT_TRUE(MinionIsKind(monsters->GetFirstMinion(), kAllHousesMask, kClassMonster));
             EXPECT_EQ(SCardWorld::Carriers(monsters, HelperId("Rampage")), 1);
             EXPECT_TRUE(card->IsDispelled());
         }},
    };
    PlayCardScenarios(scenarios);
}

// The helper goes once on each monster: one that has it already keeps its one, the others get theirs.
TEST(VesBodyCards, RampageGivesEachMonsterItsHelperOnce) {
    SCardWorld w;
    TCountedRef<CSpell> card(w.OnSquare(CardId("Rampage"), {5, 5}));
    ASSERT_TRUE(card);
    CGroup* monsters = w.world.PlaceGroup(1, {5, 5}, {Monster(2, 10), Monster(2, 10), Monster(2, 10)});
    std::vector<YDCreature*> m = SCardWorld::Minions(monsters);
    ASSERT_NE(CastSpellOnMinion(CreateHelperById(HelperId("Rampage"), w.world.Red()), m[1], nullptr, 0),
              nullptr);
    const int hp = m[0]->GetMaxHitPoints();
    const int attacks = m[0]->GetAttacks();
    w.world.Square(5, 5)->RaiseEventWithSquare(ON_SUMMONING, w.world.Square(5, 5));
    for (YDCreature* x : m)
        EXPECT_EQ(SCardWorld::SpellsOf(x, HelperId("Rampage")), 1);
    EXPECT_EQ(m[0]->GetMaxHitPoints(), hp + 5);
    EXPECT_EQ(m[0]->GetHitPoints(), hp + 5);
    EXPECT_EQ(m[0]->GetAttacks(), attacks + 1);
    EXPECT_EQ(m[0]->FindSpell(HelperId("Rampage"))->GetController(), w.world.Red());
    EXPECT_TRUE(card->IsDispelled());
}

// Only a swordsman takes the bear.
TEST(VesBodyCards, BearSpiritOnlyOnSwordsmen) {
    SCardWorld w;
    CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Archer(1)});
    CGroup* monsters = w.world.PlaceGroup(0, {7, 7}, {Monster(2, 10)});
    EXPECT_EQ(w.OnMinion(CardId("Bear Spirit"), g->GetFirstMinion()), nullptr);
    EXPECT_EQ(w.OnMinion(CardId("Bear Spirit"), monsters->GetFirstMinion()), nullptr);
}

// The form switches on about a quarter of the turn starts, on the same turns for the same seed; each switch
// brings the natural stats and tile back, and the dispel in were-form ends in the natural form.
TEST(VesBodyCards, BearSpiritSwitchesWithTheSeededDraws) {
    constexpr int kTurns = 80;
    const auto play = [](uint32_t seed, bool dispelInWereForm) {
        SCardWorld w;
        w.world.Game().SeedRandom(seed);
        YDCreature* m = w.world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion();
        const std::vector<int> natural = BodyStatsOf(m);
        CSpell* card = w.OnMinion(CardId("Bear Spirit"), m);
        EXPECT_NE(card, nullptr);
        std::vector<bool> were;
        for (int t = 0; t < kTurns; ++t) {
            StartTurnOnWorld(w);
            const bool isWere = RecruitTileFrom(m, "nations\\making\\") == "nations\\werebear\\";
            were.push_back(isWere);
            EXPECT_EQ(BodyStatsOf(m) == natural, !isWere) << t;
        }
        // Dispelled in either form, the minion is natural afterwards.
        while (RecruitTileFrom(m, "x") == "nations\\werebear\\" ? !dispelInWereForm : dispelInWereForm)
            StartTurnOnWorld(w);
        card->Dispel();
        EXPECT_EQ(BodyStatsOf(m), natural);
        EXPECT_EQ(RecruitTileFrom(m, "nations\\making\\"), "nations\\making\\");
        return were;
    };
    const std::vector<bool> first = play(12345, true);
    EXPECT_EQ(play(12345, false), first);
    int switches = 0;
    bool previous = true; // it enters play in were-form
    for (bool x : first) {
        switches += x != previous ? 1 : 0;
        previous = x;
    }
    EXPECT_GT(switches, kTurns / 8);
    EXPECT_LT(switches, kTurns / 2);
}

} // namespace
