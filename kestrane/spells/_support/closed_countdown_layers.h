// A square that no group may leave or enter (TCantCross), and a countdown that decides whether the spell's
// card pops up when it ends (TFiniteZoom): such a spell counts as a card while it runs exactly when it will
// not pop up at the end.
#pragma once

#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/_support/finite.h"
#include "orbhold/selements/walk.h"

// Refusals combine with other spells' answers by the usual precedence, so only a stop outranks them.
template <class Chain> class TCantCross : public Chain {
public:
    using Chain::Chain;
    WalkAnswerName OnPlanExit(CGroup*, CSquare*) override { return kWalkRefuse; }
    WalkAnswerName OnPlanEnter(CGroup*, CSquare*) override { return kWalkRefuse; }
};

// kZoom 1: hidden as a card while it runs, its card pops up at the end; kZoom 0: a card while it runs, it
// ends silently.
template <int kTurns, int kZoom, class Chain> class TFiniteZoom : public TFinite2<kTurns, Chain> {
    static_assert(kZoom == 0 || kZoom == 1, "the zoom is a flag");
    using Base = TFinite2<kTurns, Chain>;

public:
    using Base::Base;

    void Activate() override {
        Base::Activate();
        this->SetHasCard(kZoom == 0);
    }
    bool ShowsCardWhenDone() override {
        Base::ShowsCardWhenDone();
        this->SetHasCard(kZoom != 0);
        return kZoom != 0;
    }
};
