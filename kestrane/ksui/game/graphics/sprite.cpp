/*
 * Keeps a picture on top of the board and takes it off again, in one of two ways. When a board
 * drawer can redraw areas, a group's sprite changes its state and asks for the touched rectangle
 * to be drawn again. Otherwise the sprite paints itself through the host and is removed by its
 * saved background or by a refresh of its square. Showing, hiding, moving and changing the image
 * all choose between the two through AreaDrawer_ or RedrawArea_. In the second way a shown sprite
 * must be hidden before its image or position changes, because erasing uses both.
 */
#include "kestrane/ksui/game/graphics/sprite.h"

#include "kestrane/entities/group.h"
#include "kestrane/ksui/game/graphics/draw_queues.h"
#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "pombrel/ptlog/logstream.h"

namespace {
// Shared by all sprites and not owned here; null means there is nothing to draw on.
ISprite* g_spriteHost = nullptr;
} // namespace

void SetSpriteHost(ISprite* host) {
    g_spriteHost = host;
}

ISprite* GetSpriteHost() {
    return g_spriteHost;
}

// The order matters: SetPosition needs the size of the image that SetImage makes, and Show needs
// the background buffer, the image and the position.
CSprite::CSprite(CDIB* source, CPoint boardPoint, CGroup* group) : m_group(group) {
    m_under = std::make_unique<CDIB>();
    SetImage(source);
    SetPosition(boardPoint);
    Show();
}

CSprite::~CSprite() {
    Hide(0);
}

// The source is copied into the sprite's own cell, so drawing never goes back to it. The pointer
// is kept for GetSource and for the comparison in ChangeImage. A null source leaves a cell with
// nothing copied in.
void CSprite::SetImage(CDIB* source) {
    m_source = source;
    if (!m_image)
        m_image = std::make_unique<CDIB>();
    m_image->Create(kSpriteSize, 16);
    if (!source)
        return;
    // A source larger than the cell is clipped.
    const CSize s = source->GetSize();
    // A 60 x 80 source lands at (15, 5) in the 90 x 90 cell. One 100 wide starts at -5 and loses 5
    // pixels on either side.
    const CPoint at((kSpriteSize.cx - s.cx) / 2, (kSpriteSize.cy - s.cy) / 2);
    BlitDIBTransparent(source, m_image.get(), at, CPoint(0, 0), s);
}

void CSprite::SetPosition(CPoint point) {
    m_position = point;
    // A free sprite is given its centre: (200, 100) is stored as the corner (155, 55). A group's
    // point is already the corner.
    if (!m_group && m_image) {
        const CSize half = m_image->GetSize() / 2;
        m_position -= CPoint(half.cx, half.cy);
    }
}

void CSprite::SaveUnder() {
    // The buffer is made at the first save and used again later, since every image has the same
    // cell size.
    if (m_under->Width() == 0)
        m_under->Create(m_image->GetSize(), 16);
    if (g_spriteHost)
        BlitDIBOpaque(g_spriteHost->GetBoardImage(), m_under.get(), CPoint(0, 0), BoardToWindow(m_position),
                      m_under->GetSize());
}

int CSprite::Draw_() {
    if (!g_spriteHost)
        return 0;
    g_spriteHost->DrawSprite(m_image.get(), m_position);
    return 1;
}

// Null means the sprite must draw and erase itself: it is free, there is no host, or the drawer
// does not redraw areas.
IBoardDrawer* CSprite::AreaDrawer_() const {
    IBoardDrawer* drawer = m_group && g_spriteHost ? GetBoardDrawer() : nullptr;
    return drawer && drawer->RedrawsAreas() ? drawer : nullptr;
}

bool CSprite::RedrawArea_(const CRect& boardRect) const {
    IBoardDrawer* drawer = AreaDrawer_();
    if (drawer)
        drawer->RedrawBoardArea(boardRect);
    return drawer != nullptr;
}

int CSprite::Show() {
    if (m_shown)
        return 0;
    // Set before the redraw, so the sprite already counts as shown while the drawer runs.
    m_shown = true;
    SaveUnder();
    // A group's sprite takes its place among the others back to front: one in front stays in front.
    if (RedrawArea_(GetBoardRect()))
        return 1;
    return Draw_();
}

