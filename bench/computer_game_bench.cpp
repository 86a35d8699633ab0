// A full game against the computer without a screen or a network, the local side played by the orders
// driver, its log written as the client writes it; and the replay of that log through the log viewer into
// a fresh client.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "kestrane/aiplay/computer_game_play.h"
#include "kestrane/trainer/computer_game.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptlog/logstream.h"

namespace {

constexpr int kTurns = 60;
constexpr int kGroups = 12;

std::filesystem::path BenchFolder() {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "orb_computer_game_bench";
    std::filesystem::create_directories(folder);
    return folder;
}

// Plays one game with its log; the log's path, or empty when the game did not run its turns.
std::string PlayLoggedGame(benchmark::State& state) {
    const MV::SServerPlayData launch("bench", kComputerNick, 1, kComputerChannel);
    const MV::SChallengeData challenge("bench", "Contents", kComputerChannel, -1, 0);
    if (!StartComputerGameLog(BenchFolder().string(), launch, challenge)) {
        state.SkipWithError("the log cannot be written");
        return {};
    }
    const std::string path = PT::TheLogStream().FileName();
    const SComputerGameRun run = PlayComputerGame(launch, 9, kTurns, kGroups);
    PT::TheLogStream().close();
    if (run.digests.size() != kTurns || !run.backToLobby) {
        state.SkipWithError("the game did not run to its end");
        return {};
    }
    return path;
}

void BM_ComputerGameWithLog(benchmark::State& state) {
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    for (auto _ : state)
        if (PlayLoggedGame(state).empty())
            break;
}
BENCHMARK(BM_ComputerGameWithLog)->Unit(benchmark::kMillisecond);

void BM_ReplayComputerGameLog(benchmark::State& state) {
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    const std::string path = PlayLoggedGame(state);
    if (path.empty())
        return;
    state.counters["log_bytes"] = static_cast<double>(std::filesystem::file_size(path));
    for (auto _ : state) {
        const SComputerGameReplay replay = ReplayComputerGameLog(path, kGroups);
        if (replay.digests.size() != kTurns || replay.result != "Lose") {
            state.SkipWithError("the replay parted from the game");
            break;
        }
    }
}
BENCHMARK(BM_ReplayComputerGameLog)->Unit(benchmark::kMillisecond);

} // namespace
