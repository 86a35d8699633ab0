// Layers and predicates that the abomination cards of the third set bring: novices trained anywhere take one
// nation (TAlterNoviceNation); a spell changes its square's structure when it takes effect and when it ends
// (TModifyStructure); a square holds a plain or a colony town (TCheckStructure); the spell's group is unhurt
// (TCheckIsDamaged); the most wounded mate, only when wounded (SOtherMustBeDamaged); any minion of a
// minion's group, drawn at random (SCastRandom).
#pragma once

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/facades/group_relations.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/services/structure_services.h"
#include "kestrane/spells/_support/espell.h"
#include "orbhold/selements/houses.h"

// Every novice that a structure adds while the spell is in play takes the nation (a house bit).
template <int kNation, class Chain> class TAlterNoviceNation : public Chain {
public:
    using Chain::Chain;
    void AlterNoviceNation(int* nation) override {
        if (nation)
            *nation = kNation;
    }
};

// The square's structure changes (ChangeStructure's action and flags) when the spell takes effect and again
// when it ends.
template <int kFlags, int kOnActivate, int kOnDeactivate, class Chain> class TModifyStructure : public Chain {
public:
    using Chain::Chain;
    void Activate() override {
        Chain::Activate();
        if (CSquare* square = this->GetSquare())
            ChangeStructure(square, this, kFlags, kOnActivate, -1);
    }
    void Deactivate() override {
        Chain::Deactivate();
        if (CSquare* square = this->GetSquare())
            ChangeStructure(square, this, kFlags, kOnDeactivate, -1);
    }
};

// The candidate square holds a structure, and a colony town passes when kSpecial is set, any other when
// kPlain is; a square without one fails, no candidate passes.
template <int kPlain, int kSpecial> struct TCheckStructure {
    bool operator()(const CSpell*, CSpellTarget* candidate) const {
        if (!candidate)
            return true;
        const auto* square = dynamic_cast<const CSquare*>(candidate);
        const CRecruitFactory* structure = square ? square->GetStructure() : nullptr;
        if (!structure)
            return false;
        return structure->IsSpecial() ? kSpecial != 0 : kPlain != 0;
    }
};

// Without a candidate: the spell's group has a minion and none of them is wounded. A candidate passes.
template <int kDamaged> struct TCheckIsDamaged {
    static_assert(kDamaged == 0, "only the unhurt test is defined");
    bool operator()(const CSpell* spell, CSpellTarget* candidate) const {
        if (candidate)
            return true;
        CGroup* group = GetSpellGroup(spell);
        YDCreature* first = group ? group->GetFirstMinion() : nullptr;
        if (!first)
            return false;
        for (YDCreature* m = first; m; m = m->GetNext())
            if (m->GetWounds() > 0)
                return false;
        return true;
    }
};

// The most wounded other minion of the minion's group, but only one that has wounds.
struct SOtherMustBeDamaged {
    YDCreature* operator()(YDCreature* minion) const {
        YDCreature* mate = FindGroupMate(minion);
        return mate && mate->GetWounds() > 0 ? mate : nullptr;
    }
};

// Cast-target policy: one minion of the minion's group, any house and class, drawn from the game's
// generator (no draw for an empty group).
struct SCastRandom {
    YDCreature* operator()(const CSpell*, YDCreature* minion, int) const {
        CGroup* group = minion ? minion->GetGroup() : nullptr;
        return group ? RandomMinionOfGroup(group, kAllHousesMask, kClassAnyMinion, nullptr) : nullptr;
    }
};
