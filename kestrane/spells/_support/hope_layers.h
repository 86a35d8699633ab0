// Layers first needed by the hope cards and reused by later sets: novices for a structure (TAddNovices), a
// minion removed at a fixed moment (TDieMinion), squares that refuse or let through the groups a test
// picks (TCantEnter, TAllowCross), a square spell that reacts to a monster group summoned onto it
// (TOnGroupInSquare, TOnSummoning, TCastIterOnSummoning), two weapons shown by the kind of attack
// (TWeaponPairArt), a town founded on the spell's square (TCreatesStructure, TCreateStructure), weapon
// flavour bits (TAlterMask), and the comparators, group tests and checks these cards ask.
#pragma once

#include <string>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/group_iter.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/structure_services.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_support/alter.h"
#include "kestrane/spells/_support/art_layers.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/dying_layers.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/espell.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/spell_types.h"

// Up to count novices of the house bit (0: the owner's) join the structure the spell is cast on.
template <int kCount, HouseMaskName kHouseMask, class Chain> class TAddNovices : public Chain {
public:
    using Chain::Chain;
    void Activate() override {
        Chain::Activate();
        CSquare* square = this->GetSquare();
        if (!KS_CHECK(square != nullptr))
            return;
        CRecruitFactory* structure = square->GetStructure();
        if (!KS_CHECK(structure != nullptr))
            return;
        structure->AddNovices(kCount, kHouseMask, true);
    }
};

// The spell's own minion dies (cause as for YDCreature::Kick) when it takes effect (-100) or when all combat
// of the turn is over (32).
template <int kWhen, int kCause, class Chain> class TDieMinion : public TDiesMinion<kCause, Chain> {
    using Base = TDiesMinion<kCause, Chain>;

public:
    using Base::Base;
    void Activate() override {
        Base::Activate();
        if (kWhen == -100)
            this->DieOwnMinion();
    }
    void OnCommencePhase() override { Base::OnCommencePhase(); }
    void OnAllCombatOver() override {
        Base::OnAllCombatOver();
        if (kWhen == 32)
            this->DieOwnMinion();
    }
};

// The square refuses every group the test accepts.
template <class Test, class Chain> class TCantEnter : public Chain {
public:
    using Chain::Chain;
    WalkAnswerName OnPlanEnter(CGroup* group, CSquare* square) override {
        if (Test()(this, group))
            return kWalkRefuse;
        return Chain::OnPlanEnter(group, square);
    }
};

// Groups the test accepts pass the square's terrain both ways (6 outranks a terrain's 1); a refusal of
// another layer below still stands.
template <class Test, class Chain> class TAllowCross : public Chain {
public:
    using Chain::Chain;
    WalkAnswerName OnPlanExit(CGroup* group, CSquare* square) override {
        return Cross_(Chain::OnPlanExit(group, square), group);
    }
    WalkAnswerName OnPlanEnter(CGroup* group, CSquare* square) override {
        return Cross_(Chain::OnPlanEnter(group, square), group);
    }

private:
    WalkAnswerName Cross_(WalkAnswerName below, CGroup* group) {
        if (below < kWalkNeutral)
            return below;
        return Test()(this, group) ? kWalkAllow : kWalkNeutral;
    }
};

// A square spell over TCastsOnMinion that acts on the group standing on its square.
template <MinionClassName kClassMask, class Chain> class TOnGroupInSquare : public Chain {
public:
    using Chain::Chain;
    virtual void CastOnGroupInSquare(CGroup*) {}
};

// A summoning resolved on the spell's square hands the group there to CastOnGroupInSquare when its first
// minion is of the class (any house), then OnSummoned.
template <MinionClassName kClassMask, class Chain>
class TOnSummoning : public TOnGroupInSquare<kClassMask, Chain> {
    using Base = TOnGroupInSquare<kClassMask, Chain>;

public:
    using Base::Base;
    void OnSummoning(CSquare* square) override {
        Base::OnSummoning(square);
        TCountedRef<CSpell> keep(this); // OnSummoned may dispel the spell
        if (CastOnSummonedGroup(square))
            OnSummoned();
    }
    virtual void OnSummoned() {}

    bool CastOnSummonedGroup(CSquare* square) {
        CGroup* group = square ? square->GetGroup() : nullptr;
        YDCreature* first = group ? group->GetFirstMinion() : nullptr;
        if (!first || !MinionIsKind(first, kAllHousesMask, kClassMask))
            return false;
        this->CastOnGroupInSquare(group);
        return true;
    }
};

// The made spell goes on every living minion of the summoned group that the predicate and cast policy pick.
template <MinionClassName kClassMask, class Pred, class Cast, class Make, class Chain>
class TCastIterOnSummoning : public TOnSummoning<kClassMask, TCastsOnMinion<Pred, Cast, Make, Chain>> {
    using Base = TOnSummoning<kClassMask, TCastsOnMinion<Pred, Cast, Make, Chain>>;

public:
    using Base::Base;
    void CastOnGroupInSquare(CGroup* group) override {
        for (CGroupIter it(group); !it.AtEnd(); ++it)
            if ((*it)->IsAlive())
                this->CastOnMinion(*it);
    }
};

