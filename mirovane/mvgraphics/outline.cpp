/*
 * Marks the figure in a tile's picture in place, in the style chosen by one process-wide number.
 * ApplyOutlineEffect reads that number and hands the tile to one of three painters. GlowRight
 * writes 16-bit pixels itself; ExtendRows measures the row ends, then fills spans through a paint
 * iterator; OutlineBand runs flood passes over a shared grid before it paints.
 */
#include "mirovane/mvgraphics/outline.h"

#include <algorithm>
#include <vector>

#include "mirovane/mvblit/blit.h"
#include "mirovane/mvblit/paint.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvgraphics/dib.h"

namespace {
int g_outlineEffect = 2;
} // namespace

int GetOutlineEffect() {
    return g_outlineEffect;
}

void NextOutlineEffect() {
    g_outlineEffect = (g_outlineEffect + 1) % 3;
}

void SetOutlineEffect(int effect) {
    // The second modulo brings negative numbers into 0 to 2: -1 % 3 is -1, plus 3 is 2.
    g_outlineEffect = ((effect % 3) + 3) % 3;
}

void ApplyOutlineEffect(CDIB* tile) {
    if (!tile || tile->IsEmpty())
        return;
    switch (g_outlineEffect) {
    case 0:
        // GlowRight returns without painting at any other depth.
        tile->ConvertTo(16);
        GlowRight(tile);
        break;
    case 1:
        ExtendRows(tile, kOutlineColour, 3, 1);
        break;
    default:
        OutlineBand(tile, kOutlineColour, 2);
        break;
    }
}

void GlowRight(CDIB* tile) {
    if (!tile || tile->GetBitCount() != 16)
        return;
    const int w = tile->Width(), h = tile->Height();
    const int32_t row = DibRowSize(w, 16);
    // Rows are stored bottom-up: with h = 7, y = 0 is stored row 6.
    auto at = [&](int x, int y) { return tile->GetBits() + static_cast<size_t>(h - 1 - y) * row + 2 * x; };
    const uint8_t* corner = at(w - 1, 0);
    // Copied before the loop, which may paint the corner itself.
    const unsigned bg = corner[0] | (corner[1] << 8);
    const uint16_t green = ColorTo555(kOutlineColour);
    for (int y = 0; y < h; ++y) {
        int last = -w;
        for (int x = 0; x < w; ++x) {
            uint8_t* p = at(x, y);
            const unsigned v = p[0] | (p[1] << 8);
            if (v != bg) {
                last = x;
            } else if (x - last < 4) {
                p[0] = static_cast<uint8_t>(green);
                p[1] = static_cast<uint8_t>(green >> 8);
            }
        }
    }
}

void ExtendRows(CDIB* tile, COLORREF colour, int length, int slack) {
    std::unique_ptr<BPaintIter> iter = CreatePaintIter(tile, kOutlineMatchKey, colour);
    if (!iter)
        return;
    const int w = iter->Width(), h = iter->Height();
    std::vector<int> ends(static_cast<size_t>(h));
    // All ends are measured before any row is filled, so new paint never raises a neighbour's
    // limit.
    for (int y = 0; y < h; ++y)
        ends[y] = iter->FindRowEnd(kPaintUseMatchKey | kPaintDiffering, y).x;
    for (int y = 0; y < h; ++y) {
        if (ends[y] == w)
            continue;
        int n = length;
        if (y > 0)
            n = std::min(n, ends[y - 1] + slack - ends[y]);
        if (y + 1 < h)
            n = std::min(n, ends[y + 1] + slack - ends[y]);
        iter->FillSpan(CPoint(ends[y], y), n);
    }
}

void OutlineBand(CDIB* tile, COLORREF colour, int depth) {
    std::unique_ptr<CPaintBoundary> boundary = MakePaintBoundary(tile, kOutlineMatchKey, colour);
    if (!boundary || !boundary->Iter())
        return;
    // The grid carries marks from pass to pass, so the sweep must come first: its edge and
    // direction feed both hugs, whose points seed the flood.
    CFloodGrid grid(boundary->Rect().Size());
    CSweepAlg sweep(3);
    const PointList edge = RunFlood(*boundary, sweep, grid);
    const CSize d = sweep.Direction();
    CHugAlg hugLeft(edge, d, 3);
    PointList seeds = RunFlood(*boundary, hugLeft, grid);
    CHugAlg hugRight(edge, d, 4);
    const PointList more = RunFlood(*boundary, hugRight, grid);
    seeds.insert(seeds.end(), more.begin(), more.end());
    CFloodAlg flood(std::move(seeds));
    RunFlood(*boundary, flood, grid);
    CRunPainter painter(*boundary, grid, depth);
    painter.Paint();
}
