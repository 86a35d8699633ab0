#include "kestrane/entities/monster_defs.h"

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "platform/core/settings.h"
#include "pombrel/ptdata/registry.h"

namespace {

TEST(MonsterTables, HoldTheirRowsFromFirstToLast) {
    const std::vector<int> monsters = MonsterTableIds();
    ASSERT_EQ(monsters.size(), 78u);
    EXPECT_EQ(monsters.front(), 15);
    EXPECT_EQ(monsters.back(), 1041);
    const MonsterDefn* legion = FindMonsterDefn(15);
    ASSERT_NE(legion, nullptr);
    EXPECT_EQ(legion->m_house, 8);
    EXPECT_EQ(legion->m_groupKind, 2);
    EXPECT_EQ(legion->m_stats, (CritterStats{2, 0, 4, 0, 1, 0, 0}));
    EXPECT_EQ(legion->m_move.m_huntStyle, 3);
    const MonsterDefn* guardian = FindMonsterDefn(1041);
    ASSERT_NE(guardian, nullptr);
    EXPECT_EQ(guardian->m_house, 5);
    EXPECT_EQ(guardian->m_stats, (CritterStats{4, 0, 15, 3, 1, 2, 0}));
    EXPECT_EQ(guardian->m_move.m_moveRange, 0);
    EXPECT_EQ(guardian->m_move.m_priorityRule, 5);
    EXPECT_EQ(FindMonsterDefn(0), nullptr);
    EXPECT_EQ(FindMonsterDefn(433), nullptr);
    for (int mixed : {451, 461, 471})
        EXPECT_NE(FindMonsterDefn(mixed), nullptr) << mixed;

    const std::vector<int> moves = MoveDescTableIds();
    ASSERT_GE(moves.size(), 10u);
    EXPECT_EQ(moves.back(), 4310);
}

TEST(MonsterTables, MoveDescriptionsComeFromTheMonsterThenTheTableThenTheDefault) {
    const MoveDescript* monster = GetMoveDesc(80);
    EXPECT_EQ(monster->m_spare, 2);
    EXPECT_EQ(monster->m_moveRange, 1);
    EXPECT_EQ(monster->m_preyKinds, 3);
    EXPECT_EQ(monster->m_priorityRule, 5);
    EXPECT_EQ(monster->m_huntRange, 5);
    EXPECT_EQ(monster->m_huntStyle, 0);
    const MoveDescript* renegades = GetMoveDesc(433);
    EXPECT_EQ(renegades->m_huntRange, 8);
    EXPECT_EQ(renegades->m_huntStyle, 1);
    EXPECT_EQ(GetMoveDesc(4310)->m_huntRange, -1);
    // An unknown id gives the default description, the same record every time.
    const MoveDescript* unknown = GetMoveDesc(999);
    EXPECT_EQ(unknown, GetMoveDesc(999));
    EXPECT_EQ(unknown->m_priorityRule, 9);
    EXPECT_EQ(unknown->m_huntStyle, 0);
    EXPECT_EQ(unknown->m_target, nullptr);
}

class SummonSpell : public CTestSquareSpell {
public:
    SummonSpell(CPlayer* owner, CSquare* square) : CTestSquareSpell(owner, 417, nullptr) {
        SetSquare(square);
    }
};

class MonsterGroupTest : public ::testing::Test {
protected:
    CTestWorld m_world;
};

TEST_F(MonsterGroupTest, KindOneGuardsItsSquareKindFourIsAnOrdinaryGroup) {
    CSquare* square = m_world.Square(5, 5);
    TCountedRef<CSpell> spell(new SummonSpell(m_world.Red(), square));
    CGroup* werewolves = CreateMonsterGroupOf(spell.Get(), 7, 32, {}, 2, "Wolf");
    ASSERT_NE(werewolves, nullptr);
    EXPECT_TRUE(werewolves->GetBotFlag());
    EXPECT_EQ(werewolves->GetTargetSquare(), square);
    EXPECT_NE(werewolves->GetGuardArea(), nullptr);
    EXPECT_EQ(werewolves->GetSize(), 2);
    EXPECT_EQ(werewolves->GetFirstMinion()->GetName(), "Wolf");
    EXPECT_EQ(werewolves->GetFirstMinion()->GetMonsterHouse(), 7);

    CSquare* other = m_world.Square(2, 6);
    TCountedRef<CSpell> karkara(new SummonSpell(m_world.Blue(), other));
    CGroup* ordinary = CreateMonsterGroupOf(karkara.Get(), 7, 417, {}, 1);
    ASSERT_NE(ordinary, nullptr);
    EXPECT_FALSE(ordinary->GetBotFlag());
    EXPECT_EQ(ordinary->GetFirstMinion()->GetBaseArt(), 417);

    // A mixed summoning: one minion of each id, with each id's stats.
    CSquare* third = m_world.Square(6, 8);
    TCountedRef<CSpell> mixed(new SummonSpell(m_world.Red(), third));
    CGroup* three = CreateMonsterGroup(mixed.Get(), 1, {451, 461, 471}, {});
    ASSERT_NE(three, nullptr);
    ASSERT_EQ(three->GetSize(), 3);
    EXPECT_EQ(three->GetMinionAt(1)->GetStats(), FindMonsterDefn(461)->m_stats);
    EXPECT_EQ(three->GetMinionAt(2)->GetStats(), FindMonsterDefn(471)->m_stats);
}

TEST_F(MonsterGroupTest, AnUnknownMonsterCreatesNothing) {
    TCountedRef<CSpell> spell(new SummonSpell(m_world.Red(), m_world.Square(5, 5)));
    EXPECT_EQ(CreateMonsterGroupOf(spell.Get(), 7, 999, {}, 1), nullptr);
    EXPECT_EQ(m_world.Square(5, 5)->GetGroup(), nullptr);
}

TEST_F(MonsterGroupTest, OnlyTheLetterCFlagsTheMoveCostTrace) {
    for (const char* value : {"m", "xc"}) {
        GetRegistryStore().SetString("Debug", "MoveCostMapper", value);
        CSquare* square = m_world.Square(value[0] == 'm' ? 3 : 4, 5);
        TCountedRef<CSpell> spell(new SummonSpell(m_world.Red(), square));
        CGroup* group = CreateMonsterGroupOf(spell.Get(), 7, 41, {}, 1);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->GetMoveCostTrace(), value[0] != 'm') << value;
    }
    GetRegistryStore().SetString("Debug", "MoveCostMapper", "");
}

} // namespace
