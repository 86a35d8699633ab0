/*
 * Hands out fixed counter labels by reference, each a function-local static built on first call,
 * and formats counts as suffixes.
 */
#include "kestrane/spells/_support/finite.h"

const std::string& RemainingTurnsLabel() {
    static const std::string label = "Remaining turns";
    return label;
}

const std::string& TurnsUntilActivatedLabel() {
    static const std::string label = "Turns until activated";
    return label;
}

const std::string& QuantityLabel() {
    static const std::string label = "Quantity";
    return label;
}

const std::string& TokensLabel() {
    static const std::string label = "Tokens";
    return label;
}

// The number is not range-checked: 3 gives "(x3)", 0 gives "(x0)".
std::string FormatQuantitySuffix(int n) {
    return "(x" + std::to_string(n) + ")";
}
