// CPlayer: one side of the game (0 red, 1 blue, 2 the neutral side that owns the towns nobody took). It
// anchors everything a side has in play: its house and mana pool, the squares of its structures, its
// groups, the groups and spells that left play this turn, the spells attached to the player itself, and
// it raises the events that reach those spells.
//
// The player stands with the entities it holds; its part of the turn's passes (movement, combat, the
// groups' animation) is defined in the world, above it. The operations that spells call on a player are
// virtual: the spell library sits below and reaches the player through them without linking it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/entities/train_orders.h"
#include "kestrane/spells/_interface/game_fwd.h"
#include "orbhold/scost/checked.h"
#include "platform/core/archive.h"
#include "yd/ydnode/ydnode.h"

class COrders;

class CPlayer : public plat::Serializable {
public:
    static constexpr const char* kClassName = "CPlayer";

    CPlayer(CGameContext& game, int index = 2);
    // The groups and structure squares must have been cleared first.
    ~CPlayer() override;
    CPlayer(const CPlayer&) = delete;
    CPlayer& operator=(const CPlayer&) = delete;

    const char* ClassName() const override { return kClassName; }
    // The colour flag (1 for red) and the player's spell list; loading re-creates and binds every spell,
    // and the index becomes 0 for red, 1 otherwise (the caller puts the neutral player back to 2).
    void Serialize(plat::Archive& ar) override;

    CGameContext& Game() const { return m_game; }
    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    int GetIndex() const { return m_index; }
    void SetIndex(int index) { m_index = index; }
    int GetHouse() const { return m_house; }
    // The house bit of the nation of the player's novices and recruits.
    int GetNation() const { return m_houseMask; }
    int GetHouseMask() const { return m_houseMask; }
    void SetHouse(int house);
    CCheckedSpellCost& GetManaPool() { return m_manaPool; }
    CSpellNode* GetSpellNode() const { return m_spells; }
    CSpellNode* GetDefunctSpells() const { return m_defunctSpells; }
    YDNode<CGroup>* GetGroups() const { return m_groups; }
    // The groups as they stand now, for a pass that may add or remove groups while it walks them.
    std::vector<CGroup*> SnapshotGroups() const;
    YDNode<CGroup>* GetDeadGroups() const { return m_deadGroups; }
    YDNode<CSquare>* GetStructureSquares() const { return m_structureSquares; }
    // The first structure square whose structure is a keep.
    CRecruitFactory* GetKeep() const;

    // The claim on the edge: +1 for each structure gained, -1 for each lost; the kernel takes it each turn.
    void AddEdgeClaim(int amount) { m_edgeClaim += amount; }
    int TakeEdgeClaim();
    bool HasEdge() const;

    // --- lists ---
    virtual void AddSquare(CSquare* square);
    virtual void RemoveSquare(CSquare* square);
    virtual void AddGroup(CGroup* group);
    bool OwnsGroup(const CGroup* group) const { return group && m_groups && m_groups->Contains(group); }
    bool HasDeadGroup(const CGroup* group) const {
        return group && m_deadGroups && m_deadGroups->Contains(group);
    }
    // Drops the group from the player's groups.
    void ForgetGroup(CGroup* group);
    // A dead group of the player keeps the minion that left the board.
    virtual void AddDeadMinion(YDCreature* minion);
    virtual void AddDeadGroup(CGroup* group);
    // Detaches the spell from its target; it is kept until the clean-up.
    virtual void AddDefunctSpell(CSpell* spell);
    // Deletes the dead groups and the defunct spells of the turn.
    void PurgeDead();

    // --- the player's spells ---
    void AddSpell(CSpell* spell);
    // Moves the spells' live nodes to the end of the list, in the given order.
    void MoveSpellsToEnd(const std::vector<CSpell*>& spells);
    // Marks the spell's node removed and deactivates the spell; false when absent or marked already.
    virtual bool RemoveSpell(CSpell* spell);
    // Deletes the removed nodes (their spells leave their targets first); how many went.
    int PurgeRemovedSpells();
    // Unlinks and deletes the spell's node; false when there is none.
    virtual bool DetachSpell(CSpell* spell);

    // --- tearing a game down ---
    bool ClearSpells();
    bool ClearGroups();
    bool ClearFactories();

    // --- events delivered to the player's spells (no publisher, no parent) ---
    int HandleEvent(SEvent* event);
    int RaiseEvent(int event);
    int RaiseSpellEvent(int event, CSpell* spell);
    int RaiseSpellListEvent(int event, CSpell* spell, CStringList* reasons);
    void RaiseStringEvent(int event, std::string* text);
    void RaiseIntEvent(int event, int* value);
    virtual void RaiseCostEvent(CSpell* spell, CSpellCost* cost);
    void RaiseManaEvent(int event, CPlayer* player, int* amount, int manaKind);

