/*
 * Finds regions of matching pixels and paints bands along their edges. A paint iterator compares
 * and writes raw pixels using a match key and a paint key, while a flood algorithm expands a
 * frontier step by step, marks cells in a CFloodGrid and adds cells that fail the test to the
 * CPaintBoundary. RunFlood drives a pass to its end; CRunPainter starts from the collected
 * boundary points, gathers rings, merges them into horizontal runs and fills those. Set the match
 * key before flooding, and the paint key before a CRunPainter clones the iterator.
 */
#include "mirovane/mvblit/paint.h"

#include <algorithm>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <stdexcept>

#include "mirovane/mvblit/blit_traits.h"
#include "mirovane/mvgraphics/dib.h"
#include "platform/core/debug.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/logstream.h"

namespace {

// Shared by all passes and overwritten by each CPaintBoundary constructor, so the newest
// boundary's setting also applies to older ones.
bool g_logPaintFlood = false;

template <class T> class TPaintIter : public BPaintIter {
public:
    explicit TPaintIter(const CBlitData& request) : BPaintIter(request.Size()), m_request(request) {}
    bool SetMatchKey(uint32_t spec) override { return GetKey<T>(m_request, spec, m_matchKey); }
    bool SetPaintKey(uint32_t spec) override { return GetKey<T>(m_request, spec, m_paintKey); }
    bool IsMatchAt(CPoint p) override {
        if (!Inside_(p))
            return false;
        return std::memcmp(Address_(p), m_matchKey, T::kBytes) == 0;
    }
    // Scans from the right and returns the position just past the last pixel that equals the
    // value, or that differs from it with kPaintDiffering. In a row A A B B A A, value A with that
    // flag stops at x = 3 and returns 4. Column 0 means no such pixel, a row out of range or no
    // usable key.
    CPoint FindRowEnd(uint32_t spec, int row) override {
        uint8_t value[4] = {0, 0, 0, 0};
        // A colour taken from spec loses its top byte, so a 32-bit pixel needs a fourth byte of 0
        // to compare equal.
        if (spec & kPaintUseMatchKey)
            std::memcpy(value, m_matchKey, 4);
        else if (T::kBits == 8 || !GetKey<T>(m_request, spec & 0x00FFFFFF, value))
            return CPoint(0, row); // an 8-bit iterator takes only its stored key
        const bool differing = (spec & kPaintDiffering) != 0;
        if (row < 0 || row >= Height())
            return CPoint(0, row);
        for (int x = Width() - 1; x >= 0; --x) {
            const bool equal = std::memcmp(Address_(CPoint(x, row)), value, T::kBytes) == 0;
            if (equal != differing)
                return CPoint(x + 1, row);
        }
        return CPoint(0, row);
    }
    // Wraps at the right edge and stops below the last row, so the result can be less than count.
    // In a bitmap 10 wide, 5 pixels from (8, 2) cover (8, 2), (9, 2) and (0, 3) to (2, 3).
    int FillRun(CPoint start, int count) override {
        int written = 0;
        CPoint p = start;
        while (written < count && Inside_(p)) {
            std::memcpy(Address_(p), m_paintKey, T::kBytes);
            ++written;
            if (++p.x >= Width()) {
                p.x = 0;
                ++p.y;
            }
        }
        return written;
    }
    // The copy takes both keys as they are now; setting a key later on one iterator does not reach
    // the other.
    std::unique_ptr<IPaintIter> Clone() const override { return std::make_unique<TPaintIter<T>>(*this); }

private:
    bool Inside_(CPoint p) const { return p.x >= 0 && p.y >= 0 && p.x < Width() && p.y < Height(); }
    uint8_t* Address_(CPoint p) const { return m_request.PixelAddress(m_request.PixelAndRowBytes(), p); }

    CBlitData m_request;
    uint8_t m_matchKey[4] = {0, 0, 0, 0};
    uint8_t m_paintKey[4] = {0, 0, 0, 0};
};

const std::vector<CPoint>& CompassTable() {
    // Order matters: entry 0 is no movement, 1 to 4 are the straight directions and 5 to 8 the
    // diagonals. y grows downwards, so entry 1 points up.
    static const std::vector<CPoint> table = {{0, 0},  {0, -1},  {1, 0}, {-1, 0}, {0, 1},
                                              {1, -1}, {-1, -1}, {1, 1}, {-1, 1}};
    return table;
}

void WriteStats(const char* label, const SFloodStats& s) {
    if (!g_logPaintFlood)
        return;
    std::ostringstream line;
    line << label << ": " << std::setw(4) << s.inside << " G"
         << ", " << std::setw(3) << s.outside << " B"
         << ", " << std::setw(5) << s.revisits << " revisits"
         << ", " << std::setw(3) << s.out << " out.";
    Log(kLogDetail) << line.str() << std::endl;
    plat::DebugOutputLine(line.str());
}

// Sorting must come first, because std::unique drops only adjacent duplicates.
void SortUnique(PointList& points) {
    std::sort(points.begin(), points.end(), SRowMajorLess());
    points.erase(std::unique(points.begin(), points.end()), points.end());
}

} // namespace

