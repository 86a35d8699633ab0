// CMageDlg: the game kernel. It owns the world of one game (the board, the three players, the world
// target) and the game's context, carries spells out, and offers the world to everything else through its
// IKSKernel face. It runs without a window: the game screen presents it through IKSUI, and so does the
// headless presenter of the tests, the log viewer and computer-versus-computer games.
//
// Some operations of the face belong to the parts of the kernel that are built on top of this one (the
// game start, the turn's orders); they stay pure here. The kernel owns the things of a game that stand on
// their own: the local deck and hand (CLocalCards; both exist on their own client only), the two clocks
// (CTurnClocks) and the checksum exchange (CChecksumExchange). The phases of a turn are named in
// turn_phase.h and run in magedlg_kernel.cpp.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/world/local_cards.h"
#include "kestrane/world/turn_phase.h"

class CDeck;
class CHand;
class CWhirlpool;
class CTurnClocks;
class CChecksumExchange;
class IArrivalRules;
template <class T> class YDNode;
class IGameLink;
class IScenarioLoader;
class YDStringList;
class CMsgGameOrders;
class CTrainBatch;
class CSpellBatch;
class CMoveBatch;
namespace MV {
class BChallengeClock;
}
namespace plat {
class MessageTarget;
}

// State flag bits of the kernel (a test of several bits holds when all are set).
inline constexpr uint32_t kKernelSpellOrdersIn = 2;
inline constexpr uint32_t kKernelMoveOrdersIn = 4;
inline constexpr uint32_t kKernelExecuting = kKernelSpellOrdersIn | kKernelMoveOrdersIn;
inline constexpr uint32_t kKernelDrawOffered = 16;
inline constexpr uint32_t kKernelPondering = 32;
inline constexpr uint32_t kKernelLeaving = 64;
inline constexpr uint32_t kKernelReturnPosted = 128;

// The screen's message that carries a turn out once both players' orders are in.
inline constexpr uint32_t kMsgExecuteTurn = 1531;

class CMageDlg : public IKSKernel, public IOrderAgent {
public:
    explicit CMageDlg(IKSUI* ui = nullptr);
    // Takes the world down first (a kernel that holds a hand resets itself in its own destructor, so that
    // its hand is emptied too).
    ~CMageDlg() override;
    CMageDlg(const CMageDlg&) = delete;
    CMageDlg& operator=(const CMageDlg&) = delete;

    CGameContext& Game() { return m_game; }
    IKSUI* GetUI() const { return m_ui; }
    void SetUI(IKSUI* ui);
    void SetArrivalRules(IArrivalRules* rules) { m_game.SetArrivals(rules); }

    // The objects of one game: the trace switches are read, the game's context starts over, then the
    // board, the world target and the three players are made.
    void CreateWorld();
    // Deletes the board, the world target and the players (nothing when there are no players).
    void DestroyWorld();
    // Back to an empty world: every player clears its spells, purges them, clears its groups and its
    // structure squares, then the world goes.
    void Reset();
    // The edge player, the other of red and blue, the neutral player.
    void GetPlayersInTurnOrder(std::vector<CPlayer*>& players);

    EPlayMode GetPlayMode() const { return m_playMode; }
    void SetPlayMode(EPlayMode mode);
    EOrdersMode GetOrdersMode() const { return m_ordersMode; }
    void SetOrdersMode(EOrdersMode mode) { m_ordersMode = mode; }
    uint32_t GetStateFlags() const { return m_stateFlags; }
    void SetStateFlags(uint32_t flags) { m_stateFlags = flags; }
    bool IsExecuting() const { return (m_stateFlags & kKernelExecuting) == kKernelExecuting; }
    // The local player may still give orders (the end-turn button mirrors it).
    bool IsOrdering() const { return m_ordering; }
    void SetOrdering(bool on) { m_ordering = on; }
    void SetLocalHasEdge(bool edge) { m_localHasEdge = edge; }

