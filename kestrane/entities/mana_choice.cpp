#include "kestrane/entities/mana_choice.h"

#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/world/player.h"

namespace {

// Mana kinds are single bits below 64; -1 and 0 stand for none.
bool IsGivenBack(int kind) {
    return kind > 0 && kind < 64;
}

} // namespace

SManaChoice ChooseManaKind(CSquare* /*square*/, int /*flags*/, SManaChoice previous, SManaChoice current,
                           CPlayer* /*requiredPlayer*/) {
    if (previous.player && IsGivenBack(previous.kind))
        previous.player->AddMana(previous.kind, -1);
    if (!current.player)
        return current;
    IKSKernel* kernel = current.player->Game().Kernel();
    if (!kernel || !kernel->IsLocalPlayer(current.player))
        return current;
    if (!kernel->IsSpellPhase())
        return {};
    // The player is not asked: a kind chosen here would reach neither the opponent's client (the orders
    // carry no mana choice) nor a replay of this game's log in time (its turns come from the orders, and the
    // recorded choice is read only after the turn it changed). This client answers as the opponent's does,
    // and the structure keeps its kind on both.
    return current;
}
