// Walk kinds (terrain abilities) and the algebra of walk results answered by spell hooks.
#pragma once

// Walk kinds (bit flags); a mask without any is kWalkNone.
inline constexpr int kWalkNone = 0;
inline constexpr int kWalkDesert = 1;
inline constexpr int kWalkSwimming = 2;
inline constexpr int kWalkClimbing = 4;
inline constexpr int kWalkSwamp = 8;
inline constexpr int kWalkFlame = 16;
inline constexpr int kWalkFlying = 32;

// Walk results 0..6; below 5 refuses, 5 and 6 allow.
inline constexpr int kWalkNoAnswer = 0;
inline constexpr int kWalkWeakRefuse = 1;
inline constexpr int kWalkStop = 2;
inline constexpr int kWalkStrongRefuse = 3;
inline constexpr int kWalkRefuse = 4;
inline constexpr int kWalkNeutral = 5;
inline constexpr int kWalkAllow = 6;

constexpr bool WalkRefuses(int walkResult) {
    return walkResult < kWalkNeutral;
}

int WalkKindToEvent(int walkKind); // 1 -> 67 .. 32 -> 72; others: internal error, 72

int WalkRank(int walkResult); // 0..6 only
int WalkFromRank(int rank);   // 0..6 only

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
int& CombineWalkInto(int& accumulator, int answer);
