// A spell that decorates two corners of the board at once while it takes effect; each corner's picture is
// the card's answer for that corner.
#pragma once

#include <cstdint>

#include "kestrane/spells/_support/board_corner_art.h"
#include "kestrane/spells/_support/espell.h"

template <int32_t kCornerA, int32_t kSidesA, int32_t kCornerB, int32_t kSidesB, class Chain>
class TTwoBoardArt : public TCornerArt<Chain> {
public:
    using TCornerArt<Chain>::TCornerArt;
    // Destroyed without its deactivation, it still takes both pictures away.
    ~TTwoBoardArt() override {
        if (this->IsInPlay()) {
            this->PopCornerArt(kCornerA, kSidesA);
            this->PopCornerArt(kCornerB, kSidesB);
        }
    }

    void Activate() override {
        TCornerArt<Chain>::Activate();
        this->PushCornerArt(kCornerA, kSidesA);
        this->PushCornerArt(kCornerB, kSidesB);
    }
    void Deactivate() override {
        TCornerArt<Chain>::Deactivate();
        this->PopCornerArt(kCornerA, kSidesA);
        this->PopCornerArt(kCornerB, kSidesB);
    }
};
