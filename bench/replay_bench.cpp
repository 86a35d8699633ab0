// Replaying the orders of a recorded 100-turn lockstep game into a fresh kernel, turn by turn.
#include <benchmark/benchmark.h>

#include "kestrane/lockstep/game_replay.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptlog/logstream.h"

namespace {

// Times building a CGameReplay and running it to its end; the recording is made once beforehand
// and is not timed.
void BM_ReplayHundredTurns(benchmark::State& state) {
    PT::TheLogStream().SetThreshold(kLogSystem);
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    const SGameRecording recording = RecordLockstepGame(7, 100, 12);
    // Leaving here also guarantees that back() below has a digest to read.
    if (recording.redDigests.size() != 100) {
        state.SkipWithError("the recorded game left step");
        return;
    }
    for (auto _ : state) {
        CGameReplay replay(recording);
        // ReplayTurn does the work in the condition, so the body stays empty; it must return true
        // 100 times, then false.
        while (replay.ReplayTurn()) {
        }
        if (replay.Turns() != 100 || replay.Digest() != recording.redDigests.back())
            state.SkipWithError("the replay parted from the record");
    }
}
BENCHMARK(BM_ReplayHundredTurns)->Unit(benchmark::kMillisecond);

} // namespace
