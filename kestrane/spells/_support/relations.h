// Relations: a spell on a minion bound to a partner group that the minion guards, hunts or is pledged to.
// When the partner changes, the relation follows it, dispels itself or its minion dies; a change is passed
// on to the relations on the partner's minions, and a guard keeps it from coming back to its sender.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <utility>

#include "kestrane/entities/creature_spell.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/spell_placement.h"
#include "kestrane/services/target_algorithms.h"
#include "kestrane/spells/_support/espell.h"
#include "orbhold/selements/spell_types.h"

class IPactRelation {
public:
    virtual ~IPactRelation() = default;
    virtual CSpell* GetSpell() = 0;
    // The spell becomes, or is, the active copy of its group's relation.
    virtual bool IsActiveCopy() = 0;
    // The helper id shared by the relation spells of both sides.
    virtual int GetRelationId() const = 0;
    virtual CGroup* GetPartner() const = 0;
    virtual void SetPartner(CGroup* partner) = 0;
    virtual bool OfferPartnerChange(CGroup* oldPartner, CGroup* newPartner, bool offBoard) = 0;
    // "TSPR<>(group:minion -> partner)".
    virtual std::ostream& Print(std::ostream& os) = 0;
};

// Keeps a notification from reaching its sender again while it travels.
class BNotifiesGroup {
public:
    virtual ~BNotifiesGroup() = default;
    virtual bool Notify(CGroup* a, CGroup* b) = 0;
    virtual bool NotifyWithFlag(CGroup* a, CGroup* b, bool flag) = 0;

    // False without a call while a notification of this object runs.
    bool NotifyOnce(CGroup* a, CGroup* b);
    bool NotifyOnceWithFlag(CGroup* a, CGroup* b, bool flag);

private:
    bool m_notifying = false;
};

// What a relation does when its partner is gone: 0 its minion dies (unless the partner left the board),
// 1 it dispels itself, 2 it also stops its group's hunting, 3 it also suspends the group's own movement.
struct SRelationUpdate {
    IPactRelation* relation = nullptr;
    CGroup* oldPartner = nullptr;
    CGroup* newPartner = nullptr;
    bool offBoard = false;
    int action = 0;
};

// Takes the new partner or ends the relation; true when the relation dispelled itself.
bool UpdateRelation(const SRelationUpdate& request);
// Passes the change on to the relations on the partner's minions (the active copy only); true when one of
// them dispelled.
bool PropagatePartnerChange(IPactRelation* relation, CGroup* oldPartner, CGroup* newPartner);
// True while the relation's group has a living minion; else the relation hears that its group left.
int NotifyRelationIfGroupGone(IPactRelation* relation);
int NotifyRelationIfGroupGone(CSpell* spell);

// Kind 4: b is a's square or beside it; kind 8: b is on the board at a squared distance of at most 2.
bool IsSquareRelated(const CSquare* a, const CSquare* b, int kind);
// Casts a new helper of the spell's controller on a random square of the gather type around the spell's
// square (the card shown there unless the type is 4); the helper's group, or null. The range is handed
// unchanged to the gatherer as its argument (the square-filter word, rings included). One draw when more
// than one square qualifies, none otherwise.
CGroup* CastHelperOnRandomSquare(int helperId, int range, int gatherType, CSpell* spell, int seed);
CSpell* CastHelperWithSeed(CSpell* helper, int seed, CSquare* square, CSpell* source);
// When the group on the spell's square takes a monster of the card for the spell's controller: the summon
// spell (the helper when a helper id is given, else the card's spell) with the quantity (above 0), cast with
// the seed on that square. The cast spell, or null.
CSpell* CreateSpellOnSpellSquare(CSpell* spell, int cardId, int helperId, int seed, int quantity);
CSpell* CastWithoutCard(CSpell* spell, CGroup* group, CSpell* source);

