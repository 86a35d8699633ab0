// THelper: what turns a chain of layers into a helper spell. A helper has an id of its own (4096 and up)
// instead of a card id, may borrow a card's name, text and art (nameId, 0 for none), and can make a copy
// of itself for the same controller (Clone): infectious helpers spread over a group by their copies.
#pragma once

#include <new>
#include <type_traits>

#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/espell.h"

// Infectious chains declare Clone already (their copies are made with it); on every other chain the helper
// adds it as a new operation.
template <class Chain, bool = std::is_base_of_v<CInfectiousCreatureSpell, Chain>>
class THelperCloneBase : public Chain {
public:
    using Chain::Chain;
    virtual CSpell* Clone() = 0;
};

template <class Chain> class THelperCloneBase<Chain, true> : public Chain {
public:
    using Chain::Chain;
};

template <int kHelperId, int kNameId, class Chain> class THelper : public THelperCloneBase<Chain> {
    static_assert(kHelperId > kLastCardId, "a helper id lies above the card ids");

public:
    static constexpr int kId = kHelperId;

    // A helper that borrows a card stands for it (card flag) and may stand beside another copy of that
    // card on one target (mirage-proof).
    explicit THelper(CPlayer* owner) : THelperCloneBase<Chain>(owner) {
        this->SetNameId(kNameId);
        this->SetHasCard(kNameId != 0);
        this->SetMirageProof(kNameId != 0);
    }

    int GetId() const override { return kId; }
    // A new helper of this class for the same controller, through the chain's clone step. A class that
    // adds behaviour over a THelper makes copies of its own class (TCloneAs).
    CSpell* Clone() override {
        auto* copy = new (std::nothrow) THelper(this->GetController());
        return copy ? this->ReturnClone(copy) : nullptr;
    }
};

// A named class over a helper chain clones itself as that class.
template <class Self, class Base> class TCloneAs : public Base {
public:
    using Base::Base;
    CSpell* Clone() override {
        auto* copy = new (std::nothrow) Self(this->GetController());
        return copy ? this->ReturnClone(copy) : nullptr;
    }
};

// The creator that the spell factory registers for a class: a new object for the player, null when the
// allocation fails.
template <class T> CSpell* CreateSpellOf(CPlayer* owner) {
    return new (std::nothrow) T(owner);
}
