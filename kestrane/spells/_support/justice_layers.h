// Layers first needed by the justice cards and reused by later sets: a spell in play that reprices one
// player's spells by a fixed record (TAltersWhoseCost, TAltersFixedCost, TAlterHouseCost), a square that
// lends a terrain ability and lets every group in and out (TAllowEnter), a full heal (TFullyHeal), damage
// from chosen attackers taken away (TAltersDamageZero, TAlterDamageZero), and a cast on the enemy group
// when the spell's minion dies in combat (TDiesCastIterEnemy).
#pragma once

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/group_iter.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_extensions.h"
#include "kestrane/services/player_services.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "orbhold/scost/spell_cost.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/walk.h"

// Spells are priced only on the client of the player who casts them, so the repricing applies where the
// chosen player is the local one. The layer above switches it on when the spell takes effect.
template <PlayerChoiceName kChoice, class Chain> class TAltersWhoseCost : public Chain {
public:
    using Chain::Chain;

    void Deactivate() override {
        SetActive(false);
        Chain::Deactivate();
    }
    void AlterSpellCost(CSpell* spell, CSpellCost* cost) override {
        Chain::AlterSpellCost(spell, cost);
        if (!m_active || !cost || !IsChosenPlayerLocal())
            return;
        AlterCost(spell, cost);
    }
    virtual void AlterCost(CSpell*, CSpellCost*) {}

    // The local hand shows the changed costs at once.
    void SetActive(bool active) {
        if (active == m_active)
            return;
        m_active = active;
        if (IsChosenPlayerLocal())
            if (CGameContext* game = this->Game())
                RefreshWholeHand(*game);
    }
    bool IsActive() const { return m_active; }
    bool IsChosenPlayerLocal() { return IsLocalPlayer(ChoosePlayer(kChoice, this)); }

private:
    bool m_active = false;
};

// Every non-zero amount of the record is added to the same mana kind of the cost.
template <PlayerChoiceName kChoice, class Chain>
class TAltersFixedCost : public TAltersWhoseCost<kChoice, Chain> {
public:
    using TAltersWhoseCost<kChoice, Chain>::TAltersWhoseCost;
    void AlterCost(CSpell*, CSpellCost* cost) override { cost->AddEach(m_fixedCost); }

protected:
    CSpellCost m_fixedCost;
};

// The amounts in the house's first and second mana kind, rebuilt at each activation.
template <HouseMaskName kHouseMask, PlayerChoiceName kChoice, int kFirst, int kSecond, class Chain>
class TAlterHouseCost : public TAltersFixedCost<kChoice, Chain> {
    using Base = TAltersFixedCost<kChoice, Chain>;

public:
    using Base::Base;
    void Activate() override {
        this->m_fixedCost.SetForHouse(MaskToHouse(kHouseMask), kFirst, kSecond, -1);
        this->m_fixedCost.SetHouse(0);
        Base::Activate();
        this->SetActive(true);
    }
};

// Lends the walk bits to the minions on the square and lets any group in (6 outranks a terrain's 1). A group
// may leave towards a square it could enter without the lent ability.
template <WalkKindName kWalkMask, class Chain> class TAllowEnter : public TTerrainWalk<kWalkMask, Chain> {
    using Base = TTerrainWalk<kWalkMask, Chain>;

public:
    using Base::Base;

    WalkAnswerName OnPlanExit(CGroup* group, CSquare* destination) override {
        if (!destination)
            return kWalkWeakRefuse;
        m_lending = false;
        const int answer = destination->RaiseEventWithGroupSquare(ON_PLAN_ENTER, group, this->GetSquare());
        m_lending = true;
        return answer >= kWalkNeutral ? kWalkAllow : kWalkWeakRefuse;
    }
    WalkAnswerName OnPlanEnter(CGroup* group, CSquare* square) override {
        return CombineWalk(Base::OnPlanEnter(group, square), kWalkAllow);
    }
    bool WalkAppliesTo(YDCreature*) override { return m_lending; }

private:
    bool m_lending = true;
};

template <class Chain> class TFullyHeal : public Chain {
public:
    using Chain::Chain;
    void Activate() override {
        Chain::Activate();
        HealSpellMinion(this, -1);
    }
};

// Damage kind 0: every blow and shot; 1: melee blows only. Spell damage (flag 4) is never taken away.
template <int kDamageKind, HouseMaskName kHouseMask, MinionClassName kClassMask, class Chain>
class TAltersDamageZero : public Chain {
public:
    using Chain::Chain;

    virtual void ZeroDamageFrom(YDCreature* attacker, int& damage, int flags) {
        if (!attacker || (flags & 4) != 0 || !MinionIsKind(attacker, kHouseMask, kClassMask))
            return;
        if (kDamageKind == 1 && (flags & 1) == 0)
            return;
        damage = 0;
        OnDamageZeroed(attacker);
    }
    virtual void OnDamageZeroed(YDCreature*) {}
};

template <int kDamageKind, HouseMaskName kHouseMask, MinionClassName kClassMask, class Chain>
class TAlterDamageZero : public TAltersDamageZero<kDamageKind, kHouseMask, kClassMask, Chain> {
    using Base = TAltersDamageZero<kDamageKind, kHouseMask, kClassMask, Chain>;

public:
    using Base::Base;
    void AlterOwnDamageTaken(YDCreature* attacker, int* damage, int flags) override {
        Base::AlterOwnDamageTaken(attacker, damage, flags);
        if (damage)
            this->ZeroDamageFrom(attacker, *damage, flags);
    }
};

// When the spell's minion dies, every living minion of the group its group fights gets the made spell.
template <class Pred, class Cast, class Make, class Chain>
class TDiesCastIterEnemy : public TCastsOnMinion<Pred, Cast, Make, Chain> {
public:
    using TCastsOnMinion<Pred, Cast, Make, Chain>::TCastsOnMinion;
    using TCastsOnMinion<Pred, Cast, Make, Chain>::CastOnMinion;

    void OnOwnDies(YDCreature* killer) override {
        Chain::OnOwnDies(killer);
        TCountedRef<CSpell> keep(this);
        YDCreature* minion = this->GetCreature();
        CGroup* group = minion ? minion->GetGroup() : nullptr;
        CGroup* enemy = group ? group->GetEnemy() : nullptr;
        if (!enemy)
            return;
        for (CGroupIter it(enemy); !it.AtEnd(); ++it)
            if ((*it)->IsAlive())
                this->CastOnMinion(*it);
    }
};
