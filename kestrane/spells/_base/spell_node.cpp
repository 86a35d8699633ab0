/*
 * Keeps spells in doubly linked lists and walks events along them. Each node holds a counted
 * reference to its spell, a copy of the spell's hook bits and the union of those bits from itself
 * to the end, so a list without a hook for an event can be passed over at its head. Changing a
 * link or a spell in a living list therefore means refreshing the union. Deliver pins the nodes it
 * visits; a node discarded meanwhile is marked removed and deleted when its last pin goes, which
 * is why nodes are given up through Discard_.
 */
#include "kestrane/spells/_base/spell_node.h"

#include <array>
#include <vector>

#include "kestrane/spells/_base/entity_links.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_assay.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "orbhold/selements/walk.h"

namespace {

// A stored list may not be longer than this (a target or a player holds a few dozen spells at most).
constexpr int kMaxStoredNodes = 4096;

} // namespace

CSpellNode::CSpellNode(CSpell* spell) {
    Take_(spell);
}

// A node owns the nodes after it. They are cut loose and discarded in a loop, not through each
// other's destructors, so a long list does not deepen the stack.
CSpellNode::~CSpellNode() {
    CSpellNode* n = m_next;
    m_next = nullptr;
    while (n) {
        CSpellNode* after = n->m_next;
        n->m_next = nullptr;
        n->m_prev = nullptr;
        Discard_(n);
        n = after;
    }
    if (m_spell)
        m_spell->Release();
}

// The new spell gains its reference before the old one loses it: if both are the same spell with a
// single reference, the other order would destroy it. Null empties the node. The hook bits depend
// on the spell's class alone, so the copy does not go stale.
void CSpellNode::Take_(CSpell* spell) {
    if (spell)
        spell->AddRef();
    if (m_spell)
        m_spell->Release();
    m_spell = spell;
    m_hooks = spell ? spell->HookBits() : CSpell::HookSet{};
    RefreshOnward_();
}

// Works backwards, since a node's union depends only on itself and what follows. With A, B and C
// holding the hooks 3, 7 and 9, A has 3, 7 and 9 onward and C only 9; a new hook 12 in C passes
// through B to A.
void CSpellNode::RefreshOnward_() {
    for (CSpellNode* n = this; n; n = n->m_prev) {
        CSpell::HookSet onward = n->m_hooks;
        if (n->m_next) {
            onward[0] |= n->m_next->m_hooksOnward[0];
            onward[1] |= n->m_next->m_hooksOnward[1];
        }
        // Unchanged here: unchanged before, too.
        if (onward == n->m_hooksOnward && n != this)
            return;
        n->m_hooksOnward = onward;
    }
}

// A pinned node keeps its reference to the spell, so a hook that takes its own spell off the list
// still runs on a living object.
void CSpellNode::Discard_(CSpellNode* node) {
    if (node->m_pins > 0) {
        node->m_orphan = true;
        node->m_removed = true;
        node->m_next = nullptr;
        node->m_prev = nullptr;
        return;
    }
    delete node;
}

// May delete this node, so the caller must not touch it afterwards.
void CSpellNode::Unpin_() {
    if (--m_pins == 0 && m_orphan)
        delete this;
}

// The former next node keeps its old m_prev until it is linked again, which InsertAfter and
// InsertBefore do themselves.
void CSpellNode::Link(CSpellNode* next) {
    m_next = next;
    if (next)
        next->m_prev = this;
    RefreshOnward_();
}

CSpellNode* CSpellNode::Step_(CSpellNode* from, CSpellNode* CSpellNode::*link, bool skipRemoved,
                              bool skipDispelled) {
    for (CSpellNode* n = from; n; n = n->*link) {
        if (skipRemoved && n->m_removed)
            continue;
        if (skipDispelled && n->m_spell && n->m_spell->IsDispelled())
            continue;
        return n;
    }
    return nullptr;
}

CSpellNode* CSpellNode::GetNext(bool skipRemoved, bool skipDispelled) const {
    return Step_(m_next, &CSpellNode::m_next, skipRemoved, skipDispelled);
}

CSpellNode* CSpellNode::GetPrev(bool skipRemoved, bool skipDispelled) const {
    return Step_(m_prev, &CSpellNode::m_prev, skipRemoved, skipDispelled);
}

