// What structures produce: recruits trained at the spell's target (TApplyToTrainees), novices
// (TCancelNovice, TAlterNovicePeriod with SPostpone) and mana (TCancelStructureMana).
#pragma once

#include <algorithm>
#include <vector>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/spells/_support/espell.h"
#include "orbhold/selements/houses.h"

// Recruits trained at the target while orders can still change wait for the movement phase, then go to
// the card one batch per group; those made while the turn runs go at once. The batches and the recruits in
// them follow the recruits' instance numbers, which both clients share.
template <class Chain> class TApplyToTrainees : public Chain {
public:
    using Chain::Chain;

    virtual bool ShouldApplyPending(int) { return true; }
    virtual bool ApplyToGroup(CGroup*, const std::vector<YDCreature*>&) { return false; }
    virtual void ApplyToTrainee(YDCreature*) {}

    void OnCreateRecruit(YDCreature* recruit) override {
        Chain::OnCreateRecruit(recruit);
        if (!Accepts(recruit))
            return;
        IKSKernel* kernel = this->Kernel();
        if (kernel && kernel->CanChangeOrders()) {
            if (std::find(m_pending.begin(), m_pending.end(), recruit) == m_pending.end())
                m_pending.push_back(recruit);
            return;
        }
        SetBusy(1);
        ApplyToTrainee(recruit);
        SetBusy(0);
    }
    void OnUncreateRecruit(YDCreature* recruit) override {
        Chain::OnUncreateRecruit(recruit);
        if (Accepts(recruit))
            m_pending.erase(std::remove(m_pending.begin(), m_pending.end(), recruit), m_pending.end());
    }
    void OnRemoveMinionFromGame(YDCreature* killer, YDCreature* dead) override {
        Chain::OnRemoveMinionFromGame(killer, dead);
        this->OnUncreateRecruit(dead);
    }
    void OnPreMovePhase() override {
        Chain::OnPreMovePhase();
        TCountedRef<CSpell> keep(this);
        ApplyPending();
        m_pending.clear();
    }

    bool Accepts(YDCreature* minion) {
        return m_busy == 0 && MinionIsKind(minion, kAllHousesMask, kClassAnyRecruit);
    }
    void SetBusy(int busy) { m_busy = busy; }
    const std::vector<YDCreature*>& GetPending() const { return m_pending; }

    void ApplyPending() {
        if (!ShouldApplyPending(static_cast<int>(m_pending.size())))
            return;
        // By the recruits' shared instance numbers: each client made its own player's trainees as the
        // orders were given and the opponent's only when they were carried out, so the order in which they
        // came differs between the two clients; the numbers do not.
        std::vector<YDCreature*> pending = m_pending;
        std::stable_sort(pending.begin(), pending.end(),
                         [](YDCreature* a, YDCreature* b) { return a->GetIndex() < b->GetIndex(); });
        std::vector<CGroup*> groups;
        for (YDCreature* recruit : pending)
            if (recruit->IsAlive() && recruit->GetGroup() &&
                std::find(groups.begin(), groups.end(), recruit->GetGroup()) == groups.end())
                groups.push_back(recruit->GetGroup());
        SetBusy(1);
        for (CGroup* group : groups) {
            std::vector<YDCreature*> batch;
            for (YDCreature* recruit : pending)
                if (recruit->IsAlive() && recruit->GetGroup() == group)
                    batch.push_back(recruit);
            if (batch.empty())
                continue;
            if (!ApplyToGroup(group, batch))
                break;
        }
        SetBusy(0);
    }

private:
    std::vector<YDCreature*> m_pending;
    int m_busy = 0;
};

template <class Chain> class TCancelNovice : public Chain {
public:
    using Chain::Chain;
    virtual void OnNoviceCancelled() {}
    WalkAnswerName OnStructureAddNovice() override {
        OnNoviceCancelled();
        return kWalkRefuse;
    }
};

// The novice period and end become the spell's remaining turns (less the offset).
struct SPostpone {
    void operator()(const CSpell* spell, int& value, int offset) const {
        value = spell->GetRemainingTurns() - offset;
    }
};

template <class Postpone, class Chain> class TAlterNovicePeriod : public Chain {
public:
    using Chain::Chain;
    void AlterNovicePeriod(int* period) override { Postpone()(this, *period, 0); }
    void AlterNoviceUntil(int* value, int offset) override { Postpone()(this, *value, offset); }
};

// Structures of the kinds (1 keep, 4 town, 8 colony) on the spell's target make no mana.
template <int kKindMask, class Chain> class TCancelStructureMana : public Chain {
public:
    using Chain::Chain;
    virtual bool CancelsManaOf(CRecruitFactory* structure) {
        return structure && (structure->GetStructureKind() & kKindMask) != 0;
    }
    WalkAnswerName OnStructureCreateMana(CRecruitFactory* structure) override {
        if (CancelsManaOf(structure))
            return kWalkRefuse;
        return Chain::OnStructureCreateMana(structure);
    }
};
