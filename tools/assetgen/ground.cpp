/*
 * Paints terrain procedurally: single board squares as diamonds, strips in which a square's
 * terrain grows frame by frame, a large landscape pane, and small marks for kinds of walking. A
 * square is made in two layers: GroundColour gives each pixel a colour from seeded noise, then
 * DrawFeatures draws trees, peaks, waves and the like over it with a painter, scaled by a growth
 * value t. GroundStrip runs DrawGround once per frame with t rising to 1, while TerrainPane uses
 * the same two layers in a rough perspective. The random choices come from Unit, with seeds that
 * SeedOf derives from the terrain for the squares. Direct pixel writes and painter work on one
 * image are kept in separate phases, so keep that order when adding steps.
 */
#include "tools/assetgen/ground.h"

#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/assetgen/paint.h"

namespace assetgen::art {

namespace {

double SmoothStep(double t) {
    // The slope is zero at t = 0 and t = 1, so neighbouring noise cells meet without a visible
    // crease; 0.25 becomes about 0.16 and 0.5 stays 0.5.
    return t * t * (3 - 2 * t);
}

// Value noise in [0, 1) over lattice cells of size 1.
double Noise(double x, double y, uint32_t seed) {
    // Floor rather than a plain cast, because coordinates can be negative: a pane 400 wide starts
    // near gx = -20 at its horizon. The remainder x - fx then still runs from 0 up to 1.
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const double tx = SmoothStep(x - fx), ty = SmoothStep(y - fy);
    // Value of one lattice corner. Adjacent cells ask for the same corner with the same arguments,
    // and that sharing is what makes the noise continuous across cell borders.
    auto at = [seed](int a, int b) { return Unit(seed, static_cast<uint32_t>(a), static_cast<uint32_t>(b)); };
    // Blends along x on the upper and lower edge of the cell, then between the two along y.
    // Corners 0.2 and 0.6 with tx = 0.5 give 0.4.
    const double top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
    const double bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
    return top + (bottom - top) * ty;
}

// Two octaves.
double Cloud(double x, double y, uint32_t seed) {
    // The weights add up to 1, so the result keeps the range of Noise. The factor 2.1 is not a
    // whole number, so the corners of the two lattices rarely coincide and the grid shows less.
    return Noise(x, y, seed) * 0.65 + Noise(x * 2.1, y * 2.1, seed + 1) * 0.35;
}

// Distance to the nearest cell border of a jittered grid (cracks, plates): small on the border.
double CellBorder(double x, double y, uint32_t seed) {
    // Each grid cell holds one jittered point. The result is the distance to the second nearest
    // point minus the distance to the nearest, which is 0 where both are equally far, that is on
    // the border between two plates. Distances 0.30 and 0.34 give 0.04, which counts as a crack
    // for Barren (below 0.07).
    const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
    double f1 = 1e9, f2 = 1e9;
    // The nearest points may lie in a neighbouring cell, so the eight cells around are searched
    // too.
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            const int gx = cx + i, gy = cy + j;
            // The offset stays between 0.15 and 0.85 of the cell, so points of two adjacent cells
            // are at least 0.3 apart and plates don't shrink to slivers. The y offset takes
            // another seed, or the points would line up on a diagonal.
            const double px =
                gx + 0.15 + 0.7 * Unit(seed, static_cast<uint32_t>(gx), static_cast<uint32_t>(gy));
            const double py =
                gy + 0.15 + 0.7 * Unit(seed + 7, static_cast<uint32_t>(gx), static_cast<uint32_t>(gy));
            const double d = std::hypot(px - x, py - y);
            if (d < f1) {
                // The former nearest becomes the second nearest; it has to be saved before f1 is
                // overwritten.
                f2 = f1;
                f1 = d;
            } else if (d < f2) {
                f2 = d;
            }
        }
    return f2 - f1;
}

// Terrains lie 77 apart, so the small offsets added to a seed here (up to 7) can't reach another
// terrain's seed. The seed comes from the enum's number, so renumbering Terrain changes the
// patterns.
uint32_t SeedOf(Terrain t) {
    return 1000u + static_cast<uint32_t>(t) * 77u;
}

// The ground's own colour at a point, in tile units (a square is 8 units wide and 4 tall) for the pattern.
QColor GroundColour(Terrain terrain, double x, double y) {
    const uint32_t seed = SeedOf(terrain);
    // One noise value shared by the cases below. The y factor is larger than the x factor, which
    // makes the blotches wider than tall, as on ground seen at a slant.
    const double n = Cloud(x * 0.9, y * 1.2, seed);
    switch (terrain) {
    case Terrain::Plains: {
        const QColor a(84, 146, 54), b(118, 170, 66);
        return Mix(a, b, n);
    }
    case Terrain::Forest: {
        const QColor a(34, 78, 34), b(56, 104, 44);
        return Mix(a, b, n);
    }
    case Terrain::Water: {
        // The noise shifts the phase of the sine, which bends the wave crests instead of leaving
        // straight stripes.
        const double wave = 0.5 + 0.5 * std::sin(x * 2.4 + y * 3.4 + n * 3.0);
        const QColor deep(30, 74, 160), light(70, 130, 206);
        // The weight runs from 0.25 (n = 0) to 1.0 (wave and n both 1), so the water is never the
        // pure deep colour.
        return Mix(deep, light, 0.25 + 0.55 * wave * n + 0.2 * n);
    }
    case Terrain::Mountain: {
        const QColor a(112, 100, 88), b(150, 138, 122);
        return Mix(a, b, n);
    }
    case Terrain::Desert: {
        const double dune = 0.5 + 0.5 * std::sin(x * 1.7 - y * 2.6 + n * 2.2);
        const QColor low(212, 156, 70), high(248, 216, 134);
        return Mix(low, high, dune * 0.85 + n * 0.15);
    }
    case Terrain::Volcano: {
        const QColor a(70, 58, 56), b(104, 88, 80);
        return Mix(a, b, n);
    }
    case Terrain::Void: {
        const QColor a(26, 14, 44), b(72, 36, 104);
        // The power pulls middling noise towards the dark colour, 0.5 to about 0.22, leaving only
        // scattered bright patches.
        return Mix(a, b, std::pow(n, 2.2));
    }
    case Terrain::Swamp: {
        // Own seed and offset, so the outline of the pools doesn't follow the light and dark of n,
        // which shades both the pools and the mud.
        const double pool = Cloud(x * 0.7 + 3, y * 0.9, seed + 3);
        if (pool > 0.62)
            return Mix(QColor(36, 56, 48), QColor(52, 74, 60), n);
        return Mix(QColor(70, 84, 42), QColor(98, 108, 54), n);
    }
    case Terrain::Ice: {
        const QColor a(184, 218, 240), b(232, 246, 252);
        return Mix(a, b, n);
    }
    case Terrain::Lava: {
        const double border = CellBorder(x * 0.8, y * 1.3, seed);
        if (border < 0.16) {
            // 1 exactly on the border and 0 at the edge of the molten band: a border value of 0.04
            // gives 0.75, close to the bright yellow.
            const double glow = 1 - border / 0.16;
            return Mix(QColor(224, 84, 20), QColor(255, 214, 80), glow);
        }
        return Mix(QColor(62, 30, 26), QColor(96, 44, 32), n);
    }
    case Terrain::Barren: {
        const double border = CellBorder(x * 0.9, y * 1.4, seed);
        const QColor soil = Mix(QColor(150, 124, 92), QColor(182, 156, 118), n);
        return border < 0.07 ? Shade(soil, -0.45) : soil;
    }
    case Terrain::Whirlpool:
        // Calls itself with Water, so the seed is Water's as well and the pattern matches the
        // water squares.
        return GroundColour(Terrain::Water, x, y);
    case Terrain::Globe:
        return GroundColour(Terrain::Void, x, y);
    }
    // Every case above returns, so this grey is reached only by a value outside the listed
    // terrains.
    return QColor(128, 128, 128);
}

// Decides in DrawGround whether features are clipped to the diamond; a terrain listed here may
// rise above its square.
bool IsTall(Terrain t) {
    return t == Terrain::Forest || t == Terrain::Mountain || t == Terrain::Volcano || t == Terrain::Swamp ||
           t == Terrain::Lava;
}

// A fir: trunk, three stacked boughs lit from the left, on its foot point.
void Fir(QPainter& p, QPointF foot, double height, QColor green) {
    // Features start tiny when t is small; below two pixels there is nothing worth drawing.
    if (height < 2)
        return;
    const double w = height * 0.5;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(92, 62, 36));
    p.drawRect(QRectF(foot.x() - w * 0.09, foot.y() - height * 0.2, w * 0.18, height * 0.2));
    for (int i = 0; i < 3; ++i) {
        // The boughs start at 0.14, 0.40 and 0.66 of the height and each is 0.42 tall, so they
        // overlap and are painted from the bottom up. The last tip ends at 1.08, slightly above
        // the given height.
        const double base = foot.y() - height * (0.14 + 0.26 * i);
        const double top = base - height * 0.42;
        const double half = w * (0.5 - 0.1 * i);
        QPainterPath left, right;
        left.moveTo(foot.x(), top);
        left.lineTo(foot.x() - half, base);
        // The middle of the hem is a little higher than its outer corner, so the bough seems to
        // droop.
        left.lineTo(foot.x(), base - height * 0.04);
        left.closeSubpath();
        right.moveTo(foot.x(), top);
        right.lineTo(foot.x() + half, base);
        right.lineTo(foot.x(), base - height * 0.04);
        right.closeSubpath();
        p.setPen(QPen(NotKey(Shade(green, -0.6)), 0.8));
        p.setBrush(Shade(green, 0.12));
        p.drawPath(left);
        p.setBrush(Shade(green, -0.25));
        p.drawPath(right);
    }
}

