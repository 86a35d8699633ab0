// Casting requirements beyond the target type: TCheckReq merges a check functor's verdict into the spell's
// two requirement hooks (with a candidate target while a cast is planned, without one once the spell has
// a target); TCheckState merges it only while the spell has one of the given states. A functor is a
// stateless struct with bool operator()(CSpell* spell, CSpellTarget* candidate).
#pragma once

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/facades/groups_facade.h"
#include "kestrane/spells/_support/espell.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/walk.h"

inline int MaxWalkRank(int a, int b) {
    return a > b ? a : b;
}

// kPassAnswer and kFailAnswer are the walk answers a passing and a failing check add (by their precedence
// ranks).
template <class Check, class Chain, WalkAnswerName kPassAnswer, WalkAnswerName kFailAnswer>
class TCheckReq : public Chain {
public:
    using Chain::Chain;

    // The chain's answer for a candidate may come through CheckRequirement again: that inner call gives
    // the chain's answer only, so that the check is merged once, with the candidate.
    WalkAnswerName CheckRequirementOn(CSpellTarget* candidate) override {
        const bool outer = m_withCandidate;
        m_withCandidate = true;
        const WalkAnswerName code = Chain::CheckRequirementOn(candidate);
        m_withCandidate = outer;
        return ApplyCheck(code, candidate);
    }
    WalkAnswerName CheckRequirement() override {
        if (m_withCandidate)
            return Chain::CheckRequirement();
        return ApplyCheck(Chain::CheckRequirement(), nullptr);
    }

    KS_LAYER_HOOK_BEGIN
    virtual bool IsCheckActive() { return true; }
    KS_LAYER_HOOK_END

    WalkAnswerName ApplyCheck(WalkAnswerName code, CSpellTarget* candidate) {
        if (!IsCheckActive())
            return code;
        return WalkFromRank(CombineCheck(WalkRank(code), candidate));
    }
    // A refusal or stop of the chain stands without asking; an allowing answer yields to the check's.
    int CombineCheck(int rank, CSpellTarget* candidate) {
        if (rank <= 1)
            return RunCheck(candidate);
        if (rank <= 3)
            return MaxWalkRank(rank, RunCheck(candidate));
        return rank;
    }
    int RunCheck(CSpellTarget* candidate) {
        return WalkRank(Check()(this, candidate) ? kPassAnswer : kFailAnswer);
    }

private:
    bool m_withCandidate = false;
};

template <int kStateBits, class Check, class Chain, WalkAnswerName kPassAnswer, WalkAnswerName kFailAnswer>
class TCheckState : public TCheckReq<Check, Chain, kPassAnswer, kFailAnswer> {
public:
    using TCheckReq<Check, Chain, kPassAnswer, kFailAnswer>::TCheckReq;
    bool IsCheckActive() override { return SpellHasState(kStateBits, this); }
};

// The spell's target group has at least n living minions. kCandidatePasses 1: any candidate passes; 2: a
// call without a candidate passes.
template <int kN, int kCandidatePasses> struct TCheckAtLeastN {
    bool operator()(const CSpell* spell, const CSpellTarget* candidate) const {
        if ((kCandidatePasses == 1 && candidate) || (kCandidatePasses == 2 && !candidate))
            return true;
        const CGroup* group = GetSpellTargetGroup(spell);
        return group && group->GetSize() >= kN;
    }
};

// The spell's target group has at most n living minions. kWhen 2: tested only with a candidate (a call
// without one passes); 1: only without a candidate.
template <int kN, int kWhen> struct TCheckAtMostN {
    static_assert(kWhen == 1 || kWhen == 2, "the two check forms");
    bool operator()(CSpell* spell, CSpellTarget* candidate) const {
        if ((candidate != nullptr) != (kWhen == 2))
            return true;
        const CGroup* group = GetSpellTargetGroup(spell);
        return !group || group->GetSize() < kN + 1;
    }
};

// The spell's minion is of the house and class (a candidate always passes).
template <HouseMaskName kHouseMask, MinionClassName kClassMask> struct TCheckMinionHouse {
    bool operator()(CSpell* spell, CSpellTarget* candidate) const {
        return candidate || MinionIsKind(spell->GetCreature(), kHouseMask, kClassMask);
    }
};

// Whether a group stands in a structure is kInStructure. Mode 1: the group of the spell's minion (a
// candidate passes); mode 2: the group standing on the candidate square (no candidate passes).
template <int kInStructure, int kMode> struct TCheckInStructure {
    static_assert(kMode == 1 || kMode == 2, "the two check forms");
    bool operator()(CSpell* spell, CSpellTarget* candidate) const {
        if constexpr (kMode == 2) {
            if (!candidate)
                return true;
            return GroupIsInStructure(CandidateGroup_(candidate)) == (kInStructure != 0);
        } else {
            if (candidate)
                return true;
            return MinionGroupIsInStructure(spell->GetCreature()) == (kInStructure != 0);
        }
    }

private:
    // A square's group, a group, or a minion's group.
    static const CGroup* CandidateGroup_(CSpellTarget* candidate) {
        if (const auto* square = dynamic_cast<const CSquare*>(candidate))
            return square->GetGroup();
        if (const auto* group = dynamic_cast<const CGroup*>(candidate))
            return group;
        if (const auto* minion = dynamic_cast<const YDCreature*>(candidate))
            return minion->GetGroup();
        return nullptr;
    }
};
