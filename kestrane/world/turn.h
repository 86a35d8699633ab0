// CTurn: the turns of one game, owned by the kernel. Orders go in, phases come out.
//
// How a turn is scheduled. Every turn begins with its orders phase (ETurnPhase::Orders): each player gives
// orders on its own client. A side's orders of the turn reach the turn as one message 20 from an order
// source (IOrderSource below): the local player's live orders (written from its orders when it ends the
// turn, sent to the opponent through the game link and taken here as sent), the opponent's from the game
// link, both sides' from a log being replayed, or the remote side's written on this machine for the
// computer or the trainer. Orders for another turn, or a second set for the same side, are refused. The
// turn runs once both sides' orders of it are in, on both clients alike: the orders are rebuilt in one
// order (training, then spells, then moves; the recruits numbered red's first), and the phases are posted
// to the event loop (message 1531), so that the handler that brought the last orders returns first. Game
// messages that arrive while a turn runs wait and are handled in the order they came once it is over; only
// the clock readings pass at once, as they never touch the world.
//
// The phases, each through every player in turn order (the edge player, the other, the neutral one):
// Spells (the local discard, then every player's spell orders carried out), Movement (moves planned and
// made, then the post moves, then infections spread), Combat (unless a spell calls the battles off, every
// pair of hostile groups fights to its end), CombatOver (defunct spells and dead groups collected). Then the
// next turn commences (Commence: its number, its events, a scenario board that replaces this one, the hand
// refilled, mana produced, the edge decided, the end of the game checked) and finishes (TurnFinished): in a
// game against another client this client's checksum of the board goes out. The orders phase begins again.
//
// Checksums are compared as they arrive, not at a set point: the n-th summary of one side belongs to the
// same turn as the n-th of the other (CChecksumExchange), so a reply that comes after the next turn began
// still meets the sum of its own turn. A component that differs is reported out of sync; a desync reported
// again the next turn, or orders that name what this world does not have, end a game that a link runs.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/world/checksum_exchange.h"
#include "kestrane/world/turn_clocks.h"
#include "kestrane/world/turn_phase.h"

class CMageDlg;
class CTurn;
class IGameLink;
class YDStringList;
class CMsgGameOrders;
class CTrainBatch;
class CSpellBatch;
class CMoveBatch;
class CRecruitFactory;
namespace plat {
class MessageTarget;
}

// Where one side's orders of a turn come from. The turn takes them alike whatever their source.
class IOrderSource {
public:
    virtual ~IOrderSource() = default;
    // Hands the side's orders to the turn; false when the turn took none.
    virtual bool HandIn(CTurn& turn) = 0;
};

// The local player's orders as it gave them on this client.
class CLiveOrders final : public IOrderSource {
public:
    bool HandIn(CTurn& turn) override;
};

// The remote player's orders written on this machine (a game against the computer or the trainer).
class CComputerOrders final : public IOrderSource {
public:
    bool HandIn(CTurn& turn) override;
};

// A message 20 as it came: the opponent's from the game link, or either side's from a log.
class CMessageOrders final : public IOrderSource {
public:
    CMessageOrders(const YDStringList& message, bool fromOpponent)
        : m_message(message), m_fromOpponent(fromOpponent) {}
    bool HandIn(CTurn& turn) override;

private:
    const YDStringList& m_message;
    bool m_fromOpponent;
};

class CTurn final : public IOrderAgent, public ITurnClocksHost, public IChecksumPeer {
public:
    explicit CTurn(CMageDlg& kernel);
    ~CTurn() override;
    CTurn(const CTurn&) = delete;
    CTurn& operator=(const CTurn&) = delete;

    // A fresh world: no result yet, no mana choice owed or ordered.
    void NewWorld();
    // The world goes: no mana choice is owed or ordered.
    void ForgetManaChoices();

    int Number() const { return m_number; }
    // Tests and tools that stage a turn without playing the turns before it.
    void SetNumber(int turn) { m_number = turn; }
    ETurnPhase Phase() const { return m_phase; }
    // The local player may still give orders (the end-turn button mirrors it).
    bool IsOrdering() override { return m_ordering; }
    void SetOrdering(bool on) { m_ordering = on; }
    // The local player's orders of this turn have gone to both clients.
    bool AreLocalOrdersSent() const { return m_ordersSentFor == m_number; }

    // --- orders in ---
    // A game message of this client's own agent or of the opponent's client. Messages that arrive while a
    // turn is carried out wait until it is over.
    void Receive(const YDStringList& message, bool fromOpponent);
    // The local player's orders of the turn go to both clients as message 20; false when they were sent
    // for this turn already.
    bool SubmitOrders();
    // A game whose opponent is played on this machine: the remote player's orders of the turn are taken as
    // the opponent's message 20; false in any other game.
    bool SubmitOpponentOrders();
    // How many orders named something this world does not have (each is reported out of sync).
    int CountBadOrders() const { return m_badOrders; }
    // The capture time of the spell orders this client sends (tests give a fake clock).
    CSpellBatch& SpellBatch() { return *m_spellBatch; }

