// BTerrainSpell: the base of every terrain. A square's terrain is the terrain spell attached to it; the
// spell knows the square animation played when it is laid, the walk ability a group needs to enter or
// leave the square, the ability that makes a minion immune, and its effect on one minion. The concrete
// terrains are the pre-made terrain helpers, chains of the terrain layers over this class.
#pragma once

#include "kestrane/spells/_base/spell.h"
#include "kestrane/world/terrain_kinds.h"

// The terrain spell's target type.
inline constexpr int kTerrainTargetType = 32;

class BTerrainSpell : public CSpell {
public:
    explicit BTerrainSpell(CPlayer* owner);
    ~BTerrainSpell() override;

    // Starts the terrain's strip on the square and redraws it; when the board animates and the terrain has
    // an animation, plays its sound and, when asked to, waits for the strip (at once without a screen).
    void Activate() override;
    // A terrain that needs an ability holds groups without it both out and in.
    WalkAnswerName OnPlanExit(CGroup* group, CSquare* destination) override;
    WalkAnswerName OnPlanEnter(CGroup* group, CSquare* origin) override;

    // The terrain's effect on one minion; none here.
    virtual void ApplyToMinion(YDCreature* minion);

    void SetAnimation(int kind, int interval) {
        m_animationKind = kind;
        m_frameInterval = interval;
    }
    void SetWalkMasks(int walk, int immunity) {
        m_walkMask = walk;
        m_immunityMask = immunity;
    }
    void SetWaitForAnimation(bool wait) { m_waitForAnimation = wait; }
    int GetAnimationKind() const { return m_animationKind; }
    int GetFrameInterval() const { return m_frameInterval; }
    int GetWalkMask() const { return m_walkMask; }
    int GetImmunityMask() const { return m_immunityMask; }
    bool WaitsForAnimation() const { return m_waitForAnimation; }

    // The minion has the immunity ability (a terrain without one spares nobody).
    bool IsImmune(YDCreature* minion);
    // Every living minion of the group has the walk ability (a group without minions passes).
    bool AllMinionsMayPass(CGroup* group);
    // The effect on every living minion of the group that is not immune; null: the group on the square.
    void ApplyToGroup(CGroup* group);

private:
    int m_animationKind = 0;
    int m_frameInterval = 0;
    int m_walkMask = 0;
    int m_immunityMask = 0;
    bool m_waitForAnimation = false;
};

// The spell as a terrain, or null.
BTerrainSpell* AsTerrainSpell(CSpell* spell);
// Applies the effect of the target's terrain of that helper id to the group (null: the group on the
// terrain's square); false, reported, when the target carries no such terrain.
bool ApplyTerrainSpellTo(CSpellTarget* target, int helperId, CGroup* group);
