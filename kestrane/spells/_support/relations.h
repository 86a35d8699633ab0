// Relations: a spell on a minion bound to a partner group that the minion guards, hunts or is pledged to.
// When the partner changes, the relation follows it, dispels itself or its minion dies; a change is passed
// on to the relations on the partner's minions, and a guard keeps it from coming back to its sender.
#pragma once

#include <iosfwd>

#include "kestrane/entities/creature_spell.h"
#include "kestrane/services/target_algorithms.h"
#include "kestrane/spells/espell.h"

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

// Kind 4: b is a's square or beside it; kind 8: b is on the board at a squared distance of at most 2.
bool IsSquareRelated(const CSquare* a, const CSquare* b, int kind);
// Casts a new helper of the spell's controller on a random square of the gather type within range of the
// spell's square (the card shown there unless the type is 4); the helper's group, or null.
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

// The relation of a pact: bound to a partner group, told of its changes, passing them on to the partner's
// side. The chain is a creature spell of a group (its copies share the relation).
template <int kRelationId, int kAction, class Chain>
class TSuicidePactRelation : public Chain, public IPactRelation, public BNotifiesGroup {
public:
    using Chain::Chain;

    CSpell* GetSpell() override { return this; }
    bool IsActiveCopy() override { return this->TryBecomeActiveCopy(); }
    int GetRelationId() const override { return kRelationId; }
    CGroup* GetPartner() const override { return m_partner; }
    void SetPartner(CGroup* partner) override { m_partner = partner; }
    bool OfferPartnerChange(CGroup* oldPartner, CGroup* newPartner, bool offBoard) override {
        return NotifyOnceWithFlag(oldPartner, newPartner, offBoard);
    }
    std::ostream& Print(std::ostream& os) override { return PrintPactRelation(os, this); }

    bool Notify(CGroup* a, CGroup* b) override { return PropagatePartnerChange(this, a, b); }
    bool NotifyWithFlag(CGroup* a, CGroup* b, bool flag) override {
        return UpdateRelation({this, a, b, flag, kAction});
    }

private:
    CGroup* m_partner = nullptr;
};
