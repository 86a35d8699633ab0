// Painting along shapes found in a picture: paint iterators (a match colour that counts as background and
// a paint colour), a paint boundary with its edge points, a flood-fill framework on a grid of visit marks
// (eight-way flood, one-way sweep, edge hugging), and a run painter that paints the band the floods found.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "mirovane/mvblit/blit.h"

// Row-major point order: by row, then by column.
struct SRowMajorLess {
    bool operator()(const CPoint& a, const CPoint& b) const { return a.y < b.y || (a.y == b.y && a.x < b.x); }
};
using PointList = std::vector<CPoint>;

// Flag bits FindRowEnd reads from its pixel argument.
constexpr uint32_t kPaintUseMatchKey = 0x08000000;
constexpr uint32_t kPaintDiffering = 0x40000000;

class IPaintIter {
public:
    virtual ~IPaintIter() = default;
    virtual bool SetMatchKey(uint32_t keySpec) = 0;
    virtual bool SetPaintKey(uint32_t keySpec) = 0;
    virtual bool IsMatchAt(CPoint p) = 0;
    // The column just right of the rightmost pixel of the row that passes the test, else 0.
    virtual CPoint FindRowEnd(uint32_t pixelSpec, int row) = 0;
    // Writes the paint key into count pixels from start on (continuing on the next row, never past the
    // picture); answers how many were written.
    virtual int FillRun(CPoint start, int count) = 0;
    virtual std::unique_ptr<IPaintIter> Clone() const = 0;
};

class BPaintIter : public IPaintIter {
public:
    explicit BPaintIter(CSize size) : m_size(size) {}
    int Width() const { return m_size.cx; }
    int Height() const { return m_size.cy; }
    // The clipped run: nothing outside (1 - length, 0, width, height); cut at the edges; pixel (0, 0) is
    // never painted.
    int FillSpan(CPoint start, int length);

private:
    CSize m_size;
};

// A paint iterator for the request's format (8, 16, 24, 32 bits), else null.
std::unique_ptr<BPaintIter> MakePaintIter(const CBlitData& request);

class CPaintBoundary {
public:
    CPaintBoundary(std::unique_ptr<BPaintIter> iter, CSize size);
    ~CPaintBoundary();
    std::unique_ptr<BPaintIter> CloneIter() const;
    bool IsMatchAt(CPoint p) { return m_iter && m_iter->IsMatchAt(p); }
    void AddPoint(CPoint p) { m_points.insert(p); }
    const CRect& Rect() const { return m_rect; }
    const std::set<CPoint, SRowMajorLess>& Points() const { return m_points; }
    BPaintIter* Iter() const { return m_iter.get(); }
    // Rings 1..depth of earlier-found inside pixels around the edge points.
    std::vector<PointList> Rebound(class CFloodGrid& grid, int depth);

private:
    std::unique_ptr<BPaintIter> m_iter;
    CRect m_rect;
    std::set<CPoint, SRowMajorLess> m_points;
};

// Visit marks: 0 never visited, +g inside at generation g, -g outside.
class CFloodGrid {
public:
    explicit CFloodGrid(CSize size);
    int32_t& Mark(CPoint p) { return m_cells[static_cast<size_t>(p.y) * m_width + p.x]; }
    int32_t Generation() const { return m_generation; }
    int32_t NextGeneration() { return ++m_generation; }

private:
    int m_width;
    std::vector<int32_t> m_cells;
    int32_t m_generation = 1;
};

class IFloodTest {
public:
    virtual ~IFloodTest() = default;
    virtual bool IsVisited(int32_t mark) const = 0;
    virtual bool IsInside(int32_t mark, CPoint p) const = 0;
};

struct SInboundTest : IFloodTest {
    explicit SInboundTest(IPaintIter* iter) : m_iter(iter) {}
    bool IsVisited(int32_t mark) const override { return mark != 0; }
    bool IsInside(int32_t, CPoint p) const override { return m_iter->IsMatchAt(p); }
    IPaintIter* m_iter;
};

struct SReboundTest : IFloodTest {
    explicit SReboundTest(int32_t startGeneration) : m_startGeneration(startGeneration) {}
    bool IsVisited(int32_t mark) const override { return mark < 0 || mark > m_startGeneration; }
    bool IsInside(int32_t mark, CPoint) const override { return mark > 0; }
    int32_t m_startGeneration;
};

struct SFloodStats {
    int32_t out = 0, revisits = 0, inside = 0, outside = 0;
};

class IFloodAlg {
public:
    virtual ~IFloodAlg() = default;
    virtual void ReportStats() const = 0;
    virtual void Begin(CPaintBoundary& boundary) = 0;
    virtual const std::vector<CSize>& GetOffsets() const = 0;
    virtual bool Accept(CPoint p, CPaintBoundary& boundary, CFloodGrid& grid) = 0;
    virtual void OnInside(CPoint p, PointList& output) = 0;
    virtual void OnOutside(CPoint p, PointList& output) = 0;
};