bool IsPaintFloodLogOn() {
    return g_logPaintFlood;
}

// Clips the span to its own row before calling FillRun, which would otherwise wrap the excess onto
// the next row. A start of -3 with length 8 becomes 5 pixels from column 0.
int BPaintIter::FillSpan(CPoint start, int length) {
    if (start.x < 1 - length || start.x >= Width() || start.y < 0 || start.y >= Height())
        return 0;
    if (start.x < 0) {
        length += start.x;
        start.x = 0;
    }
    length = std::max(0, std::min(length, Width() - start.x));
    // Pixel (0, 0) is never painted here. GetKey reads it for a corner key without the right or
    // bottom flag, so filling spans leaves that key unchanged.
    if (start.x == 0 && start.y == 0 && length > 0) {
        start.x = 1;
        --length;
    }
    return length > 0 ? FillRun(start, length) : 0;
}

std::unique_ptr<BPaintIter> MakePaintIter(const CBlitData& request) {
    switch (request.BitCount()) {
    case 8:
        return std::make_unique<TPaintIter<SByteTraits>>(request);
    case 16:
        return std::make_unique<TPaintIter<SWordTraits>>(request);
    case 24:
        return std::make_unique<TPaintIter<STrioTraits>>(request);
    case 32:
        return std::make_unique<TPaintIter<SQuadTraits>>(request);
    default:
        return nullptr;
    }
}

CPaintBoundary::CPaintBoundary(std::unique_ptr<BPaintIter> iter, CSize size)
    : m_iter(std::move(iter)), m_rect(0, 0, size.cx, size.cy) {
    g_logPaintFlood = IsOptionSet("Debug", "_LogPaintFlood", 0);
}

CPaintBoundary::~CPaintBoundary() = default;

std::unique_ptr<BPaintIter> CPaintBoundary::CloneIter() const {
    if (!m_iter)
        return nullptr;
    // The downcast relies on Clone returning an object derived from BPaintIter, as TPaintIter
    // does. Ownership passes from the released pointer to the new one.
    return std::unique_ptr<BPaintIter>(static_cast<BPaintIter*>(m_iter->Clone().release()));
}

// The algorithm copies the boundary's points as its first frontier, so points added by Expand
// during the run do not disturb it. The result holds at most depth rings, fewer when the frontier
// runs out.
std::vector<PointList> CPaintBoundary::Rebound(CFloodGrid& grid, int depth) {
    SReboundTest test(grid.Generation());
    CFloodAlg alg(*this);
    PointList output;
    std::vector<PointList> rings;
    alg.Run(*this, grid, test, output, rings, 1, depth);
    return rings;
}

// Cells start at 0, meaning not yet marked. Negative sizes count as 0, and the product is formed
// in size_t so that large grids do not overflow int.
CFloodGrid::CFloodGrid(CSize size)
    : m_width(std::max(0, size.cx)),
      m_cells(static_cast<size_t>(std::max(0, size.cx)) * std::max(0, size.cy), 0) {}

// ---------------------------------------------------------------------------------------------------

void BFloodAlg::ReportStats() const {
    WriteStats(Label(), m_stats);
}

// Classifies the neighbours of p and returns how many were newly marked. Cells outside the
// rectangle and cells the test calls visited are counted in the statistics but not in the result.
int BFloodAlg::Expand(CPoint p, CPaintBoundary& boundary, CFloodGrid& grid, const IFloodTest& test,
                      PointList& output) {
    if (!Accept(p, boundary, grid))
        return 0;
    int visits = 0;
    for (const CSize& o : GetOffsets()) {
        const CPoint q(p.x + o.cx, p.y + o.cy);
        // This check must precede grid.Mark, and it uses the boundary's rectangle, so the grid has
        // to cover that rectangle.
        if (!boundary.Rect().PtInRect(q)) {
            ++m_stats.out;
            continue;
        }
        int32_t& mark = grid.Mark(q);
        if (test.IsVisited(mark)) {
            ++m_stats.revisits;
            continue;
        }
        if (test.IsInside(mark, q)) {
            OnInside(q, output);
            ++m_stats.inside;
            // The sign stores the verdict and the size stores the step: generation 3 leaves 3 for
            // an inside cell and -3 for an outside one.
            mark = grid.Generation();
        } else {
            OnOutside(q, output);
            boundary.AddPoint(q);
            ++m_stats.outside;
            mark = -grid.Generation();
        }
        ++visits;
    }
    return visits;
}

