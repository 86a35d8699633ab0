// A summoning of count monsters of different kinds (TCreateMonsterMixed): creature i is made from the
// monster id m + i * step and takes the i-th spell of the collected list; all share the card's art and tile
// number m, so their tile pictures tell them apart only through their spells.
#pragma once

#include <vector>

#include "kestrane/entities/creature_spell.h"
#include "kestrane/entities/monster_defs.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_support/summon_layers.h"

template <int kOwnerChoice, int kCount, int kStep, class Chain>
class TCreateMonsterMixed : public TCreateMonsterGroup<kOwnerChoice, kCount, Chain> {
    using Base = TCreateMonsterGroup<kOwnerChoice, kCount, Chain>;

public:
    using Base::Base;

    CGroup* MakeMonsterGroup(int count, int monsterId, const std::vector<CSpell*>& spells) override {
        std::vector<int> ids;
        std::vector<int> perCreature;
        for (int i = 0; i < count; ++i) {
            ids.push_back(monsterId + i * kStep);
            perCreature.push_back(1);
        }
        // Spells that are no minion spells would shift the positions: they take a place of their own
        // nowhere, so they are left out of the count as well.
        std::vector<YDCreatureSpell*> minionSpells;
        for (CSpell* spell : spells)
            if (auto* s = dynamic_cast<YDCreatureSpell*>(spell))
                minionSpells.push_back(s);
        CSquare* square = this->GetSquare();
        return CreateMonsterGroup(this, this->GetSeed(), ids, minionSpells, this->GetGroupName(),
                                  this->GetMonsterDefn(monsterId + this->GetMonsterIdOffset()), monsterId,
                                  monsterId, &perCreature, square ? square->GetGroup() : nullptr);
    }
};
