// The world rule target ("Globe"): the one spell target of a game on which world-wide spells (target type
// 128) are cast. Squares name it as their parent, so the world's spells are the last to hear every event
// raised on a square or a minion. From its birth it holds the game's once-per-game card set (helper 4160).
#pragma once

#include "kestrane/spells/_base/spell_target.h"

inline constexpr int kOnceInGameSetHelper = 4160;

class CRuleTarget : public CSpellTarget {
public:
    explicit CRuleTarget(CGameContext* game);

    bool AddSpell(CSpell* spell) override;
    bool IsTargetable(CSpell* spell, unsigned castFlags) override;
    // Unbinds the spell, then the type test and the base check.
    bool IC(CSpell* spell, unsigned castFlags, SCastVerdict* out) override;
    std::ostream& Print(std::ostream& os) const override;
};
