// A kernel for tests: the headless kernel with its stand-ins for the operations whose parts of the kernel
// are built on top of it (game start and orders), each call recorded; casting and taking back potents (also
// the take-back of a mana kind running short) and the cards pushed on the deck are recorded too and then
// take the cards' own road.
#pragma once

#include <string>
#include <vector>

#include "kestrane/headless/headless_kernel.h"

class CTestKernel : public CHeadlessKernel {
public:
    explicit CTestKernel(IKSUI* ui);

    // The calls made to the stand-ins ("UncastPotent 12", ...).
    const std::vector<std::string>& StandInCalls() const { return m_calls; }
    // How often a turn start asked for the hand to be refilled.
    int Refills() const { return m_refills; }

    void Commence(uint32_t seed) override;
    void ReturnToLobby() override;
    void ChooseMana(int manaKind, CSquare* chooser) override;

private:
    // The kernel's own cards, which record casting and taking back potents, the take-back of a mana kind
    // running short, the cards pushed on the deck and the refills.
    class CRecordingCards;

    void Record_(const std::string& call) { m_calls.push_back(call); }

    std::vector<std::string> m_calls;
    int m_refills = 0;
};
