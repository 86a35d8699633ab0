#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kestrane/entities/creature_spell.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/spell_placement.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"

namespace {

// The copies of a spell id on the minions of a group, one count per minion.
std::vector<int> CopiesPerMinion(const CGroup* group, int id) {
    std::vector<int> copies;
    for (const YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext()) {
        int count = 0;
        for (const CSpellNode* n = m->GetFirstSpellNode(true); n; n = n->GetNext(true, true))
            if (n->GetSpell() && n->GetSpell()->GetId() == id)
                ++count;
        copies.push_back(count);
    }
    return copies;
}

class GroupSpellsTest : public ::testing::Test {
protected:
    CTestGroupSpell* GroupSpell(int id, bool infectiousFlag = false) {
        auto* spell = new CTestGroupSpell(m_world.Red(), id, &m_script);
        spell->SetInfectiousFlag(infectiousFlag);
        return spell;
    }

    STestSpellScript m_script;
    CTestWorld m_world;
};

TEST_F(GroupSpellsTest, AnInfectiousEnchantmentPutsOneCopyOnEveryMinion) {
    CGroup* group = m_world.PlaceRecruits(0, {5, 5}, 4);
    ASSERT_TRUE(CastSpellOnGroup(GroupSpell(30), group, nullptr, 0x100));
    EXPECT_EQ(CopiesPerMinion(group, 30), (std::vector<int>{1, 1, 1, 1}));
    // The first copy was cast before any other succeeded, the others after: the journal's cast records
    // show it, and only the first copy's card is shown.
    const auto cards = m_world.Presenter().ValuesOf("ShowSpellCard");
    EXPECT_TRUE(cards.empty()); // a cast through the casting path is forced: no card
    // Every copy shares the instance number of the cast spell.
    const int number = group->GetFirstMinion()->FindSpell(30)->GetIndex();
    for (const YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext())
        EXPECT_EQ(m->FindSpell(30)->GetIndex(), number);
}

TEST_F(GroupSpellsTest, TheFirstCopyCarriesItsFlag) {
    CGroup* group = m_world.PlaceRecruits(0, {5, 5}, 3);
    CTestGroupSpell* spell = GroupSpell(31);
    spell->AddRef();
    spell->SetGroup(group);
    spell->SetSquare(group->GetSquare());
    EXPECT_EQ(group->InfectMinions(spell, 4, group, nullptr), 3);
    std::vector<int> flags;
    for (const YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext())
        flags.push_back(m->FindSpell(31)->GetCastFlags());
    EXPECT_EQ(flags, (std::vector<int>{4 | 0x40 | 0x20, 4 | 0x20, 4 | 0x20}));
    spell->Release();
}

TEST_F(GroupSpellsTest, WithTheInfectiousFlagOnlyOneCopyIsCastAndNoneSpreads) {
    CGroup* group = m_world.PlaceRecruits(0, {5, 5}, 3);
    ASSERT_TRUE(CastSpellOnGroup(GroupSpell(32, true), group, nullptr, 0));
    EXPECT_EQ(CopiesPerMinion(group, 32), (std::vector<int>{1, 0, 0}));
    EXPECT_FALSE(group->SpreadInfections());
    EXPECT_EQ(CopiesPerMinion(group, 32), (std::vector<int>{1, 0, 0}));
}

TEST_F(GroupSpellsTest, MergingSpreadsInfectionsWithoutDoubleCopies) {
    CGroup* carriers = m_world.PlaceRecruits(0, {5, 5}, 2);
    CGroup* receiver = m_world.PlaceRecruits(0, {5, 6}, 3);
    ASSERT_TRUE(CastSpellOnGroup(GroupSpell(33), carriers, nullptr, 0));
    ASSERT_TRUE(CastSpellOnGroup(GroupSpell(34), receiver, nullptr, 0));
    ASSERT_TRUE(carriers->TryJoin(receiver));
    // Both spells on every one of the five, once.
    EXPECT_EQ(CopiesPerMinion(receiver, 33), (std::vector<int>{1, 1, 1, 1, 1}));
    EXPECT_EQ(CopiesPerMinion(receiver, 34), (std::vector<int>{1, 1, 1, 1, 1}));
    // Spreading again casts nothing.
    EXPECT_FALSE(receiver->SpreadInfections());
}

TEST_F(GroupSpellsTest, AMinionSpellBindsToTheOnlyMinionThatTakesIt) {
    CGroup* group = m_world.PlaceGroup(0, {5, 5}, {Swordsman(), Monster(2, 9)});
    TCountedRef<CSpell> monsterOnly(
        new TTestSpell<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMonster>>(m_world.Red(), 40,
                                                                                      nullptr));
    EXPECT_TRUE(group->IC(monsterOnly.Get(), 0, nullptr));
    EXPECT_EQ(monsterOnly->GetCreature(), group->GetFirstMinion()->GetNext());
    TCountedRef<CSpell> anyMinion(new CTestMinionSpell(m_world.Red(), 41, nullptr));
    EXPECT_TRUE(group->IC(anyMinion.Get(), 0, nullptr));
    EXPECT_EQ(anyMinion->GetCreature(), nullptr); // two could take it: the player chooses
    // Unbound, adding it asks the player; the script picks the second minion.
    m_world.Presenter().ScriptMinionChoices({1});
    EXPECT_TRUE(group->AddSpell(anyMinion.Get()));
    EXPECT_EQ(group->GetFirstMinion()->GetNext()->GetFirstPotentNode()->GetSpell(), anyMinion.Get());
    m_world.Presenter().ScriptMinionChoices({-1});
    TCountedRef<CSpell> cancelled(new CTestMinionSpell(m_world.Red(), 42, nullptr));
    EXPECT_FALSE(group->AddSpell(cancelled.Get()));
}

TEST_F(GroupSpellsTest, AGroupRefusesSquareSpellsAndSpellsOnGroupsNoOneHolds) {
    CGroup* group = m_world.PlaceRecruits(0, {5, 5}, 1);
    TCountedRef<CSpell> square(new CTestSquareSpell(m_world.Red(), 43, nullptr));
    EXPECT_FALSE(group->IsTargetable(square.Get(), 0));
    TCountedRef<CSpell> spell(GroupSpell(44));
    m_world.Red()->ForgetGroup(group);
    EXPECT_FALSE(group->IC(spell.Get(), 0, nullptr));
    EXPECT_TRUE(group->IC(spell.Get(), kCastForced | kCastGroupTest, nullptr));
    m_world.Red()->AddGroup(group);
}

TEST_F(GroupSpellsTest, PotentsOfAGroupSpellAreSharedWithANewRecruit) {
    CGroup* group = m_world.PlaceRecruits(0, {5, 5}, 2);
    CTestGroupSpell* spell = GroupSpell(45);
    spell->SetGroup(group);
    ASSERT_TRUE(group->AddSpell(spell)); // the same spell on both minions' potents
    m_world.AddMinion(group, Swordsman());
    group->ShareInfections();
    for (const YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext())
        EXPECT_EQ(m->FindPotent(45), spell);
}

// Offering a group spell names each minion in turn, yet the order stays the group's: taking it back or
// carrying it out reaches every minion, as the opponent's rebuild of the order (bound to the group) does.
TEST_F(GroupSpellsTest, AGroupSpellOfferedToAGroupTargetsTheGroupNotItsLastMinion) {
    for (int size : {1, 2, 4}) {
        SCOPED_TRACE(size);
        CGroup* group = m_world.PlaceRecruits(0, {2 + size, 5}, size);
        TCountedRef<CSpell> spell(new CTestGroupSpell(m_world.Red(), 47, &m_script));
        spell->SetGroup(group);
        ASSERT_TRUE(group->AddSpell(spell.Get()));
        for (const YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext())
            EXPECT_EQ(m->FindPotent(47), spell.Get());
        EXPECT_EQ(spell->GetCreature(), nullptr);
        EXPECT_EQ(GetSpellTarget(spell.Get()), group);
        // Trying it on the group again (a drag over it) leaves it the group's.
        SCastVerdict verdict;
        group->TryCast(spell.Get(), &verdict);
        EXPECT_EQ(GetSpellTarget(spell.Get()), group);
        CSpellTarget* target = GetSpellTarget(spell.Get());
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(target->RemoveSpell(spell.Get()));
        for (const YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext())
            EXPECT_EQ(m->FindPotent(47), nullptr);
    }
}

TEST_F(GroupSpellsTest, DisenchantingAnAbsentSpellIsNotASuccess) {
    CGroup* group = m_world.PlaceRecruits(0, {5, 5}, 2);
    TCountedRef<CSpell> spell(GroupSpell(46));
    EXPECT_FALSE(group->Disenchant(spell.Get()));
}

} // namespace
