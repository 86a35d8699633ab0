// Layers that the abomination cards of the set Heliad bring: a world card that summons through a helper on a
// random free square, handing it its cost and seed (TRecastSquareSummoning); a walk over the other minions of
// the target's group whose total a helper takes (TRecastSetN, TOthersIter, SDevour); a requirement that a
// spell can switch off for itself (TCheckIf); a summoning that works on a private copy of its monster's
// definition (TMonsterDefn, SFiendDefn_); and the minion predicate SIsDamaged.
#pragma once

#include <cstdint>
#include <new>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/monster_defs.h"
#include "kestrane/extensions/minion_extensions.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/facades/group_relations.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/_support/relations.h"

// Minion predicate: the minion has wounds.
struct SIsDamaged {
    bool operator()(const CSpell*, YDCreature* minion) const { return minion && minion->GetWounds() > 0; }
};

// Taking effect, the spell picks a random square of the gather type that passes the square filter and casts
// the helper there, with this card's cost and seed and this card as its source; without such a square
// nothing happens. The draw is made on every client, so both pick the same square.
template <int kHelperId, int kSquareFlags, GatherTypeName kGatherType, class Chain>
class TRecastSquareSummoning : public Chain {
public:
    using Chain::Chain;

    void Activate() override {
        Chain::Activate();
        TCountedRef<CSpell> keep(this);
        CGameContext* game = this->Game();
        if (!KS_CHECK(game != nullptr))
            return;
        SGatherContext context(this->GetController());
        CSquare* square = PickRandomSquareByType(*game, kGatherType, this->GetSquare(),
                                                 static_cast<uint32_t>(kSquareFlags), &context);
        if (!square)
            return;
        // A card that never had a cost of its own stands for its printed one, which is what its cast order
        // carries to the other client; the helper and its casting take the card's own record.
        if (this->GetCost().GetHouse() == 0)
            this->SetCost(this->GetBaseCost());
        // Held here: a summoning helper need not stay in play once its group is made.
        TCountedRef<CSpell> helper(CreateHelperById(kHelperId, this->GetController()));
        if (!KS_CHECK(helper))
            return;
        helper->CopyCostFrom(this);
        CastHelperWithSeed(helper.Get(), this->GetSeed(), square, this);
    }
};

// What a recast policy may leave out: a total that needs no target, and the finishing step.
template <class Policy> int RecastTotal(const Policy& policy, YDCreature* target) {
    if constexpr (requires { policy.GetTotal(target); })
        return policy.GetTotal(target);
    else
        return policy.GetTotal();
}
template <class Policy> void RecastFinish(Policy& policy, CSpell* spell, YDCreature* target) {
    if constexpr (requires { policy.Finish(spell, target); })
        policy.Finish(spell, target);
}

// Iteration policy over the other minions of the target's group, in group order: the Functor is called with
// (spell, other) for each living one; its first false answer ends the walk, and the walk answers false. The
// functor's total (GetTotal, with or without the target) and finishing step (Finish, if it has one) are the
// policy's own.
template <class Functor> class TOthersIter {
public:
    bool operator()(CSpell* spell, YDCreature* target) {
        CGroup* group = target ? target->GetGroup() : nullptr;
        if (!KS_CHECK(group != nullptr))
            return false;
        // Taken first: the functor may kill, and a dead minion leaves the group.
        std::vector<YDCreature*> others;
        for (YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext())
            if (m != target)
                others.push_back(m);
        for (YDCreature* other : others) {
            if (other->IsDead())
                continue;
            if (!m_functor(spell, other))
                return false;
        }
        return true;
    }
    int GetTotal(YDCreature* target) const { return RecastTotal(m_functor, target); }
    void Finish(CSpell* spell, YDCreature* target) { RecastFinish(m_functor, spell, target); }
    const Functor& GetFunctor() const { return m_functor; }

private:
    Functor m_functor;
};

// Eats each minion it is handed: their maximum and current hit points are summed, and they die with the
// spell's minion as their killer. The helper takes the summed maxima; the eater heals the summed current
// values.
struct SDevour {
    int totalMaxHp = 0;
    int totalHp = 0;

