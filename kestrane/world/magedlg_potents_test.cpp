#include "kestrane/world/magedlg.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/orders.h"
#include "kestrane/entities/player.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/local_cards.h"

namespace {

std::array<int, 6> Pool(CPlayer* player) {
    std::array<int, 6> amounts{};
    for (int position = 1; position <= 6; ++position)
        amounts[static_cast<size_t>(position - 1)] = player->GetManaPool().GetCostAt(position);
    return amounts;
}

// A card cast from the hand joins the orders once and is paid; taken back it leaves them with a refund.
TEST(KernelPotentsTest, CastingJoinsTheOrdersOnceAndTakingBackRefunds) {
    CTestWorld world;
    world.DefineCard(501, "Firebolt");
    CGroup* group = world.PlaceGroup(0, {4, 4}, {Swordsman()});
    TCountedRef<CSpell> spell(new CTestMinionSpell(world.Red(), 501, nullptr));
    CSpellCost cost;
    cost.SetForHouse(2, 2, 0, 0);
    spell->SetCost(cost);
    const int kind = spell->GetCost().GetFirstManaType();
    world.Red()->AddMana(kind, 5);
    const std::array<int, 6> before = Pool(world.Red());
    spell->SetCreature(group->GetFirstMinion());
    COrders& orders = world.Red()->GetOrders();

    ASSERT_TRUE(world.Kernel().CastPotent(spell.Get()));
    EXPECT_TRUE(orders.HasPotent(spell.Get()));
    EXPECT_TRUE(spell->IsPublished());
    EXPECT_FALSE(Pool(world.Red()) == before);            // paid
    EXPECT_FALSE(world.Kernel().CastPotent(spell.Get())); // once only
    EXPECT_EQ(orders.CountPotents(), 1);

    ASSERT_TRUE(world.Kernel().UncastPotent(spell.Get()));
    EXPECT_FALSE(orders.HasPotent(spell.Get()));
    EXPECT_FALSE(spell->IsPublished());
    EXPECT_TRUE(Pool(world.Red()) == before); // refunded
    EXPECT_FALSE(world.Kernel().UncastPotent(spell.Get()));

    // A card without its target is not kept in the orders, and nothing is paid for it.
    TCountedRef<CSpell> loose(new CTestMinionSpell(world.Red(), 501, nullptr));
    loose->SetCost(cost);
    EXPECT_FALSE(world.Kernel().CastPotent(loose.Get()));
    EXPECT_TRUE(Pool(world.Red()) == before);
}

// The hand's active spell was never paid: casting it joins no orders, and taking it back refunds nothing but
// gives the card back to the hand bar and clears the whirlpool's pane.
TEST(KernelPotentsTest, TheHandsActiveSpellIsNeitherPaidNorRefunded) {
    CTestWorld world;
    world.DefineCard(501, "Firebolt");
    TCountedRef<CSpell> spell(new CTestMinionSpell(world.Red(), 501, nullptr));
    CSpellCost cost;
    cost.SetForHouse(2, 2, 0, 0);
    spell->SetCost(cost);
    world.Red()->AddMana(spell->GetCost().GetFirstManaType(), 5);
    const std::array<int, 6> before = Pool(world.Red());
    world.Kernel().Cards().SetHandActiveSpell(spell.Get());

    ASSERT_TRUE(world.Kernel().CastPotent(spell.Get()));
    EXPECT_TRUE(spell->IsPublished());
    EXPECT_EQ(world.Red()->GetOrders().CountPotents(), 0);
    EXPECT_TRUE(Pool(world.Red()) == before);

    world.Presenter().ClearCalls();
    ASSERT_TRUE(world.Kernel().UncastPotent(spell.Get()));
    EXPECT_EQ(world.Kernel().GetHandActiveSpell(), nullptr);
    EXPECT_FALSE(spell->IsPublished());
    EXPECT_TRUE(Pool(world.Red()) == before);
    EXPECT_EQ(world.Presenter().Count("RefreshWholeHand"), 1);
    EXPECT_EQ(world.Presenter().Count("RefreshPaneOf"), 1);
    // No longer active: it is an ordinary card that is not in the orders.
    EXPECT_FALSE(world.Kernel().UncastPotent(spell.Get()));
}

// Potents cast in order, each bound to a minion of its own and paid from a pool large enough for all.
class LastPotentOfManaTest : public ::testing::Test {
protected:
    // house: the card's house, whose first mana kind the card costs.
    CSpell* Cast(int house, int amount) {
        CGroup* group = m_world.PlaceGroup(0, {2 + static_cast<int>(m_spells.size()), 4}, {Swordsman()});
        TCountedRef<CSpell> spell(new CTestMinionSpell(m_world.Red(), 501, nullptr));
        CSpellCost cost;
        cost.SetForHouse(house, amount, 0, 0);
        spell->SetCost(cost);
        m_world.Red()->AddMana(cost.GetFirstManaType(), amount);
        spell->SetCreature(group->GetFirstMinion());
        EXPECT_TRUE(m_world.Kernel().CastPotent(spell.Get()));
        m_spells.push_back(spell);
        return spell.Get();
    }
    static int KindOf(int house) {
        CSpellCost cost;
        cost.SetForHouse(house, 1, 0, 0);
        return cost.GetFirstManaType();
    }

