/*
 * Walks a range of entry pointers and passes each entry to Visit, where the house visitor sums
 * copies per house.
 */
#include "orbhold/scoll/coll_visitors.h"

#include <algorithm>

#include "orbhold/scard/card_quantity.h"

void ICollVisit_for::VisitRange(Iterator first, Iterator last, const CCardCollection&) {
    for (; first != last; ++first)
        Visit(**first);
}

void ICollVisit_for_u::VisitRange(Iterator first, Iterator last, const CCardCollection&) {
    m_visited = 0;
    for (; first != last; ++first) {
        Visit(**first);
        ++m_visited;
    }
}

void SCollVisit_for_Houses::Visit(const CCardQuantity& entry) {
    int house = entry.GetHouse();
    // A house outside the array is counted in slot 0.
    if (house < 0 || house >= static_cast<int>(counts.size()))
        house = 0;
    // A negative quantity must become 0 before the cast, or it would wrap to a huge count.
    counts[static_cast<size_t>(house)] += static_cast<uint32_t>(std::max(entry.GetQuantity(), 0));
}
