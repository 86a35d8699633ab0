// The plan of a computer-controlled group: a move-cost map of the board around it (breadth first, refused
// steps cost 100 more), candidate squares by its targets or its hunt style, the best of them by priority
// and cost, one of the best drawn with the group's own randomizer, and the cheapest path walked as far as
// the move range allows. Both clients make the same plan: every order below is fixed.
#include <algorithm>
#include <array>
#include <sstream>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/groups_facade.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/services/bot_movement.h"
#include "kestrane/services/path_choice.h"
#include "kestrane/services/target_algorithms.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/world/board_neighbor.h"
#include "platform/core/settings.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/logstream.h"

namespace {

// Large enough that a refused square is entered on paper but not in play: its cost is at least
// 101, so with a move range of 2 StepAlongPath stops in front of it. The search can still lead
// through it when there is no cheaper way.
constexpr int kRefusedStepPenalty = 100;
constexpr int kBoardCells = 144;
// Guard mode keeps the map inside the guard area, free mode opens the board. Any other mode gives
// a limit of 0, an empty map and therefore no step.
constexpr int kGuardMode = 1;
constexpr int kFreeMode = 2;

// 1 for an orthogonal step, 2 for a diagonal one.
int StepLength(const CSquare* a, const CSquare* b) {
    // Counts the coordinates that differ, not how far they differ, so it holds for neighbouring
    // squares only: (0,0) to (5,5) would also give 2.
    return (a->GetX() != b->GetX() ? 1 : 0) + (a->GetY() != b->GetY() ? 1 : 0);
}

SNeighbourSquares Neighbours(CSquare* square, SOffsetRange range) {
    return NeighbourSquares(square, range);
}

// count is the number of nodes filled so far; the map is sized in advance and the entries behind
// count hold no square yet.
int FindNode(const std::vector<MoveCost>& map, int count, const CSquare* square) {
    for (int i = 0; i < count; ++i)
        if (map[static_cast<size_t>(i)].m_square == square)
            return i;
    return -1;
}

// The map's nodes by cell, so that a neighbour is found without walking the map: the node of a cell, -1
// for none yet. A square off the table's cells is looked up in the map itself.
class CNodesByCell {
public:
    CNodesByCell() { m_index.fill(-1); }
    int Find(const std::vector<MoveCost>& map, int count, const CSquare* square) const {
        const int cell = Cell_(square);
        if (cell < 0)
            return FindNode(map, count, square);
        const int i = m_index[static_cast<size_t>(cell)];
        // The table's entry is trusted only if it lies within the filled nodes and names the very
        // same square; anything else counts as not found.
        return i >= 0 && i < count && map[static_cast<size_t>(i)].m_square == square ? i : -1;
    }
    void Add(const CSquare* square, int node) {
        // A square off the table is silently left out here, and Find then falls back to walking
        // the map for it.
        if (const int cell = Cell_(square); cell >= 0)
            m_index[static_cast<size_t>(cell)] = node;
    }

private:
    static int Cell_(const CSquare* square) {
        const int x = square->GetX(), y = square->GetY();
        // Row by row, 16 cells to a row: x 3, y 2 gives cell 35. The bounds keep the result within
        // the table's 256 entries.
        return x >= 0 && x < 16 && y >= 0 && y < 16 ? y * 16 + x : -1;
    }
    std::array<int, 256> m_index;
};

// Offers node j the way through node i and takes it if it is strictly cheaper, then passes the
// gain on to j's recorded neighbours. The recursion ends because each step adds at least 1, so the
// way back to i can't be an improvement. The references stay valid only while the map is not
// resized.
void Relax(std::vector<MoveCost>& map, int j, int i) {
    MoveCost& to = map[static_cast<size_t>(j)];
    const MoveCost& from = map[static_cast<size_t>(i)];
    const int length = StepLength(from.m_square, to.m_square);
    const int cost = from.m_cost + to.m_penalty + length;
    if (cost >= to.m_cost)
        return; // a tie keeps the old parent
    to.m_parent = i;
    to.m_cost = cost;
    // The distance follows the cheapest path, not the shortest: a detour around a refused square
    // lowers the cost but may raise the distance.
    to.m_distance = from.m_distance + length;
    for (const int* k = to.NeighboursBegin(); k != to.NeighboursEnd(); ++k)
        Relax(map, *k, j);
}

// The first minion's spells may supply an algorithm by answering the event. Null, also for a group
// without minions, means the built-in target test applies.
BCustomTargetAlgorithm* TargetAlgorithmOf(CGroup* group) {
    BCustomTargetAlgorithm* algorithm = nullptr;
    if (YDCreature* first = group->GetFirstMinion())
        first->RaiseEventWithTargetAlgorithm(ALTER_TARGET_ALGORITHM, first, &algorithm);
    return algorithm;
}

// Kind bit 1 accepts minion types with bit 1 or 2, kind bit 2 accepts type bit 4. So kinds 1
// matches type 2 but not type 4, kinds 3 matches both, and kinds 0 matches nothing.
bool KindMatches(int kinds, YDCreature* minion) {
    if (!minion)
        return false;
    const int type = minion->GetMinionType();
    return ((kinds & 1) && (type & 3)) || ((kinds & 2) && (type & 4));
}

// Gives -1 for a missing player, which PassesHostility then treats as a side different from the
// group's own.
int PlayerIndexOf(const CGroup* group, const CPlayer* player) {
    IKSKernel* kernel = group->Kernel();
    return kernel && player ? kernel->GetPlayerIndex(player) : -1;
}

// The count comes first, then the node indexes: nodes 4 and 7 print as 2: { 4 7 }.
std::string ListText(const std::vector<int>& list) {
    std::ostringstream os;
    os << list.size() << ": {";
    for (int i : list)
        os << ' ' << i;
    os << " }";
    return os.str();
}

} // namespace