int BFloodAlg::Step(CPaintBoundary& boundary, CFloodGrid& grid, const IFloodTest& test, PointList& output) {
    if (m_frontier.empty())
        return 0;
    grid.NextGeneration();
    // The hooks append the next frontier to m_frontier while this one is being walked, so the old
    // list is moved out first; appending to the list under iteration could invalidate it.
    const PointList taken = std::move(m_frontier);
    m_frontier.clear();
    int sum = 0;
    for (const CPoint& p : taken)
        sum += Expand(p, boundary, grid, test, output);
    return sum;
}

int BFloodAlg::RunAll(CPaintBoundary& boundary, CFloodGrid& grid, const IFloodTest& test, PointList& output) {
    Begin(boundary);
    int sum = 0;
    while (!m_frontier.empty())
        sum += Step(boundary, grid, test, output);
    ReportStats();
    return sum;
}

// Ring i is the frontier left after step i, kept from first up to last. The final ring can be
// empty, when a step adds nothing and thereby ends the loop.
void BFloodAlg::Run(CPaintBoundary& boundary, CFloodGrid& grid, const IFloodTest& test, PointList& output,
                    std::vector<PointList>& rings, int first, int last) {
    Begin(boundary);
    for (int i = 1; i <= last && !m_frontier.empty(); ++i) {
        Step(boundary, grid, test, output);
        if (i >= first)
            rings.push_back(m_frontier);
    }
    ReportStats();
}

CFloodAlg::CFloodAlg(uint32_t corner)
    : m_seedDir((corner & kBlitCornerRight) ? -1 : 1, (corner & kBlitCornerBottom) ? -1 : 1) {}

CFloodAlg::CFloodAlg(PointList points) : m_seedDir(1, 1) {
    m_frontier = std::move(points);
}

CFloodAlg::CFloodAlg(const CPaintBoundary& boundary) : m_seedDir(1, 1) {
    m_frontier.assign(boundary.Points().begin(), boundary.Points().end());
}

void CFloodAlg::Begin(CPaintBoundary& boundary) {
    m_stats = {};
    // Points given to the constructor take precedence over the corner. An empty list counts as
    // none given, so the corner is tried.
    if (!m_frontier.empty())
        return;
    const CRect& r = boundary.Rect();
    if (r.IsRectEmpty())
        return;
    // Right and bottom are exclusive, hence the - 1. If the corner does not match, the frontier
    // stays empty and the pass ends at once. The seed is neither marked nor reported here; it is
    // tested when an expansion reaches it.
    const CPoint seed(m_seedDir.cx > 0 ? r.left : r.right - 1, m_seedDir.cy > 0 ? r.top : r.bottom - 1);
    if (boundary.IsMatchAt(seed))
        m_frontier.push_back(seed);
}

const std::vector<CSize>& CFloodAlg::GetOffsets() const {
    static const std::vector<CSize> offsets = [] {
        std::vector<CSize> o;
        // Starts at 1 because entry 0 would test the point against itself. Including the diagonals
        // lets regions connect through corners.
        for (int i = 1; i <= 8; ++i)
            o.emplace_back(CompassTable()[i].x, CompassTable()[i].y);
        return o;
    }();
    return offsets;
}

CSweepAlg::CSweepAlg(int compassEntry) {
    const CPoint d = CompassOffset(compassEntry);
    m_sweepDir = CSize(d.x, d.y);
    m_offsets = {m_sweepDir};
}

void CSweepAlg::Begin(CPaintBoundary& boundary) {
    m_stats = {};
    if (!m_frontier.empty())
        return;
    const CRect& r = boundary.Rect();
    if (r.IsRectEmpty())
        return;
    auto pick = [](int step, int lo, int hi) { return step > 0 ? lo : step < 0 ? hi - 1 : lo; };
    // The starting line lies one step outside the rectangle, so the first expansion lands on its
    // edge. Sweeping right starts at left - 1, sweeping left starts at right.
    const CPoint start(pick(m_sweepDir.cx, r.left, r.right) - m_sweepDir.cx,
                       pick(m_sweepDir.cy, r.top, r.bottom) - m_sweepDir.cy);
    if (m_sweepDir.cx != 0) {
        for (int y = start.y; y < r.bottom; ++y)
            m_frontier.emplace_back(start.x, y);
    } else {
        for (int x = start.x; x < r.right; ++x)
            m_frontier.emplace_back(x, start.y);
    }
}

