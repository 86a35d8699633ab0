// The base of the screens that live in the main frame: a view on the common background picture with the
// screen's own panel in the top right corner and the build and version texts along the foot.
#pragma once

#include <memory>
#include <string>

#include "kestrane/ksapp/swap_manager.h"
#include "mirovane/mvdialogs/bmp_background.h"

class CFileDIB;

class CKSSwapView : public CBmpBackgroundView, public IKSSwapVw {
public:
    // background empty: the common "intrface\intro\SwapView.jpg".
    CKSSwapView(const std::string& panelPath, int templateId, const std::string& background,
                bool doubleBuffer);
    ~CKSSwapView() override;

    // The window: a hidden child of the main frame with the id 0xE900 + index.
    bool Create(int index, BSwapVwManager* manager) override;
    void Release() override;
    plat::Window* GetWnd() override { return this; }
    void DestroyWnd() override { DestroyWindow(); }

    void OnInitialUpdate() override;
    void DrawForeground(plat::DC& dc) override;
    int GetTemplateId() const { return m_templateId; }

private:
    std::unique_ptr<CFileDIB> m_panel;
    int m_templateId;
};