// Looks for targets first and hunts only if that gives no square. True means a destination was
// set, which may be the group's own square when it has a goal but can't or shouldn't move; the
// hunt is not tried then. On false the group's move is left as it was.
bool CGroup::PlanBotMove() {
    CSquare* square = m_square;
    const MoveDescript descript = GetMoveDesc();
    const int mode = GetBotMode(descript, square);
    // The algorithm is told once, ahead of both passes, before IsTargetSquare asks it about single
    // squares.
    if (BCustomTargetAlgorithm* algorithm = TargetAlgorithmOf(this))
        algorithm->Begin(this);
    CSquare* step = ChooseBotStep(square, descript, mode, true);
    if (!step)
        step = ChooseBotStep(square, descript, mode, false);
    if (!step)
        return false;
    GetGroupMove()->SetToSquare(step);
    return true;
}

// One pass of the plan. valid, best, path, target and step all hold indexes into m_moveCosts, so
// they mean something only until the map is cleared at the end.
CSquare* CGroup::ChooseBotStep(CSquare* square, const MoveDescript& descript, int mode, bool targets) {
    if (targets && descript.m_priorityRule == 9) {
        Log(kLogInfo) << GroupNameText(this) << " @" << Printed(square) << ": no priority." << std::endl;
        return nullptr;
    }
    if (!targets && descript.m_huntStyle == 0) {
        Log(kLogInfo) << GroupNameText(this) << " @" << Printed(square) << ": no hunt style." << std::endl;
        return nullptr;
    }
    // A hunt that takes every square and ranks them by cost alone ends on the start's neighbours: a step
    // costs at least 1, so every square further away costs more than the neighbour its path leaves by, and
    // a neighbour's cost is settled when it is found. The step events only answer, so the squares not asked
    // about change nothing. The trace lists the whole map, so it is built whole then.
    const bool ringDecides = !targets && (descript.m_huntStyle == 3 || descript.m_huntStyle == 4) &&
                             descript.m_priorityRule != 0 && !WantsMoveCostTrace_();
    // Rule 0 hands the map to a spell's algorithm, which may look beyond the neighbours, so the
    // short map is not used for it.
    const int nodes = BuildMoveCostMap(descript, mode, targets, ringDecides);
    std::vector<int> valid;
    std::vector<int> best;
    std::vector<int> path;
    CollectCandidates(descript, targets, valid);
    RankCandidates(descript, targets, valid, best);
    const int target = PickCandidate(best);
    CSquare* targetSquare = target >= 0 ? m_moveCosts[static_cast<size_t>(target)].m_square : nullptr;
    // Asked before the path is walked, because an intercept keeps the group in place. Without a
    // target it is null.
    CSquare* intercept = InterceptSquare(this, targetSquare);
    const int step = StepAlongPath(descript, target, intercept, path);
    // Needs the path that StepAlongPath has just filled.
    FaceFirstStep(intercept, path);
    SquawkMoveCosts_(targets, nodes, valid, best, target, path, step);
    // The square has to be read out before the next line empties the map.
    CSquare* answer = step >= 0 ? m_moveCosts[static_cast<size_t>(step)].m_square : nullptr;
    m_moveCosts.clear();
    return answer;
}

