// The novice buttons of the open keep or town pane: built when the pane opens, drawn into the pane's
// picture, and the mouse over them trains novices through the structure.
#include "kestrane/entities/keep.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksui/game/controls/game_screen.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/world/magedlg.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvgraphics/dib.h"
#include "orbhold/selements/mana.h"
#include "orbhold/sui/common/art_paths.h"

namespace {

// The keep's mana buttons in its pane: a novice dropped on one is trained into that kind.
struct SManaButtonPlace {
    int kind;
    int x;
};
constexpr SManaButtonPlace kManaButtonPlaces[] = {{kManaStrife, 6},    {kManaOrder, 45}, {kManaClarity, 84},
                                                  {kManaMystery, 123}, {kManaWill, 162}, {kManaWorld, 201}};
constexpr int kManaButtonRowY = 410;
constexpr CSize kManaButtonSize(30, 29);

} // namespace

void CGameScreen::BuildNovices_(CRecruitFactory* structure) {
    m_novices.Build(this, structure);
    DrawNovices_();
}

void CGameScreen::DrawNovices_() {
    if (!m_rightBar || !m_rightBar->IsOpen() || !m_rightBar->GetImage())
        return;
    // What an earlier drawing left (a button that went, the empty slot that moved) goes with the art.
    const CPoint origin = m_rightBar->GetRectTopLeft();
    const CRect slots(kNoviceSlotOrigin - origin, CSize(4 * kNoviceSlotStep.cx, kNoviceRowStep.cy * 2 + 42));
    m_rightBar->RestoreArt(slots);
    m_novices.DrawInto(m_rightBar->GetImage(), origin);
    DrawKeepManaButtons_();
    UiInvalidateRect(*m_rightBar->GetPaneRect(), false);
}

void CGameScreen::DrawKeepManaButtons_() {
    auto* keep = dynamic_cast<CKeep*>(m_novices.GetFactory());
    if (!keep || !m_kernel.IsLocalPlayer(keep->GetOwner()))
        return;
    m_rightBar->RestoreArt(CRect(
        CPoint(kManaButtonPlaces[0].x, kManaButtonRowY),
        CSize(kManaButtonPlaces[5].x + kManaButtonSize.cx - kManaButtonPlaces[0].x, kManaButtonSize.cy)));
    for (const SManaButtonPlace& place : kManaButtonPlaces)
        if (const int image = keep->GetManaButtonImage(place.kind); image != 0)
            if (const CDIB* picture = GetUIImage(image))
                BlitDIBTransparent(picture, m_rightBar->GetImage(), CPoint(place.x, kManaButtonRowY),
                                   CPoint(0, 0), kManaButtonSize);
}

bool CGameScreen::NoviceMouseDown_(CPoint pt) {
    if (!m_rightBar || !m_rightBar->IsOpen())
        return false;
    CNoviceButton* button = m_novices.ButtonAt(pt);
    if (!button)
        return false;
    button->OnLeftDown();
    return true;
}

bool CGameScreen::NoviceMouseUp_(CPoint pt) {
    CNoviceButton* button = m_novices.Pressed();
    if (!button)
        return false;
    button->OnLeftUp(pt);
    return true;
}

bool CGameScreen::NoviceDoubleClick_(CPoint pt) {
    CNoviceButton* button = m_rightBar && m_rightBar->IsOpen() ? m_novices.ButtonAt(pt) : nullptr;
    if (!button)
        return false;
    button->OnDoubleClick();
    return true;
}

void CGameScreen::DrawNoviceButton(CNoviceButton*) {
    DrawNovices_();
    UiUpdateWindow();
}

void CGameScreen::RepaintStructureSquare(CRecruitFactory* structure) {
    if (CSquare* square = structure ? structure->GetSquare() : nullptr)
        square->RedrawStructureArea();
}

void CGameScreen::RefreshStructurePane(CRecruitFactory* structure) {
    if (!structure || structure != m_novices.GetFactory())
        return;
    // The structure's own training orders only change what the buttons show; new or departed novices
    // need new buttons (never while one of them is being pressed: its novice is still there).
    if (m_novices.ShowsCurrentNovices())
        m_novices.ShowOrders();
    else
        m_novices.Build(this, structure);
    DrawNovices_();
}

void CGameScreen::CloseStructurePane(CRecruitFactory* structure) {
    // The structure goes: its buttons must not outlive it.
    if (structure && structure == m_novices.GetFactory())
        CloseRightBar();
}
