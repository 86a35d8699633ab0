// Small counters: one that runs up and back down (animation frames) and one that remembers the largest
// count it saw (for printing counts in aligned columns).
#pragma once

#include <cstdint>

// Runs 0, 1, ..., count - 1 and back: from 0 with count 5 the values are 1, 2, 3, 4, 3, 2, 1, 0, 1, ...
struct BouncingCounter {
    int32_t count = 0;
    int32_t current = 0;
    int32_t step = 1;

    // Moves one step and answers the new value.
    int32_t Step();
};

class CountTable {
public:
    void NoteCount(int64_t count);
    // Decimal digits of the largest count noted (1 when none was).
    int CountWidth() const;

private:
    int64_t m_largest = 0;
};