// Returns the number of nodes filled. Node 0 is the start; the others follow in the order they
// were found, and that order is the same on both clients because the neighbour order is fixed.
int CGroup::BuildMoveCostMap(const MoveDescript& descript, int mode, bool targets, bool ringDecides) {
    int limit = 0;
    // One more than the guard area, as the start always gets a node, even when it lies outside the
    // area.
    if (mode == kGuardMode)
        limit = m_guardArea ? m_guardArea->Count() + 1 : 0;
    else if (mode == kFreeMode)
        limit = kBoardCells;
    m_moveCosts.clear();
    // A diagonal costs 2, more than a move range of 1 can pay for.
    const SOffsetRange range = descript.m_moveRange == 1 ? AdjacentRange() : SurroundingRange();
    // The size check matters because the neighbour lists below are written without a bound of
    // their own.
    if (limit == 0 || !m_square || !KS_CHECK(range.size() <= MoveCost::kMaxNeighbours))
        return 0;
    // The start and its neighbours are all the nodes a map that ends after them can hold.
    if (ringDecides)
        limit = std::min(limit, 1 + range.size());
    // Sized once so that the references taken in the loop stay valid. Entries not yet filled have
    // no square, which is how this loop and CollectCandidates find the end.
    m_moveCosts.resize(static_cast<size_t>(limit));
    CSquare* start = m_square;
    m_moveCosts[0].m_square = start;
    CNodesByCell nodes;
    nodes.Add(start, 0);
    // The hunt range limits target searches in free mode only, and a negative range means no
    // limit.
    const bool limitedSearch = mode == kFreeMode && targets && descript.m_huntRange >= 0;
    int count = 1;
    // The map doubles as the queue of the breadth-first search: i expands nodes while count grows
    // ahead of it.
    for (int i = 0; i < limit && m_moveCosts[static_cast<size_t>(i)].m_square; ++i) {
        // Nodes at the hunt range stay in the map but are not expanded. With range 2, a node at
        // distance 1 can still add a diagonal neighbour at distance 3.
        if (limitedSearch && m_moveCosts[static_cast<size_t>(i)].m_distance >= descript.m_huntRange)
            continue;
        for (CSquare* n : Neighbours(m_moveCosts[static_cast<size_t>(i)].m_square, range)) {
            if (mode == kGuardMode && !m_guardArea->Contains(n))
                continue;
            MoveCost& from = m_moveCosts[static_cast<size_t>(i)];
            // A square already in the map gets a link, and the way through this node is tried,
            // since a later find can be cheaper than the first.
            if (const int j = nodes.Find(m_moveCosts, count, n); j >= 0) {
                from.m_neighbours[from.m_neighbourCount++] = j;
                Relax(m_moveCosts, j, i);
                continue;
            }
            // Skips the new square but goes on, as the remaining neighbours may already have nodes
            // that need their link and a cheaper way.
            if (count >= limit)
                continue;
            from.m_neighbours[from.m_neighbourCount++] = count;
            MoveCost& node = m_moveCosts[static_cast<size_t>(count)];
            const MoveCost& parent = m_moveCosts[static_cast<size_t>(i)];
            const int length = StepLength(parent.m_square, n);
            node.m_square = n;
            nodes.Add(n, count);
            node.m_parent = i;
            // The step is asked from the start, not from the parent, and once per node; Relax
            // reuses the stored penalty. A refused diagonal from a parent of cost 1 and distance 1
            // gives cost 103 and distance 3.
            node.m_penalty = CanStep(start, n) ? 0 : kRefusedStepPenalty;
            node.m_cost = parent.m_cost + node.m_penalty + length;
            node.m_distance = parent.m_distance + length;
            ++count;
        }
        if (ringDecides)
            break;
    }
    return count;
}

