/*
 * Draws a row of seven lamps from interface images and keeps which one is lit. One tiling gives
 * the cells in board-picture points: whole-window drawing converts them with BoardToWindow,
 * clipped drawing uses them as they are. The cells start with no size and get it from an image in
 * SetPhase(-1), so that call has to come before the rectangles are of use.
 */
#include "kestrane/ksui/game/graphics/phase_lamps.h"

#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "orbhold/sui/common/art_paths.h"

namespace {
constexpr int kLampCount = 7;
constexpr int kLampGap = 4;
} // namespace

CPhaseLamps::CPhaseLamps() : m_tiling(kPhaseLampsOrigin, kLampGap, CSize(0, 0)) {}

CRect CPhaseLamps::LampRect(int lamp) const {
    return BoardToWindow(m_tiling.RectOfCell(lamp, false));
}

CRect CPhaseLamps::GetRect() const {
    CRect all;
    all.UnionRect(LampRect(0), LampRect(kLampCount - 1));
    return all;
}

void CPhaseLamps::DrawLamp_(int lamp, CDIB* target, const CRect* clip) {
    if (lamp < 0 || lamp >= kLampCount || !target)
        return;
    // Dark and lit images alternate: lamp 3 is 229 dark and 230 lit.
    const CDIB* image = GetUIImage(223 + 2 * lamp + (lamp == m_lit ? 1 : 0));
    if (!image)
        return;
    if (clip) {
        // The clip is a board-picture rectangle covered by the target (a square's image).
        BlitDIBClippedOpaque(image, target,
                             CRect(m_tiling.RectOfCell(lamp, false).TopLeft(), image->GetSize()), *clip);
        return;
    }
    BlitDIBOpaque(image, target, LampRect(lamp).TopLeft(), CPoint(0, 0), image->GetSize());
}

CRect CPhaseLamps::SetPhase(int phase, CDIB* target) {
    if (phase == -1) {
        if (m_tiling.GetCellSize() == CSize(0, 0))
            if (const CDIB* first = GetUIImage(223))
                m_tiling.SetCellSize(first->GetSize());
        DrawAll(target);
        return CRect();
    }
    if (phase == m_lit)
        return CRect();
    const int old = m_lit;
    // m_lit must change before the redraw, as DrawLamp_ picks each image by it. An old value of -1
    // fails the range check there and draws nothing.
    m_lit = phase;
    DrawLamp_(old, target, nullptr);
    DrawLamp_(phase, target, nullptr);
    const CPoint from = old >= 0 ? LampRect(old).TopLeft() : LampRect(phase).TopLeft();
    CRect changed;
    // UnionRect ignores empty rectangles, so each corner gets a size of one point to count.
    changed.UnionRect(CRect(from, CSize(1, 1)), CRect(LampRect(phase).TopLeft(), CSize(1, 1)));
    return changed;
}

void CPhaseLamps::DrawAll(CDIB* target) {
    for (int lamp = 0; lamp < kLampCount; ++lamp)
        DrawLamp_(lamp, target, nullptr);
}

void CPhaseLamps::DrawAllClipped(CDIB* target, const CRect& clip) {
    for (int lamp = 0; lamp < kLampCount; ++lamp)
        DrawLamp_(lamp, target, &clip);
}
