/*
 * Turns a statistics text into a RankStats and back, applies the outcome of one ranked game to two
 * records, and numbers the rated records by rating. Nothing is kept between calls: all the work is
 * done on records the caller owns. Places come from the ratings as they stand, so RankPlayers has
 * to follow ApplyRankedResult for a game to show in them, and WriteRankStats comes last. Single
 * counts stop at kMostCount, while sums of counts are taken in 64 bits.
 */
#include "servers/accounts/ranking.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "servers/accounts/account_store.h"

namespace orbsrv {

namespace {

// The whole numbers of the text after the rating, in order; false when a field is not one.
bool ReadCounts(const char* at, int32_t* fields[10]) {
    for (int i = 0; i < 10; ++i) {
        // Either separator is taken at any place, so "1/2" and "1,2" read alike here; the
        // arrangement is not checked by this loop.
        if (*at != ',' && *at != '/')
            return false;
        char* end = nullptr;
        const long value = std::strtol(at + 1, &end, 10);
        // No digits leave end where the number should start. A number too long for long comes back
        // as its largest value, which is over kMostCount and so refused too.
        if (end == at + 1 || value < 0 || value > kMostCount)
            return false;
        *fields[i] = static_cast<int32_t>(value);
        at = end;
    }
    // Anything left after the tenth number makes the text invalid.
    return *at == '\0';
}

// Callers add in 64 bits before the cut: 999999999 + 1 comes back as 999999999.
int32_t Capped(int64_t value) {
    return static_cast<int32_t>(std::min<int64_t>(value, kMostCount));
}

// The games a record counts, added wide: each count may be at its most.
int64_t GamesOf(const RankStats& stats) {
    // Widening the first operand widens the whole sum: four full counts make 3999999996, more than
    // int32_t holds.
    return int64_t{stats.won} + stats.lost + stats.drawn + stats.abandoned;
}

} // namespace

bool ReadRankStats(const std::string& text, RankStats& out) {
    if (!AccountStore::IsValidStats(text))
        return false;
    // Filled apart from out, so a text refused halfway leaves the caller's record as it was.
    RankStats stats;
    char* end = nullptr;
    stats.rating = std::strtod(text.c_str(), &end);
    // The order is that of the text and has to match WriteRankStats. strtod stops at the comma
    // before the first count, which is where ReadCounts expects to begin.
    int32_t* fields[10] = {&stats.won,         &stats.lost,    &stats.drawn,   &stats.abandoned,
                           &stats.numberA,     &stats.percent, &stats.numberB, &stats.position,
                           &stats.rankedCount, &stats.flags};
    if (end == text.c_str() || !ReadCounts(end, fields))
        return false;
    out = stats;
    return true;
}

std::string WriteRankStats(const RankStats& stats) {
    // One decimal: the store's texts take at most nine digits a field.
    char rating[32];
    std::snprintf(rating, sizeof rating, "%.1f", std::clamp(stats.rating, 0.0, 99999999.0));
    return std::string(rating) + "," + std::to_string(stats.won) + "/" + std::to_string(stats.lost) + "/" +
           std::to_string(stats.drawn) + "/" + std::to_string(stats.abandoned) + "," +
           std::to_string(stats.numberA) + "," + std::to_string(stats.percent) + "," +
           std::to_string(stats.numberB) + "," + std::to_string(stats.position) + "/" +
           std::to_string(stats.rankedCount) + "," + std::to_string(stats.flags);
}

bool RankStatsInRange(const RankStats& stats, std::string* why) {
    const auto say = [why](const std::string& text) {
        if (why)
            *why = text;
        return false;
    };
    // The sum has its own limit: 500000000 won and 500000000 lost each fit, but together they are
    // refused.
    if (GamesOf(stats) > kMostCount)
        return say("statistics out of range: the games add up to more than " + std::to_string(kMostCount));
    if (stats.percent > 100)
        return say("statistics out of range: a percent over 100");
    return true;
}

void ApplyRankedResult(RankStats& first, RankStats& second, RankedOutcome outcome) {
    // Both conditions are needed: a record without games that already has a rating keeps it.
    for (RankStats* player : {&first, &second})
        if (GamesOf(*player) == 0 && player->rating < 0.5)
            player->rating = kStartRating;
    double score = 0.5; // the first player's
    switch (outcome) {
    case RankedOutcome::FirstWon:
        score = 1.0;
        first.won = Capped(int64_t{first.won} + 1);
        second.lost = Capped(int64_t{second.lost} + 1);
        break;
    case RankedOutcome::SecondWon:
        score = 0.0;
        first.lost = Capped(int64_t{first.lost} + 1);
        second.won = Capped(int64_t{second.won} + 1);
        break;
    case RankedOutcome::Draw:
        first.drawn = Capped(int64_t{first.drawn} + 1);
        second.drawn = Capped(int64_t{second.drawn} + 1);
        break;
    case RankedOutcome::FirstAbandoned:
        score = 0.0;
        first.abandoned = Capped(int64_t{first.abandoned} + 1);
        second.won = Capped(int64_t{second.won} + 1);
        break;
    case RankedOutcome::SecondAbandoned:
        score = 1.0;
        first.won = Capped(int64_t{first.won} + 1);
        second.abandoned = Capped(int64_t{second.abandoned} + 1);
        break;
    }
    // Taken before either rating moves, since both changes rest on the old pair. With 1900 against
    // 1500 the first player expects 1 / 1.1 = 0.909, so a win brings him 2.9 and a loss costs him
    // 29.1.
    const double expected = 1.0 / (1.0 + std::pow(10.0, (second.rating - first.rating) / 400.0));
    const double change = kRatingStep * (score - expected);
    // Never below the least rated value: a player who has played stays rated.
    first.rating = std::max(first.rating + change, 0.5);
    // The floor can make the two moves unequal: of two players at 10, the loser stops at 0.5 while
    // the winner still gains the full 16.
    second.rating = std::max(second.rating - change, 0.5);
    for (RankStats* player : {&first, &second}) {
        // Draws and abandoned games count in the divisor, and the division drops the fraction: 5
        // won of 6 gives 83. The product is wide because a full count times 100 passes 32 bits.
        const int64_t games = GamesOf(*player);
        player->percent = games > 0 ? static_cast<int32_t>(int64_t{player->won} * 100 / games) : 0;
    }
}

void RankPlayers(std::vector<RankStats*>& players) {
    // Only the ratings are sorted, so the caller's list keeps its order.
    std::vector<double> ratings;
    for (const RankStats* player : players)
        if (player->IsRated())
            ratings.push_back(player->rating);
    std::sort(ratings.begin(), ratings.end(), [](double a, double b) { return a > b; });
    const int32_t count = Capped(static_cast<int64_t>(ratings.size()));
    for (RankStats* player : players) {
        if (!player->IsRated())
            continue;
        // Finds the first rating that is not better, so its index is the number of better players:
        // 1600, 1600, 1484 give places 1, 1 and 3. The comparison must be the one used for the
        // sort.
        const auto better = std::lower_bound(ratings.begin(), ratings.end(), player->rating,
                                             [](double a, double b) { return a > b; });
        player->position = Capped(better - ratings.begin() + 1);
        player->rankedCount = count;
    }
}

} // namespace orbsrv
