// A minion spell that marks its minion's tile picture with one character before the ".bmp" of the name
// (TTileArtSuffix), so that monsters sharing one tile number show different pictures.
#pragma once

#include <string>

#include "kestrane/spells/_support/espell.h"

template <int kSuffix, class Chain> class TTileArtSuffix : public Chain {
    static_assert(kSuffix > 0 && kSuffix < 128, "one plain character");

public:
    using Chain::Chain;

    // A name without ".bmp" gets the character in front.
    void AlterRecruitTile(std::string* name) override {
        if (name) {
            const size_t at = name->find(".bmp");
            name->insert(at == std::string::npos ? 0 : at, 1, static_cast<char>(kSuffix));
        }
        Chain::AlterRecruitTile(name);
    }
};
