/*
 * Tests the list functions on a hand-built list of three spells, and the group-wide cleanup on
 * spells really cast on minions. The fixture keeps its own counted reference to each spell, so
 * spells outlive their deleted nodes and can still be compared. Reference counts at the end show
 * that deleted nodes let go of theirs.
 */
#include "kestrane/facades/spellnode_facade.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"

namespace {

class SpellNodeFacadeTest : public ::testing::Test {
protected:
    // A list of spells 11, 12, 13 of its own.
    SpellNodeFacadeTest() {
        for (int id : {11, 12, 13}) {
            m_spells.emplace_back(new CTestSquareSpell(m_world.Red(), id, nullptr));
            CSpellNode::AddSpellToList(m_head, m_spells.back().Get());
        }
    }
    // Frees whatever nodes a test has left linked; a node that a test detached is no longer
    // reached from the head and must be deleted by that test.
    ~SpellNodeFacadeTest() override { CSpellNode::DeleteList(m_head); }
    std::string Printed(const CSpellNode* node) const {
        std::ostringstream text;
        PrintSpellList(node, text);
        return text.str();
    }

    CTestWorld m_world;
    std::vector<TCountedRef<CSpell>> m_spells;
    CSpellNode* m_head = nullptr;
};

TEST_F(SpellNodeFacadeTest, CountingPrintingAndTheNthSpellSkipRemovedNodes) {
    EXPECT_EQ(CountSpellNodes(m_head), 3);
    EXPECT_EQ(CountSpellNodes(nullptr), 0);
    EXPECT_EQ(Printed(m_head), "{ 11 12 13 }");
    MarkSpellNodeRemoved(m_head->GetNextRaw());
    EXPECT_EQ(CountSpellNodes(m_head), 3); // removed nodes still count
    // With 12 marked removed, position 0 is 11 and position 1 is 13, so position 2 is already past
    // the end.
    EXPECT_EQ(NthSpellFrom(m_head, 1), m_spells[2].Get());
    EXPECT_EQ(NthSpellFrom(m_head, 2), nullptr);
    EXPECT_EQ(Printed(m_head), "{ 11 13 }");
    // Printing a list for the log leaves it as it was.
    EXPECT_FALSE(m_head->IsRemoved());
    EXPECT_EQ(Printed(m_head), "{ 11 13 }");
    // Now the walk has to start on a removed node and pass over two of them to reach 13.
    MarkSpellNodeRemoved(m_head);
    EXPECT_EQ(NthSpellFrom(m_head, 0), m_spells[2].Get());
    EXPECT_EQ(Printed(nullptr), "{ }");
}

TEST_F(SpellNodeFacadeTest, UnlinkingTheHeadMovesItAndTheLastNodeLeavesNone) {
    CSpellNode* first = m_head;
    // The result is the former previous node, and the head has none, so null here is no failure.
    EXPECT_EQ(UnlinkSpellNode(&m_head, first), nullptr);
    EXPECT_EQ(m_head->GetSpell(), m_spells[1].Get());
    EXPECT_EQ(first->GetNextRaw(), nullptr);
    EXPECT_EQ(first->GetSpell(), m_spells[0].Get()); // detached, not deleted
    CSpellNode::DeleteList(first);

    CSpellNode* last = m_head->GetNextRaw();
    // The list is 12, 13 at this point; deleting 13 returns its predecessor 12, which is the head.
    EXPECT_EQ(DeleteSpellNode(&m_head, last), m_head);
    EXPECT_EQ(CountSpellNodes(m_head), 1);
    // Taking out the only node returns null and also clears the head, so the same call repeated
    // meets an empty list.
    EXPECT_EQ(RemoveSpellNode(&m_head, m_spells[1].Get()), nullptr);
    EXPECT_EQ(m_head, nullptr);
    EXPECT_EQ(RemoveSpellNode(&m_head, m_spells[1].Get()), nullptr);
    EXPECT_EQ(UnlinkSpellNode(nullptr, last), nullptr);
    // Only the test holds the spells now.
    for (const TCountedRef<CSpell>& spell : m_spells)
        EXPECT_EQ(spell->RefCount(), 1);
}

TEST_F(SpellNodeFacadeTest, AGroupDropsTheSpellsOfItsLivingMinionsThatNoLongerHold) {
    CGroup* group = m_world.PlaceGroup(0, {4, 4}, {Swordsman(), Swordsman()});
    // Both minions get one spell of each script, so cast[0] and cast[2] hold while cast[1] and
    // cast[3] can fail.
    STestSpellScript holds, fails;
    std::vector<CSpell*> cast;
    for (YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext())
        for (STestSpellScript* script : {&holds, &fails}) {
            const int id = 20 + static_cast<int>(cast.size());
            cast.push_back(CastSpellOnMinion(new CTestMinionSpell(m_world.Red(), id, script), m, nullptr, 0));
            ASSERT_NE(cast.back(), nullptr);
        }
    // Changed only after casting, as the spells must first be accepted. The scripts are shared by
    // pointer, so this reaches both failing spells; cast[3] is the exception passed in, which
    // leaves one to drop.
    fails.requirement = 0;
    EXPECT_EQ(DropInvalidSpellsOfGroup(group, cast[3]), 1);
    EXPECT_TRUE(cast[1]->IsDispelled());
    EXPECT_FALSE(cast[0]->IsDispelled());
    EXPECT_EQ(DropInvalidSpellsOfGroup(nullptr, nullptr), 0);
}

} // namespace
