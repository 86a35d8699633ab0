/*
 * Keeps one player's potents and move orders as two linked lists, each with an owned head that is
 * null when the list is empty, and leaves training to STrainOrders. A newly added potent and every
 * cancelled one lead to CheckSpellOrders, which drops the potents that have lost their target.
 * Move orders stay in the order in which they were given.
 */
#include "kestrane/entities/orders.h"

#include <algorithm>
#include <sstream>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/spell_placement.h"
#include "kestrane/entities/target_ref.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/spells/_base/spell_target.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/pttext/wording.h"

namespace {

std::string Describe(const CSpell* spell) {
    std::ostringstream text;
    text << spell->GetName() << "<" << spell->GetId() << "> on ";
    PrintTarget(text, GetSpellTarget(spell));
    return text.str();
}

} // namespace

COrders::COrders() : m_training(std::make_unique<STrainOrders>()) {}

COrders::~COrders() {
    delete m_moves;
    CSpellNode::DeleteList(m_potents);
}

// Takes ownership of the list. Without the test for the same head, the list would be freed and its
// dead pointer stored again.
void COrders::SetPotents(CSpellNode* head) {
    if (head == m_potents)
        return;
    CSpellNode::DeleteList(m_potents);
    m_potents = head;
}

int COrders::CountPotents() const {
    int count = 0;
    for (CSpellNode* node = m_potents; node; node = node->GetNextRaw())
        ++count;
    return count;
}

// A null spell is never found, even if a node holds no spell.
bool COrders::HasPotent(const CSpell* spell) const {
    for (CSpellNode* node = m_potents; node; node = node->GetNextRaw())
        if (spell && node->GetSpell() == spell)
            return true;
    return false;
}

// True means that the spell was not listed before. The check that follows may take it out again at
// once if it has no target.
bool COrders::AddPotent(CSpell* spell) {
    for (CSpellNode* node = m_potents; node; node = node->GetNextRaw())
        if (node->GetSpell() == spell)
            return false;
    AddSpellToList(m_potents, spell);
    CheckSpellOrders();
    return true;
}

// The spell must not be null, as it is described before anything else.
bool COrders::CancelPotent(CSpell* spell) {
    Log(kLogInfo) << "Cancelling " << Describe(spell) << std::endl;
    bool found = false;
    for (CSpellNode* node = m_potents; node; node = node->GetNextRaw())
        found = found || node->GetSpell() == spell;
    if (!found) {
        Log(kLogInfo) << "  not found!" << std::endl;
    } else {
        // Leaving the target and the list can each give up a reference, so this one keeps the
        // spell alive until both are done.
        TCountedRef<CSpell> keep(spell);
        if (CSpellTarget* target = GetSpellTarget(spell))
            target->RemoveSpell(spell);
        CSpellNode::RemoveSpellNode(m_potents, spell);
    }
    CheckSpellOrders();
    return found;
}

void COrders::ClearSpellOrders() {
    Log(kLogInfo) << "CO::CSO(): clearing potents" << std::endl;
    CheckSpellOrders();
    // The head is read anew on each pass, because CancelPotent also runs CheckSpellOrders and may
    // take out more than one node. A head without a spell ends the loop.
    while (m_potents && m_potents->GetSpell())
        if (!CancelPotent(m_potents->GetSpell()))
            break;
}

void COrders::CheckSpellOrders() {
    if (LogTakes(kLogInfo)) { // the descriptions are built only for a log that takes them
        PT::logstream& log = Log(kLogInfo);
        log << "Potent: {";
        for (CSpellNode* node = m_potents; node; node = node->GetNextRaw())
            if (node->GetSpell())
                log << Describe(node->GetSpell()) << "; ";
        log << "}" << std::endl;
    }
    // Orphans are gathered first and removed afterwards, since removing a node during the walk
    // would pull the list from under it.
    std::vector<TCountedRef<CSpell>> orphans;
    for (CSpellNode* node = m_potents; node; node = node->GetNextRaw())
        if (node->GetSpell() && !GetSpellTarget(node->GetSpell()))
            orphans.emplace_back(node->GetSpell());
    if (orphans.empty())
        return;
    std::ostringstream count;
    WriteCountedNoun(count, static_cast<int>(orphans.size()), "spell");
    Log(kLogFailure) << "CO::LSO_(): " << count.str() << " have null target!" << std::endl;
    for (const TCountedRef<CSpell>& spell : orphans)
        CSpellNode::RemoveSpellNode(m_potents, spell.Get());
}

// Any earlier order goes first, so a refused stationary order also cancels the old one. With
// orders [A, B], a new move for A gives [B, A].
bool COrders::AddMove(CGroup* group, bool stationary) {
    if (m_moves)
        YDNode<CGroup>::Remove(m_moves, group);
    if (stationary && !group->IsBot())
        return false;
    YDNode<CGroup>::Append(m_moves, group);
    return true;
}

void COrders::RemoveMove(CGroup* group) {
    if (m_moves)
        YDNode<CGroup>::Remove(m_moves, group);
}

void COrders::SetMoves(YDNode<CGroup>* head) {
    if (head == m_moves)
        return;
    delete m_moves;
    m_moves = head;
}

// Nodes without a group are passed over here, whereas CountPotents counts every node.
int COrders::CountMoves() const {
    int count = 0;
    for (const YDNode<CGroup>* node = m_moves; node; node = node->GetNext())
        if (node->GetValue())
            ++count;
    return count;
}