// A node without a spell is reported but still filled, so the spell is not lost.
void CSpellNode::Add(CSpell* spell) {
    if (!m_spell) {
        KS_FAIL("adding to a node that holds no spell");
        Take_(spell);
        return;
    }
    CSpellNode* last = this;
    while (last->m_next)
        last = last->m_next;
    last->Link(new CSpellNode(spell));
}

void CSpellNode::InsertAfter(CSpell* spell) {
    CSpellNode* node = new CSpellNode(spell);
    // The new node takes over the rest of the list first; the other order would lose m_next.
    node->Link(m_next);
    Link(node);
}

// Inserted before the first node, the returned node is the new head, and the caller has to move
// its head pointer there.
CSpellNode* CSpellNode::InsertBefore(CSpell* spell) {
    CSpellNode* node = new CSpellNode(spell);
    if (m_prev)
        m_prev->Link(node);
    node->Link(this);
    return node;
}

void CSpellNode::AddAtEnd(CSpell* spell) {
    CSpellNode* last = this;
    while (last->m_next)
        last = last->m_next;
    last->InsertAfter(spell);
}

// Only marks: the node stays linked until it is unlinked elsewhere. Each call marks the first node
// not yet marked, so a spell listed twice needs two calls.
void CSpellNode::MarkSpell(CSpell* spell) {
    for (CSpellNode* n = this; n; n = n->m_next)
        if (!n->m_removed && n->m_spell == spell) {
            n->m_removed = true;
            return;
        }
}

int CSpellNode::Count() const {
    int count = m_removed ? 0 : 1;
    for (const CSpellNode* n = GetNext(true, false); n; n = n->GetNext(true, false))
        ++count;
    return count;
}

CSpell* CSpellNode::Contains(const CSpell* spell) const {
    if (m_spell == spell)
        return m_spell;
    for (const CSpellNode* n = GetNext(true, false); n; n = n->GetNext(true, false))
        if (n->m_spell == spell)
            return n->m_spell;
    return nullptr;
}

CSpell* CSpellNode::FindById(int id) const {
    for (const CSpellNode* n = this; n; n = n->m_next)
        if (!n->m_removed && n->m_spell && n->m_spell->GetPersistentId() == id)
            return n->m_spell;
    return nullptr;
}

CSpellNode* CSpellNode::FindNode(const CSpell* spell) {
    for (CSpellNode* n = this; n; n = n->m_next)
        if (n->m_spell == spell)
            return n;
    return nullptr;
}

bool CSpellNode::ShowsEnchantMarker() const {
    for (const CSpellNode* n = this; n; n = n->GetNext(true, false)) {
        if (n->m_removed || !n->m_spell)
            continue;
        const CSpell* s = n->m_spell;
        std::string overlay;
        if (s->HasCard() && !s->GetSquareOverlayArt(overlay) && s->GetTargetType() != 32 &&
            s->GetSpellType() != 2)
            return true;
    }
    return false;
}

// The last spell with art wins, as each one found replaces the one before; GetSquareOverlayArt
// takes the first instead.
bool CSpellNode::GetSquareArt(std::string& file) const {
    bool found = false;
    for (const CSpellNode* n = this; n; n = n->GetNext(true, false)) {
        std::string art;
        if (n->m_spell && n->m_spell->GetSquareArt(art)) {
            file = art;
            found = true;
        }
    }
    return found;
}

bool CSpellNode::GetSquareOverlayArt(std::string& file) const {
    for (const CSpellNode* n = this; n; n = n->GetNext(true, false))
        if (n->m_spell && n->m_spell->GetSquareOverlayArt(file))
            return true;
    return false;
}

// The bits cover the events 1 to kHookEvents. An event outside that range, or one that may be
// logged unheard, passes here, and Offer_ then asks the spell itself.
bool CSpellNode::MayHear_(const SEvent* event) const {
    if (m_removed || !m_spell)
        return false;
    const int number = event->m_event;
    if (event->m_mayLogUnheard || number < 1 || number > CSpell::kHookEvents ||
        CSpell::HasHook(m_hooks, number))
        return true;
    // Only a counting assay makes a spell without the hook hear the event.
    return CSpellAssay::AnyOn() && m_spell->HearsEvent(number);
}

