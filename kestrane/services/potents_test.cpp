/*
 * Tests potents from binding to take-back in a world with one red group of two minions. Most tests
 * cast through sp_CastPotent and then compare several records of the same event: the target's
 * potent list, the kernel's recorded calls, the mana pool, the player's orders and the captured
 * log. Requirements are switched off through a script or by a spell that depends on another, so
 * that potents become invalid after they were cast. The last test stands apart from the fixture
 * and checks how a waiting potent affects other copies of its card.
 */
#include "kestrane/services/potents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/orders.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/internal_error_counter.h"
#include "orbhold/selements/mana.h"
#include "pombrel/ptlog/log_testing.h"

namespace {

class PotentsTest : public ::testing::Test {
protected:
    PotentsTest() {
        m_world.DefineCard(501, "Firebolt");
        m_world.DefineCard(502, "Ward");
        // The two minions have indexes 0 and 1, which makes 2 the first index that must fail in
        // the binding table.
        m_group = m_world.PlaceGroup(0, {4, 4}, {Swordsman(), Archer()});
    }
    CSpell* NewMinionSpell(int id, STestSpellScript* script = nullptr) {
        // The fixture keeps a counted reference to each spell, so the raw pointers handed to the
        // tests stay valid until the test ends, even after a take-back.
        m_spells.emplace_back(new CTestMinionSpell(m_world.Red(), id, script));
        return m_spells.back().Get();
    }
    // A spell of the first minion that costs the amount of the house's first mana.
    CSpell* CostlyMinionSpell(int id, int amount) {
        CSpell* spell = NewMinionSpell(id);
        CSpellCost cost;
        cost.SetForHouse(2, amount, 0, 0);
        spell->SetCost(cost);
        // Sets the target directly instead of through sp_BindTarget, so the casting tests do not
        // depend on binding.
        spell->SetCreature(m_group->GetFirstMinion());
        return spell;
    }
    // Compares whole log lines, so a changed space or full stop fails the test as surely as a
    // changed word.
    bool HasLine(const orbtest::LogCapture& log, const std::string& line) const {
        const std::vector<std::string> bodies = log.Bodies();
        return std::find(bodies.begin(), bodies.end(), line) != bodies.end();
    }

