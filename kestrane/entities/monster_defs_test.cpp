/*
 * Checks the table of monster rows, the fallback that picks a move description, and the summoning
 * of groups from those rows. Rows are entered through free functions into a table that all tests
 * share, so a test that enters rows first opens an SMonsterTableScope, which takes them out again
 * at its end. The first tests query the table directly. The fixture's tests place a summoning
 * spell on a square of a test world, hand it to CreateMonsterGroupOf or CreateMonsterGroup and
 * inspect the group that comes back.
 */
#include "kestrane/entities/monster_defs.h"

#include <algorithm>
#include <type_traits>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/squarearray.h"
#include "orbhold/selements/houses.h"
#include "platform/core/settings.h"
#include "pombrel/ptdata/registry.h"

namespace {

// A monster a test enters the way a card file's registration does.
constexpr int kTestMonsterId = 1090;
constexpr MonsterDefn kTestMonster = {kHouseUnmaking,
                                      kMonsterGroupGuards,
                                      {.m_melee = 4, .m_maxHitPoints = 18, .m_attacks = 1, .m_level = 1},
                                      {.m_spare = 2,
                                       .m_moveRange = 1,
                                       .m_preyKinds = 3,
                                       .m_hostility = 1,
                                       .m_largestPrey = 8,
                                       .m_priorityRule = 5,
                                       .m_huntRange = 5,
                                       .m_huntStyle = 0}};
// Rows a test enters for itself, so that what it checks does not hang on which cards are written yet.
constexpr int kOrdinaryMonsterId = 1091;
// The fixture gives these three rows 3, 4 and 5 hit points, so a minion built from the wrong row
// shows up in its stats.
constexpr int kMixedMonsterIds[] = {1092, 1093, 1094};

// The copy keeps kTestMonster's house, other stats and move description, so rows made here differ
// from it in group kind and hit points alone.
MonsterDefn TestRow(int groupKind, int hitPoints) {
    MonsterDefn row = kTestMonster;
    row.m_groupKind = groupKind;
    row.m_stats.m_maxHitPoints = hitPoints;
    return row;
}

// A move row names its fields: no constructor takes the eight numbers in a row.
static_assert(std::is_aggregate_v<MoveDescript>);
static_assert(!std::is_constructible_v<MoveDescript, int, int, int, int, int, int, int, int>);

// Monster 433 has no definition, yet a later test reads a move description for it: a null from
// FindMonsterDefn does not mean that GetMoveDesc has nothing to give.
TEST(MonsterTables, HoldTheMovesOfMonstersWithoutADefinitionOfTheirOwn) {
    EXPECT_EQ(FindMonsterDefn(0), nullptr);
    EXPECT_EQ(FindMonsterDefn(433), nullptr);

    const std::vector<int> moves = MoveDescTableIds();
    // Asserted rather than expected, because back() on an empty vector is undefined.
    ASSERT_GE(moves.size(), 10u);
    // The list has to end in 4310, so a move row that comes after it in the list makes this line
    // fail.
    EXPECT_EQ(moves.back(), 4310);
}

// Two scopes are nested: the end of the inner one must take out its own row and leave the outer
// one's row untouched.
TEST(MonsterTables, ARegisteredRowIsFoundUntilItsScopeEnds) {
    // A row entered before the scope, as a card's registration enters its monsters before the first game.
    SMonsterTableScope outer;
    // This is 1091, the same id as kOrdinaryMonsterId. The two do not clash, since the fixture's
    // row and this one live in scopes of different tests.
    constexpr int kEarlierId = kTestMonsterId + 1;
    MonsterDefn earlier = kTestMonster;
    earlier.m_stats.m_level = 2;
    RegisterMonsterDefn(kEarlierId, earlier);
    // Kept to compare addresses later: the row must stay where it is, not merely keep its values,
    // while others are entered and taken out.
    const MonsterDefn* before = FindMonsterDefn(kEarlierId);
    {
        SMonsterTableScope scope;
        EXPECT_EQ(FindMonsterDefn(kTestMonsterId), nullptr);
        RegisterMonsterDefn(kTestMonsterId, kTestMonster);
        const MonsterDefn* entered = FindMonsterDefn(kTestMonsterId);
        ASSERT_NE(entered, nullptr);
        EXPECT_EQ(entered->m_stats, kTestMonster.m_stats);
        // The description is part of the row and not a copy, so the pointer from GetMoveDesc is
        // good for as long as the row is.
        EXPECT_EQ(GetMoveDesc(kTestMonsterId), &entered->m_move);
        // A later entry replaces the earlier one in place.
        MonsterDefn other = kTestMonster;
        other.m_stats.m_level = 3;
        RegisterMonsterDefn(kTestMonsterId, other);
        EXPECT_EQ(FindMonsterDefn(kTestMonsterId), entered);
        // Read through the pointer taken before the second registration: the level goes from 1 to
        // 3 without a new lookup.
        EXPECT_EQ(entered->m_stats.m_level, 3);
        const std::vector<int> ids = MonsterTableIds();
        EXPECT_EQ(std::count(ids.begin(), ids.end(), kTestMonsterId), 1);
    }
    EXPECT_EQ(FindMonsterDefn(kTestMonsterId), nullptr);
    ASSERT_NE(FindMonsterDefn(kEarlierId), nullptr);
    EXPECT_EQ(FindMonsterDefn(kEarlierId)->m_stats, earlier.m_stats);
    EXPECT_EQ(FindMonsterDefn(kEarlierId), before);
}

// Four ids walk down the fallback: 1090 has a row of its own, 433 and 4310 are answered from the
// move table, and 999 is in neither and gets the default.
TEST(MonsterTables, MoveDescriptionsComeFromTheMonsterThenTheTableThenTheDefault) {
    SMonsterTableScope scope;
    RegisterMonsterDefn(kTestMonsterId, kTestMonster);
    const MoveDescript* monster = GetMoveDesc(kTestMonsterId);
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

// A monster's figure is its summoning card's.
constexpr int kSummoningCardId = 417;

// The creating functions take no square as an argument, so the spell has to carry the one on which
// the group is to appear.
class SummonSpell : public CTestSquareSpell {
public:
    SummonSpell(CPlayer* owner, CSquare* square) : CTestSquareSpell(owner, kSummoningCardId, nullptr) {
        SetSquare(square);
    }
};

// Member order matters. The scope is built before the constructor body registers its rows, and as
// members are destroyed in reverse, the world with its groups goes while the rows still exist.
class MonsterGroupTest : public ::testing::Test {
protected:
    MonsterGroupTest() {
        RegisterMonsterDefn(kTestMonsterId, kTestMonster);
        RegisterMonsterDefn(kOrdinaryMonsterId, TestRow(kMonsterGroupOrdinary, 12));
        int hitPoints = 3;
        // Counts up as it goes: 1092 gets 3 hit points, 1093 gets 4 and 1094 gets 5.
        for (int id : kMixedMonsterIds)
            RegisterMonsterDefn(id, TestRow(kMonsterGroupGuards, hitPoints++));
    }
    SMonsterTableScope m_monsters;
    CTestWorld m_world;
};

// Both rows share one move description, so what sets the guards apart from the ordinary group is
// the group kind.
TEST_F(MonsterGroupTest, KindOneGuardsItsSquareKindFourIsAnOrdinaryGroup) {
    CSquare* square = m_world.Square(5, 5);
    TCountedRef<CSpell> spell(new SummonSpell(m_world.Red(), square));
    CGroup* werewolves = CreateMonsterGroupOf(spell.Get(), 7, kTestMonsterId, {}, 2, "Wolf");
    ASSERT_NE(werewolves, nullptr);
    EXPECT_TRUE(werewolves->GetBotFlag());
    EXPECT_EQ(werewolves->GetTargetSquare(), square);
    EXPECT_NE(werewolves->GetGuardArea(), nullptr);
    EXPECT_EQ(werewolves->GetSize(), 2);
    EXPECT_EQ(werewolves->GetFirstMinion()->GetName(), "Wolf");
    EXPECT_EQ(werewolves->GetFirstMinion()->GetMonsterHouse(), 7);

    CSquare* other = m_world.Square(2, 6);
    TCountedRef<CSpell> karkara(new SummonSpell(m_world.Blue(), other));
    CGroup* ordinary = CreateMonsterGroupOf(karkara.Get(), 7, kOrdinaryMonsterId, {}, 1);
    ASSERT_NE(ordinary, nullptr);
    EXPECT_FALSE(ordinary->GetBotFlag());
    // The figure is the summoning card's 417, not the monster's id 1091.
    EXPECT_EQ(ordinary->GetFirstMinion()->GetBaseArt(), kSummoningCardId);

    // A mixed summoning: one minion of each id, with each id's stats.
    CSquare* third = m_world.Square(6, 8);
    TCountedRef<CSpell> mixed(new SummonSpell(m_world.Red(), third));
    CGroup* three = CreateMonsterGroup(mixed.Get(), 1,
                                       {kMixedMonsterIds[0], kMixedMonsterIds[1], kMixedMonsterIds[2]}, {});
    ASSERT_NE(three, nullptr);
    ASSERT_EQ(three->GetSize(), 3);
    // Minions must stand in the order in which the ids were passed; the streamed index names the
    // one that differs.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(three->GetMinionAt(i)->GetStats(), FindMonsterDefn(kMixedMonsterIds[i])->m_stats) << i;
}

// The group spells reach every minion, whether the group is made on the board or on the off-board corner,
// where it can take no enchantment (a group that waits there for the spell that made it).
TEST_F(MonsterGroupTest, EveryMinionGetsTheGroupSpellsOnTheBoardAndOffIt) {
    constexpr int kGroupSpellId = 5410;
    for (CSquare* square : {m_world.Square(5, 5), m_world.Board().SquareInRect(CPoint(0, 0))}) {
        ASSERT_NE(square, nullptr);
        // Both passes run the same checks, so the trace tells which square a failure belongs to.
        SCOPED_TRACE(square->IsOnBoard() ? "on the board" : "off the board");
        TCountedRef<CSpell> spell(new SummonSpell(m_world.Red(), square));
        TCountedRef<CTestGroupSpell> groupSpell(new CTestGroupSpell(m_world.Red(), kGroupSpellId, nullptr));
        groupSpell->SetGame(&m_world.Game());
        CGroup* group = CreateMonsterGroupOf(spell.Get(), 7, kTestMonsterId, {groupSpell.Get()}, 2, "Wolf");
        ASSERT_NE(group, nullptr);
        ASSERT_EQ(group->GetSize(), 2);
        for (YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext()) {
            // The lookup goes by the group spell's own id, 5410, while the art checked below is
            // the summoning card's 417.
            const CSpell* copy = m->FindSpell(kGroupSpellId);
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->GetArtId(), kSummoningCardId) << "stands for the summoning card";
        }
    }
}

// Id 999 has no row. Besides the null result, the square must be left without a half-made group.
TEST_F(MonsterGroupTest, AnUnknownMonsterCreatesNothing) {
    TCountedRef<CSpell> spell(new SummonSpell(m_world.Red(), m_world.Square(5, 5)));
    EXPECT_EQ(CreateMonsterGroupOf(spell.Get(), 7, 999, {}, 1), nullptr);
    EXPECT_EQ(m_world.Square(5, 5)->GetGroup(), nullptr);
}

// The value "xc" turns the trace on, so the letter counts wherever it stands in the text and not
// just in front. Each value gets a square of its own, (3, 5) for "m" and (4, 5) for "xc".
TEST_F(MonsterGroupTest, OnlyTheLetterCFlagsTheMoveCostTrace) {
    for (const char* value : {"m", "xc"}) {
        GetRegistryStore().SetString("Debug", "MoveCostMapper", value);
        CSquare* square = m_world.Square(value[0] == 'm' ? 3 : 4, 5);
        TCountedRef<CSpell> spell(new SummonSpell(m_world.Red(), square));
        CGroup* group = CreateMonsterGroupOf(spell.Get(), 7, kTestMonsterId, {}, 1);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->GetMoveCostTrace(), value[0] != 'm') << value;
    }
    // The registry store is not part of the fixture, so the last value is overwritten here and
    // does not reach later tests.
    GetRegistryStore().SetString("Debug", "MoveCostMapper", "");
}

} // namespace