// True when the hook bits alone can rule spells out. Otherwise a list may not be skipped by its
// union, because a spell without the hook may still have to log or count the event.
bool CSpellNode::Selective(const SEvent* event) {
    const int number = event->m_event;
    return !event->m_mayLogUnheard && number >= 1 && number <= CSpell::kHookEvents && !CSpellAssay::AnyOn();
}

bool CSpellNode::MayAnyHear(const SEvent* event) const {
    return !Selective(event) || HookOnward(event->m_event);
}

int CSpellNode::Offer_(SEvent* event, CSpellTarget* publisher) {
    // A spell without a hook for the event would only run the default body, which does nothing.
    if (!m_spell || (!m_spell->HearsEvent(event->m_event) && !event->LogsUnheard()) ||
        !ShouldDeliverSpellEvent(m_spell, event->m_event))
        return 5;
    return event->Deliver(m_spell, publisher);
}

// 5 is the starting answer and that of a list in which no spell hears the event; 2 ends the walk
// at once, and the spells after it are not asked. A spell that a hook adds meanwhile is not in the
// snapshot and first hears the next event; a node that a hook marks or discards is passed over.
int CSpellNode::Deliver(SEvent* event, CSpellTarget* publisher) {
    if (!MayAnyHear(event))
        return 5;
    // Most lists hold one spell: the same walk without the snapshot.
    if (!m_next) {
        if (!MayHear_(event))
            return 5;
        // The hook may discard this very node. The pin delays the deletion until the answer is
        // worked out, and the guard drops it on each way out, exceptions included.
        Pin_();
        struct Unpin {
            CSpellNode* node;
            ~Unpin() { node->Unpin_(); }
        } unpin{this};
        const int a = Offer_(event, publisher);
        return a == 2 ? 2 : CombineWalk(5, a);
    }
    // The snapshot: every node not marked removed whose spell may hear the event, pinned until the walk is
    // over (the others would answer 5 and change nothing).
    std::array<CSpellNode*, 32> local; // enough for the spells of any target but the busiest worlds
    std::vector<CSpellNode*> more;
    size_t filled = 0;
    for (CSpellNode* n = this; n; n = n->m_next) {
        if (!n->MayHear_(event))
            continue;
        // The first 32 nodes need no allocation; the 33rd copies them into the vector, which from
        // then on holds the whole snapshot.
        if (filled < local.size()) {
            local[filled] = n;
        } else {
            if (more.empty())
                more.assign(local.begin(), local.end());
            more.push_back(n);
        }
        ++filled;
    }
    if (filled == 0)
        return 5;
    // The pointer into the vector is taken only now that it no longer grows.
    CSpellNode** nodes = more.empty() ? local.data() : more.data();
    // All are pinned before the first hook runs, since a hook may discard nodes whose turn is
    // still to come.
    for (size_t i = 0; i < filled; ++i)
        nodes[i]->Pin_();
    struct Unpin {
        CSpellNode** nodes;
        size_t count;
        ~Unpin() {
            for (size_t i = 0; i < count; ++i)
                nodes[i]->Unpin_();
        }
    } unpin{nodes, filled};

    int answer = 5;
    for (size_t i = 0; i < filled; ++i) {
        CSpellNode* n = nodes[i];
        if (n->m_removed) // taken out by an earlier hook of this walk
            continue;
        const int a = n->Offer_(event, publisher);
        if (a == 2)
            return 2;
        answer = CombineWalk(answer, a);
    }
    return answer;
}

void CSpellNode::AddSpellToList(CSpellNode*& head, CSpell* spell) {
    if (!head)
        head = new CSpellNode(spell);
    else
        head->Add(spell);
}

// The head is emptied first, so code called from here finds an empty list through it. Spells are
// detached from their controllers while the nodes still hold their references; only then are the
// nodes discarded, last to first.
void CSpellNode::ClearSpellList(CSpellNode*& head) {
    CSpellNode* first = head;
    head = nullptr;
    if (!first)
        return;
    std::vector<CSpellNode*> nodes;
    for (CSpellNode* n = first; n; n = n->m_next)
        nodes.push_back(n);
    for (CSpellNode* n : nodes)
        if (n->m_spell)
            if (CPlayer* controller = n->m_spell->GetController())
                if (const IEntityLinks* links = n->m_spell->EntityLinks(); KS_CHECK(links != nullptr))
                    links->DetachSpell(*controller, n->m_spell);
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        CSpellNode* n = *it;
        // Cut from its neighbours first, or the destructor of an earlier node would discard this
        // one a second time.
        if (n->m_prev)
            n->m_prev->m_next = nullptr;
        n->m_prev = nullptr;
        n->m_next = nullptr;
        Discard_(n);
    }
}

