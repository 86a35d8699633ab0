// The board's rules at their heaviest: one computer-movement plan of a hunting group on a full board (the
// whole board mapped, targets and hunts), and one battle of two groups of eight that lasts all 10 rounds.
#include <benchmark/benchmark.h>

#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/battle.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/squarearray.h"

namespace {

void BM_BotPlanOnAFullBoard(benchmark::State& state) {
    CTestWorld world;
    std::vector<CSquare*> squares;
    for (SBoardCursor c(&world.Board(), true); c.Next();)
        squares.push_back(*c);
    for (size_t g = 0; g < 40; ++g)
        world.PlaceGroup(static_cast<int>(g % 2), squares[g * 2 + 1]->GetPos(),
                         {Swordsman(), Archer(), Swordsman()});
    CGroup* bot = world.PlaceGroup(2, squares[46]->GetPos(), {Monster(3, 12)});
    MoveDescript& d = *bot->GetMoveDescript();
    d.m_moveRange = 2;
    d.m_priorityRule = 1;
    d.m_huntRange = 12;
    d.m_huntStyle = 3;
    d.m_preyKinds = 1;
    d.m_largestPrey = 8;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bot->PlanBotMove());
        bot->CancelMove();
    }
}
BENCHMARK(BM_BotPlanOnAFullBoard)->Unit(benchmark::kMicrosecond);

void BM_TenRoundBattleOfTwoFullGroups(benchmark::State& state) {
    const SMinionSpec tough{1, CritterStats{1, 0, 40, 1, 2, 2, 0}, 0, {}};
    for (auto _ : state) {
        state.PauseTiming();
        {
            CTestWorld world;
            CGroup* a = world.PlaceGroup(0, {5, 5}, {tough, tough, tough, tough, tough, tough, tough, tough});
            CGroup* b = world.PlaceGroup(2, {5, 6}, {tough, tough, tough, tough, tough, tough, tough, tough});
            a->SetEnemy(b);
            b->SetEnemy(a);
            CBattle battle(nullptr, a, b);
            state.ResumeTiming();
            battle.Begin();
            benchmark::DoNotOptimize(battle.GetRound());
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TenRoundBattleOfTwoFullGroups)->Unit(benchmark::kMicrosecond);

} // namespace
