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

SManaChoice ChooseManaKind(CSquare* square, int flags, SManaChoice previous, SManaChoice current,
                           CPlayer* requiredPlayer) {
    if (previous.player && IsGivenBack(previous.kind))
        previous.player->AddMana(previous.kind, -1);
    if (!current.player)
        return current;
    CGameContext& game = current.player->Game();
    IKSKernel* kernel = game.Kernel();
    if (!kernel || !kernel->IsLocalPlayer(current.player))
        return current;
    if (!kernel->IsSpellPhase())
        return {};
    if (requiredPlayer && requiredPlayer != current.player)
        return current;
    if (current.kind != 0)
        return current;
    IKSUI* ui = game.UI();
    if (!ui)
        return current;
    return {current.player, ui->AskManaKind(square, flags)};
}
