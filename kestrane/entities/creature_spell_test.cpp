/*
 * Checks the attribute slots of a minion spell and how the copies of a group spell work together.
 * The group tests cast a spell on recruits, fetch single copies from the minions by id, then act
 * on one copy and look at the others. The attribute and duplicate tests need no cast and hold
 * their spells by counted references.
 */
#include "kestrane/entities/creature_spell.h"

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/scard/card_manager.h"

namespace {

class CreatureSpellTest : public ::testing::Test {
protected:
    CInfectiousCreatureSpell* CopyOn(YDCreature* minion, int id) {
        return dynamic_cast<CInfectiousCreatureSpell*>(minion->FindSpell(id));
    }

    // Declared before the world so that it is destroyed after it: spells cast in the world were
    // given its address.
    STestSpellScript m_script;
    CTestWorld m_world;
};

TEST_F(CreatureSpellTest, Attributes) {
    TCountedRef<CTestMinionSpell> spell(new CTestMinionSpell(m_world.Red(), 1, nullptr));
    spell->SetAttribute(2, -1, 18);
    EXPECT_EQ(spell->GetAttribute(2, -1), 18);
    // This 0 comes from the mask, as 1 & 2 is 0; the next one passes the mask (6 & 2 is 2) and
    // reads the middle slot, which was never set.
    EXPECT_EQ(spell->GetAttribute(1, -1), 0);
    EXPECT_EQ(spell->GetAttribute(6, 0), 0);
}

TEST_F(CreatureSpellTest, OneCopyAtATimeIsTheActiveOne) {
    CGroup* group = m_world.PlaceRecruits(0, {5, 5}, 2);
    ASSERT_TRUE(CastSpellOnGroup(new CTestGroupSpell(m_world.Red(), 50, &m_script), group, nullptr, 0));
    CInfectiousCreatureSpell* first = CopyOn(group->GetFirstMinion(), 50);
    CInfectiousCreatureSpell* second = CopyOn(group->GetFirstMinion()->GetNext(), 50);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->TryBecomeActiveCopy());
    EXPECT_FALSE(second->TryBecomeActiveCopy());
    first->SetActiveCopy(false);
    EXPECT_TRUE(second->TryBecomeActiveCopy());
    // Forces two active copies at once, so the next call has one to clear and must leave its
    // caller active.
    first->SetActiveCopy(true);
    second->DeactivateOtherCopies();
    EXPECT_FALSE(first->IsActiveCopy());
    EXPECT_TRUE(second->IsActiveCopy());
}

TEST_F(CreatureSpellTest, DispellingOneCopyDispelsTheOthersAndTheLinkedCard) {
    // Card 22 counts as card 615.
    m_world.DefineCard(22, "Reissue");
    CGroup* group = m_world.PlaceRecruits(0, {5, 5}, 3);
    ASSERT_TRUE(CastSpellOnGroup(new CTestGroupSpell(m_world.Red(), 22, &m_script), group, nullptr, 0));
    YDCreature* third = group->GetFirstMinion()->GetNext()->GetNext();
    ASSERT_TRUE(CastSpellOnMinion(new CTestMinionSpell(m_world.Red(), 615, &m_script), third, nullptr, 0));
    // Called on the first minion's copy, it has to reach 22 on the other two and, through the
    // linked id, 615 on the third.
    CopyOn(group->GetFirstMinion(), 22)->Dispel();
    for (const YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext())
        EXPECT_EQ(m->FindSpell(22), nullptr);
    EXPECT_EQ(third->FindSpell(615), nullptr);
}

TEST_F(CreatureSpellTest, ADuplicateKeepsTheNumberTurnsAndQuantity) {
    TCountedRef<CTestGroupSpell> spell(new CTestGroupSpell(m_world.Red(), 51, &m_script));
    spell->SetRemainingTurns(3);
    spell->SetQuantity(4);
    spell->SetArtId(77);
    TCountedRef<CSpell> copy(spell->Duplicate());
    ASSERT_TRUE(copy);
    // The spell was never cast, so its number comes from Duplicate itself, which assigns one
    // before copying it.
    EXPECT_NE(spell->GetIndex(), 0);
    EXPECT_EQ(copy->GetIndex(), spell->GetIndex());
    EXPECT_EQ(copy->GetRemainingTurns(), 3);
    EXPECT_EQ(copy->GetQuantity(), 4);
    EXPECT_EQ(copy->GetArtId(), 77);
    EXPECT_EQ(copy->GetTargetType(), 12);
}

} // namespace
