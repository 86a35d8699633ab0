// CMageDlg: the game kernel. It owns the world of one game (the board, the three players, the world
// target) and the game's context, carries spells out, and offers the world to everything else through its
// IKSKernel face. It runs without a window: the game screen presents it through IKSUI, and so does the
// headless presenter of the tests, the log viewer and computer-versus-computer games.
//
// Some operations of the face belong to the parts of the kernel that are built on top of this one (the
// game start, the turn's orders); they stay pure here. The local deck and hand are the kernel's own: both
// exist on their own client only.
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

class CDeck;
class CHand;
class CWhirlpool;
class IArrivalRules;
template <class T> class YDNode;
class IGameLink;
class IScenarioLoader;
class YDStringList;
class SGameSum_;
class CMsgGameOrders;
class CTrainBatch;
class CSpellBatch;
class CMoveBatch;
class ITwoClock;
class IWaitState;
class IClockText;
class CHeadlessTwoClock;
class CKernelClockHost_;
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

    int GetPlayMode() const { return m_playMode; }
    void SetPlayMode(int mode);
    int GetOrdersMode() const { return m_ordersMode; }
    void SetOrdersMode(int mode) { m_ordersMode = mode; }
    uint32_t GetStateFlags() const { return m_stateFlags; }
    void SetStateFlags(uint32_t flags) { m_stateFlags = flags; }
    bool IsExecuting() const { return (m_stateFlags & kKernelExecuting) == kKernelExecuting; }
    void SetWaitState(int state) { m_waitState = state; }
    int GetWaitState() const { return m_waitState; }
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
    CWhirlpool* GetWhirlpool() override;
    CRuleTarget* GetWorldTarget() override { return m_worldTarget.get(); }
    CSquareArray* GetBoard() override { return m_board.get(); }
    CBattle* GetBattle() override { return m_battle; }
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
    bool IsLiveOrders() override { return m_ordersMode == 1; }
    bool CanLocalAct() override { return m_ordering && IsLiveOrders(); }
    bool CanCastOn(CSpellTarget* target) override;
    bool CanChangeOrders() override { return m_ordering || !IsExecuting(); }
    bool AreLocalOrdersSent() override { return m_ordersSentFor == m_turn; }
    bool IsWaiting() override { return m_waitState > 0; }
    // The players give their orders live (not a replayed log).
    bool IsSpellPhase() override { return IsLiveOrders(); }
    void ForgetGroup(CGroup* group) override;
    // Binds the spell to its target, writes the journal, lets the target accept it, activates it and
    // settles it (a summoning, a manifestation or a hero leaves its target again); false when refused.
    bool ExecuteSpell(CSpell* spell, unsigned castFlags, CSpell* source) override;

    // --- turns and orders (magedlg_kernel.cpp) ---
    // Game messages leave through the link (none: they are only handled here).
    void SetGameLink(IGameLink* link) { m_link = link; }
    int GetTurn() const { return m_turn; }
    // Tests and tools that stage a turn without playing the turns before it.
    void SetTurn(int turn) { m_turn = turn; }
    // -1 none, 0 turn finished, 1 new turn, 2 orders, 3 spells, 4 movement, 5 combat, 6 all combat over.
    int GetPhase() const { return m_phase; }
    // A game message of this client's own agent or of the opponent's client. Messages that arrive while a
    // turn is carried out wait until it is over.
    void ReceiveGameMessage(const YDStringList& message, bool fromOpponent);
    // The local player's orders of the turn go to both clients as message 20; false when they were sent
    // for this turn already.
    bool SubmitOrders();
    // A game whose opponent is played on this machine (play mode 1): the remote player's orders of the turn
    // are taken as the opponent's message 20; false in any other game.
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
    // At the start of every turn the local deck moves its draw-next pile onto its main pile and the hand,
    // while its refill mode is on, draws until it is full or the deck is empty.
    virtual void RefillHand();

    // --- the local deck and hand (magedlg_cards.cpp) ---
    CDeck& GetDeck() { return *m_deck; }
    CHand& GetHand() { return *m_hand; }
    bool GetHandMode() const { return m_handRefill; }
    // The card dropped on the whirlpool: discarded when the turn's spells are carried out (one a turn; a
    // later choice replaces it). False when the card is not in the hand or the local player cannot act.
    bool SetDiscardCard(CSpell* card);
    // The whirlpool's question: false while the local player cannot act or a card already lies in the
    // whirlpool, or when a player's spell refuses (its first reason given back).
    bool CanDiscard(CSpell* card, std::string* reason);
    // The card the whirlpool took: the turn's discard choice and the hand's active spell (so that the drop
    // publishes it without paying for it or making it an order); the group bar shows the whirlpool. A card
    // not in the hand is left alone.
    void PutInWhirlpool(CSpell* card);
    void PeekDeck(std::vector<int>& cardIds, int n) override;
    // Option 1 deals the cards shuffled.
    void SetupDeck(int house, const std::vector<SCardRef>& cards, int option) override;
    int RandomDeckPosition() override;
    void PushCardOnDeck(int cardId, int house) override;
    void AppendCardToDeck(SCardRef card) override;
    void InsertCardInDeck(int cardId, int house, int position) override;
    // Option 1: the cards whose cost is of one mana kind come first; any other option keeps the order.
    void PartitionDeck(int option) override;
    SCardRef DrawFromDeck() override;
    void SetHandMode(bool refill) override { m_handRefill = refill; }
    CSpell* GetHandActiveSpell() override { return m_handActive; }
    void SetHandActiveSpell(CSpell* spell) { m_handActive = spell; }
    std::pair<SCardRef, const CSpellCost*> GetHandPending() override;
    bool IsHandEmpty() override;
    int HandIndexOf(const CSpell* spell) override;
    void GetHandCards(std::vector<int>& cardIds, int n) override;
    bool ClearHand(CPlayer* player) override;
    CSpell* AddCardToHand(CPlayer* player, int cardId, int target) override;
    // A potent cast from the hand (its target bound already) joins the local player's potent orders and its
    // controller pays its current cost; taking it back leaves the orders with a refund. The hand's active
    // spell is neither paid nor refunded: taking it back gives it back to the hand. Both mark the card's
    // published state. False when the orders refuse (already there, or not there).
    bool CastPotent(CSpell* spell) override;
    bool UncastPotent(CSpell* spell) override;
    // A mana kind runs short while orders may change: the local player's last potent that costs any of that
    // kind is taken back (sound 2). False when no potent costs it.
    bool UncastLastPotentOfMana(int manaKind) override;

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
    // The clocks the kernel drives: the screen's clock texts when it attached them, else its own.
    ITwoClock& GetTwoClock() { return *m_clock; }
    // What the kernel's own clocks call back (the screen's clock texts call the screen).
    IClockText& GetClockHost();
    // The screen's clock texts and popups stand in for the kernel's own; nulls give the kernel's back.
    void AttachClockScreen(ITwoClock* clock, IWaitState* wait);
    // At game start: both sides named and coloured, live when orders are; bound to the challenge's clock
    // when there is one (null: none).
    void SetupClocks(const MV::BChallengeClock* clock);
    void StartLocalClock();
    // The clock messages: 23 sets a side's time; 24 also stops its clock and settles who waits for whom
    // (waiting: the other side's 24 of the turn has not come yet); 25 runs or halts it.
    void SetClock(int side, int time);
    void SetClockAndWait(int side, int time, bool waiting);
    void RunClock(int side, int time, int code);
    // The level of urgency: the screen's popups, or the kernel's own handling.
    void ChangeWaitState(int level);
    void WaitChange(int code, const std::string& text);
    // Message 25 with the local clock's time.
    void NotifyWait(int code, const std::string& text);
    // The end-turn action: ends the local orders and submits them.
    void EndTurn();
    // In a game against another client the concession (42) or the draw (43) goes out; else the game is left.
    void ConcedeOrLeave();
    void DrawOrLeave();
    // A tick of the clocks (the screen's clock timer, a test's fake clock).
    int TickClocks();

    // --- the checksum of a turn (magedlg_checksum.cpp) ---
    bool SendGameSum();
    // Compares the two texts of one component of a turn's checksum, with that turn's own sum; summary: which
    // of this side's summaries the turn's was (1 for the first).
    void CompareChecksums(int summary, int component, const std::string& local, const std::string& remote);
    bool HasGameSum() const { return !m_gameSums.empty(); }
    // Checksum texts still waiting for the other side's text of the same turn and component.
    size_t CountWaitingChecksums() const { return m_sumTexts.size(); }

