// Log and count helpers over lists of collection entries.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "orbhold/scard/card_quantity.h"

// The entries, ", " between them (by position), each as its count text, a blank and the card's name.
std::ostream& operator<<(std::ostream& os, const std::vector<CCardQuantity>& entries);
// The total plus the entry's copies (checked-out ones included); a null entry adds nothing.
int32_t AddTotalCopies(int32_t total, const CCardQuantity* entry);
int32_t SumTotalCopies(const std::vector<const CCardQuantity*>& entries);
int32_t SumTotalCopies(const std::vector<CCardQuantity*>& entries);
