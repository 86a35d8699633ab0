// Test support: the game window of a tutorial without a screen. The pages are answered from a script, and
// while they are open the window asks for the overlay as its paint would.
#pragma once

#include <string>
#include <vector>

#include "kestrane/headless/headless_presenter.h"
#include "kestrane/tutorial/tutorial_screen.h"
#include "kestrane/world/magedlg.h"
#include "platform/loop/presenter.h"

class CTutorialPresenter final : public CHeadlessPresenter, public ITutorialScreen {
public:
    explicit CTutorialPresenter(CMageDlg& kernel) : m_kernel(kernel) {}
    int pageAnswer = plat::IDOK;
    std::vector<std::vector<std::string>> shownPages;
    std::vector<CPoint> offsets;
    std::vector<std::string> labelsWhileOpen;
    std::vector<std::string> messages;
    int saved = 0, restored = 0, cleared = 0;

    int ShowInstructionPages(const std::vector<std::string>& pages, CPoint offset) override {
        shownPages.push_back(pages);
        offsets.push_back(offset);
        labelsWhileOpen.push_back(m_kernel.AskLabelString(m_kernel.GetNeutralPlayer()));
        return pageAnswer;
    }
    void SaveBoardPicture() override { ++saved; }
    void RestoreBoardPicture() override { ++restored; }
    void ShowMessage(const std::string& name, const std::string& text, int audience, int flags) override {
        messages.push_back(name + "|" + text + "|" + std::to_string(audience) + "|" + std::to_string(flags));
    }
    void ChatDisplayOp(int op) override { cleared += op == kChatDisplayClear ? 1 : 0; }
    void Forget() {
        shownPages.clear();
        offsets.clear();
        labelsWhileOpen.clear();
        messages.clear();
        saved = restored = cleared = 0;
    }

private:
    CMageDlg& m_kernel;
};