    bool operator()(CSpell* spell, YDCreature* other) {
        const auto [maximum, current] = other->GetHitPointRange();
        totalMaxHp += maximum;
        totalHp += current;
        other->Kick(spell->GetCreature(), nullptr, kKillInCombat);
        return true;
    }
    int GetTotalMaxHp(YDCreature*) const { return totalMaxHp; }
    int GetTotal(YDCreature* target) const { return GetTotalMaxHp(target); }
    // Only a negative amount heals fully: nothing eaten heals nothing.
    void Finish(CSpell*, YDCreature* target) { HealMinion(target, totalHp); }
};

// Taking effect on its minion, the spell runs a fresh Iter over it, then casts a new Helper (a helper class
// with a TAlterVary layer) on the minion with Iter's total as its amount, and lets Iter finish; a walk
// answering false casts nothing. Iter: bool (spell, minion), GetTotal (minion, or none), and optionally
// Finish (spell, minion).
template <class Helper, class Iter, class Chain> class TRecastSetN : public Chain {
public:
    using Chain::Chain;

    void Activate() override {
        Recast(this->GetCreature());
        Chain::Activate();
    }

    bool Recast(YDCreature* minion) {
        if (!KS_CHECK(minion != nullptr))
            return false;
        TCountedRef<CSpell> keep(this);
        Iter iter;
        if (!iter(this, minion))
            return false;
        if (auto* helper = new (std::nothrow) Helper(this->GetController())) {
            helper->Vary(RecastTotal(iter, minion) - helper->GetVaryAmount());
            ClearHasCard(helper);
            CastSpellOnMinion(helper, minion, this, 0);
        }
        RecastFinish(iter, this, minion);
        return true;
    }
};

// A requirement check that applies only while the spell's check is on. Every new spell starts with it on;
// a card that casts a copy of itself may switch it off on the copy, which its own copies then keep.
template <int kFlag, class Check, class Chain, WalkAnswerName kPassAnswer, WalkAnswerName kFailAnswer>
class TCheckIf : public TCheckReq<Check, Chain, kPassAnswer, kFailAnswer> {
    static_assert(kFlag == 1, "only the form whose check starts on");
    using Base = TCheckReq<Check, Chain, kPassAnswer, kFailAnswer>;

public:
    using Base::Base;

    bool IsCheckActive() override { return m_checkActive; }
    void SetCheckActive(bool on) { m_checkActive = on; }
    CSpell* CopyCheckTo(CSpell* clone) {
        if (auto* same = dynamic_cast<TCheckIf*>(clone))
            same->m_checkActive = m_checkActive;
        return Base::ReturnClone(clone);
    }
    CSpell* ReturnClone(CSpell* copy) override { return CopyCheckTo(copy); }

private:
    bool m_checkActive = true;
};

// The summoning gets a copy of its monster's definition that a fresh Functor(spell, copy) has changed; the
// shared definition stays as it is. No definition: null.
template <class Functor, class Chain> class TMonsterDefn : public Chain {
public:
    using Chain::Chain;

    const MonsterDefn* GetMonsterDefn(int id) override {
        const MonsterDefn* shared = FindMonsterDefn(id);
        if (!shared)
            return nullptr;
        m_defn = *shared;
        Functor()(this, m_defn);
        return &m_defn;
    }

private:
    MonsterDefn m_defn{};
};

// The total of the spell's cost multiplies the monster's melee damage and hit points (held within an int:
// the cost arrives with the other player's order).
struct SFiendDefn_ {
    void operator()(const CSpell* spell, MonsterDefn& defn) const {
        const int32_t total = spell->GetCost().GetTotal();
        defn.m_stats.m_melee = Scaled_(defn.m_stats.m_melee, total);
        defn.m_stats.m_maxHitPoints = Scaled_(defn.m_stats.m_maxHitPoints, total);
    }

private:
    static int32_t Scaled_(int32_t value, int32_t factor) {
        const int64_t product = static_cast<int64_t>(value) * factor;
        if (product > INT32_MAX)
            return INT32_MAX;
        if (product < INT32_MIN)
            return INT32_MIN;
        return static_cast<int32_t>(product);
    }
};
