/*
 * Keeps a target's potents and enchantments, judges whether a spell may join them, and passes
 * events to the enchantments and on up the chain of parents. A cast runs through IC, then empties
 * the potents, announces the spell to the enchantments already there and appends it. Answers of 5
 * and more let a spell through, lower ones refuse it. Because removing a node can drop the last
 * reference to its spell, the methods that still need the spell afterwards hold a counted one. The
 * end of the file manages the one subscriber that a publisher owns and the iterator over either
 * list.
 */
#include "kestrane/spells/_base/spell_target.h"

#include <ostream>
#include <sstream>
#include <vector>

#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "orbhold/selements/walk.h"
#include "pombrel/ptlog/logstream.h"

CSpellTarget::~CSpellTarget() {
    ClearList_(m_potents);
    ClearList_(m_enchantments);
}

// Neither the lists nor the game pointer are archived here; a derived target that wants them kept
// has to do so itself.
void CSpellTarget::Serialize(plat::Archive&) {}

// A target without a game has no kernel, no UI and no links, so callers test the result before
// using it.
IKSKernel* CSpellTarget::Kernel() const {
    return m_game ? m_game->Kernel() : nullptr;
}

IKSUI* CSpellTarget::UI() const {
    return m_game ? m_game->UI() : nullptr;
}

const IEntityLinks* CSpellTarget::EntityLinks() const {
    return m_game ? m_game->EntityLinks() : nullptr;
}

void CSpellTarget::ClearList_(CSpellNode*& head) {
    CSpellNode::ClearSpellList(head);
}

bool CSpellTarget::AddSpell(CSpell* spell) {
    if (!KS_CHECK(spell != nullptr))
        return false;
    // A spell that already has a game keeps it; one without takes the target's, before the pane is
    // told of it.
    if (!spell->Game())
        spell->SetGame(m_game);
    CSpellNode::AddSpellToList(m_potents, spell);
    if (IKSUI* ui = UI())
        ui->AddSpellToPane(this, spell);
    return true;
}

bool CSpellTarget::RemoveSpell(CSpell* spell) {
    // A spell that is not among the potents was not removed: that is not reported as a success.
    if (!spell || !m_potents || !m_potents->FindNode(spell))
        return false;
    // Removing the node releases its reference, yet the pane is still given the spell below;
    // without this hold it could be deleted in between.
    TCountedRef<CSpell> keep(spell);
    CSpellNode::RemoveSpellNode(m_potents, spell);
    if (IKSUI* ui = UI())
        ui->RemoveSpellFromPane(this, spell);
    return true;
}

bool CSpellTarget::ClearSpells() {
    ClearList_(m_potents);
    return true;
}

bool CSpellTarget::Enchant(CSpell* spell, unsigned castFlags) {
    if (!KS_CHECK(spell != nullptr))
        return false;
    // The spell may itself be one of the potents that ClearSpells is about to free.
    TCountedRef<CSpell> keep(spell);
    // Nothing has changed yet when the check refuses: the potents stay as they were. With no
    // verdict to fill, IC logs the reason.
    if (!IC(spell, castFlags, nullptr))
        return false;
    ClearSpells();
    // Raised before the spell is appended, so the spell does not hear its own arrival.
    RaiseEventWithSpell(ON_ENCHANT, spell);
    AppendEnchantment(spell);
    return true;
}

void CSpellTarget::UpdateForSpell(CSpell*, int) {}

bool CSpellTarget::Disenchant(CSpell* spell) {
    if (!spell || !m_enchantments || !m_enchantments->FindNode(spell))
        return false;
    TCountedRef<CSpell> keep(spell);
    // The controller goes first, while the spell is still in the list; only then is the node
    // removed.
    RemoveFromController(spell);
    CSpellNode::RemoveSpellNode(m_enchantments, spell);
    return true;
}

// The argument is not used; the spells are judged by their own requirements.
int CSpellTarget::DispelAll(CSpell*) {
    return DropInvalidSpells(this, nullptr);
}

// The base target takes no spell, so TryCast answers WrongKind unless a derived class overrides
// this.
bool CSpellTarget::IsTargetable(CSpell*, unsigned) {
    return false;
}

// The checks run in a fixed order and the first refusal decides the verdict. On success the
// verdict is left as it was: writing Allowed is up to the caller, as in TryCast.
bool CSpellTarget::IC(CSpell* spell, unsigned castFlags, SCastVerdict* out) {
    if (!KS_CHECK(spell != nullptr))
        return false;
    if (IsPauliExcluded(spell)) {
        if (out)
            out->code = ECastVerdict::SameCard;
        else
            Log(kLogInfo) << "  CST::IC() 1: Pauli-excluded!" << std::endl;
        return false;
    }
    // Only the enchantments' consent is skipped for a forced cast or a spell without a card; the
    // same-card check and the spell's requirement still apply.
    if (!IsForcedCast(castFlags) && spell->HasCard()) {
        CStringList reasons;
        const int answer = RaiseEventWithSpellAndList(ON_ALLOW_ENCHANT, spell, &reasons);
        // A target with no enchantments and no parent answers 5, which is consent. An answer of 3
        // becomes SameCard, while 4 becomes Refused; of the reasons gathered, only the first is
        // passed on.
        if (answer < 5) {
            if (out) {
                out->code = answer == 3 ? ECastVerdict::SameCard : ECastVerdict::Refused;
                if (!reasons.empty())
                    out->text = reasons.front();
            } else {
                Log(kLogInfo) << "  CST::IC() 2: OAE failed!" << std::endl;
            }
            return false;
        }
    }
    if (spell->CheckRequirement() >= 5)
        return true;
    if (out)
        out->code = ECastVerdict::Requirement;
    else
        Log(kLogInfo) << "  CST::IC() 3: OCSR(void) failed!" << std::endl;
    return false;
}