    // --- IKSKernel ---
    CPlayer* GetPlayer(int index) override;
    CPlayer* GetNeutralPlayer() override;
    CPlayer* GetPlayerByEdge(bool edge) override;
    CPlayer* GetLocalPlayer() override;
    CPlayer* GetRemotePlayer() override;
    int GetPlayerIndex(const CPlayer* player) override;
    int GetPlayerRelation(const CPlayer* player) override;
    CRuleTarget* GetWorldTarget() override { return m_worldTarget.get(); }
    CSquareArray* GetBoard() override { return m_board.get(); }
    CBattle* GetBattle() override { return m_battle; }
    // The battle being fought, from its making to its end (the board's rules fight it); null between them.
    void SetBattle(CBattle* battle) { m_battle = battle; }
    CGameAgent* GetGameAgent() override { return m_gameAgent; }
    CSquare* GetSquareAt(CPoint cell, bool asIs) override;
    CPoint ToLocalView(CPoint cell) override;
    CSquare* GetSquareAtLocal(CPoint cell) override;
    void SetLocalIsRed(bool red) override { m_localIndex = red ? 0 : 1; }
    bool IsLocalRed() override { return m_localIndex == 0; }
    int GetLocalPlayerIndex() override { return m_localIndex; }
    bool IsSpellControllerLocal(const CSpell* spell) override;
    bool IsLocalPlayer(const CPlayer* player) override;
    bool LocalHasEdge() override { return m_localHasEdge; }
    bool IsLiveOrders() override { return m_ordersMode == EOrdersMode::Live; }
    bool CanLocalAct() override { return m_ordering && IsLiveOrders(); }
    bool CanCastOn(CSpellTarget* target) override;
    bool CanChangeOrders() override { return m_ordering || !IsExecuting(); }
    bool AreLocalOrdersSent() override { return m_ordersSentFor == m_turn; }
    bool IsWaiting() override;
    // The players give their orders live (not a replayed log).
    bool IsSpellPhase() override { return IsLiveOrders(); }
    void ForgetGroup(CGroup* group) override;
    // Binds the spell to its target, writes the journal, lets the target accept it, activates it and
    // settles it (a summoning, a manifestation or a hero leaves its target again); false when refused.
    bool ExecuteSpell(CSpell* spell, unsigned castFlags, CSpell* source) override;
    // One of the kind joins the local pool, the mana display shows it and the journal records the choice.
    void ChooseMana(int manaKind, CSquare* chooser) override;
    void OweManaChoice(CSquare* square, CPlayer* player) override;

    // --- mana choices (magedlg_mana.cpp) ---
    // The squares whose mana kind the local player is still to choose and has not ordered this turn, in the
    // order owed. Its client asks it once, as the orders phase after the change begins; a question left
    // unanswered may still be answered by a later order.
    std::vector<CSquare*> GetOwedManaChoices();
    // The local player's choice of a mana kind for the square goes with its next orders, and both clients
    // apply it when they carry them out; a later choice for the same square replaces it. False when the kind
    // is none of the six or the square takes no choice of the local player's.
    bool OrderManaChoice(CSquare* square, int manaKind);
    bool IsManaChoiceOwed(const CSquare* square, const CPlayer* player) override;
    void SettleManaChoice(const CSquare* square) override;
    // The choices ordered so far this turn: local-view cells and kinds, in the order given.
    const std::vector<std::pair<CPoint, int>>& GetManaChoiceOrders() const { return m_manaChoiceOrders; }

