/*
 * Draws keeps, towns, colonies, their panes and the mana buttons with QPainter, from fixed
 * coordinates tied to a picture's foot or its middle. KeepPicture and PaintTown build the scenes
 * out of small painters such as RoundTower, Wall, House and Hut, working from the back to the
 * front because later shapes cover earlier ones. Pictures meant for laying over others stand on
 * black and pass through CleanKey once their painter has ended. DrawStructurePane and DrawPlace
 * then set those pictures in framed scenes. KeepOwnerPicture and InKeepShape work on the finished
 * pixels of a keep instead of drawing.
 */
#include "tools/assetgen/buildings.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

#include "tools/assetgen/paint.h"

namespace assetgen::art {

// Sets near-black pixels to exact black, so that a later test for the key can compare with zero.
// All three channels must be below 8: (7, 7, 7) becomes black while (8, 0, 0) stays. Rows are read
// as QRgb, so the image must hold 32 bits a pixel.
void CleanKey(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qRed(line[x]) < 8 && qGreen(line[x]) < 8 && qBlue(line[x]) < 8)
                line[x] = qRgb(0, 0, 0);
    }
}

namespace {

const QColor kStone(196, 188, 170);
const QColor kStoneDark(128, 120, 108);
const QColor kWindow(44, 34, 30);

// The five footprint squares (centre, NE, NW, SE, SW) of a keep picture of the given height.
QRectF KeepTile(int part, int height) {
    // Offsets of each square's bounding box from the picture's foot. At height 130 the centre
    // square covers x 40 to 120 and y 70 to 110, and the two front squares end exactly at row 130.
    static const QPointF tops[] = {{40, -60}, {80, -80}, {0, -80}, {80, -40}, {0, -40}};
    return QRectF(tops[part].x(), tops[part].y() + height, 80, 40);
}

// Flagstones on a diamond: a pale paving with the joints of its stones.
void Paving(QImage& image, const QRectF& tile, QColor tint) {
    // Goes through the tile's bounding box pixel by pixel. The checks against the image's size
    // come before each access, because a tile may reach past a picture smaller than the keep's
    // footprint.
    for (int y = static_cast<int>(tile.top()); y < static_cast<int>(tile.bottom()); ++y) {
        if (y < 0 || y >= image.height())
            continue;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = static_cast<int>(tile.left()); x < static_cast<int>(tile.right()); ++x) {
            if (x < 0 || x >= image.width())
                continue;
            // Position inside the box from 0 to 1, taken at the pixel's centre by the added 0.5,
            // so the diamond comes out symmetrical.
            const double a = (x + 0.5 - tile.left()) / tile.width(),
                         d = (y + 0.5 - tile.top()) / tile.height();
            // Distance from the middle in diamond measure: 0 at the centre and 1 along the four
            // sides. At a = 0.5, d = 0.9 it is 0.8, which is inside; at a = 0.9, d = 0.9 it is
            // 1.6, which is skipped.
            const double dist = std::abs(a - 0.5) * 2 + std::abs(d - 0.5) * 2;
            if (dist > 1.0)
                continue;
            // Stones in rows along the square's sides.
            const double u = (a + d) * 5, v = (d - a) * 5 + 10;
            // A joint runs where u or v comes within 0.06 of a whole number. Rows with an odd
            // floor(u) shift v by half a stone, which staggers the cross joints as in brickwork.
            const bool joint = std::abs(u - std::round(u)) < 0.06 ||
                               std::abs(v + (static_cast<int>(std::floor(u)) % 2) * 0.5 -
                                        std::round(v + (static_cast<int>(std::floor(u)) % 2) * 0.5)) < 0.06;
            QColor c = Mix(QColor(170, 164, 150), tint, 0.18);
            // The stone's own row and column go into Unit, so the shade changes from stone to
            // stone and not from pixel to pixel. Inside the diamond v runs from 7.5 to 12.5,
            // thanks to the added 10, so the conversion to unsigned never meets a negative number.
            c = Shade(
                c,
                (Unit(7, static_cast<uint32_t>(std::floor(u)), static_cast<uint32_t>(std::floor(v))) - 0.5) *
                    0.12);
            if (joint)
                c = Shade(c, -0.3);
            // A darker rim sets neighbouring squares apart. It comes on top of the joint's shade
            // where both apply.
            if (dist > 0.94)
                c = Shade(c, -0.35);
            line[x] = NotKey(c).rgb();
        }
    }
}

