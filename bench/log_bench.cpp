// Cost of one program-log line: filtered out by the threshold, and written to a file.
#include <benchmark/benchmark.h>
#include <string>

#include "platform/core/debug.h"
#include "platform/core/file_testing.h"
#include "pombrel/ptlog/logstream.h"

namespace {

struct TempLog {
    orbtest::TempDir dir;
    TempLog() {
        plat::SetDebugOutput(false);
        TheLogStream().SetFileName("Bench", dir.Path());
        TheLogStream().SetThreshold(kLogInfo);
    }
    ~TempLog() { TheLogStream().close(); }
};

void Line(benchmark::State& state, int level) {
    TempLog log;
    const std::string player = "Rowan";
    int turn = 0;
    for (auto _ : state)
        Log(level) << "Turn " << ++turn << " orders from " << player << " (" << 3 << " spells)" << std::endl;
    state.SetItemsProcessed(state.iterations());
}

// Level 7 against threshold 5: nothing reaches the file.
void BM_LogLineFilteredOut(benchmark::State& state) {
    Line(state, 7);
}
// Level 5 against threshold 5: stamped, written and flushed to the file.
void BM_LogLineWrittenToFile(benchmark::State& state) {
    Line(state, 5);
}

BENCHMARK(BM_LogLineFilteredOut);
BENCHMARK(BM_LogLineWrittenToFile);

} // namespace