// Two weapons: the first while the minion fights in melee, the second while it has a missile attack. The
// swing picture always shows the first and the shot picture the second; only the trophy follows the switch.
template <class Chain> class TWeaponPairArt : public TWeaponArt<Chain> {
    using Base = TWeaponArt<Chain>;

public:
    using Base::Base;

    virtual std::string GetFirstWeaponName() { return {}; }
    virtual std::string GetSecondWeaponName() { return {}; }

    std::string GetArtName() override { return m_secondShown ? GetSecondWeaponName() : GetFirstWeaponName(); }
    void Activate() override {
        Base::Activate();
        m_secondShown = false;
        Base::GetArt(1, 2);
        m_secondShown = true;
        Base::GetArt(2, 2);
        m_secondShown = HasMissile_();
    }
    CDIB* GetArt(int flavor, int request) override {
        if ((flavor & 0x100) != 0 || (request & 2) != 0) {
            const bool missile = HasMissile_();
            if (m_secondShown != missile) {
                m_secondShown = missile;
                this->DropTrophyArt();
            }
        }
        return Base::GetArt(flavor, request);
    }
    bool IsSecondWeaponShown() const { return m_secondShown; }

private:
    bool HasMissile_() const {
        const YDCreature* minion = this->GetCreature();
        return minion && minion->HasMissileAttack();
    }

    bool m_secondShown = false;
};

// Candidate squares under a structure's footprint are refused (a group or minion stands for its square); no
// candidate passes.
template <int kMode> struct TCheckOnOrbholdEntrance {
    static_assert(kMode == 0, "only the footprint test is defined");
    bool operator()(const CSpell*, CSpellTarget* candidate) const {
        if (!candidate)
            return true;
        const CSquare* square = dynamic_cast<const CSquare*>(candidate);
        if (const auto* group = dynamic_cast<const CGroup*>(candidate))
            square = group->GetSquare();
        else if (const auto* minion = dynamic_cast<const YDCreature*>(candidate))
            square = minion->GetGroup() ? minion->GetGroup()->GetSquare() : nullptr;
        return !square || square->GetStructurePart() == -1;
    }
};

// Founds a town on the spell's square for the designated player (0 to 2, 3 the controller, 4 the index
// the quantity holds).
template <int kFlags, int kWho, class Chain>
class TCreatesStructure : public TCheckReq<TCheckOnOrbholdEntrance<0>, Chain, kWalkNeutral, kWalkRefuse> {
public:
    using TCheckReq<TCheckOnOrbholdEntrance<0>, Chain, kWalkNeutral, kWalkRefuse>::TCheckReq;
    bool CreateStructure() { return ChangeStructure(this->GetSquare(), this, kFlags, kStructureGive, kWho); }
};

template <StructureOwnerName kWho, class Chain>
class TCreateStructure : public TCreatesStructure<8, kWho, Chain> {
public:
    using TCreatesStructure<8, kWho, Chain>::TCreatesStructure;
    void Activate() override {
        TCreatesStructure<8, kWho, Chain>::Activate();
        this->CreateStructure();
    }
};

// The own weapon flavour gains the set bits when it has one of the test bits.
template <int kStatMask, int kTestBits, int kSetBits, class Chain>
class TAlterMask
    : public TOwnStatModifier<kStatMask, TAlterMask<kStatMask, kTestBits, kSetBits, Chain>, IAlter2<Chain>> {
    static_assert(kStatMask == 64, "only the weapon flavour takes bits");

public:
    using TOwnStatModifier<kStatMask, TAlterMask, IAlter2<Chain>>::TOwnStatModifier;
    void ChangeOwnStat_(int& value) {
        if ((value & kTestBits) != 0)
            value |= kSetBits;
    }
};

// Comparators for TSquander: (this spell, other spell).
template <SpellTypeName kSpellType> struct TCmpST {
    bool operator()(const CSpell*, const CSpell* other) const {
        return other && other->GetSpellType() == kSpellType;
    }
};
// The other spell's controller against the controller of its own target.
template <PlayerMatchName kChoice> struct TCmpOwner {
    bool operator()(const CSpell*, const CSpell* other) const {
        return other && PlayerMatchesChoice(kChoice, other->GetController(), GetTargetController(other));
    }
};
template <class Cmp1, class Cmp2> struct TCmpAnd {
    bool operator()(const CSpell* self, const CSpell* other) const {
        return Cmp1()(self, other) && Cmp2()(self, other);
    }
};

// Group test: the group's controller against the spell's side (7: anyone), and its first minion's class.
template <PlayerMatchName kWho, MinionClassName kClassMask> struct TTestGroup {
    bool operator()(const CSpell* spell, const CGroup* group) const {
        if (!group)
            return false;
        if (kWho != kMatchAny &&
            !PlayerMatchesChoice(kWho, group->GetController(), GetTargetControllerOrOwn(spell)))
            return false;
        return MinionIsKind(group->GetFirstMinion(), kAllHousesMask, kClassMask);
    }
};

template <class Check1, class Check2> struct TCheckOr {
    bool operator()(CSpell* spell, CSpellTarget* candidate) const {
        return Check1()(spell, candidate) || Check2()(spell, candidate);
    }
};

// The spell's own minion must not carry the spell (a candidate passes).
template <int kSpellId, int kMode> struct TCheckHasSpell {
    static_assert(kMode == 0, "only the absence test is defined");
    bool operator()(const CSpell* spell, CSpellTarget* candidate) const {
        if (candidate)
            return true;
        const YDCreature* minion = spell->GetCreature();
        return !minion || !minion->FindSpell(kSpellId);
    }
};