// A rocky peak on its foot (the middle of its base): a lit and a shaded face, a snow cap.
void Peak(QPainter& p, QPointF foot, double width, double height, bool snow) {
    if (height < 2)
        return;
    // The summit and the foot of the ridge are both shifted to the right, which gives the lit face
    // 0.6 of the base and the shaded one 0.4.
    const QPointF top(foot.x() + width * 0.06, foot.y() - height);
    QPainterPath lit, shade;
    lit.moveTo(foot.x() - width / 2, foot.y());
    lit.lineTo(top);
    lit.lineTo(foot.x() + width * 0.1, foot.y());
    lit.closeSubpath();
    shade.moveTo(top);
    shade.lineTo(foot.x() + width / 2, foot.y());
    shade.lineTo(foot.x() + width * 0.1, foot.y());
    shade.closeSubpath();
    p.setPen(QPen(QColor(58, 50, 44), 0.9));
    p.setBrush(QColor(164, 152, 136));
    p.drawPath(lit);
    p.setBrush(QColor(96, 86, 78));
    p.drawPath(shade);
    if (snow) {
        // Each corner of the cap lies on a line from the summit to a point of the base, at this
        // fraction of the way. The outer corners therefore stay on the mountain's outline at any
        // size; the inner two, at about 0.24 and 0.36, make the hem jagged.
        const double cap = 0.34;
        QPainterPath s;
        s.moveTo(top);
        s.lineTo(top + (QPointF(foot.x() - width / 2, foot.y()) - top) * cap);
        s.lineTo(top + (QPointF(foot.x() - width * 0.05, foot.y()) - top) * (cap * 0.7));
        s.lineTo(top + (QPointF(foot.x() + width * 0.15, foot.y()) - top) * (cap * 1.05));
        s.lineTo(top + (QPointF(foot.x() + width / 2, foot.y()) - top) * cap);
        s.closeSubpath();
        p.setPen(QPen(QColor(150, 170, 190), 0.6));
        p.setBrush(QColor(240, 244, 250));
        p.drawPath(s);
    }
}