    // Declared before the spells, so it is destroyed after them. The spells name a player of this
    // world as their owner and must be released while it still exists.
    CTestWorld m_world;
    CGroup* m_group = nullptr;
    std::vector<TCountedRef<CSpell>> m_spells;
};

TEST_F(PotentsTest, BindingFollowsTheTargetKind) {
    CSquare* square = m_group->GetSquare();
    CSquare* empty = m_world.Square(8, 8);
    struct Case {
        int kind;
        CSquare* square;
        int index;
        int mode;
        CSpellTarget* expected;
        int errors;
    };
    // The last column is the number of errors reported, which tells a quiet null from a failed
    // check. Kind 8 on an empty square is quiet because having no group is allowed, while kind 4
    // without a square is reported. Kind 7 mixes 3 and 4 and belongs to no family.
    const Case cases[] = {
        {3, square, 1, 0, m_group->GetMinionAt(1), 0},
        {1, square, 0, 0, m_group->GetFirstMinion(), 0},
        {3, square, 2, 0, nullptr, 1},  // no third minion
        {3, square, -1, 1, nullptr, 0}, // a replayed order without its minion: quiet
        {3, square, -1, 0, nullptr, 1},
        {3, empty, 0, 0, nullptr, 1}, // no group there
        {12, square, -1, 0, m_group, 0},
        {8, empty, -1, 0, nullptr, 0}, // the square's group, which may be none
        {4, nullptr, -1, 0, nullptr, 1},
        {16, empty, -1, 0, empty, 0},
        {64, nullptr, -1, 0, nullptr, 1},
        {128, nullptr, -1, 0, m_world.Kernel().GetWorldTarget(), 0},
        {128, square, -1, 0, nullptr, 1}, // the world takes no square
        {7, square, 0, 0, nullptr, 1},
    };
    for (const Case& c : cases) {
        // Labels a failing row with one number, for example 301 for kind 3 with index 1.
        SCOPED_TRACE(c.kind * 100 + c.index);
        // A new counter for each row keeps the errors of one case out of the next.
        CInternalErrorCounter errors;
        EXPECT_EQ(sp_BindTarget(NewMinionSpell(501), c.square, c.index, c.kind, c.mode), c.expected);
        EXPECT_EQ(errors.Count(), c.errors);
    }
    // The table sees only the returned target. These two bindings check that the spell itself was
    // given it.
    CSpell* bound = NewMinionSpell(501);
    sp_BindTarget(bound, square, 1, 3, 0);
    EXPECT_EQ(bound->GetCreature(), m_group->GetMinionAt(1));
    CSpell* onSquare = NewMinionSpell(501);
    sp_BindTarget(onSquare, empty, -1, 16, 0);
    EXPECT_EQ(onSquare->GetSquare(), empty);
}

TEST_F(PotentsTest, CastingPaysAndJournalsAndUncastingRefundsAndJournals) {
    orbtest::LogCapture log; // the test world stands in the spell phase: costs are checked
    CSpell* spell = CostlyMinionSpell(501, 2);
    YDCreature* minion = m_group->GetFirstMinion();

    // Red cannot yet pay the cost of 2. The empty potent list afterwards shows that the price is
    // checked before the target is touched.
    EXPECT_FALSE(sp_CastPotent(spell, minion));
    EXPECT_EQ(minion->GetFirstPotentNode(), nullptr);
    EXPECT_TRUE(HasLine(log, "Firebolt: sp_CanAffordCost() failed!"));

    // Asks the cost for its mana kind rather than naming one, so the mana added is the kind the
    // spell needs.
    m_world.Red()->AddMana(spell->GetCost().GetFirstManaType(), 5);
    ASSERT_TRUE(sp_CastPotent(spell, minion));
    EXPECT_EQ(minion->FindPotent(501), spell);
    EXPECT_EQ(m_world.Kernel().StandInCalls().back(), "CastPotent 501");
    // The minion describes itself here, so the expected line follows its printed form instead of
    // repeating it as fixed text.
    const std::string where = [&] {
        std::ostringstream text;
        minion->Print(text);
        return text.str();
    }();
    EXPECT_TRUE(HasLine(log, ":kernel CAST :Firebolt @4294967295 on " + where + "."));

    sp_UncastPotent(spell);
    EXPECT_EQ(m_world.Kernel().StandInCalls().back(), "UncastPotent 501");
    // Taking back also removes the spell from the minion's list, not only from the kernel's books.
    EXPECT_EQ(minion->GetFirstPotentNode(), nullptr);
    EXPECT_TRUE(HasLine(log, ":kernel CAST :Firebolt @4294967295 uncast."));
}

// The kernel's own road: a cast card joins the local orders and is paid once; the same card offered to a
// second target is not paid again and the journal says so; taking it back leaves the orders with a refund.
TEST_F(PotentsTest, TheKernelPaysOnceAndTheJournalSaysSo) {
    orbtest::LogCapture log;
    CSpell* spell = CostlyMinionSpell(501, 2);
    const int kind = spell->GetCost().GetFirstManaType();
    m_world.Red()->AddMana(kind, 5);
    // Read after the mana was added, so it is the level to which the refund must return.
    const int before = m_world.Red()->GetManaPool().GetRawCost(kind);
    COrders& orders = m_world.Red()->GetOrders();

    ASSERT_TRUE(sp_CastPotent(spell, m_group->GetFirstMinion()));
    EXPECT_TRUE(orders.HasPotent(spell));
    EXPECT_TRUE(spell->IsPublished());
    EXPECT_EQ(m_world.Red()->GetManaPool().GetRawCost(kind), before - 2);
    // The line for a repeated cast must be absent now; otherwise finding it after the second offer
    // would prove nothing.
    EXPECT_FALSE(HasLine(log, "  CMD::CastPotent() already succeeded."));

    // The spell is bound to the second minion before it is offered there. The offer succeeds, yet
    // the pool stays at its starting level less 2 rather than less 4, and the orders still hold
    // one potent.
    spell->SetCreature(m_group->GetMinionAt(1));
    ASSERT_TRUE(sp_CastPotent(spell, m_group->GetMinionAt(1)));
    EXPECT_TRUE(HasLine(log, "  CMD::CastPotent() already succeeded."));
    EXPECT_EQ(orders.CountPotents(), 1);
    EXPECT_EQ(m_world.Red()->GetManaPool().GetRawCost(kind), before - 2);

    sp_UncastPotent(spell);
    EXPECT_FALSE(orders.HasPotent(spell));
    EXPECT_FALSE(spell->IsPublished());
    // The whole cost comes back once, although the spell was offered to two targets.
    EXPECT_EQ(m_world.Red()->GetManaPool().GetRawCost(kind), before);
    EXPECT_TRUE(HasLine(log, ":kernel CAST :Firebolt @4294967295 uncast."));
}

TEST_F(PotentsTest, OutsideTheSpellPhaseTheCostIsNotChecked) {
    m_world.Kernel().SetOrdersMode(EOrdersMode::None);
    // Nothing adds mana here, so a cost of 9 would be refused in the spell phase. The cast
    // succeeds only because the price is not asked.
    CSpell* spell = CostlyMinionSpell(502, 9);
    YDCreature* minion = m_group->GetFirstMinion();
    EXPECT_TRUE(sp_CastPotent(spell, minion));
    EXPECT_EQ(minion->FindPotent(502), spell);
}

// A potent whose requirement holds only while another potent is on the same minion.
class CDependentSpell : public CTestMinionSpell {
public:
    CDependentSpell(CPlayer* owner, int id, int needs)
        : CTestMinionSpell(owner, id, nullptr), m_needs(needs) {}
    WalkAnswerName CheckRequirement() override {
        // Looks for the other card by id at each check, so the answer changes as soon as that
        // potent leaves the minion. A spell without a minion fails as well.
        return GetCreature() && GetCreature()->FindPotent(m_needs) ? kWalkNeutral : kWalkNoAnswer;
    }

private:
    int m_needs;
};

TEST_F(PotentsTest, APotentThatDependsOnATakenBackOneGoesOnTheNextPass) {
    YDCreature* minion = m_group->GetFirstMinion();
    STestSpellScript first;
    TCountedRef<CSpell> dependent(new CDependentSpell(m_world.Red(), 502, 501));
    CSpell* base = NewMinionSpell(501, &first);
    // The dependent spell is cast first, while the one it needs is still missing. That works
    // because sp_CastPotent does not ask for requirements itself; both hold by the time of the
    // first check below.
    for (CSpell* spell : {dependent.Get(), base}) {
        spell->SetCreature(minion);
        ASSERT_TRUE(sp_CastPotent(spell, minion));
    }
    EXPECT_EQ(UncastInvalidPotents(minion), 0);
    // Only 501 is made invalid directly. 502 still holds on the first pass, since 501 is on the
    // minion, and fails on the second. The recorded calls must therefore end with 501 and then
    // 502.
    first.requirement = 0;
    EXPECT_EQ(UncastInvalidPotentsOfGroup(m_group), 2);
    EXPECT_EQ(minion->GetFirstPotentNode(), nullptr);
    const std::vector<std::string>& calls = m_world.Kernel().StandInCalls();
    // Guards the index two from the end, which would wrap round on a shorter list.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], "UncastPotent 501");
    EXPECT_EQ(calls.back(), "UncastPotent 502");
    EXPECT_EQ(UncastInvalidPotentsOfGroup(nullptr), 0);
}

// Sent orders reach the other client as they are: a potent that stops holding afterwards stays paid and
// ordered.
TEST_F(PotentsTest, OnceTheOrdersAreSentAPotentThatNoLongerHoldsStands) {
    YDCreature* minion = m_group->GetFirstMinion();
    STestSpellScript script;
    CSpell* spell = NewMinionSpell(501, &script);
    spell->SetCreature(minion);
    ASSERT_TRUE(sp_CastPotent(spell, minion));
    // The requirement is dropped only after the orders are sent. In the test above the same
    // change, made before sending, has the potent taken back, so the sending alone explains the
    // zeros here.
    ASSERT_TRUE(m_world.Kernel().Turn().SubmitOrders());
    script.requirement = 0;
    // All three ways of taking back are tried, because the check for sent orders stands both in
    // the single form and in the loop that the group form uses.
    EXPECT_EQ(UncastFirstInvalidPotent(minion->GetFirstPotentNode()), 0);
    EXPECT_EQ(UncastInvalidPotents(minion), 0);
    EXPECT_EQ(UncastInvalidPotentsOfGroup(m_group), 0);
    EXPECT_EQ(minion->FindPotent(501), spell);
    EXPECT_TRUE(m_world.Red()->GetOrders().HasPotent(spell));
}

TEST_F(PotentsTest, TheAnchorIsTheSpellsTargetOrTheFallback) {
    CSpell* spell = NewMinionSpell(501);
    CSquare* fallback = m_world.Square(8, 8);
    // The spell has no target yet, so the fallback is returned. Once a minion is set, the same
    // call must prefer it.
    EXPECT_EQ(PotentAnchor(spell, &m_world.Kernel(), fallback), fallback);
    spell->SetCreature(m_group->GetFirstMinion());
    EXPECT_EQ(PotentAnchor(spell, &m_world.Kernel(), fallback), m_group->GetFirstMinion());
}

} // namespace