private:
    void ClearWorld_();
    void MakeLocalCards_();
    void TakePotentsFromHand_();
    void DiscardChosenCard_();
    void HandleGameMessage_(const YDStringList& message, bool fromOpponent);
    void TakeOrders_(const YDStringList& message, bool fromOpponent);
    void WriteOrders_(CPlayer* player, int who, bool edge, YDStringList& list);
    void StartExecution_();
    void NumberTrainees_(const std::vector<YDCreature*>& red, const std::vector<YDCreature*>& blue);
    void SendChecksum_(int component, const std::string& text);
    void TakeChecksum_(const YDStringList& message, bool fromOpponent);
    int OldestSummary_() const;
    void DropOldChecksums_();
    void FinishGameSum_(int summary, bool reported);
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
    void ClockAtTurnStart_();
    void ClockAtOrders_();
    void TakeClockMessage_(const YDStringList& message, int side);
    void SendClockMessage_(const YDStringList& message);
    void MakeClocks_();
    bool IsLeaving_() const { return (m_stateFlags & kKernelLeaving) != 0; }
    void ShowCastResult_(CSpellTarget* target, CSpell* spell, unsigned castFlags, bool executed);
    void SettleAfterActivation_(CSpellTarget* target, CSpell* spell);

    CGameContext m_game;
    IKSUI* m_ui = nullptr;
    std::vector<std::unique_ptr<CPlayer>> m_players;
    std::unique_ptr<CRuleTarget> m_worldTarget;
    std::unique_ptr<CSquareArray> m_board;
    // The discard target; it asks the kernel through its own face.
    std::unique_ptr<IWhirlpool> m_whirlpoolHost;
    std::unique_ptr<CWhirlpool> m_whirlpool;
    CBattle* m_battle = nullptr;
    CGameAgent* m_gameAgent = nullptr;
    int m_playMode = 2;
    int m_ordersMode = 0;
    int m_localIndex = -1;
    bool m_localHasEdge = false;
    bool m_ordering = false;
    uint32_t m_stateFlags = 0;
    int m_waitState = 0;
    IGameLink* m_link = nullptr;
    IScenarioLoader* m_scenarioLoader = nullptr;
    int m_turn = 0;
    int m_phase = -1;
    int m_badOrders = 0;
    int m_ordersSentFor = -1;
    std::unique_ptr<CMsgGameOrders> m_turnOrders[2]; // local, remote
    std::unique_ptr<CTrainBatch> m_trainBatch;
    std::unique_ptr<CSpellBatch> m_spellBatch;
    std::unique_ptr<CMoveBatch> m_moveBatch;
    std::deque<std::pair<std::unique_ptr<YDStringList>, bool>> m_deferred;
    std::unique_ptr<plat::MessageTarget> m_target;
    // The checksum texts carry no turn: the n-th summary of one side is that of the same turn as the n-th
    // of the other, and a component text belongs to the summary its side sent last (each side's checksum
    // texts come in the order sent, though they may overtake its orders). So the sums of the last few
    // turns and the texts waiting for their partner are kept by summary number (and component): a reply
    // that comes after the next turn began still meets the text and the sum of its own turn.
    struct SSumTexts {
        std::string text[2]; // local, remote
        bool have[2] = {false, false};
    };
    struct STurnSum {
        int turn = 0;
        std::unique_ptr<SGameSum_> sum;
    };
    std::map<int, STurnSum> m_gameSums;
    std::map<std::pair<int, int>, SSumTexts> m_sumTexts;
    int m_sumsMade = 0;
    int m_sumsTaken[2] = {0, 0}; // per side (local, remote), the summaries handled
    // The instance counters when the orders phase began: what the local player's training numbered since
    // is numbered again alike on both clients once both players' trainees exist.
    int m_minionsAtOrders = 0;
    int m_spellsAtOrders = 0;
    int m_groupsAtOrders = 0;
    // The local deck and hand; the hand draws through its host, which is this kernel's IHand face.
    std::unique_ptr<CDeck> m_deck;
    std::unique_ptr<IHand> m_handHost;
    std::unique_ptr<CHand> m_hand;
    bool m_handRefill = true;
    int m_gameResult = 0;
    int m_opponentResult = 0;
    CSpell* m_handActive = nullptr;
    std::unique_ptr<CSpellCost> m_pendingCost;
    // The clocks: the kernel's own host, clocks and wait handling, and those in use.
    std::unique_ptr<CKernelClockHost_> m_clockHost;
    std::unique_ptr<CHeadlessTwoClock> m_ownClock;
    ITwoClock* m_clock = nullptr;
    IWaitState* m_wait = nullptr;
    // Whose message 24 of the turn came already (local, remote).
    int m_atOrdersTurn = -1;
    bool m_atOrdersSeen[2] = {false, false};
};
