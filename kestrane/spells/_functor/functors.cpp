/*
 * Small function objects that select spells, minions or squares, or act on them, for code that
 * walks over such objects. Most treat a null argument as no match or nothing to do, so callers
 * need not check first. Some keep state between calls, such as the newest spell so far or a
 * growing list of candidates, and need a fresh object for each walk.
 */
#include "kestrane/spells/_functor/functors.h"

#include <cstdlib>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/spell_placement.h"
#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_extensions.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/services/combat_victims.h"
#include "kestrane/services/player_services.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/spell.h"
#include "orbhold/selements/houses.h"
#include "pombrel/ptlog/logstream.h"

bool IsAlterationOrConjuration(int spellType) {
    return spellType == 3 || spellType == 4;
}

bool SAlterationOrConjuration::operator()(const CSpell* spell) const {
    return spell && IsAlterationOrConjuration(spell->GetSpellType());
}

bool SCardAlterationOrConjuration::operator()(const CSpell* spell) const {
    return spell && spell->HasCard() && IsAlterationOrConjuration(spell->GetSpellType());
}

// Looks at whether the spell was forced, not at its card, so helpers without a card pass here.
bool SUnforcedAlterationOrConjuration::operator()(const CSpell* spell) const {
    return spell && !spell->IsForced() && IsAlterationOrConjuration(spell->GetSpellType());
}

// Answers 1 whenever the spell becomes the new holder. Indices 4, 9, 7 give 1, 1, 0 and leave the
// 9 in held; on a tie the earlier spell stays.
int SNewestSpell::operator()(CSpell* spell) {
    if (!spell)
        return 0;
    if (held && held->GetIndex() >= spell->GetIndex())
        return 0;
    held = spell;
    return 1;
}

bool SPauliCandidate::operator()(const CSpell* spell) const {
    return spell && spell->HasCard() && !spell->IsMirageProof();
}

// Both spells must share the persistent id, but only the one being looked at has to carry a card
// and not be mirage-proof. Without an incoming spell nothing matches.
bool SSamePauliSpell::operator()(const CSpell* spell) const {
    return SPauliCandidate()(spell) && m_incoming &&
           spell->GetPersistentId() == m_incoming->GetPersistentId();
}

bool SSameTarget::operator()(const CSpell* spell) const {
    return spell && GetSpellTargetObject(spell) == m_object;
}

bool IsMotherOnOtherMinion(const CSpell* child) {
    const CSpell* mother = child ? child->GetMother() : nullptr;
    // A mother that sits on no minion also counts as elsewhere when the child has one, since null
    // differs from the child's creature.
    return mother && mother->GetCreature() != child->GetCreature();
}

bool SIsntMother::operator()(const CSpell* child) const {
    return IsMotherOnOtherMinion(child);
}

int SDistanceToMother::operator()(const CSpell* spell, const YDCreature* minion) const {
    const CSpell* mother = spell ? spell->GetMother() : nullptr;
    if (!mother)
        return 0;
    const CGroup* group = minion ? minion->GetGroup() : nullptr;
    const CSquare* from = group ? group->GetSquare() : nullptr;
    const CSquare* to = GetSpellTargetSquare(mother);
    if (!from || !to)
        return 0;
    // Steps along both axes are added: from (2, 3) to (5, 1) is 3 + 2 = 5. The 0 returned above
    // for a missing mother or square looks the same as standing on the mother's square.
    return std::abs(from->GetX() - to->GetX()) + std::abs(from->GetY() - to->GetY());
}

bool SExchangeClass::operator()(const CSpell*, YDCreature* minion) const {
    return ExchangeMinionClass(minion);
}

bool BOnFactory::ApplyToFactoryOf(const CSquare* square) {
    CRecruitFactory* structure = square ? square->GetStructure() : nullptr;
    return structure ? OnFactory(structure) : false;
}

void BGroupMinionApplier::operator()(const CSquare* square) {
    const CGroup* group = square ? square->GetGroup() : nullptr;
    for (YDCreature* minion = group ? group->GetFirstMinion() : nullptr; minion;) {
        // Read before the call, because OnMinion may take the minion out of its group and the link
        // would be lost.
        YDCreature* next = minion->GetNext();
        OnMinion(minion);
        minion = next;
    }
}

bool SRandomBothVictim::operator()(const CSpell*, YDCreature* minion) const {
    return ChooseRandomVictim(minion, 4095, 28672);
}

bool SWiselyVictim::operator()(const CSpell*, YDCreature* minion) const {
    if (!minion)
        return false;
    // The choice is stored in the minion, so success is read back from there.
    ChooseBestVictim(minion);
    return minion->GetVictim() != nullptr;
}

bool SIfSecondary::operator()(CSpell* spell) const {
    // Only a log line depends on it: the question repeated about one spell is written once.
    static const CSpell* s_lastAsked = nullptr;
    const CPlayer* controller = spell ? spell->GetController() : nullptr;
    if (!controller)
        return false;
    const int house = controller->GetHouse();
    // Uses the current cost, so alterations count: a spell whose second house mana was reduced to
    // 0 is no longer secondary.
    const int cost = spell->GetCurrentCost().GetCost(GetHouseManaPair(house).second);
    if (spell != s_lastAsked) {
        s_lastAsked = spell;
        Log(kLogInfo) << "SIfSecondary: " << GetHouseName(house) << ", " << spell->GetName() << ": " << cost
                      << std::endl;
    }
    return cost > 0;
}

bool IsBattleAsked(IKSKernel& kernel, bool battle) {
    // With battle true this holds while there is a battle, with false while there is none.
    return IsNoBattle(kernel) != battle;
}

int STerrainSwap::operator()(CSquare* square) const {
    // Squares of another terrain are left alone and count 0, so adding up the answers gives the
    // number of squares changed.
    if (!square || square->GetTerrainOverride() != m_from)
        return 0;
    return SetSquareTerrain(square, m_to, m_controller, 0, false) ? 1 : 0;
}

void SCandidateList::AddMinionsOfSquare(const CSquare* square) {
    const CGroup* group = square ? square->GetGroup() : nullptr;
    // Adds to what is already there without looking for duplicates; a square added twice lists its
    // minions twice.
    for (YDCreature* m = group ? group->GetFirstMinion() : nullptr; m; m = m->GetNext())
        minions.push_back(m);
}

YDCreature* SCandidateList::PickRandom(CGameContext& game) const {
    // Checked first, since an empty list has no index to draw.
    if (minions.empty())
        return nullptr;
    return minions[static_cast<size_t>(RandomIndex(game, static_cast<int>(minions.size())))];
}