    // --- turns and orders (magedlg_kernel.cpp) ---
    // Game messages leave through the link (none: they are only handled here).
    void SetGameLink(IGameLink* link) { m_link = link; }
    int GetTurn() const { return m_turn; }
    // Tests and tools that stage a turn without playing the turns before it.
    void SetTurn(int turn) { m_turn = turn; }
    ETurnPhase GetPhase() const { return m_phase; }
    // A game message of this client's own agent or of the opponent's client. Messages that arrive while a
    // turn is carried out wait until it is over.
    void ReceiveGameMessage(const YDStringList& message, bool fromOpponent);
    // The local player's orders of the turn go to both clients as message 20; false when they were sent
    // for this turn already.
    bool SubmitOrders();
    // A game whose opponent is played on this machine: the remote player's orders of the turn are taken as
    // the opponent's message 20; false in any other game.
    bool SubmitOpponentOrders();
    void OnExecuteTurn();
    // The first turn of a game against another player: NewTurn, then the orders phase.
    void StartFirstTurn();
    // The edge goes to the player (none: red), after the players' spells had their say.
    void ApplyEdgePlayer(CPlayer* player);
    // The presenter's edge marker shows who holds the edge now (nothing before the world has its players).
    void ShowEdgeMarker();
    // How many orders named something this world does not have (each is reported out of sync).
    int CountBadOrders() const { return m_badOrders; }
    // The capture time of the spell orders this client sends (tests give a fake clock).
    CSpellBatch& SpellBatch() { return *m_spellBatch; }

    // --- IOrderAgent: the batches rebuild both players' orders of a turn through it ---
    CSquare* SquareAt(CPoint cell, int side) override;
    CGroup* GroupAt(CPoint cell, int side) override;
    CPlayer* PlayerBySide(int side) override;
    void SetTurnMoves(YDNode<CGroup>* local, YDNode<CGroup>* remote) override;
    void SetTurnSpells(CSpellNode* local, CSpellNode* remote) override;
    CSpell* OwnPotent(uint32_t refId) override;
    void BadOrder(const std::string& what) override;

    // --- the local deck, hand and whirlpool: its own client's alone ---
    CLocalCards& Cards() override { return *m_cards; }

    // --- the end of a game ---
    // The result this client sent when a keep fell (40 victory, 41 defeat, 43 draw; 0 none yet), and the one
    // the opponent's client sent.
    int GetGameResult() const { return m_gameResult; }
    int GetOpponentResult() const { return m_opponentResult; }
    // Both results are in and they agree (a victory meets a defeat, a draw a draw): the game is over.
    bool IsGameOver() const;

    // --- game start (magedlg_start.cpp) ---
    // The first turn of a scenario read from its archive: no new turn, the turn's start, then orders.
    void BeginScenario();
    // What reads the next scenario's board into a fresh world (none: scenarios never switch).
    void SetScenarioLoader(IScenarioLoader* loader) { m_scenarioLoader = loader; }
    // The game window asks the neutral player's spells, at every turn's commencement, which scenario board
    // comes next (event 85; "" none), and, when it paints, which overlay picture to draw (event 86; "" none).
    std::string AskScenarioString();
    std::string AskLabelString(CPlayer* player);

    // --- the two-player clock and the wait state (magedlg_clock.cpp) ---
    CTurnClocks& Clocks() { return *m_clocks; }
    // At game start: both sides named and coloured, live when orders are; bound to the challenge's clock
    // when there is one (null: none).
    void SetupClocks(const MV::BChallengeClock* clock);
    // The end-turn action: ends the local orders and submits them.
    void EndTurn();
    // In a game against another client the concession (42) or the draw (43) goes out; else the game is left.
    void ConcedeOrLeave();
    void DrawOrLeave();

    // --- the checksum of a turn (magedlg_checksum.cpp) ---
    // This client's sum of the turn goes to the exchange; only in a game against another client.
    bool SendGameSum();
    CChecksumExchange& Checksums() { return *m_checksums; }

protected:
    // A test's kernel records what is asked of the cards (the hand must be empty).
    void ReplaceCards(std::unique_ptr<CLocalCards> cards) { m_cards = std::move(cards); }

private:
    class CClocksHost_;
    class CChecksumPeer_;

