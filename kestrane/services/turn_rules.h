// The board's rules as the turn asks for them: the precedence of the groups on a square, moves, bounces and
// leaps for the arrivals, the computer groups' step, and battles, fought to their end through CBattle.
#pragma once

#include <cstdint>
#include <memory>

#include "kestrane/world/turn_rules.h"

namespace plat {
class MessageTarget;
}

class CBoardTurnRules final : public ITurnRules {
public:
    // tickMs: the wait between two attacks while a screen shows the battle.
    explicit CBoardTurnRules(uint32_t tickMs = 350);
    ~CBoardTurnRules() override;
    CBoardTurnRules(const CBoardTurnRules&) = delete;
    CBoardTurnRules& operator=(const CBoardTurnRules&) = delete;

    // Stationary groups first, then the edge player's, the neutral player's and the other player's, each by
    // instance number.
    std::pair<CGroup*, CGroup*> LeadingGroupsOfSquare(CSquare* square) override;
    bool IsMoveStationary(CGroup* group) override;
    CSquare* GetMoveFromSquare(CGroup* group) override;
    void CompleteMove(CGroup* group) override;
    void BounceBack(CGroup* group) override;
    bool LeapAway(CGroup* group) override;

    bool PlanBotMove(CGroup* group) override;
    bool HostileAndOrdered(CGroup* first, CGroup* second) override;
    void FightBattle(CGroup* first, CGroup* second) override;

    int BattlesFought() const { return m_battles; }

private:
    uint32_t m_tickMs;
    int m_battles = 0;
    std::unique_ptr<plat::MessageTarget> m_ticks;
};
