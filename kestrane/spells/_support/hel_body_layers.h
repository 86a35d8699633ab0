// Layers first needed by the Heliad body cards and reused by later sets: a card that
// can be in play only once in the whole game (TOneInPlay, through the world marker HOneInPlay and its guard
// TOneVary), damage from chosen attackers taken away only while a condition on the spell holds
// (TAlterDamageZeroIf), and a world child that hands every summoning on the board to its mother
// (TTellsMotherOnSummoning); and a scope in which a spell does not stand for its card (SSuspendHasCard).
#pragma once

#include <new>

#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_support/child_funeral_layers.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "kestrane/spells/_support/justice_layers.h"
#include "kestrane/spells/_support/mother_layers.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/spell_types.h"

// The spell stands for no card while the scope lasts (a dispel of card enchantments passes it over), and for
// its card again, if it did, when the scope ends.
class SSuspendHasCard {
public:
    explicit SSuspendHasCard(CSpell* spell) : m_spell(spell), m_had(spell && spell->HasCard()) {
        if (m_spell)
            m_spell->SetHasCard(false);
    }
    ~SSuspendHasCard() {
        if (m_spell)
            m_spell->SetHasCard(m_had);
    }
    SSuspendHasCard(const SSuspendHasCard&) = delete;
    SSuspendHasCard& operator=(const SSuspendHasCard&) = delete;

private:
    TCountedRef<CSpell> m_spell;
    bool m_had;
};

// Guards against the one card id it is given after construction (0 guards against nothing).
template <class Chain> class TOneVary : public TOneOnly<Chain> {
public:
    using TOneOnly<Chain>::TOneOnly;

    CSpell* SetOneId(int id) {
        m_oneId = id;
        return this;
    }
    int GetOneId() const { return m_oneId; }

    bool Conflicts(CSpell* other) override { return other && m_oneId != 0 && other->GetId() == m_oneId; }

    CSpell* ReturnClone(CSpell* copy) override {
        if (auto* same = dynamic_cast<TOneVary*>(copy))
            same->m_oneId = m_oneId;
        return TOneOnly<Chain>::ReturnClone(copy);
    }

private:
    int m_oneId = 0;
};

// The world marker of a card in play: while it lies on the world, every cast of that card, by either player
// and on any target, is refused with the marker's name as the reason. Only TOneInPlay makes it.
class HOneInPlay final
    : public THelper<4265, 0, TOneVary<ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>>> {
public:
    explicit HOneInPlay(CPlayer* owner, int cardId = 0) : THelper(owner) { SetOneId(cardId); }
    CSpell* Clone() override {
        auto* copy = new (std::nothrow) HOneInPlay(GetController(), GetOneId());
        return copy ? ReturnClone(copy) : nullptr;
    }
};

// The card may be in play once at a time in the whole game: its marker goes onto the world as it takes
// effect and leaves with it.
template <int kCardId, class Chain> class TOneInPlay : public TOneChild<HOneInPlay, Chain> {
public:
    using TOneChild<HOneInPlay, Chain>::TOneChild;
    CSpell* CreateChild() override { return new (std::nothrow) HOneInPlay(this->GetController(), kCardId); }
};

// As TAlterDamageZero, but only while a fresh Pred holds for the spell (Pred()(spell)).
template <int kDamageKind, HouseMaskName kHouseMask, MinionClassName kClassMask, class Pred, class Chain>
class TAlterDamageZeroIf : public TAltersDamageZero<kDamageKind, kHouseMask, kClassMask, Chain> {
    using Base = TAltersDamageZero<kDamageKind, kHouseMask, kClassMask, Chain>;

public:
    using Base::Base;
    void AlterOwnDamageTaken(YDCreature* attacker, int* damage, int flags) override {
        Base::AlterOwnDamageTaken(attacker, damage, flags);
        if (damage && Pred()(this))
            this->ZeroDamageFrom(attacker, *damage, flags);
    }
};

// A child (usually on the world, which hears every summoning) that hands each summoning to its mother's own
// OnSummoning. The mother may end the child from there, so both are held for the call.
template <class Mother, class Chain> class TTellsMotherOnSummoning : public TTellsMother<Mother, Chain> {
    using Base = TTellsMother<Mother, Chain>;

public:
    using Base::Base;
    void OnSummoning(CSquare* square) override {
        TCountedRef<CSpell> keep(this);
        Base::OnSummoning(square);
        TCountedRef<CSpell> mother(this->GetMother());
        if (mother)
            mother->OnSummoning(square);
    }
};
