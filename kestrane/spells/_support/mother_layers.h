// Mothers and children: one spell (the mother) places helper spells (its children) on other targets and
// takes them away again. TManyChild keeps the children and places one on each target of its iteration,
// TGroupMother places an infectious child on the mother's group, TTellsMother makes a child report to its
// mother. A mother whose last child went away dispels itself; a mother that leaves play dispels its children
// first.
//
// The children are kept in the order in which the game carried them out (their cast numbers, the same on
// both clients), which is the order in which they are dispelled.
#pragma once

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "kestrane/entities/group_iter.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/spell_placement.h"
#include "kestrane/entities/target_iters.h"
#include "kestrane/facades/groups_facade.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_support/espell.h"

// The order of a mother's children.
inline bool ChildPrecedes(const CSpell* a, const CSpell* b) {
    return a->GetCastNumber() < b->GetCastNumber();
}

// Dispels every spell of the list in order, each kept alive until the walk is over.
void DispelChildSpells(const std::vector<CSpell*>& children);

template <class Child, class Iter, class Chain> class TManyChild : public Chain {
public:
    using Chain::Chain;

    void Activate() override {
        Chain::Activate();
        CastChildren();
    }
    void Deactivate() override {
        DispelChildren();
        Chain::Deactivate();
    }

    // How many children the iteration is expected to give (room is reserved for them).
    virtual int ExpectedChildCount() { return 0; }
    virtual void BeginTargets(Iter& it) { it = Iter(nullptr); }
    virtual void EndTargets(Iter& it) { it = Iter(nullptr); }
    // A child bound to the iterator's current target (null: none there).
    virtual CSpell* PrepareChildFor(Iter) { return nullptr; }
    // A child with no owner, the mother's controller and the mother (null when it cannot be made).
    KS_LAYER_HOOK_BEGIN
    virtual Child* MakeChild() {
        auto* child = new (std::nothrow) Child(nullptr);
        if (!child)
            return nullptr;
        child->SetGame(this->Game());
        child->SetController(this->GetController());
        child->SetMother(this);
        return child;
    }
    KS_LAYER_HOOK_END
    virtual void OnLastChildRemoved() { this->Dispel(); }

    void AddChild(CSpell* child) {
        const auto at = std::lower_bound(m_children.begin(), m_children.end(), child, ChildPrecedes);
        if (std::find(at, m_children.end(), child) != m_children.end())
            return;
        m_children.insert(at, child);
    }
    void RemoveChild(CSpell* child) {
        const auto at = std::find(m_children.begin(), m_children.end(), child);
        if (at == m_children.end())
            return;
        m_children.erase(at);
        if (m_children.empty())
            OnLastChildRemoved();
    }
    // One child per target of the iteration, cast with the mother as its source; a target without a child
    // is passed over.
    void CastChildren() {
        m_children.reserve(static_cast<size_t>(std::max(0, ExpectedChildCount())));
        Iter it(nullptr);
        Iter end(nullptr);
        BeginTargets(it);
        EndTargets(end);
        for (; !(it.AtEnd() == end.AtEnd() && *it == *end); ++it)
            if (CSpell* child = PrepareChildFor(it))
                CastSpell(child, this, 0);
    }
    // The mother's list is emptied first, so the children's own leaving finds nothing to remove.
    void DispelChildren() { DispelChildSpells(std::exchange(m_children, {})); }

    const std::vector<CSpell*>& GetChildren() const { return m_children; }

protected:
    std::vector<CSpell*> m_children;
};

// The mother's children sit on every minion of the mother's group: one infectious child cast on the group.
template <class Child, class Chain> class TGroupMother : public TManyChild<Child, CGroupIter, Chain> {
    using Base = TManyChild<Child, CGroupIter, Chain>;

public:
    using Base::Base;

    void UpdateChildren() override { KeepOwnChildOnly(); }
    bool IsGroupMother() const override { return true; }
    // The chain's Activate (not the many-child casting), then the child on the group.
    void Activate() override {
        Chain::Activate();
        CastOnGroup();
    }
    void OnOwnRemoveMinionFromGame(YDCreature* minion) override {
        this->Deactivate();
        Base::OnOwnRemoveMinionFromGame(minion);
    }

    virtual CGroup* GetChildGroup() {
        YDCreature* minion = this->GetCreature();
        return minion ? minion->GetGroup() : nullptr;
    }

    void CastOnGroup() {
        if (!this->m_children.empty())
            return;
        CGroup* group = GetChildGroup();
        const int minions = CountGroupMinions(group);
        if (minions == 0)
            return;
        this->m_children.reserve(static_cast<size_t>(minions));
        CastSpellOnGroup(this->MakeChild(), group, this, 0);
    }
    // The mother's minion left its group: only the child on the mother's own minion stays.
    void KeepOwnChildOnly() {
        std::vector<CSpell*> children = std::exchange(this->m_children, {});
        const CSpellTarget* own = GetSpellTargetObject(this);
        const auto mine = std::find_if(children.begin(), children.end(),
                                       [own](const CSpell* c) { return GetSpellTargetObject(c) == own; });
        if (mine != children.end()) {
            this->m_children.push_back(*mine);
            children.erase(mine);
        }
        DispelChildSpells(children);
    }
};

// A child that reports to its mother: it joins the mother's children when it takes effect and leaves them
// when it goes. It keeps its mother alive while it lives. A child without a mother registers nowhere.
template <class Mother, class Chain> class TTellsMother : public Chain {
public:
    using Chain::Chain;

    CSpell* GetMother() const override { return m_mother.Get(); }
    void SetMother(CSpell* mother) override { m_mother = TCountedRef<CSpell>(mother); }
    Mother* GetTypedMother() const { return dynamic_cast<Mother*>(m_mother.Get()); }

    void Activate() override {
        if (Mother* mother = GetTypedMother())
            mother->AddChild(this);
        Chain::Activate();
    }
    void Deactivate() override {
        if (Mother* mother = GetTypedMother())
            mother->RemoveChild(this);
        Chain::Deactivate();
    }
    // Every copy of an infectious child reports to the one mother.
    CSpell* ReturnClone(CSpell* copy) override {
        copy->SetMother(GetMother());
        return Chain::ReturnClone(copy);
    }

private:
    TCountedRef<CSpell> m_mother;
};