int CSprite::Hide(int mode) {
    if (!g_spriteHost)
        return 0;
    if (!m_shown)
        return 2;
    // Cleared before the area redraw below, so the sprite no longer counts as shown when the board
    // is drawn again.
    m_shown = false;
    const int visible = g_spriteHost->SpriteVisibility(m_under.get(), m_position);
    IBoardDrawer* drawer = GetBoardDrawer();
    CSquare* square = GetSquare();
    // Below 2 the square is queued for a refresh, even when the visibility is 0 and nothing is
    // erased now. A free sprite has no square and queues nothing.
    if (visible < 2 && drawer && square)
        drawer->QueueSquareRefresh(square);
    if (visible == 0)
        return 0;
    // A group's sprite is never erased with what lay under it when it was shown: other sprites may have
    // moved or gone since. The board is drawn again where it stood.
    if (RedrawArea_(GetBoardRect()))
        return visible;
    if (mode == 1 || !m_group)
        return Erase_();
    if (drawer && square)
        drawer->RefreshSprites(square);
    return visible;
}

int CSprite::Erase_() {
    if (!g_spriteHost) {
        Log(kLogInfo) << "  CSprite::Erase_(): skipping." << std::endl;
        return 0;
    }
    // Only the sprite's own pixels take the saved background back.
    CDIB patch;
    // The patch starts as a copy of the image, so its shape decides which pixels of the saved
    // background are drawn.
    patch.CopyFrom(m_image.get(), CSize(0, 0), 16);
    BlitDIBDestKeyed(m_under.get(), &patch, CPoint(0, 0), CPoint(0, 0), CSize(0, 0));
    g_spriteHost->DrawSprite(&patch, m_position);
    return 1;
}

void CSprite::MoveTo(CPoint boardPoint) {
    if (m_shown && AreaDrawer_()) {
        // Where it was and where it goes, in one redraw.
        const CRect before = GetBoardRect();
        // A sprite moved from (100, 100) to (130, 100) redraws x 100 to 220 and y 100 to 190,
        // covering both cells.
        SetPosition(boardPoint);
        SaveUnder();
        CRect area;
        area.UnionRect(before, GetBoardRect());
        RedrawArea_(area);
        return;
    }
    // Without a host Hide returns before clearing the flag and Show would then do nothing, so just
    // the position changes.
    const bool wasShown = m_shown && g_spriteHost;
    if (wasShown)
        Hide(1);
    SetPosition(boardPoint);
    if (wasShown)
        Show();
}

int CSprite::ChangeImage(CDIB* image, int mode) {
    // A free sprite skips an image it already has. A group's sprite goes on, so the same pointer
    // is copied and drawn afresh.
    if (!m_group && image == m_source)
        return 0;
    if (!g_spriteHost) {
        Log(kLogInfo) << "  CSprite::ChangeImage(): skipping." << std::endl;
        SetImage(image);
        return 0;
    }
    if (m_shown && AreaDrawer_()) {
        const CRect before = GetBoardRect();
        SetImage(image);
        SaveUnder();
        CRect area;
        area.UnionRect(before, GetBoardRect());
        RedrawArea_(area);
        return 1;
    }
    const bool wasShown = m_shown;
    if (wasShown)
        Hide(mode);
    SetImage(image);
    if (wasShown)
        Show();
    return 1;
}

void CSprite::Redraw() {
    if (m_shown && !RedrawArea_(GetBoardRect()))
        Draw_();
}

CSquare* CSprite::GetSquare() const {
    if (!m_group)
        return nullptr;
    // The drawer's answer comes first and may differ from the group's own square, which is used
    // when there is no drawer.
    if (IBoardDrawer* drawer = GetBoardDrawer())
        return drawer->SpriteSquareOf(m_group);
    return m_group->GetSquare();
}

CRect CSprite::GetWindowRect() const {
    return CRect(BoardToWindow(m_position), m_image->GetSize());
}

CRect CSprite::GetBoardRect() const {
    return CRect(m_position, m_image->GetSize());
}

CPoint CSprite::GetStandingSquare() const {
    const CSize s = m_image->GetSize();
    return SquareOfImagePos(m_position, s.cx, s.cy);
}
