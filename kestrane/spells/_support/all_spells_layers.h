// Acting on every spell in play: TApplyAllSpells walks the spell lists of the edge player, the other player
// and the neutral player, in that order, with a predicate and one action object, and hands the action to
// OnAppliedAll when the walk is over. SSpIsTrumpable and SSpThunkMaxIndex pick the newest enchantment that
// a player cast.
#pragma once

#include <cstdint>

#include "kestrane/entities/player.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/spells/_support/espell.h"
#include "orbhold/selements/spell_types.h"

// An alteration or a conjuration that a player cast (or that was made real again), never a forced one.
struct SSpIsTrumpable {
    bool operator()(const CSpell* spell) const {
        if (!spell || spell->IsForced())
            return false;
        const int type = spell->GetSpellType();
        return type == kSpellTypeAlteration || type == kSpellTypeConjuration;
    }
};

// Holds the spell carried out last of those it is shown: 1 when the shown spell replaced the held one, else
// 0. The order is the game's cast sequence, which both clients stamp alike (instance numbers are not: each
// client makes its own player's spells first).
class SSpThunkMaxIndex {
public:
    int operator()(CSpell* spell) {
        if (!spell)
            return 0;
        if (m_held &&
            static_cast<uint32_t>(m_held->GetCastNumber()) >= static_cast<uint32_t>(spell->GetCastNumber()))
            return 0;
        m_held = spell;
        return 1;
    }
    CSpell* GetHeld() const { return m_held; }

private:
    CSpell* m_held = nullptr;
};

// The walk of one spell list from node: each spell Pred accepts goes to the action; a negative answer ends
// this list and adds its magnitude. Removed nodes are skipped, dispelled spells are not.
template <class Pred, class Action> int ApplyToSpellList(CSpellNode* node, Pred& pred, Action& action) {
    int sum = 0;
    for (; node; node = node->GetNext(true, false)) {
        CSpell* spell = node->GetSpell();
        if (!spell || !pred(spell))
            continue;
        const int amount = action(spell);
        if (amount < 0)
            return sum - amount;
        sum += amount;
    }
    return sum;
}

template <class Pred, class Action> int ApplyToPlayerSpells(CPlayer* player, Pred& pred, Action& action) {
    return player ? ApplyToSpellList(player->GetSpellNode(), pred, action) : 0;
}

template <class Pred, class Action, class Chain> class TAppliesAllSpells : public Chain {
public:
    using Chain::Chain;

    // The card's reaction to a finished walk.
    virtual void OnAppliedAll(int /*total*/, Action& /*action*/) {}
};

template <class Pred, class Action, class Chain>
class TApplyAllSpells : public TAppliesAllSpells<Pred, Action, Chain> {
    using Base = TAppliesAllSpells<Pred, Action, Chain>;

public:
    using Base::Base;

    void Activate() override {
        Base::Activate();
        ApplyAll();
    }

    int ApplyAll() {
        IKSKernel* kernel = this->Kernel();
        Action action;
        Pred pred;
        int total = 0;
        if (kernel) {
            total += ApplyToPlayerSpells(kernel->GetPlayerByEdge(true), pred, action);
            total += ApplyToPlayerSpells(kernel->GetPlayerByEdge(false), pred, action);
            total += ApplyToPlayerSpells(kernel->GetNeutralPlayer(), pred, action);
        }
        this->OnAppliedAll(total, action);
        return total;
    }
};
