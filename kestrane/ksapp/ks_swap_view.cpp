/*
 * Puts a screen's window into the main frame and paints its panel and version texts over the
 * background picture. The constructor loads the pictures, Create makes the window, OnInitialUpdate
 * places the panel and DrawForeground paints it. The panel may be missing, because its file did
 * not load or Release has dropped it, so the later steps test for it first.
 */
#include "kestrane/ksapp/ks_swap_view.h"

#include "mirovane/mvdata/game_dirs.h"
#include "mirovane/mvgraphics/filedib.h"
#include "mirovane/mvgraphics/ui_colors.h"
#include "orbhold/sui/card/ui_fonts.h"
#include "orbhold/sui/const/layout_rects.h"
#include "platform/ui/dc.h"
#include "pombrel/ptdata/program_identity.h"

namespace {

std::string BackgroundOrDefault(const std::string& background) {
    if (!background.empty())
        return background;
    return FindGameFile(6, "intrface\\intro\\SwapView.jpg", "CantFindView");
}

} // namespace

CKSSwapView::CKSSwapView(const std::string& panelPath, int templateId, const std::string& background,
                         bool doubleBuffer)
    : CBmpBackgroundView(BackgroundOrDefault(background), doubleBuffer),
      m_panel(std::make_unique<CFileDIB>(panelPath, CPoint(0, 0))), m_templateId(templateId) {
    // An empty path is a screen without a panel: the object exists but holds no picture, which the
    // GetDIB tests below catch.
    if (!panelPath.empty())
        m_panel->Load();
}

CKSSwapView::~CKSSwapView() {
    DestroyWindow();
}

// Fails when there is no manager, no frame or a frame without a window yet, since the view can
// only be a child of a created frame. Screen 3 gets the window id 0xE903.
bool CKSSwapView::Create(int index, BSwapVwManager* manager) {
    ISwapVw::Create(index, manager);
    CKSSwapVwManager* ks = GetSwapVwManager();
    plat::Window* frame = ks ? ks->GetFrame() : nullptr;
    if (!frame || !frame->IsCreated())
        return false;
    if (!CBmpBackgroundView::Create(frame, CRect(0, 0, 800, 600), 0xE900 + index))
        return false;
    ShowWindow(plat::SW_HIDE);
    return true;
}

void CKSSwapView::Release() {
    m_panel.reset();
}

void CKSSwapView::OnInitialUpdate() {
    CBmpBackgroundView::OnInitialUpdate();
    // Right-aligned to the picture, not the window: an 800 wide background and a 200 wide panel
    // give x = 600.
    if (m_panel && m_panel->GetDIB())
        m_panel->SetPosition(CPoint(GetPictureSize().cx - m_panel->GetSize().cx, 0));
}

void CKSSwapView::DrawForeground(plat::DC& dc) {
    if (!m_panel || !m_panel->GetDIB())
        return;
    m_panel->Draw(dc);
    // Font, colour and background mode are changed for the two texts only; RestoreDC(-1) takes
    // back this latest save, so the two calls must stay paired.
    dc.SaveDC();
    dc.SetBkMode(plat::TRANSPARENT);
    dc.SetTextColor(GetUIColor(6));
    if (const plat::Font* font = GetUIFont(24))
        dc.SelectFont(*font);
    // The version as --version prints it, from the one version block.
    const std::string build = GetBuildText();
    const std::string product = GetDisplayVersion();
    CRect buildRect = GetBuildLabelRect();
    CRect versionRect = GetVersionLabelRect();
    dc.DrawText(build, buildRect, plat::DT_CENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
    dc.DrawText(product, versionRect, plat::DT_CENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
    dc.RestoreDC(-1);
}
