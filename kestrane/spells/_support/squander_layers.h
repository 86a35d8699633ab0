// Reacting to squandered spells: a squander raised on a group reaches a world spell once through each of
// its minions, so TPostSquanderOnce answers each squandered spell played from a hand once (the last one
// answered is remembered), passing over forced casts and the member executions of group spells.
// TInsertsCardRandom shuffles a spell's card back into its controller's deck.
#pragma once

#include "kestrane/services/player_services.h"
#include "kestrane/spells/_base/spell_target.h"
#include "kestrane/spells/_support/espell.h"

template <class Chain> class TPostSquanderOnce : public Chain {
public:
    using Chain::Chain;

    void OnPostSquander(CSpell* spell) override {
        Chain::OnPostSquander(spell);
        if (spell == nullptr)
            return;
        const unsigned flags = static_cast<unsigned>(spell->GetCastFlags());
        if (IsForcedCast(flags) || (flags & kCastSpreadCopy))
            return;
        const int instance = spell->GetIndex();
        if (instance == m_lastSquandered)
            return;
        m_lastSquandered = instance;
        OnPostSquanderOnce(spell);
    }

    virtual void OnPostSquanderOnce(CSpell*) {}

private:
    int m_lastSquandered = 0;
};

template <class Chain> class TInsertsCardRandom : public Chain {
public:
    using Chain::Chain;

    // Whether the card went into a deck on this client; the deck position is drawn on both.
    bool InsertCard(CSpell* spell) {
        return spell != nullptr && ShuffleCardIntoDeck(spell->GetController(), spell->GetSpellId(), 0);
    }
};
