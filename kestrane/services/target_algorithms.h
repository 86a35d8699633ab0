// Strategy objects with which spells replace a computer group's built-in target test (event 65) or its
// ranking of candidates (event 66), and the one shared algorithm: heading for the board's edge.
#pragma once

#include <vector>

#include "kestrane/entities/group_move.h"
#include "kestrane/spells/_interface/game_fwd.h"

class BCustomTargetAlgorithm {
public:
    virtual ~BCustomTargetAlgorithm() = default;
    // Once at the start of each plan of the group.
    virtual void Begin(CGroup*) {}
    // A node whose step the movement events refused (penalty 100) is no usable step; no node is.
    virtual bool IsStepUsable(CGroup*, const MoveCost* node) { return !node || node->m_penalty < 100; }
    virtual bool IsTarget(CGroup* group, CSquare* square, const MoveCost* node) = 0;
};

// Decides by the square alone, among usable steps.
class BSquaresTargeting : public BCustomTargetAlgorithm {
public:
    bool IsTarget(CGroup* group, CSquare* square, const MoveCost* node) override {
        return IsStepUsable(group, node) && IsTargetSquare(group, square);
    }
    virtual bool IsTargetSquare(CGroup*, CSquare*) { return false; }
};

// The squares of the board's outermost ring. Which squares those are is read from the square's own board
// each time, so that two games side by side share nothing.
class CEdgeTargeting : public BSquaresTargeting {
public:
    bool IsTargetSquare(CGroup* group, CSquare* square) override;
    bool RefreshEdgeSquares() { return true; }
};

// The one edge-targeting object of the program; never null.
CEdgeTargeting* GetEdgeTargeting();

// Ranks the candidates of a plan in place of the built-in priority rules (priority rule 0): fills best with
// node indices and answers the best score.
class BPriorityAlgorithm {
public:
    virtual ~BPriorityAlgorithm() = default;
    virtual int Rank(CGroup* group, const std::vector<MoveCost>& map, const std::vector<int>& candidates,
                     std::vector<int>& best) = 0;
};