// Candidates come out in node order, the start included if it passes.
void CGroup::CollectCandidates(const MoveDescript& descript, bool targets, std::vector<int>& out) {
    out.clear();
    for (size_t i = 0; i < m_moveCosts.size() && m_moveCosts[i].m_square; ++i) {
        MoveCost& node = m_moveCosts[i];
        node.m_candidate = IsCandidate(targets, node.m_square, descript, &node) ? 1 : 0;
        if (node.m_candidate)
            out.push_back(static_cast<int>(i));
    }
}

bool CGroup::IsCandidate(bool targets, CSquare* square, const MoveDescript& descript, const MoveCost* node) {
    return targets ? IsTargetSquare(square, descript, node) : IsHuntSquare(square, descript, node);
}

// A target square is one beside the prey, not the prey's own. An algorithm from a spell replaces
// the whole test. Otherwise one neighbouring group that passes every condition is enough, and the
// size limit is inclusive: with 3, a group of 3 is still prey.
bool CGroup::IsTargetSquare(CSquare* square, const MoveDescript& descript, const MoveCost* node) {
    if (BCustomTargetAlgorithm* algorithm = TargetAlgorithmOf(this))
        return algorithm->IsTarget(this, square, node);
    if (!KS_CHECK(square != nullptr))
        return false;
    for (CSquare* n : Neighbours(square, AdjacentRange())) {
        CGroup* other = n->GetGroup();
        if (!other || other == this)
            continue;
        if (other->GetSize() <= descript.m_largestPrey &&
            PassesHostility(descript.m_hostility, other->GetController()) &&
            KindMatches(descript.m_preyKinds, other->GetFirstMinion()))
            return true;
    }
    return false;
}

// Mask bit 1 admits other sides, bit 2 the group's own. For player 0 with mask 1, player 1 passes
// and player 0 doesn't. Player 2's groups accept everybody, and recruit groups go for other sides
// whatever mask they were given. Mask 0 stands for the group's own setting.
bool CGroup::PassesHostility(int mask, const CPlayer* other) const {
    const int side = PlayerIndexOf(this, GetController());
    if (side == 2)
        return true;
    if (IsRecruitGroup()) {
        mask = 1;
    } else {
        if (mask == 0)
            mask = GetMoveDesc().m_hostility;
        if (mask == 3)
            return true;
    }
    const int otherSide = PlayerIndexOf(this, other);
    return (mask & (otherSide != side ? 1 : 2)) != 0;
}

bool CGroup::IsHuntSquare(CSquare* square, const MoveDescript& descript, const MoveCost*) {
    switch (descript.m_huntStyle) {
    case 0:
        return false;
    case 1:
    case 2: {
        // Style 1 looks for structure kind bit 1, style 2 for bits 4 and 8 (mask 12).
        CSquare* near = FindStructureNear(square, descript.m_huntStyle == 1 ? 1 : 12);
        CRecruitFactory* structure = near ? near->GetStructure() : nullptr;
        return structure && PassesHostility(descript.m_hostility, structure->GetOwner());
    }
    case 3:
    case 4:
        return true;
    case 5:
        // Away from the target only the target square counts. Once the group stands on it, every
        // other square does, so the group leaves again.
        return m_square != descript.m_target ? square == descript.m_target : square != descript.m_target;
    default:
        KS_FAIL("unknown hunt style");
        return false;
    }
}

