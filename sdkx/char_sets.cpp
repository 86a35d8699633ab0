/*
 * Set operations built on binary search, which works only while the set is sorted by the same
 * ByteLess order that SortChars uses.
 */
#include "sdkx/char_sets.h"

#include <algorithm>
#include <cstddef>

namespace {

// Plain char may be signed, which would put bytes above 127 before the ASCII ones.
bool ByteLess(char a, char b) {
    return static_cast<unsigned char>(a) < static_cast<unsigned char>(b);
}

} // namespace

void SortChars(std::string& chars) {
    std::sort(chars.begin(), chars.end(), ByteLess);
}

bool HasSortedChar(const std::string& sortedSet, char c) {
    return std::binary_search(sortedSet.begin(), sortedSet.end(), c, ByteLess);
}

int RemoveSortedChars(std::string& text, const std::string& sortedSet) {
    if (sortedSet.empty())
        return 0;
    std::size_t before = text.size();
    std::erase_if(text, [&](char c) { return HasSortedChar(sortedSet, c); });
    return static_cast<int>(before - text.size());
}

// Sorts a copy, so the caller's set may be in any order.
int RemoveChars(std::string& text, const std::string& set) {
    std::string sorted = set;
    SortChars(sorted);
    return RemoveSortedChars(text, sorted);
}
