// TCrewHop: a group carried off the board inside another group (its crew). The crew's recorded square
// follows the carrier while it is away; when the carrier has no living minion left the crew goes to the
// off-board square and is forgotten.
#pragma once

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/spells/_support/board_hop.h"

template <class Pred, class Chain> class TCrewHop : public TBoardHop<Pred, Chain> {
    using Base = TBoardHop<Pred, Chain>;

public:
    using Base::Base;

    void OnMove(CGroup* group, CSquare* square) override {
        Base::OnMove(group, square);
        if (CGroup* crew = this->GetAwayGroup())
            crew->SetSquare(square);
    }
    void OnHopOnBoard(YDCreature* minion) override {
        Base::OnHopOnBoard(minion);
        CGroup* crew = this->GetAwayGroup();
        YDCreature* carrier = this->GetCreature();
        CGroup* group = carrier ? carrier->GetGroup() : nullptr;
        if (crew && KS_CHECK(group != nullptr))
            crew->SetSquare(group->GetSquare());
    }
    void OnOwnRemoveMinionFromGame(YDCreature* killer) override {
        Base::OnOwnRemoveMinionFromGame(killer);
        if (!GroupHasLivingMinion(GetSpellTargetGroup(this)))
            this->DiscardAwayGroup();
    }
};
