// The one planned move of a group in a turn: from the square it stood on when the move was made to a
// nearby square. A move whose two squares are the same plans nothing. The group owns its record; carrying a
// move out, its legality and the group's move operations belong to the board's rules (world/group_moves).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "kestrane/spells/_interface/game_fwd.h"

class CGroupMove {
public:
    CGroupMove() = default;
    CGroupMove(CGroup* group, CSquare* from) : m_group(group), m_from(from), m_to(from) {}
    virtual ~CGroupMove() = default;

    CGroup* GetGroup() const { return m_group; }
    CSquare* GetFromSquare() const { return m_from; }
    CSquare* GetToSquare() const { return m_to; }
    bool IsStationary() const { return m_from == m_to; }

    // Stores the destination and turns the group toward it; -1 (a refusal) when there is no step there.
    int SetToSquare(CSquare* destination);
    // to - from; (0, 0) and a report when a square is missing.
    std::pair<int, int> GetDelta() const;
    // The from square lists the group (reported when not).
    bool IsOnFromSquare(CGroup* group) const;
    bool IsLegal() const;
    // The from square stops drawing the planned move's arrow.
    void ClearArrow();
    // The move is its player's order of the turn (not a computer's plan, a spell's second step or a slide):
    // when it cannot be made, the player is told why.
    bool IsOrdered() const { return m_ordered; }
    void SetOrdered() { m_ordered = true; }

private:
    CGroup* m_group = nullptr;
    CSquare* m_from = nullptr;
    CSquare* m_to = nullptr;
    bool m_ordered = false;
};

// Whether the group may go from origin to destination: staying always; onto a group only as a merge (same
// controller, a recruit group or both carrying the merge marker, and the group's join test); then the step's
// events.
bool CanGroupMove(CGroup* group, CSquare* origin, CSquare* destination);

// One node of a computer group's move-cost map: a square reached from its parent node, with the penalty of a
// step the movement events refuse, the cost and the plain distance from the start. The nodes found around
// it are kept in place (a step reaches at most the eight surrounding squares), so that a map allocates
// nothing per node.
struct MoveCost {
    static constexpr int kMaxNeighbours = 8;
    CSquare* m_square = nullptr;
    int m_parent = -1;
    int m_penalty = 0;
    int m_cost = 0;
    int m_distance = 0;
    uint8_t m_candidate = 0;
    uint8_t m_neighbourCount = 0;
    int m_neighbours[kMaxNeighbours] = {};

    const int* NeighboursBegin() const { return m_neighbours; }
    const int* NeighboursEnd() const { return m_neighbours + m_neighbourCount; }
};