class BFloodAlg : public IFloodAlg {
public:
    void Begin(CPaintBoundary&) override { m_stats = {}; }
    bool Accept(CPoint, CPaintBoundary&, CFloodGrid&) override { return true; }
    void ReportStats() const override;
    // One step over the whole frontier; answers the visits that set a mark.
    int Step(CPaintBoundary& boundary, CFloodGrid& grid, const IFloodTest& test, PointList& output);
    int RunAll(CPaintBoundary& boundary, CFloodGrid& grid, const IFloodTest& test, PointList& output);
    // Like RunAll, collecting the frontier found by steps first..last.
    void Run(CPaintBoundary& boundary, CFloodGrid& grid, const IFloodTest& test, PointList& output,
             std::vector<PointList>& rings, int first, int last);
    PointList& Frontier() { return m_frontier; }
    const SFloodStats& Stats() const { return m_stats; }

protected:
    virtual const char* Label() const = 0;
    int Expand(CPoint p, CPaintBoundary& boundary, CFloodGrid& grid, const IFloodTest& test,
               PointList& output);
    PointList m_frontier;
    SFloodStats m_stats;
};

// Eight-way flood.
class CFloodAlg : public BFloodAlg {
public:
    // From a corner (bit 0x2 right column, bit 0x8 bottom row), seeded at Begin when match-coloured.
    explicit CFloodAlg(uint32_t corner);
    explicit CFloodAlg(PointList points);
    explicit CFloodAlg(const CPaintBoundary& boundary);
    void Begin(CPaintBoundary& boundary) override;
    const std::vector<CSize>& GetOffsets() const override;
    void OnInside(CPoint p, PointList&) override { m_frontier.push_back(p); }
    void OnOutside(CPoint, PointList&) override {}

protected:
    const char* Label() const override { return "flood stats"; }

private:
    CSize m_seedDir;
};

// One-way sweep along a compass direction from just outside the picture.
class CSweepAlg : public BFloodAlg {
public:
    explicit CSweepAlg(int compassEntry);
    void Begin(CPaintBoundary& boundary) override;
    const std::vector<CSize>& GetOffsets() const override { return m_offsets; }
    void OnInside(CPoint p, PointList&) override { m_frontier.push_back(p); }
    void OnOutside(CPoint p, PointList& output) override { output.push_back(p); }
    CSize Direction() const { return m_sweepDir; }

protected:
    const char* Label() const override { return "sweep stats"; }

private:
    CSize m_sweepDir;
    std::vector<CSize> m_offsets;
};

// Walks along a figure's edge on the side the rotation gives (3: (d.cy, -d.cx), 4: (-d.cy, d.cx)).
class CHugAlg : public BFloodAlg {
public:
    CHugAlg(const PointList& points, CSize direction, int rotation);
    void Begin(CPaintBoundary&) override { m_stats = {}; }
    const std::vector<CSize>& GetOffsets() const override { return m_offsets; }
    bool Accept(CPoint p, CPaintBoundary& boundary, CFloodGrid& grid) override;
    void OnInside(CPoint p, PointList& output) override;
    void OnOutside(CPoint p, PointList& output) override;
    void ReportStats() const override;

protected:
    const char* Label() const override { return "hug-t stats"; }

private:
    CSize m_hugSide;
    CSize m_diagonal;
    std::vector<CSize> m_offsets;
    SFloodStats m_acceptStats;
};

// The compass table: 0 none, 1 north, 2 east, 3 west, 4 south, 5 north-east, 6 north-west, 7 south-east,
// 8 south-west (y grows downwards). An entry outside 0..8 throws std::out_of_range.
CPoint CompassOffset(int entry);
// Turn kinds: 1 keep, 2 reverse, 3 (y, -x), 4 (-y, x); any other gives (0, 0).
CPoint RotateCompassOffset(int turn, CPoint p);

// Runs an algorithm to its end with an inbound test; its output sorted row-major, without duplicates.
PointList RunFlood(CPaintBoundary& boundary, BFloodAlg& alg, CFloodGrid& grid);

// Horizontal runs (length, first point) of a point list, sorted row-major first.
std::vector<std::pair<int, CPoint>> MakeRuns(PointList points);

class CRunPainter {
public:
    CRunPainter(CPaintBoundary& boundary, CFloodGrid& grid, int depth);
    // Answers the pixels painted.
    int Paint();
    const std::vector<std::pair<int, CPoint>>& Runs() const { return m_runs; }

private:
    std::unique_ptr<BPaintIter> m_iter;
    std::vector<std::pair<int, CPoint>> m_runs;
};

// The "_LogPaintFlood" switch (read again whenever a paint boundary is made).
bool IsPaintFloodLogOn();
