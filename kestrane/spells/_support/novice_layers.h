// Novices of one house join the training pane of the keep or town the spell is cast on.
#pragma once

#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/espell.h"

template <int kCount, int kHouseMask, class Chain> class TAddNovices : public Chain {
public:
    using Chain::Chain;
    // Fewer when the pane is full or the square refuses a novice.
    void Activate() override {
        Chain::Activate();
        CSquare* square = this->GetSquare();
        if (!KS_CHECK(square != nullptr))
            return;
        CRecruitFactory* structure = square->GetStructure();
        if (!KS_CHECK(structure != nullptr))
            return;
        structure->AddNovices(kCount, kHouseMask, true);
    }
};
