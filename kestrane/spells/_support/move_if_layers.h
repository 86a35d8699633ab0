// A group that may not move while a predicate holds (TCantMoveIf), and the predicates it is given:
// SSGQNeqTerrain, a move onto a square of another terrain than the group's own.
#pragma once

#include "kestrane/entities/group.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_support/espell.h"
#include "orbhold/selements/walk.h"

// Pred is called with the spell, the moving group and the destination; true refuses the move. The chain is
// not asked.
template <class Pred, class Chain> class TCantMoveIf : public Chain {
public:
    using Chain::Chain;
    WalkAnswerName OnPlanMove(CGroup* group, CSquare* square) override {
        return Pred()(this, group, square) ? kWalkRefuse : kWalkNeutral;
    }
};

// The destination's terrain differs from that of the square the group stands on.
struct SSGQNeqTerrain {
    bool operator()(const CSpell*, CGroup* group, CSquare* square) const {
        const CSquare* from = group ? group->GetSquare() : nullptr;
        if (!from || !square)
            return false;
        return from->GetTerrainOverride() != square->GetTerrainOverride();
    }
};
