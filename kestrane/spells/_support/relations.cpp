/*
 * Carries a change of partner between bound groups and lets a relation follow it, dispel itself or
 * kill its minion. Propagation walks the partner's minions and offers them the change; for a pact
 * relation the offer leads to the update, which picks the outcome. A flag in the notifying object
 * stops the exchange from looping back. The remaining functions cast helper and summon spells on
 * squares or groups, and judge target squares for groups that move by themselves.
 */
#include "kestrane/spells/_support/relations.h"

#include <ostream>
#include <sstream>
#include <string>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/group_iter.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/facades/create_facade.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "pombrel/ptlog/logstream.h"

namespace {

constexpr int kSuspendBotHelper = 4260;

std::string RelationText(IPactRelation* relation) {
    std::ostringstream text;
    relation->Print(text);
    return text.str();
}

} // namespace

// The flag is up while the virtual call runs, so if one relation tells another and that one
// answers by telling the first, the second call returns false at once instead of recursing.
bool BNotifiesGroup::NotifyOnce(CGroup* a, CGroup* b) {
    if (m_notifying)
        return false;
    m_notifying = true;
    const bool answer = Notify(a, b);
    m_notifying = false;
    return answer;
}

// Shares the flag with NotifyOnce, so a running notification of one form also blocks the other.
bool BNotifiesGroup::NotifyOnceWithFlag(CGroup* a, CGroup* b, bool flag) {
    if (m_notifying)
        return false;
    m_notifying = true;
    const bool answer = NotifyWithFlag(a, b, flag);
    m_notifying = false;
    return answer;
}

std::ostream& PrintPactRelation(std::ostream& os, IPactRelation* relation) {
    CSpell* spell = relation ? relation->GetSpell() : nullptr;
    YDCreature* minion = spell ? spell->GetCreature() : nullptr;
    CGroup* group = minion ? minion->GetGroup() : nullptr;
    KS_CHECK(group != nullptr);
    os << "TSPR<>(";
    PrintTarget(os, group) << ":";
    PrintTarget(os, minion) << " -> ";
    return PrintTarget(os, relation ? relation->GetPartner() : nullptr) << ")";
}

// With partner A, a request from A to B stores B and returns false. From A to null, action 0 on
// the board kills the minion and returns false, while an action of 1 to 3 or the off-board flag
// dispels the spell and returns true.
bool UpdateRelation(const SRelationUpdate& request) {
    IPactRelation* relation = request.relation;
    if (!KS_CHECK(relation != nullptr))
        return false;
    // Held because dispelling or kicking may drop other references while the spell is still in
    // use.
    TCountedRef<CSpell> spell(relation->GetSpell());
    YDCreature* minion = spell ? spell->GetCreature() : nullptr;
    if (!KS_CHECK(minion != nullptr) || !minion->IsAlive())
        return false;
    CGroup* group = minion->GetGroup();
    if (!KS_CHECK(group != nullptr))
        return false;
    if (request.oldPartner && !KS_CHECK(request.oldPartner == relation->GetPartner()))
        return false; // a stale request
    // Taken before the partner is changed, so the log lines show the old binding.
    const std::string name = RelationText(relation);
    if (request.newPartner && relation->GetPartner() == request.oldPartner) {
        Log(kLogInfo) << name << ": Updated " << TargetText(request.oldPartner) << " to "
                      << TargetText(request.newPartner) << "." << std::endl;
        relation->SetPartner(request.newPartner);
        return false;
    }
    if (request.action != 0 || request.offBoard) {
        Log(kLogInfo) << name << ": Dispels" << (request.offBoard ? " (Off the board)" : "") << "."
                      << std::endl;
        KS_CHECK(request.action <= 3);
        if (request.action == 2) {
            group->ExchangeHuntRange(0);
            group->ExchangePriorityRule(9);
        } else if (request.action == 3) {
            CastWithoutCard(CreateHelperById(kSuspendBotHelper, spell->GetController()), group, spell.Get());
        }
        // Cleared before the dispel: a pact relation that loses its group effect does nothing once
        // it has no partner, so it does not announce the same end again.
        relation->SetPartner(nullptr);
        spell->Dispel();
        return true;
    }
    Log(kLogInfo) << name << ": Commits suicide!" << std::endl;
    relation->SetPartner(nullptr);
    minion->Kick(nullptr, spell.Get(), 4);
    return false;
}

bool PropagatePartnerChange(IPactRelation* relation, CGroup* oldPartner, CGroup* newPartner) {
    if (!KS_CHECK(relation != nullptr))
        return false;
    // Kept in a local, since the relation's own pointer may be cleared before the walk over this
    // group.
    CGroup* partner = relation->GetPartner();
    if (!partner)
        return false;
    if (!newPartner)
        relation->SetPartner(nullptr);
    // The clearing above applies to inactive copies too; from here on the active copy speaks for
    // the group.
    if (!relation->IsActiveCopy())
        return false;
    Log(kLogInfo) << RelationText(relation) << ": PRNG " << TargetText(oldPartner) << " => "
                  << TargetText(newPartner) << "." << std::endl;
    const bool noOwner = GroupHasNoOwner(partner);
    // A minion that commits suicide leaves the group at once: the walk holds on to the next one.
    for (CMinionIter it(partner); !it.AtEnd(); ++it) {
        auto* other = dynamic_cast<IPactRelation*>((*it)->FindSpell(relation->GetRelationId()));
        if (!KS_CHECK(other != nullptr))
            continue;
        // True means that relation dispelled itself, and the walk stops; a pact relation already
        // notifying answers false and the walk goes on.
        if (other->OfferPartnerChange(oldPartner, newPartner, noOwner))
            return true;
    }
    return false;
}

