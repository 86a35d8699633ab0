// Helpers shared by the vocabulary modules (not part of their public interface).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vocab {

// Bounds-checked table read: any index outside the table (negative ones included) throws
// std::out_of_range.
template <class T> const T& At(const std::vector<T>& table, long long index) {
    return table.at(index < 0 ? SIZE_MAX : static_cast<size_t>(index));
}

inline char At(const std::string& letters, long long index) {
    return letters.at(index < 0 ? SIZE_MAX : static_cast<size_t>(index));
}

// Position of the first entry equal to the text (exact comparison), from position `from`; -1 when none.
inline int FindExact(const std::vector<std::string>& table, std::string_view text, size_t from = 0) {
    for (size_t i = from; i < table.size(); ++i) {
        if (table[i] == text)
            return static_cast<int>(i);
    }
    return -1;
}

// Position of the letter (low 8 bits of the argument) in a code string; -1 when absent.
inline int FindLetter(const std::string& letters, int letter) {
    size_t pos = letters.find(static_cast<char>(letter & 0xFF));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

// The 1-based number of the lowest set bit; 0 for 0.
inline int FlagToIndex(unsigned flags) {
    if (flags == 0)
        return 0;
    int n = 1;
    while ((flags & 1u) == 0) {
        flags >>= 1;
        ++n;
    }
    return n;
}

} // namespace vocab