    void ClearWorld_();
    void HandleGameMessage_(const YDStringList& message, bool fromOpponent);
    void TakeOrders_(const YDStringList& message, bool fromOpponent);
    void WriteOrders_(CPlayer* player, int who, bool edge, YDStringList& list);
    void StartExecution_();
    void NumberTrainees_(const std::vector<YDCreature*>& red, const std::vector<YDCreature*>& blue);
    void ForEachFactory_(const std::function<void(CRecruitFactory*)>& visit);
    std::string PlayerPhaseLabel_(CPlayer* player, const char* word);
    void ExecuteTurn_();
    void SpellPhase_();
    void MovementPhase_();
    void CombatPhase_();
    void CleanUpPhase_();
    void NewTurn_();
    void CommencePhase_();
    void StartTurn_();
    bool CheckScenarioSwitch_();
    void StartScenarioTurn_();
    void ScenarioCommence_();
    void ProduceManaAll_();
    void UpdateEdge_(int argument);
    void CheckEndOfGame_();
    void SendGameResult_(int message);
    void TakeGameResult_(int message);
    void ReadyForOrders_();
    void AskOwedManaChoices_();
    bool IsLeaving_() const { return (m_stateFlags & kKernelLeaving) != 0; }
    void ShowCastResult_(CSpellTarget* target, CSpell* spell, unsigned castFlags, bool executed);
    void SettleAfterActivation_(CSpellTarget* target, CSpell* spell);

    CGameContext m_game;
    IKSUI* m_ui = nullptr;
    std::vector<std::unique_ptr<CPlayer>> m_players;
    std::unique_ptr<CRuleTarget> m_worldTarget;
    std::unique_ptr<CSquareArray> m_board;
    std::unique_ptr<CLocalCards> m_cards;
    CBattle* m_battle = nullptr;
    CGameAgent* m_gameAgent = nullptr;
    EPlayMode m_playMode = EPlayMode::Online;
    EOrdersMode m_ordersMode = EOrdersMode::None;
    int m_localIndex = -1;
    bool m_localHasEdge = false;
    bool m_ordering = false;
    uint32_t m_stateFlags = 0;
    IGameLink* m_link = nullptr;
    IScenarioLoader* m_scenarioLoader = nullptr;
    int m_turn = 0;
    ETurnPhase m_phase = ETurnPhase::None;
    int m_badOrders = 0;
    // The turn of the last desync the checksums reported; 0 for none.
    int m_outOfSyncTurn = 0;
    int m_ordersSentFor = -1;
    std::unique_ptr<CMsgGameOrders> m_turnOrders[2]; // local, remote
    std::unique_ptr<CTrainBatch> m_trainBatch;
    std::unique_ptr<CSpellBatch> m_spellBatch;
    std::unique_ptr<CMoveBatch> m_moveBatch;
    std::deque<std::pair<std::unique_ptr<YDStringList>, bool>> m_deferred;
    std::unique_ptr<plat::MessageTarget> m_target;
    std::unique_ptr<CChecksumPeer_> m_checksumPeer;
    std::unique_ptr<CChecksumExchange> m_checksums;
    // The instance counters when the orders phase began: what the local player's training numbered since
    // is numbered again alike on both clients once both players' trainees exist.
    int m_minionsAtOrders = 0;
    int m_spellsAtOrders = 0;
    int m_groupsAtOrders = 0;
    // The mana choices owed, the same on both clients (one per square), and the local player's choices
    // ordered this turn (local-view cells).
    struct SOwedManaChoice_ {
        const CSquare* square = nullptr;
        const CPlayer* player = nullptr;
        bool asked = false;
    };
    std::vector<SOwedManaChoice_> m_owedManaChoices;
    std::vector<std::pair<CPoint, int>> m_manaChoiceOrders;
    int m_gameResult = 0;
    int m_opponentResult = 0;
    // The clocks and the wait state.
    std::unique_ptr<CClocksHost_> m_clocksHost;
    std::unique_ptr<CTurnClocks> m_clocks;
};
