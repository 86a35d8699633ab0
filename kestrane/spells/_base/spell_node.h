// CSpellNode: the element of every list of spells (a target's two lists, a player's spells). A node holds
// one counted reference to its spell; a list is the pointer to its head node, and each node owns the rest
// of the chain. Nodes can be marked removed: they stay in the chain, invisible to walks and deliveries,
// until their owner purges them.
//
// Delivering an event walks a snapshot of the list taken before the first hook runs. The nodes of the
// snapshot are pinned for the walk: a hook may unlink and delete any node of the list (its own included)
// and the walk goes on; a pinned node that was taken out of its list is deleted when the walk lets go of
// it, so its spell lives at least until its hook has returned.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "kestrane/spells/_interface/game_fwd.h"
#include "platform/core/archive.h"

class CSpellNode : public plat::Serializable {
public:
    static constexpr const char* kClassName = "CSpellNode";
    static constexpr int kClassSchema = 1;

    CSpellNode() = default;
    explicit CSpellNode(CSpell* spell);
    // Deletes the rest of the chain, then releases the spell.
    ~CSpellNode() override;
    CSpellNode(const CSpellNode&) = delete;
    CSpellNode& operator=(const CSpellNode&) = delete;

    const char* ClassName() const override { return kClassName; }
    // The list from this node as one nested record (the next node's record comes first). Loading builds
    // the chain into this empty node, re-creates every spell by id, binds it and casts it.
    void Serialize(plat::Archive& ar) override;

    CSpell* GetSpell() const { return m_spell; }
    bool IsRemoved() const { return m_removed; }
    void MarkRemoved() { m_removed = true; }
    CSpellNode* GetNextRaw() const { return m_next; }
    CSpellNode* GetPrevRaw() const { return m_prev; }
    // this->next := next (and next->previous := this).
    void Link(CSpellNode* next);
    // The first following (or preceding) node that is not skipped.
    CSpellNode* GetNext(bool skipRemoved, bool skipDispelled) const;
    CSpellNode* GetPrev(bool skipRemoved, bool skipDispelled) const;

    // Appends a node after the last one (removed nodes counted).
    void Add(CSpell* spell);
    void InsertAfter(CSpell* spell);
    CSpellNode* InsertBefore(CSpell* spell);
    void AddAtEnd(CSpell* spell);
    // Marks the node of the spell removed (from this node on, skipping removed ones).
    void MarkSpell(CSpell* spell);
    // This node and the following ones not marked removed.
    int Count() const;
    CSpell* Contains(const CSpell* spell) const;
    CSpell* FindById(int id) const;
    // Every following node, removed ones included.
    CSpellNode* FindNode(const CSpell* spell);
    bool ShowsEnchantMarker() const;
    // The last spell of the list that has a square picture decides.
    bool GetSquareArt(std::string& file) const;
    // The first spell of the list that has an overlay decides.
    bool GetSquareOverlayArt(std::string& file) const;

    // Offers the event to the spells of the list in order and combines their answers; a spell answering 2
    // stops the walk. 5 for an empty list.
    int Deliver(SEvent* event, CSpellTarget* publisher);
    // Whether a walk of the list from this node could offer the event to any spell (false: Deliver
    // answers 5 and runs no hook). Exact up to nodes marked removed, which still count.
    bool MayAnyHear(const SEvent* event) const;
    static bool ListMayHear(const CSpellNode* head, const SEvent* event) {
        return head && head->MayAnyHear(event);
    }
    // Whether the event reaches only spells with a hook for it (else every spell may hear it).
    static bool Selective(const SEvent* event);
    // Whether a spell from this node on, removed ones included, has a hook for the event number.
    bool HookOnward(int number) const {
        return ((m_hooksOnward[static_cast<size_t>(number) >> 6] >> (number & 63)) & 1) != 0;
    }

    static void AddSpellToList(CSpellNode*& head, CSpell* spell);
    // Every controller forgets its spell (first to last), then the nodes go (last to first).
    static void ClearSpellList(CSpellNode*& head);
    // Deletes the list without telling anyone (a player's own lists).
    static void DeleteList(CSpellNode*& head);
    // Joins the node's neighbours (the head moves on when it was the head), releases its spell, deletes it;
    // answers the former previous node.
    static CSpellNode* UnlinkNode(CSpellNode*& head, CSpellNode* node);
    // The same without deleting the node: it keeps its spell and has no links any more.
    static CSpellNode* DetachNode(CSpellNode*& head, CSpellNode* node);
    static void RemoveSpellNode(CSpellNode*& head, CSpell* spell);

    // Events that reach a minion's spells even after its group left the board.
    static bool ShouldDeliverSpellEvent(CSpell* spell, int event);

private:
    // The first node from this one along the link that the skips leave.
    static CSpellNode* Step_(CSpellNode* from, CSpellNode* CSpellNode::*link, bool skipRemoved,
                             bool skipDispelled);
    // Deletes a node that no walk holds; a held node is left to the last walk that lets it go.
    static void Discard_(CSpellNode* node);
    void Pin_() { ++m_pins; }
    void Unpin_();
    // Not marked removed, holding a spell that may hear the event.
    bool MayHear_(const SEvent* event) const;
    int Offer_(SEvent* event, CSpellTarget* publisher);
    void Take_(CSpell* spell);
    // Recomputes m_hooksOnward here and before, after this node's spell or next link changed.
    void RefreshOnward_();
    void StoreNode_(plat::Archive& ar);
    void LoadNode_(plat::Archive& ar);

    CSpellNode* m_next = nullptr;
    CSpellNode* m_prev = nullptr;
    CSpell* m_spell = nullptr;
    std::array<uint64_t, 2> m_hooks{}; // the spell's hooks (CSpell::HookBits), kept beside it for the walks
    // The hooks of this node and every following one: every change of a spell or a next link goes through
    // Take_ or Link, which keep it, so a list answers for its events at its head without a walk.
    std::array<uint64_t, 2> m_hooksOnward{};
    bool m_removed = false;
    int m_pins = 0;
    bool m_orphan = false; // taken out of its list while pinned
};

// The spell lists that order packets build and free: the node that now holds the spell (the new last node,
// or the new head of an empty list).
CSpellNode* AddSpellToList(CSpellNode*& head, CSpell* spell);
// Frees the chain from its head (every controlling player forgets its spell first) and leaves the head null;
// answers the head.
CSpellNode*& FreeSpellList(CSpellNode*& head);
