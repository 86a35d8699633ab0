// Mana alteration: TAddMana answers event 76 for the player the spell works for and lets a mana policy
// change the amount; TAddManaWho lets a payee functor choose the players instead. Mana policies
// (amount, kind, spell) -> whether they answered for the kind: THouseMana the two kinds of one house,
// TPrimaryMana its first kind, TOneMana fixed kinds, the ...If forms only while a spell test holds.
#pragma once

#include <vector>

#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/services/player_services.h"
#include "kestrane/spells/_support/espell.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"

// The bits of the house's two mana kinds.
int HouseManaMask(int house);
// Adds the amount (0: the spell's quantity) when the kind is one of the house's (houseBit 0: the house of
// the spell's minion, else of its target's controller or its own); whether it added.
bool AddManaIfHouse(int& value, int kind, const CSpell* spell, int amount, int houseBit,
                    int (*houseToManaMask)(int));

// The bit of the house's first mana kind.
int HousePrimaryManaMask(int house);

// A house bit of 0 in THouseMana and TPrimaryMana: the house of the spell's minion, else of its target's
// controller.
inline constexpr HouseMaskName kOwnHouse{0};

template <int kAmount, HouseMaskName kHouseMask> struct THouseMana {
    bool operator()(int& value, int kind, const CSpell* spell) const {
        return AddManaIfHouse(value, kind, spell, kAmount, kHouseMask, HouseManaMask);
    }
};

template <class ManaPolicy, class Chain> class TAddMana : public Chain {
public:
    using Chain::Chain;
    void AlterMana(CPlayer* player, int* amount, int kind) override {
        Chain::AlterMana(player, amount, kind);
        if (amount && player && player == GetTargetControllerOrOwn(this))
            ManaPolicy()(*amount, kind, this);
    }
};

template <int kAmount, HouseMaskName kHouseMask> struct TPrimaryMana {
    bool operator()(int& value, int kind, const CSpell* spell) const {
        return AddManaIfHouse(value, kind, spell, kAmount, kHouseMask, HousePrimaryManaMask);
    }
};

// Amount 0 stands for the spell's quantity.
template <int kAmount, ManaKindName kManaMask> struct TOneMana {
    bool operator()(int& value, int kind, const CSpell* spell) const {
        if ((kind & kManaMask) == 0)
            return false;
        value += kAmount != 0 ? kAmount : (spell ? spell->GetQuantity() : 0);
        return true;
    }
};

// Spell tests: (spell) -> bool; TCheckSpell makes one a (spell, square) test that ignores the square.
template <int kTurns> struct TSpDur_eq {
    bool operator()(const CSpell* spell) const { return spell && spell->GetRemainingTurns() == kTurns; }
};
// A spell without a duration counts -1 turns.
template <int kTurns> struct TSpDur_leq {
    bool operator()(const CSpell* spell) const { return spell && spell->GetRemainingTurns() <= kTurns; }
};
template <class SpellPred> struct TCheckSpell {
    bool operator()(const CSpell* spell, const CSquare*) const { return SpellPred()(spell); }
};

template <int kAmount, HouseMaskName kHouseMask, class Pred> struct THouseManaIf {
    bool operator()(int& value, int kind, const CSpell* spell) const {
        if (!Pred()(spell, GetSpellSquare(spell)))
            return false;
        return THouseMana<kAmount, kHouseMask>()(value, kind, spell);
    }
};
template <int kAmount, HouseMaskName kHouseMask, class Pred> struct TPrimaryManaIf {
    bool operator()(int& value, int kind, const CSpell* spell) const {
        if (!Pred()(spell, GetSpellSquare(spell)))
            return false;
        return TPrimaryMana<kAmount, kHouseMask>()(value, kind, spell);
    }
};

// Payees: (spell, player) -> whether the spell pays that player.
struct SPayBothPlayers {
    bool operator()(const CSpell*, const CPlayer*) const { return true; }
};
// The controller of the group standing on the spell's square.
struct SPayOwnerOfOccupant {
    bool operator()(const CSpell* spell, const CPlayer* player) const;
};
// The living minions of the group on the spell's square, in order (none without square or group).
std::vector<YDCreature*> OccupantMinions(const CSpell* spell);
// The caster, while a living minion of the group on the square passes the predicate, whoever leads it.
template <class MinionPred> struct TPayCasterIf {
    bool operator()(const CSpell* spell, const CPlayer* player) const {
        if (!spell || !player || player != spell->GetController())
            return false;
        for (YDCreature* minion : OccupantMinions(spell))
            if (MinionPred()(spell, minion))
                return true;
        return false;
    }
};

template <class ManaPolicy, class Who, class Chain> class TAddManaWho : public Chain {
public:
    using Chain::Chain;
    void AlterMana(CPlayer* player, int* amount, int kind) override {
        Chain::AlterMana(player, amount, kind);
        if (amount && Who()(this, player))
            ManaPolicy()(*amount, kind, this);
    }
};

// Counts into the quantity the real deaths of minions whose controller meets the choice against the
// spell's controller; the count only grows.
bool DeathCountsForChoice(int choice, const CSpell* spell, YDCreature* dead);
template <PlayerMatchName kChoice, class Chain> class TCountDies : public Chain {
public:
    using Chain::Chain;
    void OnDies(YDCreature* killer, YDCreature* dead) override {
        Chain::OnDies(killer, dead);
        if (!DeathCountsForChoice(kChoice, this, dead) || !CountsDeath())
            return;
        this->SetQuantity(this->GetQuantity() + 1);
    }
    virtual bool CountsDeath() { return true; }
};

// The opponent gets the same card cast for it; the copy stands for no card, so it makes no copy itself.
void CastCopyForOpponent(CSpell* spell);
template <class Chain> class TMirrorOwner : public Chain {
public:
    using Chain::Chain;
    void Activate() override {
        Chain::Activate();
        if (this->HasCard())
            CastCopyForOpponent(this);
    }
};