namespace {

// A card cast as a potent waits in its target's list; carried out, it must not count as its own second copy,
// while another copy of the card on the same target still does.
TEST(PotentExclusionTest, APotentWaitingOnItsTargetIsCarriedOutAndKeepsOtherCopiesOut) {
    CTestWorld world;
    world.DefineCard(501, "Firebolt");
    CGroup* group = world.PlaceGroup(0, {4, 4}, {Swordsman()});
    YDCreature* minion = group->GetFirstMinion();
    // Two separate spells share card id 501, so the exclusion has to tell the waiting spell itself
    // from another copy, which the id alone cannot do.
    TCountedRef<CSpell> cast(new CTestMinionSpell(world.Red(), 501, nullptr));
    TCountedRef<CSpell> copy(new CTestMinionSpell(world.Red(), 501, nullptr));
    for (CSpell* spell : {cast.Get(), copy.Get()}) {
        spell->SetHasCard(true);
        spell->SetCreature(minion);
    }
    ASSERT_TRUE(sp_CastPotent(cast.Get(), minion));
    // Asked while the potent is still waiting in the list: the spell must not shut itself out, but
    // the copy is already kept out.
    EXPECT_FALSE(minion->IsPauliExcluded(cast.Get()));
    EXPECT_TRUE(minion->IsPauliExcluded(copy.Get()));
    // Carries the potent out. The copy is tested again afterwards because the exclusion must last
    // beyond the wait.
    EXPECT_TRUE(minion->Enchant(cast.Get(), 0));
    EXPECT_TRUE(minion->IsPauliExcluded(copy.Get()));
}

} // namespace
