/*
 * Runs the spell services on groups and spells placed in a test world that is built anew for each
 * test. Spells are held through counted references, so a test can still ask one for its state
 * after a dispel. The record tests use inner blocks to end a record at a known point and check the
 * spell on both sides of it.
 */
#include "kestrane/services/spell_services.h"

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/internal_error_counter.h"

namespace {

class SpellServicesTest : public ::testing::Test {
protected:
    CTestWorld m_world;
};

TEST_F(SpellServicesTest, AControllerSwapLastsAsLongAsItsRecord) {
    TCountedRef<CSpell> spell(new CTestWorldSpell(m_world.Red(), 700, nullptr));
    {
        // Neither record may change anything: one names the current controller, the other has
        // choice 1 without a player.
        SControllerSwap same(spell.Get(), m_world.Red(), 0);
        SControllerSwap none(spell.Get(), nullptr, 1);
        EXPECT_EQ(spell->GetController(), m_world.Red());
    }
    EXPECT_EQ(spell->GetController(), m_world.Red());
    {
        SControllerSwap opponent(spell.Get(), nullptr, 32);
        EXPECT_EQ(spell->GetController(), m_world.Blue());
        {
            // A given player wins over the choice code. This record saves Blue, the controller at
            // that moment, so its end gives Blue back and only the outer one returns Red.
            SControllerSwap given(spell.Get(), m_world.Neutral(), 0);
            EXPECT_EQ(spell->GetController(), m_world.Neutral());
        }
        EXPECT_EQ(spell->GetController(), m_world.Blue());
    }
    EXPECT_EQ(spell->GetController(), m_world.Red());
}

TEST_F(SpellServicesTest, TheCardFlagComesBack) {
    TCountedRef<CSpell> spell(new CTestWorldSpell(m_world.Red(), 701, nullptr));
    ASSERT_TRUE(spell->HasCard());
    {
        SCardFlagHider hider(spell.Get());
        EXPECT_FALSE(spell->HasCard());
    }
    EXPECT_TRUE(spell->HasCard());
    // With a null spell both the constructor and the destructor do nothing.
    SCardFlagHider nothing(nullptr);
}

TEST_F(SpellServicesTest, KillingOnASpellsBehalf) {
    CGroup* group = m_world.PlaceGroup(0, {4, 4}, {Swordsman(), Swordsman(), Swordsman()});
    YDCreature* first = group->GetFirstMinion();
    YDCreature* third = first->GetNext()->GetNext(); // before the dead leave the group
    STestSpellScript script;
    // The spell sits on the second minion, which neither kill is aimed at, so whether it is
    // dispelled depends on the options.
    TCountedRef<CSpell> killer(
        CastSpellOnMinion(new CTestMinionSpell(m_world.Blue(), 702, &script), first->GetNext(), nullptr, 0));
    ASSERT_TRUE(killer);
    EXPECT_EQ(KillMinionBySpell(killer.Get(), first, nullptr, nullptr, nullptr), 5);
    EXPECT_TRUE(first->IsDead());
    EXPECT_FALSE(killer->IsDispelled()); // without options the spell stays
    // This constructor sets only the dispel flag; the cause keeps its default of 3, the same as
    // without options.
    const SAttachMode dispelFirst(1);
    KillMinionBySpell(killer.Get(), third, nullptr, &dispelFirst, third);
    EXPECT_TRUE(killer->IsDispelled());
    EXPECT_TRUE(third->IsDead());
    CInternalErrorCounter errors;
    // The null minion is refused before the spell is used, so an already dispelled killer does not
    // matter; the check counts one internal error.
    EXPECT_EQ(KillMinionBySpell(killer.Get(), nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(errors.Count(), 1);
}

TEST_F(SpellServicesTest, WhichSpellsAGroupOrTargetCarries) {
    CGroup* a = m_world.PlaceGroup(0, {4, 4}, {Swordsman(), Swordsman()});
    CGroup* b = m_world.PlaceGroup(1, {6, 6}, {Swordsman()});
    YDCreature* second = a->GetFirstMinion()->GetNext();
    // Both spells go on the second minion, so queries over the whole list find them while those on
    // first minions do not.
    ASSERT_TRUE(CastSpellOnMinion(new CTestMinionSpell(m_world.Red(), 710, nullptr), second, nullptr, 0));
    ASSERT_TRUE(CastSpellOnMinion(new CTestMinionSpell(m_world.Blue(), 711, nullptr), second, nullptr, 0));
    ASSERT_TRUE(CastSpellOnMinion(new CTestMinionSpell(m_world.Blue(), 712, nullptr), b->GetFirstMinion(),
                                  nullptr, 0));

    EXPECT_EQ(CountSpellsWithId(second, 710, nullptr), 1);
    EXPECT_EQ(CountSpellsWithId(second, 710, m_world.Blue()), 0);
    EXPECT_EQ(CountSpellsWithId(second, 711, m_world.Blue()), 1);
    const int ids[] = {5, 711};
    EXPECT_TRUE(HasAnySpellId(second, ids, ids + 2));
    // The end is exclusive: ids + 1 leaves only 5 to be tried, and 711 is not reached.
    EXPECT_FALSE(HasAnySpellId(second, ids, ids + 1));
    EXPECT_TRUE(GroupHasSpellIdExcept(a, 710, nullptr));
    // The second minion is the one carrier of 710, so leaving it out leaves nobody.
    EXPECT_FALSE(GroupHasSpellIdExcept(a, 710, second));
    EXPECT_TRUE(SquareGroupHasSpellId(a->GetSquare(), 711));
    EXPECT_FALSE(SquareGroupHasSpellId(m_world.Square(8, 8), 711));
    EXPECT_TRUE(GroupHasAnySpellId(a, ids, ids + 2));

    // Only first minions count when two groups are compared.
    EXPECT_FALSE(GroupsShareSpellId(a, nullptr, 710));
    EXPECT_TRUE(GroupsShareSpellId(nullptr, b, 712));
    EXPECT_FALSE(GroupsShareSpellId(nullptr, a, 712));
    EXPECT_TRUE(GroupsShareSpellId(b, b, 712));
    // b passes with 712, but a is another group and its first minion lacks the spell, so the
    // answer is false.
    EXPECT_FALSE(GroupsShareSpellId(b, a, 712));
    EXPECT_FALSE(GroupsShareSpellId(nullptr, nullptr, 712));
}

} // namespace
