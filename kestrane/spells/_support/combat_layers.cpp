/*
 * Looks up the battle's round and a card's name for the spell layers. The round counts only while
 * the kernel holds a battle; otherwise it is -1.
 */
#include "kestrane/spells/_support/combat_layers.h"

#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "orbhold/scard/card_manager.h"

int CurrentCombatRound(const CSpell* spell) {
    const CGameContext* game = spell ? spell->Game() : nullptr;
    IKSKernel* kernel = game ? game->Kernel() : nullptr;
    if (!kernel || !kernel->GetBattle())
        return -1;
    return game->CombatRound();
}

std::string CardNameOf(int cardId) {
    return GetCardManager().GetCardName(cardId);
}
