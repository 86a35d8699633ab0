// Three small layers of minion spells: their own recruit-tile folder and group picture (TTileArt), an
// effect at the start of a turn with a chance of k in n (TStochastic), and a block of stat changes added to
// the spell's own minion while the block is active (TAltersStats).
#pragma once

#include <string>

#include "kestrane/entities/critter_stats.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/spells/_support/espell.h"

// Answers the two picture-name events: a tile folder under "nations\" and a group picture under a root. An
// empty answer leaves the name as the layers below make it.
template <class Chain> class TTileArt : public Chain {
public:
    using Chain::Chain;

    virtual std::string GetTileFolder() { return {}; }
    virtual std::string GetGroupArtRoot() { return "nations"; }
    virtual std::string GetGroupArtName() { return {}; }

    void AlterRecruitTile(std::string* name) override {
        const std::string folder = GetTileFolder();
        if (folder.empty() || !name)
            Chain::AlterRecruitTile(name);
        else
            *name = "nations\\" + folder + "\\";
    }
    void AlterGroupBmpString(std::string* name) override {
        const std::string art = GetGroupArtName();
        if (art.empty() || !name)
            Chain::AlterGroupBmpString(name);
        else
            *name = GetGroupArtRoot() + "\\" + art + "\\" + art;
    }
};

// At every turn start, after the layers below: OnChance with a chance of k in n, one draw from the game's
// generator when k < n and none when k = n, so that both clients draw alike.
template <int kChances, int kOutOf, class Chain> class TStochastic : public Chain {
    static_assert(kChances > 0 && kChances <= kOutOf, "a chance of k in n, 0 < k <= n");

public:
    using Chain::Chain;

    virtual void OnChance() = 0;

    void OnCommencePhase() override {
        Chain::OnCommencePhase();
        if constexpr (kChances == kOutOf) {
            OnChance();
        } else {
            CGameContext* game = this->Game();
            if (game && RandomIndex(*game, kOutOf) < kChances)
                OnChance();
        }
    }
};

// Adds its block to the own stats of the spell's minion while IsActive (by default: the block's house value
// is not 0); the house value itself is added to nothing. The block is copied with the spell.
template <class Chain> class TAltersStats : public Chain {
public:
    using Chain::Chain;

    virtual bool IsActive() { return m_stats.m_house != 0; }
    void SetStats(const CritterStats& stats) { m_stats = stats; }
    const CritterStats& GetAlteredStats() const { return m_stats; }

    void AlterOwnMeleeWeaponDamage(int* value) override {
        Chain::AlterOwnMeleeWeaponDamage(value);
        Add(value, m_stats.m_melee);
    }
    void AlterOwnMissileWeaponDamage(int* value) override {
        Chain::AlterOwnMissileWeaponDamage(value);
        Add(value, m_stats.m_missile);
    }
    void AlterOwnMaxHp(int* value) override {
        Chain::AlterOwnMaxHp(value);
        Add(value, m_stats.m_maxHitPoints);
    }
    void AlterOwnArmorPoints(int* value) override {
        Chain::AlterOwnArmorPoints(value);
        Add(value, m_stats.m_armor);
    }
    void AlterOwnAttacksPerTurn(int* value) override {
        Chain::AlterOwnAttacksPerTurn(value);
        Add(value, m_stats.m_attacks);
    }
    void AlterOwnLevel(int* value) override {
        Chain::AlterOwnLevel(value);
        Add(value, m_stats.m_level);
    }

    CSpell* ReturnClone(CSpell* copy) override {
        if (auto* same = dynamic_cast<TAltersStats*>(copy))
            same->m_stats = m_stats;
        return Chain::ReturnClone(copy);
    }

private:
    void Add(int* value, int amount) {
        if (value && IsActive())
            *value += amount;
    }

    CritterStats m_stats;
};
