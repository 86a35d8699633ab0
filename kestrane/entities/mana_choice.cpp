#include "kestrane/entities/mana_choice.h"

#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_interface/kernel_faces.h"

namespace {

// Mana kinds are single bits below 64; -1 and 0 stand for none.
bool IsGivenBack(int kind) {
    return kind > 0 && kind < 64;
}

} // namespace

SManaChoice ChooseManaKind(CSquare* square, int /*flags*/, SManaChoice previous, SManaChoice current,
                           CPlayer* requiredPlayer) {
    if (previous.player && IsGivenBack(previous.kind))
        previous.player->AddMana(previous.kind, -1);
    if (!current.player)
        return current;
    IKSKernel* kernel = current.player->Game().Kernel();
    if (!kernel)
        return current;
    // The player chooses when it next gives orders, and the choice travels with them, so that both clients
    // apply it in the same turn; until then the square keeps what its caller gives it, on both clients.
    // Both note the choice owed, so that neither takes one nobody was asked for.
    const bool asks = (!requiredPlayer || requiredPlayer == current.player) && current.kind == 0;
    if (asks && square && current.player != kernel->GetNeutralPlayer())
        kernel->OweManaChoice(square, current.player);
    else if (square && current.kind != 0)
        kernel->SettleManaChoice(square);
    // A replayed log answers as the game did: the choice itself comes with the replayed orders.
    return current;
}
