/*
 * Starts a walk at a player's first structure square and turns the current node into its
 * structure, with each link checked before it is followed.
 */
#include "kestrane/entities/target_iters.h"

#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/game_assert.h"

// A null player gives an iterator already at its end.
SStructureIter::SStructureIter(const CPlayer* player)
    : m_node(player ? player->GetStructureSquares() : nullptr) {}

CRecruitFactory* SStructureIter::operator*() const {
    if (!KS_CHECK(m_node != nullptr))
        return nullptr;
    const CSquare* square = m_node->GetValue();
    if (!KS_CHECK(square != nullptr) || !KS_CHECK(square->HasStructure()))
        return nullptr;
    return square->GetStructure();
}
