/*
 * Reads the steady clock in nanoseconds and converts elapsed ticks to microseconds.
 */
#include "mirovane/mvutilities/perf_timer.h"

#include <chrono>

namespace MV {

int64_t SPerfTimer::Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t SPerfTimer::Frequency() {
    // Must match the nanosecond cast in Now; ElapsedMicroseconds divides by 1000 because of it.
    return 1000000000;
}

uint32_t SPerfTimer::ElapsedMicroseconds() const {
    return static_cast<uint32_t>(static_cast<uint64_t>(ElapsedTicks()) / (Frequency() / 1000000));
}

} // namespace MV