// A round tower on its foot, with a pointed roof in the colour.
void RoundTower(QPainter& p, QPointF foot, double width, double height, QColor roof) {
    // The foot is the middle of the base, and every part is placed from it. The gradient runs only
    // across the width, so the left side is lit and the right side lies in shade at all heights.
    const double r = width / 2;
    QLinearGradient g(foot.x() - r, 0, foot.x() + r, 0);
    g.setColorAt(0, Shade(kStone, 0.15));
    g.setColorAt(0.6, kStone);
    g.setColorAt(1, kStoneDark);
    p.setPen(QPen(QColor(70, 64, 58), 0.9));
    p.setBrush(g);
    QPainterPath body;
    body.moveTo(foot.x() - r, foot.y() - height);
    body.lineTo(foot.x() - r, foot.y());
    // The half turn from 180 degrees goes through the bottom of the ellipse, so the base bulges
    // towards the viewer. For a width of 16 it reaches 4 units below the foot.
    body.arcTo(QRectF(foot.x() - r, foot.y() - r * 0.5, width, r), 180, 180);
    body.lineTo(foot.x() + r, foot.y() - height);
    body.closeSubpath();
    p.drawPath(body);
    // Slit window.
    p.setPen(Qt::NoPen);
    p.setBrush(kWindow);
    p.drawRect(QRectF(foot.x() - 1, foot.y() - height * 0.6, 2, height * 0.22));
    // Roof.
    QPainterPath cone;
    // The eaves stand out 2 units on either side, and the curve back along the lower edge makes
    // the roof look round. A tower 16 wide and 34 high has its tip 34 + 17.6 = 51.6 above the
    // foot.
    cone.moveTo(foot.x() - r - 2, foot.y() - height);
    cone.lineTo(foot.x(), foot.y() - height - width * 1.1);
    cone.lineTo(foot.x() + r + 2, foot.y() - height);
    cone.quadTo(foot.x(), foot.y() - height + r * 0.5, foot.x() - r - 2, foot.y() - height);
    QLinearGradient rg(foot.x() - r, 0, foot.x() + r, 0);
    rg.setColorAt(0, Shade(roof, 0.2));
    rg.setColorAt(1, Shade(roof, -0.35));
    p.setPen(QPen(NotKey(Shade(roof, -0.6)), 0.9));
    p.setBrush(rg);
    p.drawPath(cone);
}

// A straight wall between two feet, with battlements.
void Wall(QPainter& p, QPointF a, QPointF b, double height, bool front) {
    // a and b are the two ends at ground level. The wall is a parallelogram, so it can follow a
    // slanting side of the keep and still have upright ends.
    QPainterPath w;
    w.moveTo(a);
    w.lineTo(b);
    w.lineTo(b - QPointF(0, height));
    w.lineTo(a - QPointF(0, height));
    w.closeSubpath();
    p.setPen(QPen(QColor(70, 64, 58), 0.9));
    p.setBrush(front ? kStone : Shade(kStone, -0.12));
    p.drawPath(w);
    // The top is cut into divisions of about 6 units, and the loop fills every second one. A wall
    // 80 long gives 13 divisions and 7 merlons. Below 6 units there are none, so the division by
    // merlons isn't reached.
    const int merlons = static_cast<int>(std::hypot(b.x() - a.x(), b.y() - a.y()) / 6);
    for (int i = 0; i < merlons; i += 2) {
        const double t0 = (i + 0.5) / merlons, t1 = (i + 1.5) / merlons;
        const QPointF p0 = a + (b - a) * t0 - QPointF(0, height), p1 = a + (b - a) * t1 - QPointF(0, height);
        QPainterPath m;
        m.moveTo(p0);
        m.lineTo(p1);
        m.lineTo(p1 - QPointF(0, 3));
        m.lineTo(p0 - QPointF(0, 3));
        m.closeSubpath();
        p.drawPath(m);
    }
}