void Tuft(QPainter& p, QPointF at, double size, QColor colour) {
    // Blades get thinner with the size but not below 0.8 pixels, where they would fade away: size
    // 3.2 would give 0.64.
    p.setPen(QPen(colour, std::max(0.8, size / 5), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(at, at + QPointF(-size * 0.4, -size));
    p.drawLine(at, at + QPointF(0, -size * 1.2));
    p.drawLine(at, at + QPointF(size * 0.4, -size));
}

void Star(QPainter& p, QPointF c, double r, QColor colour) {
    QPainterPath s;
    for (int i = 0; i < 8; ++i) {
        const double a = M_PI * i / 4;
        // Eight corners alternate between the full radius and 0.3 of it, which makes a star of
        // four points.
        const double rr = i % 2 == 0 ? r : r * 0.3;
        const QPointF q(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
        if (i == 0)
            s.moveTo(q);
        else
            s.lineTo(q);
    }
    s.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(s);
}

// Reeds: a few stems with their brown heads.
void Reeds(QPainter& p, QPointF foot, double height) {
    if (height < 2)
        return;
    for (int i = -1; i <= 1; ++i) {
        // The middle stem has the full height, the outer two 0.85 of it; only the outer ones get a
        // head, a little below the tip.
        const QPointF top = foot + QPointF(i * height * 0.18, -height * (1 - 0.15 * std::abs(i)));
        p.setPen(QPen(QColor(58, 74, 30), std::max(0.8, height / 14), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(foot + QPointF(i * 0.8, 0), top);
        if (i != 0) {
            p.setPen(QPen(QColor(108, 66, 34), std::max(1.6, height / 7), Qt::SolidLine, Qt::RoundCap));
            p.drawLine(top + QPointF(0, height * 0.12), top + QPointF(0, height * 0.32));
        }
    }
}

// A point of the diamond given as (across, down) in [0, 1]: (0.5, 0.5) is its middle.
QPointF OnTile(const QRectF& tile, double across, double down) {
    return QPointF(tile.left() + across * tile.width(), tile.top() + down * tile.height());
}

// The two distances from the middle, each doubled, add up to exactly 1 on the edge. With a margin
// of 0.18, (0.8, 0.5) gives 0.6 and is inside, while (0.9, 0.6) gives 1.0 and is out.
bool InDiamond(double across, double down, double margin = 0.0) {
    return std::abs(across - 0.5) * 2 + std::abs(down - 0.5) * 2 <= 1 - margin;
}

// Points spread over the diamond, back ones first (so front ones are drawn over them).
std::vector<QPointF> Scatter(uint32_t seed, int count, double margin) {
    std::vector<QPointF> points;
    // Draws points in the enclosing rectangle and keeps those in the diamond, about half of them
    // with no margin and fewer with one. The limit of 400 tries ends the loop in any case, so
    // callers may get fewer points than they asked for.
    for (uint32_t i = 0; points.size() < static_cast<size_t>(count) && i < 400; ++i) {
        const double a = Unit(seed, i, 1), d = Unit(seed, i, 2);
        if (InDiamond(a, d, margin))
            points.emplace_back(a, d);
    }
    std::sort(points.begin(), points.end(), [](QPointF a, QPointF b) { return a.y() < b.y(); });
    return points;
}

// What stands on the ground, grown by t.
void DrawFeatures(QPainter& p, const QRectF& tile, Terrain terrain, double t) {
    // The offset keeps the placing of features apart from the noise of the ground, which starts
    // from the plain seed.
    const uint32_t seed = SeedOf(terrain) + 5;
    const double unit = tile.width() / 80.0; // sizes are given for a square 80 pixels wide
    switch (terrain) {
    case Terrain::Plains:
        // Plains doesn't use t: tufts and flowers have their full size in every frame. The point's
        // own x, in thousandths, picks the tuft's colour in place of a counter.
        for (const QPointF q : Scatter(seed, 14, 0.18))
            Tuft(p, OnTile(tile, q.x(), q.y()), 3.2 * unit,
                 Unit(seed, static_cast<uint32_t>(q.x() * 1000)) < 0.5 ? QColor(58, 112, 36)
                                                                       : QColor(140, 190, 80));
        for (const QPointF q : Scatter(seed + 1, 5, 0.3)) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(240, 220, 90));
            p.drawEllipse(OnTile(tile, q.x(), q.y()), 1.1 * unit, 1.1 * unit);
        }
        break;
    case Terrain::Forest: {
        // Set by hand and roughly from back to front, so nearer firs cover those behind.
        const QPointF spots[] = {{0.5, 0.2},  {0.3, 0.38}, {0.7, 0.36},  {0.5, 0.52},
                                 {0.16, 0.5}, {0.84, 0.5}, {0.34, 0.68}, {0.66, 0.7}};
        int i = 0;
        for (const QPointF s : spots) {
            // 24 to 34 pixels for a fully grown square 80 wide. The colour below passes an extra 3
            // to Unit, so that it doesn't depend on the height.
            const double h = (24 + 10 * Unit(seed, static_cast<uint32_t>(i))) * unit * t;
            const QColor green =
                Mix(QColor(30, 96, 44), QColor(52, 120, 48), Unit(seed, static_cast<uint32_t>(i), 3));
            Fir(p, OnTile(tile, s.x(), s.y() + 0.08), h, green);
            ++i;
        }
        break;
    }
    case Terrain::Water:
        p.setBrush(Qt::NoBrush);
        for (const QPointF q : Scatter(seed, 9, 0.22)) {
            const QPointF c = OnTile(tile, q.x(), q.y());
            // Water doesn't grow; its crests fade in through their opacity, 110 at t = 0.5.
            p.setPen(QPen(QColor(214, 234, 255, static_cast<int>(220 * t)), 1.1 * unit, Qt::SolidLine,
                          Qt::RoundCap));
            QPainterPath w;
            w.moveTo(c + QPointF(-5 * unit, 0));
            w.quadTo(c + QPointF(-2.5 * unit, -2.2 * unit), c);
            w.quadTo(c + QPointF(2.5 * unit, -2.2 * unit), c + QPointF(5 * unit, 0));
            p.drawPath(w);
        }
        break;
    case Terrain::Mountain:
        // The two rear peaks come first so that the large one overlaps them. Snow appears as they
        // rise: in a strip of four frames the front peak has it from the second (t = 0.5), the
        // rear ones from the third (t = 0.75).
        Peak(p, OnTile(tile, 0.27, 0.62), 30 * unit, 26 * unit * t, t > 0.6);
        Peak(p, OnTile(tile, 0.73, 0.6), 28 * unit, 22 * unit * t, t > 0.6);
        Peak(p, OnTile(tile, 0.5, 0.78), 44 * unit, 42 * unit * t, t > 0.4);
        break;
    case Terrain::Desert: {
        // Ridges of the dunes and a few stones, all on the ground.
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 4; ++i) {
            const double down = 0.3 + 0.14 * i;
            p.setPen(QPen(QColor(168, 108, 40, static_cast<int>(240 * t)), 1.6 * unit, Qt::SolidLine,
                          Qt::RoundCap));
            QPainterPath ridge;
            // Half the diamond's width at this height, less a small border, so the ridge ends
            // inside it: down = 0.3 gives 0.5 - 0.2 - 0.08 = 0.22.
            const double half = 0.5 - std::abs(down - 0.5) - 0.08;
            ridge.moveTo(OnTile(tile, 0.5 - half, down));
            ridge.cubicTo(OnTile(tile, 0.5 - half * 0.3, down - 0.16),
                          OnTile(tile, 0.5 + half * 0.3, down + 0.12), OnTile(tile, 0.5 + half, down - 0.02));
            p.drawPath(ridge);
        }
        // Two small cacti.
        for (const QPointF at : {QPointF(0.34, 0.66), QPointF(0.66, 0.52)}) {
            const QPointF foot = OnTile(tile, at.x(), at.y());
            const double h = 9 * unit * t;
            if (h < 1)
                continue;
            QPainterPath c;
            c.moveTo(foot);
            c.lineTo(foot - QPointF(0, h));
            c.moveTo(foot - QPointF(0, h * 0.45));
            c.lineTo(foot - QPointF(2.6 * unit, h * 0.55));
            c.lineTo(foot - QPointF(2.6 * unit, h * 0.85));
            c.moveTo(foot - QPointF(0, h * 0.6));
            // The x is negative and gets subtracted, so this arm goes to the right, the first one
            // to the left.
            c.lineTo(foot - QPointF(-2.4 * unit, h * 0.68));
            c.lineTo(foot - QPointF(-2.4 * unit, h * 0.9));
            p.setBrush(Qt::NoBrush);
            // The same path is stroked twice, first wide and dark, then narrower and light, which
            // leaves a dark rim of 0.6 units on each side.
            p.setPen(QPen(QColor(36, 70, 32), 3.0 * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(c);
            p.setPen(QPen(QColor(84, 150, 66), 1.8 * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(c);
        }
        break;
    }
    case Terrain::Volcano: {
        // Only the height grows; the base keeps its 60 units from the first visible frame on.
        const double h = 40 * unit * t;
        const QPointF foot = OnTile(tile, 0.5, 0.8);
        if (h > 2) {
            const double w = 60 * unit;
            QPainterPath cone;
            cone.moveTo(foot + QPointF(-w / 2, 0));
            cone.lineTo(foot + QPointF(-w * 0.12, -h));
            cone.lineTo(foot + QPointF(w * 0.12, -h));
            cone.lineTo(foot + QPointF(w / 2, 0));
            cone.closeSubpath();
            QLinearGradient g(foot + QPointF(-w / 2, 0), foot + QPointF(w / 2, 0));
            g.setColorAt(0, QColor(108, 84, 70));
            g.setColorAt(1, QColor(48, 38, 36));
            p.setPen(QPen(QColor(34, 26, 24), 0.9));
            p.setBrush(g);
            p.drawPath(cone);
            // Lava running down from the crater.
            p.setPen(QPen(QColor(255, 120, 30), 1.8 * unit, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(foot + QPointF(-w * 0.04, -h), foot + QPointF(-w * 0.16, -h * 0.45));
            p.drawLine(foot + QPointF(w * 0.05, -h), foot + QPointF(w * 0.14, -h * 0.3));
            p.setPen(Qt::NoPen);
            // Painted after the lava streams, so the glowing crater covers their upper ends.
            QRadialGradient glow(foot + QPointF(0, -h), w * 0.14);
            glow.setColorAt(0, QColor(255, 236, 120));
            glow.setColorAt(1, QColor(232, 72, 20));
            p.setBrush(glow);
            p.drawEllipse(foot + QPointF(0, -h), w * 0.12, 2.2 * unit);
            if (t > 0.7) {
                p.setBrush(QColor(120, 116, 118));
                p.drawEllipse(foot + QPointF(2 * unit, -h - 5 * unit), 4 * unit, 3 * unit);
                p.setBrush(QColor(150, 146, 148));
                p.drawEllipse(foot + QPointF(-1 * unit, -h - 9 * unit), 3 * unit, 2.4 * unit);
            }
        }
        break;
    }
    case Terrain::Void: {
        int i = 0;
        for (const QPointF q : Scatter(seed, 11, 0.12)) {
            // Every third star is large, and the colours alternate independently of that.
            const double r = (i % 3 == 0 ? 2.6 : 1.5) * unit * t;
            Star(p, OnTile(tile, q.x(), q.y()), r, i % 2 ? QColor(240, 236, 255) : QColor(196, 170, 255));
            ++i;
        }
        break;
    }
    case Terrain::Swamp: {
        for (const QPointF q : Scatter(seed, 4, 0.3)) {
            p.setPen(QPen(QColor(40, 84, 40), 0.6));
            p.setBrush(QColor(88, 150, 64));
            p.drawEllipse(OnTile(tile, q.x(), q.y()), 2.6 * unit, 1.3 * unit);
        }
        // After the floating leaves, so the reeds stand in front of them. Heights vary from 12 to
        // 18 units, chosen by the point's x.
        for (const QPointF q : Scatter(seed + 2, 7, 0.16))
            Reeds(p, OnTile(tile, q.x(), q.y()),
                  (12 + 6 * Unit(seed, static_cast<uint32_t>(q.x() * 997))) * unit * t);
        break;
    }
    case Terrain::Ice: {
        p.setPen(QPen(QColor(96, 140, 190), 0.9 * unit, Qt::SolidLine, Qt::RoundCap));
        const double lines[][4] = {{0.22, 0.42, 0.5, 0.5},  {0.5, 0.5, 0.62, 0.24}, {0.5, 0.5, 0.7, 0.7},
                                   {0.62, 0.24, 0.8, 0.46}, {0.3, 0.6, 0.5, 0.5},   {0.7, 0.7, 0.58, 0.84}};
        // Each crack grows from its first point towards its second, and all of them at once, so
        // branches meet the ends of others only at t = 1.
        for (const auto& l : lines)
            p.drawLine(OnTile(tile, l[0], l[1]),
                       OnTile(tile, l[0] + (l[2] - l[0]) * t, l[1] + (l[3] - l[1]) * t));
        for (const QPointF q : Scatter(seed, 4, 0.3))
            Star(p, OnTile(tile, q.x(), q.y()), 2.4 * unit * t, QColor(255, 255, 255));
        break;
    }
    case Terrain::Lava:
        for (const QPointF q : Scatter(seed, 5, 0.25)) {
            const QPointF c = OnTile(tile, q.x(), q.y());
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 200, 70));
            p.drawEllipse(c, 1.8 * unit, 1.1 * unit);
            // A lick of flame.
            QPainterPath f;
            const double h = 8 * unit * t;
            f.moveTo(c + QPointF(-2 * unit, 0));
            f.quadTo(c + QPointF(-1.5 * unit, -h * 0.6), c + QPointF(0, -h));
            f.quadTo(c + QPointF(1.5 * unit, -h * 0.6), c + QPointF(2 * unit, 0));
            f.closeSubpath();
            p.setBrush(QColor(255, 140, 30));
            p.drawPath(f);
        }
        break;
    case Terrain::Barren:
        for (const QPointF q : Scatter(seed, 6, 0.25)) {
            p.setPen(QPen(QColor(88, 84, 80), 0.6));
            p.setBrush(QColor(150, 146, 140));
            p.drawEllipse(OnTile(tile, q.x(), q.y()), 1.5 * unit, 1.0 * unit);
        }
        p.setPen(QPen(QColor(92, 70, 50), 1.0 * unit, Qt::SolidLine, Qt::RoundCap));
        {
            const QPointF b = OnTile(tile, 0.62, 0.46);
            // The whole offset is scaled, so the twig grows out of b. Its side branch starts at
            // (3, -1), the middle of the main stem, and scales along with it.
            p.drawLine(b, b + QPointF(6 * unit, -2 * unit) * t);
            p.drawLine(b + QPointF(3 * unit, -1 * unit) * t, b + QPointF(4 * unit, -3.5 * unit) * t);
        }
        break;
    case Terrain::Whirlpool:
    // Nothing stands on these two; TerrainPane draws the vortex and the globe itself.
    case Terrain::Globe:
        break;
    }
}

} // namespace

// Looks for an exact match regardless of case; several names can mean one terrain, such as "pine"
// and "forest". For an unknown name it returns false and leaves out untouched.
bool TerrainByName(std::string_view name, Terrain& out) {
    static const struct {
        const char* name;
        Terrain terrain;
    } names[] = {{"plains", Terrain::Plains},     {"pine", Terrain::Forest},
                 {"forest", Terrain::Forest},     {"wtrs", Terrain::Water},
                 {"water", Terrain::Water},       {"mtn", Terrain::Mountain},
                 {"mountain", Terrain::Mountain}, {"desert", Terrain::Desert},
                 {"volc", Terrain::Volcano},      {"volcano", Terrain::Volcano},
                 {"void", Terrain::Void},         {"swamp", Terrain::Swamp},
                 {"ice", Terrain::Ice},           {"lava", Terrain::Lava},
                 {"barren", Terrain::Barren},     {"whirlpool", Terrain::Whirlpool},
                 {"globe", Terrain::Globe}};
    std::string lower(name);
    // The parameter is an unsigned char because tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    for (const auto& n : names)
        if (lower == n.name) {
            out = n.terrain;
            return true;
        }
    return false;
}

void DrawGround(QImage& image, const QRectF& tile, Terrain terrain, double t) {
    // Rounded outwards to whole pixels, then cut to the image, so a tile that sticks out over the
    // edge writes no pixel outside it.
    const QRect area = tile.toAlignedRect().intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        // Treats the row as QRgb values, so the image must have 32 bits per pixel.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            // Measured at the pixel's centre, hence the 0.5, which keeps the diamond symmetrical.
            const double across = (x + 0.5 - tile.left()) / tile.width();
            const double down = (y + 0.5 - tile.top()) / tile.height();
            const double d = std::abs(across - 0.5) * 2 + std::abs(down - 0.5) * 2;
            if (d > 1.0)
                continue;
            const double gx = across * 8, gy = down * 4;
            QColor c = GroundColour(terrain, gx, gy);
            // A square grows out of plains: at t = 0.25 only a quarter of the colour is the
            // terrain's own.
            if (t < 1.0)
                c = Mix(GroundColour(Terrain::Plains, gx, gy), c, t);
            // Light from the top: the back half a little brighter; the rim darker, so squares read apart.
            c = Shade(c, (0.5 - down) * 0.12);
            // d changes by 1 over half the tile's height, so this band is 2.2 pixels high at any
            // size. For a tile 40 tall it begins at 1 - 2.2 / 20 = 0.89.
            if (d > 1.0 - 2.2 / (tile.height() / 2))
                c = Shade(c, -0.28);
            line[x] = NotKey(c).rgb();
        }
    }
    // Opened only now that the direct writes are done. Flat terrains are clipped so that waves or
    // ridges don't spill over the diamond's edge.
    QPainter p(&image);
    Smooth(p);
    if (!IsTall(terrain))
        p.setClipPath(Diamond(tile));
    DrawFeatures(p, tile, terrain, t);
}

QImage GroundStrip(Terrain terrain, int width, int height, int frameWidth) {
    QImage strip = NewPicture(width, height);
    // A strip of 320 with frames of 80 has four frames, with t = 0.25, 0.5, 0.75 and 1, so the
    // last one is fully grown. The inner max prevents a division by zero; the outer one gives a
    // narrow strip at least one frame.
    const int frames = std::max(1, width / std::max(1, frameWidth));
    QPainter p(&strip);
    for (int f = 0; f < frames; ++f) {
        // Each frame gets its own picture, so whatever overhangs is cut at the frame's edge
        // instead of showing in the next one.
        QImage frame = NewPicture(frameWidth, height);
        // The diamond is half as tall as wide and sits at the bottom, leaving room for tall
        // features: a frame of 80 by 60 has 20 free rows above it.
        const double tileHeight = std::min(height, frameWidth / 2);
        DrawGround(frame, QRectF(0, height - tileHeight, frameWidth, tileHeight), terrain,
                   static_cast<double>(f + 1) / frames);
        p.drawImage(f * frameWidth, 0, frame);
    }
    return strip;
}

namespace {

void Sky(QPainter& p, const QRectF& r, Terrain terrain) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    switch (terrain) {
    case Terrain::Void:
    case Terrain::Globe:
        g.setColorAt(0, QColor(16, 10, 30));
        g.setColorAt(1, QColor(48, 24, 72));
        break;
    case Terrain::Volcano:
    case Terrain::Lava:
        g.setColorAt(0, QColor(60, 40, 40));
        g.setColorAt(1, QColor(170, 80, 40));
        break;
    case Terrain::Swamp:
        g.setColorAt(0, QColor(90, 100, 90));
        g.setColorAt(1, QColor(150, 160, 130));
        break;
    case Terrain::Desert:
        g.setColorAt(0, QColor(90, 150, 210));
        g.setColorAt(1, QColor(240, 214, 160));
        break;
    case Terrain::Ice:
        g.setColorAt(0, QColor(120, 160, 210));
        g.setColorAt(1, QColor(220, 236, 248));
        break;
    // The blue daylight sky serves every terrain without a case of its own.
    default:
        g.setColorAt(0, QColor(70, 120, 190));
        g.setColorAt(1, QColor(190, 214, 232));
        break;
    }
    p.fillRect(r, g);
}

} // namespace

QImage TerrainPane(Terrain terrain, int width, int height, bool none) {
    QImage image = NewPicture(width, height, QColor(40, 44, 36));
    QPainter p(&image);
    Smooth(p);
    // The terrain is ignored here; the result is a plain panel.
    if (none) {
        Panel(p, QRectF(0, 0, width, height), QColor(58, 64, 50), 77);
        return image;
    }
    const double horizon = height * 0.24;
    Sky(p, QRectF(0, 0, width, horizon), terrain);
    // Stars are spread over the whole height. For Void the ground painted next covers those below
    // the horizon; Globe has no ground and keeps them all.
    if (terrain == Terrain::Void || terrain == Terrain::Globe)
        for (int i = 0; i < 40; ++i)
            Star(p,
                 QPointF(Unit(3, static_cast<uint32_t>(i)) * width,
                         Unit(4, static_cast<uint32_t>(i)) * height),
                 1 + 2 * Unit(5, static_cast<uint32_t>(i)), QColor(230, 220, 255));
    // The painter must be finished before the rows are written directly; it is opened again
    // afterwards.
    p.end();
    // The ground below the horizon, its pattern growing towards the viewer.
    if (terrain != Terrain::Globe)
        for (int y = static_cast<int>(horizon); y < height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            const double depth = (y - horizon) / (height - horizon); // 0 far, 1 near
            // Grows from 10 at the horizon to 50 at the lower edge. One pixel to the side is then
            // 0.2 pattern units far away and 0.04 near, so the pattern looks five times larger in
            // front.
            const double scale = 10 + 40 * depth;
            for (int x = 0; x < width; ++x) {
                const double gx = (x - width / 2.0) / scale * 2 + 20, gy = (y - horizon) / scale * 1.2 + 7;
                const Terrain ground = terrain == Terrain::Whirlpool ? Terrain::Water : terrain;
                line[x] = NotKey(Shade(GroundColour(ground, gx, gy), -0.25 * (1 - depth))).rgb();
            }
        }
    p.begin(&image);
    Smooth(p);
    // Rows of the terrain's features, small far away and large near.
    for (int row = 0; row < 5; ++row) {
        // Rows run from far (0.12) to near (0.92), so near features cover far ones. The scale
        // rises from about 0.96 to 2.72 and becomes the unit size in DrawFeatures through the
        // tile's width.
        const double depth = (row + 0.6) / 5.0;
        const double y = horizon + (height - horizon) * depth;
        const double scale = 0.7 + 2.2 * depth;
        const QRectF tile(width / 2.0 - 40 * scale, y - 20 * scale, 80 * scale, 40 * scale);
        // Odd rows are shifted by half the spacing of 70, so features don't stand in straight
        // columns.
        const int across = row % 2 == 0 ? 0 : 1;
        for (int k = -1; k <= 1; ++k) {
            // Saved and restored for each copy, otherwise the shifts would add up.
            p.save();
            p.translate(k * 70 * scale + across * 35 * scale, 0);
            if (terrain != Terrain::Whirlpool && terrain != Terrain::Globe)
                DrawFeatures(p, tile, terrain, 1.0);
            p.restore();
        }
    }
    if (terrain == Terrain::Whirlpool) {
        const QPointF c(width / 2.0, height * 0.55);
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 7; ++i) {
            p.setPen(QPen(QColor(210, 235, 255, 200 - 20 * i), 4));
            // Qt counts arc angles in sixteenths of a degree. Each ring is wider than the last,
            // spans 250 degrees and starts 40 degrees further on, so the gaps wind into a spiral
            // while the opacity falls from 200 to 80.
            p.drawArc(QRectF(c.x() - 14 - 14 * i, c.y() - 6 - 7 * i, 28 + 28 * i, 12 + 14 * i), i * 40 * 16,
                      250 * 16);
        }
        p.setBrush(QColor(10 + 16, 30, 60));
        p.setPen(Qt::NoPen);
        p.drawEllipse(c, 10, 4);
    }
    if (terrain == Terrain::Globe) {
        const QPointF c(width / 2.0, height * 0.5);
        // The centre of the gradient lies up and to the left of the disc's, so the globe seems lit
        // from there. These sizes are fixed pixels and don't follow the pane's.
        QRadialGradient g(c - QPointF(25, 25), 110);
        g.setColorAt(0, QColor(120, 180, 240));
        g.setColorAt(1, QColor(20, 50, 120));
        p.setBrush(g);
        p.setPen(QPen(QColor(200, 220, 255), 2));
        p.drawEllipse(c, 80, 80);
        p.setBrush(QColor(70, 150, 70));
        p.setPen(Qt::NoPen);
        // Both patches of land must stay within the radius of 80, since nothing clips them to the
        // disc.
        p.drawEllipse(c + QPointF(-25, -20), 30, 22);
        p.drawEllipse(c + QPointF(30, 25), 24, 30);
    }
    // Dimmed towards the bottom and the edges, where the tiles and the spell list stand.
    QLinearGradient dim(QPointF(0, 0), QPointF(0, height));
    dim.setColorAt(0, QColor(0, 0, 0, 60));
    dim.setColorAt(0.8, QColor(0, 0, 0, 110));
    dim.setColorAt(1, QColor(0, 0, 0, 150));
    // Lies over all that was drawn so far; the border comes later and keeps its full colour.
    p.fillRect(QRectF(0, 0, width, height), dim);
    p.setPen(QPen(QColor(30, 26, 20), 2));
    p.setBrush(Qt::NoBrush);
    // Inset by 1 because the pen is 2 wide and centred on the line, so the border fills exactly
    // the two outermost pixels.
    p.drawRect(QRectF(1, 1, width - 2, height - 2));
    return image;
}

// Kinds are compared exactly, including case, and an unknown one gets the desert dune rather than
// an error.
QImage WalkMark(std::string_view kind, int width, int height, bool lit) {
    QImage image = NewPicture(width, height, lit ? QColor(70, 64, 44) : QColor(44, 42, 36));
    QPainter p(&image);
    Smooth(p);
    const QColor ink = lit ? QColor(255, 240, 180) : QColor(150, 144, 128);
    const double w = width, h = height;
    p.setPen(QPen(ink, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    if (kind == "water") {
        for (int i = 0; i < 2; ++i) {
            QPainterPath wave;
            const double y = h * (0.4 + 0.3 * i);
            wave.moveTo(1, y);
            wave.quadTo(w * 0.25, y - 2.5, w * 0.5, y);
            wave.quadTo(w * 0.75, y + 2.5, w - 1, y);
            p.drawPath(wave);
        }
    } else if (kind == "mountain") {
        p.setBrush(ink);
        QPainterPath m;
        m.moveTo(0.5, h - 1);
        m.lineTo(w * 0.45, 1.5);
        m.lineTo(w - 0.5, h - 1);
        m.closeSubpath();
        p.drawPath(m);
    } else if (kind == "swamp") {
        // The stalks start at 0.25, 0.5 and 0.75 of the width and end at 0.2, 0.5 and 0.8, so they
        // fan out slightly.
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(w * (0.25 + 0.25 * i), h - 1), QPointF(w * (0.2 + 0.3 * i), h * 0.2));
    } else if (kind == "fire") {
        p.setBrush(lit ? QColor(255, 150, 40) : ink);
        QPainterPath f;
        f.moveTo(w / 2, 0.5);
        f.quadTo(w, h * 0.6, w / 2, h - 0.5);
        f.quadTo(0, h * 0.6, w / 2, 0.5);
        p.drawPath(f);
    } else if (kind == "flying") {
        // The path is left open: Qt closes it for the fill, but the outline has no line along that
        // last side. The same goes for the dune.
        QPainterPath wing;
        wing.moveTo(0.5, h * 0.7);
        wing.quadTo(w * 0.3, h * 0.1, w - 0.5, h * 0.25);
        wing.quadTo(w * 0.55, h * 0.45, w * 0.5, h * 0.75);
        p.setBrush(ink);
        p.drawPath(wing);
    } else { // desert
        QPainterPath dune;
        dune.moveTo(0.5, h * 0.8);
        dune.quadTo(w * 0.4, h * 0.1, w - 0.5, h * 0.8);
        p.setBrush(lit ? QColor(230, 200, 120) : ink);
        p.drawPath(dune);
    }
    return image;
}

} // namespace assetgen::art
