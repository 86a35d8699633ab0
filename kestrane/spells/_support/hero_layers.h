// Heroes: a card that may be cast once a game by either player (TOncePerGame), the hero card that adds a
// trained recruit carrying its hero helper (TAddHero), and the layer every hero helper has (TIsHero): the
// hero's tile folder heroes\<card id> under "nations\" and its card when the minion is inspected.
#pragma once

#include <string>

#include "kestrane/entities/minion_classes.h"
#include "kestrane/spells/_support/hook_layers.h"
#include "kestrane/spells/_support/prehelper_classes.h"
#include "kestrane/spells/_support/recruit_layers.h"
#include "kestrane/spells/_support/tile_chance_stats.h"
#include "orbhold/selements/houses.h"

// Records the card in the world's once-per-game set as it takes effect; the set refuses every later unforced
// cast of the card, by either player.
template <class Chain> class TOncePerGame : public Chain {
public:
    using Chain::Chain;

    void Activate() override {
        AddToOneInSet(this, this->GetSpellId());
        Chain::Activate();
    }
};

// A veteran recruit card whose chain is once a game: the recruit joins the target group trained and
// carrying the hero helper.
template <HouseMaskName kHouse, MinionClassName kClassCode, int kHeroHelperId, class Chain, class Promote>
class TAddHero : public TAddVeteran<kHouse, kClassCode, kHeroHelperId, TOncePerGame<Chain>, Promote> {
public:
    using TAddVeteran<kHouse, kClassCode, kHeroHelperId, TOncePerGame<Chain>, Promote>::TAddVeteran;
};

// The hero helper's pictures: its name id is the hero card's once the card cast it (the cast copies the
// card's identity), so the tile folder and the inspected card follow the hero card.
template <class Chain> class TIsHero : public TTileArt<TCardArt<Chain>> {
public:
    using TTileArt<TCardArt<Chain>>::TTileArt;

    std::string GetTileFolder() override {
        return "heroes\\" + std::to_string(this->HasNameId() ? this->GetNameId() : 0);
    }
};