void CSpellTarget::TryCast(CSpell* spell, SCastVerdict* out) {
    // Stands in when the caller wants no verdict. IC therefore gets one to fill in either case and
    // does not write its refusals to the log.
    SCastVerdict local;
    SCastVerdict& verdict = out ? *out : local;
    if (!IsTargetable(spell, 0)) {
        verdict.code = ECastVerdict::WrongKind;
        return;
    }
    if (IC(spell, 0, &verdict))
        verdict.code = ECastVerdict::Allowed;
}

int CSpellTarget::HandleEvent(SEvent* event) {
    const int answer = DeliverToSpells(event);
    // The parent is asked even when this list answered 2, and through its own virtual HandleEvent,
    // so the event climbs until a target has no parent.
    if (CSpellTarget* parent = GetParentTarget())
        return CombineWalk(answer, parent->HandleEvent(event));
    return answer;
}

// An event that is not selective may reach spells without a hook for it, so the hook bits are
// consulted only for selective ones.
bool CSpellTarget::MayHearEvent(const SEvent* event) const {
    return !CSpellNode::Selective(event) || HookOnChain(event->m_event);
}

bool CSpellTarget::HookOnChain(int number) const {
    // Reads the bits kept at the head instead of walking. Nodes marked removed still count, so
    // true can be a false alarm, but false is reliable. The number indexes two 64-bit words and
    // must lie between 0 and 127.
    if (m_enchantments && m_enchantments->HookOnward(number))
        return true;
    const CSpellTarget* parent = GetParentTarget();
    return parent && parent->HookOnChain(number);
}

CSpellNode* CSpellTarget::GetFirstSpellNode(bool skipDispelled) const {
    CSpellNode* node = m_enchantments;
    // The head is tested here because GetNext looks only at the nodes after it. A node without a
    // spell does not count as dispelled.
    if (node && (node->IsRemoved() || (skipDispelled && node->GetSpell() && node->GetSpell()->IsDispelled())))
        node = node->GetNext(true, skipDispelled);
    return node;
}

CSpell* CSpellTarget::FindSpell(int id) const {
    const CSpellNode* first = GetFirstSpellNode(false);
    return first ? first->FindById(id) : nullptr;
}

CSpell* CSpellTarget::FindPotent(int id) const {
    CSpellNode* first = m_potents;
    if (first && first->IsRemoved())
        first = first->GetNext(true, false);
    return first ? first->FindById(id) : nullptr;
}

// FindNode also sees nodes marked removed, so this stays true until the node is really unlinked.
bool CSpellTarget::HasEnchantment(const CSpell* spell) const {
    return spell && m_enchantments && m_enchantments->FindNode(spell) != nullptr;
}

void CSpellTarget::MarkSpellRemoved(CSpell* spell) {
    if (m_enchantments)
        m_enchantments->MarkSpell(spell);
}

void CSpellTarget::DetachSpell(CSpell* spell) {
    if (!spell)
        return;
    // Keeps the spell alive past the loss of its node, so that ClearTarget runs on a living
    // object. It is unbound even when it was not in the list.
    TCountedRef<CSpell> keep(spell);
    CSpellNode::RemoveSpellNode(m_enchantments, spell);
    spell->ClearTarget();
}

void CSpellTarget::DeactivateAllSpells() {
    // The controllers' deactivations may change this list; work from a copy that holds the spells.
    std::vector<TCountedRef<CSpell>> spells;
    for (CSpellNode* n = m_enchantments; n; n = n->GetNextRaw())
        if (n->GetSpell())
            spells.emplace_back(n->GetSpell());
    for (const TCountedRef<CSpell>& spell : spells) {
        // Looked up afresh for each spell, since an earlier deactivation may have unlinked the
        // node. Marking comes before the controller acts, so events raised meanwhile pass the
        // spell over; the controller is told even if the node is gone.
        if (CSpellNode* node = m_enchantments ? m_enchantments->FindNode(spell.Get()) : nullptr)
            node->MarkRemoved();
        RemoveFromController(spell.Get());
    }
}

// Does the work of ClearSpells without being virtual, so no override takes part.
void CSpellTarget::ClearPotents() {
    ClearList_(m_potents);
}

