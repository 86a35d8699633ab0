// Two small policies of the war cards: whether the victim of the spell's minion stands where fire takes
// hold (SVictimIsFlammable), and the swashbuckler's trade of armour for level (SBuckle).
#pragma once

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/spell.h"
#include "orbhold/selements/board.h"

// The victim of the spell's minion stands in Forest or on a town.
struct SVictimIsFlammable {
    bool operator()(const CSpell* spell) const {
        YDCreature* minion = spell ? spell->GetCreature() : nullptr;
        YDCreature* victim = minion ? minion->GetVictim() : nullptr;
        CGroup* group = victim ? victim->GetGroup() : nullptr;
        CSquare* square = group ? group->GetSquare() : nullptr;
        if (!square)
            return false;
        return square->GetTerrainOverride() == kTerrainForest ||
               (square->GetStructureKind() & kStructureAnyTown) != 0;
    }
};

// The recast policy of the swashbuckler: the helper always goes on the minion, with the armour the minion
// shows now as its amount.
struct SBuckle {
    bool operator()(CSpell*, YDCreature*) const { return true; }
    int GetTotal(YDCreature* minion) const { return minion ? minion->GetArmor() : 0; }
    void Finish(CSpell*, YDCreature*) const {}
};
