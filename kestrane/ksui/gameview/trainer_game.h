// A tutorial game of the program: the trainer launch's board read into a world of its own and played on the
// game screen. The scenario's opponent is played on this machine: when the player's orders go, its
// scripted orders follow them.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kestrane/services/turn_rules.h"
#include "kestrane/spells/register_spells.h"
#include "kestrane/world/game_link.h"
#include "kestrane/world/magedlg_start.h"
#include "platform/loop/event_loop.h"

class CMageDlg;
class CHeadlessWorld;
class IResultView;
class IMultiProgress;
namespace MV {
class SServerPlayData;
}

class CTrainerGame final : public IGameStartShell, public IGameLink, public plat::MessageTarget {
public:
    // leave: the game screen is to be left (once, from the window's queue).
    CTrainerGame(const MV::SServerPlayData& launch, const std::string& displayName,
                 std::function<void()> leave);
    ~CTrainerGame() override;
    CTrainerGame(const CTrainerGame&) = delete;
    CTrainerGame& operator=(const CTrainerGame&) = delete;

    CMageDlg& Kernel();
    const std::string& BoardPath() const { return m_launch.gameData; }
    // Reads the first board and begins its scenario; its pages open on the screen attached by then. False
    // when the game could not start (the kernel is then leaving).
    bool Start();
    // The player left the tutorial on a scenario's pages: once the kernel is done, the screen is left.
    void CheckLeaving();

    // IGameLink: only the player's orders are answered, by the opponent's.
    void SendToOpponent(const YDStringList& message) override;
    // A result found on the board (the opponent's Orbhold taken) is shown, and the scripted opponent's
    // answer ends the game as any game ends.
    void SendResult(const YDStringList& message) override;
    // What shows the result picture (null: none).
    void SetResultView(IResultView* view) { m_resultView = view; }
    plat::LRESULT HandleMessage(plat::MsgId msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

    // The launch progress window the start drives (null: none).
    void SetProgress(IMultiProgress* progress) { m_progress = progress; }

    // IGameStartShell
    void Progress(int command, int value) override;
    std::string EndProgress(const std::string& title) override;
    // The game's interface pictures (the board, its bars and tiles), as any game screen loads them.
    std::pair<int, int> LoadMedia() override;
    void CompareOptions() override {}
    bool LoadSpellCosts(const std::string& login, const std::string& password, int flags) override;
    bool LoadCollection(CCardCollection&, const std::string&, const std::string&, const std::string&,
                        int) override {
        return false;
    }
    IDeckFileChooser& DeckChooser() override;
    bool StartLogViewer(IKSKernel&, ISheetLogViewer*) override { return false; }
    void ClosePopups() override {}
    void ShowPhase(int) override {}
    void PumpMessages() override {}
    void LeaveGameScreen() override;

private:
    // The game's cards and helpers are registered before the world asks for its first helper.
    SGameSpellsScope m_spells;
    // The groups of the tutorial arrive and fight by the game's rules, as in any game.
    CBoardTurnRules m_rules;
    std::unique_ptr<CHeadlessWorld> m_world;
    SLaunchData m_launch;
    std::unique_ptr<CGameStart> m_start;
    std::function<void()> m_leave;
    IMultiProgress* m_progress = nullptr;
    IResultView* m_resultView = nullptr;
    int m_answer = 0; // the opponent's result, posted
    bool m_left = false;
};