void CSpellTarget::AppendEnchantment(CSpell* spell) {
    if (!KS_CHECK(spell != nullptr))
        return;
    if (!spell->Game())
        spell->SetGame(m_game);
    CSpellNode::AddSpellToList(m_enchantments, spell);
}

int CSpellTarget::DeliverToSpells(SEvent* event) {
    // 5 is also what Deliver answers for an empty list, so callers need not tell the two cases
    // apart.
    return m_enchantments ? m_enchantments->Deliver(event, this) : 5;
}

bool CSpellTarget::IsPauliExcluded(const CSpell* spell) const {
    // Applied to both sides of the comparison: a spell without a card, or a mirage-proof one,
    // neither is excluded nor excludes another.
    auto isCard = [](const CSpell* s) { return s->HasCard() && !s->IsMirageProof(); };
    if (!spell || !isCard(spell))
        return false;
    const int id = spell->GetPersistentId();
    // Both lists count. With a card of id 7 waiting among the potents, a second spell of id 7 is
    // excluded, while the waiting one passes its own check because the same object is skipped.
    for (const CSpellNode* list : {m_enchantments, m_potents})
        for (const CSpellNode* n = list; n; n = n->GetNextRaw())
            // A potent waiting on its target does not exclude itself when it is carried out.
            if (!n->IsRemoved() && n->GetSpell() && n->GetSpell() != spell && isCard(n->GetSpell()) &&
                n->GetSpell()->GetPersistentId() == id)
                return true;
    return false;
}

int CSpellTarget::GetTerrainOverride() const {
    // A terrain of -1 means the spell sets none. Removed nodes are skipped, but a dispelled spell
    // still in the list counts.
    for (const CSpellNode* n = GetFirstSpellNode(false); n; n = n->GetNext(true, false))
        if (const CSpell* s = n->GetSpell(); s && s->GetTerrain() != -1)
            return s->GetTerrain();
    return 0;
}

std::ostream& PrintTarget(std::ostream& os, const CSpellTarget* target) {
    if (!target)
        return os << "Nothing";
    return target->Print(os);
}

std::string TargetText(const CSpellTarget* target) {
    std::ostringstream os;
    PrintTarget(os, target);
    return os.str();
}

BPublisher::~BPublisher() {
    // Runs before the base destructor clears the lists, so the subscriber is already gone when the
    // controllers forget their spells.
    delete m_subscriber;
}

BSubscriber* BPublisher::GetSubscriber() {
    // If CreateSubscriber gives null, nothing is remembered and the next call tries again.
    if (!m_subscriber)
        m_subscriber = CreateSubscriber();
    return m_subscriber;
}

void BPublisher::SetSubscriber(BSubscriber* subscriber) {
    // The slot has to be emptied before another subscriber is set. Passing null deletes the one
    // held; passing the held one again does not delete it.
    KS_CHECK(!(m_subscriber && subscriber));
    if (m_subscriber && m_subscriber != subscriber)
        delete m_subscriber;
    m_subscriber = subscriber;
}

void BPublisher::Unpublish() {
    // The hook runs while the subscriber still exists. The pointer is cleared afterwards, so a
    // second call deletes nothing and GetSubscriber can make a new one.
    OnUnpublish();
    delete m_subscriber;
    m_subscriber = nullptr;
}

BSubscriber* BPublisher::RenewSubscriber(BSubscriber*& keep) {
    // A filled slot would have its subscriber overwritten and lost, so nothing is exchanged in
    // that case.
    if (!KS_CHECK(keep == nullptr))
        return m_subscriber;
    // Ownership moves to the caller's slot, which is why the old subscriber is not deleted; it is
    // only told of its successor, which may be null.
    keep = m_subscriber;
    m_subscriber = CreateSubscriber();
    if (keep)
        keep->HandOver(m_subscriber);
    return m_subscriber;
}

BSubscriber* BPublisher::AdoptSubscriber(BSubscriber*& keep) {
    if (!keep)
        return nullptr;
    // The one leaving is told of its successor before it is deleted. The slot is then emptied, so
    // the subscriber has a single owner again.
    if (m_subscriber)
        m_subscriber->HandOver(keep);
    delete m_subscriber;
    m_subscriber = keep;
    keep = nullptr;
    return m_subscriber;
}

// A null target or an unknown choice leaves the iterator at its end. The potents start at their
// raw head, even if that node is marked removed.
SSpellIter::SSpellIter(const CSpellTarget* target, int choice) {
    if (!target)
        return;
    if (choice == 0)
        m_node = target->GetFirstSpellNode(false);
    else if (choice == 1)
        m_node = target->GetFirstPotentNode();
    else
        KS_FAIL("unknown spell list");
}

void SSpellIter::Advance(int skipRemoved, int skipDispelled) {
    if (m_node)
        m_node = m_node->GetNext(skipRemoved == 1, skipDispelled == 1);
}

CSpell* SSpellIter::operator*() const {
    return m_node ? m_node->GetSpell() : nullptr;
}
