// Small functors of the hero placement and the carnivorous plant: a casting check on the spell's own cast
// flags (TCheckHasOption, for TCheckReq; with TCheckOr and TCheckIsEmpty it lets a forced hero onto an
// occupied square), a condition on who has the edge this turn (TOwnerHasInit, for TAlterIf) and a
// calculation that adds the creature's current hit points (SAddCurrHp, for TAlterCalc).
#pragma once

#include "kestrane/entities/minion.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_interface/kernel_faces.h"

// The cast-flag bit kOption is set in the spell's current execution (1: cast by another spell).
template <int kOption> struct TCheckHasOption {
    static_assert(kOption > 0, "a cast-flag bit");
    bool operator()(const CSpell* spell, CSpellTarget*) const {
        return spell && (spell->GetCastFlags() & kOption) != 0;
    }
};

// The controller of the spell's target has the edge (1) this turn. Asked at every query: the edge moves.
template <int kEdge> struct TOwnerHasInit {
    bool operator()(const CSpell* spell) const {
        IKSKernel* kernel = spell ? spell->Kernel() : nullptr;
        if (!kernel)
            return false;
        CPlayer* controller = GetTargetController(spell);
        return controller && controller == kernel->GetPlayerByEdge(kEdge != 0);
    }
};

struct SAddCurrHp {
    void operator()(const CSpell* spell, int& value) const {
        if (YDCreature* creature = spell ? spell->GetCreature() : nullptr)
            value += creature->GetHitPoints();
    }
};
