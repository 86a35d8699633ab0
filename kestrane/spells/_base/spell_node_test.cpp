/*
 * Checks how a spell list answers, orders and frees its nodes, using test spells whose answers are
 * scripted and whose hooks write to a shared log. The fixture builds a list from a row of answers,
 * delivers one event to it and lets a test compare the combined answer with the log, which shows
 * which spells were really asked. Other tests change the links by hand and check that the head
 * still knows what the rest of the chain hears. The last ones cover spells whose minion has left
 * the board and lists whose spells a player also holds.
 */
#include "kestrane/spells/_base/spell_node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell_assay.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/spell_types.h"

namespace {

// A list of test spells with the given answers to ON_POST_MOVE.
class SpellNodeTest : public ::testing::Test {
protected:
    // Ids follow the position and start at 1, so {4, 5, 6} gives spells 1, 2 and 3; the tests look
    // spells up and read the log by these ids.
    CSpellNode* List(std::vector<int> answers) {
        CSpellNode* head = nullptr;
        // Sized before the loop because each spell is handed the address of its script: growing
        // the vector later would move the scripts. For the same reason a test deletes its first
        // list before it builds a second one.
        m_scripts.resize(answers.size());
        for (size_t i = 0; i < answers.size(); ++i) {
            m_scripts[i].log = &m_log;
            m_scripts[i].answers[ON_POST_MOVE] = answers[i];
            CSpellNode::AddSpellToList(
                head, new CTestSquareSpell(m_world.Red(), static_cast<int>(i + 1), &m_scripts[i]));
        }
        return head;
    }
    int Deliver(CSpellNode* head) {
        SNoEvent record(ON_POST_MOVE);
        return head->Deliver(&record, nullptr);
    }

