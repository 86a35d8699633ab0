// The kernel's answers to the things it owns: the local cards, the clocks and the checksum exchange each ask
// the game around them through a narrow face, which these give them. Defined with the kernel's part each
// one serves (magedlg_cards.cpp, magedlg_clock.cpp, magedlg_checksum.cpp).
#pragma once

#include <string>
#include <vector>

#include "kestrane/world/checksum_exchange.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/turn_clocks.h"

class CMageDlg::CClocksHost_ final : public ITurnClocksHost {
public:
    explicit CClocksHost_(CMageDlg& kernel) : m_kernel(kernel) {}
    int ClockTurn() override;
    int ClockMapKind() override;
    bool IsOrdering() override;
    void SendClockMessage(const YDStringList& message) override;
    void EndTurn() override;
    void ConcedeOrLeave() override;
    void DrawOrLeave() override;

private:
    CMageDlg& m_kernel;
};

class CMageDlg::CChecksumPeer_ final : public IChecksumPeer {
public:
    explicit CChecksumPeer_(CMageDlg& kernel) : m_kernel(kernel) {}
    void SendChecksumText(int component, const std::string& text) override;
    void ShowChecksumError(const std::string& text) override;
    void ReportOutOfSync(const std::string& cause) override;
    void ChecksumDone() override;

private:
    CMageDlg& m_kernel;
};
