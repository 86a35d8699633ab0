// Test support: the program around a trainer game started without the program. The costs are at hand,
// nothing else is asked, and each return to the lobby is counted.
#pragma once

#include <cstdlib>
#include <string>
#include <utility>

#include "kestrane/world/magedlg_start.h"

class CTrainerTestShell final : public IGameStartShell {
public:
    int leaves = 0;
    void Progress(int, int) override {}
    std::string EndProgress(const std::string&) override { return ""; }
    std::pair<int, int> LoadMedia() override { return {0, -1}; }
    void CompareOptions() override {}
    bool LoadSpellCosts(const std::string&, const std::string&, int) override { return true; }
    bool LoadCollection(CCardCollection&, const std::string&, const std::string&, const std::string&,
                        int) override {
        return false;
    }
    // A trainer board carries its deck.
    IDeckFileChooser& DeckChooser() override { std::abort(); }
    bool StartLogViewer(IKSKernel&, ISheetLogViewer*) override { return false; }
    void ClosePopups() override {}
    void ShowPhase(int) override {}
    void PumpMessages() override {}
    void LeaveGameScreen() override { ++leaves; }
};