// Fills best with the node indexes of the top candidates. No candidates, or rule 0 without an
// algorithm, leaves it empty, which PickCandidate turns into no target.
int CGroup::RankCandidates(const MoveDescript& descript, bool targets, const std::vector<int>& candidates,
                           std::vector<int>& best) {
    best.clear();
    if (candidates.empty())
        return 0;
    if (descript.m_priorityRule == 0) {
        BPriorityAlgorithm* algorithm = nullptr;
        if (YDCreature* first = m_firstMinion)
            first->RaiseEventWithPriorityAlgorithm(ALTER_PRIORITY_ALGORITHM, first, &algorithm);
        if (!KS_CHECK(algorithm != nullptr))
            return 0;
        return algorithm->Rank(this, m_moveCosts, candidates, best);
    }
    const SPathCriteria criteria(1, descript.m_priorityRule, GetController(), m_square);
    std::vector<SPathNode> scores;
    scores.reserve(candidates.size());
    for (int index : candidates) {
        const MoveCost& node = m_moveCosts[static_cast<size_t>(index)];
        SPathNode entry;
        entry.m_mode = targets ? 1 : 0;
        entry.m_node = index;
        entry.m_target = node.m_square;
        entry.m_cost = node.m_cost;
        // Only targets are scored; a hunt's entries keep their default score and go in with their
        // cost.
        if (targets) {
            const bool known = descript.m_priorityRule >= 1 && descript.m_priorityRule <= 8;
            const auto [valid, score] =
                known ? ScoreDestination(criteria, node.m_square, m_square) : std::pair<bool, int>{false, 0};
            entry.m_valid = valid;
            entry.m_score = score;
        }
        scores.push_back(entry);
    }
    ClearNullBestNode(scores);
    KeepBestPathNodes(scores);
    for (const SPathNode& entry : scores)
        best.push_back(entry.m_node);
    if (!KS_CHECK(!best.empty()))
        return -1;
    return scores.front().m_score;
}

// A single best square takes no draw. Otherwise the bound is the last index, so three squares give
// Roll(2). Both clients need lists of equal length and order here, or their randomizers drift
// apart.
int CGroup::PickCandidate(const std::vector<int>& best) {
    if (best.empty())
        return -1;
    if (best.size() == 1)
        return best.front();
    return best[static_cast<size_t>(m_randomizer->Roll(static_cast<uint32_t>(best.size() - 1), "CGroup"))];
}

// Follows the parents from the target back to the start and reverses them, so path begins with the
// start. The answer is the last node whose cost fits the move range: with range 2 and costs 0, 1,
// 3 it is the second. It is node 0, the start, when even the first step costs too much.
int CGroup::StepAlongPath(const MoveDescript& descript, int target, CSquare* intercept,
                          std::vector<int>& path) {
    path.clear();
    if (target < 0)
        return -1;
    for (int k = target; k >= 0; k = m_moveCosts[static_cast<size_t>(k)].m_parent)
        path.push_back(k);
    std::reverse(path.begin(), path.end());
    // Standing still is the answer to an intercept. The path is already filled, because
    // FaceFirstStep and the trace still use it.
    if (intercept)
        return 0;
    int answer = 0;
    for (size_t i = 1; i < path.size(); ++i) {
        if (m_moveCosts[static_cast<size_t>(path[i])].m_cost > descript.m_moveRange)
            break;
        answer = path[i];
    }
    return answer;
}

// Turns the group even when it will not move, towards the intercept if there is one. A path of
// fewer than two nodes, with no target or the start as target, gives no direction and returns -1.
int CGroup::FaceFirstStep(CSquare* intercept, const std::vector<int>& path) {
    if (path.size() < 2)
        return -1;
    return TurnGroupTowards(this, intercept ? intercept : m_moveCosts[static_cast<size_t>(path[1])].m_square);
}