// The cloth flies to the right from the top of the pole. size stretches the cloth alone, to 15 by
// 8 units at 1.0, while height sets the length of the pole.
void Flag(QPainter& p, QPointF pole, double height, QColor colour, double size = 1.0) {
    p.setPen(QPen(QColor(70, 56, 40), 1.2));
    p.drawLine(pole, pole - QPointF(0, height));
    QPainterPath f;
    const QPointF top = pole - QPointF(0, height);
    f.moveTo(top);
    f.cubicTo(top + QPointF(6 * size, -2 * size), top + QPointF(10 * size, 3 * size),
              top + QPointF(15 * size, 1 * size));
    f.lineTo(top + QPointF(15 * size, 9 * size));
    f.cubicTo(top + QPointF(10 * size, 11 * size), top + QPointF(6 * size, 6 * size),
              top + QPointF(0, 8 * size));
    f.closeSubpath();
    p.setPen(QPen(NotKey(Shade(colour, -0.6)), 0.8));
    p.setBrush(colour);
    p.drawPath(f);
}

} // namespace

// The horizontal positions are fixed for a picture 160 wide. Everything is painted from the back
// to the front: back wall and towers, side walls, the keep proper, then the front wall and towers.
// Changing that order puts far parts over near ones.
QImage KeepPicture(int width, int height, QColor house) {
    QImage image = NewPicture(width, height);
    for (int part : {1, 2, 0, 3, 4})
        Paving(image, KeepTile(part, height), house);
    QPainter p(&image);
    Smooth(p);
    // The upper edge of the two back squares; at height 130 it is row 50, which puts the back
    // towers' feet at row 72 and the front ones at 110.
    const double groundTop = height - 80;
    // Corner towers on the four outer squares, back ones first; walls between them.
    const QPointF nw(40, groundTop + 22), ne(120, groundTop + 22), sw(40, groundTop + 60),
        se(120, groundTop + 60);
    Wall(p, nw, ne, 20, false);
    RoundTower(p, nw, 16, 34, house);
    RoundTower(p, ne, 16, 34, house);
    Wall(p, nw, sw, 16, false);
    Wall(p, ne, se, 16, false);
    // The keep proper on the middle square: a square tower, its battlements, a banner.
    const double kx = 80, foot = groundTop + 46, top = 24;
    // At height 130 the foot lies at row 96 and the top at 24, so the keep is 72 high. As the top
    // is fixed, a taller picture stretches the keep instead of moving it.
    const double half = 24;
    QLinearGradient g(kx - half, 0, kx + half, 0);
    g.setColorAt(0, Shade(kStone, 0.2));
    g.setColorAt(0.5, kStone);
    g.setColorAt(1, kStoneDark);
    p.setPen(QPen(QColor(70, 64, 58), 1.0));
    p.setBrush(g);
    p.drawRect(QRectF(kx - half, top, 2 * half, foot - top));
    // Six merlons 5 wide at a pitch of 8.6 end at 5 * 8.6 + 5 = 48, exactly the keep's breadth of
    // 2 * half.
    for (int i = 0; i < 6; ++i)
        p.drawRect(QRectF(kx - half + i * 8.6, top - 5, 5, 5));
    // A band of the house's colour under the battlements, windows and the door.
    p.setPen(Qt::NoPen);
    p.setBrush(house);
    // Drawn half a unit inside each side, so the keep's dark outline stays visible beside the
    // band.
    p.drawRect(QRectF(kx - half + 0.5, top + 2, 2 * half - 1, 6));
    p.setBrush(kWindow);
    // Each window is 4 wide, so starting at -11 and +7 places them evenly, from 7 to 11 units on
    // either side of the middle.
    for (double wx : {kx - 11.0, kx + 7.0}) {
        QPainterPath w;
        w.addRoundedRect(QRectF(wx, top + 14, 4, 9), 2, 2);
        p.drawPath(w);
    }
    QPainterPath door;
    door.moveTo(kx - 7, foot);
    door.lineTo(kx - 7, foot - 12);
    // The arc's box has its middle at foot - 12, where the left post ends. The negative sweep goes
    // over the top, so the doorway closes as a round arch.
    door.arcTo(QRectF(kx - 7, foot - 19, 14, 14), 180, -180);
    door.lineTo(kx + 7, foot);
    door.closeSubpath();
    p.setBrush(QColor(92, 60, 36));
    p.setPen(QPen(QColor(50, 36, 24), 0.8));
    p.drawPath(door);
    Flag(p, QPointF(kx, top - 5), 14, house, 1.2);
    // The front: the lower wall with the gate, and the front towers.
    Wall(p, sw, se, 9, true);
    RoundTower(p, sw, 16, 26, house);
    RoundTower(p, se, 16, 26, house);
    // The painter has to let go of the image before CleanKey writes to its pixels directly.
    p.end();
    CleanKey(image);
    return image;
}