// A computer group's target test: squares related (kind 4 or 8) to where its goal group is or is going.
class BGoalGroupTargeting : public BCustomTargetAlgorithm {
public:
    explicit BGoalGroupTargeting(int relationKind) : m_relationKind(relationKind) {}
    // Each plan looks for the goal group again.
    void Begin(CGroup*) override { m_goal = nullptr; }
    bool IsTarget(CGroup* group, CSquare* square, const MoveCost* node) override;
    virtual CGroup* GetGoalGroup(CGroup* group) = 0;

private:
    int m_relationKind;
    CGroup* m_goal = nullptr;
};

// Beside the group of the spell's minion.
class CGoalSpellTargeting : public BGoalGroupTargeting {
public:
    explicit CGoalSpellTargeting(CSpell* spell) : BGoalGroupTargeting(4), m_spell(spell) {}
    CGroup* GetGoalGroup(CGroup* group) override;

private:
    CSpell* m_spell;
};

// "TSPR<>(group:minion -> partner)"; a relation without minion or group is an internal error.
std::ostream& PrintPactRelation(std::ostream& os, IPactRelation* relation);

// A spell bound to a partner (a group in every use); the partner side carries the relation spell of the
// partner id.
template <class Partner, int kPartnerId, class Chain> class TRelation : public Chain {
public:
    using Chain::Chain;
    Partner* GetPartner() const { return m_partner; }
    void SetPartner(Partner* partner) { m_partner = partner; }
    // The copies that spread the relation over its group are bound to the same partner.
    CSpell* ReturnClone(CSpell* copy) override {
        if (auto* same = dynamic_cast<TRelation*>(copy))
            same->m_partner = m_partner;
        return Chain::ReturnClone(copy);
    }

private:
    Partner* m_partner = nullptr;
};

// A relation whose copies sit on every minion of a group: the group's undo runs when the last copy goes,
// and the group's leaving the game reaches the relation when its last minion goes.
template <int kPartnerId, class Chain> class TGroupRelation : public TRelation<CGroup, kPartnerId, Chain> {
public:
    using TRelation<CGroup, kPartnerId, Chain>::TRelation;
    void Deactivate() override { RevertGroupEffectIfLast(this); }
    void OnGroupLostEffect() override {}
    void OnRemoveGroupFromGame(CGroup*, CGroup*) override {}
    void OnOwnRemoveMinionFromGame(YDCreature*) override { NotifyRelationIfGroupGone(this); }
};

