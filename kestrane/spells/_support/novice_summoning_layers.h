// Three small policies first needed by the body cards: a value setter for the novice-period layer (TSetN), a
// square spell that acts once on the first monster group summoned onto its square and then expires
// (TExpirePostSummoning), and a square-walk applier that casts a newly made spell on every minion it accepts
// (TCastEachMinion).
#pragma once

#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_support/combat_layers.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/hope_layers.h"
#include "kestrane/spells/_support/square_appliers.h"

// Sets the value to n (TAlterNovicePeriod: both the novice period and the novice-until value).
template <int kValue> struct TSetN {
    void operator()(const CSpell*, int& value, int) const { value = kValue; }
};

// Over a TCastIterOnSummoning chain: once a monster group summoned onto the square has had its minions
// handled, the card is shown and the spell leaves play. Other summonings leave it waiting.
template <class Chain> class TExpirePostSummoning : public TExpires<Chain> {
public:
    using TExpires<Chain>::TExpires;
    void OnSummoned() override { this->Expire(); }
};

// For the square walks (TApplyToSquares): every living minion of every group that Pred accepts and Cast
// lets through gets a spell that Make makes for the walking spell's controller, cast with that spell as the
// source.
template <class Pred, class Cast, class Make>
class TCastEachMinion : public TCastsOnMinion_mi<Pred, Cast, Make>, public CAppliesToGroup {
public:
    explicit TCastEachMinion(CSpell* spell) : CAppliesToGroup(spell) {}
    TCastEachMinion(const TCastEachMinion&) = default;
    TCastEachMinion& operator=(const TCastEachMinion&) = default;
    ~TCastEachMinion() override = default;

    void ApplyToMinion(YDCreature* minion) override { this->CastOn(GetSpell(), minion); }
};
