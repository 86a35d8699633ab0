// How the computer player scores the squares it may head for: the criteria of one decision, the score of
// the groups around a destination, the order of candidates (higher score, then lower cost) and their trace.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <utility>
#include <vector>

#include "kestrane/spells/_interface/game_fwd.h"
#include "pombrel/ptlog/log_levels.h"

struct SPathCriteria {
    // A direct square: scoring on, no candidate table, nothing excluded.
    SPathCriteria(int criterion, CPlayer* player, uint32_t gatherFlags)
        : m_criterion(criterion), m_player(player), m_gatherFlags(gatherFlags) {}
    SPathCriteria(int enabled, int criterion, CPlayer* player, CSquare* excluded)
        : m_enabled(enabled), m_criterion(criterion), m_player(player), m_excluded(excluded) {}

    int m_enabled = 1;
    int m_criterion = 0;
    CPlayer* m_player = nullptr;
    uint32_t m_gatherFlags = 0;
    CSquare* m_excluded = nullptr;
};

struct SPathNode {
    int m_mode = 0; // the criteria's enabled field; 0 for a hunt
    int m_node = -1;
    CSquare* m_target = nullptr;
    bool m_valid = true;
    int m_score = 0;
    int m_cost = 0;
};

// (valid, value) of the criterion (1..8) for one group; any other criterion is reported and invalid.
std::pair<bool, int> PathCriterionValue(const SPathCriteria& criteria, CGroup* group);
// The criterion summed over the groups on the squares next to the origin (the excluded square skipped);
// invalid when no square with a group is found.
std::pair<bool, int> ScoreAround(const SPathCriteria& criteria, CSquare* origin, CSquare* excluded);
// (true, 0) with scoring off or criterion 3; else ScoreAround.
std::pair<bool, int> ScoreDestination(const SPathCriteria& criteria, CSquare* square, CSquare* excluded);
// Higher score first, then lower cost.
bool PathNodePrecedes(const SPathNode& a, const SPathNode& b);
// Drops the invalid nodes and keeps, in a stable order, those equal to the best in score and cost.
void KeepBestPathNodes(std::vector<SPathNode>& nodes);
// A first node of mode 0 with score 0 and cost 0 (the group's own square) among others is marked invalid.
bool ClearNullBestNode(std::vector<SPathNode>& nodes);
std::ostream& PrintPathNode(std::ostream& os, const SPathNode& node);
// "ChBP(): <count> elements:" and a line per node at the level; nothing for an empty list.
void ChBP(int level, const std::vector<SPathNode>& nodes);
