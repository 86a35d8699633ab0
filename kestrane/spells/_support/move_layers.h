// Limits and changes of a group's movement: the planned move dropped when the spell takes effect
// (TCancelMove) and the usual pinning chain built on it (TFiniteCantMove), a second step by the same delta
// after the move (TMoveTwice), and refusals of joining (TCantJoin) and of moves onto structures
// (TCantEnterStructure).
#pragma once

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/hook_layers.h"

// Cast flags that hold 0x20 without 0x40 keep the group's planned move.
inline bool CastFlagsNotBit5Only(int flags) {
    return (flags & 0x60) != 0x20;
}

template <class Chain> class TCancelMove : public Chain {
public:
    using Chain::Chain;
    void Activate() override {
        if (CastFlagsNotBit5Only(this->GetCastFlags()))
            if (YDCreature* minion = this->GetCreature(); minion && minion->GetGroup())
                minion->GetGroup()->CancelMove();
        Chain::Activate();
    }
};

template <class Check, int kN, class Chain>
class TFiniteCantMove
    : public TCheckReq<Check, TFinite2<kN, TCancelMove<TCantMove<Chain>>>, kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq<Check, TFinite2<kN, TCancelMove<TCantMove<Chain>>>, kWalkNeutral, kWalkRefuse>::TCheckReq;
};

// One copy per group plans the same step again in the post-move pass (answer 6).
template <class Chain> class TMoveTwice : public Chain {
public:
    using Chain::Chain;
    WalkAnswerName OnPostMove() override {
        Chain::OnPostMove();
        YDCreature* minion = this->GetCreature();
        CGroup* group = minion ? minion->GetGroup() : nullptr;
        if (group && this->TryBecomeActiveCopy() && group->ReuseMoveDelta())
            return kWalkAllow;
        return kWalkNeutral;
    }
    // The group it joins repeats the step this group last made.
    void OnRemoveGroupFromGame(CGroup* removed, CGroup* joined) override {
        Chain::OnRemoveGroupFromGame(removed, joined);
        if (removed && joined)
            joined->SetMoveDelta(removed->GetMoveDelta());
    }
};

template <class Chain> class TCantJoin : public Chain {
public:
    using Chain::Chain;
    WalkAnswerName OnOwnPlanRecruitJoinGroup(YDCreature*) override { return kWalkRefuse; }
    WalkAnswerName OnPlanRecruitJoinGroup() override { return kWalkRefuse; }
};

template <class Chain> class TCantEnterStructure : public Chain {
public:
    using Chain::Chain;
    WalkAnswerName OnPlanMove(CGroup* group, CSquare* square) override {
        if (square && square->HasStructure())
            return kWalkRefuse;
        return Chain::OnPlanMove(group, square);
    }
};
