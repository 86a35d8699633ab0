/*
 * Watcher spells pull groups onto the mirage's square. Before movement a watcher hands the group
 * on its square to its mother, which orders the move if group and terrain qualify. A group
 * entering the mirage's square then dispels it, provided it has a card.
 */
#include "kestrane/spells/_support/mirage_lure.h"

#include "kestrane/entities/group.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/services/group_movement.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "orbhold/selements/board.h"

void HMirage::OnPreMovePhase() {
    TCloneAs::OnPreMovePhase();
    CSquare* square = GetSquare();
    CGroup* group = square ? square->GetGroup() : nullptr;
    if (!group)
        return;
    if (BMirageMother_* mother = GetTypedMother())
        mother->Lure(group);
}

WalkAnswerName BMirageMother_::CheckRequirementOn(CSpellTarget* target) {
    const WalkAnswerName code = TSquareMother::CheckRequirementOn(target);
    // An answer below neutral from the chain stands; any other gives way to the checks below.
    if (code < kWalkNeutral)
        return code;
    if (!HasCard())
        return kWalkNeutral;
    if (!KS_CHECK(target != nullptr))
        return kWalkRefuse;
    return AcceptsTerrain(target->GetTerrainOverride()) ? kWalkNeutral : kWalkRefuse;
}

void BMirageMother_::OnEnter(CGroup* group, CSquare* from) {
    TSquareMother::OnEnter(group, from);
    if (!HasCard())
        return;
    TCountedRef<CSpell> keep(this); // its children go first, and they hold it
    Dispel();
}

bool BMirageMother_::AcceptsTerrain(int terrain) {
    return terrain == kTerrainPlains || terrain == kTerrainForest || terrain == kTerrainDesert ||
           terrain == kTerrainBarren;
}

void BMirageMother_::Lure(CGroup* group) {
    if (!group || !LuresGroup(group))
        return;
    CSquare* square = GetSpellSquare(this);
    // The terrain is tested again at every lure, since it can change after the cast.
    if (!square || !AcceptsTerrain(square->GetTerrainOverride()))
        return;
    MoveGroupTo(group, square);
}
