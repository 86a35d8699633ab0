// Layers that answer one kind of event each: terrain abilities (TTerrainWalk), a refusal to move
// (TCantMove), the card shown when a minion is inspected (TCardArt), and the refusal of a second copy of a
// spell on a target (TOneOnly, TOneId).
#pragma once

#include "kestrane/entities/minion.h"
#include "kestrane/services/player_services.h"
#include "kestrane/spells/_support/espell.h"
#include "orbhold/selements/walk.h"

// Grants the walk bits of the mask (1 desert walk, 2 swimming, 4 climbing, 8 swamp walk, 16 flame walk,
// 32 flying): on a minion to the minion, on a square or the world to every minion there. Flying grants all
// six, so that a minion that flies crosses every terrain unharmed, as the cards that give it say. It never
// takes an ability that another spell granted, and never asks the chain.
template <WalkKindName kWalkMask, class Chain> class TTerrainWalk : public Chain {
public:
    using Chain::Chain;

    void AlterDesertwalk(YDCreature* minion, int* value) override { GrantWalk(value, minion, 1); }
    void AlterOwnDesertwalk(int* value) override { GrantWalk(value, nullptr, 1); }
    void AlterSwimming(YDCreature* minion, int* value) override { GrantWalk(value, minion, 2); }
    void AlterOwnSwimming(int* value) override { GrantWalk(value, nullptr, 2); }
    void AlterClimbing(YDCreature* minion, int* value) override { GrantWalk(value, minion, 4); }
    void AlterOwnClimbing(int* value) override { GrantWalk(value, nullptr, 4); }
    void AlterSwampwalk(YDCreature* minion, int* value) override { GrantWalk(value, minion, 8); }
    void AlterOwnSwampwalk(int* value) override { GrantWalk(value, nullptr, 8); }
    void AlterFlamewalk(YDCreature* minion, int* value) override { GrantWalk(value, minion, 16); }
    void AlterOwnFlamewalk(int* value) override { GrantWalk(value, nullptr, 16); }
    void AlterFlying(YDCreature* minion, int* value) override { GrantWalk(value, minion, 32); }
    void AlterOwnFlying(int* value) override { GrantWalk(value, nullptr, 32); }

    // Whether the abilities reach this minion (null: the spell's own minion).
    virtual bool WalkAppliesTo(YDCreature*) { return true; }

    void GrantWalk(int* value, YDCreature* minion, int bit) {
        if ((kWalkMask & (bit | kWalkFlying)) != 0 && WalkAppliesTo(minion))
            *value |= 1;
    }
};

// The group that holds the spell's minion cannot plan a move.
template <class Chain> class TCantMove : public Chain {
public:
    using Chain::Chain;
    WalkAnswerName OnPlanMove(CGroup*, CSquare*) override { return kWalkRefuse; }
};

// Inspecting the minion shows the card of the spell's art id.
template <class Chain> class TCardArt : public Chain {
public:
    using Chain::Chain;
    void AlterOwnRecruitInspectionCardId(int* id) override { *id = this->GetArtId(); }
};

// Refuses a newcomer on the target (answer 3, the guard's name as the reason) when it guards against it and
// the two conflict.
template <class Chain> class TOneOnly : public Chain {
public:
    using Chain::Chain;

    WalkAnswerName OnAllowEnchant(CSpell* newcomer, CStringList* reasons) override {
        if (IsGuarding(newcomer) && Conflicts(newcomer)) {
            if (reasons)
                reasons->push_back(this->GetName());
            return kWalkStrongRefuse;
        }
        return Chain::OnAllowEnchant(newcomer, reasons);
    }

    virtual bool IsGuarding(CSpell*) { return true; }
    virtual bool Conflicts(CSpell*) { return false; }
};

// At most one spell of the id on a target.
template <int kId, class Chain> class TOneId : public TOneOnly<Chain> {
public:
    using TOneOnly<Chain>::TOneOnly;
    bool Conflicts(CSpell* newcomer) override { return newcomer && newcomer->GetId() == kId; }
};
