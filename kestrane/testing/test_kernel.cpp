/*
 * Lets tests see what the kernel was asked to do while the real work still happens. The nested
 * cards class notes each call in the kernel's list, or in a counter for refills, and then hands it
 * to CLocalCards.
 */
#include "kestrane/testing/test_kernel.h"

#include "kestrane/spells/_base/spell.h"

class CTestKernel::CRecordingCards final : public CLocalCards {
public:
    explicit CRecordingCards(CTestKernel& kernel) : CLocalCards(kernel.Game(), kernel), m_kernel(kernel) {}
    bool CastPotent(CSpell* spell) override {
        m_kernel.Record_("CastPotent " + std::to_string(spell ? spell->GetId() : 0));
        return CLocalCards::CastPotent(spell);
    }
    bool UncastPotent(CSpell* spell) override {
        m_kernel.Record_("UncastPotent " + std::to_string(spell ? spell->GetId() : 0));
        return CLocalCards::UncastPotent(spell);
    }
    bool UncastLastPotentOfMana(int manaKind) override {
        m_kernel.Record_("UncastLastPotentOfMana " + std::to_string(manaKind));
        return CLocalCards::UncastLastPotentOfMana(manaKind);
    }
    void PushCardOnDeck(int cardId, int house) override {
        m_kernel.Record_("PushCardOnDeck " + std::to_string(cardId) + " " + std::to_string(house));
        CLocalCards::PushCardOnDeck(cardId, house);
    }
    void Refill() override {
        ++m_kernel.m_refills;
        CLocalCards::Refill();
    }

private:
    CTestKernel& m_kernel;
};

CTestKernel::CTestKernel(IKSUI* ui) : CHeadlessKernel(ui) {
    // Done in the body, when the base kernel and the call list already exist, because the new
    // cards keep a reference to this kernel.
    ReplaceCards(std::make_unique<CRecordingCards>(*this));
}

void CTestKernel::Commence(uint32_t seed) {
    CHeadlessKernel::Commence(seed);
    // Recorded after the base has run, so calls noted during the start stand before this entry.
    Record_("Commence " + std::to_string(seed));
}

void CTestKernel::ReturnToLobby() {
    CHeadlessKernel::ReturnToLobby();
    Record_("ReturnToLobby");
}

void CTestKernel::ChooseMana(int manaKind, CSquare* chooser) {
    Record_("ChooseMana " + std::to_string(manaKind));
    // Names CMageDlg directly, which passes over any override in CHeadlessKernel.
    CMageDlg::ChooseMana(manaKind, chooser);
}
