/*
 * Tests squares against the kSqRing0 filter; a null square is no target, and callers share one
 * static object.
 */
#include "kestrane/services/target_algorithms.h"

#include "kestrane/facades/squares_facade.h"

bool CEdgeTargeting::IsTargetSquare(CGroup*, CSquare* square) {
    return square && SquareMatchesFilter(square, kSqRing0, nullptr);
}

CEdgeTargeting* GetEdgeTargeting() {
    static CEdgeTargeting edge;
    edge.RefreshEdgeSquares();
    return &edge;
}
