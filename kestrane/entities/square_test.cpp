/*
 * Exercises squares in a small test world: who may target them, casting, terrain, group removal,
 * distances, redrawing, dispelling and the settling of arriving groups. Most tests share the
 * fixture's world and one script, through which a test sets the answers of its spells and reads
 * their calls from a log. The results are checked on the squares themselves, in that log, in the
 * calls the presenter recorded and in the count of internal errors. The arrival test builds a new
 * world for each case, so that no group is left over from the one before.
 */
#include "kestrane/entities/square.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "kestrane/entities/arrival_rules.h"
#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/testing/scripted_arrivals.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/internal_error_counter.h"

namespace {

class SquareTest : public ::testing::Test {
protected:
    // The spell belongs to the red player and keeps a pointer to the shared script, so a test can
    // change the script after making the spell and still alter its answers.
    template <class Spell> TCountedRef<Spell> Make(int id) {
        return TCountedRef<Spell>(new Spell(m_world.Red(), id, &m_script));
    }

    void SetUp() override { m_script.log = &m_log; }

    // Members are destroyed in reverse order: the world goes first, then the script its spells
    // point to, then the log the script points to. Keep this order when adding members.
    std::vector<std::string> m_log;
    STestSpellScript m_script;
    CTestWorld m_world;
};

// In these cases type 16 needs flag 4 to reach a square with a group and flag 2 to reach a
// structure or a footprint square. Type 64 wants a structure on the square itself, so a footprint
// square fails even with flag 2. Types 128 and 3 fail with every flag in 0xFF set.
TEST_F(SquareTest, TargetabilityBySpellKindGroupStructureFootprintAndFlags) {
    // The values index the squares array below, so both must keep the same order.
    enum Square { kEmpty, kWithGroup, kWithStructure, kFootprint, kKeepSquare };
    struct Case {
        int targetType;
        Square square;
        unsigned flags;
        bool targetable;
    };
    const Case cases[] = {
        {16, kEmpty, 0, true},          {16, kWithGroup, 0, false},    {16, kWithGroup, 4, true},
        {16, kWithStructure, 0, false}, {16, kWithStructure, 2, true}, {16, kFootprint, 0, false},
        {16, kFootprint, 2, true},      {32, kWithGroup, 0, false},    {32, kWithGroup, 4 | 2, true},
        {32, kFootprint, 4, false},     {64, kEmpty, 2, false},        {64, kWithStructure, 0, true},
        {64, kFootprint, 2, false},     {64, kKeepSquare, 0, true},    {64, kKeepSquare, 2, true},
        {128, kEmpty, 0xFF, false},     {3, kEmpty, 0xFF, false},
    };
    CSquare* squares[] = {m_world.Square(2, 2), m_world.Square(3, 3), m_world.Square(4, 4),
                          m_world.Square(5, 5), m_world.Square(6, 6)};
    m_world.PlaceGroup(0, {3, 3}, {Swordsman()});
    m_world.BuildStructure(2, {4, 4});
    squares[kFootprint]->SetStructurePart(1); // beside a keep: no structure object of its own
    m_world.BuildStructure(0, {6, 6}, kStructureKeep);
    // Part 0 is the keep's own square, which type 64 may target, unlike part 1 beside a keep.
    squares[kKeepSquare]->SetStructurePart(0);
    for (const Case& c : cases) {
        TCountedRef<CTestSquareSpell> spell = Make<CTestSquareSpell>(1);
        spell->SetTargetType(c.targetType);
        EXPECT_EQ(squares[c.square]->IsTargetable(spell.Get(), c.flags), c.targetable)
            << "type " << c.targetType << " on square " << c.square << " flags " << c.flags;
    }
}

TEST_F(SquareTest, ICRefusesOffTheBoardAndOnAFailedRequirement) {
    CInternalErrorCounter errors;
    TCountedRef<CTestSquareSpell> spell = Make<CTestSquareSpell>(1);
    // A square made on its own has a game but no place on the board, which is enough for a
    // refusal.
    CSquare offBoard;
    offBoard.SetGame(&m_world.Game());
    EXPECT_FALSE(offBoard.IC(spell.Get(), 0, nullptr));
    CSquare* square = m_world.Square(2, 2);
    EXPECT_TRUE(square->IC(spell.Get(), 0, nullptr));
    // A cast that is allowed also leaves the square in the spell.
    EXPECT_EQ(spell->GetSquare(), square);
    m_script.requirement = 4;
    EXPECT_FALSE(square->IC(spell.Get(), 0, nullptr));
    m_script.requirement = 5;
    EXPECT_FALSE(square->IC(nullptr, 0, nullptr));
    // The four calls together report exactly one internal error, so an ordinary refusal must not
    // start to count as one.
    EXPECT_EQ(errors.Count(), 1);
}

TEST_F(SquareTest, ASquareWithoutTerrainIsPlainsAndANewTerrainReplacesTheOld) {
    CSquare* square = m_world.Square(2, 2);
    EXPECT_EQ(square->GetTerrainOverride(), 0);
    ASSERT_TRUE(CastSpellOnSquare(new CTestTerrainSpell(m_world.Red(), 1, 3), square, nullptr, 0));
    EXPECT_EQ(square->GetTerrainOverride(), 3);
    ASSERT_TRUE(CastSpellOnSquare(new CTestTerrainSpell(m_world.Red(), 2, 7), square, nullptr, 0));
    EXPECT_EQ(square->GetTerrainOverride(), 7);
    // Counting the nodes shows that the old terrain spell is gone; reading the override alone
    // could not tell a removed spell from a hidden one.
    int terrains = 0;
    for (CSpellNode* n = square->GetFirstSpellNode(false); n; n = n->GetNext(true, false))
        terrains += n->GetSpell() && n->GetSpell()->GetTargetType() == 32 ? 1 : 0;
    EXPECT_EQ(terrains, 1);
}

TEST_F(SquareTest, RemovingTheStandingGroupClearsTheSquaresMarksButASecondGroupLeavesThem) {
    CSquare* square = m_world.Square(5, 5);
    // The first group placed is the standing one and the second only arrives, so the order of
    // these two lines decides what the test means.
    CGroup* standing = m_world.PlaceGroup(0, {5, 5}, {Swordsman()});
    CGroup* arriving = m_world.PlaceGroup(1, {5, 5}, {Swordsman()});
    square->SetMoveArrowBits(0x3);
    square->SetHighlightBits(0x10);
    square->RemoveGroup(arriving);
    EXPECT_EQ(square->GetMoveArrowBits(), 0x3u);
    EXPECT_EQ(square->GetHighlightBits(), 0x10u);
    // The presenter is not asked while the marks stay; the single query comes with the removal of
    // the standing group.
    EXPECT_EQ(m_world.Presenter().Count("IsObjectShown"), 0);
    square->RemoveGroup(standing);
    EXPECT_EQ(square->GetMoveArrowBits(), 0u);
    EXPECT_EQ(square->GetHighlightBits(), 0u);
    EXPECT_EQ(m_world.Presenter().Count("IsObjectShown"), 1);
    EXPECT_FALSE(square->HasGroup(nullptr));
    square->AddGroup(standing); // the world clears what stands on its squares
    square->AddGroup(arriving);
}

// Example: from (4, 4) to (6, 5) the square is 4 + 1 = 5, whose root of about 2.24 gives 3 steps.
// An exact root is not raised: 9 + 16 = 25 gives 5. A diagonal neighbour is 2 steps away.
TEST_F(SquareTest, StepDistanceIsTheRoundedUpLength) {
    struct Case {
        CPoint a, b;
        int squared, steps;
    };
    const Case cases[] = {
        {{4, 4}, {4, 4}, 0, 0},  {{4, 4}, {5, 5}, 2, 2},     {{4, 4}, {6, 5}, 5, 3},
        {{1, 4}, {4, 8}, 25, 5}, {{4, 0}, {7, 11}, 130, 12},
    };
    for (const Case& c : cases) {
        CSquare* a = m_world.Square(c.a);
        CSquare* b = m_world.Square(c.b);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->GetDistance(b), c.squared);
        EXPECT_EQ(a->GetStepDistance(b), c.steps);
        EXPECT_EQ(b->GetStepDistance(a), c.steps);
    }
}

