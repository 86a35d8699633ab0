// Check functors of the cards that bind a partner group to their target group: the group bears no relation
// of the id yet (TCheckGroupHasSpell), a square for the partner exists around the target
// (TCheckExistsSquare); and the minion predicate TItsGroupHasAny.
#pragma once

#include <cstdint>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/spell.h"

// A candidate passes; without one, no minion of the spell's target group may carry a spell of the id.
template <int kSpellId, int kExcepted> struct TCheckGroupHasSpell {
    static_assert(kExcepted == 0, "no minion is excepted");
    bool operator()(const CSpell* spell, CSpellTarget* candidate) const {
        if (candidate)
            return true;
        return !GroupHasSpellIdExcept(GetSpellTargetGroup(spell), kSpellId, nullptr);
    }
};

// With a candidate, the gatherer finds a square of the filter around it (for the controller of the spell's
// target); only whether one exists is asked, so no random draw is made. Without a candidate it passes.
template <int kFilter, GatherTypeName kGatherType, int kNoCandidate> struct TCheckExistsSquare {
    static_assert(kNoCandidate == 1, "only the passing form is defined");
    bool operator()(const CSpell* spell, CSpellTarget* candidate) const {
        if (!candidate)
            return true;
        CSquare* origin = CandidateSquare_(candidate);
        CGameContext* game = spell->Game();
        if (!origin || !game)
            return false;
        SGatherContext context(GetTargetController(spell));
        int count = 0;
        YDNode<CSquare>* squares = SquareGathererForType(kGatherType)(
            *game, origin, static_cast<uint32_t>(kFilter), &context, &count);
        const bool found = squares != nullptr;
        YDNode<CSquare>::DeleteList(squares);
        return found;
    }

private:
    // A square, a group's square or a minion's group's square.
    static CSquare* CandidateSquare_(CSpellTarget* candidate) {
        if (auto* square = dynamic_cast<CSquare*>(candidate))
            return square;
        if (auto* group = dynamic_cast<CGroup*>(candidate))
            return group->GetSquare();
        if (auto* minion = dynamic_cast<YDCreature*>(candidate))
            return minion->GetGroup() ? minion->GetGroup()->GetSquare() : nullptr;
        return nullptr;
    }
};

// Some minion of the given minion's group (the minion itself included) passes a fresh Pred.
template <class Pred> struct TItsGroupHasAny {
    bool operator()(const CSpell* spell, YDCreature* minion) const {
        CGroup* group = minion ? minion->GetGroup() : nullptr;
        for (YDCreature* m = group ? group->GetFirstMinion() : nullptr; m; m = m->GetNext())
            if (Pred()(spell, m))
                return true;
        return false;
    }
};
