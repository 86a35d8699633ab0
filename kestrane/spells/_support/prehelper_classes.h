// The pre-made helpers that are classes of their own: the house ability of every swordsman and archer
// (HNationAbility), the archer's bow (HBow), the world's set of cards that may be in play
// once a game (HOneInSet, 4160), and the colony that stands for a structure a spell founded (HColony, 4235).
#pragma once

#include <set>
#include <string>

#include "kestrane/entities/minion_kinds.h"
#include "kestrane/spells/_support/combat_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/hook_layers.h"

// The houses (as bits) of each ability.
inline constexpr int kHardyHouses = 273;       // Body, Justice, Unmaking: +2 maximum hit points, healed by 2
inline constexpr int kClimbingHouses = 1028;   // Making, Despair
inline constexpr int kSwimmingHouses = 2050;   // Mind, Hope
inline constexpr int kMeleeRound2Houses = 224; // War, Abomination, Death: +1 melee damage in round 2
inline constexpr int kMissileRound1Houses = 520; // Life, Nature: +1 missile damage in round 1

// The innate ability of a recruit's house. The house is asked at every call, so a minion that changes
// house changes ability at once.
class HNationAbility
    : public TCloneAs<
          HNationAbility,
          THelper<kNationAbilityHelper, 0,
                  TInCombatRound<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetRecruit>>>> {
public:
    using TCloneAs::TCloneAs;

    void Activate() override;
    void AlterOwnMeleeWeaponDamage(int* value) override;
    void AlterOwnMissileWeaponDamage(int* value) override;
    void AlterOwnMaxHp(int* value) override;
    void AlterOwnSwimming(int* value) override;
    void AlterOwnClimbing(int* value) override;

private:
    int House_() const;
};

// A missile attack with the bow's sounds.
class HBow
    : public TCloneAs<HBow,
                      THelper<kBowHelper, 0, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>> {
public:
    explicit HBow(CPlayer* owner);
    bool GivesMissileAttack() const override { return true; }
};

// The cards that may be played once a game: a card adds its id when it takes effect, and every later
// unforced cast of that card anywhere is refused (answer 3) by this spell on the world target, with the
// refused card's name as the reason (the set itself has no name a player would recognise).
class HOneInSet
    : public TCloneAs<HOneInSet,
                      THelper<4160, 0, TOneOnly<ESpell<CSpell, kSpellTypeAlteration, kTargetWorld>>>> {
public:
    using TCloneAs::TCloneAs;

    WalkAnswerName OnAllowEnchant(CSpell* newcomer, CStringList* reasons) override;
    bool Conflicts(CSpell* newcomer) override;
    void Add(int id) { m_ids.insert(id); }
    int Remove(int id) { return static_cast<int>(m_ids.erase(id)); }
    bool Contains(int id) const { return m_ids.count(id) != 0; }

private:
    std::set<int> m_ids;
};

// The world target's once-per-game set of the game the object belongs to; null when there is none.
HOneInSet* GetOneInSetHelper(const CSpellTarget* context);
// Nothing when the game has no such set.
void AddToOneInSet(const CSpellTarget* context, int id);
void RemoveFromOneInSet(const CSpellTarget* context, int id);

// Runs the sentry as the spell takes effect (true) and as it leaves play (false).
template <class Sentry, class Chain> class TScopeSentry : public Chain {
public:
    using Chain::Chain;
    void Activate() override {
        Chain::Activate();
        Sentry()(this, true);
    }
    void Deactivate() override {
        Chain::Deactivate();
        Sentry()(this, false);
    }
};

// Entering, the structure on the spell's square shows its new art; leaving, a colony that is a card takes
// the structure with it.
struct SColonySentry {
    void operator()(CSpell* spell, bool entering) const;
};

// Not a helper layer: it keeps the card flag it was born with, so that dispelling it removes the structure.
class HColony final
    : public TScopeSentry<SColonySentry, ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>> {
public:
    using TScopeSentry::TScopeSentry;
    static constexpr int kId = 4235;
    int GetId() const override { return kId; }
    std::string GetName() const override { return "Colony"; }
};
