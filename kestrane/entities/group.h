// CGroup: one to eight minions of one owner that stand on one square, move together, fight as one side
// and receive group spells together. The group keeps only the head of its minions' list (the list runs
// through the minions); its controller is always its first minion's. CDeadGroup is the inert group that
// keeps a minion which left the board.
//
// A group holds no spells of its own: a spell cast on it is checked against it and then lives on its
// minions (copies of an infectious spell on each), and an event raised on it is delivered to each living
// minion in turn.
#pragma once

#include <iosfwd>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "kestrane/entities/group_move.h"
#include "kestrane/spells/_base/spell_target.h"
#include "mirovane/mvdata/game_constants.h"
#include "mirovane/mvutilities/randomizer.h"
#include "platform/core/geometry.h"
#include "yd/ydnode/ydnode.h"

class YDCreature;

// How a computer-controlled group moves (the values come from the monster definitions).
struct MoveDescript {
    CSquare* m_target = nullptr;
    int m_spare = -1;
    int m_moveRange = 1;
    int m_preyKinds = 0;
    int m_hostility = 0;
    int m_largestPrey = 0;
    int m_priorityRule = 9;
    int m_huntRange = 0;
    int m_huntStyle = 0;
};

// The most living minions of one group.
inline constexpr int kMaxGroupSize = MaxGroupSize();

// A monster-summoning spell puts this marker helper on its monsters so that their groups may merge.
inline constexpr int kMergeMarkerHelper = 4244;

class CGroup : public CSpellTarget, public MV::IInstanceIndex {
public:
    static constexpr const char* kClassName = "CGroup";

    // Read back from an archive (the square that reads it places it).
    CGroup();
    CGroup(CPlayer* player, CSquare* square);
    // A computer-controlled group (summoned monsters).
    CGroup(CPlayer* player, CSquare* square, const MoveDescript& descript, int seed, CSquare* target);
    ~CGroup() override;

    const char* ClassName() const override { return kClassName; }
    // Owner, controller, the minions, the bot flag and the sprite's facing.
    void Serialize(plat::Archive& ar) override;

    // The instance number of the group's own generator (0 without one).
    int GetIndex() const override;
    // Groups are numbered by their generator: giving a number is a slip.
    void SetIndex(int index) override;
    // Gives the group another instance number (both clients number a turn's new groups alike).
    void Renumber(int number);
    YDRandomizer* GetRandomizer() const { return m_randomizer.get(); }

    CPlayer* GetOwner() const { return m_owner; }
    CPlayer* GetStoredController() const { return m_controller; }
    CSquare* GetSquare() const { return m_square; }
    void SetSquare(CSquare* square) { m_square = square; }

    // --- the minion list ---
    YDCreature* GetFirstMinion() const { return m_firstMinion; }
    void SetFirstMinion(YDCreature* minion) { m_firstMinion = minion; }
    // Into this group's list at the index (-1 or past the end: appended); no test.
    void InsertMinion(YDCreature* minion, int position);
    // InsertMinion when the group accepts the minion.
    bool AddMinion(YDCreature* minion, int position);
    // Unlinks the minion; the enemy group and this one forget it as a victim.
    void RemoveMinion(YDCreature* minion);
    int IndexOf(const YDCreature* minion) const;
    // The n-th living minion.
    YDCreature* GetMinionAt(int n) const;
    int CountMinions(int typeMask) const;
    int GetSize() const { return CountMinions(7); }
    bool HasRoom() const { return GetSize() < kMaxGroupSize; }
    int GetTotalHitPoints() const;
    // Kicks every living minion but the spared one; how many died.
    int KickAll(CSpellTarget* killer, CSpell* spell, int cause, YDCreature* spared);

