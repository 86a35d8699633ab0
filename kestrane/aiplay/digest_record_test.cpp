// The per-turn digests of seeded games, written to the file ORB_DIGEST_RECORD names, so that two builds can
// be compared turn by turn: a change that must leave every game as it was leaves this record as it was
// (scripts/record-digests writes it with the lockstep batch's per-turn lines). Games against the computer,
// either colour, conceding and marching on the keep, and their logs replayed through the log viewer; and the
// game logs kept in the repository replayed through the viewer as far as each goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kestrane/aiplay/computer_game_play.h"
#include "kestrane/lockstep/lockstep_log.h"
#include "kestrane/logviewer/log_viewer_pages.h"
#include "kestrane/msgfactory/init_seed.h"
#include "kestrane/trainer/computer_game.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/state_digest.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "orb_test_paths.h"
#include "platform/core/file_testing.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptlog/logstream.h"

namespace fs = std::filesystem;

namespace {

std::string Hex(uint64_t v) {
    // The fixed width keeps leading zeros, so 255 becomes 00000000000000ff and columns line up
    // between records. Sixteen digits and the terminator fit in the 20 characters.
    char text[20];
    std::snprintf(text, sizeof text, "%016" PRIx64, v);
    return text;
}

void WriteTurns(std::ofstream& out, const std::string& game, const std::vector<uint64_t>& digests,
                const std::vector<std::string>& sums) {
    out << game << ": " << digests.size() << " turns\n";
    // The digests decide how many lines are written. With three digests and two checksum texts the
    // third line ends in "-"; surplus texts are left out.
    for (size_t t = 0; t < digests.size(); ++t)
        out << game << " turn " << t + 1 << ": " << Hex(digests[t]) << " "
            << (t < sums.size() ? Hex(DigestOfText(sums[t])) : std::string("-")) << "\n";
}

TEST(DigestRecord, SeededComputerGamesTheirReplaysAndTheKeptLogs) {
    const char* record = std::getenv("ORB_DIGEST_RECORD");
    // An unset and an empty variable both skip the test, so an ordinary run writes nothing.
    if (!record || !*record)
        GTEST_SKIP() << "set ORB_DIGEST_RECORD to the file to write";
    std::ofstream out(record, std::ios::binary);
    ASSERT_TRUE(out) << "cannot write " << record;
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    // The games' logs go to a temporary folder whose path is never written to the record, as it
    // would differ between runs.
    const orbtest::TempDir dir;
    const int threshold = PT::TheLogStream().Threshold();

    struct {
        uint32_t seed;
        int side;
        bool attacking;
        int turns;
        int groups;
    } const games[] = {{1798447385u, 1, false, 40, 8}, {1798447385u, 2, false, 40, 8},
                       {424242u, 1, false, 60, 8},     {1798447385u, 1, true, 150, 6},
                       {1798447385u, 2, true, 150, 6}, {777u, 2, true, 150, 6}};
    for (const auto& g : games) {
        const std::string name = "computer seed " + std::to_string(g.seed) + " side " +
                                 std::to_string(g.side) + (g.attacking ? " attacking" : "");
        // The seed has to be in place before the game is played. It is set back to 0 before the
        // replay, which takes its seed from the log.
        SetInitSeedForTest(g.seed);
        const MV::SServerPlayData launch("Rowan", kComputerNick, g.side, kComputerChannel);
        MV::SChallengeData challenge("Rowan", "Contents", kComputerChannel, -1, 0);
        ASSERT_TRUE(StartComputerGameLog(dir.Path(), launch, challenge)) << dir.Path();
        const std::string path = PT::TheLogStream().FileName();
        const SComputerGameRun run = PlayComputerGame(launch, 9, g.turns, g.groups, g.attacking);
        // The log is closed before it is replayed, so the file is complete and nothing logged
        // during the replay is added to it.
        PT::TheLogStream().close();
        PT::TheLogStream().SetThreshold(threshold);
        SetInitSeedForTest(0);
        // Checked only after the log, the threshold and the seed have been put back, so a failure
        // here does not leave them changed for later tests.
        ASSERT_TRUE(run.commenced) << name;
        out << name << ": seed " << run.seed << ", result " << run.localResult << ", " << run.casts
            << " casts, " << run.moves << " moves\n";
        WriteTurns(out, name, run.digests, run.sums);
        const SComputerGameReplay replay = ReplayComputerGameLog(path, g.groups);
        out << name << " replayed: " << (replay.opened ? "opened" : "not opened") << ", result "
            << replay.result << ", " << replay.orderRecords << " order records\n";
        WriteTurns(out, name + " replayed", replay.digests, replay.sums);
    }

    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(fs::path(ORB_SOURCE_DIR) / "fuzz/corpus/game_log"))
        kept.push_back(entry.path());
    // Directory iteration has no specified order; sorting keeps the record the same from one
    // machine or run to the next.
    std::sort(kept.begin(), kept.end());
    // An empty folder fails the test, since the record would otherwise silently lack the kept
    // logs.
    ASSERT_FALSE(kept.empty());
    for (const fs::path& path : kept) {
        const std::string name = "kept log " + path.filename().string();
        CLogViewerPages pages;
        // A log that cannot be opened is an outcome worth comparing too, so it is recorded and
        // does not fail the test.
        if (!pages.Open(path.string())) {
            out << name << ": not opened\n";
            continue;
        }
        CLogViewer& viewer = pages.Engine();
        CMouseReplayClient game(true);
        viewer.SetUpGame(game);
        std::vector<uint64_t> digests;
        // Here one snoop goes with one step, and a step may leave the turn as it was; a digest is
        // taken only when the number changes. The cap of 400 steps bounds the work on any one log.
        for (int step = 0; step < 400 && viewer.SnoopLog(); ++step) {
            const int before = game.CurrentTurn();
            viewer.Step(false);
            game.m_game.Settle();
            if (game.CurrentTurn() != before)
                digests.push_back(StateDigest(game.Kernel()));
        }
        out << name << ": seed " << pages.m_seed << ", result " << pages.m_result << "\n";
        WriteTurns(out, name, digests, game.m_sums);
    }
    // Closing flushes the last buffered lines, so a write that fails only then is still caught by
    // the check below.
    out.close();
    ASSERT_TRUE(out) << "cannot write " << record;
}

} // namespace
