/*
 * Converts walk kinds to spell event numbers and walk results to ranks and back, reporting input
 * out of range and answering with a fallback value.
 */
#include "orbhold/selements/walk.h"

#include <string>

#include "orbhold/selements/internal_error.h"

namespace {
// Indexed by result, and the inverse of kResultOfRank: result 2 (stop) has rank 6, and rank 6
// gives 2 back. The order must also agree with detail::kWalkStrength in walk.h, which CombineWalk
// uses instead.
constexpr int kRankOfResult[7] = {0, 2, 6, 5, 4, 1, 3};
constexpr WalkAnswerName kResultOfRank[7] = {kWalkNoAnswer, kWalkNeutral,      kWalkWeakRefuse, kWalkAllow,
                                             kWalkRefuse,   kWalkStrongRefuse, kWalkStop};
} // namespace

int WalkKindToEvent(int walkKind) {
    switch (walkKind) {
    case kWalkDesert:
        return 67;
    case kWalkSwimming:
        return 68;
    case kWalkClimbing:
        return 69;
    case kWalkSwamp:
        return 70;
    case kWalkFlame:
        return 71;
    case kWalkFlying:
        return 72;
    // Kinds are matched whole, so a mask of two flags such as 3 also ends here.
    default:
        ReportInternalError("enumwalk", "bad walk kind " + std::to_string(walkKind));
        return 72;
    }
}

// Callers pass only 0..6; anything else is reported and read as entry 0 rather than out of bounds.
int WalkRank(int walkResult) {
    if (walkResult < 0 || walkResult > 6) {
        ReportInternalError("enumwalk", "bad walk result " + std::to_string(walkResult));
        return 0;
    }
    return kRankOfResult[walkResult];
}

WalkAnswerName WalkFromRank(int rank) {
    if (rank < 0 || rank > 6) {
        ReportInternalError("enumwalk", "bad walk rank " + std::to_string(rank));
        return kWalkNoAnswer;
    }
    return kResultOfRank[rank];
}

int& CombineWalkInto(int& accumulator, int answer) {
    // Two answers without strength give neutral, so an accumulator starting at 0 becomes 5 after
    // another 0.
    accumulator = CombineWalk(accumulator, answer);
    return accumulator;
}
