// Killing and saving minions. TDiesMinion kills a minion on the spell's behalf (TThwip: its own minion, with
// a sound, when it takes effect); TCancelsDying saves a minion in its dying step by renewing it
// (TCancelDying: its own minion, from the dying event). A kill whose cause has bit 1 or 2 passes through the
// dying step, where a spell on the minion that answers below 5 keeps it alive.
#pragma once

#include "kestrane/entities/minion.h"
#include "kestrane/facades/group_relations.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/_support/rejuvenate.h"

template <int kCause, class Chain> class TDiesMinion : public Chain {
public:
    using Chain::Chain;

    virtual bool CanDie() { return true; }
    virtual void BeforeDie(YDCreature*) {}
    virtual void AfterDie(YDCreature*) {}

    // True whenever the kick was given, even when a dying hook saved the minion.
    bool DieMinion(YDCreature* minion) {
        if (!minion || !CanDie())
            return false;
        TCountedRef<CSpell> keep(this); // the death may take the spell with its minion
        BeforeDie(minion);
        minion->Kick(nullptr, this, kCause);
        AfterDie(minion);
        return true;
    }
    bool DieOwnMinion() { return DieMinion(this->GetCreature()); }
};

template <int kCause, class Chain> class TThwips : public TDiesMinion<kCause, Chain> {
public:
    using TDiesMinion<kCause, Chain>::TDiesMinion;
    // The sound of the kill; 0 plays none.
    virtual int GetThwipSound() { return 0; }
};

// Takes effect by killing its own minion; the layers below never take effect.
template <int kCause, class Chain> class TThwip : public TThwips<kCause, Chain> {
public:
    using TThwips<kCause, Chain>::TThwips;
    void Activate() override {
        if (const int sound = this->GetThwipSound(); sound != 0)
            PlayGameSound(this, sound);
        this->DieOwnMinion();
    }
};

// Saves a dying minion: renews it (TRejuvenates' dispel mask and house) and sets it alive again.
template <int kDispelMask, int kNewHouse, class Chain>
class TCancelsDying : public TRejuvenates<kDispelMask, kNewHouse, Chain> {
public:
    using TRejuvenates<kDispelMask, kNewHouse, Chain>::TRejuvenates;

    virtual bool ShowsCardOnCancel() { return this->HasCard(); }
    virtual void OnDeathCancelled(YDCreature*) {}

    // False for a minion that is not dying, and when the renewal killed it (the card was shown already).
    bool CancelDying(YDCreature* minion) {
        if (!minion || !minion->IsDying())
            return false;
        TCountedRef<CSpell> keep(this); // the renewal's dispel may reach this spell
        if (ShowsCardOnCancel())
            ShowSpellCard(this, GroupOfMinionSquare(minion));
        if (!this->Rejuvenate(minion))
            return false;
        minion->SetAlive();
        OnDeathCancelled(minion);
        return true;
    }
};

// Saves the spell's own minion from the dying event: 4 when saved, else 5.
template <int kDispelMask, int kNewHouse, class Chain>
class TCancelDying : public TCancelsDying<kDispelMask, kNewHouse, Chain> {
public:
    using TCancelsDying<kDispelMask, kNewHouse, Chain>::TCancelsDying;
    WalkAnswerName OnOwnDying() override {
        TCancelsDying<kDispelMask, kNewHouse, Chain>::OnOwnDying();
        return this->CancelDying(this->GetCreature()) ? kWalkRefuse : kWalkNeutral;
    }
};
