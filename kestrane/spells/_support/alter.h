// Stat alterations: a minion asks each of its numbers through an "ALTER_" event (51 to 58) that the spells
// on it and around it may change. TAlterRoot turns those hooks into thirteen modifiers; every concrete
// alteration changes one stat through its own modifier and then calls the modifier of the layer below, so
// that several alterations stack in one class (the outer one first). Two more templates change the damage
// a minion takes (event 61).
//
// Stat bits: 1 melee damage, 2 missile damage, 4 attacks per turn, 8 armour, 16 level, 32 maximum hit
// points, 64 weapon flavour. An amount of -1000 takes a stat away (the minion bounds its stats at 0).
#pragma once

#include "kestrane/entities/minion.h"
#include "kestrane/spells/_support/combat_layers.h"
#include "kestrane/spells/_support/espell.h"
#include "orbhold/selements/walk.h"

// Catches the stat hooks and calls the modifiers, which do nothing here. It stands below every alteration
// layer of a class. The trailing flag of the modifiers is always false from here; layers pass it on.
template <class Chain> class TAlterRoot : public Chain {
public:
    using Chain::Chain;

    void AlterMeleeWeaponDamage(YDCreature* minion, int* value) override {
        Chain::AlterMeleeWeaponDamage(minion, value);
        ModifyMeleeWeaponDamage(minion, *value, false);
    }
    void AlterOwnMeleeWeaponDamage(int* value) override {
        Chain::AlterOwnMeleeWeaponDamage(value);
        ModifyOwnMeleeWeaponDamage(*value, false);
    }
    void AlterMissileWeaponDamage(YDCreature* minion, int* value) override {
        Chain::AlterMissileWeaponDamage(minion, value);
        ModifyMissileWeaponDamage(minion, *value, false);
    }
    void AlterOwnMissileWeaponDamage(int* value) override {
        Chain::AlterOwnMissileWeaponDamage(value);
        ModifyOwnMissileWeaponDamage(*value, false);
    }
    void AlterOwnMaxHp(int* value) override {
        Chain::AlterOwnMaxHp(value);
        ModifyOwnMaxHp(*value, false);
    }
    void AlterArmorPoints(YDCreature* minion, int* value) override {
        Chain::AlterArmorPoints(minion, value);
        ModifyArmorPoints(minion, *value, false);
    }
    void AlterOwnArmorPoints(int* value) override {
        Chain::AlterOwnArmorPoints(value);
        ModifyOwnArmorPoints(*value, false);
    }
    void AlterAttacksPerTurn(YDCreature* minion, int* value) override {
        Chain::AlterAttacksPerTurn(minion, value);
        ModifyAttacksPerTurn(minion, *value, false);
    }
    void AlterOwnAttacksPerTurn(int* value) override {
        Chain::AlterOwnAttacksPerTurn(value);
        ModifyOwnAttacksPerTurn(*value, false);
    }
    void AlterLevel(YDCreature* minion, int* value) override {
        Chain::AlterLevel(minion, value);
        ModifyLevel(minion, *value, false);
    }
    void AlterOwnLevel(int* value) override {
        Chain::AlterOwnLevel(value);
        ModifyOwnLevel(*value, false);
    }
    void AlterWeaponFlavor(YDCreature* minion, int* value) override {
        Chain::AlterWeaponFlavor(minion, value);
        ModifyWeaponFlavor(minion, *value, false);
    }
    void AlterOwnWeaponFlavor(int* value) override {
        Chain::AlterOwnWeaponFlavor(value);
        ModifyOwnWeaponFlavor(*value, false);
    }

    // The modifiers of another minion's stats (spells on squares and the world), then those of the
    // spell's own minion.
    virtual void ModifyWeaponFlavor(YDCreature*, int&, bool) {}
    virtual void ModifyLevel(YDCreature*, int&, bool) {}
    virtual void ModifyArmorPoints(YDCreature*, int&, bool) {}
    virtual void ModifyAttacksPerTurn(YDCreature*, int&, bool) {}
    virtual void ModifyMissileWeaponDamage(YDCreature*, int&, bool) {}
    virtual void ModifyMeleeWeaponDamage(YDCreature*, int&, bool) {}
    virtual void ModifyOwnWeaponFlavor(int&, bool) {}
    virtual void ModifyOwnMaxHp(int&, bool) {}
    virtual void ModifyOwnLevel(int&, bool) {}
    virtual void ModifyOwnArmorPoints(int&, bool) {}
    virtual void ModifyOwnAttacksPerTurn(int&, bool) {}
    virtual void ModifyOwnMissileWeaponDamage(int&, bool) {}
    virtual void ModifyOwnMeleeWeaponDamage(int&, bool) {}
};

// The common layer under every concrete alteration. Its modifiers pass the call on to the layer below
// unchanged, which is what the inherited ones do: it adds no code, only the place in the chain.
template <class Chain> class IAlter2 : public Chain {
public:
    using Chain::Chain;
};

// Overrides the own modifier of one stat: Impl::ChangeOwnStat_ changes the value, then the layer below
// has its turn. Only the seven stat bits exist; any other value does not compile.
template <int kStat, class Impl, class Base> class TOwnStatModifier;

