#include "kestrane/spells/_support/child_sequence_mana.h"

SManaChoice ResolveManaChoice(CSquare* square, int flags, SManaChoice previous, SManaChoice current,
                              CPlayer* keeper) {
    SManaChoice answer = ChooseManaKind(square, flags, previous, current, keeper);
    if (!answer.player || answer.kind != 0 || (keeper && keeper != answer.player))
        return answer;
    CGameContext& game = answer.player->Game();
    IKSKernel* kernel = game.Kernel();
    // ChooseManaKind answers the local player only while orders are given live.
    if (!kernel || !kernel->IsLocalPlayer(answer.player) || !game.UI())
        return answer;
    const int chosen = game.UI()->AskManaKind(square, 0);
    if (IsChosenManaKind(chosen))
        answer.kind = chosen;
    return answer;
}
