// What a ranked game changes of its two players' statistics: the counts, the rating and every ranked
// player's place. The rating is the plain Elo rule: a player with no ranked game starts at kStartRating,
// and a game moves both ratings by kRatingStep times the difference between the score and the score the
// two ratings expected (1 a win, 0.5 a draw, 0 a loss). The statistics text is the lobby's:
// "rating,won/lost/drawn/abandoned,numberA,percent,numberB,position/rankedCount,flags".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orbsrv {

inline constexpr double kStartRating = 1500.0;
inline constexpr double kRatingStep = 32.0;
// The statistics flag of a player who stays out of the rankings.
inline constexpr int32_t kUnlistedFlag = 0x40;
// The most a count of the text holds (nine digits); a game more leaves it there.
inline constexpr int32_t kMostCount = 999999999;

struct RankStats {
    double rating = 0.0;
    int32_t won = 0, lost = 0, drawn = 0, abandoned = 0;
    int32_t numberA = 0, percent = 0, numberB = 0;
    int32_t position = 1, rankedCount = 1;
    int32_t flags = 0;
    // Rated as the lobby counts it: listed, with a rating of at least 0.5.
    bool IsRated() const { return (flags & kUnlistedFlag) == 0 && rating >= 0.5; }
};

// False for a text that is not a statistics text (AccountStore::IsValidStats).
bool ReadRankStats(const std::string& text, RankStats& out);
std::string WriteRankStats(const RankStats& stats);
// Whether ranked games could make the record: its games add up to at most kMostCount and its percent is at
// most 100. False with the reason otherwise (what the admin tool sets must be such a record; one read from
// a damaged store is ranked on all the same, its sums taken wide).
bool RankStatsInRange(const RankStats& stats, std::string* why = nullptr);

// How a ranked game ended for its first player.
enum class RankedOutcome { FirstWon, SecondWon, Draw, FirstAbandoned, SecondAbandoned };

// The game's counts and ratings on both players: won and lost (an abandoned game counts as abandoned for
// the one who left it and as won for the other), drawn; the share of games won as the percent. A player's
// first ranked game starts his rating at kStartRating.
void ApplyRankedResult(RankStats& first, RankStats& second, RankedOutcome outcome);

// Every rated player's place, 1 the best (equal ratings share a place), and how many are rated; those not
// rated keep theirs.
void RankPlayers(std::vector<RankStats*>& players);

} // namespace orbsrv
