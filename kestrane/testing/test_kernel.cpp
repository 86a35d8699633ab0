#include "kestrane/testing/test_kernel.h"

#include "kestrane/spells/_base/spell.h"

void CTestKernel::Commence(uint32_t seed) {
    CHeadlessKernel::Commence(seed);
    Record_("Commence " + std::to_string(seed));
}

void CTestKernel::ReturnToLobby() {
    CHeadlessKernel::ReturnToLobby();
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

void CTestKernel::ChooseMana(int manaKind, CSquare* chooser) {
    Record_("ChooseMana " + std::to_string(manaKind));
    CMageDlg::ChooseMana(manaKind, chooser);
}