// Draws the same keep in two colours and keeps the pixels that differ. This works because nothing
// else in KeepPicture varies between the two calls; anything random from call to call would leak
// into the result.
QImage KeepOwnerPicture(int width, int height, QColor owner) {
    // What a keep drawn in another colour shows differently is what the colour paints.
    const QImage coloured = KeepPicture(width, height, owner);
    // The second colour must differ from the first: 255 - r can't equal r for a whole number. An
    // owner of (200, 40, 40) is compared with (55, 215, 128).
    const QImage other = KeepPicture(width, height, QColor(255 - owner.red(), 255 - owner.green(), 128));
    QImage out = NewPicture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (coloured.pixel(x, y) != other.pixel(x, y))
                out.setPixel(x, y, coloured.pixel(x, y));
    CleanKey(out);
    return out;
}

// The bounds are tested first, so any coordinates may be passed. The mask drops alpha, and what
// remains is zero just for exact black, which is why KeepPicture ends with CleanKey.
bool InKeepShape(const QImage& keep, int x, int y) {
    return x >= 0 && y >= 0 && x < keep.width() && y < keep.height() && (keep.pixel(x, y) & 0xFFFFFF) != 0;
}

namespace {

// Any other name falls through to the neutral colour. DrawTown therefore checks the name before it
// asks for the colour.
QColor OwnerColour(const std::string& owner) {
    return owner == "red" ? kRedPlayer : owner == "blue" ? kBluePlayer : kNeutralOwner;
}

// A timber house: its front and side walls, a pitched roof in the colour, a door and windows.
void House(QPainter& p, QPointF foot, double width, double height, QColor roof, bool lit) {
    // The house is seen from a corner: a is the left end of the front, b the nearest corner and c
    // the right end of the side face. With a width of 22, b lies 2.97 below the foot and c 1.98
    // above it, which gives the two faces their slant.
    const double w = width, depth = width * 0.45;
    const QColor wall(226, 214, 184), side(178, 164, 134);
    // Front face (towards the viewer's left) and side face.
    QPainterPath front, sideFace, roofFront, roofSide;
    const QPointF a = foot - QPointF(w / 2, 0), b = foot + QPointF(w * 0.1, depth * 0.3),
                  c = foot + QPointF(w / 2, -depth * 0.2);
    front.moveTo(a);
    front.lineTo(b);
    front.lineTo(b - QPointF(0, height));
    front.lineTo(a - QPointF(0, height));
    front.closeSubpath();
    sideFace.moveTo(b);
    sideFace.lineTo(c);
    sideFace.lineTo(c - QPointF(0, height));
    sideFace.lineTo(b - QPointF(0, height));
    sideFace.closeSubpath();
    p.setPen(QPen(QColor(80, 60, 40), 0.9));
    p.setBrush(wall);
    p.drawPath(front);
    p.setBrush(side);
    p.drawPath(sideFace);
    // Roof: ridge above the side face's middle.
    const QPointF ridgeA = (a + b) / 2 - QPointF(0, height + w * 0.42), ridgeB = ridgeA + (c - b);
    // The eaves stick out 2 units at the left and come 1 unit down over the wall, so no gap shows
    // between wall and roof.
    roofFront.moveTo(a - QPointF(2, height - 1));
    roofFront.lineTo(b - QPointF(0, height - 1) + QPointF(1, 1));
    roofFront.lineTo(ridgeB + QPointF(0, 0));
    roofFront.lineTo(ridgeA);
    roofFront.closeSubpath();
    // The side slope is a triangle that shares the corner at b and the end of the ridge with the
    // front slope. If one of these points moves, the other path must follow.
    roofSide.moveTo(b - QPointF(0, height - 1) + QPointF(1, 1));
    roofSide.lineTo(c - QPointF(-2, height - 1));
    roofSide.lineTo(ridgeB);
    roofSide.closeSubpath();
    p.setPen(QPen(NotKey(Shade(roof, -0.65)), 0.9));
    p.setBrush(Shade(roof, 0.1));
    p.drawPath(roofFront);
    p.setBrush(Shade(roof, -0.3));
    p.drawPath(roofSide);
    // Door and windows on the front.
    const QColor pane = lit ? QColor(255, 224, 96) : kWindow;
    p.setPen(Qt::NoPen);
    // A quarter of the front's lower edge, slant included. Door and window are measured in it, so
    // they lean with the wall: the door spans 1.4 to 2.1 of the 4 steps, the window 2.7 to 3.3.
    const QPointF step = (b - a) / 4;
    p.setBrush(QColor(110, 72, 40));
    QPolygonF door;
    const QPointF d0 = a + step * 1.4;
    door << d0 << d0 + step * 0.7 << d0 + step * 0.7 - QPointF(0, height * 0.55)
         << d0 - QPointF(0, height * 0.55);
    p.drawPolygon(door);
    p.setBrush(pane);
    const QPointF w0 = a + step * 2.7 - QPointF(0, height * 0.72);
    QPolygonF win;
    win << w0 << w0 + step * 0.6 << w0 + step * 0.6 + QPointF(0, height * 0.28)
        << w0 + QPointF(0, height * 0.28);
    p.drawPolygon(win);
    // The same on the side face, where the window runs from 35 to 65 percent of the way from b to
    // c.
    const QPointF s0 = b + (c - b) * 0.35 - QPointF(0, height * 0.72);
    QPolygonF win2;
    win2 << s0 << s0 + (c - b) * 0.3 << s0 + (c - b) * 0.3 + QPointF(0, height * 0.28)
         << s0 + QPointF(0, height * 0.28);
    p.drawPolygon(win2);
}

// A round hut with a conical thatch roof banded in the colour.
void Hut(QPainter& p, QPointF foot, double width, double height, QColor band, bool lit) {
    // Built like a tower on the middle of its base: body, door, then the roof over the top of the
    // wall, and last the band, which would vanish under the roof if drawn earlier.
    const double r = width / 2;
    QLinearGradient g(foot.x() - r, 0, foot.x() + r, 0);
    g.setColorAt(0, QColor(196, 160, 112));
    g.setColorAt(1, QColor(132, 100, 64));
    p.setPen(QPen(QColor(80, 60, 36), 0.9));
    p.setBrush(g);
    QPainterPath body;
    body.moveTo(foot.x() - r, foot.y() - height);
    body.lineTo(foot.x() - r, foot.y());
    body.arcTo(QRectF(foot.x() - r, foot.y() - r * 0.4, width, r * 0.8), 180, 180);
    body.lineTo(foot.x() + r, foot.y() - height);
    body.closeSubpath();
    p.drawPath(body);
    p.setPen(Qt::NoPen);
    p.setBrush(lit ? QColor(255, 220, 90) : kWindow);
    QPainterPath door;
    door.addRoundedRect(QRectF(foot.x() - r * 0.3, foot.y() - height * 0.75, r * 0.55, height * 0.75), 2, 2);
    p.drawPath(door);
    QPainterPath cone;
    cone.moveTo(foot.x() - r - 3, foot.y() - height + 1);
    cone.lineTo(foot.x(), foot.y() - height - width * 0.85);
    cone.lineTo(foot.x() + r + 3, foot.y() - height + 1);
    cone.closeSubpath();
    QLinearGradient rg(foot.x() - r, 0, foot.x() + r, 0);
    rg.setColorAt(0, QColor(222, 190, 110));
    rg.setColorAt(1, QColor(150, 118, 60));
    p.setPen(QPen(QColor(96, 72, 36), 0.9));
    p.setBrush(rg);
    p.drawPath(cone);
    // A band of the owner's colour round the roof.
    p.setPen(QPen(band, 2.4));
    // The band must stay inside the cone at its own height. For a hut 20 wide the roof is about
    // 7.9 to either side there, and the band reaches 6.
    p.drawLine(QPointF(foot.x() - r * 0.6, foot.y() - height - width * 0.3),
               QPointF(foot.x() + r * 0.6, foot.y() - height - width * 0.3));
}

} // namespace

