// Cards that add a recruit: TAddsRecruit makes one recruit of a house and class for a chosen player on a
// square, TAddRecruit does it when the spell takes effect and refuses a square whose group cannot take it,
// TAddVeteran also casts a helper on the new recruit and promotes it (SCreaturePromote: fully trained).
#pragma once

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/recruits.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/groups_facade.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/services/minion_moves.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/espell.h"
#include "orbhold/selements/minions.h"

// Puts one new recruit on a square and lets layers built on it act before it is registered.
// TAddsRecruit settles house, class, player and square, then calls its virtual hooks around the
// creation, so a card changes a step by overriding a hook. TAddRecruit runs this on activation and
// tests the square beforehand; TAddVeteran uses the hook after creation to cast a helper and
// finish the training. A recruit that cannot be made gives null, and the activation goes on
// regardless.
struct SCreaturePromote {
    void operator()(YDCreature* minion) const { minion->CompleteTraining(); }
};

// House 0: the house of the spell's minion; class 0: the class of its type.
template <int kHouse, int kClassCode, class Chain> class TAddsRecruit : public Chain {
public:
    using Chain::Chain;

    virtual int RecruitPlayerChoice() { return 16; }
    virtual CSquare* RecruitSquare(CPlayer*) { return GetSpellTargetSquareOrAny(this); }
    virtual int GroupOwnerChoice() { return 7; }
    virtual int RecruitPosition(YDCreature*) { return -1; }
    virtual void BeforeAddRecruit(YDCreature*) {}
    virtual void OnRecruitAdded(YDCreature*) {}
    // Gives the square where the card is shown, or null for no showing; only a target type with
    // bit 128 set shows it.
    virtual CSquare* ShowCardAt(CSquare* square) {
        return (this->GetTargetType() & 128) != 0 ? square : nullptr;
    }

    virtual YDCreature* AddRecruit() {
        YDCreature* own = this->GetCreature();
        // The template's class wins; otherwise the spell's own minion supplies it. With neither,
        // the code stays 0 and is passed on as it is.
        const int classCode = kClassCode != 0
                                  ? kClassCode
                                  : (own ? static_cast<int>(MakeMinionClassCode(own->GetMinionType())) : 0);
        const int house = kHouse != 0 ? kHouse : (own ? own->GetHouse() : 0);
        return AddRecruitOfKind(house, classCode);
    }

    YDCreature* AddRecruitOfKind(int house, int classCode) {
        CGameContext* game = this->Game();
        CPlayer* player = ChoosePlayer(RecruitPlayerChoice(), this);
        CSquare* square = RecruitSquare(player);
        if (!game || !square)
            return nullptr;
        // An empty square passes. A group already there must have a controller that fits
        // GroupOwnerChoice relative to the chosen player, or nothing is created.
        if (CGroup* there = square->GetGroup();
            there && !PlayerMatchesChoice(GroupOwnerChoice(), player, there->GetController()))
            return nullptr;
        // Holds a reference to the spell until the function returns, so that it outlives whatever
        // the hooks and the creation set off.
        TCountedRef<CSpell> keep(this);
        int position = -1;
        // Without a minion of its own the spell keeps position -1, and BeforeAddRecruit is not
        // called.
        if (YDCreature* own = this->GetCreature()) {
            position = RecruitPosition(own);
            BeforeAddRecruit(own);
        }
        YDCreature* recruit =
            CreateRecruit(*game, player, square, GetMinionClass(static_cast<EnumClass>(classCode)), house,
                          nullptr, position);
        if (!recruit)
            return nullptr;
        // The hook comes before RegisterNewMinion, so what it does to the recruit, such as
        // TAddVeteran's training, is already done when the recruit is registered.
        OnRecruitAdded(recruit);
        RegisterNewMinion(recruit);
        if (CSquare* at = ShowCardAt(square))
            ShowSpellCard(this, at);
        return recruit;
    }
};

template <int kHouse, int kClassCode, class Chain>
class TAddRecruit : public TAddsRecruit<kHouse, kClassCode, Chain> {
    using Base = TAddsRecruit<kHouse, kClassCode, Chain>;

public:
    explicit TAddRecruit(CPlayer* owner) : Base(owner) { this->SetInfectiousFlag(true); }

    virtual bool CanRecruitJoin(CGroup* group) { return CanRecruitJoinGroup(group); }

    // Codes below 5 from the base go back unchanged. From 5 up the answer is 4 when the square's
    // group cannot take the recruit, else 5; an empty square, a null candidate or one that is not
    // a square gives 5.
    int CheckRequirementOn(CSpellTarget* candidate) override {
        const int code = Base::CheckRequirementOn(candidate);
        if (code < 5)
            return code;
        const auto* square = dynamic_cast<const CSquare*>(candidate);
        CGroup* group = square ? square->GetGroup() : nullptr;
        return group && !CanRecruitJoin(group) ? 4 : 5;
    }
    void Activate() override {
        // The recruit is added before the chain activates, and a null result is ignored.
        this->AddRecruit();
        Chain::Activate();
    }
};

template <int kHouse, int kClassCode, int kHelperId, class Chain, class Promote>
class TAddVeteran : public TAddRecruit<kHouse, kClassCode, Chain> {
public:
    using TAddRecruit<kHouse, kClassCode, Chain>::TAddRecruit;
    void OnRecruitAdded(YDCreature* recruit) override {
        // When no helper can be made the cast is skipped, but the recruit is still promoted, after
        // the cast when there is one.
        if (CSpell* helper = CreateHelperById(kHelperId, this->GetController()))
            CastSpellOnMinion(helper, recruit, this, 0);
        Promote()(recruit);
    }
};
