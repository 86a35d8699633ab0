// The battle display: while two groups fight on the board, the enemy's group is shown in the battle bar (a
// pane over the right of the board) and the local group in the group bar. The battle itself is the
// kernel's; the display only shows it, and its attacks wait for the screen's battle-step ticks while it is
// shown. How many attacks a battle has depends on the game alone.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "kestrane/ksui/game/graphics/side_bar.h"
#include "kestrane/spells/_interface/game_fwd.h"
#include "platform/core/geometry.h"

// The battle step's timer (the kernel runs it; the screen only says whether attacks wait for it).
inline constexpr int kBattleStepTimer = 104;

struct SBattleSides {
    CGroup* local = nullptr;   // shown in the group bar
    CGroup* other = nullptr;   // shown in the battle bar
    CSquare* openAt = nullptr; // the bar opens at this square's pixel point
};

// b is the local group when its controller is the local player, else a is. The bar opens at the square
// further right on the screen; on a tie at the square of the group whose controller does not hold the
// edge, b's when neither holds it.
SBattleSides OrderBattleSides(CGroup* a, CGroup* b, int localIndex);

// The battle bar's tiles are a board pane's: mirrored, never marked hidden (bit 32).
inline constexpr int kBattleTileVariant = 33;
// The terrain picture behind the battle bar: the group's square's.
std::string BattlePaneArtPath(CSquare* square);

// The battle bar: the other group's minions as tiles over their square's terrain, over the right of the
// board.
class CBattlePane : public CSideBar {
public:
    CBattlePane(ISideBar* host, CGroup* group);
    bool IsBoardPane() override { return true; }
    bool BuildImage() override;
    CGroup* GetGroup() const { return m_group; }
    // The minion whose tile holds the window point; null for none.
    YDCreature* MinionAt(CPoint windowPoint) const;

private:
    CGroup* m_group;
};

// One side of a battle as its end tells it: whose group it was (the controller's index, -1 none), the names
// of the minions that fought and of those lost.
struct SBattleTally {
    int controller = -1;
    std::vector<std::string> fought;
    std::vector<std::string> lost;
};
// What the player is told when a battle ends: who won, and what each side lost, named from the local
// player's side ("you", "the opponent", "the neutral group").
std::string BattleResultText(const SBattleTally& first, const SBattleTally& second, int localIndex);

class CBattleDisplay {
public:
    explicit CBattleDisplay(ISideBar* host) : m_host(host) {}
    ~CBattleDisplay();
    CBattleDisplay(const CBattleDisplay&) = delete;
    CBattleDisplay& operator=(const CBattleDisplay&) = delete;

    // False (nothing changes) while a battle is shown already.
    bool Open(CGroup* a, CGroup* b, int localIndex);
    // Closes the bar and gives the board back.
    void Close();
    bool IsShown() const { return m_pane != nullptr; }
    const SBattleSides& Sides() const { return m_sides; }
    CBattlePane* GetPane() const { return m_pane.get(); }
    CPoint GetOpenPoint() const { return m_openPoint; }
    // Redraws the bar's tiles (a minion was hit).
    void Repaint();
    // The battle timer: attacks wait for ticks only while it runs and a battle is shown.
    void SetTimerRunning(bool on) { m_timerRunning = on; }
    bool TimerRunning() const { return m_timerRunning && IsShown(); }
    int BattlesShown() const { return m_shown; }
    // The battle's two sides as its end leaves them: each minion that fought at the opening and is no
    // longer among the living minions of the battle's groups now was lost. Local side first.
    std::pair<SBattleTally, SBattleTally> Tally(CGroup* side0, CGroup* side1) const;

private:
    struct SOpening {
        int controller = -1;
        std::vector<std::pair<const YDCreature*, std::string>> minions;
    };
    SOpening m_opening[2]; // local, other
    ISideBar* m_host;
    std::unique_ptr<CBattlePane> m_pane;
    SBattleSides m_sides;
    CPoint m_openPoint;
    bool m_timerRunning = false;
    int m_shown = 0;
};
