// The kernel's own answers to its clocks and its wait handling, used while no screen stands in for them.
#pragma once

#include <string>

#include "kestrane/world/two_clock.h"

class CMageDlg;

class CKernelClockHost_ final : public IClockText, public IWaitState {
public:
    explicit CKernelClockHost_(CMageDlg& kernel) : m_kernel(kernel) {}

    void PlayTickSound() override;
    void RaiseWaitState(int level) override;
    void ClockExpired() override;
    void ConfirmDelay() override;
    void ClockExpired2() override;

    // Without popups a raised level only notifies or ends the orders, or is stored.
    void SetWaitState(int level) override;
    void WaitChange(int code, const std::string& text) override;

private:
    CMageDlg& m_kernel;
};
