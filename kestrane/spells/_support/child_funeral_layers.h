// Two layers first needed by the death cards: a spell that keeps exactly one child spell in play elsewhere
// while it is in play itself (TOneChild: typically a world rule that hears what the mother cannot), and a
// spell that reacts to the death of any minion of a player relation, house, class and predicate (TFuneral).
#pragma once

#include <new>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/services/player_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_support/espell.h"
#include "orbhold/selements/houses.h"

// The child is a Child made without an owner, for the mother's controller, told its mother (a TTellsMother
// child reports its coming and going through AddChild and RemoveChild). The child keeps its mother alive;
// the mother only knows the child while the child is in play, and takes it off its target as it leaves.
template <class Child, class Chain> class TOneChild : public Chain {
public:
    using Chain::Chain;

    virtual CSpell* CreateChild() { return new (std::nothrow) Child(nullptr); }
    virtual CSpell* MakeChild() {
        CSpell* child = CreateChild();
        if (!child)
            return nullptr;
        child->SetGame(this->Game());
        child->SetController(this->GetController());
        child->SetMother(this);
        return child;
    }
    virtual bool WantsChild() { return true; }

    void Activate() override {
        Chain::Activate();
        if (WantsChild())
            AddChild();
    }
    void Deactivate() override {
        TCountedRef<CSpell> keep(this); // the child's leaving may let go of its mother
        RemoveChild();
        Chain::Deactivate();
    }

    // A refused child was released by the cast and is not kept.
    void AddChild() {
        if (m_child)
            return;
        // Qualified: a many-child layer stacked above has a MakeChild of its own for its other children.
        if (CSpell* child = TOneChild::MakeChild())
            m_child = CastSpell(child, this, 0);
    }
    void RemoveChild() {
        if (!m_child)
            return;
        TCountedRef<CSpell> child(m_child);
        m_child = nullptr;
        child->DispelFromTarget();
    }
    // The child's own reports (TTellsMother).
    void AddChild(CSpell* child) { m_child = child; }
    void RemoveChild(CSpell* child) {
        if (m_child == child)
            m_child = nullptr;
    }
    CSpell* GetChild() const { return m_child; }

private:
    CSpell* m_child = nullptr;
};

inline constexpr PlayerMatchName kDeadOfAnyPlayer{0};

// Hears every death on the board (not its own minion's) and hands those that pass the tests to OnFuneral:
// the dead minion's controller against the spell's by the relation code (kDeadOfAnyPlayer: any player), the
// house and class masks, and a fresh Pred(spell, minion).
template <PlayerMatchName kRelation, HouseMaskName kHouseMask, MinionClassName kClassMask, class Pred,
          class Chain>
class TFuneral : public Chain {
public:
    using Chain::Chain;

    virtual void OnFuneral(YDCreature*, YDCreature*) {}

    void OnDies(YDCreature* killer, YDCreature* dead) override {
        Chain::OnDies(killer, dead);
        if (!dead)
            return;
        if (kRelation != 0 && !PlayerMatchesChoice(kRelation, this->GetController(), dead->GetController()))
            return;
        if (!MinionIsKind(dead, kHouseMask, kClassMask) || !Pred()(this, dead))
            return;
        OnFuneral(killer, dead);
    }
};
