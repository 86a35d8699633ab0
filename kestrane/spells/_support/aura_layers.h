// Spells that change other minions' values while they reach them (TAlterTheirsIf), and the end of a
// structure spell when the structure changes hands (TWhileOwned).
#pragma once

#include "kestrane/entities/minion.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/combat_layers.h"
#include "kestrane/spells/_support/espell.h"

// Adds the amount to the values of the stat bits (1 melee, 2 missile, 8 armour, 16 level) of every other
// minion whose query reaches the spell and that a fresh Pred(spell, minion) accepts.
template <int kStatMask, int kAmount, class Pred, class Chain> class TAlterTheirsIf : public IAlter2<Chain> {
public:
    using IAlter2<Chain>::IAlter2;

    void ModifyMeleeWeaponDamage(YDCreature* minion, int& value, bool flag) override {
        Change_(1, minion, value);
        IAlter2<Chain>::ModifyMeleeWeaponDamage(minion, value, flag);
    }
    void ModifyMissileWeaponDamage(YDCreature* minion, int& value, bool flag) override {
        Change_(2, minion, value);
        IAlter2<Chain>::ModifyMissileWeaponDamage(minion, value, flag);
    }
    void ModifyArmorPoints(YDCreature* minion, int& value, bool flag) override {
        Change_(8, minion, value);
        IAlter2<Chain>::ModifyArmorPoints(minion, value, flag);
    }
    void ModifyLevel(YDCreature* minion, int& value, bool flag) override {
        Change_(16, minion, value);
        IAlter2<Chain>::ModifyLevel(minion, value, flag);
    }

private:
    void Change_(int bit, YDCreature* minion, int& value) {
        if ((kStatMask & bit) != 0 && Pred()(this, minion))
            value += kAmount;
    }
};

// Adds the bits kAdd to the weapon flavour of every other minion whose query reaches the spell, that
// already has a bit of kHave and that a fresh Pred(spell, minion) accepts. Only the flavour (64) exists.
template <int kStat, int kHave, int kAdd, class Pred, class Chain>
class TAlterTheirsMaskIf : public IAlter2<Chain> {
    static_assert(kStat == 64, "only the weapon flavour takes bits");

public:
    using IAlter2<Chain>::IAlter2;

    void ModifyWeaponFlavor(YDCreature* minion, int& value, bool flag) override {
        if ((value & kHave) != 0 && Pred()(this, minion))
            value |= kAdd;
        IAlter2<Chain>::ModifyWeaponFlavor(minion, value, flag);
    }
};

// Ends the spell (card shown while the structure has an owner) whenever its structure changes hands.
template <class Chain> class TWhileOwned : public TExpires<Chain> {
public:
    using TExpires<Chain>::TExpires;

    // Its own answer, also when a later expiry layer of the chain answers the card question otherwise.
    void OnStructureChangeOwner() override {
        TExpires<Chain>::OnStructureChangeOwner();
        TCountedRef<CSpell> keep(this);
        if (TWhileOwned::ShowsCardOnExpiry())
            ShowSpellCard(this, nullptr);
        this->Dispel();
    }
    bool ShowsCardOnExpiry() override {
        if (!this->HasCard())
            return false;
        const CSquare* square = this->GetSquare();
        const CRecruitFactory* structure = square ? square->GetStructure() : nullptr;
        return structure && structure->GetOwner();
    }
};