TEST_F(SquareTest, RedrawingRepaintsOnlyDrawnSquares) {
    // Drops the calls made while the world was set up, so that the list below holds just the
    // repaints of this test.
    m_world.Presenter().ClearCalls();
    RedrawSquare(m_world.Square(3, 4));
    RedrawSquare(nullptr);
    RedrawSquare(m_world.Game().DeadSquare());
    EXPECT_EQ(m_world.Presenter().ValuesOf("RepaintSquare"), (std::vector<std::vector<int>>{{3, 4, 0}}));
}

TEST_F(SquareTest, EventsOnTheDeadSquareReachOnlyTheWorldsSpells) {
    CSquare* dead = m_world.Game().DeadSquare();
    ASSERT_NE(dead, nullptr);
    TCountedRef<CTestSquareSpell> own = Make<CTestSquareSpell>(1);
    // The qualified call runs the base class's version and passes by whatever CSquare does when a
    // spell is added.
    dead->CSpellTarget::AddSpell(own.Get());
    own->SetSquare(dead);
    // The spell on the dead square would answer 3. The first raise still gives 5, which shows that
    // this spell is not asked.
    m_script.answers[10] = 3;
    EXPECT_EQ(dead->RaiseEventWithSpellAndList(ON_ALLOW_ENCHANT, own.Get(), nullptr),
              5); // no world spell yet
    ASSERT_TRUE(CastSpell(new CTestWorldSpell(m_world.Red(), 2, &m_script), nullptr, 0));
    // The log is emptied after the cast, so the one entry expected below comes from the raise
    // alone and names spell 2, not spell 1.
    m_log.clear();
    EXPECT_EQ(dead->RaiseEventWithSpellAndList(ON_ALLOW_ENCHANT, own.Get(), nullptr), 3);
    EXPECT_EQ(m_log, (std::vector<std::string>{"OnAllowEnchant:2"}));
    EXPECT_FALSE(dead->IC(own.Get(), 0xFF, nullptr));
    // Undoes the direct AddSpell above by the same base class path before the test lets go of its
    // reference.
    dead->CSpellTarget::RemoveSpell(own.Get());
}

