// Walk kinds (terrain abilities) and the algebra of walk results answered by spell hooks.
#pragma once

#include "orbhold/selements/card_name.h"

// Walk kinds (bit flags); a mask without any is kWalkNone.
using WalkKindName = TCardName<struct SWalkKindNames>;
inline constexpr WalkKindName kWalkNone{0};
inline constexpr WalkKindName kWalkDesert{1};
inline constexpr WalkKindName kWalkSwimming{2};
inline constexpr WalkKindName kWalkClimbing{4};
inline constexpr WalkKindName kWalkSwamp{8};
inline constexpr WalkKindName kWalkFlame{16};
inline constexpr WalkKindName kWalkFlying{32};

// Walk results 0..6; below 5 refuses, 5 and 6 allow.
using WalkAnswerName = TCardName<struct SWalkAnswerNames>;
inline constexpr WalkAnswerName kWalkNoAnswer{0};
inline constexpr WalkAnswerName kWalkWeakRefuse{1};
inline constexpr WalkAnswerName kWalkStop{2};
inline constexpr WalkAnswerName kWalkStrongRefuse{3};
inline constexpr WalkAnswerName kWalkRefuse{4};
inline constexpr WalkAnswerName kWalkNeutral{5};
inline constexpr WalkAnswerName kWalkAllow{6};

constexpr bool WalkRefuses(int walkResult) {
    return walkResult < kWalkNeutral;
}

int WalkKindToEvent(int walkKind); // 1 -> 67 .. 32 -> 72; others: internal error, 72

int WalkRank(int walkResult);          // 0..6 only
WalkAnswerName WalkFromRank(int rank); // 0..6 only

namespace detail {
// How strongly each result 0..6 wins a combination: stop, strong refusal, refusal, allowance, weak refusal;
// the others (no answer, neutral) never win.
inline constexpr int kWalkStrength[7] = {0, 1, 5, 4, 3, 0, 2};
constexpr int WalkStrength(int result) {
    return result >= 0 && result <= 6 ? kWalkStrength[result] : 0;
}
} // namespace detail

// The stronger answer by rank; never 0, symmetric. Asked for every spell of every walk: kept inline.
constexpr int CombineWalk(int a, int b) {
    const int sa = detail::WalkStrength(a), sb = detail::WalkStrength(b);
    if (sa == 0 && sb == 0)
        return kWalkNeutral;
    return sa >= sb ? a : b;
}
// Two names combine to a name: the winner, or neutral.
constexpr WalkAnswerName CombineWalk(WalkAnswerName a, WalkAnswerName b) {
    const int winner = CombineWalk(a.value, b.value);
    return winner == a ? a : winner == b ? b : kWalkNeutral;
}
int& CombineWalkInto(int& accumulator, int answer);