#define KS_OWN_STAT_MODIFIER(kBit, Modifier)                                                                 \
    template <class Impl, class Base> class TOwnStatModifier<kBit, Impl, Base> : public Base {               \
    public:                                                                                                  \
        using Base::Base;                                                                                    \
        void Modifier(int& value, bool flag) override {                                                      \
            static_cast<Impl*>(this)->ChangeOwnStat_(value);                                                 \
            Base::Modifier(value, flag);                                                                     \
        }                                                                                                    \
    };
KS_OWN_STAT_MODIFIER(1, ModifyOwnMeleeWeaponDamage)
KS_OWN_STAT_MODIFIER(2, ModifyOwnMissileWeaponDamage)
KS_OWN_STAT_MODIFIER(4, ModifyOwnAttacksPerTurn)
KS_OWN_STAT_MODIFIER(8, ModifyOwnArmorPoints)
KS_OWN_STAT_MODIFIER(16, ModifyOwnLevel)
KS_OWN_STAT_MODIFIER(32, ModifyOwnMaxHp)
KS_OWN_STAT_MODIFIER(64, ModifyOwnWeaponFlavor)
#undef KS_OWN_STAT_MODIFIER

// The stat + amount.
template <int kStat, int kAmount, class Chain>
class TAlterFixed : public TOwnStatModifier<kStat, TAlterFixed<kStat, kAmount, Chain>, IAlter2<Chain>> {
public:
    using TOwnStatModifier<kStat, TAlterFixed, IAlter2<Chain>>::TOwnStatModifier;
    void ChangeOwnStat_(int& value) { value += kAmount; }
};

// A fresh Calc(spell, value) changes the stat.
template <int kStat, class Calc, class Chain>
class TAlterCalc : public TOwnStatModifier<kStat, TAlterCalc<kStat, Calc, Chain>, IAlter2<Chain>> {
public:
    using TOwnStatModifier<kStat, TAlterCalc, IAlter2<Chain>>::TOwnStatModifier;
    void ChangeOwnStat_(int& value) { Calc()(this, value); }
};

// The calculator that adds the spell's quantity.
struct SAddNData {
    void operator()(const CSpell* spell, int& value) const { value += spell->GetQuantity(); }
};

// The stat + amount when a fresh Pred(spell) holds.
template <int kStat, int kAmount, class Pred, class Chain>
class TAlterIf : public TOwnStatModifier<kStat, TAlterIf<kStat, kAmount, Pred, Chain>, IAlter2<Chain>> {
public:
    using TOwnStatModifier<kStat, TAlterIf, IAlter2<Chain>>::TOwnStatModifier;
    void ChangeOwnStat_(int& value) {
        if (Pred()(this))
            value += kAmount;
    }
};

// The stat + amount in one combat round: a fixed one, or (-1) the round of the minion's first strike, 1 for
// a minion with a missile attack, else 2. SetRoundFromNow moves the round.
template <int kStat, int kAmount, int kRound, class Chain>
class TAlterRound : public TOwnStatModifier<kStat, TAlterRound<kStat, kAmount, kRound, Chain>,
                                            IAlter2<TInCombatRound<Chain>>> {
    using Base = TOwnStatModifier<kStat, TAlterRound, IAlter2<TInCombatRound<Chain>>>;

public:
    using Base::Base;

    WalkAnswerName OnBeginCombat() override {
        m_applyingRound = ResolveRound(kRound);
        return Base::OnBeginCombat();
    }
    void ChangeOwnStat_(int& value) {
        if (IsApplyingRound())
            value += kAmount;
    }

    int ResolveRound(int round) const {
        if (round != -1)
            return round;
        const YDCreature* minion = this->GetCreature();
        return minion && minion->HasMissileAttack() ? 1 : 2;
    }
    void SetRoundFromNow(int n) { m_applyingRound = this->GetRound() + n; }
    bool IsApplyingRound() const { return this->GetRound() == m_applyingRound; }
    int GetApplyingRound() const { return m_applyingRound; }

private:
    int m_applyingRound = 0;
};

// Damage the minion takes from an attacking minion with a flag of the mask is changed by the amount, unless
// the strike ignores the missile shields (flag 4). Flags are the attacker's weapon flavour: 2 a missile.
template <int kFlagMask, int kAmount, class Chain> class TAlterDamageTaken : public Chain {
public:
    using Chain::Chain;
    void AlterOwnDamageTaken(YDCreature* attacker, int* damage, int flags) override {
        Chain::AlterOwnDamageTaken(attacker, damage, flags);
        if (attacker && (flags & 4) == 0 && (flags & kFlagMask) != 0)
            *damage += kAmount;
    }
};

// The same for strikes of attackers that a fresh Pred(spell, attacker) accepts.
template <int kAmount, class Pred, class Chain> class TAlterDamageIf : public Chain {
public:
    using Chain::Chain;
    void AlterOwnDamageTaken(YDCreature* attacker, int* damage, int flags) override {
        Chain::AlterOwnDamageTaken(attacker, damage, flags);
        if (attacker && (flags & 4) == 0 && Pred()(this, attacker))
            *damage += kAmount;
    }
};

// The minion has the terrain ability (1) or lacks it (0): 1 desert walk, 2 swimming, 4 climbing, 8 swamp
// walk, 16 flame walk, 32 flying.
template <WalkKindName kWalk, int kExpected> struct THasWalk {
    bool operator()(const CSpell*, YDCreature* minion) const {
        return minion && minion->QueryFlag(kWalk) == (kExpected != 0);
    }
};
