/*
 * Exercises the world target through a test world, first for what it accepts and how it treats the
 * spells, then for what it holds at birth. The second test builds one world before the helper is
 * registered and one after, because the set is created in the target's constructor.
 */
#include "kestrane/entities/rule_target.h"

#include <gtest/gtest.h>

#include <vector>

#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"

namespace {

int SpellCount(const CSpellTarget* target) {
    int n = 0;
    // Nodes without a spell add 0, so just the spells are counted.
    for (const CSpellNode* node = target->GetFirstSpellNode(false); node; node = node->GetNext(true, false))
        n += node->GetSpell() ? 1 : 0;
    return n;
}

TEST(RuleTarget, TakesOnlyWorldSpellsAndUnbindsThemFirst) {
    CTestWorld world;
    CSpellTarget* globe = world.Kernel().GetWorldTarget();
    ASSERT_NE(globe, nullptr);
    TCountedRef<CTestWorldSpell> worldSpell(new CTestWorldSpell(world.Red(), 1, nullptr));
    TCountedRef<CTestStructureSpell> structureSpell(new CTestStructureSpell(world.Red(), 2, nullptr));
    EXPECT_TRUE(globe->IsTargetable(worldSpell.Get(), 0));
    // The flags play no part in the type test, so even 0xFF does not let the structure spell in.
    EXPECT_FALSE(globe->IsTargetable(structureSpell.Get(), 0xFF));
    // Bound to a square first, so that the null square after IC proves the unbinding.
    worldSpell->SetSquare(world.Square(2, 2));
    EXPECT_TRUE(globe->IC(worldSpell.Get(), 0, nullptr));
    EXPECT_EQ(worldSpell->GetSquare(), nullptr);
    EXPECT_FALSE(globe->IC(structureSpell.Get(), 0, nullptr));

    ASSERT_TRUE(CastSpell(new CTestWorldSpell(world.Red(), 3, nullptr), nullptr, 0));
    EXPECT_NE(globe->FindSpell(3), nullptr);
    // A potent added to the world shows the world's page of the group bar.
    TCountedRef<CTestWorldSpell> potent(new CTestWorldSpell(world.Red(), 4, nullptr));
    EXPECT_TRUE(globe->AddSpell(potent.Get()));
    EXPECT_EQ(world.Presenter().ValuesOf("GroupBarSelect"), (std::vector<std::vector<int>>{{9}}));
    EXPECT_TRUE(globe->RemoveSpell(potent.Get()));
    // Squares hand their events on to the world.
    EXPECT_EQ(world.Square(2, 2)->GetParentTarget(), globe);
}

TEST(RuleTarget, AWorldIsBornWithTheOnceInGameSetWhenItIsRegistered) {
    {
        CTestWorld world;
        EXPECT_EQ(SpellCount(world.Kernel().GetWorldTarget()), 0);
    }
    SSpellRegistryScope scope;
    // This must come before the next world is built: a helper registered later would not reach a
    // target already constructed.
    RegisterHelperCreator(kOnceInGameSetHelper, [](CPlayer* owner) -> CSpell* {
        return new CTestWorldSpell(owner, kOnceInGameSetHelper, nullptr);
    });
    CTestWorld world;
    CSpellTarget* globe = world.Kernel().GetWorldTarget();
    EXPECT_EQ(SpellCount(globe), 1);
    CSpell* set = globe->FindSpell(kOnceInGameSetHelper);
    ASSERT_NE(set, nullptr);
    EXPECT_TRUE(set->IsInPlay());
    // The match shows that the constructor handed its own game to the set.
    EXPECT_EQ(set->Game(), &world.Game());
}

} // namespace
