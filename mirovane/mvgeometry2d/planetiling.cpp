/*
 * Does the integer arithmetic of cell grids and rectangles. A grid puts its first cell at origin
 * plus margin and each further cell one step on; where the step is smaller than the cell,
 * neighbours overlap, and the size and hit-test methods allow for that. The vertical flag picks
 * the axis through small helpers such as AxisSize and LineSize, so one formula serves rows and
 * columns. The free functions number cells, clamp points and rectangles, and tell on which side of
 * a diagonal a point lies.
 */
#include "mirovane/mvgeometry2d/planetiling.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace MV2d {
namespace {

CSize Times(CSize a, CSize b) {
    return {a.cx * b.cx, a.cy * b.cy};
}

CSize AsSize(CPoint p) {
    return {p.x, p.y};
}

CPoint AsPoint(CSize s) {
    return {s.cx, s.cy};
}

// lo wins when the range is empty.
int Clamp(int v, int lo, int hi) {
    // The order matters: with lo = 0 and hi = -3, a value of 5 becomes -3 and then 0. std::clamp
    // does not allow such a range.
    return std::max(lo, std::min(v, hi));
}

// Takes one coordinate out of a cell index, given that axis's stride b and the other stride c. A
// stride of 1 means the coordinate runs fastest, so it is the remainder. For strides 1 and 4,
// index 6 gives x = 6 % 4 = 2 and y = 6 / 4 = 1.
int DivOrMod(int a, int b, int c) {
    if (b == 0 || c == 0)
        return 0;
    if (b == 1)
        return a % c;
    return a / b;
}

} // namespace

CSize BPlaneGrid::GetOverlap() const {
    if (IsTiling())
        return {0, 0};
    CSize cell = GetCellSize();
    CSize step = GetStep();
    // A cell of 10 with a step of 7 overlaps by 3; a step of 12 leaves a space, which counts as no
    // overlap.
    return {std::max(cell.cx - step.cx, 0), std::max(cell.cy - step.cy, 0)};
}

CPoint BPlaneGrid::GetFirstCellCorner() const {
    return {m_origin.x + m_margin.cx, m_origin.y + m_margin.cy};
}

// For use as a divisor: a step of 0 would divide by zero in CountCellsFitting.
CSize BPlaneGrid::GetStepNonZero() const {
    CSize step = GetStep();
    return {step.cx == 0 ? 1 : step.cx, step.cy == 0 ? 1 : step.cy};
}

CSize BPlaneGrid::ScaleByStep(CSize n) const {
    return Times(GetStep(), n);
}

CPoint BPlaneGrid::PointOfCellXY(CPoint cell) const {
    return GetFirstCellCorner() + AsPoint(Times(GetStep(), AsSize(cell)));
}

CRect BPlaneGrid::RectOfCellXY(CPoint cell) const {
    return CRect(PointOfCellXY(cell), GetCellSize());
}

CPoint BPlaneGrid::PointOfCell(int i, bool vertical) const {
    return PointOfCellXY(vertical ? CPoint(0, i) : CPoint(i, 0));
}

CRect BPlaneGrid::RectOfCell(int i, bool vertical) const {
    return RectOfCellXY(vertical ? CPoint(0, i) : CPoint(i, 0));
}

CRect BPlaneGrid::RectOfCells(CSize n) const {
    return CRect(GetFirstCellCorner(), Times(GetStep(), n));
}

CSize BPlaneGrid::SizeForCells(CPoint n) const {
    // The start of the cell after the last, plus what the last cell extends beyond its step. With
    // origin 0, margin 2, cell 10 and step 7, three cells need 2 + 21 + 3 + 2 = 28.
    return AsSize(PointOfCellXY(n)) + GetOverlap() + m_margin;
}

CSize BPlaneGrid::StepsForLine(int n, bool vertical) const {
    return Times(GetStep(), LineSize(n, vertical));
}

CSize BPlaneGrid::SizeForLine(int n, bool vertical) const {
    return AsSize(GetFirstCellCorner()) + StepsForLine(n, vertical) + GetOverlap() + m_margin;
}

CSize BPlaneGrid::SizeForLineAcross(int n, CSize extent, bool vertical) const {
    return SizeForLine(n, vertical) + AxisPart(extent, !vertical);
}

CRect BPlaneGrid::RectOfLineAfterFirst(int n, CSize extent, bool vertical) const {
    CPoint corner = PointOfCellXY(vertical ? CPoint(1, 0) : CPoint(0, 1));
    // AxisSize is 0 across the line, so the thickness comes from extent alone.
    CSize size = Times(GetStep(), AxisSize(n, vertical)) + AxisPart(extent, !vertical);
    return CRect(corner, size);
}

