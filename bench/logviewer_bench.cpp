// A full 60-turn headless lockstep game with the red client's log written, and that log replayed through the
// log viewer into a fresh client turn by turn.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "kestrane/lockstep/lockstep_log.h"
#include "kestrane/logviewer/log_viewer_pages.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/state_digest.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptlog/logstream.h"

namespace {

// Both benchmarks share this length: the game is recorded for 60 turns, and the replay must count
// the same 60.
constexpr int kTurns = 60;

void BM_PlayAndLogGame(benchmark::State& state) {
    PT::TheLogStream().SetThreshold(kLogSystem);
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    size_t bytes = 0;
    for (auto _ : state) {
        const SLockstepLog log = RecordLockstepLog(7, kTurns, 12);
        // Red leaves one digest per turn, so any size but 60 means the game did not run its full
        // length and its time would mislead.
        if (log.recording.redDigests.size() != kTurns)
            state.SkipWithError("the game left step");
        bytes = log.text.size();
    }
    state.counters["log_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PlayAndLogGame)->Unit(benchmark::kMillisecond);

void BM_ReplayGameLog(benchmark::State& state) {
    PT::TheLogStream().SetThreshold(kLogSystem);
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    // Recorded once, ahead of the loop, so that playing the game is not part of the replay's time.
    const SLockstepLog log = RecordLockstepLog(7, kTurns, 12);
    const std::string path = (std::filesystem::temp_directory_path() / "orb_logviewer_bench.txt").string();
    // The unnamed stream is closed at the end of this statement, so the whole log is on disk
    // before Open reads it.
    std::ofstream(path, std::ios::binary) << log.text;
    for (auto _ : state) {
        CLogViewerPages pages;
        pages.Open(path);
        CLogReplayClient client({log.recording.groups});
        pages.Engine().SetUpGame(client);
        int turns = 0;
        // A step takes two successful SnoopLog calls; when either returns false the loop ends and
        // that turn is not counted.
        while (pages.Engine().SnoopLog() && pages.Engine().SnoopLog()) {
            pages.Engine().Step(true);
            client.m_game.Settle();
            ++turns;
        }
        // The turn count alone would not show a wrong board, so the final state must also match
        // red's last digest.
        if (turns != kTurns || StateDigest(client.Kernel()) != log.recording.redDigests.back())
            state.SkipWithError("the replay parted from the game");
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_ReplayGameLog)->Unit(benchmark::kMillisecond);

} // namespace
