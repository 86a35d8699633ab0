// Two walks that the life cards of the fourth set need and other parts of the game reuse: every square of
// the board in board-view order (ForEachBoardSquare), and the living minion of a group with the greatest
// key (GroupMinionWithMost).
#pragma once

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/world/squarearray.h"

// Hands every square of the kernel's board to fn, row by row in board view, so that both clients visit
// them in one order; the sum of fn's answers (0 without a board).
template <class Fn> int ForEachBoardSquare(IKSKernel* kernel, Fn&& fn) {
    int total = 0;
    for (SBoardCursor cursor(kernel); cursor.Next();)
        if (CSquare* square = *cursor)
            total += fn(square);
    return total;
}

// The living minion of the group, the left-out one apart, with the greatest key(minion); the earliest in
// group order among equals; null when no other minion lives.
template <class Key> YDCreature* GroupMinionWithMost(CGroup* group, Key&& key, const YDCreature* leftOut) {
    YDCreature* best = nullptr;
    int bestKey = 0;
    for (YDCreature* m = group ? group->GetFirstMinion() : nullptr; m; m = m->GetNext()) {
        if (!m->IsAlive() || m == leftOut)
            continue;
        const int k = key(m);
        if (!best || k > bestKey) {
            best = m;
            bestKey = k;
        }
    }
    return best;
}