int NotifyRelationIfGroupGone(IPactRelation* relation) {
    return NotifyRelationIfGroupGone(relation ? relation->GetSpell() : nullptr);
}

int NotifyRelationIfGroupGone(CSpell* spell) {
    YDCreature* minion = spell ? spell->GetCreature() : nullptr;
    if (!KS_CHECK(minion != nullptr))
        return 0;
    CGroup* group = minion->GetGroup();
    if (!KS_CHECK(group != nullptr))
        return 0;
    if (GroupHasLivingMinion(group))
        return 1;
    // The null second group says that the group went out of the game rather than into another.
    spell->OnRemoveGroupFromGame(group, nullptr);
    return 0;
}

bool IsSquareRelated(const CSquare* a, const CSquare* b, int kind) {
    switch (kind) {
    case 4:
        return SquaresAreAdjacent(a, b);
    case 8:
        // Null squares and a b off the board fail before the distance is asked.
        return a && b && b->IsOnBoard() && a->GetDistance(b) <= 2;
    default:
        KS_FAIL("a square relation of an unknown kind");
        return false;
    }
}

CSpell* CastHelperWithSeed(CSpell* helper, int seed, CSquare* square, CSpell* source) {
    if (!helper)
        return nullptr;
    helper->SetSeed(seed);
    return CastSpellOnSquare(helper, square, source, 0);
}

CSpell* CreateSpellOnSpellSquare(CSpell* spell, int cardId, int helperId, int seed, int quantity) {
    CSquare* square = spell ? spell->GetSquare() : nullptr;
    if (!KS_CHECK(square != nullptr))
        return nullptr;
    // Asked before a spell is made, so a refusal leaves nothing to clean up.
    if (!GroupAcceptsMonster(square->GetGroup(), spell->GetController(), cardId))
        return nullptr;
    auto [made, source] = MakeSummonSpell(spell, cardId, helperId);
    TCountedRef<CSpell> summon(made);
    if (!summon)
        return nullptr;
    // Zero or less leaves the quantity the summon spell already has.
    if (quantity > 0)
        summon->SetQuantity(quantity);
    return CastHelperWithSeed(summon.Get(), seed, square, source);
}

CSpell* CastWithoutCard(CSpell* spell, CGroup* group, CSpell* source) {
    if (!spell)
        return nullptr;
    ClearHasCard(spell);
    return CastSpellOnGroup(spell, group, source, 0);
}

CGroup* CastHelperOnRandomSquare(int helperId, int range, int gatherType, CSpell* spell, int seed) {
    CSquare* origin = spell ? spell->GetSquare() : nullptr;
    CGameContext* game = spell ? spell->Game() : nullptr;
    if (!KS_CHECK(origin != nullptr) || !KS_CHECK(game != nullptr))
        return nullptr;
    SGatherContext context(spell->GetController());
    CSquare* square =
        PickRandomSquareByType(*game, gatherType, origin, static_cast<uint32_t>(range), &context);
    // Returning here means no card is shown when no square qualifies.
    if (!square)
        return nullptr;
    if (gatherType != 4)
        ShowSpellCard(spell, square);
    // Held here: a summoning helper need not stay in play once its group is made.
    TCountedRef<CSpell> helper(CreateHelperById(helperId, spell->GetController()));
    return CastHelperWithSeed(helper.Get(), seed, square, spell) ? helper->GetGroup() : nullptr;
}

// The goal found first is kept until the next Begin, so the squares of a plan are judged against
// the same group; while none is found, the next usable step asks again.
bool BGoalGroupTargeting::IsTarget(CGroup* group, CSquare* square, const MoveCost* node) {
    if (!IsStepUsable(group, node))
        return false;
    if (!m_goal)
        m_goal = GetGoalGroup(group);
    if (!m_goal)
        return false;
    CSquare* goalSquare = nullptr;
    // A group without an owner is judged by where it stands, an owned one by its planned
    // destination; with no planned move there is no goal square and the test fails.
    if (GroupHasNoOwner(m_goal))
        goalSquare = m_goal->GetSquare();
    else if (CGroupMove* move = m_goal->GetGroupMove())
        goalSquare = move->GetToSquare();
    return goalSquare && IsSquareRelated(goalSquare, square, m_relationKind);
}

CGroup* CGoalSpellTargeting::GetGoalGroup(CGroup*) {
    YDCreature* minion = m_spell ? m_spell->GetCreature() : nullptr;
    return minion ? minion->GetGroup() : nullptr;
}
