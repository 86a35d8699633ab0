// The hope cards of the second set on the test world: one scenario each, with the edges that can go wrong.
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_support/prehelper.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/houses.h"

namespace {

void RaiseOnPlayers(SCardWorld& w, int event) {
    for (int i = 0; i < 3; ++i)
        w.world.Player(i)->RaiseEvent(event);
}

// A Hope swordsman, trained, with the hero helper; once cast, refused to both players with the card named.
// While she lives every monster answers red and its group is in red's list, a monster group blue summons
// too (the rule's card shows there); recruits keep their controller. After her death the next phase gives
// the monsters back.
TEST(VesHopeCards, ZanaCommandsTheMonstersWhileSheLives) {
    SCardWorld w;
    CGroup* blueMonsters = w.world.PlaceGroup(1, {8, 8}, {Monster(1, 5)});
    CGroup* blueRecruits = w.world.PlaceRecruits(1, {8, 3}, 1);
    CGroup* own = w.world.PlaceRecruits(0, {5, 5}, 1);
    ASSERT_NE(w.OnGroup(CardId("Zana"), own), nullptr);
    ASSERT_EQ(own->GetSize(), 2);
    YDCreature* zana = NewestMinion(own);
    EXPECT_EQ(zana->GetHouse(), kHouseHopeBit);
    EXPECT_EQ(GetMinionClassCode(zana), kClassSwordsman);
    EXPECT_EQ(zana->GetTrainingState(), 3);
    EXPECT_EQ(SCardWorld::SpellsOf(zana, HelperId("Zana")), 1);
    EXPECT_EQ(RecruitTileFrom(zana, "nations\\hope\\"), "nations\\heroes\\414\\");

    for (int player : {0, 1}) {
        SCOPED_TRACE(player);
        CGroup* other = w.world.PlaceRecruits(player, {player ? 7 : 3, 7}, 1);
        TCountedRef<CSpell> again(w.Card(CardId("Zana"), player));
        again->SetGame(&w.world.Game());
        SCastVerdict verdict;
        EXPECT_FALSE(other->IC(again.Get(), 0, &verdict));
        EXPECT_EQ(verdict.text, "Zana");
    }

    EXPECT_EQ(blueMonsters->GetFirstMinion()->GetController(), w.world.Red());
    EXPECT_TRUE(w.world.Red()->OwnsGroup(blueMonsters));
    EXPECT_FALSE(w.world.Blue()->OwnsGroup(blueMonsters));
    EXPECT_EQ(blueRecruits->GetFirstMinion()->GetController(), w.world.Blue());
    EXPECT_TRUE(w.world.Blue()->OwnsGroup(blueRecruits));

    const int cardsBefore = w.world.Presenter().Count("ShowSpellCard");
    ASSERT_NE(w.OnSquare(CardId("Unicorn Herd"), {2, 5}, 1), nullptr);
    CGroup* unicorns = w.world.Square(2, 5)->GetGroup();
    ASSERT_NE(unicorns, nullptr);
    EXPECT_EQ(unicorns->GetFirstMinion()->GetController(), w.world.Red());
    EXPECT_TRUE(w.world.Red()->OwnsGroup(unicorns));
    EXPECT_GT(w.world.Presenter().Count("ShowSpellCard"), cardsBefore);

    zana->Kick(nullptr, nullptr, kKillInCombat);
    EXPECT_EQ(blueMonsters->GetFirstMinion()->GetController(), w.world.Red()) << "until the next phase";
    RaiseOnPlayers(w, ON_PRE_MOVE_PHASE);
    for (CGroup* g : {blueMonsters, unicorns}) {
        EXPECT_EQ(g->GetFirstMinion()->GetController(), w.world.Blue());
        EXPECT_TRUE(w.world.Blue()->OwnsGroup(g));
        EXPECT_FALSE(w.world.Red()->OwnsGroup(g));
    }
    ASSERT_NE(w.OnSquare(CardId("Unicorn Herd"), {2, 3}, 1), nullptr);
    EXPECT_TRUE(w.world.Blue()->OwnsGroup(w.world.Square(2, 3)->GetGroup())) << "the rule is gone";
}

// For four turns every structure trains a novice each turn.
TEST(VesHopeCards, ChaliceOfHopeSetsEveryNovicePeriodToOneForFourTurns) {
    SCardWorld w;
    w.world.BuildStructure(1, {5, 5});
    TCountedRef<CSpell> card(CastSpell(w.Card(CardId("Chalice of Hope")), nullptr, 0));
    ASSERT_TRUE(card);
    const auto period = [&] {
        int value = 5;
        w.world.Square(5, 5)->RaiseEventWithValue(ALTER_NOVICE_PERIOD, &value);
        return value;
    };
    EXPECT_EQ(period(), 1);
    StartTurnOnWorld(w, 3);
    EXPECT_FALSE(card->IsDispelled());
    EXPECT_EQ(period(), 1);
    StartTurnOnWorld(w);
    EXPECT_TRUE(card->IsDispelled());
    EXPECT_EQ(period(), 5);
}

// Four Hope swordsmen of level 0 for the town's owner, off the board; an orthogonal enemy calls them in, a
// diagonal one does not, a friendly group on the square keeps them out; enemy recruits cannot enter the
// town's square, monsters can; refused on a neutral town, taken on a player's keep.
TEST(VesHopeCards, CitizensMilitiaDefendsTheStructureWhenAnEnemyStandsBeside) {
    for (const auto& [owner, kind, taken] :
         {std::tuple{2, kStructureTown, false}, std::tuple{1, kStructureKeep, true}}) {
        SCardWorld w;
        w.world.BuildStructure(owner, {5, 5}, kind);
        EXPECT_EQ(w.OnSquare(CardId("Citizens' Militia"), {5, 5}) != nullptr, taken) << owner << " " << kind;
    }
    struct SCase {
        const char* name;
        CPoint enemy;
        bool friendOnSquare;
        bool stepsIn;
    } cases[] = {
        {"orthogonal enemy", {5, 6}, false, true},
        {"diagonal enemy", {6, 6}, false, false},
        {"friendly group on the town", {5, 4}, true, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SCardWorld w;
        w.world.BuildStructure(1, {5, 5}, kStructureTown);
        // Red casts it on blue's town: the militia is blue's.
        TCountedRef<CSpell> card(w.OnSquare(CardId("Citizens' Militia"), {5, 5}, 0));
        ASSERT_TRUE(card);
        EXPECT_EQ(card->GetController(), w.world.Red());
        EXPECT_EQ(w.world.Square(5, 5)->GetGroup(), nullptr);
        w.world.PlaceRecruits(0, c.enemy, 1);
        CGroup* friendly = c.friendOnSquare ? w.world.PlaceRecruits(1, {5, 5}, 1) : nullptr;
        RaiseOnPlayers(w, ON_PRE_COMBAT_PHASE);
        CGroup* militia = w.world.Square(5, 5)->GetGroup();
        if (!c.stepsIn) {
            EXPECT_EQ(militia, friendly);
            RaiseOnPlayers(w, ON_ALL_COMBAT_OVER);
            EXPECT_EQ(w.world.Square(5, 5)->GetGroup(), friendly);
            continue;
        }
        ASSERT_NE(militia, nullptr);
        EXPECT_EQ(militia->GetController(), w.world.Blue());
        ASSERT_EQ(militia->GetSize(), 4);
        for (YDCreature* m : SCardWorld::Minions(militia)) {
            EXPECT_EQ(m->GetHouse(), kHouseHopeBit);
            EXPECT_EQ(GetMinionClassCode(m), kClassSwordsman);
            EXPECT_EQ(m->GetLevel(), 0);
            m->SetTrainingState(2); // a trainee: finished as the group leaves the board
        }
        RaiseOnPlayers(w, ON_ALL_COMBAT_OVER);
        EXPECT_EQ(w.world.Square(5, 5)->GetGroup(), nullptr);
        EXPECT_EQ(militia->GetSquare(), w.world.Game().DeadSquare());
        EXPECT_TRUE(GroupHasLivingMinion(militia));
        for (YDCreature* m : SCardWorld::Minions(militia)) {
            EXPECT_EQ(m->GetTrainingState(), 3);
            EXPECT_NE(m->FindSpell(HTrained::kId), nullptr);
        }
    }

    // Only the enemy's recruits are kept off the town's square.
    SCardWorld w;
    w.world.BuildStructure(1, {5, 5}, kStructureTown);
    CGroup* recruits = w.world.PlaceRecruits(0, {5, 6}, 1);
    CGroup* monsters = w.world.PlaceGroup(0, {5, 4}, {Monster(1, 5)});
    CGroup* friends = w.world.PlaceRecruits(1, {4, 5}, 1);
    const auto steps = [&] {
        CSquare* town = w.world.Square(5, 5);
        return std::vector<bool>{recruits->CanStep(w.world.Square(5, 6), town),
                                 monsters->CanStep(w.world.Square(5, 4), town),
                                 friends->CanStep(w.world.Square(4, 5), town)};
    };
    const std::vector<bool> before = steps();
    ASSERT_TRUE(before[0]);
    TCountedRef<CSpell> card(w.OnSquare(CardId("Citizens' Militia"), {5, 5}, 1));
    ASSERT_TRUE(card);
    EXPECT_EQ(steps(), (std::vector<bool>{false, before[1], before[2]}));
}

// Two Hope archers join the group at its first combat and die when all combat is over; the card is gone
// before they come, and a second combat brings none.
TEST(VesHopeCards, ZanasBlessingBringsTwoArchersForOneCombat) {
    SCardWorld w;
    CGroup* own = w.world.PlaceRecruits(0, {5, 5}, 2);
    CGroup* foes = w.world.PlaceRecruits(1, {5, 6}, 1);
    TCountedRef<CSpell> card(w.OnGroup(CardId("Zana's Blessing"), own));
    ASSERT_TRUE(card);
    SCardWorld::BeginCombat(own, foes);
    EXPECT_TRUE(card->IsDispelled());
    ASSERT_EQ(own->GetSize(), 4);
    std::vector<YDCreature*> archers = SCardWorld::Minions(own);
    archers.erase(archers.begin(), archers.begin() + 2);
    for (YDCreature* a : archers) {
        EXPECT_EQ(a->GetHouse(), kHouseHopeBit);
        EXPECT_EQ(GetMinionClassCode(a), kClassArcher);
        EXPECT_EQ(a->GetController(), w.world.Red());
        EXPECT_EQ(SCardWorld::SpellsOf(a, HelperId("Blessed Archer")), 1);
    }
    SCardWorld::EndCombat(own, foes);
    RaiseOnPlayers(w, ON_ALL_COMBAT_OVER);
    for (YDCreature* a : archers)
        EXPECT_FALSE(a->IsAlive());
    EXPECT_TRUE(SCardWorld::Minions(own)[0]->IsAlive());
    EXPECT_EQ(SCardWorld::Carriers(own, CardId("Zana's Blessing")), 0);
}

// Three unicorns of the card's monster, the group named for the unicorn; a recruit that kills one is cursed
// once, whatever it kills after; a monster or a killing without a killer curses nothing.
TEST(VesHopeCards, UnicornHerdCursesTheRecruitsThatKillIt) {
    SCardWorld w;
    ASSERT_NE(w.OnSquare(CardId("Unicorn Herd"), {5, 5}, 1), nullptr);
    CGroup* herd = w.world.Square(5, 5)->GetGroup();
    ASSERT_NE(herd, nullptr);
    ASSERT_EQ(herd->GetSize(), 3);
    for (YDCreature* u : SCardWorld::Minions(herd))
        EXPECT_EQ(u->GetName(), "Unicorn");
    EXPECT_EQ(SCardWorld::Carriers(herd, HelperId("Unicorn's Bane")), 3);
    std::vector<YDCreature*> unicorns = SCardWorld::Minions(herd);

    YDCreature* recruit = w.world.PlaceRecruits(0, {5, 6}, 1)->GetFirstMinion();
    YDCreature* monster = w.world.PlaceGroup(0, {4, 5}, {Monster(1, 5)})->GetFirstMinion();
    const int level = recruit->GetLevel();
    unicorns[0]->Kick(monster, nullptr, kKillInCombat);
    EXPECT_EQ(monster->FindSpell(HelperId("Unicorn's Curse")), nullptr);
    unicorns[1]->Kick(recruit, nullptr, kKillInCombat);
    unicorns[2]->Kick(recruit, nullptr, kKillInCombat);
    EXPECT_EQ(SCardWorld::SpellsOf(recruit, HelperId("Unicorn's Curse")), 1);
    EXPECT_EQ(recruit->GetLevel(), 0);
    EXPECT_GE(level, 0);
}

} // namespace
