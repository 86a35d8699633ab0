// The open keep's or town's pane over the right of the board and its novice buttons: built when the pane
// opens, drawn into the pane's picture, and the mouse over them trains novices through the structure.
#include "kestrane/entities/keep.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/entities/structure_art.h"
#include "kestrane/entities/town.h"
#include "kestrane/ksui/game/controls/board_pointer.h"
#include "kestrane/ksui/game/controls/game_screen.h"
#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/world/magedlg.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvgraphics/dib.h"
#include "orbhold/selements/mana.h"
#include "orbhold/sui/card/card_face.h"
#include "orbhold/sui/common/art_paths.h"
#include "orbhold/sui/const/card_layout.h"
#include "pombrel/ptlog/log_levels.h"
#include "pombrel/ptlog/logstream.h"

namespace {

// The pane's strips come from the billboards picture: the ownership banner at the foot of the pane.
constexpr CSize kPaneBannerSize(231, 80);
constexpr CPoint kPaneBannerShift(3, -80);

void BlitStrip(const CDIB* from, CDIB* to, const SPaneStrip& strip, CPoint shift = CPoint(0, 0)) {
    if (from && to && !strip.IsEmpty())
        BlitDIBOpaque(from, to, strip.at + shift, strip.from, strip.size);
}

} // namespace

void CBoardPointer::OpenRightBar(CSquare* square) {
    if (!square || !square->HasStructure())
        return;
    CloseRightBar();
    const CPoint point = SquarePixel(square->GetLocalViewPos());
    Log(kLogInfo) << "{ // CMD: open right bar: " << point.x << "," << point.y << std::endl;
    m_rightBar =
        std::make_unique<CStructurePane>(&m_screen.Board(), square->GetStructureKind() == kStructureKeep);
    m_screen.Dialogs().MakeRoomForPane(*m_rightBar->GetPaneRect());
    m_rightBar->Open(point);
    CRecruitFactory* structure = square->GetStructure();
    BuildNovices_(structure);
    // The structure knows its pane is shown (a town then keeps the production it shows).
    structure->Show();
    m_screen.Board().ShowSideBar(m_rightBar.get());
    Log(kLogInfo) << "} // CMD: open right bar: done, " << structure->CountFreeNovices() << " idle novices"
                  << std::endl;
}

void CBoardPointer::CloseRightBar() {
    if (!m_rightBar)
        return;
    Log(kLogInfo) << "{ // CMD: close right bar" << std::endl;
    if (CRecruitFactory* structure = m_novices.GetFactory())
        structure->Hide();
    m_novices.Clear();
    if (m_rightBar->IsOpen())
        m_rightBar->Close();
    m_rightBar.reset();
    m_screen.Dialogs().RestoreAfterPane();
    m_screen.Board().ShowSideBar(nullptr);
    m_screen.Presenter().UiInvalidate(false);
    Log(kLogInfo) << "} // CMD: close right bar" << std::endl;
}

void CBoardPointer::BuildNovices_(CRecruitFactory* structure) {
    m_novices.Build(this, structure);
    DrawNovices_();
}

// The pane is composed afresh on every change, so that what an owner, a novice or the production left
// behind never stays: its background, the structure's own picture, the ownership banner, the novices, the
// title and the local player's controls.
void CBoardPointer::DrawNovices_() {
    if (!m_rightBar || !m_rightBar->IsOpen() || !m_rightBar->GetImage())
        return;
    CRecruitFactory* structure = m_novices.GetFactory();
    CDIB* image = m_rightBar->GetImage();
    m_rightBar->RestoreArt(CRect(CPoint(0, 0), image->GetSize()));
    if (!structure)
        return;
    if (const CDIB* art = GetUIImage(structure->GetPaneArtIndex()))
        BlitDIBOpaque(art, image, TrainingPaneTextPos(), structure->GetPaneOrigin(), CSize(0, 0));
    const CDIB* billboards = GetUIImage(kBillboardsImage);
    const int relation = m_kernel.GetPlayerRelation(structure->GetOwner());
    if (relation != 1 && billboards) {
        const CPoint banner(kPaneBannerShift.x, image->Height() + kPaneBannerShift.y);
        BlitStrip(billboards, image, {banner, structure->GetBannerSource(), kPaneBannerSize});
        if (relation == 2)
            BlitStrip(billboards, image, structure->GetPaneRect(), banner);
    }
    m_novices.DrawInto(image, m_rightBar->GetRectTopLeft());
    BlitStrip(billboards, image, structure->GetPaneArt(image->Width()));
    if (relation == 1) {
        DrawKeepManaButtons_();
        DrawTownManaDisplay_();
    }
    m_screen.Presenter().UiInvalidateRect(*m_rightBar->GetPaneRect(), false);
}

void CBoardPointer::DrawKeepManaButtons_() {
    auto* keep = dynamic_cast<CKeep*>(m_novices.GetFactory());
    if (!keep || !m_kernel.IsLocalPlayer(keep->GetOwner()))
        return;
    for (int kind = kManaOrder; kind <= kManaWorld; kind <<= 1)
        if (const int image = keep->GetManaButtonImage(kind); image != 0)
            if (const CDIB* picture = GetUIImage(image))
                BlitDIBOpaque(picture, m_rightBar->GetImage(), GetKeepManaButtonPlace(kind), CPoint(0, 0),
                              kManaTargetSize);
}

void CBoardPointer::DrawTownManaDisplay_() {
    auto* town = dynamic_cast<CTown*>(m_novices.GetFactory());
    const CSpellCost* shown = town ? town->GetManaDisplay() : nullptr;
    if (!shown)
        return;
    // The wide form takes the whole strip, the title under it included.
    if (TownCostIsWide(*shown))
        m_rightBar->RestoreArt(kTownCostRect);
    DrawTownCost(*shown, m_rightBar->GetImage());
}

bool CBoardPointer::NoviceMouseDown_(CPoint pt) {
    if (!m_rightBar || !m_rightBar->IsOpen())
        return false;
    CNoviceButton* button = m_novices.ButtonAt(pt);
    if (!button)
        return false;
    button->OnLeftDown();
    return true;
}

bool CBoardPointer::NoviceMouseUp_(CPoint pt) {
    CNoviceButton* button = m_novices.Pressed();
    if (!button)
        return false;
    button->OnLeftUp(pt);
    return true;
}

bool CBoardPointer::NoviceDoubleClick_(CPoint pt) {
    CNoviceButton* button = m_rightBar && m_rightBar->IsOpen() ? m_novices.ButtonAt(pt) : nullptr;
    if (!button)
        return false;
    button->OnDoubleClick();
    return true;
}

void CBoardPointer::DrawNoviceButton(CNoviceButton*) {
    DrawNovices_();
    m_screen.Presenter().UiUpdateWindow();
}

void CBoardPointer::RepaintStructureSquare(CRecruitFactory* structure) {
    if (CSquare* square = structure ? structure->GetSquare() : nullptr)
        square->RedrawStructureArea();
}

void CBoardPointer::RefreshStructurePane(CRecruitFactory* structure) {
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

void CBoardPointer::CloseStructurePane(CRecruitFactory* structure) {
    // The structure goes: its buttons must not outlive it.
    if (structure && structure == m_novices.GetFactory())
        CloseRightBar();
}
