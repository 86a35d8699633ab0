// Two kernels in one process: a 100-turn game, the checksum and digest of one turn on a full board.
#include <benchmark/benchmark.h>

#include "kestrane/lockstep/lockstep_game.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/magedlg_checksum.h"
#include "kestrane/world/squarearray.h"
#include "kestrane/world/state_digest.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptlog/logstream.h"

namespace {

void Quiet() {
    PT::TheLogStream().SetThreshold(kLogSystem);
}

void BM_HundredTurnGame(benchmark::State& state) {
    Quiet();
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    for (auto _ : state) {
        CLockstepGame game(static_cast<uint32_t>(state.iterations() + 1), 12);
        if (game.Play(100) != 100)
            state.SkipWithError("out of step");
    }
}
BENCHMARK(BM_HundredTurnGame)->Unit(benchmark::kMillisecond);

void BM_ChecksumAndDigestOfFullBoard(benchmark::State& state) {
    Quiet();
    CTestWorld world;
    // A group of six on every square, each minion with one spell: the fullest board there is.
    for (SBoardCursor cursor(&world.Board(), true); cursor.Next();) {
        CGroup* group = world.PlaceRecruits(static_cast<int>(cursor.Cell().x % 3), cursor.Cell(), 6);
        (void)group;
    }
    CMageDlg& kernel = world.Kernel();
    for (auto _ : state) {
        SGameSum_ sum(true);
        SumBoard(sum, kernel.GetBoard(), true);
        benchmark::DoNotOptimize(sum.SummaryText());
        benchmark::DoNotOptimize(StateDigest(kernel));
    }
}
BENCHMARK(BM_ChecksumAndDigestOfFullBoard)->Unit(benchmark::kMicrosecond);

} // namespace