TEST_F(SquareTest, DispellingSumsWeightsStopsOnANegativeOneAndSparesTheExcepted) {
    CSquare* square = m_world.Square(2, 2);
    std::vector<CSpell*> spells;
    for (int id : {1, 2, 3, 4}) {
        CSpell* s = CastSpellOnSquare(new CTestSquareSpell(m_world.Red(), id, &m_script), square, nullptr, 8);
        ASSERT_NE(s, nullptr);
        spells.push_back(s);
    }
    spells[1]->SetHasCard(false); // a helper: never dispelled this way
    // Walks the list anew at each call, counting nodes that hold a spell, because the dispels
    // below change it.
    auto countOf = [&] {
        int n = 0;
        for (CSpellNode* node = square->GetFirstSpellNode(false); node; node = node->GetNext(true, false))
            n += node->GetSpell() ? 1 : 0;
        return n;
    };
    // A negative answer ends the walk: the sum so far minus that answer.
    int calls = 0;
    // The first spell answers 3 and the second -4, so the result is 3 + 4 = 7 and the other two
    // spells are not asked. The callback removes nothing, hence the count of 4.
    EXPECT_EQ(DispelMatching(square, SExceptSpell(nullptr), [&](CSpell*) { return ++calls == 2 ? -4 : 3; }),
              7);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(countOf(), 4);
    // Each dispelled spell adds the weight 2. Spell 3 is the exception and spell 2 has no card, so
    // both are still there afterwards.
    EXPECT_EQ(DispelSpellsOnTarget(square, spells[2], 2), 4); // spells 1 and 4
    EXPECT_EQ(countOf(), 2);
    EXPECT_NE(square->FindSpell(2), nullptr);
    EXPECT_NE(square->FindSpell(3), nullptr);
    EXPECT_EQ(DispelSpellsOnTarget(nullptr, nullptr, 2), 0);
}

// A spell passes when it is not the excepted one, its target type is in the mask and its spell
// type fits. The minion spell fails with mask 16 and passes with mask 1; the square spell changed
// to spell type 2 fails with the default mask.
TEST_F(SquareTest, TheExceptFilterMatchesCardEnchantmentsOfTheMaskedTargetTypes) {
    TCountedRef<CTestSquareSpell> square = Make<CTestSquareSpell>(1);
    TCountedRef<CTestMinionSpell> minion = Make<CTestMinionSpell>(2);
    TCountedRef<CTestSquareSpell> sorcery = Make<CTestSquareSpell>(3);
    sorcery->SetSpellType(2);
    EXPECT_TRUE(SExceptSpell(nullptr)(square.Get()));
    EXPECT_FALSE(SExceptSpell(square.Get())(square.Get()));
    EXPECT_FALSE(SExceptSpell(nullptr, 16)(minion.Get()));
    EXPECT_TRUE(SExceptSpell(nullptr, 1)(minion.Get()));
    EXPECT_FALSE(SExceptSpell(nullptr)(sorcery.Get()));
}

