/*
 * Takes a pane through opening and closing and keeps two pictures for it: its own image, copied
 * from the art, and for a board pane the piece of board beneath it. Open gets that piece from the
 * host and makes the pane current; Close withdraws the pane and passes the piece back with the
 * same slide flag. m_origin alone tells how much of the pane shows: the rectangle's top left when
 * open, its right edge when closed. CStructurePane narrows the decision of when the board slides.
 */
#include "kestrane/ksui/game/graphics/side_bar.h"

#include <algorithm>

#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvgraphics/dib.h"
#include "orbhold/sui/common/art_paths.h"

namespace {

ISideBar* g_defaultHost = nullptr;

} // namespace

void CSideBar::SetDefaultHost(ISideBar* host) {
    g_defaultHost = host;
}

ISideBar* CSideBar::GetDefaultHost() {
    return g_defaultHost;
}

CSideBar::CSideBar() : m_host(g_defaultHost) {
    ResetGeometry_();
}

CSideBar::CSideBar(ISideBar* host, const CRect& rect) : m_host(host), m_rect(rect) {
    ResetGeometry_();
}

CSideBar::~CSideBar() {
    // The current pane is a global pointer, so a dying pane withdraws itself but leaves another
    // pane's registration alone.
    if (GetCurrentPane() == this)
        SetCurrentPane(nullptr);
}

void CSideBar::ResetGeometry_() {
    m_image.reset();
    m_savedBoard.reset();
    m_coversBoard = false;
    m_state = kClosed;
    // An origin on the right edge makes the visible rectangle zero wide: for (10, 20, 110, 220) it
    // is (110, 20), size 0 by 200.
    m_origin = CPoint(m_rect.right, m_rect.top);
}

CSize CSideBar::GetVisibleSize() {
    return GetVisibleRect().Size();
}

CRect CSideBar::GetVisibleRect() const {
    return CRect(m_origin, m_rect.BottomRight());
}

void CSideBar::SetImage(std::unique_ptr<CDIB> image) {
    m_image = std::move(image);
}

CDIB* CSideBar::LoadArt() const {
    return m_artPath.empty() ? nullptr : GetInterfaceImage(m_artPath);
}

bool CSideBar::BuildImage() {
    const CDIB* art = LoadArt();
    if (!art)
        return false;
    auto image = std::make_unique<CDIB>();
    // The art is shared, so the pane draws on a copy of its own.
    image->CopyFrom(art, art->GetSize(), 16);
    m_image = std::move(image);
    return true;
}

bool CSideBar::Open(CPoint boardPoint) {
    // Opening again would slide the board a second time and lose the picture saved first.
    if (m_state == kOpen)
        return true;
    m_state = kOpening;
    if (IsBoardPane()) {
        m_savedBoard.reset();
        // Decided before the host is asked and kept until Close, because taking and returning the
        // picture must carry the same flag.
        m_coversBoard = SlidesBoard(boardPoint);
        if (m_host)
            m_savedBoard.reset(m_host->GetTerrainImage(m_rect, m_coversBoard ? 1 : 0));
        SetCurrentPane(this);
    }
    m_origin = m_rect.TopLeft();
    // The result is ignored: a pane without art still opens, with no image.
    BuildImage();
    m_state = kOpen;
    return true;
}

void CSideBar::Close() {
    m_state = kClosing;
    m_image.reset();
    m_origin = CPoint(m_rect.right, m_rect.top);
    m_state = kClosed;
    if (IsBoardPane()) {
        if (GetCurrentPane() == this)
            SetCurrentPane(nullptr);
        // The host takes the saved picture over.
        if (m_host)
            m_host->DrawTerrainImage(m_rect, m_coversBoard ? 1 : 0, m_savedBoard.release());
        m_savedBoard.reset();
        m_coversBoard = false;
    }
}

bool CSideBar::BlitIntoImage(const CDIB* source, CPoint destPoint, CPoint sourcePoint) {
    if (!m_image || !source)
        return false;
    const CSize copied = BlitDIBOpaque(source, m_image.get(), destPoint, sourcePoint, CSize(0, 0));
    return copied.cx != 0 && copied.cy != 0;
}

bool CSideBar::RestoreArt(const CRect& paneRelative) {
    const CDIB* art = LoadArt();
    if (!m_image || !art)
        return false;
    // The image is a copy of the art at the same size, so one point serves as both source and
    // destination.
    const CSize copied = BlitDIBOpaque(art, m_image.get(), paneRelative.TopLeft(), paneRelative.TopLeft(),
                                       paneRelative.Size());
    return copied.cx != 0 && copied.cy != 0;
}

bool CSideBar::OverlapsBoardArea(CPoint boardPoint) const {
    const CRect board(BoardToWindow(boardPoint), GetVisibleBoardRect().Size());
    CRect overlap;
    return overlap.IntersectRect(m_rect, board) && !overlap.IsRectEmpty();
}

CStructurePane::CStructurePane(ISideBar* host, bool keep) : CSideBar(host, RecruitPaneRect()), m_keep(keep) {
    SetArtPath(keep ? "sidebars\\castles\\FortressBar.bm_" : "sidebars\\towns\\TownBar.bm_");
}

bool CStructurePane::SlidesBoard(CPoint boardPoint) const {
    if (!OverlapsBoardArea(boardPoint))
        return false;
    // The structure's width on the board: a keep stands on its square and the squares beside it, a town on
    // its square alone. Sliding moves it left by the pane's width.
    const CRect pane = RecruitPaneRect();
    const int centre = boardPoint.x + kBoardOrigin.x;
    const int half = m_keep ? kTileSize.cx : kTileSize.cx / 2;
    // Weighs the pixels hidden under the pane against those a slide would push past the view's
    // left edge; a tie leaves the board still. With pane.left 600, width 200, half 50 and a view
    // starting at 0, centre 620 gives 70 against 0 and slides, while centre 540 gives 0 against 0
    // and stays.
    const int underPane = std::max(0, centre + half - pane.left);
    const int pushedOff = std::max(0, kBoardViewRect.left - (centre - half - pane.Width()));
    return underPane > pushedOff;
}