    void SetUp() override { m_world.DefineCard(501, "Firebolt"); }

    CTestWorld m_world;
    std::vector<TCountedRef<CSpell>> m_spells;
};

// Asked again and again for one kind, the kernel takes back that kind's potents from the last cast to the
// first, each with the boink and a refund, and then answers false without a sound; other kinds stay.
TEST_F(LastPotentOfManaTest, TakesBackTheLastPotentOfTheKindEachTime) {
    const int strife = KindOf(2);
    const int other = KindOf(1);
    ASSERT_NE(strife, other);
    CSpell* first = Cast(2, 2);
    CSpell* foreign = Cast(1, 1);
    CSpell* second = Cast(2, 1);
    CSpell* third = Cast(2, 3);
    COrders& orders = m_world.Red()->GetOrders();
    ASSERT_EQ(orders.CountPotents(), 4);
    ASSERT_EQ(m_world.Red()->GetManaPool().GetRawCost(strife), 0);

    struct Step {
        CSpell* takenBack; // null: nothing left of the kind
        int poolAfter;
    };
    const Step steps[] = {{third, 3}, {second, 4}, {first, 6}, {nullptr, 6}};
    for (const Step& step : steps) {
        m_world.Presenter().ClearCalls();
        EXPECT_EQ(m_world.Kernel().UncastLastPotentOfMana(strife), step.takenBack != nullptr);
        if (step.takenBack) {
            EXPECT_FALSE(orders.HasPotent(step.takenBack));
            EXPECT_FALSE(step.takenBack->IsPublished());
            EXPECT_EQ(m_world.Presenter().ValuesOf("PlayGameSound"), (std::vector<std::vector<int>>{{2}}));
        } else {
            EXPECT_EQ(m_world.Presenter().Count("PlayGameSound"), 0);
        }
        EXPECT_EQ(m_world.Red()->GetManaPool().GetRawCost(strife), step.poolAfter);
        EXPECT_TRUE(orders.HasPotent(foreign));
    }
    EXPECT_EQ(orders.CountPotents(), 1);
    // A kind no potent costs: nothing happens.
    EXPECT_FALSE(m_world.Kernel().UncastLastPotentOfMana(KindOf(3)));
    EXPECT_TRUE(orders.HasPotent(foreign));
}

// A mana change that would leave the pool short while orders may change takes the last potent of that kind
// back first: its refund covers the change.
TEST_F(LastPotentOfManaTest, AManaChangeGoingShortTakesBackTheLastPotentOfThatKind) {
    const int kind = KindOf(2);
    CSpell* first = Cast(2, 1);
    CSpell* last = Cast(2, 2);
    m_world.Kernel().SetOrdering(true);
    m_world.Red()->AddMana(kind, -1);
    COrders& orders = m_world.Red()->GetOrders();
    EXPECT_TRUE(orders.HasPotent(first));
    EXPECT_FALSE(orders.HasPotent(last));
    EXPECT_EQ(m_world.Red()->GetManaPool().GetRawCost(kind), 1);
}

// The local player's potents pay only for the local pool: the opponent (or the computer's side of a game on
// this one kernel) going short of the same kind while orders may change takes none of them back and stays
// short; the local player's own shortfall still does.
TEST_F(LastPotentOfManaTest, AnotherPlayersShortfallTakesBackNoneOfTheLocalPotents) {
    const int kind = KindOf(2);
    CSpell* first = Cast(2, 1);
    CSpell* last = Cast(2, 2);
    COrders& orders = m_world.Red()->GetOrders();
    m_world.Kernel().SetOrdering(true);
    for (CPlayer* other : {m_world.Blue(), m_world.Neutral()}) {
        SCOPED_TRACE(other == m_world.Blue() ? "opponent" : "neutral");
        m_world.Presenter().ClearCalls();
        const int before = other->GetManaPool().GetRawCost(kind);
        other->AddMana(kind, -(before + 3));
        EXPECT_TRUE(orders.HasPotent(first));
        EXPECT_TRUE(orders.HasPotent(last));
        EXPECT_TRUE(last->IsPublished());
        EXPECT_EQ(m_world.Red()->GetManaPool().GetRawCost(kind), 0);
        EXPECT_EQ(other->GetManaPool().GetRawCost(kind), -3);
        EXPECT_EQ(m_world.Presenter().Count("PlayGameSound"), 0);
    }
    m_world.Red()->AddMana(kind, -1);
    EXPECT_FALSE(orders.HasPotent(last));
    EXPECT_TRUE(orders.HasPotent(first));
}

} // namespace