CSize BPlaneGrid::CountCellsFitting(CSize area) const {
    CSize overlap = GetOverlap();
    CSize step = GetStepNonZero();
    int x = area.cx - m_origin.x - m_margin.cx - overlap.cx - m_margin.cx + m_gap.cx;
    int y = area.cy - m_origin.y - m_margin.cy - overlap.cy - m_margin.cy + m_gap.cy;
    // Division truncates towards zero, so a little less than nothing gives 0, not -1: -3 / 7 is 0.
    return {x / step.cx, y / step.cy};
}

CPoint BPlaneGrid::CellAtPoint(CPoint pt) const {
    return AsPoint(CountCellsFitting(AsSize(pt)));
}

// Example on one axis with cell 10, step 7 and no origin, margin or gap: 15 lies in cell 1 (7 to
// 17) and cell 2 (14 to 24). Adding the overlap gives (15 + 3 - 3) / 7 = 2; if the grid has just
// two cells, the second try gives (15 - 3) / 7 = 1. A point in no cell gives (-1, -1).
CPoint BPlaneGrid::CellAtPointBounded(CPoint pt, CSize dims) const {
    auto inside = [&](CPoint c) { return c.x >= 0 && c.x < dims.cx && c.y >= 0 && c.y < dims.cy; };
    CSize overlap = GetOverlap();
    CPoint cell;
    if (overlap == CSize(0, 0)) {
        cell = CellAtPoint(pt);
    } else {
        // A point on the overlapping part belongs to the later cell when it exists.
        cell = CellAtPoint(pt + AsPoint(overlap));
        if (!inside(cell))
            cell = CellAtPoint(pt);
    }
    return inside(cell) ? cell : CPoint(-1, -1);
}

// The largest scale at which a cell still fits the area. An axis where the cell has no size sets
// no limit: a 50 x 20 cell in 100 x 100 gives min(2, 5) = 2.
double BPlaneGrid::FitScale(CSize area) const {
    CSize cell = GetCellSize();
    bool hasX = cell.cx != 0;
    bool hasY = cell.cy != 0;
    if (!hasX && !hasY)
        return 0.0;
    double sx = hasX ? static_cast<double>(area.cx) / cell.cx : 0.0;
    double sy = hasY ? static_cast<double>(area.cy) / cell.cy : 0.0;
    if (!hasX)
        return sy;
    if (!hasY)
        return sx;
    return std::min(sx, sy);
}

void CPlaneTiling::SetShownSize(CSize) {
    // A tiling's shown size follows from its cells: nothing to set.
}

int AxisComponent(CSize s, bool vertical) {
    return vertical ? s.cy : s.cx;
}

CSize AxisSize(int n, bool vertical) {
    return vertical ? CSize(0, n) : CSize(n, 0);
}

CSize AxisPart(CSize s, bool vertical) {
    return vertical ? CSize(0, s.cy) : CSize(s.cx, 0);
}

CSize LineSize(int n, bool vertical) {
    return vertical ? CSize(1, n) : CSize(n, 1);
}

// How far the index moves for one cell along x and along y. For 4 x 3 cells numbered down the
// columns it is (3, 1), so cell (2, 1) has index 2 * 3 + 1 = 7.
CSize Stride(CSize dims, bool vertical) {
    return vertical ? CSize(dims.cy, 1) : CSize(1, dims.cx);
}

int IndexOfCell(CPoint cell, bool vertical, CSize dims) {
    CSize s = Stride(dims, vertical);
    return cell.x * s.cx + cell.y * s.cy;
}

CPoint CellOfIndex(int i, bool vertical, CSize dims) {
    if (dims.cx <= 0 || dims.cy <= 0)
        return {0, 0};
    if (dims == CSize(1, 1))
        return {0, 0};
    // With runs of one cell both strides are 1, and DivOrMod would answer 0 for both coordinates;
    // the index itself is the position across.
    if (AxisComponent(dims, vertical) == 1)
        return AsPoint(AxisSize(i, !vertical));
    CSize s = Stride(dims, vertical);
    return {DivOrMod(i, s.cx, s.cy), DivOrMod(i, s.cy, s.cx)};
}

// Counts a started run as a whole one: 7 cells in rows of 4 take a block of 4 x 2. The other
// dimension of dims does not limit the result.
CSize BlockSizeForCount(int count, bool vertical, CSize dims) {
    int run = AxisComponent(dims, vertical);
    if (run == 0)
        return {0, 0};
    int runs = count / run;
    if (count % run != 0 && ((count > 0) == (run > 0)))
        ++runs; // ceiling
    return AxisPart(dims, vertical) + AxisSize(runs, !vertical);
}

