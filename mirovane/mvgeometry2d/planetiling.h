// Equal rectangular cells laid out in rows and columns, converting between cells and pixel positions, and
// the small free functions of plane geometry. Not the game board's square grid.
#pragma once

#include <utility>

#include "platform/core/geometry.h"

namespace MV2d {

class IPlaneGrid {
public:
    virtual ~IPlaneGrid() = default;
    virtual void SetShownSize(CSize size) = 0;
    virtual CSize GetStep() const = 0;
    virtual void SetCellSize(CSize size) = 0;
    virtual CSize GetCellSize() const = 0;
    virtual bool IsTiling() const = 0;
};

// Origin, margin (counted once before the first cell and once after the last), gap between neighbours and
// cell size. `vertical` chooses the axis of a run of cells: false along a row, true down a column.
class BPlaneGrid : public IPlaneGrid {
public:
    CSize GetStep() const override { return m_cellSize + m_gap; }
    void SetCellSize(CSize size) override { m_cellSize = size; }
    CSize GetCellSize() const override { return m_cellSize; }

    CPoint GetOrigin() const { return m_origin; }
    CSize GetMargin() const { return m_margin; }
    CSize GetGap() const { return m_gap; }

    CSize GetOverlap() const;
    CPoint GetFirstCellCorner() const;
    CSize GetStepNonZero() const;
    CSize ScaleByStep(CSize n) const;
    CPoint PointOfCellXY(CPoint cell) const;
    CRect RectOfCellXY(CPoint cell) const;
    CPoint PointOfCell(int i, bool vertical) const;
    CRect RectOfCell(int i, bool vertical) const;
    CRect RectOfCells(CSize n) const;
    CSize SizeForCells(CPoint n) const;
    CSize StepsForLine(int n, bool vertical) const;
    CSize SizeForLine(int n, bool vertical) const;
    CSize SizeForLineAcross(int n, CSize extent, bool vertical) const;
    CRect RectOfLineAfterFirst(int n, CSize extent, bool vertical) const;
    CSize CountCellsFitting(CSize area) const;
    CPoint CellAtPoint(CPoint pt) const;
    // (-1,-1) when the point's cell lies outside dims columns and rows.
    CPoint CellAtPointBounded(CPoint pt, CSize dims) const;
    // The smaller of the two axis ratios area / cell; an axis with no cell size does not constrain (0 when
    // neither has one).
    double FitScale(CSize area) const;

protected:
    BPlaneGrid(CPoint origin, CSize margin, CSize gap, CSize cellSize)
        : m_origin(origin), m_margin(margin), m_gap(gap), m_cellSize(cellSize) {}

    CPoint m_origin;
    CSize m_margin;
    CSize m_gap;
    CSize m_cellSize;
};

// A grid whose cells never overlap.
class CPlaneTiling : public BPlaneGrid {
public:
    CPlaneTiling() : BPlaneGrid({0, 0}, {0, 0}, {0, 0}, {0, 0}) {}
    CPlaneTiling(int origin, int margin, int gap, CSize cell)
        : BPlaneGrid({origin, origin}, {margin, margin}, {gap, gap}, cell) {}
    CPlaneTiling(CPoint origin, int gap, CSize cell) : BPlaneGrid(origin, {0, 0}, {gap, gap}, cell) {}
    CPlaneTiling(CPoint origin, CSize gap, CSize cell) : BPlaneGrid(origin, {0, 0}, gap, cell) {}

    // A tiling shows whatever its cells need; asking it for a shown size is a programming error (ignored).
    void SetShownSize(CSize size) override;
    bool IsTiling() const override { return true; }
};

// Free functions of plane geometry.
int AxisComponent(CSize s, bool vertical);               // s.cy when vertical, else s.cx
CSize AxisSize(int n, bool vertical);                    // (0,n) when vertical, else (n,0)
CSize AxisPart(CSize s, bool vertical);                  // (0,s.cy) when vertical, else (s.cx,0)
CSize LineSize(int n, bool vertical);                    // (1,n) when vertical, else (n,1)
CSize Stride(CSize dims, bool vertical);                 // (dims.cy,1) when vertical, else (1,dims.cx)
int IndexOfCell(CPoint cell, bool vertical, CSize dims); // by rows x + y*columns; by columns x*rows + y
CPoint CellOfIndex(int i, bool vertical, CSize dims);    // the reverse of IndexOfCell; (0,0) for empty dims
// The columns and rows that count cells take, filled run by run; (0,0) for a zero run length.
CSize BlockSizeForCount(int count, bool vertical, CSize dims);
// s * num / den when num < den (multiply first); (0,0) when num is 0; else s unchanged.
CSize ScaleDownSize(CSize s, unsigned num, unsigned den);
void MinSize(CSize& a, CSize b); // per-axis minimum, written into a
void MaxSize(CSize& a, CSize b); // per-axis maximum, written into a
// Both components clamped into lo..hi (inclusive); when lo > hi the result is lo.
void ClampPair(CPoint& pair, int lo, int hi);
void ClampPair(CSize& pair, int lo, int hi);
// x into left..right and y into top..bottom, both inclusive.
void ClampPointIntoRect(CPoint& pt, const CRect& rect);
// rect moved (same size) so that it lies inside bounds where it fits.
CRect KeepRectInside(const CRect& rect, const CRect& bounds);
// The intersection i of a and b as (i's corner - b's corner, rectangle of i's size at i's corner - a's
// corner).
std::pair<CPoint, CRect> IntersectForBlit(const CRect& a, const CRect& b);
int LengthRoundedUp(CSize v); // ceiling of the length of the vector
// Triangle hit tests: false outside the rectangle; points on the diagonal are in neither triangle.
bool InUpperRightTriangle(const CRect& rect, int x, int y);
bool InLowerLeftTriangle(const CRect& rect, int x, int y);
bool InUpperLeftTriangle(const CRect& rect, int x, int y);
bool InLowerRightTriangle(const CRect& rect, int x, int y);
void CenterRectOn(CRect& rect, const CRect& outer); // rect's corner = outer's centre - half rect's size
void MoveRectTo(CRect& rect, CPoint pt);

} // namespace MV2d
