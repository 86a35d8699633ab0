/*
 * Prints entry lists for logs and adds up copies, with both list overloads passing each entry
 * through AddTotalCopies so that they treat null and overflow alike.
 */
#include "orbhold/scard/container_helpers.h"

std::ostream& operator<<(std::ostream& os, const std::vector<CCardQuantity>& entries) {
    for (size_t i = 0; i < entries.size(); ++i)
        os << (i == 0 ? "" : ", ") << entries[i].TextWithName();
    return os;
}

int32_t AddTotalCopies(int32_t total, const CCardQuantity* entry) {
    if (!entry)
        return total;
    // Added as unsigned, where overflow wraps; signed overflow would be undefined behaviour.
    return static_cast<int32_t>(static_cast<uint32_t>(total) + static_cast<uint32_t>(entry->GetQuantity()));
}

int32_t SumTotalCopies(const std::vector<const CCardQuantity*>& entries) {
    int32_t total = 0;
    for (const CCardQuantity* e : entries)
        total = AddTotalCopies(total, e);
    return total;
}

int32_t SumTotalCopies(const std::vector<CCardQuantity*>& entries) {
    int32_t total = 0;
    for (const CCardQuantity* e : entries)
        total = AddTotalCopies(total, e);
    return total;
}
