// Three small policies: TSyncopatic counts the all-combat-over phases its spell has heard (one a turn) and
// reports each new count to OnBeat; TIsPhase is a minion predicate on the kind of the current map; SCopyGlobe
// is the recast copy policy of world spells, which carry nothing over to the spell they recast.
#pragma once

#include <cstdint>

#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_interface/kernel_faces.h"

template <class Chain> class TSyncopatic : public Chain {
public:
    explicit TSyncopatic(CPlayer* owner) : Chain(owner) {}

    // The chain's hook is not asked: the count is the whole answer to the phase.
    void OnAllCombatOver() override {
        ++m_beats;
        OnBeat(m_beats);
    }
    virtual void OnBeat(uint32_t) {}

    uint32_t GetBeats() const { return m_beats; }

private:
    uint32_t m_beats = 0;
};

// Asked afresh each time, so it holds for every minion alike at a given moment.
template <int kMapKind> struct TIsPhase {
    bool operator()(const CSpell* spell, const YDCreature*) const {
        IKSKernel* kernel = spell ? spell->Kernel() : nullptr;
        return kernel && kernel->GetMapKind() == kMapKind;
    }
};

// The recast spell keeps what its constructor gave it.
struct SCopyGlobe {
    void operator()(CSpell*, const CSpell*) const {}
};
