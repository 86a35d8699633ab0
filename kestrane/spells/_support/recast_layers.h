// Recasting: when the carrying spell takes effect it makes other spells by id and casts them on its own
// target (TRecast over TRecasts). The copy policy gives a made spell its target (SCopyGroup), TZoomDup says
// how many are made and whether their cards pop up. Stacked layers recast their ids outer first.
#pragma once

#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/_support/move_layers.h"

template <int kZoom, int kCount> struct TZoomDup {
    static_assert(kCount >= 1, "a recast makes at least one spell");
    static constexpr bool kShowsCard = kZoom != 0;
    static constexpr int kCopies = kCount;
};

// The made spell acts on the source's group.
struct SCopyGroup {
    void operator()(CSpell* made, const CSpell* source) const { made->SetGroup(source->GetGroup()); }
};

template <int kId, class Copy, class Zoom, class Chain> class TRecasts : public Chain {
public:
    using Chain::Chain;

    // Cast flags with 0x20 and without 0x40 make nothing.
    void Recast() {
        if (!CastFlagsNotBit5Only(this->GetCastFlags()))
            return;
        TCountedRef<CSpell> keep(this); // a made spell may end the carrier
        for (int i = 0; i < Zoom::kCopies; ++i)
            RecastOne();
    }
    void RecastOne() {
        CSpell* made = CreateSpellOrHelper(kId, this->GetController());
        if (!made)
            return;
        Copy()(made, this);
        CSpell* cast = CastSpell(made, this, 0);
        if (Zoom::kShowsCard && cast)
            ShowSpellCard(cast, nullptr);
    }
};

template <int kId, class Copy, class Zoom, class Chain>
class TRecast : public TRecasts<kId, Copy, Zoom, Chain> {
public:
    using TRecasts<kId, Copy, Zoom, Chain>::TRecasts;
    void Activate() override {
        this->Recast();
        Chain::Activate();
    }
};
