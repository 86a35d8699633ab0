// A minion spell and the group its minion's group fights: TGetsEnemy/TGetEnemy find that enemy at the start
// (27) or end (29) of a combat and hand it on; the cast machinery (SCastsHelper, TCastsOnMinion) makes a
// spell with a maker policy and casts it on a minion that a predicate and a cast-target policy choose;
// TCastOnBeginCombat casts on the enemy's first minion at each combat start; PSwordOfZana ends the enemy
// group and itself.
#pragma once

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/espell.h"
#include "orbhold/selements/spell_types.h"

template <class Chain> class TGetsEnemy : public Chain {
public:
    using Chain::Chain;
    virtual WalkAnswerName OnEnemyFound(CGroup*, CGroup*, CSquare*) { return kWalkNeutral; }
};

template <int kEvent, class Chain> class TGetEnemy : public TGetsEnemy<Chain> {
public:
    using TGetsEnemy<Chain>::TGetsEnemy;

    WalkAnswerName OnBeginCombat() override {
        if (kEvent == 27)
            FindEnemy();
        return TGetsEnemy<Chain>::OnBeginCombat();
    }
    void OnEndCombat() override {
        if (kEvent == 29)
            FindEnemy();
        TGetsEnemy<Chain>::OnEndCombat();
    }

    WalkAnswerName FindEnemy() {
        TCountedRef<CSpell> keep(this);
        YDCreature* minion = this->GetCreature();
        if (!KS_CHECK(minion != nullptr))
            return kWalkNeutral;
        CGroup* group = minion->GetGroup();
        if (!KS_CHECK(group != nullptr))
            return kWalkNeutral;
        if (!GroupHasLivingMinion(group))
            return kWalkNeutral;
        CGroup* enemy = group->GetEnemy();
        if (!KS_CHECK(enemy != nullptr))
            return kWalkNeutral;
        if (!GroupHasLivingMinion(enemy))
            return kWalkNeutral;
        CSquare* square = enemy->GetSquare();
        if (!KS_CHECK(square != nullptr))
            return kWalkNeutral;
        return this->OnEnemyFound(group, enemy, square);
    }
};

// The sword cards' step when the enemy is found: the sword goes, and the whole enemy group with it.
template <class Chain> class PSwordOfZana : public Chain {
public:
    using Chain::Chain;
    WalkAnswerName OnEnemyFound(CGroup*, CGroup* enemy, CSquare* square) override {
        TCountedRef<CSpell> keep(this); // dispelled here, it is still needed for the kills
        DispelSpell(this, nullptr);
        enemy->KickAll(nullptr, this, 3, nullptr);
        square->Repaint(0);
        return kWalkNeutral;
    }
};

// The casting half of a spell that casts spells; the spell half is the class's other base.
class SCastsHelper {
public:
    virtual ~SCastsHelper() = default;
    // An infectious spell goes on the minion's whole group.
    virtual CSpell* CastOnMinion(CSpell* spell, YDCreature* minion, CSpell* source);
    virtual CSpell* CastOnGroup(CSpell* spell, CGroup* group, CSpell* source);

    // The spell shows as the source card and pops up before it is cast.
    CSpell* CastOnMinionShown(CSpell* spell, YDCreature* minion, CSpell* source);
    CSpell* ShowAndCastOnMinion(CSpell* spell, YDCreature* minion, CSpell* source);
    CSpell* ShowAndCastOnGroup(CSpell* spell, CGroup* group, CSpell* source);
};

// Cast-target policy: the minion itself.
struct SCastAlways {
    YDCreature* operator()(const CSpell*, YDCreature* minion, int) const { return minion; }
};
// The id a maker policy makes (0 when it does not say).
template <class Make> constexpr int MadeSpellId() {
    if constexpr (requires { Make::kMadeId; })
        return Make::kMadeId;
    else
        return 0;
}
// Maker policies: a spell of the maker Inner with the card flag set to kCardFlag; spell id with target type
// n (0: the class's own).
template <class Inner, int kCardFlag> struct TVisible {
    // The id of the inner maker, so that a once-only cast policy sees through the wrapper.
    static constexpr int kMadeId = MadeSpellId<Inner>();
    CSpell* operator()(CPlayer* player) const {
        CSpell* spell = Inner()(player);
        if (spell)
            spell->SetHasCard(kCardFlag != 0);
        return spell;
    }
};
template <int kId, TargetTypeName kTargetType> struct TMakeGroupSpell {
    static constexpr int kMadeId = kId;
    CSpell* operator()(CPlayer* player) const { return MakeSpell(kId, player, kTargetType); }
};

template <class Pred, class Cast, class Make> class TCastsOnMinion_mi : public SCastsHelper {
public:
    // The minion cast on, or null.
    virtual YDCreature* CastOn(CSpell* source, YDCreature* minion) {
        if (!minion || !Pred()(source, minion))
            return nullptr;
        YDCreature* target = Cast()(source, minion, MadeSpellId<Make>());
        if (!target)
            return nullptr;
        CSpell* spell = Make()(source->GetController());
        CSpell* result = spell ? this->CastOnMinion(spell, target, source) : nullptr;
        OnCastDone(target, result);
        return target;
    }
    virtual void OnCastDone(YDCreature*, CSpell*) {}
};

template <class Pred, class Cast, class Make, class Chain>
class TCastsOnMinion : public TCastsOnMinion_mi<Pred, Cast, Make>, public Chain {
public:
    explicit TCastsOnMinion(CPlayer* owner) : Chain(owner) {}
    virtual YDCreature* CastOnMinion(YDCreature* minion) { return this->CastOn(this, minion); }
    using TCastsOnMinion_mi<Pred, Cast, Make>::CastOnMinion;
};

template <class Pred, class Cast, class Make, class Chain>
class TCastOnBeginCombat : public TCastsOnMinion<Pred, Cast, Make, TGetEnemy<27, Chain>> {
    using Base = TCastsOnMinion<Pred, Cast, Make, TGetEnemy<27, Chain>>;

public:
    using Base::Base;
    CSpell* CastOnMinion(CSpell* spell, YDCreature* minion, CSpell* source) override {
        return this->CastOnMinionShown(spell, minion, source);
    }
    using Base::CastOnMinion;
    WalkAnswerName OnEnemyFound(CGroup*, CGroup* enemy, CSquare*) override {
        this->CastOnMinion(enemy->GetFirstMinion());
        return kWalkNeutral;
    }
};
