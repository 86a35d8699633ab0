// Layers that note another player's spell and act on it once it has taken effect (TNotesSpell,
// TNoteSafeEnchant), run an effect only on the client whose local player it concerns (TLocalInWhom), put a
// card on top of the local deck (TInsertsCard), and keep one copy of a card per player on a target
// (TOnePerPlayer).
#pragma once

#include "kestrane/entities/spell_placement.h"
#include "kestrane/ksdeck/deck.h"
#include "kestrane/services/player_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_target.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/_support/hook_layers.h"

// Whether another spell is worth noting: it stands for a card, was cast by a player rather than by a card's
// effect, a spreading copy only where AcceptsFlaggedCast allows it, and a fresh Cmp(this, spell) accepts it.
template <class Cmp, class Chain> class TNotesSpell : public Chain {
public:
    using Chain::Chain;

    // Asked only for a spreading copy (cast flag 0x20), with its cast flags.
    virtual bool AcceptsFlaggedCast(int castFlags) = 0;
    // What the card does with a noted spell.
    virtual void OnNoted(CSpell*) {}

    bool IsNotable(CSpell* spell) {
        if (!spell || !spell->HasCard() || spell->IsForced())
            return false;
        const int flags = spell->GetCastFlags();
        if ((flags & kCastSpreadCopy) != 0 && !AcceptsFlaggedCast(flags))
            return false;
        return Cmp()(this, spell);
    }
};

// Notes a notable spell when it is enchanted and hands it to OnNoted after it has taken effect on its
// target. Only the newest noted spell counts; a group's copies reach the world once per minion, and only
// the first post-enchant event finds it noted. The noted spell is held counted, so a spell destroyed
// before its post-enchant event is never handed on.
template <class Cmp, class Chain> class TNoteSafeEnchant : public TNotesSpell<Cmp, Chain> {
    using Base = TNotesSpell<Cmp, Chain>;

public:
    using Base::Base;

    // The first copy of a spreading spell counts, the others do not.
    bool AcceptsFlaggedCast(int castFlags) override { return (castFlags & kCastFirstCopy) != 0; }
    virtual bool AcceptsNoted(CSpell*) { return true; }

    void OnEnchant(CSpell* spell) override {
        Base::OnEnchant(spell);
        if (this->IsNotable(spell) && AcceptsNoted(spell))
            m_noted = spell;
    }
    void OnPostEnchant(CSpell* spell) override {
        Base::OnPostEnchant(spell);
        if (!spell || m_noted.Get() != spell)
            return;
        // OnNoted may end this spell and the noted one: both are held until it returns.
        TCountedRef<CSpell> keep(this);
        TCountedRef<CSpell> noted = m_noted;
        m_noted = nullptr;
        this->OnNoted(noted.Get());
    }

    CSpell* GetNoted() const { return m_noted.Get(); }

private:
    TCountedRef<CSpell> m_noted;
};

// Relation flags of players: 1 the local player, 2 the local player's opponent, 4 the neutral player.
// Whether this client is the one for the spell's controller.
template <int kWhom, class Chain> class TLocalInWhom : public Chain {
public:
    using Chain::Chain;
    bool IsLocalInWhom() const { return kWhom != 0 && SpellControllerMatchesRelation(kWhom, this); }
};

// Puts a card on top of the local deck (house 14: the deck's own house), on the client TLocalInWhom
// chooses; a card id of 0 names the default card.
template <int kWhom, int kCardId, int kHouse, class Chain>
class TInsertsCard : public TLocalInWhom<kWhom, Chain> {
public:
    using TLocalInWhom<kWhom, Chain>::TLocalInWhom;

    // Whether the card went on the deck.
    bool InsertCard(int cardId) {
        if (!this->IsLocalInWhom())
            return false;
        CGameContext* game = this->Game();
        IKSKernel* kernel = game ? game->Kernel() : nullptr;
        return kernel && PutCardOnDeckTop(LocalPlayer(*kernel), cardId, kHouse);
    }
    bool InsertDefaultCard() { return InsertCard(kCardId); }
};

// A player may have one spell of the card id on a target: while this spell is not in play its target must
// not carry one yet, and once in play it refuses another of its controller's.
template <int kId, class Chain> class TOnePerPlayer : public TOneId<kId, Chain> {
    using Base = TOneId<kId, Chain>;

public:
    explicit TOnePerPlayer(CPlayer* owner) : Base(owner) { this->SetMirageProof(true); }

    bool IsGuarding(CSpell* newcomer) override {
        return newcomer && newcomer->GetController() == this->GetController();
    }
    WalkAnswerName CheckRequirementOn(CSpellTarget* candidate) override {
        return Base::CheckRequirementOn(candidate);
    }
    WalkAnswerName CheckRequirement() override {
        if (!this->IsInPlay())
            if (CSpellTarget* target = GetSpellTarget(this); target && target->FindSpell(kId))
                return kWalkRefuse;
        return Base::CheckRequirement();
    }
};
