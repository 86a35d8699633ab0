// One battle between two hostile groups: combat rounds (at most 10) in which every minion gets its attacks
// and a victim and then strikes, side 0's minions before side 1's. One attack per battle-timer tick when a
// screen shows it; without one (headless, or a return to the lobby pending) it runs to its end at once. Each
// step is traced at level 6.
#pragma once

#include <string>
#include <vector>

#include "kestrane/spells/_interface/game_fwd.h"

class IBattle;

class CBattle {
public:
    enum EState { kMade = 0, kBegun = 1, kRound = 2, kEnding = 3, kFinished = 4 };

    // Side 0 is the group whose controller holds the edge, then the neutral player's, then by number.
    CBattle(IBattle* host, CGroup* first, CGroup* second);
    CBattle(const CBattle&) = delete;
    CBattle& operator=(const CBattle&) = delete;

    void Begin();
    // Attacks until the next must wait for a tick or the battle is over.
    void Run();
    int GetRound() const { return m_round; }
    int GetState() const { return m_state; }
    CGroup* GetSide(int side) const { return side == 0 || side == 1 ? m_groups[side] : nullptr; }
    // 1: the minion joined a side's group and was appended; -1: it left and its entry was cleared; else 0.
    int UpdateSides(YDCreature* minion);
    // One step of the sides' animations, each living side's group through its controller, the group drawn
    // first (the square nearer the board's top corner in the local view) first; false when neither side
    // has a living minion.
    bool AdvanceAnimations();
    // Side 0's square is drawn after side 1's: a larger x + y in the local view, or as large and a larger x.
    bool IsDrawnAfter() const;
    IBattle* GetHost() const { return m_host; }
    bool HasAttacker() const { return m_attacker != nullptr; }
    YDCreature* GetAttacker() const { return m_attacker; }

    // The trace texts.
    std::string BattleSideText(int side) const;
    std::string BattleMinionText(YDCreature* minion) const;
    char BattleVictimCode(const YDCreature* minion, int side) const;

private:
    int RaiseSides_(int event);
    bool Continue_();
    bool StartRound_();
    bool NextAttacker_();
    bool NextAttack_();
    void End_();
    void SetRound_(int round);
    void Trace_(const char* label);
    std::vector<YDCreature*> LivingOfSide_(int side) const;

    IBattle* m_host = nullptr;
    int m_state = kMade;
    int m_round = 0;
    CGroup* m_groups[2] = {nullptr, nullptr};
    CSquare* m_squares[2] = {nullptr, nullptr};
    std::vector<YDCreature*> m_sides[2];
    YDCreature* m_attacker = nullptr;
    bool m_newAttacker = false;
};