CSize ScaleDownSize(CSize s, unsigned num, unsigned den) {
    if (num == 0)
        return {0, 0};
    // Never enlarges, and a den of 0 ends up below at the unchanged size, so there is no division
    // by zero. The 64-bit product keeps large sizes from overflowing.
    if (num < den)
        return {static_cast<int>(static_cast<int64_t>(s.cx) * num / den),
                static_cast<int>(static_cast<int64_t>(s.cy) * num / den)};
    return s;
}

void MinSize(CSize& a, CSize b) {
    a.cx = std::min(a.cx, b.cx);
    a.cy = std::min(a.cy, b.cy);
}

void MaxSize(CSize& a, CSize b) {
    a.cx = std::max(a.cx, b.cx);
    a.cy = std::max(a.cy, b.cy);
}

void ClampPair(CPoint& pair, int lo, int hi) {
    pair.x = Clamp(pair.x, lo, hi);
    pair.y = Clamp(pair.y, lo, hi);
}

void ClampPair(CSize& pair, int lo, int hi) {
    pair.cx = Clamp(pair.cx, lo, hi);
    pair.cy = Clamp(pair.cy, lo, hi);
}

void ClampPointIntoRect(CPoint& pt, const CRect& rect) {
    pt.x = Clamp(pt.x, rect.left, rect.right);
    pt.y = Clamp(pt.y, rect.top, rect.bottom);
}

CRect KeepRectInside(const CRect& rect, const CRect& bounds) {
    // The range allowed for the top-left corner, both ends included. A width of 30 at x = 90 in 0
    // to 100 may start at 70 at most and moves there. If the rectangle is larger than the bounds,
    // the left or top edge wins and the rest sticks out on the far side.
    CRect shrunk(bounds.left, bounds.top, bounds.right - rect.Width(), bounds.bottom - rect.Height());
    CPoint corner = rect.TopLeft();
    ClampPointIntoRect(corner, shrunk);
    return CRect(corner, rect.Size());
}

std::pair<CPoint, CRect> IntersectForBlit(const CRect& a, const CRect& b) {
    CRect i;
    i.IntersectRect(a, b);
    // First the common part's offset within b, then its place within a: for x from 0 to 10 and 6
    // to 16 that is 0, and 6 to 10.
    return {i.TopLeft() - b.TopLeft(), CRect(i.TopLeft() - a.TopLeft(), i.Size())};
}

int LengthRoundedUp(CSize v) {
    double x = v.cx;
    double y = v.cy;
    return static_cast<int>(std::ceil(std::sqrt(x * x + y * y)));
}

namespace {

// Point in rectangle coordinates with the rectangle's width and height; false outside.
bool Local(const CRect& rect, int x, int y, int64_t& lx, int64_t& ly, int64_t& w, int64_t& h) {
    if (!rect.PtInRect({x, y}))
        return false;
    lx = static_cast<int64_t>(x) - rect.left;
    ly = static_cast<int64_t>(y) - rect.top;
    w = rect.Width();
    h = rect.Height();
    return true;
}

} // namespace

bool InUpperRightTriangle(const CRect& rect, int x, int y) {
    int64_t lx, ly, w, h;
    // Compares ly / h with lx / w by cross products, which avoids rounding. The test is strict, so
    // a point on the diagonal is in neither triangle. The locals are read only after Local has
    // filled them.
    return Local(rect, x, y, lx, ly, w, h) && w * ly < h * lx;
}

bool InLowerLeftTriangle(const CRect& rect, int x, int y) {
    int64_t lx, ly, w, h;
    return Local(rect, x, y, lx, ly, w, h) && h * lx < w * ly;
}

bool InUpperLeftTriangle(const CRect& rect, int x, int y) {
    int64_t lx, ly, w, h;
    // The other diagonal, from lower left to upper right, hence the distance w - lx from the right
    // edge.
    return Local(rect, x, y, lx, ly, w, h) && w * ly < h * (w - lx);
}

bool InLowerRightTriangle(const CRect& rect, int x, int y) {
    int64_t lx, ly, w, h;
    return Local(rect, x, y, lx, ly, w, h) && w * ly > h * (w - lx);
}

void CenterRectOn(CRect& rect, const CRect& outer) {
    CPoint centre = outer.CenterPoint();
    MoveRectTo(rect, {centre.x - rect.Width() / 2, centre.y - rect.Height() / 2});
}

void MoveRectTo(CRect& rect, CPoint pt) {
    rect.MoveToXY(pt.x, pt.y);
}

} // namespace MV2d
