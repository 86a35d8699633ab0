/*
 * Dispels single spells and lists a player's spells as counted references, so a caller can act on
 * each entry even when an earlier action has already dispelled it.
 */
#include "kestrane/spells/_support/unmaking_layers.h"

#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/spell_node.h"

int SDispelInvalidate::operator()(CSpell* spell) const {
    if (CSquare* square = spell->GetSquare())
        square->Repaint(0);
    spell->Dispel();
    return m_weight;
}

// A null player gives an empty list.
std::vector<TCountedRef<CSpell>> PlayerSpellsInPlay(CPlayer* player) {
    std::vector<TCountedRef<CSpell>> spells;
    for (CSpellNode* node = player ? player->GetSpellNode() : nullptr; node;
         node = node->GetNext(true, false))
        if (!node->IsRemoved() && node->GetSpell())
            spells.emplace_back(node->GetSpell());
    return spells;
}