void CGroup::SquawkMoveCosts_(bool targets, int nodes, const std::vector<int>& valid,
                              const std::vector<int>& best, int target, const std::vector<int>& path,
                              int step) {
    (void)nodes;
    (void)step;
    if (!WantsMoveCostTrace_())
        return;
    Log(kLogInfo) << "  valid   : " << ListText(valid) << std::endl;
    Log(kLogInfo) << "  priority: " << ListText(best) << std::endl;
    Log(kLogInfo) << "  path    : " << ListText(path) << std::endl;
    // Without a target the line reports distance -1.
    const MoveCost* node = target >= 0 ? &m_moveCosts[static_cast<size_t>(target)] : nullptr;
    Log(kLogInfo) << "SquawkMoveCosts_: " << GroupNameText(this) << " @" << Printed(m_square) << ' '
                  << (targets ? "TARGETS" : "HUNTS") << ' ' << Printed(node ? node->m_square : nullptr)
                  << " at distance " << (node ? node->m_distance : -1) << "." << std::endl;
}

// Besides writing the lines, a true answer makes ChooseBotStep build the full map where the
// neighbours alone would do.
bool CGroup::WantsMoveCostTrace_() const {
    // Only a log line: the switch lives in the settings file, not worth a read for a line that goes nowhere.
    if (!LogTakes(kLogInfo))
        return false;
    return m_moveCostTrace ||
           GetRegistryStore().GetString("Debug", "MoveCostMapper", "").find('m') != std::string::npos;
}

// The square that an opposing group on the target is heading for, if it lies beside this group.
// Only the group with the smaller order key gets an answer, so of two groups making for each other
// one waits and the other comes.
CSquare* InterceptSquare(CGroup* group, CSquare* target) {
    CGroup* other = target ? target->GetGroup() : nullptr;
    if (!other || !group->GetSquare())
        return nullptr;
    if (other->GetController() == group->GetController() || !(GroupOrderKey(group) < GroupOrderKey(other)))
        return nullptr;
    CSquare* destination = other->GetGroupMove()->GetToSquare();
    return destination && SquaresAreAdjacent(group->GetSquare(), destination) ? destination : nullptr;
}

// Returns the neighbour holding the structure, not the structure itself. One shared bit is enough,
// so mask 12 finds kind 4 as well as kind 8; the first match in neighbour order wins.
CSquare* FindStructureNear(CSquare* square, int kindMask) {
    if (!square)
        return nullptr;
    for (CSquare* n : Neighbours(square, AdjacentRange()))
        if (CRecruitFactory* structure = n->GetStructure();
            structure && (structure->GetStructureKind() & kindMask))
            return n;
    return nullptr;
}

// Ranks squares by the group's priority rule without a cost map, so no path cost is filled in. An
// empty list gives null, and a rule outside 1 to 8 marks every square as not valid with score 0.
CSquare* ChoosePrioritySquare(CGroup* group, const std::vector<CSquare*>& squares, int gatherType) {
    const int rule = group->GetMoveDesc().m_priorityRule;
    const SPathCriteria criteria(rule, group->GetController(), static_cast<uint32_t>(gatherType) | kSqGroup);
    std::vector<SPathNode> scores;
    for (CSquare* square : squares) {
        SPathNode entry;
        entry.m_mode = 1;
        entry.m_target = square;
        const bool known = rule >= 1 && rule <= 8;
        const auto [valid, score] =
            known ? ScoreDestination(criteria, square, nullptr) : std::pair<bool, int>{false, 0};
        entry.m_valid = valid;
        entry.m_score = score;
        scores.push_back(entry);
    }
    KeepBestPathNodes(scores);
    ChBP(kLogTrace, scores);
    if (scores.empty())
        return nullptr;
    CGameContext* game = group->Game();
    // Ties are drawn from the game's randomness, not from the group's own randomizer as in
    // PickCandidate. A single square, or a group without a game, takes the first and draws
    // nothing.
    if (scores.size() == 1 || !game)
        return scores.front().m_target;
    return scores[static_cast<size_t>(RandomIndex(*game, static_cast<int>(scores.size())))].m_target;
}