    // --- phases out ---
    // The posted execution: the phases, then the next turn and what waited meanwhile.
    void OnExecute();
    // The first turn of a game against another player: the next turn, then the orders phase.
    void StartFirst();
    // The first turn of a scenario read from its archive: no new turn, the turn's start, then orders.
    void BeginScenario();

    // --- mana choices ---
    // The squares whose mana kind the local player is still to choose and has not ordered this turn, in the
    // order owed. Its client asks it once, as the orders phase after the change begins; a question left
    // unanswered may still be answered by a later order.
    std::vector<CSquare*> OwedManaChoices();
    // The local player's choice of a mana kind for the square goes with its next orders, and both clients
    // apply it when they carry them out; a later choice for the same square replaces it. False when the kind
    // is none of the six or the square takes no choice of the local player's.
    bool OrderManaChoice(CSquare* square, int manaKind);
    void OweManaChoice(CSquare* square, CPlayer* player);
    // The choices ordered so far this turn: local-view cells and kinds, in the order given.
    const std::vector<std::pair<CPoint, int>>& ManaChoiceOrders() const { return m_manaChoiceOrders; }

    // --- the clocks, the end of the game, the checksums ---
    CTurnClocks& Clocks() { return *m_clocks; }
    // At game start: both sides named and coloured, live when orders are; bound to the challenge's clock
    // when there is one (null: none).
    void SetupClocks(const MV::BChallengeClock* clock);
    // The end-turn action: ends the local orders and submits them.
    void EndTurn() override;
    // In a game against another client the concession (42) or the draw (43) goes out; else the game is left.
    void ConcedeOrLeave() override;
    void DrawOrLeave() override;
    // The result this client sent when a keep fell (40 victory, 41 defeat, 43 draw; 0 none yet), and the one
    // the opponent's client sent.
    int GetGameResult() const { return m_gameResult; }
    int GetOpponentResult() const { return m_opponentResult; }
    // Both results are in and they agree (a victory meets a defeat, a draw a draw): the game is over.
    bool IsGameOver() const;
    CChecksumExchange& Checksums() { return *m_checksums; }
    // This client's sum of the turn goes to the exchange; only in a game against another client.
    void SendGameSum();

    // --- IOrderAgent: the batches rebuild both players' orders of a turn through it ---
    CSquare* SquareAt(CPoint cell, int side) override;
    CGroup* GroupAt(CPoint cell, int side) override;
    CPlayer* PlayerBySide(int side) override;
    void SetTurnMoves(YDNode<CGroup>* local, YDNode<CGroup>* remote) override;
    void SetTurnSpells(CSpellNode* local, CSpellNode* remote) override;
    CSpell* OwnPotent(uint32_t refId) override;
    void BadOrder(const std::string& what) override;
    bool IsManaChoiceOwed(const CSquare* square, const CPlayer* player) override;
    void SettleManaChoice(const CSquare* square) override;

    // --- ITurnClocksHost ---
    int ClockTurn() override { return m_number; }
    int ClockMapKind() override;
    void SendClockMessage(const YDStringList& message) override;

    // --- IChecksumPeer ---
    void SendChecksumText(int component, const std::string& text) override;
    void ShowChecksumError(const std::string& text) override;
    void ReportOutOfSync(const std::string& cause) override;
    void ChecksumDone() override;

private:
    void Handle_(const YDStringList& message, bool fromOpponent);
    void TakeOrders_(const YDStringList& message, bool fromOpponent);
    void WriteOrders_(CPlayer* player, int who, bool edge, YDStringList& list);
    void StartExecution_();
    void NumberTrainees_(const std::vector<YDCreature*>& red, const std::vector<YDCreature*>& blue);
    void ForEachFactory_(const std::function<void(CRecruitFactory*)>& visit);
    std::string PlayerPhaseLabel_(CPlayer* player, const char* word);
    void Execute_();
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
    bool IsLeaving_() const;

    CMageDlg& m_kernel;
    int m_number = 0;
    ETurnPhase m_phase = ETurnPhase::None;
    bool m_ordering = false;
    int m_ordersSentFor = -1;
    int m_badOrders = 0;
    // The turn of the last desync the checksums reported; 0 for none.
    int m_outOfSyncTurn = 0;
    std::unique_ptr<CMsgGameOrders> m_turnOrders[2]; // local, remote
    std::unique_ptr<CTrainBatch> m_trainBatch;
    std::unique_ptr<CSpellBatch> m_spellBatch;
    std::unique_ptr<CMoveBatch> m_moveBatch;
    std::deque<std::pair<std::unique_ptr<YDStringList>, bool>> m_deferred;
    std::unique_ptr<plat::MessageTarget> m_target;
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
    std::unique_ptr<CTurnClocks> m_clocks;
    std::unique_ptr<CChecksumExchange> m_checksums;
};
