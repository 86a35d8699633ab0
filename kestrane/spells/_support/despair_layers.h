// Layers of the despair cards that later sets reuse: damage to the host's group and its enemy
// (TDamagesGroups), the damage flags of the hit in progress (TSavesEnumDamage), removing a structure's
// novices (TEliminateNovices), a random step (TRandomMove), equipping new recruits (TEquipsTrainee) and a
// maker that presets the made spell's quantity (TSetNData).
#pragma once

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/facades/group_relations.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/services/group_movement.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/_support/move_layers.h"

// Damage to every living minion of the host's group (own amount) and of the group it fights (enemy amount),
// the spell's quantity for -1; the own side first, damage flags 12. The card shows when the enemy is hit.
template <int kOwnAmount, int kEnemyAmount, class Chain> class TDamagesGroups : public Chain {
public:
    using Chain::Chain;

    virtual bool ShouldDamageGroups(CGroup*, CGroup*) { return true; }
    virtual YDCreature* GetOwnGroupSkip(CGroup*) { return nullptr; }
    virtual YDCreature* GetEnemyGroupSkip(CGroup*) { return nullptr; }

    void DamageHostGroups() {
        YDCreature* minion = this->GetCreature();
        if (!KS_CHECK(minion != nullptr))
            return;
        CGroup* group = minion->GetGroup();
        if (!KS_CHECK(group != nullptr))
            return;
        DamageGroups(group, group->GetEnemy());
    }
    void DamageGroups(CGroup* own, CGroup* enemy) {
        if (!ShouldDamageGroups(own, enemy))
            return;
        TCountedRef<CSpell> keep(this); // the damage may kill the host and take the spell
        if (kEnemyAmount > 0 && enemy)
            ShowSpellCard(this, GroupSquare(own));
        DamageOwnGroup(own, Amount_(kOwnAmount), GetOwnGroupSkip(enemy));
        DamageEnemyGroup(enemy, Amount_(kEnemyAmount), GetEnemyGroupSkip(enemy));
    }
    void DamageOwnGroup(CGroup* group, int amount, YDCreature* spared) { Damage_(group, amount, spared); }
    void DamageEnemyGroup(CGroup* group, int amount, YDCreature* spared) { Damage_(group, amount, spared); }

private:
    int Amount_(int amount) const { return amount == -1 ? this->GetQuantity() : amount; }
    void Damage_(CGroup* group, int amount, YDCreature* spared) {
        if (amount <= 0 || !KS_CHECK(group != nullptr))
            return;
        DamageGroupMinions(group, amount, 0, this, spared, 12);
    }
};

// The minion a fresh Skip(spell, enemy group) names is spared on both sides.
template <int kOwnAmount, int kEnemyAmount, class Skip, class Chain>
class TDamagesGroupsSkip : public TDamagesGroups<kOwnAmount, kEnemyAmount, Chain> {
public:
    using TDamagesGroups<kOwnAmount, kEnemyAmount, Chain>::TDamagesGroups;
    YDCreature* GetOwnGroupSkip(CGroup* enemy) override { return Skip()(this, enemy); }
    YDCreature* GetEnemyGroupSkip(CGroup* enemy) override { return Skip()(this, enemy); }
};

// The spell's own minion.
struct SGrHost {
    YDCreature* operator()(const CSpell* spell, CGroup*) const { return spell->GetCreature(); }
};

// Keeps the flags of the damage in progress (the alteration comes before the damage itself).
template <class Chain> class TSavesEnumDamage : public Chain {
public:
    using Chain::Chain;
    void AlterOwnDamageTaken(YDCreature*, int*, int flags) override { m_savedDamageFlags = flags; }
    int GetSavedDamageFlags() const { return m_savedDamageFlags; }

private:
    int m_savedDamageFlags = 0;
};

// Takes effect by removing every novice of the structure on its square.
template <class Chain> class TEliminateNovices : public Chain {
public:
    using Chain::Chain;
    void Activate() override {
        Chain::Activate();
        CSquare* square = this->GetSquare();
        if (!KS_CHECK(square != nullptr))
            return;
        CRecruitFactory* structure = square->GetStructure();
        if (!KS_CHECK(structure != nullptr))
            return;
        structure->ClearNovices();
    }
};

// One copy for the whole group; when it takes effect (not as a group's later copy) the group is ordered to
// a random square of the gather type that it may enter.
template <GatherTypeName kGatherType, int kGatherArgument, class Chain> class TRandomMove : public Chain {
public:
    explicit TRandomMove(CPlayer* owner) : Chain(owner) { this->SetInfectiousFlag(true); }

    virtual CSquare* AdjustMoveSquare(CSquare* square, CGroup*) { return square; }

    void Activate() override {
        if (CastFlagsNotBit5Only(this->GetCastFlags())) {
            YDCreature* minion = this->GetCreature();
            if (CGroup* group = minion ? minion->GetGroup() : nullptr)
                if (CSquare* square =
                        RandomMoveSquare(group, kGatherType, static_cast<uint32_t>(kGatherArgument)))
                    MoveGroupTo(group, AdjustMoveSquare(square, group));
        }
        Chain::Activate();
    }
};

// Every recruit made on the spell's square gets the helper MakeTraineeHelper makes, for the controller of
// the spell's target.
template <class Chain> class TEquipsTrainee : public Chain {
public:
    using Chain::Chain;

    virtual bool ShouldEquipTrainee(YDCreature*) { return true; }
    virtual CSpell* MakeTraineeHelper(CPlayer*) { return nullptr; }

    void OnCreateRecruit(YDCreature* recruit) override {
        Chain::OnCreateRecruit(recruit);
        if (!recruit || !ShouldEquipTrainee(recruit))
            return;
        CastSpellOnMinion(MakeTraineeHelper(GetTargetControllerOrOwn(this)), recruit, this, 0);
    }
};

// The spell an inner maker makes, with its quantity set.
template <class Make, int kQuantity> struct TSetNData {
    CSpell* operator()(CPlayer* player) const {
        CSpell* spell = Make()(player);
        if (spell)
            spell->SetQuantity(kQuantity);
        return spell;
    }
};
