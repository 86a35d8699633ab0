#include "kestrane/world/magedlg_potents.h"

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

    ASSERT_TRUE(CastPotentIntoOrders(world.Kernel(), spell.Get()));
    EXPECT_TRUE(orders.HasPotent(spell.Get()));
    EXPECT_TRUE(spell->IsPublished());
    EXPECT_FALSE(Pool(world.Red()) == before);                       // paid
    EXPECT_FALSE(CastPotentIntoOrders(world.Kernel(), spell.Get())); // once only
    EXPECT_EQ(orders.CountPotents(), 1);

    ASSERT_TRUE(UncastPotentFromOrders(world.Kernel(), spell.Get()));
    EXPECT_FALSE(orders.HasPotent(spell.Get()));
    EXPECT_FALSE(spell->IsPublished());
    EXPECT_TRUE(Pool(world.Red()) == before); // refunded
    EXPECT_FALSE(UncastPotentFromOrders(world.Kernel(), spell.Get()));

    // A card without its target is not kept in the orders, and nothing is paid for it.
    TCountedRef<CSpell> loose(new CTestMinionSpell(world.Red(), 501, nullptr));
    loose->SetCost(cost);
    EXPECT_FALSE(CastPotentIntoOrders(world.Kernel(), loose.Get()));
    EXPECT_TRUE(Pool(world.Red()) == before);
}

} // namespace
