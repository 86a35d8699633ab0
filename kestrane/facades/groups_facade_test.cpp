/*
 * Checks the group queries on a small test world whose players are numbered 0 for red, 1 for blue
 * and 2 for the neutral side. Groups are placed on squares, spells with scripted answers stand in
 * for real ones, and a test presenter supplies the side-bar panes. The expected vectors are
 * compared with the minions reached through GetNext, so they check order as well as membership.
 */
#include "kestrane/facades/groups_facade.h"

#include <gtest/gtest.h>

#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"

namespace {

class GroupsFacadeTest : public ::testing::Test {
protected:
    // The framework builds a new fixture for each test, so groups, spells and panes do not carry
    // over from one test to the next.
    CTestWorld m_world;
};

TEST_F(GroupsFacadeTest, OrderKeysBySideOfTheEdge) {
    CGroup* red = m_world.PlaceGroup(0, {4, 4}, {Swordsman()});
    CGroup* blue = m_world.PlaceGroup(1, {6, 6}, {Swordsman()});
    CGroup* wild = m_world.PlaceGroup(2, {8, 8}, {Monster(2, 5)});
    m_world.Kernel().SetLocalHasEdge(false); // blue, the remote player, holds the edge
    EXPECT_EQ(GroupOrderKey(blue), std::make_pair('i', blue->GetIndex()));
    EXPECT_EQ(GroupOrderKey(red), std::make_pair('o', red->GetIndex()));
    EXPECT_EQ(GroupOrderKey(wild).first, 'n');
    // Moving the edge alone turns red's letter from 'o' to 'i'; the group itself has not changed.
    m_world.Kernel().SetLocalHasEdge(true);
    EXPECT_EQ(GroupOrderKey(red).first, 'i');
}

TEST_F(GroupsFacadeTest, ARecruitJoinsOnlyAGroupWithRoomThatAllowsIt) {
    EXPECT_TRUE(CanRecruitJoinGroup(nullptr));
    CGroup* group = m_world.PlaceGroup(0, {4, 4}, {Swordsman()});
    EXPECT_TRUE(CanRecruitJoinGroup(group));
    STestSpellScript refuses;
    // 4 is the highest answer that still refuses, so this pins the boundary of the comparison with
    // 4.
    refuses.answers[ON_PLAN_RECRUIT_JOIN_GROUP] = 4;
    ASSERT_TRUE(CastSpellOnMinion(new CTestMinionSpell(m_world.Red(), 1, &refuses), group->GetFirstMinion(),
                                  nullptr, 0));
    EXPECT_FALSE(CanRecruitJoinGroup(group));

    CGroup* full = m_world.PlaceGroup(0, {6, 6}, {});
    // Filling to kMaxGroupSize leaves no room, so the permission and the room check can be told
    // apart.
    for (int i = 0; i < kMaxGroupSize; ++i)
        m_world.AddMinion(full, Swordsman());
    STestSpellScript allows;
    allows.answers[ON_PLAN_RECRUIT_JOIN_GROUP] = 9;
    ASSERT_TRUE(CastSpell(new CTestWorldSpell(m_world.Red(), 2, &allows), nullptr, 0));
    // The event's answer of 9 allows the join, yet the combined check below fails for lack of
    // room.
    EXPECT_TRUE(GroupAllowsRecruitJoin(full));
    EXPECT_FALSE(CanRecruitJoinGroup(full));
}

TEST_F(GroupsFacadeTest, InAStructureMeansOnASquareWithAStructure) {
    CGroup* outside = m_world.PlaceGroup(0, {4, 4}, {Swordsman()});
    // The square lists this group too, so the false result that follows comes from the missing
    // structure alone.
    EXPECT_TRUE(outside->GetSquare()->HasGroup(outside));
    EXPECT_FALSE(GroupIsInStructure(outside));
    m_world.BuildStructure(0, {6, 6});
    CGroup* inside = m_world.PlaceGroup(0, {6, 6}, {Swordsman()});
    EXPECT_TRUE(GroupIsInStructure(inside));
    EXPECT_TRUE(MinionGroupIsInStructure(inside->GetFirstMinion()));
    EXPECT_FALSE(GroupIsInStructure(nullptr));
}

TEST_F(GroupsFacadeTest, MinionsOfAKindHousesAndAttackers) {
    CGroup* group = m_world.PlaceGroup(0, {4, 4}, {Swordsman(4), Archer(2), Ziggy(4), Swordsman(8)});
    YDCreature* first = group->GetFirstMinion();
    std::vector<YDCreature*> all;
    // The masks cover all twelve houses and all three class bits, so only the excluded first
    // minion is left out of the four.
    EXPECT_EQ(AppendGroupMinionsOfKind(group, all, 4095, 0x7000, first), 3);
    EXPECT_EQ(all, (std::vector<YDCreature*>{first->GetNext(), first->GetNext()->GetNext(),
                                             first->GetNext()->GetNext()->GetNext()}));
    // A ziggy has the swordsman's class bit as well as the archer's.
    std::vector<YDCreature*> swordsmenOfHouse4;
    // House 4 drops the archer of house 2 and the swordsman of house 8, which leaves the first and
    // third minions.
    EXPECT_EQ(AppendGroupMinionsOfKind(group, swordsmenOfHouse4, 4, 0x1000, nullptr), 2);
    EXPECT_EQ(swordsmenOfHouse4, (std::vector<YDCreature*>{first, first->GetNext()->GetNext()}));
    EXPECT_EQ(CountGroupHouses(group), 3);
    EXPECT_EQ(CountGroupMinions(group), 4);

    YDCreature* enemy = m_world.PlaceGroup(1, {5, 4}, {Swordsman()})->GetFirstMinion();
    for (YDCreature* m = first; m; m = m->GetNext())
        m->SetAttacksLeft(1);
    // The first and third minions get a victim and the second loses its attacks, so only the
    // fourth is a free attacker.
    first->SetVictim(enemy);
    first->GetNext()->GetNext()->SetVictim(enemy);
    first->GetNext()->SetAttacksLeft(0);
    EXPECT_EQ(GroupMinionsTargeting(group, enemy),
              (std::vector<YDCreature*>{first, first->GetNext()->GetNext()}));
    EXPECT_EQ(GroupFreeAttackers(group, nullptr),
              (std::vector<YDCreature*>{first->GetNext()->GetNext()->GetNext()}));
    EXPECT_TRUE(GroupFreeAttackers(group, [](YDCreature*) { return false; }).empty());
    for (YDCreature* m = first; m; m = m->GetNext())
        m->SetVictim(nullptr);
}

TEST_F(GroupsFacadeTest, AGroupIsInTheBarWhileAPaneShowsIt) {
    CGroup* shown = m_world.PlaceRecruits(0, {4, 4}, 2);
    CGroup* other = m_world.PlaceRecruits(1, {6, 6}, 1);
    // The address of this int serves only as a pointer that is not null; the query compares the
    // pane with null and never reads through it.
    int pane = 0;
    m_world.Presenter().SetGroupBarPane(shown, reinterpret_cast<IPane*>(&pane));
    EXPECT_TRUE(IsGroupInBar(shown));
    EXPECT_TRUE(IsMinionGroupInBar(shown->GetMinionAt(1)));
    EXPECT_FALSE(IsGroupInBar(other));
    EXPECT_FALSE(IsMinionGroupInBar(other->GetFirstMinion()));
    EXPECT_FALSE(IsGroupInBar(nullptr));
    EXPECT_FALSE(IsMinionGroupInBar(nullptr));
    m_world.Presenter().SetGroupBarPane(nullptr, nullptr);
    // The same group leaves the bar once the presenter's pane is cleared, so the answer follows
    // the presenter and is not remembered.
    EXPECT_FALSE(IsGroupInBar(shown));
}

} // namespace
