/*
 * Plays a terrain's animation when it is laid, answers whether a group may leave or enter, and
 * applies the terrain's effect minion by minion. Both plan events use the same walk test. The
 * effect runs from ApplyTerrainSpellTo through ApplyToGroup, which passes over immune minions, to
 * the virtual ApplyToMinion, which does nothing unless a derived terrain overrides it.
 */
#include "kestrane/services/terrain_spell.h"

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/group_iter.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/square_animation_host.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_interface/kernel_faces.h"

BTerrainSpell::BTerrainSpell(CPlayer* owner) : CSpell(3, owner, kTerrainTargetType, GameOf(owner)) {}

BTerrainSpell::~BTerrainSpell() = default;

void BTerrainSpell::Activate() {
    CSquare* square = GetSquare();
    CGameContext* game = Game();
    // Only a board on screen plays the strip; everything else settles it at once.
    auto* board = game ? dynamic_cast<ISquareAnimationHost*>(game->UI()) : nullptr;
    // The strip starts before the redraw and whatever AnimatesBoard says; that flag governs only
    // the sound and the wait below.
    if (board && square && m_animationKind != 0)
        board->StartSquareAnimation(square, m_animationKind, m_frameInterval, 0, true, 0);
    RedrawSquare(square);
    // The sound is asked for even without a board, while the wait needs both board and square.
    if (m_animationKind != 0 && game && game->AnimatesBoard()) {
        PlaySound();
        if (m_waitForAnimation && board && square)
            board->WaitForSquareAnimation(square);
    }
}

WalkAnswerName BTerrainSpell::OnPlanExit(CGroup* group, CSquare*) {
    return AllMinionsMayPass(group) ? kWalkNeutral : kWalkWeakRefuse;
}

WalkAnswerName BTerrainSpell::OnPlanEnter(CGroup* group, CSquare*) {
    return AllMinionsMayPass(group) ? kWalkNeutral : kWalkWeakRefuse;
}

void BTerrainSpell::ApplyToMinion(YDCreature*) {}

bool BTerrainSpell::IsImmune(YDCreature* minion) {
    // The walk query knows only the six ability bits.
    return minion && m_immunityMask != 0 && minion->QueryFlag(m_immunityMask);
}

bool BTerrainSpell::AllMinionsMayPass(CGroup* group) {
    // A zero mask asks for no ability. Otherwise one minion without it holds back the whole group:
    // with two of three able, the answer is false.
    if (m_walkMask == 0 || !group)
        return true;
    for (CGroupIter walk(group); !walk.AtEnd(); ++walk)
        if (!(*walk)->QueryFlag(m_walkMask))
            return false;
    return true;
}

void BTerrainSpell::ApplyToGroup(CGroup* group) {
    if (!group) {
        CSquare* square = GetSquare();
        group = square ? square->GetGroup() : nullptr;
        if (!group)
            return;
    }
    for (CGroupIter walk(group); !walk.AtEnd(); ++walk)
        if (!IsImmune(*walk))
            ApplyToMinion(*walk);
}

BTerrainSpell* AsTerrainSpell(CSpell* spell) {
    return dynamic_cast<BTerrainSpell*>(spell);
}

bool ApplyTerrainSpellTo(CSpellTarget* target, int helperId, CGroup* group) {
    BTerrainSpell* terrain = target ? AsTerrainSpell(target->FindSpell(helperId)) : nullptr;
    if (!KS_CHECK(terrain != nullptr))
        return false;
    // A minion's death may take the terrain off its target while its effect runs.
    TCountedRef<CSpell> keep(terrain);
    terrain->ApplyToGroup(group);
    // True means the terrain was found, even if no group stood there or every minion was immune.
    return true;
}
