// Layers that take a group away from its player: automatic movement (TInstallBot, TBotUsesMother), its
// suspension (TSuspendBot) and a change of owner (TChangeOwner). They answer events 62 (ALTER_OWNER), 63
// (ALTER_BOT) and 64 (ALTER_MOVE_DESCRIPT) raised on a group's first minion; on infectious spells only the
// copy that speaks for the group acts for it.
#pragma once

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/facades/name_texts.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/spells/espell.h"

// The group plans no automatic move (unless a spell later in the delivery order says otherwise).
template <class Chain> class TSuspendBot : public Chain {
public:
    using Chain::Chain;
    void AlterBot(YDCreature*, bool* bot) override { *bot = false; }
};

// The minion passes to a player while the spell lies on it: choice 3 the spell's controller, 4 the other of
// red and blue, else the player index itself. The minion's controller reads as that player through event
// 62; when the last copy of the group goes, the group takes its controller from its minion again.
template <int kChoice, class Chain> class TChangeOwner : public Chain {
public:
    using Chain::Chain;

    void Activate() override {
        Chain::Activate();
        YDCreature* minion = this->GetCreature();
        IKSKernel* kernel = this->Kernel();
        if (!minion || !kernel)
            return;
        const int index = ChosenIndex_(kernel);
        if (index < 0)
            return;
        if (m_ownerIndex == index && kernel->GetPlayerIndex(minion->GetStoredController()) == index)
            return;
        m_ownerIndex = index;
        TransferMinionOwnership(minion, nullptr, kernel->GetPlayer(index));
    }
    void Deactivate() override {
        Chain::Deactivate();
        m_ownerIndex = -1;
        this->RevertGroupEffectIfLast();
    }
    void OnGroupLostEffect() override {
        Chain::OnGroupLostEffect();
        YDCreature* minion = this->GetCreature();
        CGroup* group = minion ? minion->GetGroup() : nullptr;
        if (!group)
            return;
        group->UpdateController(group->GetStoredController());
        if (minion->IsAlive() && m_ownerIndex >= 0)
            TransferMinionOwnership(minion, nullptr, nullptr);
    }
    void AlterOwner(YDCreature* minion, int* playerIndex) override {
        Chain::AlterOwner(minion, playerIndex);
        if (m_ownerIndex >= 0 && minion == this->GetCreature() && playerIndex)
            *playerIndex = m_ownerIndex;
    }
    CSpell* ReturnClone(CSpell* copy) override {
        if (auto* same = dynamic_cast<TChangeOwner*>(copy))
            same->m_ownerIndex = m_ownerIndex;
        return Chain::ReturnClone(copy);
    }
    int GetOwnerIndex() const { return m_ownerIndex; }

private:
    int ChosenIndex_(IKSKernel* kernel) const {
        const int controller = kernel->GetPlayerIndex(this->GetController());
        if (kChoice == 3)
            return controller;
        if (kChoice == 4)
            return controller == 0 ? 1 : controller == 1 ? 0 : -1;
        return kChoice;
    }

    int m_ownerIndex = -1;
};
