// Were-forms: a minion spell that switches its minion, at random from turn to turn, between its natural form
// and an animal form with the were-form table's stat changes, its own recruit tile (the form's name, which
// the card gives as its tile folder) and the weapon and trophy pictures of that name.
#pragma once

#include <string>

#include "kestrane/entities/were_forms.h"
#include "kestrane/spells/_support/art_layers.h"
#include "kestrane/spells/_support/tile_chance_stats.h"

// A chance of 1 in n at every turn start to switch. It enters play in its were-form and leaves in the
// natural one. Switching raises no event: the stats and pictures change the next time they are asked.
template <int kOutOf, class Chain>
class TWereForm : public TTileArt<TWeaponArt<TStochastic<1, kOutOf, TAltersStats<Chain>>>> {
    using Tiled = TTileArt<TWeaponArt<TStochastic<1, kOutOf, TAltersStats<Chain>>>>;
    using Armed = TWeaponArt<TStochastic<1, kOutOf, TAltersStats<Chain>>>;
    using Natural = TStochastic<1, kOutOf, TAltersStats<Chain>>;

public:
    using Tiled::Tiled;

    // 0 in the were-form, the card's id in the natural one.
    virtual int GetTargetForm() { return IsWere() ? 0 : this->GetSpellId(); }
    virtual void OnFormChanged(int) {}
    virtual std::string GetWereName() { return this->GetTileFolder(); }

    bool IsWere() const { return m_form != 0; }
    int GetCurrentForm() const { return m_form; }
    void SetCurrentForm(int form) { m_form = form; }

    void Toggle() {
        const int target = GetTargetForm();
        if (target == m_form)
            return;
        const int old = m_form;
        SetCurrentForm(target);
        OnFormChanged(old);
    }

    void Activate() override {
        Tiled::Activate();
        this->SetStats(GetWereFormStats(this->GetSpellId()));
        Toggle();
    }
    void Deactivate() override {
        if (IsWere())
            Toggle();
        Tiled::Deactivate();
    }
    CDIB* GetArt(int flags, int size) override {
        return IsWere() ? Armed::GetArt(flags, size) : Natural::GetArt(flags, size);
    }
    void AlterRecruitTile(std::string* name) override {
        if (IsWere())
            Tiled::AlterRecruitTile(name);
        else
            Natural::AlterRecruitTile(name);
    }
    // The weapon and trophy pictures are the form's.
    std::string GetArtName() override { return GetWereName(); }
    bool IsActive() override { return IsWere(); }
    void OnChance() override { Toggle(); }

    CSpell* ReturnClone(CSpell* copy) override {
        if (auto* same = dynamic_cast<TWereForm*>(copy))
            same->m_form = m_form;
        return Tiled::ReturnClone(copy);
    }

private:
    int m_form = 0;
};
