// Recruit cards: a spell that, when it takes effect, puts one new recruit of a fixed house and class on a
// square, in the group standing there or in a new group.
//   TAddsRecruit  the steps and their extension points (who receives it, where, at which place, before and
//                 after); later card sets replace single points;
//   TAddRecruit   the requirement (the group on the square must take one more) and the activation;
//   TAddVeteran   the recruit also gets a helper spell and a Promote functor (SCreaturePromote: trained).
// CastOnMinionWithoutCard casts a spell that a card effect made as one that stands for no card.
#pragma once

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/recruits.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/groups_facade.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/services/minion_moves.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/espell.h"
#include "orbhold/selements/houses.h"

// Clears the spell's card flag, then casts it on the minion with the default cast flags.
CSpell* CastOnMinionWithoutCard(CSpell* spell, YDCreature* minion, CSpell* source);

struct SCreaturePromote {
    void operator()(YDCreature* recruit) const { recruit->CompleteTraining(); }
};

// A recruit of kHostHouse and kHostClass copies the house and class of the minion the spell sits on.
inline constexpr HouseMaskName kHostHouse{0};
inline constexpr MinionClassName kHostClass{0};

template <HouseMaskName kHouse, MinionClassName kClassCode, class Chain> class TAddsRecruit : public Chain {
public:
    using Chain::Chain;

    virtual int RecruitPlayerChoice() { return kChooseController; }
    virtual CSquare* RecruitSquare(CPlayer*) { return GetSpellTargetSquareOrAny(this); }
    // Who may control a group already standing on the square, against the chosen player.
    virtual int GroupOwnerChoice() { return 7; }
    virtual int RecruitPosition(YDCreature*) { return -1; }
    virtual void BeforeAddRecruit(YDCreature*) {}
    virtual void OnRecruitAdded(YDCreature*) {}
    // A world spell's recruit lands on a random square, so its card is shown there.
    virtual CSquare* ShowCardAt(CSquare* square) {
        return (this->GetTargetType() & kTargetWorld) ? square : nullptr;
    }

    virtual YDCreature* AddRecruit() {
        YDCreature* host = this->GetCreature();
        int classCode = kClassCode;
        int house = kHouse;
        if (classCode == 0)
            classCode = host ? GetMinionClassCode(host) : 0;
        if (house == 0)
            house = host ? host->GetHouse() : 0;
        return AddRecruitOfKind(house, classCode);
    }

    YDCreature* AddRecruitOfKind(int house, int classCode) {
        CPlayer* player = ChoosePlayer(RecruitPlayerChoice(), this);
        CSquare* square = RecruitSquare(player);
        if (!square || !this->Game())
            return nullptr;
        if (CGroup* there = square->GetGroup())
            if (!PlayerMatchesChoice(GroupOwnerChoice(), player, there->GetController()))
                return nullptr;
        int position = -1;
        if (YDCreature* host = this->GetCreature()) {
            position = RecruitPosition(host);
            BeforeAddRecruit(host);
        }
        YDCreature* recruit =
            CreateRecruit(*this->Game(), player, square, classCode >> 12, house, nullptr, position);
        if (!recruit)
            return nullptr;
        OnRecruitAdded(recruit);
        RegisterNewMinion(recruit);
        if (ShowCardAt(square))
            ShowSpellCard(this, square);
        return recruit;
    }
};

template <HouseMaskName kHouse, MinionClassName kClassCode, class Chain>
class TAddRecruit : public TAddsRecruit<kHouse, kClassCode, Chain> {
public:
    // On an infectious base the cast on a group stops at the first copy: one recruit per card.
    explicit TAddRecruit(CPlayer* owner) : TAddsRecruit<kHouse, kClassCode, Chain>(owner) {
        this->SetInfectiousFlag(true);
    }

    virtual bool CanRecruitJoin(CGroup* group) { return CanRecruitJoinGroup(group); }

    WalkAnswerName CheckRequirementOn(CSpellTarget* candidate) override {
        const WalkAnswerName code = Chain::CheckRequirementOn(candidate);
        if (code < kWalkNeutral)
            return code;
        auto* square = dynamic_cast<CSquare*>(candidate);
        if (CGroup* group = square ? square->GetGroup() : nullptr)
            if (!CanRecruitJoin(group))
                return kWalkRefuse;
        return kWalkNeutral;
    }
    WalkAnswerName CheckRequirement() override { return Chain::CheckRequirement(); }
    void Activate() override {
        this->AddRecruit();
        Chain::Activate();
    }
};

template <HouseMaskName kHouse, MinionClassName kClassCode, int kHelperId, class Chain, class Promote>
class TAddVeteran : public TAddRecruit<kHouse, kClassCode, Chain> {
public:
    using TAddRecruit<kHouse, kClassCode, Chain>::TAddRecruit;

    void OnRecruitAdded(YDCreature* recruit) override {
        CastSpellOnMinion(CreateHelperById(kHelperId, this->GetController()), recruit, this, 0);
        Promote()(recruit);
    }
};