void CSpellNode::DeleteList(CSpellNode*& head) {
    CSpellNode* first = head;
    head = nullptr;
    if (first)
        Discard_(first);
}

CSpellNode* CSpellNode::UnlinkNode(CSpellNode*& head, CSpellNode* node) {
    if (!node)
        return nullptr;
    CSpellNode* prev = DetachNode(head, node);
    Discard_(node);
    return prev;
}

// Takes the node out but leaves it alive with its spell: the caller owns it from here on, where
// UnlinkNode discards it.
CSpellNode* CSpellNode::DetachNode(CSpellNode*& head, CSpellNode* node) {
    if (!node)
        return nullptr;
    CSpellNode* prev = node->m_prev;
    CSpellNode* next = node->m_next;
    if (prev)
        prev->m_next = next;
    else if (head == node)
        head = next;
    if (next)
        next->m_prev = prev;
    node->m_next = nullptr;
    node->m_prev = nullptr;
    // Alone, the node covers only its own hooks, and the nodes before it may lose them from their
    // union. The nodes after it need nothing, as their bits look forward only.
    node->RefreshOnward_();
    if (prev)
        prev->RefreshOnward_();
    return prev;
}

void CSpellNode::RemoveSpellNode(CSpellNode*& head, CSpell* spell) {
    if (!head)
        return;
    if (CSpellNode* node = head->FindNode(spell))
        UnlinkNode(head, node);
}

bool CSpellNode::ShouldDeliverSpellEvent(CSpell* spell, int event) {
    if (!KS_CHECK(spell != nullptr))
        return false;
    if (event == ON_PLAN_RECRUIT_JOIN_GROUP || event == ALTER_MAX_HP || event == ALTER_OWNER ||
        event == ALTER_EDGE_PLAYER)
        return true;
    // Target types with none of the low four bits, such as 32, do not depend on a minion; type 12
    // goes on to the checks below.
    if ((spell->GetTargetType() & 0xF) == 0)
        return true;
    const YDCreature* minion = spell->GetCreature();
    if (!minion)
        return true;
    // A minion whose group has left the board (no player lists it) hears only the events above.
    const CGameContext* game = spell->Game();
    IKSKernel* kernel = game ? game->Kernel() : nullptr;
    if (!kernel)
        return true;
    const IEntityLinks* links = game->EntityLinks();
    return !KS_CHECK(links != nullptr) || links->MinionGroupIsListed(*minion, *kernel);
}

void CSpellNode::Serialize(plat::Archive& ar) {
    if (ar.IsStoring())
        StoreNode_(ar);
    else
        LoadNode_(ar);
}

// A list A, B, C is written as the flags 1, 1, 0 and then the records of C, B and A. LoadNode_
// reads the same fields in the same order, so a change here needs its counterpart there.
void CSpellNode::StoreNode_(plat::Archive& ar) {
    std::vector<const CSpellNode*> chain;
    for (const CSpellNode* n = this; n; n = n->m_next)
        chain.push_back(n);
    for (const CSpellNode* n : chain)
        ar.WriteInt32(n->m_next ? 1 : 0);
    // The record of the next node comes before a node's own fields: the last node's fields come first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const CSpell* spell = (*it)->m_spell;
        if (!spell)
            throw plat::ArchiveError("archive: a spell node without a spell cannot be stored");
        IKSKernel* kernel = spell->Kernel();
        int player = kernel ? kernel->GetPlayerIndex(spell->GetController()) : -1;
        // An index outside 0 to 2, such as the -1 of a spell without a kernel, is stored as 2,
        // since the loader refuses other values.
        if (player < 0 || player > 2)
            player = 2;
        const IEntityLinks* links = spell->EntityLinks();
        if (!links)
            throw plat::ArchiveError("archive: a spell without a game cannot be stored");
        CPoint pos(-1, -1);
        int position = -1;
        links->StoredPlace(*spell, pos, position);
        ar.WriteInt32(spell->GetId());
        ar.WriteInt32(player);
        ar.WriteInt32(pos.x);
        ar.WriteInt32(pos.y);
        ar.WriteInt32(spell->GetTargetType());
        ar.WriteInt32(position);
        ar.WriteInt32(spell->HasCard() ? 1 : 0);
        ar.WriteString("");
        ar.WriteString("");
        ar.WriteInt32(spell->GetArtId());
        ar.WriteString("");
    }
}

