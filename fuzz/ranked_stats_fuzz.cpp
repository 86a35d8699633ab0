// Ranked results over stored statistics, as a changed or damaged store would hold them: each input line is
// a player's statistics text; the lines the store's own check takes are read (ReadRankStats), and then a
// ranked game is played between each two in turn (the outcome from the line's length), every player placed
// again after each game (RankPlayers), as the chat server records them. Nothing may crash nor overflow
// (the sanitized build stops at any); each record written is one the store takes and reads back as it was
// written; a game adds one to the counts it names and to no other, or leaves a count at its most; a percent
// stays within 0-100, and every rated player's place within the count of the rated.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_common.h"
#include "servers/accounts/account_store.h"
#include "servers/accounts/ranking.h"

namespace {

using orbsrv::RankedOutcome;
using orbsrv::RankStats;

// A game's counts on a player: one more, or the count at its most already.
void ExpectOneMore(int32_t before, int32_t after, bool counted) {
    const int32_t expected = counted && before < orbsrv::kMostCount ? before + 1 : before;
    if (after != expected)
        fuzz::Fail();
}

void ExpectCounted(const RankStats& before, const RankStats& after, bool won, bool lost, bool drawn,
                   bool abandoned) {
    ExpectOneMore(before.won, after.won, won);
    ExpectOneMore(before.lost, after.lost, lost);
    ExpectOneMore(before.drawn, after.drawn, drawn);
    ExpectOneMore(before.abandoned, after.abandoned, abandoned);
    if (after.percent < 0 || after.percent > 100 || after.rating < 0.5)
        fuzz::Fail();
}

// The record written is one the store takes, and it reads back as written.
void ExpectWritable(const RankStats& stats) {
    const std::string text = orbsrv::WriteRankStats(stats);
    RankStats again;
    if (!orbsrv::AccountStore::IsValidStats(text) || !orbsrv::ReadRankStats(text, again) ||
        orbsrv::WriteRankStats(again) != text)
        fuzz::Fail();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    std::istringstream in{std::string(fuzz::AsText(data, size))};
    std::vector<RankStats> players;
    std::vector<size_t> lengths;
    for (std::string line; std::getline(in, line) && players.size() < 16;) {
        RankStats stats;
        const bool read = orbsrv::ReadRankStats(line, stats);
        if (read != orbsrv::AccountStore::IsValidStats(line))
            fuzz::Fail();
        if (!read)
            continue;
        (void)orbsrv::RankStatsInRange(stats);
        players.push_back(stats);
        lengths.push_back(line.size());
    }
    for (size_t i = 0; i + 1 < players.size(); ++i) {
        RankStats& first = players[i];
        RankStats& second = players[i + 1];
        const RankStats firstBefore = first, secondBefore = second;
        const auto outcome = static_cast<RankedOutcome>(lengths[i] % 5);
        orbsrv::ApplyRankedResult(first, second, outcome);
        switch (outcome) {
        case RankedOutcome::FirstWon:
            ExpectCounted(firstBefore, first, true, false, false, false);
            ExpectCounted(secondBefore, second, false, true, false, false);
            break;
        case RankedOutcome::SecondWon:
            ExpectCounted(firstBefore, first, false, true, false, false);
            ExpectCounted(secondBefore, second, true, false, false, false);
            break;
        case RankedOutcome::Draw:
            ExpectCounted(firstBefore, first, false, false, true, false);
            ExpectCounted(secondBefore, second, false, false, true, false);
            break;
        case RankedOutcome::FirstAbandoned:
            ExpectCounted(firstBefore, first, false, false, false, true);
            ExpectCounted(secondBefore, second, true, false, false, false);
            break;
        case RankedOutcome::SecondAbandoned:
            ExpectCounted(firstBefore, first, true, false, false, false);
            ExpectCounted(secondBefore, second, false, false, false, true);
            break;
        }
        std::vector<RankStats*> all;
        for (RankStats& p : players)
            all.push_back(&p);
        orbsrv::RankPlayers(all);
        int32_t rated = 0;
        for (const RankStats& p : players)
            rated += p.IsRated() ? 1 : 0;
        for (const RankStats& p : players) {
            if (p.IsRated() && (p.rankedCount != rated || p.position < 1 || p.position > rated))
                fuzz::Fail();
            ExpectWritable(p);
        }
    }
    return 0;
}