    CTestWorld m_world;
    std::vector<STestSpellScript> m_scripts;
    std::vector<std::string> m_log;
};

// The 4 stands against both the 5 before and the 1 after it, so the result is not simply the
// lowest or the last answer.
TEST_F(SpellNodeTest, AnswersCombineAndTwoStopsTheWalk) {
    CSpellNode* list = List({4, 5, 1});
    EXPECT_EQ(Deliver(list), 4);
    CSpellNode::DeleteList(list);
    // Emptied so that the count below covers the second list alone.
    m_log.clear();
    list = List({5, 2, 4});
    EXPECT_EQ(Deliver(list), 2);
    // Two entries for three spells: the 2 of the second spell ended the walk, and the third was
    // never asked for its 4.
    EXPECT_EQ(m_log.size(), 2u);
    CSpellNode::DeleteList(list);
}

// A spell of a class without hooks of its own: each of its hooks is the default body.
class SPlainSquareSpell final : public CSpell {
public:
    explicit SPlainSquareSpell(CPlayer* owner)
        : CSpell(kSpellTypeAlteration, owner, kTargetSquare, GameOf(owner)) {}
    int GetId() const override { return 4090; }
};

TEST_F(SpellNodeTest, AnEventReachesTheSpellsWithItsHookAndEverySpellWhileTheAssayCounts) {
    CSpellNode* list = List({4});
    auto* plain = new SPlainSquareSpell(m_world.Red());
    CSpellNode::AddSpellToList(list, plain);
    CSpellAssay& assay = m_world.Red()->Game().Assay();
    // Switches the assay off on every way out, including the early return of a failed ASSERT.
    // AnyOn is a static question, so an assay left on could change what later tests see.
    struct SOff {
        CSpellAssay& assay;
        ~SOff() { assay.SetOn(false); }
    } off{assay};
    EXPECT_TRUE(list->GetSpell()->HearsEvent(ON_POST_MOVE));
    EXPECT_FALSE(list->GetSpell()->HearsEvent(ON_PRE_MOVE_PHASE));
    EXPECT_FALSE(plain->HearsEvent(ON_POST_MOVE));
    EXPECT_TRUE(plain->HearsEvent(-1)) << "a request outside the table reaches every spell";
    // With the assay off the plain spell is passed over, so no default body runs and the table
    // stays empty.
    EXPECT_EQ(Deliver(list), 4);
    EXPECT_TRUE(assay.Table().empty());

    // The assay counts the default bodies that ran: the plain spell's, not the hooked spell's.
    assay.SetOn(true);
    EXPECT_TRUE(CSpellAssay::AnyOn());
    EXPECT_TRUE(plain->HearsEvent(ON_POST_MOVE));
    EXPECT_EQ(Deliver(list), 4);
    // ASSERT rather than EXPECT, because at() below throws when the entry is missing.
    ASSERT_EQ(assay.Table().count(ON_POST_MOVE), 1u);
    EXPECT_EQ(assay.Table().at(ON_POST_MOVE).count, 1);
    assay.SetOn(false);
    EXPECT_FALSE(CSpellAssay::AnyOn());
    EXPECT_EQ(Deliver(list), 4);
    // Switching off stops the counting but keeps the table, so the count is still the 1 from the
    // middle delivery.
    EXPECT_EQ(assay.Table().at(ON_POST_MOVE).count, 1);
    // One entry for each of the three deliveries: the assay changes who else is asked, not how
    // often the hooked spell runs.
    EXPECT_EQ(m_log, (std::vector<std::string>{"OnPostMove:1", "OnPostMove:1", "OnPostMove:1"}));
    CSpellNode::DeleteList(list);
}

// The head answers for the hooks of the whole list through every change of its links.
TEST_F(SpellNodeTest, TheHeadKnowsWhichEventsItsListHearsThroughEveryChange) {
    SNoEvent post(ON_POST_MOVE);
    CSpellNode* list = nullptr;
    CSpellNode::AddSpellToList(list, new SPlainSquareSpell(m_world.Red()));
    CSpellNode::AddSpellToList(list, new SPlainSquareSpell(m_world.Red()));
    EXPECT_FALSE(list->MayAnyHear(&post));
    auto* hooked = new CTestSquareSpell(m_world.Red(), 7, nullptr);
    // Inserted behind the second node, so the new hook has to be carried back over two nodes
    // before the head can answer for it.
    list->GetNextRaw()->InsertAfter(hooked); // the new last node
    EXPECT_TRUE(list->MayAnyHear(&post));
    CSpellNode* node = list->FindNode(hooked);
    CSpellNode::DetachNode(list, node);
    EXPECT_FALSE(list->MayAnyHear(&post)) << "a detached node takes its hooks with it";
    EXPECT_TRUE(node->MayAnyHear(&post));
    // Link joins only the two nodes; the caller has to move its own head pointer, as the next line
    // does.
    node->Link(list); // the detached node becomes the head again
    list = node;
    EXPECT_TRUE(list->MayAnyHear(&post));
    // The hooked node is the head here, so the list pointer moves on to the first plain spell. The
    // spell may be deleted with its node and is not used again.
    CSpellNode::RemoveSpellNode(list, hooked);
    EXPECT_FALSE(list->MayAnyHear(&post));
    // Added through the second node, not the head: both must learn of the hook, which the two
    // checks below confirm.
    list->GetNextRaw()->Add(new CTestSquareSpell(m_world.Red(), 8, nullptr));
    EXPECT_TRUE(list->MayAnyHear(&post));
    EXPECT_TRUE(list->GetNextRaw()->MayAnyHear(&post));
    CSpellNode::DeleteList(list);
}

TEST_F(SpellNodeTest, ARemovedHeadIsPassedOver) {
    // The marked node stays first in the chain and the list pointer still leads to it, so each
    // call made on the head has to skip the head itself.
    CSpellNode* list = List({4, 5, 6});
    list->MarkRemoved();
    // Only the 5 and the 6 are combined; the 4 of the removed head takes no part.
    EXPECT_EQ(Deliver(list), 6);
    EXPECT_EQ(m_log, (std::vector<std::string>{"OnPostMove:2", "OnPostMove:3"}));
    // A removed head is not counted.
    EXPECT_EQ(list->Count(), 2);
    EXPECT_EQ(list->FindById(1), nullptr);
    EXPECT_NE(list->FindById(3), nullptr);
    CSpellNode::DeleteList(list);
}

TEST_F(SpellNodeTest, InsertingAndUnlinkingKeepTheOrder) {
    CSpellNode* list = List({5, 5});
    CSpell* first = list->GetSpell();
    auto* added = new CTestSquareSpell(m_world.Red(), 9, nullptr);
    // The order is now 1, 9, 2: the new node goes between the head and its old follower, not at
    // the end.
    list->InsertAfter(added);
    EXPECT_EQ(list->GetNext(false, false)->GetSpell(), added);
    // Takes the head by reference: removing the first spell moves the list on to spell 9, which
    // must then have no previous node.
    CSpellNode::RemoveSpellNode(list, first);
    EXPECT_EQ(list->GetSpell(), added);
    EXPECT_EQ(list->GetPrevRaw(), nullptr);
    EXPECT_EQ(list->Count(), 2);
    CSpellNode::RemoveSpellNode(list, nullptr); // absent: nothing
    EXPECT_EQ(list->Count(), 2);
    CSpellNode::DeleteList(list);
    EXPECT_EQ(list, nullptr);
}

// Square pictures: the last spell that has one decides; overlays: the first.
class CPictureSpell : public CTestSquareSpell {
public:
    CPictureSpell(CPlayer* owner, int id, std::string art, std::string overlay)
        : CTestSquareSpell(owner, id, nullptr), m_art(std::move(art)), m_overlay(std::move(overlay)) {}
    bool GetSquareArt(std::string& file) const override { return Give(m_art, file); }
    bool GetSquareOverlayArt(std::string& file) const override { return Give(m_overlay, file); }

private:
    // An empty string means the spell has no picture; the caller's file name is then left
    // untouched, so a walk can keep an earlier find.
    static bool Give(const std::string& value, std::string& file) {
        if (value.empty())
            return false;
        file = value;
        return true;
    }
    std::string m_art, m_overlay;
};

TEST_F(SpellNodeTest, SquarePicturesAndTheEnchantMarker) {
    CSpellNode* list = nullptr;
    CSpellNode::AddSpellToList(list, new CPictureSpell(m_world.Red(), 1, "a", "x"));
    CSpellNode::AddSpellToList(list, new CPictureSpell(m_world.Red(), 2, "", ""));
    CSpellNode::AddSpellToList(list, new CPictureSpell(m_world.Red(), 3, "b", "y"));
    std::string file;
    // The squares read "a", none, "b": the empty one in the middle neither ends the search nor
    // wipes what was found, and "b" wins as the last.
    EXPECT_TRUE(list->GetSquareArt(file));
    EXPECT_EQ(file, "b");
    EXPECT_TRUE(list->GetSquareOverlayArt(file));
    EXPECT_EQ(file, "x");
    // The spell without an overlay is a card alteration: it shows the marker.
    EXPECT_TRUE(list->ShowsEnchantMarker());
    // Spell 2 is the only one without an overlay. Once its node is marked removed, the remaining
    // two both have one and the marker goes, although the node is still in the chain.
    list->GetNext(false, false)->MarkRemoved();
    EXPECT_FALSE(list->ShowsEnchantMarker());
    CSpellNode::DeleteList(list);
}

TEST_F(SpellNodeTest, AMinionSpellOffTheBoardHearsOnlyItsOwnEvents) {
    CGroup* group = m_world.PlaceGroup(0, {5, 5}, {Swordsman()});
    YDCreature* minion = group->GetFirstMinion();
    STestSpellScript script;
    auto* spell = new CTestMinionSpell(m_world.Red(), 1, &script);
    spell->SetCreature(minion);
    minion->AppendEnchantment(spell);
    // While the group is on the board, all five events get through; the second round below leaves
    // out 1 and expects the other four again.
    for (int event : {1, 8, 53, 62, 84})
        EXPECT_TRUE(CSpellNode::ShouldDeliverSpellEvent(spell, event)) << event;
    // The group leaves the board: no player lists it any more.
    m_world.Red()->ForgetGroup(group);
    EXPECT_FALSE(CSpellNode::ShouldDeliverSpellEvent(spell, ON_COMMENCE_PHASE));
    for (int event : {8, 53, 62, 84})
        EXPECT_TRUE(CSpellNode::ShouldDeliverSpellEvent(spell, event)) << event;
    // Puts the group back on the player's list before the fixture tears the world down.
    m_world.Red()->AddGroup(group);
}

TEST_F(SpellNodeTest, SpellListsAreBuiltAtTheirEndAndFreedFromEveryPlayersList) {
    CSpellNode* head = nullptr;
    EXPECT_EQ(FreeSpellList(head), nullptr); // an empty list stays empty
    std::vector<CSpell*> spells;
    for (int i = 1; i <= 3; ++i) {
        CSpell* spell = new CTestSquareSpell(m_world.Red(), i, nullptr);
        // The spell now sits in two lists, the player's and the one built here, so freeing the
        // second has to reach into the first.
        m_world.Red()->AddSpell(spell);
        // The free function, not the static member of the same name: only this one answers the
        // node that took the spell.
        CSpellNode* node = AddSpellToList(head, spell);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->GetSpell(), spell);
        EXPECT_EQ(node->GetNextRaw(), nullptr); // the new spell is last
        spells.push_back(spell);
    }
    EXPECT_EQ(head->GetSpell(), spells.front());
    EXPECT_EQ(head->Count(), 3);
    for (CSpell* spell : spells)
        EXPECT_NE(m_world.Red()->GetSpellNode()->Contains(spell), nullptr);
    EXPECT_EQ(FreeSpellList(head), nullptr);
    // The spells may be gone by now, so the pointers serve only as keys to search for. The
    // player's list may itself be null once its last spell has left.
    for (CSpell* spell : spells) {
        const CSpellNode* list = m_world.Red()->GetSpellNode();
        EXPECT_TRUE(list == nullptr || list->Contains(spell) == nullptr);
    }
}

} // namespace
