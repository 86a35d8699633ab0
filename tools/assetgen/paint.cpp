/*
 * Supplies the shared brushwork of the drawings: repeatable noise, colour arithmetic, the mana and
 * house tables, symbols, captions, panels and weapons. Colours go through Shade and Mix, and
 * NotKey guards outlines that may lie on a keyed background, since Cutout turns pure black pixels
 * clear. Hash drives both Unit, which places Panel's mottle, and Grain, so a seed gives the same
 * result on each run. The drawing routines restore the painter they borrow, while Smooth by itself
 * leaves its hints set. Grain changes the image it is given; Cutout returns a changed copy.
 */
#include "tools/assetgen/paint.h"

#include <QFont>
#include <QFontMetricsF>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>

namespace assetgen::art {

// A size of zero or less becomes one pixel, because a QImage without pixels is null and no painter
// can begin on it. Left at the default fill, whatever a drawing does not touch stays the key.
QImage NewPicture(int width, int height, QColor fill) {
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

void Smooth(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

// Each value is folded in and scrambled in turn, so the order of the arguments matters: (1, 2) and
// (2, 1) are different inputs. Unsigned 32-bit arithmetic wraps by definition, which keeps the
// result equal across platforms. Changing a constant here changes the grain and mottle of the
// pictures that use them.
uint32_t Hash(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h = 2166136261u;
    for (uint32_t v : {a, b, c}) {
        h ^= v + 0x9E3779B9u + (h << 6) + (h >> 2);
        h *= 16777619u;
        h ^= h >> 15;
        h *= 0x2C1B3C6Du;
        h ^= h >> 12;
    }
    return h;
}

double Unit(uint32_t a, uint32_t b, uint32_t c) {
    // Takes the low 24 bits over 2 to the 24th, which a double holds exactly. The largest result
    // is 16777215 / 16777216, so 1 itself is never reached.
    return (Hash(a, b, c) & 0xFFFFFF) / double(0x1000000);
}

QColor Shade(QColor c, double amount) {
    const double t = std::clamp(std::abs(amount), 0.0, 1.0);
    return amount >= 0 ? Mix(c, QColor(255, 255, 255), t) : Mix(c, QColor(0, 0, 0), t);
}

// A share outside 0..1 is clamped, so the result stays between the two colours. The alpha of both
// inputs is dropped and the result is opaque.
QColor Mix(QColor a, QColor b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto ch = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return QColor(ch(a.red(), b.red()), ch(a.green(), b.green()), ch(a.blue(), b.blue()));
}

// All three channels must be below 16 for the lift: (15, 15, 15) becomes kInk, while (16, 0, 0) is
// returned as it is.
QColor NotKey(QColor c) {
    // A 5-bit channel keeps nothing below 8: such a colour would turn into the key in a 16-bit picture.
    if (c.red() < 16 && c.green() < 16 && c.blue() < 16)
        return kInk;
    return c;
}

// Exactly six hex digits of either case, without a prefix: "#FF8000" has seven characters and
// gives the fallback, as does a single bad digit.
QColor FromHex(std::string_view rrggbb, QColor fallback) {
    if (rrggbb.size() != 6)
        return fallback;
    unsigned value = 0;
    for (char ch : rrggbb) {
        // Each digit pushes the earlier ones up four bits, so "FF8000" ends as 0xFF8000 and splits
        // into red 255, green 128 and blue 0.
        value <<= 4;
        if (ch >= '0' && ch <= '9')
            value |= static_cast<unsigned>(ch - '0');
        else if (ch >= 'A' && ch <= 'F')
            value |= static_cast<unsigned>(ch - 'A' + 10);
        else if (ch >= 'a' && ch <= 'f')
            value |= static_cast<unsigned>(ch - 'a' + 10);
        else
            return fallback;
    }
    return QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

// Splits at any run of whitespace, so doubled or trailing spaces yield no empty words and a blank
// label yields an empty list.
std::vector<std::string> Words(const std::string& label) {
    std::vector<std::string> words;
    std::stringstream s(label);
    std::string w;
    while (s >> w)
        words.push_back(w);
    return words;
}

// Compares whole words and their case: "red" is not found in a list holding only "Red" or
// "redder".
bool HasWord(const std::vector<std::string>& words, std::string_view word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// The corners are the middles of the rectangle's four sides, so neighbouring squares' diamonds can
// meet along their edges.
QPainterPath Diamond(const QRectF& r) {
    QPainterPath path;
    path.moveTo(r.center().x(), r.top());
    path.lineTo(r.right(), r.center().y());
    path.lineTo(r.center().x(), r.bottom());
    path.lineTo(r.left(), r.center().y());
    path.closeSubpath();
    return path;
}

namespace {

// Slot 0 is a filler so that the index equals the mana position; ManaPosition and ManaKeyword both
// rely on this order.
constexpr std::array<const char*, 7> kManaKeywords = {"",        "order", "strife", "clarity",
                                                      "mystery", "will",  "world"};

// One row answers for a house under either of its names, with its colour and the two mana kinds
// that belong to it.
struct SHouse {
    const char* house;
    const char* nation;
    QColor colour;
    int first, second; // mana positions
};

// The index is the house position used by the lookups below, so moving a row renumbers the houses.
// Row 0 stands for no house and lends its colour to positions out of range.
const std::array<SHouse, 13>& Houses() {
    static const std::array<SHouse, 13> houses = {{
        {"", "None", QColor(150, 140, 120), 0, 0},
        {"Making", "Dwarf", QColor(196, 128, 56), 1, 5},
        {"Life", "Elf", QColor(72, 176, 72), 3, 6},
        {"Hope", "Vision", QColor(110, 180, 232), 3, 1},
        {"Nature", "Satyr", QColor(118, 140, 44), 6, 1},
        {"Justice", "Gargoyle", QColor(168, 168, 204), 1, 4},
        {"Body", "Cyclops", QColor(204, 112, 128), 6, 4},
        {"Unmaking", "Misfit", QColor(214, 100, 28), 2, 6},
        {"Death", "Keeper", QColor(120, 120, 108), 4, 5},
        {"Despair", "Shadow", QColor(112, 64, 168), 4, 2},
        {"Abomination", "Imp", QColor(160, 176, 48), 5, 2},
        {"War", "Human", QColor(196, 36, 36), 2, 3},
        {"Mind", "Djinn", QColor(40, 164, 168), 5, 3},
    }};
    return houses;
}

} // namespace

// The match is exact and case-sensitive. The search starts at 1 to pass over the filler slot, and
// an unknown keyword falls through to 0.
int ManaPosition(std::string_view keyword) {
    for (int i = 1; i < 7; ++i)
        if (keyword == kManaKeywords[static_cast<size_t>(i)])
            return i;
    return 0;
}

const char* ManaKeyword(int position) {
    return position >= 1 && position <= 6 ? kManaKeywords[static_cast<size_t>(position)] : "";
}

QColor ManaColour(int position) {
    switch (position) {
    case 1:
        return QColor(236, 228, 196); // order: ivory
    case 2:
        return QColor(212, 52, 36); // strife: red
    case 3:
        return QColor(236, 200, 48); // clarity: yellow, "the yellow circle" of the tutorial
    case 4:
        return QColor(132, 80, 196); // mystery: violet
    case 5:
        return QColor(64, 168, 232); // will: sky blue
    case 6:
        return QColor(64, 164, 64); // world: green
    default:
        return QColor(128, 128, 128);
    }
}

// The symbol is centred in the box and sized by its shorter side, so an oblong box does not
// stretch it. An unknown position still draws a small grey circle.
void DrawManaSymbol(QPainter& p, int position, const QRectF& box, bool disc) {
    p.save();
    Smooth(p);
    const QColor colour = ManaColour(position);
    const QPointF c = box.center();
    const double r = std::min(box.width(), box.height()) / 2.0;
    if (disc) {
        QRadialGradient g(c - QPointF(r * 0.3, r * 0.3), r * 1.3);
        g.setColorAt(0, Shade(colour, -0.45));
        g.setColorAt(1, Shade(colour, -0.8));
        p.setBrush(g);
        p.setPen(QPen(Shade(colour, 0.35), std::max(1.0, r / 7)));
        p.drawEllipse(c, r - 0.5, r - 0.5);
    }
    // On a disc the symbol shrinks to leave the rim visible: a 20 by 20 box gives r = 10 and s =
    // 7.2, against s = 10 without the disc.
    const double s = disc ? r * 0.72 : r;
    const QColor fill = disc ? Shade(colour, 0.15) : colour;
    // Without a disc the outline may lie straight on the key, so it goes through NotKey; on a disc
    // it is a shade of the mana colour.
    const QColor edge = disc ? Shade(colour, -0.6) : NotKey(Shade(colour, -0.65));
    p.setPen(QPen(edge, std::max(0.8, s / 9), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    QPainterPath path;
    switch (position) {
    case 1: { // order: a square standing on its edge, crossed
        path.addRect(QRectF(c.x() - s * 0.75, c.y() - s * 0.75, s * 1.5, s * 1.5));
        p.drawPath(path);
        p.drawLine(QPointF(c.x(), c.y() - s * 0.75), QPointF(c.x(), c.y() + s * 0.75));
        p.drawLine(QPointF(c.x() - s * 0.75, c.y()), QPointF(c.x() + s * 0.75, c.y()));
        break;
    }
    case 2: { // strife: a flame
        path.moveTo(c.x(), c.y() - s);
        path.cubicTo(c.x() + s * 0.35, c.y() - s * 0.45, c.x() + s * 0.95, c.y() - s * 0.1, c.x() + s * 0.7,
                     c.y() + s * 0.45);
        path.cubicTo(c.x() + s * 0.55, c.y() + s * 0.9, c.x() - s * 0.55, c.y() + s * 0.9, c.x() - s * 0.7,
                     c.y() + s * 0.45);
        path.cubicTo(c.x() - s * 0.9, c.y() - s * 0.05, c.x() - s * 0.35, c.y() - s * 0.2, c.x() - s * 0.2,
                     c.y() - s * 0.55);
        path.cubicTo(c.x() - s * 0.05, c.y() - s * 0.25, c.x() + s * 0.05, c.y() - s * 0.6, c.x(), c.y() - s);
        p.drawPath(path);
        break;
    }
    case 3: { // clarity: a circle
        path.addEllipse(c, s * 0.8, s * 0.8);
        p.drawPath(path);
        break;
    }
    case 4: { // mystery: a crescent
        QPainterPath outer, inner;
        outer.addEllipse(c, s * 0.92, s * 0.92);
        // The circle taken away is smaller and shifted up and to the right, which leaves the
        // crescent's body at the lower left.
        inner.addEllipse(QPointF(c.x() + s * 0.45, c.y() - s * 0.22), s * 0.78, s * 0.78);
        p.drawPath(outer.subtracted(inner));
        break;
    }
    case 5: { // will: a star of eight rays round its core
        const int rays = 8;
        for (int i = 0; i < rays * 2; ++i) {
            // Sixteen points, 22.5 degrees apart, starting straight up. Even ones lie at the full
            // radius and odd ones at 0.55 of it, which makes the eight rays.
            const double a = M_PI * i / rays - M_PI / 2;
            const double rr = i % 2 == 0 ? s : s * 0.55;
            const QPointF q(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
            if (i == 0)
                path.moveTo(q);
            else
                path.lineTo(q);
        }
        path.closeSubpath();
        p.drawPath(path);
        p.drawEllipse(c, s * 0.38, s * 0.38);
        break;
    }
    case 6: { // world: a leaf with its vein
        path.moveTo(c.x() - s * 0.8, c.y() + s * 0.8);
        path.cubicTo(c.x() - s * 0.9, c.y() - s * 0.5, c.x() + s * 0.1, c.y() - s * 0.95, c.x() + s * 0.85,
                     c.y() - s * 0.85);
        path.cubicTo(c.x() + s * 0.95, c.y() - s * 0.1, c.x() + s * 0.5, c.y() + s * 0.9, c.x() - s * 0.8,
                     c.y() + s * 0.8);
        p.drawPath(path);
        p.drawLine(QPointF(c.x() - s * 0.8, c.y() + s * 0.8), QPointF(c.x() + s * 0.45, c.y() - s * 0.45));
        break;
    }
    default:
        p.drawEllipse(c, s * 0.5, s * 0.5);
        break;
    }
    p.restore();
}

// Searches both name columns, so "Making" and "Dwarf" both give 1. Row 0 is skipped, so its "None"
// gives 0 like any unknown name.
int HousePosition(std::string_view houseOrNation) {
    for (int i = 1; i < 13; ++i)
        if (houseOrNation == Houses()[static_cast<size_t>(i)].house ||
            houseOrNation == Houses()[static_cast<size_t>(i)].nation)
            return i;
    return 0;
}

const char* HouseName(int position) {
    return position >= 0 && position < 13 ? Houses()[static_cast<size_t>(position)].house : "";
}

const char* NationName(int position) {
    return position >= 0 && position < 13 ? Houses()[static_cast<size_t>(position)].nation : "None";
}

QColor HouseColour(int position) {
    return position >= 0 && position < 13 ? Houses()[static_cast<size_t>(position)].colour
                                          : Houses()[0].colour;
}

// The guard returns zeros for no house as well as for positions out of range. Position 1 gives {1,
// 5}, order and will.
std::pair<int, int> HouseManaPair(int position) {
    if (position < 1 || position > 12)
        return {0, 0};
    const SHouse& h = Houses()[static_cast<size_t>(position)];
    return {h.first, h.second};
}

namespace {

// Sized in pixels, not points, so the display's resolution does not change the captions. Sizes
// below 6 are raised to 6.
QFont CaptionFont(int pixels, bool bold) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(std::max(6, pixels));
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

} // namespace

int FitText(QPainter& p, const QRectF& box, const std::string& text, int maxPixels, QColor colour, bool bold,
            int flags) {
    const QString s = QString::fromStdString(text);
    int pixels = maxPixels;
    // Tries each size downwards and stops at the first that fits. Size 6 is the floor and is not
    // measured: text too long even for it is still drawn at 6 and may run past the box.
    for (; pixels > 6; --pixels) {
        const QFontMetricsF m(CaptionFont(pixels, bold));
        // Measured with the same font, flags and word wrap as the drawing below; if the two
        // differed, a size that passed here could overflow when drawn.
        const QRectF need = m.boundingRect(box, flags | Qt::TextWordWrap, s);
        if (need.width() <= box.width() + 0.5 && need.height() <= box.height() + 0.5)
            break;
    }
    p.save();
    p.setFont(CaptionFont(pixels, bold));
    p.setPen(colour);
    p.drawText(box, flags | Qt::TextWordWrap, s);
    p.restore();
    return pixels;
}

// Neither shrinks nor wraps the text unless the caller's flags ask for wrapping, so the size must
// suit the box already.
void HaloText(QPainter& p, const QRectF& box, const std::string& text, int pixels, QColor colour, int flags) {
    const QString s = QString::fromStdString(text);
    p.save();
    p.setFont(CaptionFont(pixels, true));
    p.setPen(kInk);
    // Five copies in ink, each shifted by a pixel, form the halo, and the coloured text must come
    // last to lie on top. Ink is used because pure black would be cut out of a keyed picture.
    for (const QPointF d : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1), QPointF(1, 1)})
        p.drawText(box.translated(d), flags, s);
    p.setPen(colour);
    p.drawText(box, flags, s);
    p.restore();
}

void Panel(QPainter& p, const QRectF& r, QColor colour, uint32_t seed, bool sunken) {
    p.save();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, Shade(colour, sunken ? -0.25 : 0.12));
    g.setColorAt(1, Shade(colour, sunken ? 0.05 : -0.3));
    p.fillRect(r, g);
    // A soft mottle, lighter and darker, as of worn wood or stone.
    p.setRenderHint(QPainter::Antialiasing, true);
    // Blots are centred inside the panel but often reach beyond it. The clip holds them in, and
    // intersecting keeps a clip the caller has already set.
    p.setClipRect(r, Qt::IntersectClip);
    p.setPen(Qt::NoPen);
    for (uint32_t i = 0; i < 6; ++i) {
        // The last argument of Unit separates the draws, so the two coordinates and the radius of
        // one blot are independent of each other.
        const QPointF c(r.left() + Unit(seed, i, 1) * r.width(), r.top() + Unit(seed, i, 2) * r.height());
        const double radius = std::max(r.width(), r.height()) * (0.15 + 0.25 * Unit(seed, i, 3));
        QRadialGradient blot(c, radius);
        const QColor tint = i % 2 ? QColor(255, 255, 255, 14) : QColor(0, 0, 0, 18);
        blot.setColorAt(0, tint);
        // Fades to the same tint at zero alpha, so the blot has no visible rim and does not shift
        // in hue on the way out.
        blot.setColorAt(1, QColor(tint.red(), tint.green(), tint.blue(), 0));
        p.setBrush(blot);
        p.drawEllipse(c, radius, radius);
    }
    // Smoothing goes off for the bevel so that its lines stay crisp instead of spreading over two
    // pixels.
    p.setRenderHint(QPainter::Antialiasing, false);
    // For a sunken panel the two swap roles: the top and left edges get the darker shade and the
    // bottom and right the lighter.
    const QColor light = Shade(colour, sunken ? -0.45 : 0.4), dark = Shade(colour, sunken ? 0.3 : -0.55);
    const QRect e = r.toAlignedRect().adjusted(0, 0, -1, -1);
    p.setPen(light);
    p.drawLine(e.topLeft(), e.topRight());
    p.drawLine(e.topLeft(), e.bottomLeft());
    p.setPen(dark);
    p.drawLine(e.bottomLeft(), e.bottomRight());
    p.drawLine(e.topRight(), e.bottomRight());
    p.restore();
}

QImage Cutout(const QImage& keyed) {
    // The conversion makes a copy with an alpha channel, so the keyed picture itself stays
    // unchanged.
    QImage cut = keyed.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < cut.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(cut.scanLine(y));
        for (int x = 0; x < cut.width(); ++x)
            if ((line[x] & 0xFFFFFF) == 0)
                line[x] = 0;
    }
    return cut;
}

// The image must have 32-bit pixels, as NewPicture makes them, because the rows are read as QRgb.
// A rectangle partly outside the image is cut to it, and one wholly outside does nothing.
void Grain(QImage& image, const QRect& r, uint32_t seed, double strength) {
    const QRect area = r.intersected(image.rect());
    const int amount = static_cast<int>(strength * 40);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb px = line[x];
            if ((px & 0xFFFFFF) == 0)
                continue; // the key stays the key
            // The remainder covers 0 to twice the amount, and subtracting the amount centres it:
            // strength 0.5 gives an amount of 20 and shifts from -20 to 20. One shift serves all
            // three channels, so the grain varies brightness.
            const int d = static_cast<int>(Hash(seed, static_cast<uint32_t>(x), static_cast<uint32_t>(y)) %
                                           static_cast<uint32_t>(2 * amount + 1)) -
                          amount;
            auto ch = [d](int v) { return std::clamp(v + d, 0, 255); };
            int red = ch(qRed(px)), green = ch(qGreen(px)), blue = ch(qBlue(px));
            // Darkening must not create new key pixels: (20, 18, 17) shifted by -5 would be (15,
            // 13, 12) and becomes (16, 16, 16) instead.
            if (red < 16 && green < 16 && blue < 16)
                red = green = blue = 16;
            line[x] = qRgb(red, green, blue);
        }
    }
}

} // namespace assetgen::art

namespace assetgen::art {

void DrawSword(QPainter& p, const QRectF& box, QColor blade) {
    p.save();
    Smooth(p);
    const double s = std::min(box.width(), box.height());
    p.translate(box.center());
    p.rotate(45);
    // From here on the shape is given in units of a twentieth of the box's shorter side, around
    // its centre, and pen widths scale too: in a 40 pixel box a 0.8 pen is 1.6 pixels wide.
    p.scale(s / 20.0, s / 20.0);
    // Blade from the guard up to the point, the grip and pommel below.
    QPainterPath b;
    b.moveTo(-1.5, 3);
    b.lineTo(-1.5, -7);
    b.lineTo(0, -10);
    b.lineTo(1.5, -7);
    b.lineTo(1.5, 3);
    b.closeSubpath();
    p.setPen(QPen(NotKey(Shade(blade, -0.7)), 0.8));
    p.setBrush(blade);
    p.drawPath(b);
    p.setPen(QPen(Shade(blade, -0.3), 0.5));
    p.drawLine(QPointF(0, 2), QPointF(0, -8));
    p.setPen(QPen(QColor(60, 40, 20), 0.8));
    p.setBrush(QColor(212, 170, 60));
    p.drawRect(QRectF(-4.5, 3, 9, 2));
    p.setBrush(QColor(110, 70, 36));
    p.drawRect(QRectF(-1, 5, 2, 4));
    p.setBrush(QColor(212, 170, 60));
    // The pommel reaches 11.3 units down, past the 10 of the upright box, but the turn by 45
    // degrees lays it along the diagonal, where there is room.
    p.drawEllipse(QPointF(0, 9.8), 1.5, 1.5);
    p.restore();
}

void DrawBow(QPainter& p, const QRectF& box, QColor wood) {
    p.save();
    Smooth(p);
    const double s = std::min(box.width(), box.height());
    p.translate(box.center());
    p.scale(s / 20.0, s / 20.0);
    // The bow's curve on the left, its string and an arrow across.
    QPainterPath bow;
    bow.moveTo(2, -9);
    bow.cubicTo(-8, -6, -8, 6, 2, 9);
    p.setBrush(Qt::NoBrush);
    // The curve is stroked twice, dark at 3.2 and then wood at 2.0, which leaves a dark border of
    // 0.6 on each side. The wide stroke has to come first.
    p.setPen(QPen(NotKey(Shade(wood, -0.6)), 3.2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(bow);
    p.setPen(QPen(wood, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(bow);
    p.setPen(QPen(QColor(236, 232, 220), 0.7));
    p.drawLine(QPointF(2, -9), QPointF(2, 9));
    p.setPen(QPen(QColor(90, 70, 50), 1.0));
    p.drawLine(QPointF(-6, 0), QPointF(8, 0));
    QPainterPath head;
    // The tip at 10 touches the right edge of a square box, and the shaft ends at 8, hidden under
    // the head that is painted after it.
    head.moveTo(10, 0);
    head.lineTo(7, -2);
    head.lineTo(7, 2);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(210, 214, 222));
    p.drawPath(head);
    p.setBrush(QColor(220, 60, 50));
    p.drawRect(QRectF(-7, -1.6, 2.5, 3.2));
    p.restore();
}

} // namespace assetgen::art
