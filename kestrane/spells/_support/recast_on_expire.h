// Recasting on expiry: a countdown card that, when its last turn runs out, is dispelled quietly and leaves
// another spell (a helper, by id) cast in its place for its controller. Base is a TFinite2 chain.
#pragma once

#include "kestrane/spells/_support/finite.h"
#include "kestrane/spells/_support/recast_layers.h"
#include "kestrane/spells/_support/sweep_layers.h"

template <int kId, class Copy, class Zoom, class Base>
class TRecastOnExpire : public THasHelper<kId, TRecasts<kId, Copy, Zoom, Base>> {
    using Layers = THasHelper<kId, TRecasts<kId, Copy, Zoom, Base>>;

public:
    explicit TRecastOnExpire(CPlayer* owner) : Layers(owner) { this->SetMirageProof(true); }

    // The spell that takes its place pops up instead.
    bool ShowsCardWhenDone() override { return false; }
    void OnFiniteExpired() override { this->Recast(); }
};
