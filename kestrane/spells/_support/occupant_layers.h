// A square spell that acts on the group standing on its square (TGetsOccupant, switched on by
// TGetOccupant): at every turn start and whenever a group enters. TDispelOccupant strips that group's
// minions of their card enchantments, and treats a group already there when it takes effect.
#pragma once

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/espell.h"

// Dispels the card alterations and conjurations of every minion of the group, first to last, sparing one
// spell; the summed weights (0 without a group).
inline int DispelGroupSpells(CGroup* group, const CSpell* spared, int weight) {
    if (!group)
        return 0;
    int total = 0;
    YDCreature* minion = group->GetFirstMinion();
    while (minion) {
        // A dispel may take the minion's neighbours with it; the next one is looked up first.
        YDCreature* next = minion->GetNext();
        total += DispelSpellsOn(minion, spared, weight, 0);
        minion = next;
    }
    return total;
}

template <class Chain> class TGetsOccupant : public Chain {
public:
    using Chain::Chain;

    virtual void OnOccupant(CGroup*) {}

    void OnCommencePhase() override {
        Chain::OnCommencePhase();
        if (m_occupantOn)
            HandleOccupant();
    }
    void OnEnter(CGroup* group, CSquare* square) override {
        Chain::OnEnter(group, square);
        if (m_occupantOn && group)
            OnOccupant(group);
    }
    void HandleOccupant() {
        TCountedRef<CSpell> keep(this);
        CSquare* square = this->GetSquare();
        if (CGroup* group = square ? square->GetGroup() : nullptr)
            OnOccupant(group);
    }

protected:
    bool m_occupantOn = false;
};

template <class Chain> class TGetOccupant : public TGetsOccupant<Chain> {
public:
    explicit TGetOccupant(CPlayer* owner) : TGetsOccupant<Chain>(owner) { this->m_occupantOn = true; }
};

template <class Chain> class TDispelOccupant : public TGetOccupant<Chain> {
public:
    using TGetOccupant<Chain>::TGetOccupant;

    void Activate() override {
        TGetOccupant<Chain>::Activate();
        this->HandleOccupant();
    }
    // The card pops up at its own square only when something went.
    void OnOccupant(CGroup* group) override {
        TCountedRef<CSpell> keep(this);
        if (DispelGroupSpells(group, nullptr, 1) != 0)
            ShowSpellCard(this, nullptr);
    }
};
