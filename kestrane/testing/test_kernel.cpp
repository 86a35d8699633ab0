#include "kestrane/testing/test_kernel.h"

#include "kestrane/spells/_base/spell.h"
#include "kestrane/world/player.h"

void CTestKernel::SetPlayerInfo(int index, const std::string& name, int house) {
    if (CPlayer* player = GetPlayer(index)) {
        player->SetName(name);
        player->SetHouse(house);
    }
}

void CTestKernel::Commence(uint32_t seed) {
    Game().SeedRandom(seed);
    Record_("Commence " + std::to_string(seed));
}

void CTestKernel::SetEdgePlayer(CPlayer* player) {
    // No player stands for the red one.
    SetLocalHasEdge((player ? player : GetPlayer(0)) == GetLocalPlayer());
    ShowEdgeMarker();
}

void CTestKernel::ReturnToLobby() {
    SetStateFlags(GetStateFlags() | kKernelLeaving);
    Record_("ReturnToLobby");
}

bool CTestKernel::CastPotent(CSpell* spell) {
    Record_("CastPotent " + std::to_string(spell ? spell->GetId() : 0));
    return CMageDlg::CastPotent(spell);
}

bool CTestKernel::UncastPotent(CSpell* spell) {
    Record_("UncastPotent " + std::to_string(spell ? spell->GetId() : 0));
    return CMageDlg::UncastPotent(spell);
}

bool CTestKernel::UncastLastPotentOfMana(int manaKind) {
    Record_("UncastLastPotentOfMana " + std::to_string(manaKind));
    return CMageDlg::UncastLastPotentOfMana(manaKind);
}

void CTestKernel::ChooseMana(int manaKind, CSquare*) {
    Record_("ChooseMana " + std::to_string(manaKind));
}
