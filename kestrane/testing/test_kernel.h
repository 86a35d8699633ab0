// A kernel for tests: the headless kernel with its stand-ins for the operations whose parts of the kernel
// are built on top of it (game start and orders), each call recorded; casting and taking back potents (also
// the take-back of a mana kind running short) are recorded too and then take the kernel's own road.
#pragma once

#include <string>
#include <vector>

#include "kestrane/headless/headless_kernel.h"

class CTestKernel : public CHeadlessKernel {
public:
    explicit CTestKernel(IKSUI* ui) : CHeadlessKernel(ui) {}

    // The calls made to the stand-ins ("UncastPotent 12", ...).
    const std::vector<std::string>& StandInCalls() const { return m_calls; }
    // How often a turn start asked for the hand to be refilled.
    int Refills() const { return m_refills; }
    void RefillHand() override {
        ++m_refills;
        CMageDlg::RefillHand();
    }

    void Commence(uint32_t seed) override;
    void ReturnToLobby() override;
    bool CastPotent(CSpell* spell) override;            // recorded, then the kernel's own
    bool UncastPotent(CSpell* spell) override;          // recorded, then the kernel's own
    bool UncastLastPotentOfMana(int manaKind) override; // recorded, then the kernel's own
    void ChooseMana(int manaKind, CSquare* chooser) override;
    // The kernel's own deck does the work; the call is recorded.
    void PushCardOnDeck(int cardId, int house) override {
        Record_("PushCardOnDeck " + std::to_string(cardId) + " " + std::to_string(house));
        CMageDlg::PushCardOnDeck(cardId, house);
    }

private:
    void Record_(const std::string& call) { m_calls.push_back(call); }

    std::vector<std::string> m_calls;
    int m_refills = 0;
};
