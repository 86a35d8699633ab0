// A spell's presence on the board beside its card: a picture in one of the board's corners while it is in
// play (TCornerArt, TBoardArt), and a square spell that repaints its square when it leaves, so that the art
// drawn for it does not linger (TTallArt).
#pragma once

#include <string>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/services/player_services.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/spells/_support/espell.h"
#include "sdkx/constants.h"

// Side masks of the controllers a corner picture is shown for (PlayerMatchesSide): 7 every one.
inline constexpr int kArtSidesAll = 7;

template <class Base> class TCornerArt : public Base {
public:
    using Base::Base;

    // The picture shown in the corner (1 lower left, 2 upper right, 3 lower right).
    virtual const std::string& GetCornerArt(int /*corner*/) { return GetEmptyString(); }

    // Asked again at every push and pop, against the controller of the moment.
    bool ShowsForSides(int sides) const {
        return sides == kArtSidesAll || PlayerMatchesSide(sides, this->GetController());
    }
    bool PushCornerArt(int corner, int sides) {
        if (!ShowsForSides(sides))
            return false;
        if (IKSUI* ui = this->UI())
            ui->PushBoardArt(corner, this, GetCornerArt(corner));
        return true;
    }
    void PopCornerArt(int corner, int sides) {
        if (!ShowsForSides(sides))
            return;
        if (IKSUI* ui = this->UI())
            ui->PopBoardArt(corner, this);
    }
};

// The spell's one picture in the corner from its activation to its deactivation, or to its destruction when
// it is destroyed while still in play.
template <int kCorner, int kSides, class Base> class TBoardArt : public TCornerArt<Base> {
public:
    using TCornerArt<Base>::TCornerArt;
    ~TBoardArt() override {
        if (this->IsInPlay())
            this->PopCornerArt(kCorner, kSides);
    }

    virtual const std::string& GetBoardArt() { return GetEmptyString(); }
    const std::string& GetCornerArt(int) override { return GetBoardArt(); }

    void Activate() override {
        TCornerArt<Base>::Activate();
        this->PushCornerArt(kCorner, kSides);
    }
    void Deactivate() override {
        TCornerArt<Base>::Deactivate();
        this->PopCornerArt(kCorner, kSides);
    }
};

// The square is repainted before the spell's own leaving runs.
template <class Base> class TTallArt : public Base {
public:
    using Base::Base;
    void Deactivate() override {
        RedrawSquare(this->GetSquare());
        Base::Deactivate();
    }
};