namespace {

// A town or a colony of the owner's colour standing on a square of the size, painted at any scale.
void PaintTown(QPainter& p, int width, int height, QColor colour, bool lit, bool colony) {
    // The square takes the lowest 40 rows, and everything is placed from its top edge and the
    // middle of the width. A picture 90 high starts its square at row 50.
    const double tileTop = height - 40, cx = width / 2.0;
    // Painted first, so that the buildings stand on the glow.
    if (lit) {
        // A free novice waits: a golden glow on the square.
        QRadialGradient glow(QPointF(cx, tileTop + 20), 40);
        glow.setColorAt(0, QColor(255, 226, 110));
        glow.setColorAt(1, QColor(150, 110, 30));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawPath(Diamond(QRectF(8, tileTop + 4, width - 16, 32)));
    }
    if (colony) {
        // A palisade behind, two huts, a flag.
        p.setPen(QPen(QColor(92, 64, 36), 2.2, Qt::SolidLine, Qt::RoundCap));
        // Nine posts at a pitch of 6.5 reach from 26 left of the middle to 26 right of it. The
        // middle post stands at 14 below the square's top, the outer ones 8.8 higher.
        for (int i = 0; i < 9; ++i) {
            const double x = cx - 26 + i * 6.5, y = tileTop + 14 - std::abs(i - 4) * 2.2;
            p.drawLine(QPointF(x, y), QPointF(x, y - 12));
        }
        // Comes before the huts, so they cover the foot of the pole.
        Flag(p, QPointF(cx + 16, tileTop + 12), 32, colour, 1.1);
        Hut(p, QPointF(cx - 14, tileTop + 22), 20, 10, colour, lit);
        Hut(p, QPointF(cx + 10, tileTop + 28), 22, 11, colour, lit);
    } else {
        // A tower at the back with the owner's flag, three houses before it.
        p.setPen(QPen(QColor(80, 60, 40), 0.9));
        p.setBrush(QColor(200, 190, 166));
        p.drawRect(QRectF(cx - 2, tileTop - 16, 12, 30));
        p.setBrush(Shade(colour, -0.1));
        QPainterPath spire;
        spire.moveTo(cx - 4, tileTop - 16);
        spire.lineTo(cx + 4, tileTop - 34);
        spire.lineTo(cx + 12, tileTop - 16);
        spire.closeSubpath();
        p.drawPath(spire);
        // The pole begins 1 unit below the tip of the spire, so the two join.
        Flag(p, QPointF(cx + 4, tileTop - 33), 12, colour, 1.1);
        // Houses follow in the order of their feet, 18, 20 and 30, so the nearest one covers the
        // others.
        House(p, QPointF(cx - 16, tileTop + 18), 22, 12, colour, lit);
        House(p, QPointF(cx + 16, tileTop + 20), 22, 12, colour, lit);
        House(p, QPointF(cx, tileTop + 30), 24, 13, colour, lit);
    }
}

} // namespace

