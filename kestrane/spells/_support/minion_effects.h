// Small layers for spells on a minion: a bonus that grows in play (TAlterVary), a count of the cards laid on
// the minion after the spell (TCountVisible), damage refused from chosen attackers (TTakeNoDamageIf), and a
// minion that kills a mate of its group (TDines); with the minion predicates and the picking policy they use.
#pragma once

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/facades/group_relations.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/espell.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/spell_types.h"

// Adds an amount that play changes (Vary) to one own stat of the minion (stat bits of alter.h).
template <int kStatMask, class Root>
class TAlterVary : public TOwnStatModifier<kStatMask, TAlterVary<kStatMask, Root>, IAlter2<Root>> {
public:
    using TOwnStatModifier<kStatMask, TAlterVary, IAlter2<Root>>::TOwnStatModifier;
    void ChangeOwnStat_(int& value) { value += m_amount; }
    void Vary(int amount) { m_amount += amount; }
    int GetVaryAmount() const { return m_amount; }

private:
    int m_amount = 0;
};

// Counts the cards of one spell type laid on the minion after this spell; the count never falls.
template <SpellTypeName kSpellType, class Chain> class TCountVisible : public Chain {
public:
    using Chain::Chain;

    void OnEnchant(CSpell* spell) override {
        Chain::OnEnchant(spell);
        if (!spell || !spell->HasCard() || spell->GetSpellType() != kSpellType)
            return;
        ++m_count;
        OnCountChanged(m_count);
    }
    virtual void OnCountChanged(int) {}
    int GetCount() const { return m_count; }

private:
    int m_count = 0;
};

// The minion takes no damage from an attacker that a fresh Pred(spell, attacker) accepts.
template <class Pred, class Chain> class TTakeNoDamageIf : public Chain {
public:
    using Chain::Chain;
    WalkAnswerName OnTakeDamage(YDCreature* attacker, int damage) override {
        if (attacker && Pred()(this, attacker))
            return kWalkRefuse;
        return Chain::OnTakeDamage(attacker, damage);
    }
};

// Minion predicates: (spell, minion) -> bool.
struct SIsTrue {
    bool operator()(const CSpell*, YDCreature*) const { return true; }
};
template <class P1, class P2> struct TIsAnd {
    bool operator()(const CSpell* spell, YDCreature* minion) const {
        return P1()(spell, minion) && P2()(spell, minion);
    }
};
// The minion is (1) or is not (0) on the spell's side.
template <int kFriendly> struct TIsFriendly {
    bool operator()(const CSpell* spell, YDCreature* minion) const {
        return (minion->GetController() == spell->GetController()) == (kFriendly != 0);
    }
};
template <HouseMaskName kHouseMask, MinionClassName kClassMask> struct TMinionHouse {
    bool operator()(const CSpell*, YDCreature* minion) const {
        return MinionIsKind(minion, kHouseMask, kClassMask);
    }
};
// Whether the minion carries a card enchantment (spell type 3 or 4 that stands for a card).
template <int kEnchanted> struct TIsEnchanted {
    bool operator()(const CSpell*, YDCreature* minion) const {
        return minion && minion->HasCreatureCard() == (kEnchanted != 0);
    }
};

// The most wounded other minion of the minion's group.
struct SOtherMostDamaged {
    YDCreature* operator()(YDCreature* minion) const { return FindGroupMate(minion); }
};

// The minion kills a mate that a fresh Pick chooses; the card decides when (Dine).
template <class Pick, class Chain> class TDines : public Chain {
public:
    using Chain::Chain;

    virtual int DinesSound() { return 0; }

    // Flags bit 2 names this spell as the killer's spell, which shows its card.
    YDCreature* Dine(int flags) {
        YDCreature* minion = this->GetCreature();
        YDCreature* victim = minion ? Pick()(minion) : nullptr;
        if (!victim)
            return nullptr;
        KillMinionWithSound(minion, victim, DinesSound(), (flags & 2) != 0 ? this : nullptr);
        return victim;
    }
};