// The relation of a pact: bound to a partner group, told of its changes, passing them on to the partner's
// side. The chain is a creature spell of a group (its copies share the relation).
template <int kRelationId, int kAction, class Chain>
class TSuicidePactRelation : public TGroupRelation<kRelationId, Chain>,
                             public IPactRelation,
                             public BNotifiesGroup {
    using Base = TGroupRelation<kRelationId, Chain>;

public:
    using Base::Base;

    int GetPactAction() const { return kAction; }
    CSpell* GetSpell() override { return this; }
    bool IsActiveCopy() override { return this->TryBecomeActiveCopy(); }
    int GetRelationId() const override { return kRelationId; }
    CGroup* GetPartner() const override { return Base::GetPartner(); }
    void SetPartner(CGroup* partner) override { Base::SetPartner(partner); }
    bool OfferPartnerChange(CGroup* oldPartner, CGroup* newPartner, bool offBoard) override {
        return NotifyOnceWithFlag(oldPartner, newPartner, offBoard);
    }
    // The relation's print; the spell's own (const) print stays beside it.
    std::ostream& Print(std::ostream& os) override { return PrintPactRelation(os, this); }
    using Base::Print;

    bool Notify(CGroup* a, CGroup* b) override { return PropagatePartnerChange(this, a, b); }
    bool NotifyWithFlag(CGroup* a, CGroup* b, bool flag) override {
        return UpdateRelation({this, a, b, flag, kAction});
    }

    // The last copy left its group while bound: the partner's side hears it, then this side ends by its
    // action. A relation that ended already (its partner gone, perhaps off the board) ends nothing more.
    void OnGroupLostEffect() override {
        if (!GetPartner())
            return;
        NotifyOnce(nullptr, nullptr);
        OfferPartnerChange(nullptr, nullptr, false);
    }
    // The group went (into another group, or out of the game).
    void OnRemoveGroupFromGame(CGroup* removed, CGroup* into) override { NotifyOnce(removed, into); }
    // Minions bound to different partners never join.
    WalkAnswerName OnOwnPlanRecruitJoinGroup(YDCreature* member) override {
        auto* same = member ? dynamic_cast<IPactRelation*>(member->FindSpell(this->GetSpellId())) : nullptr;
        return same && same->GetPartner() != GetPartner() ? kWalkRefuse : kWalkNeutral;
    }

    // A monster group that a card brought shows the card's monsters.
    bool ShowsMonsterArt() const { return this->HasArtId() && this->GetTargetType() == kTargetMonsterGroup; }
    void AlterRecruitTile(std::string* name) override {
        if (name && ShowsMonsterArt())
            *name = "nations\\monsters\\" + std::to_string(this->GetArtId()) + ".bmp";
        else
            Base::AlterRecruitTile(name);
    }
    void AlterGroupBmpString(std::string* name) override {
        const std::string id = std::to_string(this->GetArtId());
        if (name && ShowsMonsterArt())
            *name = "monsters\\" + id + "\\" + id;
        else
            Base::AlterGroupBmpString(name);
    }
};

// The spell's own target algorithm for its group's automatic movement, owned by the spell.
template <class Chain> class TAlterTargeting : public Chain {
public:
    using Chain::Chain;
    // The previous algorithm goes to the caller.
    std::unique_ptr<BCustomTargetAlgorithm>
    SetTargetAlgorithm(std::unique_ptr<BCustomTargetAlgorithm> algorithm) {
        std::swap(m_algorithm, algorithm);
        return algorithm;
    }
    BCustomTargetAlgorithm* GetTargetAlgorithm() const { return m_algorithm.get(); }
    void AlterTargetAlgorithm(YDCreature* minion, BCustomTargetAlgorithm** algorithm) override {
        Chain::AlterTargetAlgorithm(minion, algorithm);
        if (m_algorithm && algorithm)
            *algorithm = m_algorithm.get();
    }

private:
    std::unique_ptr<BCustomTargetAlgorithm> m_algorithm;
};

// The goal of a hunting group: the partner of the hunter relation on its first minion.
template <class Relation> class THunterTargeting : public BGoalGroupTargeting {
public:
    THunterTargeting(int hunterId, int distanceKind)
        : BGoalGroupTargeting(distanceKind), m_hunterId(hunterId) {}
    CSpell* FindHunterSpell(CGroup* group) const {
        YDCreature* first = group ? group->GetFirstMinion() : nullptr;
        return first ? first->FindSpell(m_hunterId) : nullptr;
    }
    CGroup* GetGoalGroup(CGroup* group) override {
        auto* hunter = dynamic_cast<IPactRelation*>(FindHunterSpell(group));
        return hunter ? hunter->GetPartner() : nullptr;
    }

private:
    int m_hunterId;
};

// A hunting relation: once active, its group heads for squares within the distance kind (4 beside, 8
// within two) of its partner's square or planned destination.
template <int kHunterId, int kDistanceKind, class Chain>
class TAlterHunterTargeting : public TAlterTargeting<Chain> {
public:
    using TAlterTargeting<Chain>::TAlterTargeting;
    void Activate() override {
        TAlterTargeting<Chain>::Activate();
        this->SetTargetAlgorithm(
            std::make_unique<THunterTargeting<TAlterTargeting<Chain>>>(kHunterId, kDistanceKind));
    }
};
