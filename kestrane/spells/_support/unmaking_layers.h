// Layers that undo what minions and players have: a counted helper laid on a minion (TAddsOnMinion), a
// changed house (TChangeNation), emptied hands (TDiscardsHand), an action applied to every accepted spell in
// play (TApplyAllIf, TDispelAll), a concealment that depends on the spell (TConcealIf), and a made spell
// that passes to the killer of the spell's minion (TCastOnKiller, shown as a card by TZoomCastHelper_).
#pragma once

#include <vector>

#include "kestrane/entities/minion.h"
#include "kestrane/extensions/minion_extensions.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/services/player_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/combat_layers.h"
#include "kestrane/spells/_support/dispel_layers.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/terrain_layers.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/spell_types.h"

// The id of a helper class (a THelper or a class over one).
template <int kHelperId, int kNameId, class Chain>
constexpr int HelperIdOf(const THelper<kHelperId, kNameId, Chain>*) {
    return kHelperId;
}

// Lays Helper (a THelper over THasQuantity) on a minion, or counts the one already there up by one.
template <class Helper, class Chain> class TAddsOnMinion : public Chain {
public:
    using Chain::Chain;
    static constexpr int kHelperId = HelperIdOf(static_cast<const Helper*>(nullptr));

    virtual void OnAddedOnMinion(YDCreature*, int) {}

    void AddOnMinion(YDCreature* minion) {
        if (!minion || !minion->IsAlive())
            return;
        TCountedRef<CSpell> keep(this);
        Helper* helper = FindHelper(minion);
        if (helper)
            helper->AddCount(1);
        else if (!(helper = MakeHelper(minion)))
            return;
        OnAddedOnMinion(minion, helper->GetCount());
    }
    Helper* FindHelper(YDCreature* minion) { return dynamic_cast<Helper*>(minion->FindSpell(kHelperId)); }
    Helper* MakeHelper(YDCreature* minion) {
        CSpell* made = CreateHelperById(kHelperId, this->GetController());
        return made ? dynamic_cast<Helper*>(CastSpellOnMinion(made, minion, this, 0)) : nullptr;
    }
};

inline constexpr HouseMaskName kAnotherHouse{0};

// Gives the minion another house while the spell takes effect: kHouseBit, or with kAnotherHouse one of the
// eleven houses it does not have, drawn evenly; kRestore 1 gives the saved house back when the spell goes.
template <HouseMaskName kHouseBit, int kRestore, class Chain> class TChangeNation : public Chain {
public:
    using Chain::Chain;

    void Activate() override {
        Chain::Activate();
        YDCreature* minion = this->GetCreature();
        if (!KS_CHECK(minion != nullptr))
            return;
        m_savedHouse = minion->GetHouse();
        SetMinionHouse(minion, kHouseBit != 0 ? kHouseBit : OtherHouse_(m_savedHouse));
    }
    void Deactivate() override {
        if (kRestore != 0) {
            YDCreature* minion = this->GetCreature();
            if (KS_CHECK(minion != nullptr))
                SetMinionHouse(minion, m_savedHouse);
        }
        Chain::Deactivate();
    }

    int GetSavedHouse() const { return m_savedHouse; }

private:
    int OtherHouse_(int current) {
        CGameContext* game = this->Game();
        if (!KS_CHECK(game != nullptr))
            return current;
        int bit = 1 << RandomIndex(*game, 11);
        if (bit >= current)
            bit <<= 1;
        return bit;
    }

    int m_savedHouse = 0;
};

// Empties the hands of the players the mask chooses (bits 1, 2, 4, 8 of ChoosePlayer); a hand is emptied
// only on its holder's client.
template <int kPlayerMask, class Chain> class TDiscardsHand : public Chain {
public:
    using Chain::Chain;
    void DiscardHands() {
        for (const int bit : {1, 2, 4, 8})
            if ((kPlayerMask & bit) != 0)
                ClearHand(ChoosePlayer(bit, this));
    }
};