// The group of player 0 is placed first on the square under test. The scripted rules then say
// where each group came from, where it leaps to and where its slide ends.
TEST_F(SquareTest, ResolvingArrivalsFollowsTheGroupsMoves) {
    enum Setup {
        kNone,
        kOneStationary,
        kFirstSlides,
        kFriendsJoin,
        kEnemyBounces,
        kEnemyLeaps,
        kEnemyRemoved,
        kLeapThenSlide,
        kEnemyStaysWithThird
    };
    struct Case {
        Setup setup;
        int code;
        // Groups still on the square under test afterwards; groups that moved to another square
        // are not counted.
        int groupsLeft;
    };
    const Case cases[] = {
        {kNone, kMoveEmpty, 0},
        {kOneStationary, kMoveAlone, 1},
        {kFirstSlides, kMoveSlidAway, 0},
        {kFriendsJoin, kMoveJoined, 1},
        {kEnemyBounces, kMoveBounced, 1},
        {kEnemyLeaps, kMoveLeaped, 1},
        {kEnemyRemoved, kMoveRemoved, 1},
        {kLeapThenSlide, kMoveLeapedAndSlid, 1},
        {kEnemyStaysWithThird, kMovePending, 2},
    };
    for (const Case& c : cases) {
        CTestWorld world;
        CScriptedArrivals rules;
        world.Game().SetArrivals(&rules);
        CSquare* here = world.Square(5, 5);
        CSquare* elsewhere = world.Square(5, 6);
        CSquare* further = world.Square(5, 7);
        CSquare* start = world.Square(5, 4);
        CGroup* first = c.setup == kNone ? nullptr : world.PlaceGroup(0, {5, 5}, {Swordsman()});
        CGroup* slidOn = nullptr; // the group that ends elsewhere, for its new square to settle
        switch (c.setup) {
        case kFirstSlides:
            rules.from[first] = start;
            rules.completeTo[first] = elsewhere;
            slidOn = first;
            break;
        case kFriendsJoin: {
            CGroup* second = world.PlaceGroup(0, {5, 5}, {Swordsman(), Archer()});
            rules.from[second] = start;
            break;
        }
        // The enemy came from another square and has no scripted leap, so it is sent back. It is
        // not reported as slid, and the output pointer stays null.
        case kEnemyBounces: {
            CGroup* second = world.PlaceGroup(1, {5, 5}, {Swordsman()});
            rules.from[second] = start;
            break;
        }
        case kEnemyLeaps:
        case kEnemyRemoved:
        case kLeapThenSlide:
        case kEnemyStaysWithThird: {
            CGroup* second = world.PlaceGroup(1, {5, 5}, {Swordsman()});
            rules.from[second] = here; // it was here first: it has to make room
            // Without a leap target a group that has to make room is removed, which is what
            // kEnemyRemoved needs. The case with a third group gets its target further down.
            if (c.setup != kEnemyRemoved && c.setup != kEnemyStaysWithThird)
                rules.leapTo[second] = elsewhere;
            if (c.setup == kLeapThenSlide)
                rules.completeTo[second] = further;
            if (c.setup != kEnemyRemoved)
                slidOn = second;
            // The second group leaps away, but the third is still there with the first. Two
            // enemies share the square, so the result is pending and two groups are left.
            if (c.setup == kEnemyStaysWithThird) {
                rules.leapTo[second] = elsewhere;
                world.PlaceGroup(1, {5, 5}, {Swordsman()});
            }
            break;
        }
        default:
            break;
        }
        CGroup* slid = nullptr;
        EXPECT_EQ(here->ResolveArrivals(&slid), c.code) << "case " << c.setup;
        EXPECT_EQ(slid, slidOn) << "case " << c.setup;
        EXPECT_EQ(CSquare::CountGroups(here->GetGroups()), c.groupsLeft) << "case " << c.setup;
        if (c.setup == kFriendsJoin) {
            // One minion of the first group and two of the second.
            EXPECT_EQ(here->GetGroup()->GetSize(), 3);
        }
        // The rules object is declared after the world and so is destroyed before it; the game
        // must not keep a pointer to it.
        world.Game().SetArrivals(nullptr);
    }
}

} // namespace
