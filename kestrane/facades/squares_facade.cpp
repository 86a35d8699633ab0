/*
 * Decides whether a board square meets a set of filter flags, and prunes square lists by that
 * test. SquareMatchesFilter checks the flags one after another and rejects at the first that
 * fails, taking player, origin and spell from an optional context. ClassifySquare goes the other
 * way and adds the bits that describe a given square. Both use the same terrain bits and judge a
 * group by its first minion.
 */
#include "kestrane/facades/squares_facade.h"

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/world/squarearray.h"

namespace {

// A group without minions is neither a monster group nor a recruit group, so it passes both
// exclusions.
bool FirstMinionIsMonster(const CGroup* group) {
    const YDCreature* first = group->GetFirstMinion();
    return first && first->IsMonster();
}

// The mask accepts stored types 1 and 2.
bool FirstMinionIsRecruit(const CGroup* group) {
    const YDCreature* first = group->GetFirstMinion();
    return first && (first->GetStoredMinionType() & 3) != 0;
}

int RingOfSquare(const CSquare* square) {
    const CPoint cell = square->GetBoardViewPos();
    return RingOfCell(cell.x, cell.y);
}

} // namespace

// A kind without a bit gives 0, which no flags can contain: excluding terrain then never rejects
// the square, and selecting terrain always does.
uint32_t TerrainFilterBit(int terrainKind) {
    switch (terrainKind) {
    case 0:
        return 0x200;
    case 1:
        return 0x800;
    case 2:
        return 0x40000;
    case 3:
        return 0x4000;
    case 4:
        return 0x8000;
    case 5:
        return 0x20000;
    case 6:
        return 0x80000;
    case 7:
        return 0x2000;
    case 10:
        return 0x1000;
    case 11:
        return 0x10000;
    case 12:
        return 0x400;
    default:
        return 0;
    }
}

// A distance of 0 counts, so a square is adjacent to itself.
bool SquaresAreAdjacent(const CSquare* square, const CSquare* other) {
    return square && other && other->IsOnBoard() && square->GetDistance(other) <= 1;
}

// True means there is no objection, which includes having no context, no skip flag or a spell id
// of 0.
bool SquareLacksContextSpell(CSquare* square, int extraFlags, const SGatherContext* context) {
    if (!context || !(extraFlags & kGatherSkipSpell))
        return true;
    return context->m_spellId == 0 || !square->FindSpell(context->m_spellId);
}

bool SquareMatchesFilter(CSquare* square, uint32_t flags, const SGatherContext* context) {
    if (!square || !square->IsOnBoard())
        return false;
    const CPlayer* player = context ? context->m_player : nullptr;
    CGroup* group = square->GetGroup();
    if ((flags & kSqNoGroup) && group)
        return false;
    if (flags & kSqGroup) {
        if (!group)
            return false;
        // Without a player the ownership flags are ignored rather than failed.
        if (player) {
            if ((flags & kSqOwn) && group->GetController() != player)
                return false;
            if ((flags & kSqNotOwn) && group->GetController() == player)
                return false;
        }
        if ((flags & kSqNoMonsterGroup) && FirstMinionIsMonster(group))
            return false;
        if ((flags & kSqNoRecruitGroup) && FirstMinionIsRecruit(group))
            return false;
    }
    if ((flags & kSqNoStructure) && square->HasStructure())
        return false;
    if (flags & kSqStructure) {
        // A keep doesn't satisfy the demand for a structure, yet kSqNoStructure above still
        // rejects its square.
        if (!square->HasStructure() || square->GetStructureKind() == kStructureKeep)
            return false;
        if (player) {
            const CPlayer* owner = square->GetStructure()->GetOwner();
            if ((flags & kSqOwn) && owner != player)
                return false;
            if ((flags & kSqNotOwn) && owner == player)
                return false;
        }
    }
    if ((flags & kSqNoFootprint) && square->GetStructurePart() != -1)
        return false;
    if ((flags & kSqFootprint) && square->GetStructurePart() == -1)
        return false;
    // Excluding and selecting read the same terrain bits, so setting both rejects every square.
    if (flags & (kSqExcludeTerrain | kSqSelectTerrain)) {
        const uint32_t bit = TerrainFilterBit(square->GetTerrainOverride());
        if ((flags & kSqExcludeTerrain) && (flags & bit))
            return false;
        if ((flags & kSqSelectTerrain) && !(flags & bit))
            return false;
    }
    // Adjacency and line flags only mean something relative to an origin; without one they are
    // skipped.
    if (const CSquare* origin = context ? context->m_origin : nullptr) {
        if ((flags & kSqNotAdjacent) && SquaresAreAdjacent(origin, square))
            return false;
        const bool column = square->GetX() == origin->GetX();
        const bool row = square->GetY() == origin->GetY();
        // Both line flags together accept either line, a cross through the origin. From (4, 4),
        // the square (4, 7) passes with both flags, but with the row flag alone it fails; (5, 7)
        // fails in each case.
        const uint32_t lines = flags & (kSqSameColumn | kSqSameRow);
        if (lines == (kSqSameColumn | kSqSameRow) && !column && !row)
            return false;
        if (lines == kSqSameColumn && !column)
            return false;
        if (lines == kSqSameRow && !row)
            return false;
    }
    if (flags & kSqRingBits) {
        const int ring = RingOfSquare(square);
        // The negative test must come first, as shifting by a negative count is undefined. A
        // square of ring 2 needs the bit two places above kSqRing0.
        if (ring < 0 || !(flags & (kSqRing0 << ring)))
            return false;
    }
    if (context && (context->m_extraFlags & 0xFF00) &&
        !SquareLacksContextSpell(square, context->m_extraFlags, context))
        return false;
    return true;
}

// Bits are only added to those passed in, and only for the aspects the flags ask about. If the
// player controls the group but someone else owns the structure, kSqOwn and kSqNotOwn both end up
// set.
uint32_t ClassifySquare(CSquare* square, uint32_t flags, const SGatherContext* context) {
    if (!square)
        return flags;
    if (!square->IsOnBoard())
        return 0;
    const CPlayer* player = context ? context->m_player : nullptr;
    if (CGroup* group = square->GetGroup(); group && (flags & kSqGroup)) {
        // The bit names the exclusion this group would pass, so a group without minions gets
        // kSqNoMonsterGroup.
        flags |= FirstMinionIsMonster(group) ? kSqNoRecruitGroup : kSqNoMonsterGroup;
        if (player)
            flags |= group->GetController() == player ? kSqOwn : kSqNotOwn;
    }
    if ((flags & kSqStructure) && square->HasStructure() && square->GetStructureKind() != kStructureKeep &&
        player)
        flags |= square->GetStructure()->GetOwner() == player ? kSqOwn : kSqNotOwn;
    if (flags & kSqSelectTerrain)
        flags |= TerrainFilterBit(square->GetTerrainOverride());
    return flags;
}

YDNode<CSquare>* FilterSquareList(YDNode<CSquare>* list, uint32_t flags, const SGatherContext* context) {
    YDNode<CSquare>* node = list;
    while (node) {
        if (SquareMatchesFilter(node->GetValue(), flags, context))
            node = node->GetNext();
        else
            node = YDNode<CSquare>::Erase(list, node);
    }
    return list;
}
