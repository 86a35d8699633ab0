// CMageDlg: the game kernel. It owns the world of one game (the board, the three players, the world
// target) and the game's context, carries spells out, and offers the world to everything else through its
// IKSKernel face. It runs without a window: the game screen presents it through IKSUI, and so does the
// headless presenter of the tests, the log viewer and computer-versus-computer games.
//
// Some operations of the face belong to the parts of the kernel that are built on top of this one (the
// game start); they stay pure here. The kernel owns the things of a game that stand on their own: the local
// deck, hand and whirlpool (CLocalCards, its own client's alone) and the turn (CTurn: the orders of both
// players in, the phases out, with the two clocks and the checksum exchange).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/world/local_cards.h"
#include "kestrane/world/turn.h"
#include "kestrane/world/turn_phase.h"

class CDeck;
class CHand;
class CWhirlpool;
class IArrivalRules;
class IGameLink;
class IScenarioLoader;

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

class CMageDlg : public IKSKernel {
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
    bool CanLocalAct() override;
    bool CanCastOn(CSpellTarget* target) override;
    bool CanChangeOrders() override;
    bool AreLocalOrdersSent() override;
    bool IsWaiting() override;
    // The players give their orders live (not a replayed log).
    bool IsSpellPhase() override { return IsLiveOrders(); }
    void ForgetGroup(CGroup* group) override;
    // Binds the spell to its target, writes the journal, lets the target accept it, activates it and
    // settles it (a summoning, a manifestation or a hero leaves its target again); false when refused.
    bool ExecuteSpell(CSpell* spell, unsigned castFlags, CSpell* source) override;
    // One of the kind joins the local pool, the mana display shows it and the journal records the choice.
    void ChooseMana(int manaKind, CSquare* chooser) override;
    // The turn notes the choices owed with the orders.
    void OweManaChoice(CSquare* square, CPlayer* player) override;
    void SettleManaChoice(const CSquare* square) override;

    // --- the turn (turn.cpp): orders in, phases out ---
    CTurn& Turn() { return *m_turn; }
    // Game messages leave through the link (none: they are only handled here).
    void SetGameLink(IGameLink* link) { m_link = link; }
    IGameLink* GameLink() const { return m_link; }
    // The edge goes to the player (none: red), after the players' spells had their say.
    void ApplyEdgePlayer(CPlayer* player);
    // The presenter's edge marker shows who holds the edge now (nothing before the world has its players).
    void ShowEdgeMarker();

    // --- the local deck, hand and whirlpool: its own client's alone ---
    CLocalCards& Cards() override { return *m_cards; }

    // --- game start (magedlg_start.cpp) ---
    // What reads the next scenario's board into a fresh world (none: scenarios never switch).
    void SetScenarioLoader(IScenarioLoader* loader) { m_scenarioLoader = loader; }
    IScenarioLoader* ScenarioLoader() const { return m_scenarioLoader; }
    // The game window asks the neutral player's spells, at every turn's commencement, which scenario board
    // comes next (event 85; "" none), and, when it paints, which overlay picture to draw (event 86; "" none).
    std::string AskScenarioString();
    std::string AskLabelString(CPlayer* player);

protected:
    // A test's kernel records what is asked of the cards (the hand must be empty).
    void ReplaceCards(std::unique_ptr<CLocalCards> cards) { m_cards = std::move(cards); }

private:
    void ClearWorld_();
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
    uint32_t m_stateFlags = 0;
    IGameLink* m_link = nullptr;
    IScenarioLoader* m_scenarioLoader = nullptr;
    std::unique_ptr<CTurn> m_turn;
};
