/*
 * Scores destination squares by the groups standing next to them and reduces a list of candidates
 * to the best. ScoreDestination decides whether scoring applies at all, ScoreAround gathers the
 * neighbouring squares, and PathCriterionValue turns one group into a number. Candidates carry a
 * score and a cost; PathNodePrecedes is the ordering by which KeepBestPathNodes picks, and
 * ClearNullBestNode marks a node that it will then drop.
 */
#include "kestrane/services/path_choice.h"

#include <algorithm>
#include <ostream>

#include "kestrane/entities/group.h"
#include "kestrane/entities/group_iter.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/groups_facade.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell_target.h"
#include "pombrel/ptlog/logstream.h"

std::pair<bool, int> PathCriterionValue(const SPathCriteria& criteria, CGroup* group) {
    int value = 0;
    switch (criteria.m_criterion) {
    case 1:
    case 2:
        value = group->GetSize();
        break;
    case 3:
        return {true, 0};
    case 4:
    case 5:
        value = group->GetTotalHitPoints();
        break;
    case 6:
    case 7:
        value = CountGroupCardSpells(group);
        break;
    case 8:
        return {true, group->GetFirstMinion() && group->GetFirstMinion()->IsMonster() ? 1 : 0};
    default:
        KS_FAIL("unknown path criterion");
        return {false, 0};
    }
    // Criteria 2, 5 and 7 are 1, 4 and 6 with the sign turned, so that less ranks higher: a group
    // of 3 gives 3 under criterion 1 and -3 under 2.
    const bool negated = criteria.m_criterion == 2 || criteria.m_criterion == 5 || criteria.m_criterion == 7;
    return {true, negated ? -value : value};
}

std::pair<bool, int> ScoreAround(const SPathCriteria& criteria, CSquare* origin, CSquare* excluded) {
    CGameContext* game = origin ? origin->Game() : nullptr;
    if (!game)
        return {false, 0};
    SGatherContext context(criteria.m_player);
    YDNode<CSquare>* list =
        GatherSquares(*game, kGatherAdjacent, origin, criteria.m_gatherFlags | kSqGroup, &context, nullptr);
    if (!list)
        return {false, 0};
    std::pair<bool, int> result{true, 0};
    for (YDNode<CSquare>* n = list; n; n = n->GetNext()) {
        CSquare* square = n->GetValue();
        if (!square || square == excluded || !square->GetGroup())
            continue;
        const auto [valid, value] = PathCriterionValue(criteria, square->GetGroup());
        if (!valid) {
            // Leaves the loop instead of returning, because the gathered list still has to be
            // freed below.
            result = {false, value};
            break;
        }
        result.second += value;
    }
    YDNode<CSquare>::DeleteList(list);
    return result;
}

std::pair<bool, int> ScoreDestination(const SPathCriteria& criteria, CSquare* square, CSquare* excluded) {
    if (criteria.m_enabled == 0 || criteria.m_criterion == 3)
        return {true, 0};
    return ScoreAround(criteria, square, excluded);
}

bool PathNodePrecedes(const SPathNode& a, const SPathNode& b) {
    if (a.m_score != b.m_score)
        return a.m_score > b.m_score;
    return a.m_cost < b.m_cost;
}

void KeepBestPathNodes(std::vector<SPathNode>& nodes) {
    // The nodes equal to the best keep their order: what a stable sort would put first, without the sort.
    const SPathNode* best = nullptr;
    for (const SPathNode& n : nodes)
        if (n.m_valid && (!best || PathNodePrecedes(n, *best)))
            best = &n;
    if (!best) {
        nodes.clear();
        return;
    }
    // A copy, since erase_if moves elements within the vector that best points into.
    const SPathNode first = *best;
    // A node that neither precedes the best nor follows it ties with it in score and cost, and
    // stays.
    std::erase_if(nodes, [&first](const SPathNode& n) {
        return !n.m_valid || PathNodePrecedes(first, n) || PathNodePrecedes(n, first);
    });
}

bool ClearNullBestNode(std::vector<SPathNode>& nodes) {
    // A lone first node stays valid, so the list is not left without a candidate.
    if (nodes.size() < 2)
        return false;
    SPathNode& first = nodes.front();
    if (first.m_mode != 0 || first.m_score != 0 || first.m_cost != 0)
        return false;
    // Marked, not erased: the vector keeps its size until KeepBestPathNodes runs.
    first.m_valid = false;
    return true;
}

std::ostream& PrintPathNode(std::ostream& os, const SPathNode& node) {
    PrintTarget(os, node.m_target);
    // Zeros are not printed, so a target standing alone means score 0 and cost 0.
    if (node.m_score != 0)
        os << ", score " << node.m_score;
    if (node.m_cost != 0)
        os << ", cost " << node.m_cost;
    return os;
}

void ChBP(int level, const std::vector<SPathNode>& nodes) {
    if (nodes.empty())
        return;
    Log(level) << "ChBP(): " << nodes.size() << " elements:" << std::endl;
    for (const SPathNode& node : nodes)
        PrintPathNode(Log(level) << "  ", node) << std::endl;
}
