// A stopwatch for the performance sentries: ticks of the monotonic high-resolution clock.
#pragma once

#include <cstdint>

namespace MV {

struct SPerfTimer {
    int64_t start = 0;

    void Restart() { start = Now(); }
    // The clock's current count.
    static int64_t Now();
    // Counts per second (read once per process).
    static int64_t Frequency();
    int64_t ElapsedTicks() const { return Now() - start; }
    // Microseconds since Restart, in 32 bits (wraps after about 71 minutes).
    uint32_t ElapsedMicroseconds() const;
};

} // namespace MV
