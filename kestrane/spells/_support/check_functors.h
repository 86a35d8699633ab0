// Check functors that requirement layers ask whether a spell may act on a candidate target (null: the
// plain check before a target is chosen), and cast-target policies that pick the minion or group a made
// spell lands on (null: nowhere). All are stateless and made afresh for every question.
#pragma once

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_attacks.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/spell.h"
#include "orbhold/selements/board.h"

// The spell's target is uncontrolled, or its controller is (1) or is not (0) the spell's controller.
template <int kFriendly> struct TCheckIsFriendly {
    bool operator()(const CSpell* spell, CSpellTarget*) const {
        const CPlayer* controller = GetTargetController(spell);
        return !controller || (controller == spell->GetController()) == (kFriendly != 0);
    }
};

// The candidate square (else the spell's target square) has (1) or lacks (0) the terrain; no square passes.
template <TerrainName kTerrain, int kEqual> struct TCheckTerrain {
    bool operator()(const CSpell* spell, CSpellTarget* candidate) const {
        const CSquare* square =
            candidate ? dynamic_cast<const CSquare*>(candidate) : GetSpellTargetSquare(spell);
        if (!square)
            return true;
        return (square->GetTerrainOverride() == kTerrain) == (kEqual != 0);
    }
};

// Without a candidate it passes; else a square gathered around the candidate must pass a fresh Check
// (kCountMatch 1), or none of them may (kCountMatch 0).
template <class Check, GatherTypeName kGatherType, int kGatherArgument, int kNoCandidate, int kCountMatch>
struct TCheckAdjIter {
    static_assert(kNoCandidate == 1 && (kCountMatch == 1 || kCountMatch == 0),
                  "only these forms are defined");

    bool operator()(const CSpell* spell, CSpellTarget* candidate) const {
        auto* origin = dynamic_cast<CSquare*>(candidate);
        if (!candidate)
            return true;
        CGameContext* game = spell->Game();
        if (!origin || !game)
            return false;
        YDNode<CSquare>* squares = SquareGathererForType(kGatherType)(
            *game, origin, static_cast<uint32_t>(kGatherArgument), nullptr, nullptr);
        bool found = false;
        for (YDNode<CSquare>* n = squares; n && !found; n = n->GetNext())
            found = Check()(spell, n->GetValue());
        YDNode<CSquare>::DeleteList(squares);
        return found == (kCountMatch == 1);
    }
};

// The candidate square holds a town, a colony among them (never a keep), whose owner matches the choice code
// against the spell's controller; no candidate passes.
template <PlayerMatchName kChoice> struct TCheckStructureWhose {
    bool operator()(const CSpell* spell, CSpellTarget* candidate) const {
        if (!candidate)
            return true;
        const auto* square = dynamic_cast<const CSquare*>(candidate);
        if (!square || (square->GetStructureKind() & kStructureAnyTown) == 0)
            return false;
        const CRecruitFactory* structure = square->GetStructure();
        return structure && PlayerMatchesChoice(kChoice, spell->GetController(), structure->GetOwner());
    }
};

// The candidate square holds a keep or a town, a colony among them, whose owner matches the choice code
// against the spell's controller; a keep's tower counts as its keep, which covers it. No candidate passes.
template <PlayerMatchName kChoice> struct TCheckKeepOrTownWhose {
    bool operator()(const CSpell* spell, CSpellTarget* candidate) const {
        if (!candidate)
            return true;
        const auto* square = dynamic_cast<const CSquare*>(candidate);
        if (const CSquare* keep = square ? square->GetFootprintKeepSquare() : nullptr)
            square = keep;
        if (!square || (square->GetStructureKind() & (kStructureKeep | kStructureAnyTown)) == 0)
            return false;
        const CRecruitFactory* structure = square->GetStructure();
        return structure && PlayerMatchesChoice(kChoice, spell->GetController(), structure->GetOwner());
    }
};

// The spell's minion has melee and missile attacks as required: 1 some, 0 none, -1 either.
template <int kMelee, int kMissile> struct TCheckAttacks {
    bool operator()(const CSpell* spell, CSpellTarget*) const {
        YDCreature* minion = spell->GetCreature();
        if (!minion)
            return false;
        const auto [melee, missile] = MinionAttackSplit(minion);
        return Holds_(kMelee, melee) && Holds_(kMissile, missile);
    }

private:
    static bool Holds_(int required, int attacks) { return required < 0 || (attacks > 0) == (required == 1); }
};

// The minion, unless it carries a spell of the id already.
struct SCastOnce {
    YDCreature* operator()(const CSpell*, YDCreature* minion, int id) const {
        return minion && !minion->FindSpell(id) ? minion : nullptr;
    }
};

// The first living minion of the minion's group, in group order, that a fresh Pred accepts and for which a
// fresh Inner answers a minion; that answer.
template <class Pred, class Inner> struct TCastFirst {
    YDCreature* operator()(const CSpell* spell, YDCreature* minion, int id) const {
        CGroup* group = minion ? minion->GetGroup() : nullptr;
        if (!group)
            return nullptr;
        for (YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext()) {
            if (!m->IsAlive() || !Pred()(spell, m))
                continue;
            if (YDCreature* target = Inner()(spell, m, id))
                return target;
        }
        return nullptr;
    }
};

// The group, unless a minion of it carries a spell of the id already.
struct SCastGroupOnce {
    CGroup* operator()(const CSpell*, CGroup* group, int id) const {
        return group && !GroupHasSpellIdExcept(group, id, nullptr) ? group : nullptr;
    }
};
