// How a minion spell changes the minion's pictures: a trophy picture (TTrophyArt) and the melee swing and
// missile shot pictures (TWeaponArt), files of the extra nation art named after the card's base name, each
// loaded once per spell. The image cache owns the pictures.
#pragma once

#include <string>

#include "kestrane/spells/_support/espell.h"

// The extra nation picture of the base name and suffix; interface image 212 for an empty name.
CDIB* LoadNationExtraArt(const std::string& name, const char* suffix);

template <class Chain> class TTrophyArt : public Chain {
public:
    using Chain::Chain;

    virtual std::string GetArtName() { return {}; }
    virtual bool HasArt() { return true; }

    CDIB* GetArt(int flavor, int request) override {
        (void)flavor;
        (void)request;
        return HasArt() ? GetCachedArt("", m_trophy) : nullptr;
    }
    // A picture the cache does not deliver is asked for again next time.
    CDIB* GetCachedArt(const char* suffix, CDIB*& slot) {
        if (!slot)
            slot = LoadArt(suffix);
        return slot;
    }
    CDIB* LoadArt(const char* suffix) { return LoadNationExtraArt(GetArtName(), suffix); }
    // The name changed: the next request loads the trophy again.
    void DropTrophyArt() { m_trophy = nullptr; }

private:
    CDIB* m_trophy = nullptr;
};

template <class Chain> class TWeaponArt : public TTrophyArt<Chain> {
public:
    using TTrophyArt<Chain>::TTrophyArt;

    // Request bit 2 asks for a weapon picture: flavour bit 1 the melee swing, else bit 2 the missile shot.
    CDIB* GetArt(int flavor, int request) override {
        if (!this->HasArt())
            return nullptr;
        if ((request & 2) == 0)
            return TTrophyArt<Chain>::GetArt(flavor, request);
        if ((flavor & 1) != 0)
            return this->GetCachedArt("swing", m_swing);
        if ((flavor & 2) != 0)
            return this->GetCachedArt("shoot", m_shot);
        return nullptr;
    }

private:
    CDIB* m_swing = nullptr;
    CDIB* m_shot = nullptr;
};