    // --- controller and kind ---
    // The first minion's controller, else the stored one.
    CPlayer* GetController() const;
    void UpdateController(CPlayer* previous);
    // The controller when it lists the group.
    CPlayer* GetResponsiblePlayer() const;
    // The bot flag passed through event 63 on the first minion.
    bool IsBot() const;
    bool GetBotFlag() const { return m_bot; }
    void SetBotFlag(bool bot) { m_bot = bot; }
    bool IsRecruitGroup() const;
    bool IsMergeable() const;
    MoveDescript* GetMoveDescript() const { return m_descript.get(); }
    YDNode<CSquare>* GetGuardArea() const { return m_guardArea; }
    CPoint GetMoveDelta() const { return m_moveDelta; }
    void SetMoveDelta(CPoint delta) { m_moveDelta = delta; }
    bool GetMoveCostTrace() const { return m_moveCostTrace; }
    void SetMoveCostTrace(bool on) { m_moveCostTrace = on; }
    // Where the group's sprite faces: 0 up, 1 right, 2 down, 3 left.
    int GetFacing() const { return m_facing; }
    void SetFacing(int facing) { m_facing = facing; }
    // Facing 0 for the local player's groups (and ownerless ones), 2 for the others.
    void ResetSpritePose(CPlayer* player);
    void UpdateSprite(int flags);
    void DestroySprite();
    // --- animations (world/group_animation.cpp): presentation only; the facing is the one game change ---
    // Turns the group toward the other group's square (when a direction leads there).
    void FaceToward(CGroup* other);
    // Direction 1 first faces the enemy; then the screen plays the attack strip in the direction. True
    // when an animation runs: the group is then in AnimatingGroups.
    bool StartCombatAnimation(CGroup* enemy, int direction);
    // The sprite walks the planned move from its from square to its to square.
    bool StartMoveAnimation();
    // One step of the running animation: 1 while it runs; when it has ended the group leaves
    // AnimatingGroups, and after a backward strip its sprite shows its own picture again (-1).
    int AdvanceAnimation();
    // The running animation jumps to its end: the sprite stands where the last step would have left it.
    void SettleAnimation();

    // --- joining ---
    bool CanAcceptMinion(YDCreature* minion);
    bool AllowsRecruitJoin(YDCreature* minion);
    virtual bool CanJoin(CGroup* other);
    virtual bool TryJoin(CGroup* other);
    virtual void JoinInto(CGroup* other);

    // --- combat and turns ---
    CGroup* GetEnemy() const { return m_enemy; }
    // Null ends the combat: every living minion forgets its victim.
    void SetEnemy(CGroup* enemy);
    void ForgetVictim(YDCreature* minion);
    // The first living minion whose victim is the minion.
    YDCreature* PickVictimFor(YDCreature* minion) const;
    // Every living minion begins the round; their answers combined from 5.
    int BeginCombatRound(int round);
    // Every living minion books its strike on its victim's projection.
    void ProjectStrikes(int flavorMask);
    virtual void BeginTurn();
    void KillDeadMinions();

    // --- the planned move (the board's rules carry it out) ---
    // Made on first use, from and to the group's square.
    CGroupMove* GetGroupMove();
    CGroupMove* PeekGroupMove() const { return m_move.get(); }
    void CancelMove();
    // The move description's range after event 64.
    int GetMoveRange();
    // Staying is allowed; monsters and bots never enter a structure; then events 17, 18 and 19.
    bool CanStep(CSquare* origin, CSquare* destination);
    bool CanContinueMove(CSquare* origin, CSquare* destination);
    bool CanEnterEmpty(CSquare* origin, CSquare* destination);
    // The first half of the planned move: the delta, then the step onto the destination or the bounce.
    void UpdateMoveDelta();
    // The second half, when the destination settles the arrival: events 20, 21, 22.
    bool CompleteMove();
    // Back to the from square, the move cancelled, the bounce sound; false.
    bool BounceBack();
    // Event 23 on each living minion: one answer above 5 moves the group again.
    bool WantsToMoveAgain();
    // Plans another step by the last delta.
    bool ReuseMoveDelta();
    void PlaceOn(CSquare* square);
    void ReturnToFromSquare();
    void AdvanceToToSquare();

    // --- automatic movement: the guard area and the move description ---
    // The record altered by event 64 on the first minion (unaltered without minions).
    MoveDescript GetMoveDesc() const;
    // The old target stops showing; a new target gets a guard area: the target, then its 3 by 3 block.
    void SetBotTarget(CSquare* target);
    // 1 guard (the target becomes the group's square), else free; answers the previous mode.
    int SetBotMode(int mode);
    // 2 without a guard area or a target in the description; else the guard area is refreshed and 1.
    int GetBotMode(const MoveDescript& descript, CSquare* square);
    // A group pushed out of its guard area takes its square (default: its own) as its target.
    void RefreshGuardArea(CSquare* square = nullptr);
    CSquare* GetTargetSquare() const { return m_descript->m_target; }
    void PutTargetSquare(CSquare* square) { m_descript->m_target = square; }
    int ExchangePriorityRule(int value);
    int ExchangeHuntRange(int value);

