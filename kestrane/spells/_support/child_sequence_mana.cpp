#include "kestrane/spells/_support/child_sequence_mana.h"

#include "kestrane/services/player_services.h"
#include "orbhold/selements/houses.h"

int OwnersManaKind(const CPlayer* owner) {
    if (!owner || IsNeutralPlayer(owner))
        return 0;
    const int house = owner->GetHouse();
    return house >= 1 && house <= 12 ? GetHouseManaPair(house).first : 0;
}

SManaChoice ResolveManaChoice(CSquare* square, int flags, SManaChoice previous, SManaChoice current,
                              CPlayer* keeper) {
    SManaChoice answer = ChooseManaKind(square, flags, previous, current, keeper);
    if (!answer.player || answer.kind != 0 || (keeper && keeper != answer.player))
        return answer;
    // Both clients count the same mana until the owner's choice, if it makes one, comes with its orders.
    answer.kind = OwnersManaKind(answer.player);
    return answer;
}
