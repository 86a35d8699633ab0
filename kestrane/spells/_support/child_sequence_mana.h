// A spell that grows through a fixed series of child helpers (TSeqOneChild), and a spell that keeps a mana of
// its own for whichever player holds it: the mana is moved between owners and its kind chosen by the new
// owner (TRechoosesMana), added to the owner's income every turn and taken by the player whose group stands
// on the spell's square (TCapturableMana).
//
// Both clients must count the same mana, so a new owner first takes the first mana kind of its house on
// both alike. The owner is asked for its own kind on its own client when it next gives orders; the choice
// travels with those orders and reaches the spell on both clients through SetManaThroughInterface, which
// then swaps the kind given by default for the chosen one.
#pragma once

#include "kestrane/entities/group.h"
#include "kestrane/entities/mana_choice.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/set_mana.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/spells/_support/child_funeral_layers.h"
#include "kestrane/spells/_support/espell.h"

// The child is the helper whose id is under the cursor. The first is made at activation; each step moves
// the cursor on and, when the id there differs from the last, replaces the child. The child of the last id
// stays for good. IdPtr points into the card's own constant array of helper ids.
template <class Child, class IdPtr, class Base> class TSeqOneChild : public TOneChild<Child, Base> {
public:
    using TOneChild<Child, Base>::TOneChild;

    // The card's sequence: the first id and one past the last (both null: no sequence, no child).
    virtual IdPtr GetChildSequence() { return nullptr; }
    virtual IdPtr GetChildSequenceEnd() { return nullptr; }

    void Activate() override {
        m_cursor = GetChildSequence();
        TOneChild<Child, Base>::Activate();
    }
    // The helper under the cursor, made for the controller; null past the end.
    CSpell* CreateChild() override {
        if (!m_cursor || m_cursor == GetChildSequenceEnd())
            return nullptr;
        return CreateHelperById(*m_cursor, this->GetController());
    }

    // One step; false at the end of the sequence, where the child no longer changes.
    bool AdvanceChildSequence() {
        IdPtr end = GetChildSequenceEnd();
        if (m_cursor == end)
            return false;
        const int last = *m_cursor;
        ++m_cursor;
        if (m_cursor == end)
            return false;
        if (*m_cursor != last) {
            this->RemoveChild();
            this->AddChild();
        }
        return true;
    }
    IdPtr GetChildCursor() const { return m_cursor; }

private:
    IdPtr m_cursor = nullptr;
};

// The first mana kind of the player's house; 0 for the neutral player, whose house each client sees as its
// opponent's.
int OwnersManaKind(const CPlayer* owner);

// Gives the old owner's mana back and settles the new pair as ChooseManaKind answers it (empty for no
// owner); a new owner with no kind given, and no other keeper, takes the first mana kind of its house, in a
// replayed log as in the game.
SManaChoice ResolveManaChoice(CSquare* square, int flags, SManaChoice previous, SManaChoice current,
                              CPlayer* keeper);

// A spell that takes mana choices. SetMana is the spell's own.
template <class Base> class TRechoosesMana : public Base, public ISetMana {
public:
    using Base::Base;

    // Moves the mana from the old owner (who gives back one of the old kind) to the new one (null: the old
    // owner again, then the controller keeps the choice), and hands on the kind that comes back; nothing
    // when the choice comes back empty (no owner).
    void RechooseMana(CPlayer* oldOwner, int oldKind, CPlayer* newOwner, int newKind) {
        if (!newOwner)
            newOwner = oldOwner;
        CPlayer* keeper = newOwner == oldOwner ? this->GetController() : nullptr;
        m_defaultKind = 0;
        const SManaChoice choice =
            ResolveManaChoice(GetSpellSquare(this), 0, {oldOwner, oldKind}, {newOwner, newKind}, keeper);
        if (choice == SManaChoice{})
            return;
        SetMana(choice.kind, newOwner);
        if (newKind == 0 && IsChosenManaKind(choice.kind))
            m_defaultKind = choice.kind;
    }
    // The kind the owner was given by default and may still swap for one of its choice (0: none).
    int GetDefaultManaKind() const { return m_defaultKind; }

protected:
    // A choice that replaces the kind given by default: the owner gives back the one of that kind it took at
    // once (its pool may fall short, alike on both clients, as its potents stand sent). False when no kind
    // given by default awaits the player's choice.
    bool TakeBackDefault(CPlayer* player) {
        if (m_defaultKind == 0 || !player)
            return false;
        player->GetManaPool().AddCost(m_defaultKind, -1);
        if (IKSUI* ui = player->Game().UI())
            ui->UpdateManaDisplayOf(player);
        m_defaultKind = 0;
        return true;
    }

private:
    int m_defaultKind = 0;
};

// One extra mana of the chosen kind a turn for the owner, whoever controls the spell.
template <class Base> class TCapturableMana : public TRechoosesMana<Base> {
public:
    using TRechoosesMana<Base>::TRechoosesMana;

    // The owner takes one of the kind at once: its own client through the kernel, which records the
    // choice, the other client directly, so that both count the same pool. The owner's choice in place of
    // the kind it was given by default swaps the one it took then for one of the chosen kind.
    void SetMana(int manaKind, CPlayer* player) override {
        if (player == m_owner)
            this->TakeBackDefault(player);
        m_owner = player;
        m_kind = manaKind;
        GiveChosenMana(player, manaKind, GetSpellSquare(this));
    }
    CPlayer* GetManaChooser() const override { return m_owner; }
    void AlterMana(CPlayer* player, int* amount, int manaKind) override {
        TRechoosesMana<Base>::AlterMana(player, amount, manaKind);
        if (amount && player && player == m_owner && (manaKind & m_kind) != 0)
            ++*amount;
    }

    // False when the player owns the mana already.
    bool CaptureMana(CPlayer* newOwner) {
        if (newOwner == m_owner)
            return false;
        this->RechooseMana(m_owner, m_kind, newOwner, 0);
        return true;
    }
    // The controller of the group on the square takes the mana; with no group there, the fallback player
    // takes it only while nobody owns it.
    bool CaptureBySquareHolder(CPlayer* fallback) {
        CSquare* square = GetSpellSquare(this);
        if (CGroup* group = square ? square->GetGroup() : nullptr)
            return CaptureMana(group->GetController());
        if (m_owner || !fallback)
            return false;
        return CaptureMana(fallback);
    }

    CPlayer* GetManaOwner() const { return m_owner; }
    int GetManaKind() const { return m_kind; }

private:
    CPlayer* m_owner = nullptr;
    int m_kind = 0;
};
