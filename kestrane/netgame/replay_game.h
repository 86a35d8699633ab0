// The game of a log-viewer session: a client of the logged side on the real kernel, fed from the log. The
// game start runs as for any launch of kind LogViewer (no network, replayed orders); its commencement hands
// the game to the viewer, which names the players, gives the logged deck and commences with the logged seed
// on the board of the logged challenge. The turns then come from the log: each player's logged orders
// message, dispatched by the viewer, is that player's orders (the local player's given again from its
// packets, the opponent's as received). Each turn the game reaches, the viewer reads on to the next.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/logviewer/log_viewer.h"
#include "kestrane/services/turn_rules.h"
#include "kestrane/smessageservice/victory_agent.h"
#include "kestrane/world/magedlg_start.h"
#include "pombrel/ptmessageservice/dispatcher.h"

class CKSGameKernel;
class CMageDlg;
class SGameSpellsScope;
namespace MV {
class SServerPlayData;
class SChallengeData;
} // namespace MV

class CReplayGame final : public ILogReplayGame,
                          public ILogViewerResult,
                          public IGameStartShell,
                          public IVictoryAgent,
                          public PT::JDispAgent {
public:
    // The logged launch record and challenge (the board's map and layout, the clock); shell: the program
    // around the game screen (null: none, as in tests); resultView: where the end of the game is pictured
    // (null: no picture). The game's cards must be known first.
    CReplayGame(const MV::SServerPlayData& session, const MV::SChallengeData& challenge,
                IGameStartShell* shell = nullptr, IResultView* resultView = nullptr);
    ~CReplayGame() override;
    CReplayGame(const CReplayGame&) = delete;
    CReplayGame& operator=(const CReplayGame&) = delete;

    // The viewer's side: setUp names the players, gives the deck and commences (at the game's
    // commencement), false when the log holds no game to set up; snoop reads on to the next stop (at each
    // turn's start); forget makes the viewer let go of this game (when it goes).
    struct SViewer {
        std::function<bool(ILogReplayGame&)> setUp;
        std::function<bool()> snoop;
        std::function<void()> forget;
    };
    void SetViewer(SViewer viewer) { m_viewer = std::move(viewer); }

    // Runs the game start. False when the log cannot be replayed (no viewer, no board set-up, no deck): the
    // box "GameCantCommence" was shown and the way back is on its way.
    bool Start();
    CMageDlg& Kernel();
    bool IsCommenced() const { return m_commenced; }

    // After each turn the game ran: the local checksum text and the state digest, as the logged client
    // computed them.
    const std::vector<std::string>& Sums() const { return m_sums; }
    const std::vector<uint64_t>& Digests() const { return m_digests; }
    // After each turn: the digest of the local deck and hand (cards added by "#ADD" show here).
    const std::vector<uint64_t>& CardDigests() const { return m_cardDigests; }
    // Orders of the local player's packets that could not be given again.
    int Misses() const { return m_misses; }
    // The local player's order records the viewer handed over while it read the log.
    int OrderRecords() const { return m_orderRecords; }

    // ILogViewerResult: the viewer's Return with the logged result. The local player's result message goes
    // out as in a played game and the end-of-game agent handles it: it shows the outcome and takes the game
    // back. The agent is made then, not with the game: the logged result and draw messages that the viewer
    // hands over while it steps must not end the replay, nor ask the user anything.
    void SendVictory() override;
    void SendDefeat() override;
    void SendDraw() override;
    // The type of the local player's result message the agent handled (0: none).
    int LocalResult() const { return m_victory ? m_victory->LocalResult() : 0; }

    // ISheetLogViewer. The orders come from the packets, which hold what the records hold: the records are
    // counted, not given a second time.
    void SetWaitState(bool) override {}
    void ReturnToLobby() override;
    void RunClock(int, const std::string&) override {}
    // A logged "#ADD" puts its cards on the local deck again, as the command did in the game.
    void ReplayChat(const RKio& record) override;
    // A cast record names the hand slot its card came from: the turn's orders take the card from there, so
    // that the hand empties and draws as it did in the game. An uncast record lets the slot go again.
    int ReplayCast(const RKio& record) override;
    int ReplayTrainAtKeep(const RKio&) override { return OrderRecord_(); }
    int ReplayTrainAt(const RKio&) override { return OrderRecord_(); }
    int ReplayMove(const RKio&) override { return OrderRecord_(); }
    int ReplayChooseMana(const RKio&) override { return OrderRecord_(); }
    // ILogReplayGame
    void SetPlayerInfo(int index, const std::string& name, int house) override;
    // An empty deck text, or one that deals no card, refuses the replay.
    void SetupDeckText(int house, const std::string& deckText) override;
    void Commence(uint32_t seed) override;
    int CurrentTurn() override;

    // IGameStartShell: the program's parts go to the shell; the log viewer's step is the viewer's set-up.
    void Progress(int command, int value) override;
    std::string EndProgress(const std::string& title) override;
    std::pair<int, int> LoadMedia() override;
    void CompareOptions() override;
    bool LoadSpellCosts(const std::string& login, const std::string& password, int mode) override;
    bool LoadCollection(CCardCollection&, const std::string&, const std::string&, const std::string&,
                        int) override {
        return false;
    }
    IDeckFileChooser& DeckChooser() override;
    bool StartLogViewer(IKSKernel& kernel, ISheetLogViewer* viewer) override;
    void ClosePopups() override;
    void ShowPhase(int phase) override;
    void PumpMessages() override;
    void LeaveGameScreen() override;

    // IVictoryAgent: the agent's boxes are the kernel's pondering state.
    std::string GetRemoteName() override;
    bool IsResultPending() override;
    void SetResultFlag(bool on) override;

    void InvokeGmsg(PT::DispHandler handler, const YDStringList& message, int side) override;
    void OnOrders(const YDStringList& message, int side);

private:
    int OrderRecord_() {
        ++m_orderRecords;
        return 1;
    }
    // A turn that ended: its figures, then the viewer reads on.
    void CheckTurn_();
    bool Refuse_(const std::string& why);
    // The end-of-game agent, made at the first result.
    CVictoryAgent& Victory_();

    IGameStartShell* m_shell;
    IResultView* m_resultView;
    std::unique_ptr<SGameSpellsScope> m_spells;
    CBoardTurnRules m_rules;
    int m_mapKind;
    std::unique_ptr<CKSGameKernel> m_kernel;
    std::unique_ptr<CRandomBoardGenerator> m_board;
    SLaunchData m_launch;
    std::unique_ptr<CGameStart> m_start;
    SViewer m_viewer;
    std::unique_ptr<CVictoryAgent> m_victory;
    std::vector<std::string> m_sums;
    std::vector<uint64_t> m_digests;
    std::vector<uint64_t> m_cardDigests;
    // The hand slots of the local player's casts and discard logged since its last orders.
    SHandSlots m_hand;
    int m_lastTurn = 0;
    int m_misses = 0;
    int m_orderRecords = 0;
    bool m_refused = false;
    bool m_commenced = false;
    bool m_registered = false;
};