// Returns false and leaves out untouched when the owner is unknown; error may be null.
bool DrawTown(int width, int height, const std::string& owner, bool lit, bool colony, QImage& out,
              std::string* error) {
    if (owner != "red" && owner != "blue" && owner != "neutral") {
        if (error)
            *error = "a town's owner is red, blue or neutral, not \"" + owner + "\"";
        return false;
    }
    out = NewPicture(width, height);
    QPainter p(&out);
    Smooth(p);
    PaintTown(p, width, height, OwnerColour(owner), lit, colony);
    p.end();
    CleanKey(out);
    return true;
}

namespace {

// A frame of a slot or a target: sunken, with a soft inner shade.
void Slot(QPainter& p, const QRectF& r, QColor base) {
    Panel(p, r, Shade(base, -0.3), 11, true);
}

} // namespace

// which is checked before out is assigned, so a refused name leaves the caller's image as it was.
bool DrawStructurePane(int width, int height, const std::string& which, QColor colour, QImage& out,
                       std::string* error) {
    const bool keep = which == "keep";
    if (!keep && which != "town") {
        if (error)
            *error = "a structure pane is \"keep\" or \"town\", not \"" + which + "\"";
        return false;
    }
    out = NewPicture(width, height, colour);
    QPainter p(&out);
    Smooth(p);
    Panel(p, QRectF(0, 0, width, height), colour, keep ? 31u : 37u);
    // The picture of the place at the top, in a frame.
    const int shift = keep ? 0 : 42;
    // A town's view is 42 rows taller than a keep's, and the same shift moves the slots and
    // targets below it.
    const QRectF view(6, 24, width - 12, 200 + shift);
    // The colour changes between 0.55 and 0.56 of the height, which makes a sharp horizon instead
    // of a blend of sky and grass.
    QLinearGradient sky(view.topLeft(), view.bottomLeft());
    sky.setColorAt(0, QColor(92, 132, 190));
    sky.setColorAt(0.55, QColor(196, 214, 226));
    sky.setColorAt(0.56, QColor(104, 150, 70));
    sky.setColorAt(1, QColor(70, 118, 50));
    p.fillRect(view, sky);
    p.save();
    // The enlarged picture is placed a few rows below the frame's lower edge; the clip cuts that
    // part off.
    p.setClipRect(view);
    if (keep) {
        // Cutout comes before the scaling, because smooth scaling mixes neighbouring pixels and
        // the edges would no longer be exact black.
        const QImage big = Cutout(KeepPicture(160, 130, HouseColour(0)))
                               .scaled(220, 178, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        p.drawImage(QPointF(view.center().x() - big.width() / 2.0, view.bottom() - big.height() + 6), big);
    } else {
        QImage t;
        DrawTown(80, 90, "neutral", false, false, t, nullptr);
        const QImage big = Cutout(t).scaled(200, 225, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        p.drawImage(QPointF(view.center().x() - big.width() / 2.0, view.bottom() - big.height() + 4), big);
    }
    p.restore();
    p.setPen(QPen(Shade(colour, -0.6), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(view);
    // The novices' slots: two rows of four.
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 4; ++i)
            Slot(p, QRectF(11 + 54 * i - 1, 233 + shift + 64 * row - 1, 52, 62), colour);
    // The targets a novice is dragged onto: swordsman, archer (and for a keep the six mana kinds).
    const double ty = keep ? 372 : 414;
    // The slots end at 358 for a keep and 400 for a town, so the targets start 14 rows below them
    // in both. The second target shrinks on a narrow pane to keep 2 pixels free at the right.
    const QRectF sword(4, ty, 112, 25), bow(119, ty, std::min(112, width - 119 - 2), 25);
    for (const QRectF& r : {sword, bow})
        Slot(p, r, colour);
    DrawSword(p, QRectF(sword.left() + 4, sword.top() + 2, 21, 21));
    DrawBow(p, QRectF(bow.left() + 4, bow.top() + 2, 21, 21));
    FitText(p, sword.adjusted(28, 2, -3, -2), "Swordsman", 13, QColor(246, 236, 210), true,
            Qt::AlignVCenter | Qt::AlignLeft);
    FitText(p, bow.adjusted(28, 2, -3, -2), "Archer", 13, QColor(246, 236, 210), true,
            Qt::AlignVCenter | Qt::AlignLeft);
    // The keep's mana row: empty places, the house's two mana buttons are drawn into them. The row ends
    // at the pane's foot, which is the window's bottom edge.
    if (keep)
        for (int i = 0; i < 6; ++i)
            Slot(p, QRectF(5 + 39 * i, 409, 32, height - 409), colour);
    return true;
}

// house matters for a keep alone; towns and colonies are drawn in the neutral colour.
bool DrawPlace(int width, int height, const std::string& what, const std::string& house, QImage& out,
               std::string* error) {
    if (what != "keep" && what != "town" && what != "colony") {
        if (error)
            *error = "a place is a keep, a town or a colony, not \"" + what + "\"";
        return false;
    }
    // The scene fills the picture under a keep's top strip: the pane shows a keep's picture from 22 pixels
    // down and a town's from its top.
    const bool keep = what == "keep";
    // Position 0 stands for no house and selects the neutral colour.
    const int h = keep ? HousePosition(house) : 0;
    const QColor own = h ? HouseColour(h) : kNeutralOwner;
    out = NewPicture(width, height, QColor(40, 32, 24));
    QPainter p(&out);
    Smooth(p);
    const QRectF scene(0, keep ? 22 : 0, width, height - (keep ? 22 : 0));
    if (keep) {
        QLinearGradient top(QPointF(0, 0), QPointF(0, 22));
        top.setColorAt(0, Shade(own, -0.2));
        top.setColorAt(1, Shade(own, -0.6));
        p.fillRect(QRectF(0, 0, width, 22), top);
    }
    QLinearGradient sky(scene.topLeft(), scene.bottomLeft());
    sky.setColorAt(0, QColor(80, 120, 186));
    sky.setColorAt(0.55, QColor(200, 216, 228));
    sky.setColorAt(0.56, QColor(104, 150, 70));
    sky.setColorAt(1, QColor(56, 96, 44));
    p.fillRect(scene, sky);
    if (keep) {
        // The house's keep with its banners, on its hill.
        const QImage k = Cutout(KeepPicture(160, 130, own));
        // The keep's 160 by 130 picture gets a little margin. A scene of 330 by 280 gives a scale
        // of 2, so the keep is drawn 320 by 260 and its last 8 rows fall below the scene.
        const double scale = std::min(scene.width() / 165.0, scene.height() / 140.0);
        p.drawImage(
            QRectF(scene.center().x() - 80 * scale, scene.bottom() - 126 * scale, 160 * scale, 130 * scale),
            k);
        Flag(p, QPointF(scene.left() + 18, scene.top() + 58), 40, own, 1.4);
        Flag(p, QPointF(scene.right() - 30, scene.top() + 58), 40, own, 1.4);
    } else {
        // Painted at the scene's scale, so that it stays sharp.
        const double scale = std::min(scene.width() / 90.0, scene.height() / 100.0);
        // The shift and scale apply to the town alone. Without the restore, the frame below would
        // be enlarged and moved as well.
        p.save();
        p.translate(scene.center().x() - 40 * scale, scene.bottom() - 92 * scale);
        p.scale(scale, scale);
        PaintTown(p, 80, 90, kNeutralOwner, false, what == "colony");
        p.restore();
    }
    p.setPen(QPen(QColor(28, 22, 16), 2));
    p.setBrush(Qt::NoBrush);
    // Drawn 1 pixel inside, so the pen of width 2 isn't cut off at the picture's edge.
    p.drawRect(scene.adjusted(1, 1, -1, -1));
    return true;
}

QImage ManaButton(int width, int height, int mana, bool pressed) {
    QImage image = NewPicture(width, height, QColor(48, 40, 30));
    QPainter p(&image);
    Smooth(p);
    Panel(p, QRectF(0, 0, width, height), pressed ? Shade(ManaColour(mana), -0.35) : QColor(84, 72, 56),
          19u + static_cast<uint32_t>(mana), pressed);
    // The glow lies on the panel and under the symbol, and fades to nothing at its rim.
    if (pressed) {
        QRadialGradient glow(QPointF(width / 2.0, height / 2.0), width / 2.0);
        glow.setColorAt(0, Shade(ManaColour(mana), 0.5));
        glow.setColorAt(1, QColor(0, 0, 0, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(QRectF(2, 2, width - 4, height - 4));
    }
    // A margin of 0.14 on both sides leaves 0.72 for the symbol, which keeps it centred at any
    // size.
    DrawManaSymbol(p, mana, QRectF(width * 0.14, height * 0.14, width * 0.72, height * 0.72));
    return image;
}

} // namespace assetgen::art
