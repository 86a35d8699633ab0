// Layers first needed by the body cards of the third set: a structure spell that watches the recruits
// trained at its structure while orders are given (TWhileUntrained), and the condition that a creature
// spell's minion and its current combat victim are of given houses and classes (TPairClassHouse).
#pragma once

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/spells/_support/combat_layers.h"
#include "kestrane/spells/_support/espell.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/walk.h"

// Counts the recruits that appear on the spell's square while orders can still change (the kernel's
// flag, the same on both clients at the moment a trainee is made) and every recruit taken back; at the
// movement phase a count above 0 goes to OnTrained, and the count starts again from 0. By default the spell
// then ends: it lasts only while its structure trains nobody.
template <class Chain> class TWhileUntrained : public TExpires<Chain> {
    using Base = TExpires<Chain>;

public:
    using Base::Base;

    virtual WalkAnswerName OnTrained(int) {
        this->Expire();
        return kWalkNoAnswer;
    }

    void OnCreateRecruit(YDCreature* recruit) override {
        Base::OnCreateRecruit(recruit);
        IKSKernel* kernel = this->Kernel();
        if (kernel && kernel->CanChangeOrders())
            ++m_trained;
    }
    void OnUncreateRecruit(YDCreature* recruit) override {
        Base::OnUncreateRecruit(recruit);
        --m_trained;
    }
    void OnPreMovePhase() override {
        Base::OnPreMovePhase();
        TCountedRef<CSpell> keep(this); // the answer to the training may end the spell
        if (m_trained > 0)
            OnTrained(m_trained);
        m_trained = 0;
    }

    int GetTrainedCount() const { return m_trained; }

private:
    int m_trained = 0;
};

// The spell's own minion passes (house A, class A) and that minion's current victim passes (house B,
// class B); false without a minion or a victim.
template <HouseMaskName kHouseA, MinionClassName kClassA, HouseMaskName kHouseB, MinionClassName kClassB>
struct TPairClassHouse {
    bool operator()(const CSpell* spell) const {
        YDCreature* minion = spell ? spell->GetCreature() : nullptr;
        YDCreature* victim = minion ? minion->GetVictim() : nullptr;
        return victim && MinionIsKind(minion, kHouseA, kClassA) && MinionIsKind(victim, kHouseB, kClassB);
    }
};
