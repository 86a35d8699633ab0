#include "kestrane/world/magedlg.h"

#include <gtest/gtest.h>

#include <array>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/orders.h"
#include "kestrane/world/player.h"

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
    world.Kernel().SetHandActiveSpell(spell.Get());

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

} // namespace
