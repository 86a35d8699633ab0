// One value kept equal over the copies of a group spell (TSingleDatum), and the count of the group's deaths
// in a combat built on it (TCountDiesInCombat).
#pragma once

#include <functional>

#include "kestrane/entities/minion.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_support/espell.h"

// Every other minion of the spell's minion's group that carries a spell of the same id: that spell. Without
// a minion or group it is reported and visits none.
void ForEachOtherGroupCopy(CSpell* spell, const std::function<void(CSpell*)>& visit);
// A battle is being fought by the spell's minion: the kernel's battle, or its group has an enemy.
bool SpellMinionInBattle(const CSpell* spell);

// One value, kept equal over the copies of a group spell through ShareValue.
template <class T, class Chain> class TSingleDatum : public Chain {
public:
    using Chain::Chain;

    virtual void OnValueSet(T) {}

    T GetValue() const { return m_value; }
    void SetValue(T value) {
        m_value = value;
        OnValueSet(value);
    }
    void ShareValue(T value) {
        if (value == m_value)
            return;
        SetValue(value);
        ForEachOtherGroupCopy(this, [value](CSpell* copy) {
            if (auto* same = dynamic_cast<TSingleDatum*>(copy))
                same->SetValue(value);
        });
    }

private:
    T m_value{};
};

// Counts the deaths of the group's minions in a combat; the first copy to hear the end of the combat hands
// the count to OnCombatDeaths and clears it on every copy.
template <class Chain> class TCountDiesInCombat : public TSingleDatum<unsigned int, Chain> {
    using Base = TSingleDatum<unsigned int, Chain>;

public:
    using Base::Base;

    virtual void OnCombatDeaths(unsigned int) {}

    WalkAnswerName OnBeginCombat() override {
        this->SetValue(0);
        return Base::OnBeginCombat();
    }
    void OnOwnDies(YDCreature* killer) override {
        if (SpellMinionInBattle(this))
            this->ShareValue(this->GetValue() + 1);
        Base::OnOwnDies(killer);
    }
    void OnEndCombat() override {
        if (const unsigned int count = this->GetValue(); count != 0) {
            TCountedRef<CSpell> keep(this); // the card's reaction may dispel the spell
            OnCombatDeaths(count);
            this->ShareValue(0);
        }
        Base::OnEndCombat();
    }
    void OnAllCombatOver() override {
        this->SetValue(0);
        Base::OnAllCombatOver();
    }
};
