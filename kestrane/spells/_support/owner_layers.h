// Layers that put a group under the computer's control (TInstallBot, TBotUsesMother) or hand it to another
// player (TChangeOwner), by answering events 62 (ALTER_OWNER), 63 (ALTER_BOT) and 64 (ALTER_MOVE_DESCRIPT)
// raised on the group's first minion. On infectious spells only the copy that speaks for the group acts
// for it.
#pragma once

#include <utility>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/monster_defs.h"
#include "kestrane/entities/spell_placement.h"
#include "kestrane/facades/name_texts.h"
#include "kestrane/services/player_services.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_support/helper.h"

// The group plans its own moves (mode 1 guard, 2 free) with the movement of the monsters of
// GetBotMonsterId, keeping the move range it had when the spell took effect.
template <int kMode, class Chain> class TInstallBot : public Chain {
public:
    using Chain::Chain;

    void Activate() override {
        Chain::Activate();
        YDCreature* minion = this->GetCreature();
        CGroup* group = minion ? minion->GetGroup() : nullptr;
        if (!KS_CHECK(group != nullptr))
            return;
        m_range = group->GetMoveRange();
        if (this->TryBecomeActiveCopy())
            group->SetBotMode(kMode);
    }
    void Deactivate() override {
        Chain::Deactivate();
        RevertGroupEffectIfLast(this);
    }
    void OnGroupLostEffect() override { Chain::OnGroupLostEffect(); }
    void AlterBot(YDCreature*, bool* bot) override { *bot = true; }
    void AlterMoveDescript(YDCreature*, MoveDescript* descript) override {
        if (!this->IsInPlay())
            return;
        FillMoveDescript(*descript);
        descript->m_moveRange = m_range;
    }

    // Everything but the target square comes from the monster's description.
    virtual void FillMoveDescript(MoveDescript& descript) {
        if (const MoveDescript* monster = GetMoveDesc(GetBotMonsterId())) {
            CSquare* target = descript.m_target;
            descript = *monster;
            descript.m_target = target;
        }
    }
    virtual int GetBotMonsterId() { return this->GetId(); }

    CSpell* ReturnClone(CSpell* copy) override {
        if (auto* same = dynamic_cast<TInstallBot*>(copy))
            same->m_range = m_range;
        return Chain::ReturnClone(copy);
    }
    int GetRecordedRange() const { return m_range; }

private:
    int m_range = 0;
};

// The group moves as the monsters of the card the helper stands for.
template <class Chain> class TBotUsesMother : public Chain {
public:
    using Chain::Chain;
    int GetBotMonsterId() override { return this->GetNameId(); }
};

// The spell's minion, and with it its group, belongs to a chosen player while the spell lasts: 0, 1 or 2
// that player, 3 the spell's controller, 4 the other of red and blue.
template <int kChoice, class Chain> class TChangeOwner : public Chain {
public:
    using Chain::Chain;

    void Activate() override {
        Chain::Activate();
        ChangeOwnerTo(kChoice);
    }
    void Deactivate() override {
        Chain::Deactivate();
        m_imposed = -1;
        RevertGroupEffectIfLast(this);
    }
    void OnGroupLostEffect() override {
        Chain::OnGroupLostEffect();
        YDCreature* minion = this->GetCreature();
        if (minion && minion->GetGroup())
            minion->GetGroup()->UpdateController(minion->GetController());
        RestoreOwner();
    }
    void AlterOwner(YDCreature* minion, int* player) override {
        if (m_imposed == -1)
            Chain::AlterOwner(minion, player);
        else
            *player = m_imposed;
    }

    virtual bool RestoreOwner() { return IsMinionAlive(this->GetCreature()) && TransferTo(nullptr, nullptr); }
    virtual int GetImposedOwner() { return m_imposed; }
    virtual bool ChangeOwnerTo(int choice) {
        int index = choice;
        if (choice == 3)
            index = PlayerIndexOf(this->GetController());
        else if (choice == 4)
            index = OtherPlayerIndex(m_imposed);
        bool owned = false;
        if (index == m_imposed) {
            // Asked without the imposed owner: does the minion belong to that player anyway?
            m_imposed = -1;
            YDCreature* minion = this->GetCreature();
            owned = minion && PlayerIndexOf(minion->GetController()) == index;
        }
        m_imposed = index;
        return owned || ChangeOwnerToIndex(index, nullptr);
    }
    virtual bool ChangeOwnerToIndex(int index, CGroup* group) {
        IKSKernel* kernel = this->Kernel();
        return kernel && TransferTo(PlayerByIndex(*kernel, index), group);
    }
    virtual bool TransferTo(CPlayer* player, CGroup* group) {
        return TransferMinionOwnership(group ? nullptr : this->GetCreature(), group, player);
    }

    CSpell* ReturnClone(CSpell* copy) override {
        if (auto* same = dynamic_cast<TChangeOwner*>(copy))
            same->m_imposed = GetImposedOwner();
        return Chain::ReturnClone(copy);
    }

private:
    int m_imposed = -1;
};

// The group goes to the helper's controller.
using HChangeOwner =
    THelper<4258, 0, TChangeOwner<3, ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetGroup>>>;
// The group moves freely under the computer, as the monsters of the helper's name id.
using HInstallBot = THelper<
    4259, 0,
    TBotUsesMother<TInstallBot<2, ESpell<CInfectiousCreatureSpell, kSpellTypeAlteration, kTargetGroup>>>>;

void RegisterOwnerHelpers();
