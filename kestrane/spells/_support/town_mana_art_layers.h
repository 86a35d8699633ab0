// A mana amount for every kind (TAllMana) and the group picture of a monster for a creature spell
// (TMonsterTileArt).
#pragma once

#include <string>

#include "kestrane/entities/group.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/spells/_support/tile_chance_stats.h"
#include "kestrane/spells/espell.h"

// Mana amount policy of TAddManaWho: every kind grows by the amount (0: the spell's quantity).
template <int kAmount> struct TAllMana {
    bool operator()(int& value, int, const CSpell* spell) const {
        value += kAmount != 0 ? kAmount : (spell ? spell->GetQuantity() : 0);
        return true;
    }
};

// Sprite update flags: 2 move, 4 show and redraw, 8 a new image.
inline constexpr int kSpriteNewLook = 2 | 4 | 8;

// The group is drawn as the monster of the spell's name id ("monsters\<id>\<id>"), redrawn at once when the
// spell takes effect; the recruit tile is left to the card (GetTileFolder).
template <class Chain> class TMonsterTileArt : public TTileArt<Chain> {
public:
    using TTileArt<Chain>::TTileArt;

    std::string GetGroupArtRoot() override { return "monsters"; }
    std::string GetGroupArtName() override { return std::to_string(this->GetNameId()); }

    void Activate() override {
        TTileArt<Chain>::Activate();
        if (CGroup* group = GetSpellTargetGroup(this))
            group->UpdateSprite(kSpriteNewLook);
    }
};