// Walks along d beside the given points. For d = (1, 0) and rotation 3 the hug side is (0, -1) and
// the diagonal (1, -1): point (4, 4) puts (4, 5) on the frontier, and expanding that tests (5, 4),
// one step along d.
CHugAlg::CHugAlg(const PointList& points, CSize d, int rotation) {
    if (rotation == 3)
        m_hugSide = CSize(d.cy, -d.cx);
    else if (rotation == 4)
        m_hugSide = CSize(-d.cy, d.cx);
    m_diagonal = CSize(d.cx + m_hugSide.cx, d.cy + m_hugSide.cy);
    m_offsets = {m_diagonal};
    for (const CPoint& p : points)
        m_frontier.emplace_back(p.x - m_hugSide.cx, p.y - m_hugSide.cy);
}

// Lets the walk continue from p only if p itself is inside. An unmarked cell is tested and marked;
// one marked earlier keeps its verdict, read from the sign.
bool CHugAlg::Accept(CPoint p, CPaintBoundary& boundary, CFloodGrid& grid) {
    if (!boundary.Rect().PtInRect(p)) {
        ++m_acceptStats.out;
        return false;
    }
    int32_t& mark = grid.Mark(p);
    if (mark != 0) {
        ++m_acceptStats.revisits;
    } else if (boundary.IsMatchAt(p)) {
        ++m_acceptStats.inside;
        mark = grid.Generation();
    } else {
        ++m_acceptStats.outside;
        mark = -grid.Generation();
    }
    return mark > 0;
}

void CHugAlg::OnInside(CPoint q, PointList& output) {
    output.push_back(q);
    m_frontier.emplace_back(q.x - m_hugSide.cx, q.y - m_hugSide.cy);
}

// The walk goes on past an outside cell too, but without adding it to the output; Expand records
// it in the boundary.
void CHugAlg::OnOutside(CPoint q, PointList&) {
    m_frontier.emplace_back(q.x - m_hugSide.cx, q.y - m_hugSide.cy);
}

void CHugAlg::ReportStats() const {
    WriteStats("hug-f stats", m_acceptStats);
    WriteStats("hug-t stats", m_stats);
}

// Valid entries are 0 to 8. Others throw std::out_of_range, including negative ones, which become
// huge when cast to size_t.
CPoint CompassOffset(int entry) {
    return CompassTable().at(static_cast<size_t>(entry));
}

// Kind 1 keeps the offset, 2 reverses it, and 3 and 4 are quarter turns: (1, 0) becomes (0, -1),
// up on screen, for 3 and (0, 1) for 4.
CPoint RotateCompassOffset(int turn, CPoint p) {
    switch (turn) {
    case 1:
        return p;
    case 2:
        return CPoint(-p.x, -p.y);
    case 3:
        return CPoint(p.y, -p.x);
    case 4:
        return CPoint(-p.y, p.x);
    default:
        plat::DebugOutputLine("RotateCompassOffset: unknown turn kind");
        return CPoint(0, 0);
    }
}

// Returns the inside points in row order without duplicates. The outside cells are left in the
// boundary, where Rebound finds its starting points.
PointList RunFlood(CPaintBoundary& boundary, BFloodAlg& alg, CFloodGrid& grid) {
    SInboundTest test(boundary.Iter());
    PointList output;
    alg.RunAll(boundary, grid, test, output);
    SortUnique(output);
    return output;
}

// Turns points into (length, start) pairs, one per unbroken stretch of a row. (3, 1), (4, 1), (5,
// 1) and (9, 1) give length 3 at (3, 1) and length 1 at (9, 1). Duplicates must go first, as a
// repeated x would split a run.
std::vector<std::pair<int, CPoint>> MakeRuns(PointList points) {
    std::vector<std::pair<int, CPoint>> runs;
    SortUnique(points);
    for (size_t i = 0; i < points.size();) {
        size_t j = i + 1;
        while (j < points.size() && points[j].y == points[i].y && points[j].x == points[j - 1].x + 1)
            ++j;
        runs.emplace_back(static_cast<int>(j - i), points[i]);
        i = j;
    }
    return runs;
}

CRunPainter::CRunPainter(CPaintBoundary& boundary, CFloodGrid& grid, int depth)
    : m_iter(boundary.CloneIter()) {
    PointList band;
    // Rebound also marks the grid and can add points to the boundary, so constructing a painter
    // changes both.
    for (const PointList& ring : boundary.Rebound(grid, depth))
        band.insert(band.end(), ring.begin(), ring.end());
    m_runs = MakeRuns(std::move(band));
}

// Counts pixels actually written, so clipped parts and the skipped pixel (0, 0) are left out.
// Without an iterator nothing is painted.
int CRunPainter::Paint() {
    if (!m_iter)
        return 0;
    int sum = 0;
    for (const auto& [length, start] : m_runs)
        sum += m_iter->FillSpan(start, length);
    return sum;
}
