/*
 * Steps a counter between two ends and measures the printed width of the largest count noted.
 */
#include "mirovane/mvutilities/counters.h"

int32_t BouncingCounter::Step() {
    // The turn comes before the move, so with count 5 the 4 is followed by 3.
    if (step == 1 && current + 1 >= count)
        step = -1;
    else if (step == -1 && current <= 0)
        step = 1;
    current += step;
    return current;
}

void CountTable::NoteCount(int64_t count) {
    if (count > m_largest)
        m_largest = count;
}

int CountTable::CountWidth() const {
    int width = 1;
    // A largest count of 1234 is divided three times, giving width 4.
    for (int64_t v = m_largest; v >= 10; v /= 10)
        ++width;
    return width;
}
