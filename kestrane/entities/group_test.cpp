/*
 * Exercises how groups merge, take in and lose minions, answer events, fight and number
 * themselves. The fixture gives each test a fresh CTestWorld, in which groups are placed with or
 * without minions. Scripted spells cast on those minions then set the answers to events or log
 * them, and the checks read the group back through its getters and the Minions() list. Where a
 * list must be compared across a change, it is taken before that change.
 */
#include "kestrane/entities/group.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group_iter.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_kinds.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"

namespace {

// Returns the list order as a copy, so that a test can still loop over the same minions after a
// merge or removal has relinked them.
std::vector<YDCreature*> Minions(const CGroup* group) {
    std::vector<YDCreature*> minions;
    for (YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext())
        minions.push_back(m);
    return minions;
}

class GroupTest : public ::testing::Test {
protected:
    // Declared before the world, so that they outlive its spells.
    std::vector<std::unique_ptr<STestSpellScript>> m_scripts;
    // Written to by the scripts in m_scripts, which hold its address.
    std::vector<std::string> m_log;
    CTestWorld m_world;
};

// Five and three make eight, which still fits. The joiners go behind the receiver's three, in
// their own order.
TEST_F(GroupTest, MergesUpToEightMinionsKeepingTheReceiversOrder) {
    CGroup* five = m_world.PlaceRecruits(0, {5, 5}, 5);
    CGroup* three = m_world.PlaceRecruits(0, {5, 6}, 3);
    const std::vector<YDCreature*> receiver = Minions(three);
    const std::vector<YDCreature*> newcomers = Minions(five);
    ASSERT_TRUE(five->TryJoin(three));
    std::vector<YDCreature*> expected = receiver;
    expected.insert(expected.end(), newcomers.begin(), newcomers.end());
    EXPECT_EQ(Minions(three), expected);
    EXPECT_EQ(three->GetSize(), 8);
    EXPECT_EQ(five->GetFirstMinion(), nullptr);
    EXPECT_EQ(m_world.Square(5, 5)->GetGroup(), nullptr); // the emptied group left the board
}

// Five and four make nine. Logging enchantments on both squares would show an event raised before
// the refusal.
TEST_F(GroupTest, ANinthMinionIsRefusedBeforeAnyEvent) {
    CGroup* five = m_world.PlaceRecruits(0, {5, 5}, 5);
    CGroup* four = m_world.PlaceRecruits(0, {5, 6}, 4);
    STestSpellScript script;
    std::vector<std::string> log;
    script.log = &log;
    m_world.Square(5, 6)->AppendEnchantment(new CTestSquareSpell(m_world.Red(), 1, &script));
    m_world.Square(5, 5)->AppendEnchantment(new CTestSquareSpell(m_world.Red(), 2, &script));
    EXPECT_FALSE(five->CanJoin(four));
    EXPECT_FALSE(five->TryJoin(four));
    // No one was asked for consent and no group left the game (the sizes read the minions' types).
    for (const std::string& line : log)
        EXPECT_EQ(line.rfind("AlterType:", 0), 0u) << line;
    EXPECT_EQ(five->GetSize(), 5);
    EXPECT_EQ(four->GetSize(), 4);
}

TEST_F(GroupTest, MonsterGroupsMergeOnlyWithTheMarker) {
    CGroup* a = m_world.PlaceGroup(2, {5, 5}, {Monster(2, 9)});
    CGroup* b = m_world.PlaceGroup(2, {5, 6}, {Monster(2, 9)});
    CGroup* recruits = m_world.PlaceRecruits(2, {6, 6}, 1);
    EXPECT_FALSE(a->IsMergeable());
    EXPECT_FALSE(a->CanJoin(b));
    // One side being recruits is not enough: the unmarked monster group is still refused.
    EXPECT_FALSE(recruits->CanJoin(a));
    STestSpellScript plain;
    // Both groups get the marker, since the merge needs it on each side.
    for (CGroup* g : {a, b}) {
        auto* marker = new CTestMinionSpell(m_world.Neutral(), kMergeMarkerHelper, &plain);
        marker->SetHasCard(false);
        CastSpellOnMinion(marker, g->GetFirstMinion(), nullptr, 0);
    }
    EXPECT_TRUE(a->IsMergeable());
    EXPECT_TRUE(GroupsShareJoinHelper(a, b));
    EXPECT_TRUE(a->CanJoin(b));
    // Recruit groups merge without any marker.
    EXPECT_TRUE(m_world.PlaceRecruits(0, {7, 7}, 2)->CanJoin(m_world.PlaceRecruits(0, {7, 6}, 2)));
}

TEST_F(GroupTest, ARecruitNeedsTheConsentOfTheGroupAndOfEveryMember) {
    CGroup* group = m_world.PlaceRecruits(0, {5, 5}, 2);
    STestSpellScript refuses;
    // An answer of 4 from a single member's spell is enough to turn a recruit away, though there
    // is room.
    refuses.answers[ON_PLAN_RECRUIT_JOIN_GROUP] = 4;
    YDCreature* recruit = new CWarrior(m_world.Red(), nullptr, RecruitStats(1, 4));
    EXPECT_TRUE(group->AddMinion(recruit, -1));
    // Cast only after the first recruit has joined, so that one is unaffected and the group stands
    // at three.
    CTestMinionSpell* spell = CastTestHelper(group->GetFirstMinion(), 3, &refuses);
    YDCreature* second = new CWarrior(m_world.Red(), nullptr, RecruitStats(1, 4));
    EXPECT_FALSE(group->AddMinion(second, -1));
    EXPECT_EQ(group->GetSize(), 3);
    spell->DispelFromTarget();
    // The refused recruit was not taken over by the group, so the same object can be offered again
    // once the spell is gone.
    EXPECT_TRUE(group->AddMinion(second, -1));
    // A monster needs only room.
    YDCreature* monster = new COtherCreature(m_world.Red(), nullptr, CritterStats{}, 8, "Beast", 0, 0);
    // The refusing spell is back in place, which shows that the monster's entry does not depend on
    // that consent.
    CastTestHelper(group->GetFirstMinion(), 4, &refuses);
    EXPECT_TRUE(group->AddMinion(monster, -1));
}

TEST_F(GroupTest, TheFirstMinionLeadsTheGroup) {
    CGroup* group = m_world.PlaceGroup(0, {5, 5}, {Swordsman()});
    YDCreature* neutral = new CWarrior(m_world.Neutral(), nullptr, RecruitStats(1, 4));
    group->InsertMinion(neutral, -1);
    YDCreature* leader = group->GetFirstMinion();
    group->RemoveMinion(leader);
    // RemoveMinion unlinks the minion and does not delete it, so the test does.
    delete leader;
    EXPECT_EQ(group->GetFirstMinion(), neutral);
    // The controller follows the new first minion: the group was placed for Red but now answers
    // Neutral.
    EXPECT_EQ(group->GetController(), m_world.Neutral());
    group->RemoveMinion(neutral);
    delete neutral;
    // An empty group answers what it stored.
    EXPECT_EQ(group->GetController(), m_world.Red());
    EXPECT_EQ(group->GetSize(), 0);
    group->SetBotFlag(true);
    EXPECT_TRUE(group->IsBot());
}

// A delta of 1 on ALTER_BOT makes the group a bot group, and it stops counting as a recruit group
// although its minion is unchanged.
TEST_F(GroupTest, SpellsSwitchTheBotFlag) {
    CGroup* group = m_world.PlaceRecruits(0, {5, 5}, 1);
    EXPECT_FALSE(group->IsBot());
    EXPECT_TRUE(group->IsRecruitGroup());
    STestSpellScript bot;
    bot.deltas[ALTER_BOT] = 1;
    CastTestHelper(group->GetFirstMinion(), 5, &bot);
    EXPECT_TRUE(group->IsBot());
    EXPECT_FALSE(group->IsRecruitGroup());
}

TEST_F(GroupTest, ADeadGroupIsInert) {
    CGroup* group = m_world.PlaceRecruits(0, {5, 5}, 1);
    YDCreature* minion = group->GetFirstMinion();
    minion->Kick(nullptr, nullptr, kKillRemove);
    // The killed minion still names its group, which is how the test reaches it. This dead group
    // answers events with 4, while a placed group without minions answers 5, as
    // GroupEventsCombineTheMinionsAnswers checks.
    CGroup* dead = minion->GetGroup();
    ASSERT_NE(dead, nullptr);
    EXPECT_EQ(dead->RaiseEvent(ON_POST_MOVE), 4);
    EXPECT_FALSE(dead->CanJoin(m_world.PlaceRecruits(0, {6, 6}, 1)));
    TCountedRef<CSpell> spell(new CTestGroupSpell(m_world.Red(), 1, nullptr));
    EXPECT_FALSE(dead->Enchant(spell.Get(), 0));
}

TEST_F(GroupTest, GroupEventsCombineTheMinionsAnswers) {
    struct Case {
        std::vector<int> answers;
        int combined;
    };
    // The lowest answer wins: 5, 4, 5 gives 4 and 5, 2, 4 gives 2. With no minions to ask, the
    // result is 5.
    for (const Case& c : {Case{{5, 4, 5}, 4}, Case{{5, 2, 4}, 2}, Case{{}, 5}}) {
        CGroup* group = m_world.PlaceGroup(0, {6, 6}, {});
        // Sized in full before any address is handed to a spell, because a growing vector would
        // move its elements.
        std::vector<STestSpellScript> scripts(c.answers.size());
        for (size_t i = 0; i < c.answers.size(); ++i) {
            YDCreature* m = m_world.AddMinion(group, Swordsman());
            scripts[i].answers[ON_POST_MOVE] = c.answers[i];
            CastTestHelper(m, 10 + static_cast<int>(i), &scripts[i]);
        }
        EXPECT_EQ(group->RaiseEvent(ON_POST_MOVE), c.combined);
        // The next case places its group on the same square, so this one is emptied first.
        group->KickAll(nullptr, nullptr, kKillRemove, nullptr);
    }
}

TEST_F(GroupTest, AMinionThatJoinsDuringAnEventHearsItToo) {
    CGroup* group = m_world.PlaceRecruits(0, {5, 5}, 2);
    STestSpellScript joins;
    std::vector<std::string> log;
    joins.log = &log;
    bool added = false;
    joins.action = [this, group, &added](CSpell*, int event) {
        if (event != ON_POST_MOVE || added)
            return;
        // Set before the minion is added, so that an event raised meanwhile cannot add another.
        added = true;
        YDCreature* newcomer = m_world.AddMinion(group, Swordsman());
        // The walk is on its last minion and holds no next one, so it would end here. Re-arming
        // makes it look again and find the newcomer.
        ExtendGroupIters(newcomer);
        // The fixture owns this script because the newcomer hears the event only after the lambda
        // has returned, when a local one would be gone.
        m_scripts.push_back(std::make_unique<STestSpellScript>());
        m_scripts.back()->log = &m_log;
        CastTestHelper(newcomer, 99, m_scripts.back().get());
    };
    CastTestHelper(group->GetFirstMinion()->GetNext(), 7, &joins); // the last minion's hook adds the newcomer
    group->RaiseEvent(ON_POST_MOVE);
    EXPECT_EQ(log, (std::vector<std::string>{"OnPostMove:7"}));
    EXPECT_EQ(m_log, (std::vector<std::string>{"OnPostMove:99"}));
    // A finished walk must not stay in the game's list, where a later ExtendGroupIters would touch
    // it.
    EXPECT_TRUE(m_world.Game().LiveGroupIters().empty());
}

TEST_F(GroupTest, EndingACombatOrRemovingAMinionClearsTheVictims) {
    CGroup* ours = m_world.PlaceRecruits(0, {5, 5}, 3);
    CGroup* theirs = m_world.PlaceRecruits(1, {5, 6}, 1);
    YDCreature* target = theirs->GetFirstMinion();
    ours->SetEnemy(theirs);
    theirs->SetEnemy(ours);
    for (YDCreature* m : Minions(ours))
        m->SetVictim(target);
    EXPECT_EQ(ours->PickVictimFor(target), ours->GetFirstMinion());
    // Removing the target must clear all three victim pointers, since the minion is deleted right
    // afterwards.
    theirs->RemoveMinion(target);
    for (YDCreature* m : Minions(ours))
        EXPECT_EQ(m->GetVictim(), nullptr);
    delete target;
    // The former target no longer exists, so one of the group's own minions serves as a victim
    // that is not null.
    for (YDCreature* m : Minions(ours))
        m->SetVictim(ours->GetFirstMinion());
    ours->SetEnemy(nullptr);
    for (YDCreature* m : Minions(ours))
        EXPECT_EQ(m->GetVictim(), nullptr);
}

// Without minions, a reset done only while looping over them would never happen.
TEST_F(GroupTest, TheTurnsStartResetsTheMoveDeltaEvenWithoutMinions) {
    CGroup* group = m_world.PlaceGroup(0, {5, 5}, {});
    group->SetMoveDelta(CPoint(1, 1));
    group->BeginTurn();
    EXPECT_EQ(group->GetMoveDelta(), CPoint(0, 0));
}

TEST_F(GroupTest, KillDeadMinionsAndKickAll) {
    CGroup* group = m_world.PlaceRecruits(0, {5, 5}, 3);
    std::vector<YDCreature*> minions = Minions(group);
    minions[1]->SetHitPoints(0);
    group->KillDeadMinions();
    EXPECT_TRUE(minions[1]->IsDead());
    // Of the three, the second is already dead and the third is passed as the one to spare, so
    // only the first is counted.
    EXPECT_EQ(group->KickAll(nullptr, nullptr, kKillRemove, minions[2]), 1);
    EXPECT_EQ(Minions(group), (std::vector<YDCreature*>{minions[2]}));
}

TEST_F(GroupTest, GroupsNumberedInTheOrderTheyAreMade) {
    CGroup* a = m_world.PlaceRecruits(0, {5, 5}, 1);
    CGroup* b = m_world.PlaceRecruits(1, {6, 6}, 1);
    // Both groups come from the same counter, even though they belong to different players.
    EXPECT_EQ(a->GetIndex() + 1, b->GetIndex());
    std::ostringstream os;
    b->Print(os);
    // Coordinates are padded to two digits, so cell 6, 6 prints as 06, 06.
    EXPECT_EQ(os.str(), "Group $" + std::to_string(b->GetIndex()) + " <06, 06>");
}

} // namespace
