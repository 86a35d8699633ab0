#include "kestrane/headless/headless_kernel.h"

#include "kestrane/entities/player.h"

void CHeadlessKernel::SetPlayerInfo(int index, const std::string& name, int house) {
    if (CPlayer* player = GetPlayer(index)) {
        player->SetName(name);
        player->SetHouse(house);
    }
}

void CHeadlessKernel::Commence(uint32_t seed) {
    Game().SeedRandom(seed);
}

void CHeadlessKernel::SetEdgePlayer(CPlayer* player) {
    // As the game's kernel: the players' spells have their say (no player stands for the red one).
    ApplyEdgePlayer(player);
}

void CHeadlessKernel::ReturnToLobby() {
    SetStateFlags(GetStateFlags() | kKernelLeaving);
}
