/*
 * Checks the stat tables directly and then CreateRecruit through several outcomes: founding,
 * joining, a loose novice, a refused join, an unchecked insert and a death during creation. The
 * CreateRecruit tests share a fixture with a fresh world each; two of them put a scripted spell on
 * the square to answer or act on the events raised while the recruit is made. Stat rows read
 * melee, missile, hit points, armour, attacks, level, house.
 */
#include "kestrane/entities/recruits.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"

namespace {

TEST(RecruitStats, EachTypeAddsItsBonusesToTheBase) {
    struct SCase {
        int type;
        CritterStats expected;
    };
    // The base is 0, 0, 7, 0, 1, 1. Type 1 adds 2 melee and 1 armour, type 2 adds 2 missile, and
    // type 3 shows both sums. Type 4 equals the base, so its bonus changes nothing here.
    const SCase cases[] = {
        {1, {2, 0, 7, 1, 1, 1, 0x20}}, {2, {0, 2, 7, 0, 1, 1, 0x20}}, {3, {2, 2, 7, 1, 1, 1, 0x20}},
        {4, {0, 0, 7, 0, 1, 1, 0x20}}, {8, {0, 0, 7, 0, 1, 1, 0x20}},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(MakeRecruitStats(c.type, 0x20), c.expected) << c.type;
}

TEST(RecruitStats, FormStatsKnowTheFourSpiritsAndNothingElse) {
    EXPECT_EQ(GetFormStats(static_cast<EnumSpellId>(448)), (CritterStats{1, 0, 0, -1, 1, -1, 0}));
    EXPECT_EQ(GetFormStats(static_cast<EnumSpellId>(816)), (CritterStats{0, 0, 0, 0, 0, 1, 0}));
    // 449 has no entry and falls back to entry 0, which the next line confirms by asking for 0
    // itself.
    EXPECT_EQ(GetFormStats(static_cast<EnumSpellId>(449)), (CritterStats{0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(GetFormStats(static_cast<EnumSpellId>(0)), GetFormStats(static_cast<EnumSpellId>(449)));
}

class CreateRecruitTest : public ::testing::Test {
protected:
    std::vector<std::unique_ptr<STestSpellScript>> m_scripts;
    std::vector<std::string> m_log;
    // Declared last, so it is destroyed first, while the scripts and the log still exist.
    CTestWorld m_world;
};

TEST_F(CreateRecruitTest, FoundsAGroupOnAnEmptySquareAndJoinsAnExistingOne) {
    CSquare* empty = m_world.Square(5, 5);
    YDCreature* first = CreateRecruit(m_world.Game(), m_world.Red(), empty, 1, 4, nullptr, -1);
    ASSERT_NE(first, nullptr);
    CGroup* founded = empty->GetGroup();
    ASSERT_NE(founded, nullptr);
    EXPECT_EQ(founded->GetFirstMinion(), first);
    EXPECT_EQ(founded->GetController(), m_world.Red());
    // On a square with a group the recruit joins it and belongs to its controller, whoever was named.
    YDCreature* second = CreateRecruit(m_world.Game(), m_world.Blue(), empty, 2, 8, nullptr, -1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetGroup(), founded);
    EXPECT_EQ(second->GetOwner(), m_world.Red());
    EXPECT_EQ(second->GetStoredMinionType(), 2);
    EXPECT_FALSE(m_world.Game().IsCreatingRecruit());
}

TEST_F(CreateRecruitTest, ANoviceJoinsNothingButAGroupIsStillFounded) {
    CSquare* empty = m_world.Square(4, 4);
    YDCreature* novice = CreateRecruit(m_world.Game(), nullptr, empty, 8, 4, nullptr, -1);
    ASSERT_NE(novice, nullptr);
    EXPECT_EQ(novice->GetGroup(), nullptr);
    EXPECT_NE(empty->GetGroup(), nullptr);
    EXPECT_EQ(novice->GetOwner(), m_world.Neutral());
    // No group took the novice, so the test must free it.
    delete novice;
}

TEST_F(CreateRecruitTest, ARefusedJoinBuriesTheRecruitAndAnswersNull) {
    CGroup* group = m_world.PlaceRecruits(0, {5, 5}, 1);
    STestSpellScript script;
    // 4 is one below the 5 a join needs. The script sits on the square and still decides the join
    // event raised on the group.
    script.answers[ON_PLAN_RECRUIT_JOIN_GROUP] = 4;
    m_world.Square(5, 5)->AppendEnchantment(new CTestSquareSpell(m_world.Red(), 1, &script));
    EXPECT_EQ(CreateRecruit(m_world.Game(), m_world.Red(), nullptr, 1, 4, group, -1), nullptr);
    EXPECT_EQ(group->GetSize(), 1);
    // A position other than -1 inserts without asking.
    YDCreature* inserted = CreateRecruit(m_world.Game(), m_world.Red(), nullptr, 1, 4, group, 0);
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(group->GetFirstMinion(), inserted);
}

TEST_F(CreateRecruitTest, AMinionKilledWhileARecruitIsMadeIsRemovedWithoutEvents) {
    CGroup* group = m_world.PlaceRecruits(0, {5, 5}, 1);
    YDCreature* victim = group->GetFirstMinion();
    STestSpellScript script;
    script.log = &m_log;
    script.action = [&](CSpell*, int event) {
        // The kick runs inside CreateRecruit, while the creation flag is still up. The IsAlive
        // test keeps a repeated event from kicking the victim twice.
        if (event == ON_CREATE_RECRUIT && victim->IsAlive())
            victim->Kick(nullptr, nullptr, kKillInCombat);
    };
    m_world.Square(5, 5)->AppendEnchantment(new CTestSquareSpell(m_world.Red(), 1, &script));
    ASSERT_NE(CreateRecruit(m_world.Game(), m_world.Red(), m_world.Square(5, 5), 1, 4, nullptr, -1), nullptr);
    EXPECT_FALSE(victim->IsAlive());
    for (const std::string& line : m_log)
        EXPECT_EQ(line.find("Dies"), std::string::npos) << line;
    EXPECT_FALSE(m_world.Game().IsCreatingRecruit());
}

} // namespace