void CSpellNode::LoadNode_(plat::Archive& ar) {
    if (m_next || m_spell)
        throw plat::ArchiveError("archive: a spell list is loaded into a node that is not empty");
    const CGameContext& game = SGameArchiveContext::Of(ar).Game();
    IKSKernel* kernel = game.Kernel();
    const IEntityLinks* links = game.EntityLinks();
    if (!kernel || !links)
        throw plat::ArchiveError("archive: spell lists are read only into a game with a kernel");

    // The chain of has-next flags first, then the nodes' fields from the last node to the first.
    std::vector<CSpellNode*> chain{this};
    while (ar.ReadInt32() != 0) {
        // The head is already in the chain, so 4096 nodes still load and the flag for one more
        // throws. Damaged data thus cannot make the list grow without end.
        if (static_cast<int>(chain.size()) >= kMaxStoredNodes)
            throw plat::ArchiveBadDataError("archive: a spell list is longer than any game holds");
        CSpellNode* next = new CSpellNode();
        chain.back()->Link(next); // owned by the chain from here on
        chain.push_back(next);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        CSpellNode* node = *it;
        const int id = ar.ReadInt32();
        const int playerIndex = ar.ReadInt32();
        const int x = ar.ReadInt32();
        const int y = ar.ReadInt32();
        const int type = ar.ReadInt32();
        const int position = ar.ReadInt32();
        if (playerIndex < 0 || playerIndex > 2)
            throw plat::ArchiveBadDataError("archive: spell " + std::to_string(id) + " names player " +
                                            std::to_string(playerIndex));
        CPlayer* player = kernel->GetPlayer(playerIndex);
        // The place (-1, -1) stands for no square; one that names a square must find it on the
        // board.
        CSquare* square = (x == -1 && y == -1) ? nullptr : kernel->GetSquareAt(CPoint(x, y), true);
        if (!square && !(x == -1 && y == -1))
            throw plat::ArchiveBadDataError("archive: spell " + std::to_string(id) + " stands on no square");
        CSpell* spell = CreateSpellById(id, player);
        if (!spell)
            spell = MakeHelper(id, player);
        if (!spell)
            throw plat::ArchiveBadDataError("archive: unknown spell id " + std::to_string(id));
        // The node takes its reference before the steps below can throw, so a spell whose target
        // is not found is released with its node.
        node->Take_(spell);
        if (!links->BindStored(*spell, square, type, position))
            throw plat::ArchiveBadDataError("archive: spell " + std::to_string(id) +
                                            ((type & 3) ? " names no minion" : " names no group"));
        spell->SetHasCard(ar.ReadInt32() != 0);
        ar.ReadString();
        ar.ReadString();
        spell->SetArtId(ar.ReadInt32());
        // The cast comes once the spell is bound and has its card flag and art. If it fails, the
        // spell is dropped and its node stays in the list empty, so walks must expect nodes
        // without a spell.
        if (!CastSpell(spell, spell, 0))
            node->Take_(nullptr);
        // Read after a failed cast too, so that the next record starts at the right place.
        ar.ReadString();
    }
}

// Returns the last node, which is the one that holds the new spell.
CSpellNode* AddSpellToList(CSpellNode*& head, CSpell* spell) {
    CSpellNode::AddSpellToList(head, spell);
    CSpellNode* last = head;
    while (last != nullptr && last->GetNextRaw() != nullptr)
        last = last->GetNextRaw();
    return last;
}

CSpellNode*& FreeSpellList(CSpellNode*& head) {
    CSpellNode::ClearSpellList(head);
    return head;
}
