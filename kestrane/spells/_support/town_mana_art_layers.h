// A spell that has the mana kind of the structure under it chosen anew when it takes effect and when it
// stops (TRechoosesTownMana, TRechooseTownMana), a mana amount for every kind (TAllMana) and the group
// picture of a monster for a creature spell (TMonsterTileArt).
#pragma once

#include <string>

#include "kestrane/entities/group.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/set_mana.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/spells/_support/child_sequence_mana.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/_support/tile_chance_stats.h"

// The structure under the spell takes the mana kinds handed to the spell, and its owner one of the kind at
// once; the kind it had is remembered and comes back at the next rechoice. Both clients do it alike, so
// that both count the same mana: the owner's own client through the kernel, which records the choice for a
// replay, the other directly. The owner's choice in place of the kind it was given by default swaps the one
// it took then for one of the chosen kind, and the remembered kind stays the one from before.
template <class Base> class TRechoosesTownMana : public TRechoosesMana<Base> {
public:
    using TRechoosesMana<Base>::TRechoosesMana;

    void SetMana(int manaKind, CPlayer* player) override {
        CRecruitFactory* structure = Structure_();
        if (!structure)
            return;
        CPlayer* owner = structure->GetOwner();
        if (!(player == owner && this->TakeBackDefault(owner)))
            m_rememberedKind = structure->GetManaKind();
        structure->SetManaKind(manaKind);
        GiveChosenMana(owner, manaKind, this->GetSquare());
    }
    CPlayer* GetManaChooser() const override {
        CRecruitFactory* structure = Structure_();
        return structure ? structure->GetOwner() : nullptr;
    }
    int GetRememberedKind() const { return m_rememberedKind; }

protected:
    CRecruitFactory* Structure_() const {
        CSquare* square = this->GetSquare();
        return square ? square->GetStructure() : nullptr;
    }

private:
    int m_rememberedKind = 0;
};

// When the spell takes effect and again when it stops, the structure's owner gives back one mana of its
// kind and the structure makes the remembered kind; the first time, cast by the owner, the first kind of
// the owner's house until the owner's choice comes with its next orders, cast by another player, none until
// the spell stops.
template <class Base> class TRechooseTownMana : public TRechoosesTownMana<Base> {
public:
    using TRechoosesTownMana<Base>::TRechoosesTownMana;

    void Activate() override { RechooseTownMana(); }
    void Deactivate() override { RechooseTownMana(); }

    void RechooseTownMana() {
        CRecruitFactory* structure = this->Structure_();
        if (!structure)
            return;
        this->RechooseMana(structure->GetOwner(), structure->GetManaKind(), nullptr,
                           this->GetRememberedKind());
    }
};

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
