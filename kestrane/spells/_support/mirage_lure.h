// The mirage lure: a square spell that places one watcher (HMirage) on each square beside its own; at the
// start of every movement phase each watcher orders the group on its square onto the mirage's square, and
// the first group that arrives there ends the mirage. Mirage cards derive from BMirageMother_ and choose the
// terrains they may be laid on and the groups they lure.
#pragma once

#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/mother_layers.h"
#include "kestrane/spells/_support/square_mothers.h"

class BMirageMother_;

class HMirage final
    : public TCloneAs<
          HMirage,
          THelper<4125, 0,
                  TTellsMother<BMirageMother_, ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>>>> {
public:
    using TCloneAs::TCloneAs;
    void OnPreMovePhase() override;
};

class BMirageMother_ : public TSquareMother<HMirage, kGatherAdjacent, 0,
                                            ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>> {
public:
    using TSquareMother::TSquareMother;

    // Without its card flag (a copy made by another spell) it may go anywhere.
    WalkAnswerName CheckRequirementOn(CSpellTarget* target) override;
    // A group arriving ends the mirage, unless it is no card.
    void OnEnter(CGroup* group, CSquare* from) override;

    // Plains, Forest, Desert and Barren.
    virtual bool AcceptsTerrain(int terrain);
    virtual bool LuresGroup(CGroup*) { return true; }

    // Orders the group onto the mirage's square, while the mirage's own square still has a terrain it
    // accepts.
    void Lure(CGroup* group);
};