    // --- automatic movement: the plan (the services carry it out) ---
    // Plans this turn's step: targets first, then hunts; false when no square was chosen.
    bool PlanBotMove();
    CSquare* ChooseBotStep(CSquare* square, const MoveDescript& descript, int mode, bool targets);
    // The map of the group's square and what it reaches; with ringDecides it ends after the start's
    // neighbours. Answers the count of nodes.
    int BuildMoveCostMap(const MoveDescript& descript, int mode, bool targets, bool ringDecides);
    void CollectCandidates(const MoveDescript& descript, bool targets, std::vector<int>& out);
    bool IsCandidate(bool targets, CSquare* square, const MoveDescript& descript, const MoveCost* node);
    bool IsTargetSquare(CSquare* square, const MoveDescript& descript, const MoveCost* node);
    bool IsHuntSquare(CSquare* square, const MoveDescript& descript, const MoveCost* node);
    // Whether the other player passes the hostility mask (0: the group's own description's).
    bool PassesHostility(int mask, const CPlayer* other) const;
    int RankCandidates(const MoveDescript& descript, bool targets, const std::vector<int>& candidates,
                       std::vector<int>& best);
    int PickCandidate(const std::vector<int>& best);
    int StepAlongPath(const MoveDescript& descript, int target, CSquare* intercept, std::vector<int>& path);
    int FaceFirstStep(CSquare* intercept, const std::vector<int>& path);
    void SquawkMoveCosts_(bool targets, int nodes, const std::vector<int>& valid,
                          const std::vector<int>& best, int target, const std::vector<int>& path, int step);
    const std::vector<MoveCost>& GetMoveCosts() const { return m_moveCosts; }

    // --- spells ---
    bool AddSpell(CSpell* spell) override;
    bool RemoveSpell(CSpell* spell) override;
    bool ClearSpells() override;
    bool Enchant(CSpell* spell, unsigned castFlags) override;
    bool Disenchant(CSpell* spell) override;
    bool IsTargetable(CSpell* spell, unsigned castFlags) override;
    bool IC(CSpell* spell, unsigned castFlags, SCastVerdict* out) override;
    std::ostream& Print(std::ostream& os) const override;
    int HandleEvent(SEvent* event) override;
    bool HookOnChain(int number) const override;
    // Which minion would take the spell (an infectious spell: whether any would).
    virtual bool CastOnMinions(CSpell* spell, unsigned castFlags, SCastVerdict* out);
    // Copies of the spell on the group's minions; how many were cast.
    int InfectMinions(CSpell* spell, unsigned castFlags, CGroup* group, YDCreature* carrier);
    bool InfectMinion(CSpell* spell, unsigned castFlags, YDCreature* minion);
    // Every infectious spell one minion carries goes to the minions that lack it; true when one was cast.
    bool SpreadInfections();
    // The infectious potents of the minions go to the minions that lack them (a recruit just trained).
    void ShareInfections();

protected:
    struct SNoInit {};
    // A dead group: no generator, no move description.
    CGroup(SNoInit, CPlayer* player, CSquare* square);

private:
    void InitMembers_(CPlayer* player);
    // The trace of a plan prints (the log takes it and the group's switch or the settings' is on).
    bool WantsMoveCostTrace_() const;

    CPlayer* m_owner = nullptr;
    CPlayer* m_controller = nullptr;
    CSquare* m_square = nullptr;
    YDCreature* m_firstMinion = nullptr;
    CGroup* m_enemy = nullptr;
    CPoint m_moveDelta{0, 0};
    bool m_bot = false;
    std::unique_ptr<YDRandomizer> m_randomizer;
    std::unique_ptr<MoveDescript> m_descript;
    std::unique_ptr<CGroupMove> m_move;
    std::vector<MoveCost> m_moveCosts;
    YDNode<CSquare>* m_guardArea = nullptr;
    bool m_moveCostTrace = false;
    int m_facing = 0;
};

class CDeadGroup : public CGroup {
public:
    // Stands on the off-board square; the minion becomes its first.
    CDeadGroup(CPlayer* player, YDCreature* minion);
    bool Enchant(CSpell*, unsigned) override { return false; }
    int HandleEvent(SEvent*) override { return 4; }
    bool CanJoin(CGroup*) override { return false; }
    bool TryJoin(CGroup*) override { return false; }
    void JoinInto(CGroup*) override {}
    void BeginTurn() override {}
};

// Registers the archive classes of the board's entities (groups and minions); later calls do nothing.
void RegisterEntityArchiveClasses();