// A lasting card spell (alteration or conjuration) other than the one left out, whose target type meets
// the mask (0: any; -33: any but terrain alone), that Cmp accepts.
template <TargetTypeName kTargetMask, class Cmp> struct TSpIsDestroyableIf {
    explicit TSpIsDestroyableIf(const CSpell* leaveOut) : m_leaveOut(leaveOut) {}
    bool operator()(const CSpell* spell) const {
        if (!spell || spell == m_leaveOut || !spell->HasCard())
            return false;
        if (spell->GetSpellType() != kSpellTypeAlteration && spell->GetSpellType() != kSpellTypeConjuration)
            return false;
        if (kTargetMask != 0 && (spell->GetTargetType() & kTargetMask) == 0)
            return false;
        return m_cmp(spell);
    }
    const CSpell* m_leaveOut;
    Cmp m_cmp{};
};

// The spells of the player's list that are not marked removed, in list order, each held.
std::vector<TCountedRef<CSpell>> PlayerSpellsInPlay(CPlayer* player);

// Dispels the spell (repainting the square it is bound to); weighs 1.
struct SDispelInvalidate {
    int operator()(CSpell* spell) const;
    int m_weight = 1;
};

// Taking effect, applies Action to every spell of the players that Pred accepts: the edge holder's, the
// other player's, then the neutral player's. The chain does not take effect.
template <class Pred, class Action, class Chain> class TApplyAllIf : public Chain {
public:
    using Chain::Chain;

    void Activate() override {
        TCountedRef<CSpell> keep(this);
        const Pred pred(this);
        Action action;
        IKSKernel* kernel = this->Kernel();
        if (!KS_CHECK(kernel != nullptr))
            return;
        for (CPlayer* player :
             {kernel->GetPlayerByEdge(true), kernel->GetPlayerByEdge(false), kernel->GetNeutralPlayer()})
            ApplyToPlayer(player, pred, action);
    }

    // The spells the action was applied to. The list is taken before acting, so that what an action
    // dispels on its way is passed over, not visited twice; a negative weight ends the walk.
    int ApplyToPlayer(CPlayer* player, const Pred& pred, Action& action) {
        if (!player)
            return 0;
        int sum = 0;
        for (const TCountedRef<CSpell>& spell : PlayerSpellsInPlay(player)) {
            if (spell->IsDispelled() || !pred(spell.Get()))
                continue;
            const int w = action(spell.Get());
            if (w < 0)
                return sum - w;
            sum += w;
        }
        return sum;
    }
};

template <TargetTypeName kTargetMask, class Chain>
class TDispelAll
    : public TApplyAllIf<TSpIsDestroyableIf<kTargetMask, TCmpBool<1>>, SDispelInvalidate, Chain> {
public:
    using TApplyAllIf<TSpIsDestroyableIf<kTargetMask, TCmpBool<1>>, SDispelInvalidate, Chain>::TApplyAllIf;
};

// Conceals only while a fresh Pred holds for the spell.
template <PlayerMatchName kChoice, class Pred, class Chain>
class TConcealIf : public TConceal<kChoice, Chain> {
public:
    using TConceal<kChoice, Chain>::TConceal;
    bool IsConcealing() override { return Pred()(this); }
};

// The made spell stands for a card, pops up and is cast.
template <class Chain> class TZoomCastHelper_ : public Chain {
public:
    using Chain::CastOnMinion;
    using Chain::Chain;
    CSpell* CastOnMinion(CSpell* spell, YDCreature* minion, CSpell* source) override {
        spell->SetHasCard(true);
        return this->CastOnMinionShown(spell, minion, source);
    }
};

// When the spell's minion dies, the made spell goes on its killer (as the cast policy allows).
template <class Pred, class Cast, class Make, class Chain>
class TCastOnKiller : public TCastsOnMinion<Pred, Cast, Make, Chain> {
public:
    using TCastsOnMinion<Pred, Cast, Make, Chain>::TCastsOnMinion;
    void OnOwnDies(YDCreature* killer) override {
        TCountedRef<CSpell> keep(this);
        Chain::OnOwnDies(killer);
        if (killer)
            this->CastOnMinion(killer);
    }
};
