// Delivering one spell event across a full board: 94 squares, 40 groups of 3 minions and 200 spells (one
// on each of the 120 minions, 60 on squares, 20 on the world). An event raised on a square reaches the
// square's spells and the world's; one raised on a minion reaches the minion's, its square's and the
// world's.
#include <benchmark/benchmark.h>

#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/squarearray.h"

namespace {

struct SFullBoard {
    CTestWorld world;
    std::vector<CSquare*> squares;
    std::vector<YDCreature*> minions;
    int spells = 0;

    SFullBoard() {
        for (SBoardCursor c(&world.Board(), true); c.Next();)
            squares.push_back(*c);
        for (int g = 0; g < 40; ++g) {
            CGroup* group = world.PlaceGroup(g % 3, squares[static_cast<size_t>(g * 2)]->GetPos(),
                                             {Swordsman(), Archer(), Swordsman()});
            for (YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext()) {
                minions.push_back(m);
                spells +=
                    CastSpellOnMinion(new CTestMinionSpell(world.Red(), 1, nullptr), m, nullptr, 0) ? 1 : 0;
            }
        }
        for (int s = 0; s < 60; ++s)
            spells += CastSpellOnSquare(new CTestSquareSpell(world.Blue(), 2, nullptr),
                                        squares[static_cast<size_t>(s + 30)], nullptr, 0)
                          ? 1
                          : 0;
        for (int w = 0; w < 20; ++w)
            spells += CastSpell(new CTestWorldSpell(world.Neutral(), 100 + w, nullptr), nullptr, 0) ? 1 : 0;
    }
};

void BM_EventOnEverySquare(benchmark::State& state) {
    SFullBoard board;
    if (board.spells != 200 || board.squares.size() != 94) {
        state.SkipWithError("the board is not full");
        return;
    }
    for (auto _ : state)
        for (CSquare* square : board.squares)
            benchmark::DoNotOptimize(square->RaiseEvent(ON_PRE_MOVE_PHASE));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(board.squares.size()));
}
BENCHMARK(BM_EventOnEverySquare);

void BM_ValueEventOnEveryMinion(benchmark::State& state) {
    SFullBoard board;
    if (board.spells != 200 || board.minions.size() != 120) {
        state.SkipWithError("the board is not full");
        return;
    }
    for (auto _ : state)
        for (YDCreature* minion : board.minions) {
            int value = 5;
            minion->RaiseEventWithValue(ALTER_MAX_HP, &value);
            benchmark::DoNotOptimize(value);
        }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(board.minions.size()));
}
BENCHMARK(BM_ValueEventOnEveryMinion);

} // namespace