    // --- mana ---
    // The structures' production of one kind, altered by the edge player's spells, then the other's.
    int GetManaIncome(int manaKind);
    // The pool becomes the turn's income (what was not spent is lost).
    void ProduceMana();
    // A change that would take the pool below 0 while orders may still change takes back the last potent
    // paid with that kind first; while they may not, it is dropped.
    virtual void AddMana(int manaKind, int delta);
    CSpellCost GetAvailableMana() const;
    bool CanAffordSpell(CSpell* spell);
    void PaySpell(CSpell* spell);
    void RefundSpell(CSpell* spell);

    // --- orders: the recruits the player trained this turn, its potents and its groups' moves ---
    STrainOrders& GetTrainingOrders();
    STrainOrders& GetTrainOrders() { return GetTrainingOrders(); }
    bool AddTrainee(YDCreature* recruit);
    int RemoveTrainee(YDCreature* recruit);
    // The structures train through these.
    virtual bool AddTrainOrder(YDCreature* recruit);
    virtual void RemoveTrainOrder(YDCreature* recruit);
    CSpellNode* GetPotentOrders() const;
    void SetPotentOrders(CSpellNode* head);
    bool AddPotentOrder(CSpell* spell);
    bool CancelPotentOrder(CSpell* spell);
    YDNode<CGroup>* GetMoveOrders() const;
    // Replaces the list of groups with a move order and deletes the old one.
    void SetMoveOrders(YDNode<CGroup>* head);
    bool HasMoveOrder(const CGroup* group) const;
    // The group goes to the end of the list; a stationary move is no order unless the group moves under an
    // automatic controller. Whether the group now has an order.
    virtual bool AddMoveOrder(CGroup* group);
    virtual void RemoveMoveOrder(CGroup* group);
    // A battle hands its surviving groups over and then resets the list (null: empty).
    virtual void ResetMoveList(YDNode<CGroup>* head) { SetMoveOrders(head); }

    // --- the player's part of a turn ---
    void BeginTurn();
    void KillExhaustedMinions();
    void SpreadGroupInfections();
    void UpdateGroupControllers();
    // Movement and combat (world/player_turn.cpp: they ask the world's turn rules); halt answers true when
    // the turn must stop, and so do these then.
    using Halt = std::function<bool()>;
    // The computer groups plan their steps; every group with a move order starts it.
    bool PlanMoves(const Halt& halt);
    // The groups whose minions want another move after the first (their spells plan it) start it.
    bool PlanPostMoves(const Halt& halt);
    // The squares of the moving groups settle their arrivals, pass after pass, until all are settled.
    bool ExecuteMoves(const Halt& halt);
    // Each group of the player fights its hostile neighbours.
    bool FightBattles(const Halt& halt);
    bool FightBattlesOf(CGroup* group, const Halt& halt);
    // One step of the group's animation, or of each of the player's groups' (null); the screen's
    // group-animation timer calls it (world/group_animation.cpp). Always true.
    bool AdvanceGroupAnimations(CGroup* group);
    // The group's animation, or that of each group with a move order (null), is played to its end at once.
    void FinishGroupAnimation(CGroup* group);
    // What the player's groups play on the screen: 1 a battle's strips, 0 a walk.
    void SetAnimationMark(int mark) { m_animationMark = mark; }
    int GetAnimationMark() const { return m_animationMark; }

    // What the player has ordered for the coming turn.
    COrders& GetOrders() { return *m_orders; }

private:
    void TraceSpell_(const char* mark, const CSpellNode* node, const CSpell* spell) const;
    // Every group with a move order starts its move (or bounces, or drops a move it cannot start).
    // ordered: the moves are the players' orders of the turn (the first pass), whose failures are told.
    bool StartOrderedMoves_(const Halt& halt, bool ordered);
    void MarkOrderedMove_(CGroup* group);

    CGameContext& m_game;
    std::string m_name;
    int m_index;
    int m_house = 0;
    int m_houseMask = 0;
    CCheckedSpellCost m_manaPool;
    YDNode<CSquare>* m_structureSquares = nullptr;
    YDNode<CGroup>* m_groups = nullptr;
    YDNode<CGroup>* m_deadGroups = nullptr;
    CSpellNode* m_spells = nullptr;
    CSpellNode* m_defunctSpells = nullptr;
    int m_edgeClaim = 0;
    int m_animationMark = 0;
    std::unique_ptr<COrders> m_orders;
};

// The game of a spell made for the player (null for none).
inline CGameContext* GameOf(CPlayer* player) {
    return player ? &player->Game() : nullptr;
}
