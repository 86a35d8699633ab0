// Small layers first needed by the Sibbal cards: a spell in play that refuses or explicitly allows the
// discarding of cards (TAllowDiscard), a spell on a minion that makes its group show another card's monster
// picture (TCopiesSprite), and two check functors for TCheckReq (TCheckAnd, TCheckIsState).
#pragma once

#include <string>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/facades/name_texts.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/_support/note_insert_layers.h"
#include "kestrane/spells/_support/tile_chance_stats.h"
#include "orbhold/selements/walk.h"

// An objection from below stands. Where the spell's controller stands in a relation of kWhom to this
// client the discard is explicitly allowed (6 outranks the plain allowances); elsewhere it is refused with
// the spell's name as the reason. kWhom 0 refuses on every client.
template <int kWhom, class Chain> class TAllowDiscard : public TLocalInWhom<kWhom, Chain> {
    using Base = TLocalInWhom<kWhom, Chain>;

public:
    using Base::Base;

    WalkAnswerName OnAllowDiscard(CSpell* card, CStringList* reasons) override {
        const WalkAnswerName result = Base::OnAllowDiscard(card, reasons);
        if (result < kWalkNeutral)
            return result;
        if (this->IsLocalInWhom())
            return kWalkAllow;
        if (reasons)
            reasons->push_back(this->GetName());
        return kWalkRefuse;
    }
};

// The group of the spell's minion shows the monster picture of the copied card (monsters\<id>\<id>). A card
// whose sprite copies another's shows its copied picture only outside movement: from the start of the
// movement phase to the start of the combat phase the group keeps its own.
template <class Chain> class TCopiesSprite : public TTileArt<Chain> {
    using Base = TTileArt<Chain>;

public:
    explicit TCopiesSprite(CPlayer* owner) : Base(owner) { SetCopiedId(0); }

    void SetCopiedId(int id) {
        m_copiedId = id;
        m_copiedIdText = std::to_string(id);
    }
    int GetCopiedId() const { return m_copiedId; }
    bool IsMoving() const { return m_moving; }

    virtual void RefreshCopiedSprite() {
        if (!IsSpriteCopyKind(m_copiedId))
            return;
        YDCreature* minion = this->GetCreature();
        if (CGroup* group = minion ? minion->GetGroup() : nullptr)
            group->UpdateSprite(kSpriteRefreshFlags);
    }

    // The phase hooks are this layer's alone: the layers below do not hear them.
    void OnPreMovePhase() override {
        m_moving = true;
        RefreshCopiedSprite();
    }
    WalkAnswerName OnPreCombatPhase() override {
        m_moving = false;
        RefreshCopiedSprite();
        return kWalkNeutral;
    }

    std::string GetGroupArtRoot() override { return "monsters"; }
    std::string GetGroupArtName() override {
        if (m_moving && IsSpriteCopyKind(m_copiedId))
            return {};
        return m_copiedIdText;
    }

private:
    // Move, show and redraw, new image.
    static constexpr int kSpriteRefreshFlags = 2 | 4 | 8;

    int m_copiedId = 0;
    std::string m_copiedIdText;
    bool m_moving = false;
};

// Both checks hold; B is asked only when A holds.
template <class A, class B> struct TCheckAnd {
    bool operator()(CSpell* spell, CSpellTarget* candidate) const {
        return A()(spell, candidate) && B()(spell, candidate);
    }
};

// The spell's state shares a bit with kBits (1 in a hand, 2 played, 4 being cast, 8 in play, 16
// dispelled); the candidate is not looked at.
template <int kBits> struct TCheckIsState {
    bool operator()(const CSpell* spell, CSpellTarget*) const { return SpellHasState(kBits, spell); }
};
