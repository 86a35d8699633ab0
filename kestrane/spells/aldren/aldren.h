// The card set Aldren: one source file per sphere file, each holding its card classes (final classes over
// one chain of the policy layers of spells/_support) and one registration function, which
// RegisterGameSpells calls. Card texts and costs are not here: each file's authored card data (house =
// sphere, rarity, cost) lies in data/cards/<file>.tsv, whose format orbhold/scard/card_set_file.h gives.
#pragma once

#include <string>

// The card ids of one file, then its registered helper ids, in registration order.
void RegisterAldAbominationSpells();
void RegisterAldBodySpells();
void RegisterAldDeathSpells();
void RegisterAldDespairSpells();
void RegisterAldHopeSpells();
void RegisterAldJusticeSpells();
void RegisterAldLifeSpells();
void RegisterAldLocusSpells();

// A card class's id and name.
#define KS_CARD_IDENTITY(id, name)                                                                           \
    int GetId() const override {                                                                             \
        return id;                                                                                           \
    }                                                                                                        \
    std::string GetName() const override {                                                                   \
        return name;                                                                                         \
    }

// The copy an infectious class makes for another minion of the group (the layers copy their own state
// through ReturnClone).
#define KS_CARD_CLONE(Class)                                                                                 \
    CSpell* Clone() override {                                                                               \
        auto* copy = new (std::nothrow) Class(this->GetController());                                        \
        return copy ? this->ReturnClone(copy) : nullptr;                                                     \
    }
