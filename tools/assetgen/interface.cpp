/*
 * Paints the interface's pictures in code: screens, cards, lamps, icons, cursors and backgrounds.
 * A request enters at DrawInterface, which finds its drawing name in Table() and hands the request
 * and the words of its label to a handler; the handler picks a variant from those words and calls
 * a painter, or fails with a message. Avatar and StateMark stand outside the table and are chosen
 * by a number. The painters keep no state between calls; they share a palette and the helpers of
 * the other assetgen headers. Where Grain or CleanKey finishes a picture, the painter has to be
 * ended first.
 */
#include "tools/assetgen/interface.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>

#include "tools/assetgen/assetgen.h"
#include "tools/assetgen/buildings.h"
#include "tools/assetgen/figures.h"
#include "tools/assetgen/ground.h"
#include "tools/assetgen/paint.h"

namespace assetgen::art {

namespace {

using Words_ = std::vector<std::string>;

// Returns false so that a handler can set its message and fail in one return statement. A null
// error is allowed and just drops the message.
bool FailInterface(std::string* error, const std::string& text) {
    if (error)
        *error = text;
    return false;
}

// Reads the optional words of a label. A word that is not there gives the fallback, by default the
// empty string, which equals none of the names the painters test for, so a short label ends in a
// painter's last branch instead of reading past the vector.
std::string W(const Words_& w, size_t i, const std::string& fallback = std::string()) {
    return i < w.size() ? w[i] : fallback;
}

// Colours shared by several pictures below; changing one alters the screen, the cards, the badges
// and the banners together.
const QColor kWood(58, 44, 32);
const QColor kGold(214, 176, 84);
const QColor kParchment(232, 220, 188);

// --- the game screen ---

// The screen behind the game: stone and wood, the mana rows with each kind's symbol, the hand's card slots,
// the panes' wells and the dark water around the board.
QImage GameScreen(int width, int height) {
    // Apart from the background gradient, everything here stands at fixed pixel positions that do
    // not scale with width and height. The content reaches to about x 794 and y 598, so a smaller
    // picture would cut it off.
    QImage image = NewPicture(width, height, QColor(40, 46, 38));
    QPainter p(&image);
    Smooth(p);
    QLinearGradient bg(QPointF(0, 0), QPointF(0, height));
    bg.setColorAt(0, QColor(54, 60, 48));
    bg.setColorAt(1, QColor(34, 38, 30));
    p.fillRect(QRectF(0, 0, width, height), bg);
    // Around the board: deep water under a night mist.
    const QRectF board(232, 162, 560, 360);
    // The radius is 560 * 0.65 = 364 pixels, while a corner of the board lies about 333 from its
    // centre. The gradient thus still changes slightly at the corners and the rectangle shows no
    // circular edge.
    QRadialGradient sea(board.center(), board.width() * 0.65);
    sea.setColorAt(0, QColor(30, 62, 84));
    sea.setColorAt(1, QColor(14, 26, 40));
    p.fillRect(board, sea);
    p.setPen(QPen(QColor(60, 96, 120, 90), 1));
    // Scatters forty wavelets, with a different first argument to Unit for x and for y so that the
    // two positions do not follow each other.
    for (int i = 0; i < 40; ++i) {
        const double x = board.left() + Unit(91, static_cast<uint32_t>(i)) * board.width();
        const double y = board.top() + Unit(92, static_cast<uint32_t>(i)) * board.height();
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. From
        // 20 degrees over 140 degrees gives the flat upper part of the ellipse, a small wave
        // crest.
        p.drawArc(QRectF(x, y, 14, 5), 20 * 16, 140 * 16);
    }
    // The mana panel: a row per kind, its symbol before the bar's trough.
    Panel(p, QRectF(2, 2, 230, 156), kWood, 5);
    // The base lines of the six mana rows. Quantities keeps the same six numbers for its cells, so
    // a change here has to be made there too.
    static const int rows[6] = {11, 37, 63, 89, 116, 142};
    // Mana kinds count from 1, since 0 means no kind wherever ManaPosition is used; hence the m -
    // 1 into the rows.
    for (int m = 1; m <= 6; ++m) {
        // For the first row y is 11: the symbol takes y 5 to 28 and the trough y 9 to 24, so both
        // are centred near the same height.
        const double y = rows[m - 1];
        DrawManaSymbol(p, m, QRectF(10, y - 6, 23, 23));
        Panel(p, QRectF(39, y - 2, 158, 15), QColor(30, 26, 22), 60u + static_cast<uint32_t>(m), true);
    }
    // The hand's five card slots.
    for (int i = 0; i < 5; ++i) {
        // Slots are 105 wide at a step of 114, which leaves 9 pixels between them. The panel grows
        // by 2 on each side, so 5 pixels of background remain. The fifth slot runs from 689 to
        // 794.
        const QRectF slot(233 + 114 * i, 6, 105, 149);
        Panel(p, slot.adjusted(-2, -2, 2, 2), QColor(40, 34, 28), 70u + static_cast<uint32_t>(i), true);
        p.setPen(QPen(QColor(90, 78, 60), 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(slot.adjusted(6, 6, -6, -6), 6, 6);
    }
    // The wells of the panes and of the chat.
    Panel(p, QRectF(4, 160, 222, 438), QColor(36, 40, 32), 81, true);
    // The frame is drawn after the sea and its wavelets, one pixel outside the board, so that its
    // line lies over their edge.
    Panel(p, QRectF(231, 526, 445, 72), QColor(34, 30, 26), 82, true);
    p.setPen(QPen(kGold, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(board.adjusted(-1, -1, 1, 1));
    // The painter is ended before Grain gets the image, so that nothing is still painting on it.
    p.end();
    Grain(image, image.rect(), 17, 0.12);
    return image;
}

// The digits' background: six light cells where the amounts are written.
QImage Quantities(int width, int height) {
    QImage image = NewPicture(width, height, kWood);
    QPainter p(&image);
    Smooth(p);
    Panel(p, QRectF(0, 0, width, height), kWood, 9);
    // Same rows as the mana panel of GameScreen, so that each cell belongs to one mana row.
    static const int rows[6] = {11, 37, 63, 89, 116, 142};
    // Each cell starts 13 above its row and is 18 high: the row at 37 gives y 24 to 42. The first
    // begins at 11 - 13 = -2, so its upper two pixel rows fall outside the picture.
    for (int y : rows)
        Panel(p, QRectF(2, y - 6 - 6 - 1, width - 4, 18), kParchment, 12u + static_cast<uint32_t>(y), true);
    return image;
}

// A mana bar: the kind's colour with its symbol along it, so a bar reads without its colour.
QImage ManaBar(int width, int height, int mana) {
    // The kind 0 stands for the empty bar and takes the early return; 1 to 6 are painted in the
    // colour of their kind.
    QImage image = NewPicture(width, height, QColor(24, 22, 20));
    QPainter p(&image);
    Smooth(p);
    if (mana == 0) {
        QLinearGradient g(QPointF(0, 0), QPointF(0, height));
        g.setColorAt(0, QColor(20, 18, 16));
        g.setColorAt(1, QColor(44, 40, 36));
        p.fillRect(QRectF(0, 0, width, height), g);
        p.setPen(QPen(QColor(70, 64, 56), 1));
        // Nine short ticks at the tenths of the width, at the bar's foot; the two ends get none.
        for (int i = 1; i < 10; ++i)
            p.drawLine(QPointF(width * i / 10.0, height - 3), QPointF(width * i / 10.0, height - 1));
        return image;
    }
    const QColor c = ManaColour(mana);
    // Light at the top, the pure colour in the middle and dark at the foot make the flat bar look
    // round.
    QLinearGradient g(QPointF(0, 0), QPointF(0, height));
    g.setColorAt(0, Shade(c, 0.35));
    g.setColorAt(0.5, c);
    g.setColorAt(1, Shade(c, -0.45));
    p.fillRect(QRectF(0, 0, width, height), g);
    // A symbol is drawn where it fits whole. In a bar of 150 by 12 a symbol is 10 wide and the
    // step is 16, so they start at 4, 20 and so on to 132; the next, at 148, would run over the
    // end and is left out. The gap between two symbols is 6 pixels at every height.
    for (double x = 4; x + height - 2 < width; x += height + 4)
        DrawManaSymbol(p, mana, QRectF(x, 1, height - 2, height - 2), false);
    return image;
}

// A digit (or '-', or nothing) in ink on the key, laid over a light cell.
QImage Digit(int width, int height, char digit, QColor ink) {
    QImage image = NewPicture(width, height);
    // A blank is a valid request: the picture is returned as NewPicture made it, nothing but the
    // key.
    if (digit == ' ' || digit == 0)
        return image;
    QPainter p(&image);
    // Smoothing is switched off here and again in the font's strategy. Smoothed edges would mix
    // the ink with the key colour and leave a fringe that is neither, visible once the digit lies
    // on its cell.
    p.setRenderHint(QPainter::TextAntialiasing, false);
    QFont f(QStringLiteral("Liberation Sans"));
    // The font is sized in pixels, not points, so that the digit follows the picture's height
    // whatever the resolution of the machine that draws it.
    f.setPixelSize(height);
    f.setBold(true);
    f.setStyleStrategy(QFont::NoAntialias);
    p.setFont(f);
    // The ink comes from the request and could be the key's own colour, in which case the digit
    // would vanish with its background; NotKey guards against that.
    p.setPen(NotKey(ink));
    p.drawText(QRectF(0, 0, width, height), Qt::AlignCenter, QString(QChar(digit)));
    return image;
}

// --- the board's rim, corners and lamps ---

// The pieces of the board's rim, drawn behind the border squares: left clear (the key), so the water of the
// screen's picture shows round the board and nothing lies over the squares next to it.
QImage Band(int width, int height) {
    return NewPicture(width, height);
}

// The first word chooses the piece: globe, whirlpool or edge. Any other word, or none, gives an
// empty picture on the key and no error. For the edge the second word tells whose it is and the
// third the colour.
QImage Corner(int width, int height, const Words_& w) {
    QImage image = NewPicture(width, height);
    QPainter p(&image);
    Smooth(p);
    const QPointF c(width / 2.0, height / 2.0);
    // Leaves a margin round the globe and the shield for the parts that reach further out, such as
    // the globe's ring and the swords.
    const double r = std::min(width, height) * 0.42;
    const std::string what = W(w, 0);
    if (what == "globe") {
        // The gradient's centre is moved up and left of the globe's own, which puts the highlight
        // there and the shadow at the lower right.
        QRadialGradient g(c - QPointF(r * 0.35, r * 0.35), r * 1.4);
        g.setColorAt(0, QColor(140, 200, 250));
        g.setColorAt(1, QColor(24, 60, 140));
        p.setPen(QPen(QColor(220, 230, 255), 1.2));
        p.setBrush(g);
        p.drawEllipse(c, r, r);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 160, 70));
        p.drawEllipse(c + QPointF(-r * 0.35, -r * 0.2), r * 0.4, r * 0.3);
        p.drawEllipse(c + QPointF(r * 0.3, r * 0.35), r * 0.3, r * 0.35);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 226, 120), 1.6));
        // The ring reaches 0.42 * 1.15 = 0.483 of the shorter side from the centre, just inside
        // the half that is there.
        p.drawEllipse(c, r * 1.15, r * 0.35);
    } else if (what == "whirlpool") {
        // In the picture's lower right, below the board's rim: the squares of the last columns cover the
        // rest of the corner.
        const QPointF c(width * 0.69, height * 0.73);
        // This c and r hide the outer pair on purpose for this branch alone. In a square picture
        // the pool then reaches to 0.69 + 0.27 * 1.1 = 0.987 of the width and 0.73 + 0.27 * 0.8 =
        // 0.946 of the height.
        const double r = std::min(width, height) * 0.27;
        QRadialGradient g(c, r);
        g.setColorAt(0, QColor(12 + 8, 30, 60));
        g.setColorAt(1, QColor(40, 100, 170));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(c, r * 1.1, r * 0.8);
        p.setBrush(Qt::NoBrush);
        // Five open arcs make the spiral: k grows from 0.25 to 0.97 of the pool, each arc starts
        // 70 degrees after the one before, and the opacity falls from 230 to 110 towards the rim.
        // The factors 1.1 and 0.8 are those of the disc, so the arcs keep its flattened shape.
        for (int i = 0; i < 5; ++i) {
            p.setPen(QPen(QColor(200, 230, 255, 230 - 30 * i), 2.2));
            const double k = 0.25 + 0.18 * i;
            p.drawArc(QRectF(c.x() - r * k * 1.1, c.y() - r * k * 0.8, r * k * 2.2, r * k * 1.6), i * 70 * 16,
                      230 * 16);
        }
    } else if (what == "edge") {
        // Who holds the edge: a shield in the holder's colour with an hourglass; the local player's has a
        // golden rim and a crown, the foe's a dark rim and two crossed blades.
        const bool yours = W(w, 1) == "your";
        // Only the word red gives the red player's colour; anything else, a missing word included,
        // gives blue.
        const QColor colour = W(w, 2) == "red" ? kRedPlayer : kBluePlayer;
        // The shield is a straight top and two curves that meet in the point at the foot. The x
        // offsets mirror each other, so change them in pairs.
        QPainterPath shield;
        shield.moveTo(c.x() - r * 0.8, c.y() - r * 0.7);
        shield.lineTo(c.x() + r * 0.8, c.y() - r * 0.7);
        shield.quadTo(c.x() + r * 0.85, c.y() + r * 0.4, c.x(), c.y() + r);
        shield.quadTo(c.x() - r * 0.85, c.y() + r * 0.4, c.x() - r * 0.8, c.y() - r * 0.7);
        QLinearGradient g(c - QPointF(r, 0), c + QPointF(r, 0));
        g.setColorAt(0, Shade(colour, 0.25));
        g.setColorAt(1, Shade(colour, -0.35));
        p.setPen(QPen(yours ? kGold : QColor(40, 36, 40), 2.4));
        p.setBrush(g);
        p.drawPath(shield);
        // The outline passes through the waist twice, once on the way down and once on the way
        // back, so that the fill makes two triangles that touch at a point.
        QPainterPath glass;
        glass.moveTo(c.x() - r * 0.3, c.y() - r * 0.45);
        glass.lineTo(c.x() + r * 0.3, c.y() - r * 0.45);
        glass.lineTo(c.x(), c.y() + r * 0.05);
        glass.lineTo(c.x() + r * 0.3, c.y() + r * 0.55);
        glass.lineTo(c.x() - r * 0.3, c.y() + r * 0.55);
        glass.lineTo(c.x(), c.y() + r * 0.05);
        glass.closeSubpath();
        p.setPen(QPen(QColor(250, 240, 220), 1.4));
        p.setBrush(QColor(240, 210, 120));
        p.drawPath(glass);
        if (yours) {
            QPainterPath crown;
            // The crown's points are given relative to the middle of its base, which sits a little
            // above the shield's upper edge.
            const QPointF t(c.x(), c.y() - r * 0.85);
            crown.moveTo(t + QPointF(-r * 0.45, 0));
            crown.lineTo(t + QPointF(-r * 0.45, -r * 0.3));
            crown.lineTo(t + QPointF(-r * 0.22, -r * 0.12));
            crown.lineTo(t + QPointF(0, -r * 0.38));
            crown.lineTo(t + QPointF(r * 0.22, -r * 0.12));
            crown.lineTo(t + QPointF(r * 0.45, -r * 0.3));
            crown.lineTo(t + QPointF(r * 0.45, 0));
            crown.closeSubpath();
            p.setPen(QPen(QColor(120, 90, 30), 1));
            p.setBrush(kGold);
            p.drawPath(crown);
        } else {
            DrawSword(p, QRectF(c.x() - r * 1.2, c.y() - r * 1.1, r * 0.9, r * 0.9), QColor(200, 200, 210));
            // Mirrors the second sword. The origin is moved to the sword's centre before x is
            // flipped, so the picture turns over in place; the first sword is centred at -0.75 r
            // and -0.65 r, this one at +0.75 r and -0.65 r. The restore keeps the flip from
            // reaching later drawing.
            p.save();
            p.translate(c.x() + r * 0.75, c.y() - r * 0.65);
            p.scale(-1, 1);
            DrawSword(p, QRectF(-r * 0.45, -r * 0.45, r * 0.9, r * 0.9), QColor(200, 200, 210));
            p.restore();
        }
    }
    // CleanKey works on the finished pixels, so the painter is ended first and nothing may be
    // drawn after it.
    p.end();
    CleanKey(image);
    return image;
}

// The seven phase lamps: checksum, commence, player, spells, moves, battles, collect; lit while it runs.
QImage Lamp(int width, int height, int phase, bool lit) {
    // Expects a phase from 0 to 6, which the table's handler checks. The picture is opaque, so it
    // does without CleanKey.
    QImage image = NewPicture(width, height, QColor(30, 34, 50));
    QPainter p(&image);
    Smooth(p);
    const QColor base = lit ? QColor(214, 170, 70) : QColor(40, 48, 72);
    Panel(p, QRectF(0, 0, width, height), base, 200u + static_cast<uint32_t>(phase), lit);
    // The ink turns dark on the lit gold and pale on the unlit blue, so the sign stays readable in
    // both states.
    const QColor ink = lit ? QColor(60, 34, 10) : QColor(150, 160, 190);
    const QPointF c(width / 2.0, height / 2.0);
    // The signs below are given in units of s around the centre c, so they scale with the lamp.
    const double s = std::min(width, height) * 0.36;
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (phase) {
    case 0: { // checksum: a tick
        QPainterPath t;
        t.moveTo(c + QPointF(-s * 0.7, 0));
        t.lineTo(c + QPointF(-s * 0.15, s * 0.6));
        t.lineTo(c + QPointF(s * 0.8, -s * 0.7));
        p.drawPath(t);
        break;
    }
    case 1: // commence: the sun rising
        // The arc's box is centred at 0.4 s below the middle, the height of the horizon line drawn
        // next, so the upper half of the circle stands exactly on it.
        p.drawArc(QRectF(c.x() - s * 0.6, c.y() - s * 0.2, s * 1.2, s * 1.2), 0, 180 * 16);
        p.drawLine(c + QPointF(-s, s * 0.4), c + QPointF(s, s * 0.4));
        // The rays stand at 18, 54, 90, 126 and 162 degrees. The sine is subtracted because y
        // grows downwards in the picture.
        for (int i = 0; i < 5; ++i) {
            const double a = M_PI * (0.1 + 0.2 * i);
            p.drawLine(c + QPointF(std::cos(a) * s * 0.8, s * 0.4 - std::sin(a) * s * 0.8),
                       c + QPointF(std::cos(a) * s * 1.05, s * 0.4 - std::sin(a) * s * 1.05));
        }
        break;
    case 2: // the player: a head and shoulders
        p.setBrush(ink);
        p.drawEllipse(c + QPointF(0, -s * 0.45), s * 0.3, s * 0.3);
        // A chord of 180 degrees is a half disc closed by a straight line, which makes the
        // shoulders with a flat foot.
        p.drawChord(QRectF(c.x() - s * 0.6, c.y() - s * 0.05, s * 1.2, s * 1.1), 0, 180 * 16);
        break;
    case 3: { // spells: a card with a star
        p.drawRoundedRect(QRectF(c.x() - s * 0.5, c.y() - s * 0.75, s, s * 1.5), 2, 2);
        QPainterPath star;
        // Ten corners, alternately at 0.38 s and 0.15 s, give five points; taking away a quarter
        // turn puts the first one straight up. The first corner must be a moveTo, or the path
        // would begin with a line from the origin.
        for (int i = 0; i < 10; ++i) {
            const double a = M_PI * i / 5 - M_PI / 2, rr = i % 2 ? s * 0.15 : s * 0.38;
            const QPointF q = c + QPointF(std::cos(a) * rr, std::sin(a) * rr);
            i ? star.lineTo(q) : star.moveTo(q);
        }
        star.closeSubpath();
        p.setBrush(ink);
        p.drawPath(star);
        break;
    }
    case 4: { // moves: an arrow
        // One closed outline: the shaft is 0.4 s thick and the head 1.2 s, its tip at the right.
        QPainterPath a;
        a.moveTo(c + QPointF(-s * 0.8, s * 0.2));
        a.lineTo(c + QPointF(s * 0.2, s * 0.2));
        a.lineTo(c + QPointF(s * 0.2, s * 0.6));
        a.lineTo(c + QPointF(s * 0.9, 0));
        a.lineTo(c + QPointF(s * 0.2, -s * 0.6));
        a.lineTo(c + QPointF(s * 0.2, -s * 0.2));
        a.lineTo(c + QPointF(-s * 0.8, -s * 0.2));
        a.closeSubpath();
        p.setBrush(ink);
        p.drawPath(a);
        break;
    }
    case 5: // battles: crossed swords
        p.drawLine(c + QPointF(-s * 0.8, s * 0.8), c + QPointF(s * 0.8, -s * 0.8));
        p.drawLine(c + QPointF(s * 0.8, s * 0.8), c + QPointF(-s * 0.8, -s * 0.8));
        // The two short strokes are the guards. Each crosses its blade at a right angle: the left
        // one has its middle at -0.55 s and 0.55 s, a point of the first blade's line.
        p.drawLine(c + QPointF(-s * 0.75, s * 0.35), c + QPointF(-s * 0.35, s * 0.75));
        p.drawLine(c + QPointF(s * 0.75, s * 0.35), c + QPointF(s * 0.35, s * 0.75));
        break;
    default: // collect: a heap of coins
        p.setBrush(lit ? QColor(250, 220, 120) : QColor(110, 120, 150));
        // The coins are painted from the lowest up. Each is 0.5 s high and stands 0.4 s above the
        // last, so an upper coin covers the edge of the one under it.
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QRectF(c.x() - s * 0.6, c.y() + s * 0.3 - i * s * 0.4, s * 1.2, s * 0.5));
        break;
    }
    return image;
}

// --- cards ---

QColor SetColour(const std::string& set) {
    // Set names are compared exactly, capital letter included.
    if (set == "Aldren")
        return QColor(156, 116, 64);
    if (set == "Vessary")
        return QColor(96, 120, 160);
    if (set == "Cordane")
        return QColor(84, 128, 76);
    if (set == "Sibbal")
        return QColor(124, 84, 140);
    if (set == "Heliad")
        return QColor(186, 150, 64);
    if (set == "Brannock")
        return QColor(150, 64, 56);
    // Any name that is not a set gets this neutral tone and no error. The big-card drawing relies
    // on it for a squandered card, which passes that word as its set.
    return QColor(120, 116, 108);
}

// The big card: a border of the set's colour, a dark strip at the top (the rarity is written there in
// white), the art's window, and a mid-toned panel for the name, kind and rules with the cost column at its
// left: the card dialog writes black on it and the help of a monster white, so its tone keeps both legible.
// The spell's own picture (reduced cards) has a name strip at the top and the half-size art below it.
QImage BigCard(int width, int height, QColor colour, bool squandered, bool reduced) {
    // The panel's tone is fixed and does not come from the set, so the text on it reads the same
    // on cards of every set.
    const QColor tone(150, 128, 98);
    QImage image = NewPicture(width, height, colour);
    QPainter p(&image);
    Smooth(p);
    QLinearGradient g(QPointF(0, 0), QPointF(width, height));
    g.setColorAt(0, Shade(colour, 0.25));
    g.setColorAt(1, Shade(colour, -0.35));
    p.fillRect(QRectF(0, 0, width, height), g);
    p.setPen(QPen(Shade(colour, -0.6), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(1, 1, width - 2, height - 2), 8, 8);
    p.setPen(QPen(Shade(colour, 0.45), 1));
    p.drawRoundedRect(QRectF(4, 4, width - 8, height - 8), 6, 6);
    QLinearGradient panel(QPointF(0, 0), QPointF(0, height));
    panel.setColorAt(0, Shade(tone, 0.06));
    panel.setColorAt(1, Shade(tone, -0.1));
    // Border and panels follow the card's size, but the art's window, the name strip and the cost
    // column stand at fixed pixels in both layouts and belong to one size of card each.
    if (reduced) {
        p.fillRect(QRectF(24, 10, width - 48, 36), panel);
        // The window is a dark rectangle with a smaller one on it, which leaves an edge of 3
        // pixels. It is painted after the name strip, since it starts at y 28 while the strip runs
        // down to 46.
        p.fillRect(QRectF(29, 28, 100, 145), Shade(colour, -0.65));
        p.fillRect(QRectF(32, 31, 94, 139), QColor(26, 24, 30));
        p.fillRect(QRectF(12, 178, width - 24, height - 194), panel);
        // Below the art, where this card writes little: the six kinds round an orb, faint.
        const QPointF c(width / 2.0, 320);
        p.setOpacity(0.35);
        // The six kinds stand 60 degrees apart, the first at the top and the next ones clockwise,
        // since y grows downwards. Each symbol is 32 wide and moved back by 16, so that its centre
        // lies on the circle of radius 62.
        for (int m = 1; m <= 6; ++m) {
            const double a = M_PI * 2 * (m - 1) / 6 - M_PI / 2;
            DrawManaSymbol(p, m,
                           QRectF(c.x() + std::cos(a) * 62 - 16, c.y() + std::sin(a) * 62 - 16, 32, 32));
        }
        // Full opacity has to come back here, or the veil of a squandered card would be drawn
        // faint with the same painter.
        p.setOpacity(1.0);
    } else {
        p.fillRect(QRectF(6, 3, width - 12, 15), QColor(40, 32, 28));
        // The art's window.
        p.fillRect(QRectF(19, 17, 194, 256), Shade(colour, -0.65));
        p.fillRect(QRectF(22, 20, 188, 250), QColor(26, 24, 30));
        // Name, kind and rules; the cost column at their left.
        p.fillRect(QRectF(5, 278, width - 10, 206), panel);
        p.fillRect(QRectF(24, 280, width - 30, 19), Shade(tone, -0.08));
        p.setPen(QPen(Shade(colour, -0.5), 1));
        // The half pixel puts the thin line on the middle of one pixel row; on a whole number a
        // smoothed line would spread over two rows and look pale.
        p.drawLine(QPointF(24, 299.5), QPointF(width - 7, 299.5));
        p.drawLine(QPointF(24.5, 280), QPointF(24.5, 482));
        p.fillRect(QRectF(28, 486, 177, 12), Shade(colour, -0.5));
    }
    // This comes after both layouts, so the veil greys everything on the card. At an alpha of 140
    // out of 255 a little under half of the card still shows through.
    if (squandered) {
        // A discarded card: grey, crossed by a swirl.
        p.fillRect(QRectF(0, 0, width, height), QColor(60, 60, 70, 140));
        p.setPen(QPen(QColor(200, 220, 240), 3));
        p.setBrush(Qt::NoBrush);
        const QPointF c(width / 2.0, 145);
        // Each arc is 36 wider and 24 higher than the last and starts 60 degrees further on, so
        // the open ends wind outwards. The centre at y 145 is the middle height of the large
        // card's art window, which runs from 20 to 270.
        for (int i = 0; i < 5; ++i)
            p.drawArc(QRectF(c.x() - 15 - 18 * i, c.y() - 10 - 12 * i, 30 + 36 * i, 20 + 24 * i), i * 60 * 16,
                      240 * 16);
    }
    p.end();
    Grain(image, image.rect(), 23, 0.05);
    return image;
}

// The hand's card face: a dark strip at the top for the name (written in white), the cost column at the
// left (the mana symbols are laid there) and the window of the card's art.
QImage SmallCard(int width, int height, const std::string& which) {
    // The words holder and back give whole pictures of their own and return early. Of the rest,
    // squandered changes the frame and adds a swirl, and any other word gives the ordinary face.
    QImage image = NewPicture(width, height, QColor(60, 48, 36));
    QPainter p(&image);
    Smooth(p);
    if (which == "holder") {
        Panel(p, QRectF(0, 0, width, height), QColor(34, 40, 50), 301, true);
        p.setPen(QPen(QColor(90, 110, 140), 1.4, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(8, 8, width - 16, height - 16), 6, 6);
        return image;
    }
    if (which == "back") {
        // The back of a card: a pattern of the six mana kinds round an orb.
        Panel(p, QRectF(0, 0, width, height), QColor(70, 44, 36), 302);
        p.setPen(QPen(kGold, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(5, 5, width - 10, height - 10), 6, 6);
        const QPointF c(width / 2.0, height / 2.0);
        for (int m = 1; m <= 6; ++m) {
            // The same ring as on the spell's big card: first kind at the top, then clockwise,
            // here at a radius of 30 with symbols 18 wide.
            const double a = M_PI * 2 * (m - 1) / 6 - M_PI / 2;
            DrawManaSymbol(p, m, QRectF(c.x() + std::cos(a) * 30 - 9, c.y() + std::sin(a) * 30 - 9, 18, 18));
        }
        QRadialGradient orb(c - QPointF(4, 4), 16);
        orb.setColorAt(0, QColor(250, 240, 200));
        orb.setColorAt(1, QColor(150, 100, 40));
        p.setBrush(orb);
        p.setPen(QPen(QColor(90, 60, 30), 1));
        // The orb is painted in the middle of the ring: with a radius of 13 it stays clear of the
        // symbols, whose nearest edges lie 21 from the centre.
        p.drawEllipse(c, 13, 13);
        return image;
    }
    const QColor frame = which == "squandered" ? QColor(90, 90, 96) : QColor(150, 112, 62);
    QLinearGradient g(QPointF(0, 0), QPointF(width, height));
    g.setColorAt(0, Shade(frame, 0.2));
    g.setColorAt(1, Shade(frame, -0.35));
    p.fillRect(QRectF(0, 0, width, height), g);
    p.setPen(QPen(Shade(frame, -0.6), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(0.75, 0.75, width - 1.5, height - 1.5), 5, 5);
    // The strip ends at y 23, the cost column takes x 4 to 31, and the art's window begins right
    // beside it at x 31. These places are fixed; the card's art and the mana symbols are laid over
    // them.
    p.fillRect(QRectF(2, 2, width - 4, 21), QColor(36, 28, 24));
    p.fillRect(QRectF(4, 23, 27, height - 27), Shade(kParchment, -0.15));
    p.fillRect(QRectF(31, 22, 73, 126), QColor(24, 22, 28));
    // Under the card's own art: a faint orb, seen only when a card has no art.
    QRadialGradient orb(QPointF(67, 85), 26);
    // The outer stop has the same colour as the window behind, and the gradient's radius is the
    // disc's, so the orb fades out with no visible rim.
    orb.setColorAt(0, QColor(90, 80, 110));
    orb.setColorAt(1, QColor(24, 22, 28));
    p.setPen(Qt::NoPen);
    p.setBrush(orb);
    p.drawEllipse(QPointF(67, 85), 26, 26);
    if (which == "squandered") {
        // The swirl lies over the orb's place, in the middle of the window, so the face can be
        // told from the ordinary one by more than its grey frame.
        p.setPen(QPen(QColor(210, 226, 240), 2.2));
        const QPointF c(67, 85);
        for (int i = 0; i < 4; ++i)
            p.drawArc(QRectF(c.x() - 6 - 8 * i, c.y() - 4 - 6 * i, 12 + 16 * i, 8 + 12 * i), i * 60 * 16,
                      240 * 16);
    }
    return image;
}

// A card's art: a scene of the card's kind under a sky of its house's mana colours. The hand shows only the
// art's top left corner (71 x 124), so the subject stands there; the card dialog shows the rest of the scene
// and the house's two symbols.
bool CardArt(int width, int height, QColor colour, const Words_& w, QImage& out, std::string* error) {
    // The label's words are the motif, the house, and for some motifs a body or a terrain.
    const std::string motif = W(w, 0);
    const int house = HousePosition(W(w, 1));
    const auto [first, second] = HouseManaPair(house);
    // An unknown or missing house is no error here: where the pair holds no kind, the request's
    // own colour and a darker shade of it stand in for the two mana colours.
    const QColor a = first ? ManaColour(first) : colour,
                 b = second ? ManaColour(second) : Shade(colour, -0.3);
    // The picture is painted straight into out, so after a failure further down it holds a sky
    // without a subject; the caller must go by the result.
    out = NewPicture(width, height, colour);
    QPainter p(&out);
    Smooth(p);
    const double horizon = height * 0.5;
    QLinearGradient sky(QPointF(0, 0), QPointF(0, horizon));
    sky.setColorAt(0, Shade(Mix(a, b, 0.3), -0.5));
    sky.setColorAt(1, Shade(Mix(a, b, 0.6), -0.05));
    p.fillRect(QRectF(0, 0, width, horizon), sky);
    QLinearGradient land(QPointF(0, horizon), QPointF(0, height));
    land.setColorAt(0, Shade(Mix(colour, QColor(70, 110, 60), 0.5), -0.2));
    land.setColorAt(1, Shade(Mix(colour, QColor(50, 70, 40), 0.5), -0.6));
    p.fillRect(QRectF(0, horizon, width, height - horizon), land);
    // Far hills along the horizon.
    QPainterPath hills;
    hills.moveTo(0, horizon + 4);
    // Each hill is a curve whose control point stands halfway between its ends and higher than
    // both. The first control point falls left of the picture, so that the first curve stays on
    // the left edge.
    for (int i = 0; i <= 6; ++i)
        hills.quadTo(QPointF(width * (i - 0.5) / 6.0, horizon - 10 - 10 * Unit(31, static_cast<uint32_t>(i))),
                     QPointF(width * i / 6.0, horizon + 2));
    hills.lineTo(width, horizon + 6);
    hills.lineTo(0, horizon + 6);
    p.setPen(Qt::NoPen);
    p.setBrush(Shade(Mix(a, b, 0.5), -0.55));
    p.drawPath(hills);
    // Rays from behind the subject.
    const QPointF c(36, 62);
    // Fourteen wedges, each 0.16 radians wide at a step of about 0.45, so the sky shows between
    // them. The count is even, so the two colours alternate all the way round. They are as long as
    // the picture is high and are clipped at its edges.
    for (int i = 0; i < 14; ++i) {
        const double t = M_PI * 2 * i / 14.0;
        QPainterPath ray;
        ray.moveTo(c);
        ray.lineTo(c + QPointF(std::cos(t - 0.08), std::sin(t - 0.08)) * double(height));
        ray.lineTo(c + QPointF(std::cos(t + 0.08), std::sin(t + 0.08)) * double(height));
        ray.closeSubpath();
        QColor rc = i % 2 ? a : b;
        rc.setAlpha(36);
        p.setBrush(rc);
        p.drawPath(ray);
    }
    // The glow goes to the same colour at zero opacity, at exactly the radius of the disc, so it
    // ends without an edge.
    QRadialGradient glow(c, 60);
    glow.setColorAt(0, QColor(255, 250, 230, 110));
    glow.setColorAt(1, QColor(255, 250, 230, 0));
    p.setBrush(glow);
    p.drawEllipse(c, 60, 60);
    // A box of 68 by 108 standing on this point covers x 2 to 70 and y 8 to 116, which keeps the
    // figure inside the corner of 71 by 124 that the hand shows.
    const QPointF foot(36, 116);
    const QSizeF room(68, 108);
    if (motif == "summon") {
        const std::string body = W(w, 2);
        // The name is checked before anything is drawn with it, so a misspelt body stops the
        // drawing with a message.
        if (!IsBody(body))
            return FailInterface(error, "no figure named \"" + body + "\"");
        // The shadow is painted before the figure, so that the feet stand on it.
        p.setBrush(QColor(20, 20, 20, 110));
        p.drawEllipse(foot, 26, 5);
        DrawFigure(p, body, colour, foot, 96, "attack", 1, false, room);
    } else if (motif == "terrain") {
        Terrain terrain = Terrain::Plains;
        // A missing third word means plains, and the result is not checked: an unknown terrain
        // raises no error.
        TerrainByName(W(w, 2, "plains"), terrain);
        // DrawGround paints on an image and not with a painter, so the ground gets a picture of
        // its own on the key, and Cutout takes the key away before it is laid over the scene. The
        // larger, lower tile is drawn second because it is nearer and may cover the first.
        QImage ground = NewPicture(width, height);
        DrawGround(ground, QRectF(-40, 58, 150, 75), terrain, 1.0);
        DrawGround(ground, QRectF(60, 120, 180, 90), terrain, 1.0);
        p.drawImage(QPointF(0, 0), Cutout(ground));
    } else if (motif == "structure") {
        p.drawImage(QRectF(-6, 40, 84, 68),
                    Cutout(KeepPicture(160, 130, house ? HouseColour(house) : colour)));
    } else if (motif == "world") {
        QRadialGradient g(c - QPointF(10, 10), 40);
        g.setColorAt(0, QColor(140, 200, 250));
        g.setColorAt(1, QColor(24, 60, 140));
        p.setPen(QPen(Shade(a, 0.4), 2));
        // The globe stands on the centre of the rays and the glow, so the light seems to come from
        // behind it.
        p.setBrush(g);
        p.drawEllipse(c, 30, 30);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 160, 70));
        p.drawEllipse(c + QPointF(-10, -8), 12, 9);
        p.drawEllipse(c + QPointF(10, 12), 9, 11);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Shade(b, 0.3), 3));
        p.drawEllipse(c, 36, 10);
    } else if (motif == "square") {
        QImage tile = NewPicture(68, 34);
        DrawGround(tile, QRectF(0, 0, 68, 34), Terrain::Plains, 1.0);
        p.drawImage(QPointF(2, 80), Cutout(tile));
        p.setPen(QPen(Shade(a, 0.4), 2.5));
        p.setBrush(Qt::NoBrush);
        // The outline has to use the same rectangle as the tile above, 68 by 34 at (2, 80), to run
        // along its edge.
        p.drawPath(Diamond(QRectF(2, 80, 68, 34)));
        // Without a house the symbol of the first kind is shown, so that the space over the square
        // is never empty.
        DrawManaSymbol(p, first ? first : 1, QRectF(22, 30, 28, 28));
    } else {
        // A spell on minions or groups: figures lit by the house's light.
        const bool group = motif == "group" || motif == "recruits" || motif == "monsters";
        // Every motif not named above ends here, an unknown or missing one included, and shows a
        // single human. Monster and monsters show a troll; group, recruits and monsters show two
        // figures.
        const std::string body = motif == "monster" || motif == "monsters" ? "troll" : "human";
        // The second figure is painted first, smaller, darker, and further up and left, so it
        // appears to stand behind the main one.
        if (group)
            DrawFigure(p, body, Shade(b, -0.25), foot + QPointF(-14, -8), 70, "stand", 0, false,
                       QSizeF(44, 80));
        DrawFigure(p, body, Shade(b, -0.05), foot + (group ? QPointF(12, 0) : QPointF(0, 0)), 90, "attack", 2,
                   false, room);
    }
    // The two symbols of the house, large, in the part the hand does not show.
    if (first)
        DrawManaSymbol(p, first, QRectF(width - 84, 8, 36, 36));
    if (second)
        DrawManaSymbol(p, second, QRectF(width - 44, 8, 36, 36));
    p.end();
    Grain(out, out.rect(), 29, 0.04);
    return true;
}

// --- tiles, marks and icons ---

QImage TileFrame(int width, int height, bool lit) {
    QImage image = NewPicture(width, height, kWood);
    QPainter p(&image);
    Smooth(p);
    // Lit and unlit frames differ in wood and rim but not in layout, so one can replace the other
    // in place. The two wells are at fixed pixels.
    Panel(p, QRectF(0, 0, width, height), lit ? QColor(120, 96, 50) : QColor(62, 54, 44), lit ? 401 : 402);
    Panel(p, QRectF(3, 2, 8, 66), QColor(24, 22, 20), 403, true);
    Panel(p, QRectF(12, 2, 74, 65), QColor(24, 22, 20), 404, true);
    if (lit) {
        p.setPen(QPen(QColor(255, 220, 110), 2));
        p.setBrush(Qt::NoBrush);
        // The line is 2 wide and centred one pixel in, so it covers the outermost two pixels and
        // stops where the wells begin at the top.
        p.drawRect(QRectF(1, 1, width - 2, height - 2));
    }
    return image;
}

// The star's two radii both come from the width, so the picture is meant to be about square. The
// ground is opaque, with no key around the star.
QImage Pip(int width, int height, bool lit) {
    QImage image = NewPicture(width, height, QColor(40, 34, 26));
    QPainter p(&image);
    Smooth(p);
    p.setPen(Qt::NoPen);
    p.setBrush(lit ? QColor(255, 230, 110) : QColor(120, 110, 80));
    QPainterPath star;
    const QPointF c(width / 2.0, height / 2.0);
    // Eight corners, alternately far and near, give a star of four points with the first one
    // straight up.
    for (int i = 0; i < 8; ++i) {
        const double a = M_PI * i / 4 - M_PI / 2, r = i % 2 ? width * 0.18 : width * 0.5;
        const QPointF q = c + QPointF(std::cos(a) * r, std::sin(a) * r);
        i ? star.lineTo(q) : star.moveTo(q);
    }
    star.closeSubpath();
    p.drawPath(star);
    return image;
}

// The kind health is the empty tube behind the bars, with a line every 8 pixels of height. The
// other kinds are the fillings: green, yellow, and red for any other word.
QImage HitBar(int width, int height, const std::string& kind) {
    QImage image = NewPicture(width, height, QColor(24, 22, 20));
    QPainter p(&image);
    if (kind == "health") {
        p.fillRect(QRectF(0, 0, width, height), QColor(30, 26, 24));
        p.setPen(QColor(60, 54, 48));
        for (int y = 8; y < height; y += 8)
            p.drawLine(0, y, width, y);
        return image;
    }
    const QColor c = kind == "green"    ? QColor(60, 200, 70)
                     : kind == "yellow" ? QColor(230, 200, 50)
                                        : QColor(220, 50, 40);
    // The light runs across the bar from left to right, so a filling that is cut to any height
    // keeps the same look.
    QLinearGradient g(QPointF(0, 0), QPointF(width, 0));
    g.setColorAt(0, Shade(c, 0.4));
    g.setColorAt(1, Shade(c, -0.35));
    p.fillRect(QRectF(0, 0, width, height), g);
    return image;
}

// The small pictures of the board and the tiles, on the key.
bool Icon(int width, int height, const std::string& name, QImage& out, std::string* error) {
    // The picture is made anew before the name is looked at, so for an unknown name out is an
    // empty key picture and the result is false.
    out = NewPicture(width, height);
    QPainter p(&out);
    Smooth(p);
    const QPointF c(width / 2.0, height / 2.0);
    // One pixel less than half the shorter side, so that outlines at the full radius still find
    // room.
    const double r = std::min(width, height) / 2.0 - 1;
    if (name == "forbid") {
        p.setPen(QPen(QColor(220, 40, 40), r * 0.22));
        p.setBrush(QColor(60, 20, 20, 120));
        p.drawEllipse(c, r * 0.8, r * 0.8);
        p.drawLine(c + QPointF(-r * 0.55, -r * 0.55), c + QPointF(r * 0.55, r * 0.55));
    } else if (name == "question") {
        p.setPen(QPen(QColor(240, 200, 60), r * 0.12));
        p.setBrush(QColor(60, 50, 20));
        p.drawEllipse(c, r * 0.8, r * 0.8);
        HaloText(p, QRectF(0, 0, width, height), "?", static_cast<int>(r * 1.2), QColor(255, 226, 100));
    } else if (name == "invisible") {
        // A closed eye in the picture's corner.
        p.setPen(QPen(QColor(200, 210, 255), 1.4));
        p.setBrush(QColor(50, 50, 90));
        // From 180 degrees over another 180 is the lower half of the ellipse: the closed lid, with
        // three lashes under it.
        p.drawChord(QRectF(2, 4, width - 4, height - 8), 180 * 16, 180 * 16);
        p.drawLine(QPointF(4, height / 2.0 + 3), QPointF(2, height / 2.0 + 6));
        p.drawLine(QPointF(width - 4, height / 2.0 + 3), QPointF(width - 2, height / 2.0 + 6));
        p.drawLine(QPointF(width / 2.0, height / 2.0 + 4), QPointF(width / 2.0, height / 2.0 + 7));
    } else if (name == "sword" || name == "swing") {
        DrawSword(p, QRectF(1, 1, width - 2, height - 2));
        // The moving weapon is the resting one with strokes added, so both names share the branch
        // and the two pictures match when they are exchanged.
        if (name == "swing") {
            p.setPen(QPen(QColor(255, 255, 255), 1.2));
            p.setBrush(Qt::NoBrush);
            // From 100 to 170 degrees: the arc sweeps over the upper left, beside the blade.
            p.drawArc(QRectF(1, 1, width - 2, height - 2), 100 * 16, 70 * 16);
        }
    } else if (name == "bow" || name == "shoot") {
        DrawBow(p, QRectF(1, 1, width - 2, height - 2));
        if (name == "shoot") {
            p.setPen(QPen(QColor(255, 255, 255), 1.0));
            p.drawLine(QPointF(width * 0.75, height * 0.3), QPointF(width - 1, height * 0.3));
            p.drawLine(QPointF(width * 0.75, height * 0.7), QPointF(width - 1, height * 0.7));
        }
    } else if (name == "hit") {
        QPainterPath burst;
        // Sixteen corners at steps of 22.5 degrees, long and short in turn, make eight spikes.
        for (int i = 0; i < 16; ++i) {
            const double a = M_PI * i / 8, rr = i % 2 ? r * 0.45 : r;
            const QPointF q = c + QPointF(std::cos(a) * rr, std::sin(a) * rr);
            i ? burst.lineTo(q) : burst.moveTo(q);
        }
        burst.closeSubpath();
        p.setPen(QPen(QColor(120, 20, 10), 1));
        p.setBrush(QColor(240, 60, 30));
        p.drawPath(burst);
        p.setBrush(QColor(255, 220, 90));
        p.drawEllipse(c, r * 0.3, r * 0.3);
    } else if (name == "miss") {
        p.setPen(QPen(QColor(200, 200, 210), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(2, 3, width - 4, height - 6), 30 * 16, 200 * 16);
        p.drawLine(QPointF(width * 0.6, 3), QPointF(width - 2, 6));
    } else if (name == "nopro") {
        // No protection: a shield struck through.
        QPainterPath s;
        s.moveTo(c.x() - r * 0.7, c.y() - r * 0.7);
        s.lineTo(c.x() + r * 0.7, c.y() - r * 0.7);
        s.quadTo(c.x() + r * 0.7, c.y() + r * 0.4, c.x(), c.y() + r);
        s.quadTo(c.x() - r * 0.7, c.y() + r * 0.4, c.x() - r * 0.7, c.y() - r * 0.7);
        p.setPen(QPen(QColor(200, 200, 210), 1.2));
        p.setBrush(QColor(90, 100, 130));
        p.drawPath(s);
        p.setPen(QPen(QColor(230, 40, 40), 2));
        p.drawLine(c + QPointF(-r * 0.8, r * 0.8), c + QPointF(r * 0.8, -r * 0.8));
    } else if (name.rfind("mark ", 0) == 0 && name.size() > 5) {
        // A card's trophy or weapon: a disc of the name's own colour with its first two letters; a swing's
        // arc or a shot's lines over it for "<name> swing" and "<name> shoot".
        std::istringstream words(name.substr(5));
        std::string word, motion;
        words >> word >> motion;
        // The colour comes from the sum of the word's bytes, so a name gets the same hue each time
        // without a table. For "axe" the sum is 97 + 120 + 101 = 318, times 37 is 11766, and
        // modulo 360 that is a hue of 246. Words with the same letters in another order share a
        // colour.
        int sum = 0;
        for (const char ch : word)
            sum += static_cast<unsigned char>(ch);
        p.setPen(QPen(QColor(20, 20, 20), 1.0));
        p.setBrush(QColor::fromHsv((sum * 37) % 360, 170, 210));
        p.drawEllipse(c, r * 0.9, r * 0.9);
        std::string letters = word.substr(0, 2);
        // The cast to unsigned char matters: toupper is undefined for a negative value, which a
        // plain char above 127 can be.
        letters[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(letters[0])));
        HaloText(p, QRectF(0, 0, width, height), letters, static_cast<int>(r * 0.9), QColor(255, 255, 255));
        p.setPen(QPen(QColor(255, 255, 255), 1.2));
        p.setBrush(Qt::NoBrush);
        if (motion == "swing")
            p.drawArc(QRectF(1, 1, width - 2, height - 2), 100 * 16, 70 * 16);
        else if (motion == "shoot")
            p.drawLine(QPointF(width * 0.75, height * 0.3), QPointF(width - 1, height * 0.3));
    } else {
        // The name is repeated in the message, so that a spelling mistake in a request can be
        // found.
        return FailInterface(error, "no icon named \"" + name + "\"");
    }
    p.end();
    CleanKey(out);
    return true;
}

// The count of spells on a minion: a violet gem with its number.
QImage CountBadge(int width, int height, int n) {
    QImage image = NewPicture(width, height);
    QPainter p(&image);
    Smooth(p);
    // A circle as high as the picture less one pixel at each edge, centred across the width. In 24
    // by 16 it starts at x 12 - 8 + 1 = 5 and ends at 19.
    const QRectF r(width / 2.0 - height / 2.0 + 1, 1, height - 2, height - 2);
    QRadialGradient g(r.center() - QPointF(2, 2), r.width());
    g.setColorAt(0, QColor(210, 160, 255));
    g.setColorAt(1, QColor(90, 40, 150));
    p.setPen(QPen(QColor(240, 220, 255), 1));
    p.setBrush(g);
    p.drawEllipse(r);
    HaloText(p, r, std::to_string(n), static_cast<int>(height * 0.7), QColor(255, 255, 255));
    p.end();
    CleanKey(image);
    return image;
}

// A mark laid over a novice's mug: the class or the mana it is being trained into, in a badge at the
// corner; the rest is the key.
QImage TrainingMark(int width, int height, const std::string& what) {
    QImage image = NewPicture(width, height);
    QPainter p(&image);
    Smooth(p);
    // The badge keeps its 24 pixels whatever the picture's size and ends 2 pixels from the right
    // and lower edges.
    const QRectF badge(width - 26, height - 26, 24, 24);
    p.setPen(QPen(kGold, 1.5));
    p.setBrush(QColor(40, 34, 28));
    p.drawEllipse(badge);
    // Sword and bow are the classes; any other word is taken as the name of a mana kind.
    if (what == "sword")
        DrawSword(p, badge.adjusted(3, 3, -3, -3));
    else if (what == "bow")
        DrawBow(p, badge.adjusted(3, 3, -3, -3));
    else
        DrawManaSymbol(p, ManaPosition(what), badge.adjusted(1, 1, -1, -1));
    p.end();
    CleanKey(image);
    return image;
}

// Where the next novice's turn count is written (the digit goes at (20, 30)): an hourglass above a light
// round plate.
QImage NoviceNote(int width, int height) {
    QImage image = NewPicture(width, height, kWood);
    QPainter p(&image);
    Smooth(p);
    Panel(p, QRectF(0, 0, width, height), QColor(64, 52, 40), 501, true);
    const QPointF top(width / 2.0, 6);
    QPainterPath glass;
    glass.moveTo(top + QPointF(-8, 0));
    // The waist is 3 pixels wide and not a point, so the outline never crosses itself and the sand
    // seems able to run through.
    glass.lineTo(top + QPointF(8, 0));
    glass.lineTo(top + QPointF(1.5, 9));
    glass.lineTo(top + QPointF(8, 18));
    glass.lineTo(top + QPointF(-8, 18));
    glass.lineTo(top + QPointF(-1.5, 9));
    glass.closeSubpath();
    p.setPen(QPen(QColor(230, 220, 190), 1.2));
    p.setBrush(QColor(150, 190, 220, 90));
    p.drawPath(glass);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 196, 110));
    p.drawEllipse(top + QPointF(0, 15), 5, 2.5);
    p.setPen(QPen(QColor(110, 80, 40), 1));
    p.setBrush(kParchment);
    // The plate spans x 14 to 36 and y 27 to 47, around the place where the digit is written.
    // Unlike the hourglass it does not move with the width, so plate and digit position have to
    // change together.
    p.drawEllipse(QPointF(25, 37), 11, 10);
    return image;
}

// --- cursors ---

// A pointer at the top-left (its drag point) and a badge at the lower right: what the card would be cast
// on, with a tick (allowed), a bar (not on this), a warning or the reason it is refused.
QImage Cursor(int width, int height, const std::string& target, const std::string& state) {
    QImage image = NewPicture(width, height);
    QPainter p(&image);
    Smooth(p);
    QPainterPath arrow;
    // The tip is at (1, 1) and not (0, 0), which leaves room for the outline at the picture's
    // edge.
    arrow.moveTo(1, 1);
    arrow.lineTo(1, 17);
    arrow.lineTo(5, 13);
    arrow.lineTo(8, 19);
    arrow.lineTo(10.5, 18);
    arrow.lineTo(7.5, 12);
    arrow.lineTo(12.5, 12);
    arrow.closeSubpath();
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(QColor(250, 250, 245));
    p.drawPath(arrow);
    // The plain pointer has no badge. This way out must end the painter and clean the key itself,
    // as it skips the end of the function.
    if (target == "none") {
        p.end();
        CleanKey(image);
        return image;
    }
    const QRectF badge(width - 19, height - 19, 18, 18);
    const QPointF c = badge.center();
    // The ring tells the state: green for ok, amber for need, grey for none, and red for every
    // other word, an empty one included.
    QColor ring = QColor(120, 120, 120);
    if (state == "ok")
        ring = QColor(60, 190, 70);
    else if (state == "need")
        ring = QColor(240, 180, 40);
    else if (state != "none")
        ring = QColor(220, 50, 40);
    p.setPen(QPen(ring, 2));
    p.setBrush(QColor(30, 30, 36));
    p.drawEllipse(badge);
    // The target's sign.
    const QColor ink(240, 240, 235);
    p.setPen(QPen(ink, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Half the size of a sign; with 5.5 it stays within the badge's radius of 9.
    const double s = 5.5;
    // Draws a head and shoulders, with horns for a monster. It fills with the ink and then takes
    // the brush away again, because the other signs are plain outlines.
    auto head = [&](QPointF at, bool horns) {
        p.setBrush(ink);
        p.drawEllipse(at + QPointF(0, -s * 0.45), s * 0.32, s * 0.32);
        p.drawChord(QRectF(at.x() - s * 0.55, at.y() - s * 0.1, s * 1.1, s * 1.0), 0, 180 * 16);
        if (horns) {
            p.drawLine(at + QPointF(-s * 0.25, -s * 0.7), at + QPointF(-s * 0.45, -s * 1.05));
            p.drawLine(at + QPointF(s * 0.25, -s * 0.7), at + QPointF(s * 0.45, -s * 1.05));
        }
        p.setBrush(Qt::NoBrush);
    };
    // A target that matches none of these names leaves the badge empty, without an error.
    if (target == "whirlpool") {
        for (int i = 0; i < 3; ++i)
            p.drawArc(QRectF(c.x() - 2 - 2 * i, c.y() - 1.5 - 1.5 * i, 4 + 4 * i, 3 + 3 * i), i * 90 * 16,
                      250 * 16);
    } else if (target == "world") {
        p.drawEllipse(c, s, s);
        // An ellipse as high as the globe but narrower stands for the meridians, and a straight
        // line for the equator.
        p.drawEllipse(c, s * 0.45, s);
        p.drawLine(c + QPointF(-s, 0), c + QPointF(s, 0));
    } else if (target == "square") {
        p.drawPath(Diamond(QRectF(c.x() - s, c.y() - s * 0.55, s * 2, s * 1.1)));
    } else if (target == "terrain") {
        QPainterPath m;
        m.moveTo(c + QPointF(-s, s * 0.6));
        m.lineTo(c + QPointF(-s * 0.2, -s * 0.6));
        m.lineTo(c + QPointF(s * 0.2, 0));
        m.lineTo(c + QPointF(s * 0.5, -s * 0.3));
        m.lineTo(c + QPointF(s, s * 0.6));
        p.drawPath(m);
    } else if (target == "structure") {
        p.drawRect(QRectF(c.x() - s * 0.5, c.y() - s * 0.4, s, s));
        p.drawLine(c + QPointF(-s * 0.5, -s * 0.4), c + QPointF(0, -s));
        p.drawLine(c + QPointF(s * 0.5, -s * 0.4), c + QPointF(0, -s));
    } else if (target == "group" || target == "recruits" || target == "monsters") {
        // Two heads side by side for the plural targets. Recruits get an upright stroke at their
        // right, and monsters get horns.
        head(c + QPointF(-s * 0.45, s * 0.1), target == "monsters");
        head(c + QPointF(s * 0.45, s * 0.1), target == "monsters");
        if (target == "recruits")
            p.drawLine(c + QPointF(s * 0.9, s * 0.5), c + QPointF(s * 0.9, -s * 0.8));
    } else if (target == "minion" || target == "recruit" || target == "monster") {
        head(c + QPointF(0, s * 0.15), target == "monster");
        if (target == "recruit")
            p.drawLine(c + QPointF(s * 0.8, s * 0.5), c + QPointF(s * 0.8, -s * 0.8));
    } else if (target == "coin") {
        p.setBrush(QColor(230, 190, 70));
        p.drawEllipse(c, s * 0.8, s * 0.8);
    } else if (target == "wait") {
        QPainterPath glass;
        // The lines go from the upper right to the lower left and back up from the lower right, so
        // the two sides cross in the middle and form the waist.
        glass.moveTo(c + QPointF(-s * 0.6, -s * 0.8));
        glass.lineTo(c + QPointF(s * 0.6, -s * 0.8));
        glass.lineTo(c + QPointF(-s * 0.6, s * 0.8));
        glass.lineTo(c + QPointF(s * 0.6, s * 0.8));
        glass.closeSubpath();
        p.drawPath(glass);
    } else if (target == "mark") {
        // The refusals that do not depend on the target: a cross, a warning, a bar, a question.
        if (state == "cross") {
            p.setPen(QPen(ink, 2.0, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(c + QPointF(-s * 0.6, -s * 0.6), c + QPointF(s * 0.6, s * 0.6));
            p.drawLine(c + QPointF(s * 0.6, -s * 0.6), c + QPointF(-s * 0.6, s * 0.6));
        } else if (state == "bar") {
            p.setPen(QPen(ink, 2.6, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(c + QPointF(-s * 0.7, 0), c + QPointF(s * 0.7, 0));
        } else {
            // Warn gives an exclamation mark; any state other than cross, bar and warn gives a
            // question mark.
            HaloText(p, badge, state == "warn" ? "!" : "?", 12, ink);
        }
    }
    // The slash comes last, so that it lies over the target's sign. A red ring alone, from some
    // other state word, gets no slash.
    if (state == "no" || state == "refused") {
        p.setPen(QPen(QColor(230, 50, 40), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(-6, 6), c + QPointF(6, -6));
    }
    p.end();
    CleanKey(image);
    return image;
}

// --- the panes' strips (the "billboards"): house titles, town and colony titles, the mana symbols of the
// town's production, the labels and banners of structures that are not the player's ---

QImage Billboards(int width, int height) {
    // The strip is one sheet of pieces at fixed positions, to be cut out by whoever uses it, so no
    // piece may move on its own. The pieces reach to x 231 and y 621.
    QImage image = NewPicture(width, height);
    QPainter p(&image);
    Smooth(p);
    // The row of each house's title, with the house as the index; entry 0 is a filler because
    // houses count from 1. The values are the rows 0 to 11, each used once: house 10 is at the
    // top, and house 1 in row 7, at y 140.
    static const int rowOfHouse[13] = {0, 7, 6, 4, 9, 5, 1, 10, 2, 3, 0, 11, 8};
    for (int house = 1; house <= 12; ++house) {
        const QRectF strip(5, 20 * rowOfHouse[house], 173, 20);
        const QColor c = HouseColour(house);
        QLinearGradient g(strip.topLeft(), strip.bottomLeft());
        g.setColorAt(0, Shade(c, 0.2));
        g.setColorAt(1, Shade(c, -0.4));
        p.fillRect(strip, g);
        const auto [first, second] = HouseManaPair(house);
        DrawManaSymbol(p, first, QRectF(strip.left() + 2, strip.top() + 2, 16, 16));
        // The right edge of a QRectF is left plus width, here 178, so this symbol covers 160 to
        // 176 and keeps the same margin of 2 as the left one. The text is inset by 20 to stay
        // clear of both.
        DrawManaSymbol(p, second, QRectF(strip.right() - 18, strip.top() + 2, 16, 16));
        HaloText(p, strip.adjusted(20, 0, -20, 0), std::string("House of ") + HouseName(house), 12,
                 QColor(255, 248, 230));
    }
    auto title = [&](const QRectF& r, const std::string& text) {
        Panel(p, r, QColor(110, 84, 50), 600);
        HaloText(p, r, text, 12, QColor(255, 240, 200));
    };
    title(QRectF(5, 240, 43, 18), "Town");
    title(QRectF(5, 260, 54, 20), "Colony");
    // The top of each kind's symbol, with an unused entry for 0. The order is not quite that of
    // the kinds: the second stands above the first. A symbol is 19 high at a step of 20, so one
    // clear row separates neighbours.
    static const int pipRows[7] = {0, 301, 281, 321, 341, 361, 381};
    for (int m = 1; m <= 6; ++m)
        DrawManaSymbol(p, m, QRectF(7, pipRows[m], 19, 19));
    auto label = [&](const QRectF& r) {
        Panel(p, r, QColor(130, 40, 36), 610);
        // The same word has to go into boxes 80, 53 and 72 wide, hence FitText with the box's
        // width and not a fixed text.
        FitText(p, r.adjusted(2, 0, -2, 0), "Opponent", 12, QColor(255, 236, 220));
    };
    label(QRectF(5, 402, 80, 19));
    label(QRectF(5, 420, 53, 19));
    label(QRectF(5, 440, 72, 19));
    // The banners at the foot of a pane: the opponent's (crossed swords) and a neutral place's (a white
    // flag).
    for (int i = 0; i < 2; ++i) {
        // The two banners lie directly under each other, 80 high each: the opponent's from y 461
        // to 541 and the neutral one from there to 621.
        const QRectF r(0, 461 + 80 * i, 231, 80);
        Panel(p, r, i == 0 ? QColor(96, 34, 30) : QColor(84, 84, 80), 620u + static_cast<uint32_t>(i));
        p.setPen(QPen(kGold, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(3, 3, -4, -4));
        if (i == 0) {
            DrawSword(p, QRectF(12, r.top() + 12, 40, 40));
            // As on the board's edge piece, the second sword is the first one mirrored about its
            // own centre. Both centres are at x 32 and 32 below the banner's top, so the blades
            // cross.
            p.save();
            p.translate(32, r.top() + 32);
            p.scale(-1, 1);
            DrawSword(p, QRectF(-20, -20, 40, 40));
            p.restore();
            FitText(p, QRectF(62, r.top() + 10, 160, 40), "Held by your opponent", 14, QColor(255, 236, 220));
        } else {
            p.setPen(QPen(QColor(90, 70, 50), 2));
            p.drawLine(QPointF(24, r.top() + 66), QPointF(24, r.top() + 14));
            p.setPen(QPen(QColor(120, 120, 120), 1));
            p.setBrush(QColor(245, 245, 240));
            p.drawRect(QRectF(25, r.top() + 15, 24, 16));
            FitText(p, QRectF(62, r.top() + 10, 160, 40), "Neutral", 16, QColor(250, 250, 244));
        }
    }
    p.end();
    CleanKey(image);
    return image;
}

// --- backgrounds ---

// A backdrop: a vertical gradient of the colour, a frame, a grain; an optional title at the top.
QImage Backdrop(int width, int height, QColor colour, const std::string& title, bool scene) {
    // The title is either plain text, centred at the top, or a list of captions with their own
    // points. Everything is painted first and the grain laid on last, so it covers the text too.
    QImage image = NewPicture(width, height, colour);
    QPainter p(&image);
    Smooth(p);
    Panel(p, QRectF(0, 0, width, height), colour, static_cast<uint32_t>(width * 7 + height));
    if (scene) {
        // Hills under a dusk sky, the orb rising over them.
        const QRectF sky(0, 0, width, height * 0.7);
        QLinearGradient g(sky.topLeft(), sky.bottomLeft());
        g.setColorAt(0, Shade(colour, -0.3));
        g.setColorAt(1, Shade(Mix(colour, QColor(240, 170, 90), 0.5), 0.1));
        p.fillRect(sky, g);
        QRadialGradient orb(QPointF(width * 0.5, height * 0.55), height * 0.25);
        orb.setColorAt(0, QColor(255, 240, 190));
        orb.setColorAt(0.4, QColor(250, 200, 110, 180));
        orb.setColorAt(1, QColor(250, 200, 110, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(orb);
        // The disc reaches from 0.3 to 0.8 of the height. It is painted before the hills, which
        // hide its lower part and make it appear to rise.
        p.drawEllipse(QPointF(width * 0.5, height * 0.55), height * 0.25, height * 0.25);
        // From far to near: each layer starts 0.12 of the height lower and is darker than the one
        // behind it, and covers it in part.
        for (int layer = 0; layer < 3; ++layer) {
            QPainterPath hills;
            const double base = height * (0.55 + 0.12 * layer);
            hills.moveTo(0, height);
            hills.lineTo(0, base);
            // The step is an integer division, so the picture has to be at least 8 wide for x to
            // advance.
            for (int x = 0; x <= width; x += width / 8) {
                const double h =
                    base -
                    height * 0.08 * Unit(700u + static_cast<uint32_t>(layer), static_cast<uint32_t>(x));
                // The control point lies halfway between two ridge points and above the new one,
                // which rounds each stretch into a hilltop.
                hills.quadTo(QPointF(x - width / 16.0, h - height * 0.04), QPointF(x, h));
            }
            hills.lineTo(width, height);
            hills.closeSubpath();
            p.setBrush(Shade(Mix(colour, QColor(40, 70, 50), 0.6), -0.2 - 0.2 * layer));
            p.drawPath(hills);
        }
    }
    // Captions at their points ("x,y,text;..."): the first the title, the others the lines under it, for a
    // dialog whose controls leave no room at its top.
    if (std::vector<SCallout> captions;
        title.find(';') != std::string::npos && ParseCallouts(title, captions)) {
        // Reached when the title holds a semicolon and ParseCallouts accepts it. A title with a
        // semicolon that does not parse is drawn whole by the branch below.
        for (size_t i = 0; i < captions.size(); ++i) {
            QFont f(QString::fromLatin1(i == 0 ? "Liberation Serif" : "Liberation Sans"));
            f.setPixelSize(i == 0 ? 20 : 13);
            f.setBold(i == 0);
            p.setFont(f);
            // Each box runs from its point to the picture's right edge, and its height is one and
            // a half times the letter size: 30 for the title and 19.5 for the lines.
            const QRectF r(captions[i].at.x, captions[i].at.y, width - captions[i].at.x, f.pixelSize() * 1.5);
            const QString text = QString::fromStdString(captions[i].text);
            p.setPen(kInk);
            // The dark copy one pixel to the lower right goes first and the light text over it, so
            // the words stand out on any background.
            p.drawText(r.translated(1, 1), Qt::AlignLeft | Qt::AlignTop, text);
            p.setPen(QColor(250, 232, 180));
            p.drawText(r, Qt::AlignLeft | Qt::AlignTop, text);
        }
    } else if (!title.empty()) {
        QFont f(QStringLiteral("Liberation Serif"));
        // A tenth of the height, held between 14 and 48 pixels: a height of 100 gives 14, 300
        // gives 30, and 600 gives 48.
        f.setPixelSize(std::clamp(height / 10, 14, 48));
        f.setBold(true);
        p.setFont(f);
        const QRectF r(0, height * 0.03, width, height * 0.14);
        p.setPen(kInk);
        p.drawText(r.translated(2, 2), Qt::AlignCenter, QString::fromStdString(title));
        p.setPen(QColor(250, 232, 180));
        p.drawText(r, Qt::AlignCenter, QString::fromStdString(title));
    }
    p.end();
    Grain(image, image.rect(), static_cast<uint32_t>(width + height), 0.06);
    return image;
}

// The end of a game: a banner over the field, raised or torn.
QImage EndGame(int width, int height, bool victory) {
    // Starts from a finished backdrop with its title and grain, so the banner painted afterwards
    // lies over both and stays without grain.
    QImage image = Backdrop(width, height, victory ? QColor(70, 60, 30) : QColor(50, 24, 24),
                            victory ? "Victory" : "Vanquished", true);
    QPainter p(&image);
    Smooth(p);
    const QColor cloth = victory ? QColor(200, 40, 40) : QColor(70, 60, 60);
    // The foot of the pole. In victory it stands upright; in defeat its top leans 60 pixels to the
    // left.
    const QPointF pole(width * 0.5, height * 0.85);
    p.setPen(QPen(QColor(90, 66, 40), 6));
    p.drawLine(pole, pole - QPointF(victory ? 0 : 60, height * 0.6));
    QPainterPath banner;
    // The same expression as the end of the pole's line above; the two have to stay equal or the
    // cloth leaves the pole.
    const QPointF top = pole - QPointF(victory ? 0 : 60, height * 0.6);
    banner.moveTo(top);
    // Upper and lower edge are curves bent alike, which gives the cloth its wave. The banner's
    // size is in fixed pixels, while the pole's place follows the picture.
    banner.cubicTo(top + QPointF(80, -20), top + QPointF(140, 30), top + QPointF(200, 10));
    banner.lineTo(top + QPointF(200, 120));
    banner.cubicTo(top + QPointF(140, 140), top + QPointF(80, 90), top + QPointF(0, 110));
    banner.closeSubpath();
    p.setPen(QPen(Shade(cloth, -0.5), 2));
    p.setBrush(cloth);
    p.drawPath(banner);
    if (victory) {
        DrawManaSymbol(p, 5, QRectF(top.x() + 60, top.y() + 20, 80, 80));
    } else {
        // The tear is a dark stroke across the cloth, drawn after it.
        p.setPen(QPen(QColor(30, 20, 20), 4));
        p.drawLine(top + QPointF(120, 10), top + QPointF(150, 130));
    }
    return image;
}

// A house's emblem: its colour, its two mana symbols.
QImage HouseEmblem(int width, int height, int house, bool small) {
    // Expects a house from 1 to 12; the table's handler refuses an unknown one before it comes
    // here.
    const QColor c = HouseColour(house);
    QImage image = NewPicture(width, height, Shade(c, -0.5));
    QPainter p(&image);
    Smooth(p);
    const auto [first, second] = HouseManaPair(house);
    if (small) {
        Panel(p, QRectF(0, 0, width, height), Shade(c, -0.2), 900u + static_cast<uint32_t>(house));
        DrawManaSymbol(p, first, QRectF(1, 1, width * 0.62, height * 0.62));
        // There is no room for two symbols side by side, so they overlap across the diagonal with
        // the second on top. In a picture 20 wide the first covers 1 to 13.4 and the second 7.6 to
        // 19.
        DrawManaSymbol(p, second, QRectF(width * 0.38, height * 0.38, width * 0.62 - 1, height * 0.62 - 1));
        return image;
    }
    QLinearGradient g(QPointF(0, 0), QPointF(0, height));
    g.setColorAt(0, Shade(c, 0.1));
    g.setColorAt(1, Shade(c, -0.6));
    p.fillRect(QRectF(0, 0, width, height), g);
    QPainterPath shield;
    const QRectF s(width * 0.15, height * 0.12, width * 0.7, height * 0.6);
    shield.moveTo(s.topLeft());
    shield.lineTo(s.topRight());
    shield.quadTo(QPointF(s.right(), s.top() + s.height() * 0.7), QPointF(s.center().x(), s.bottom()));
    shield.quadTo(QPointF(s.left(), s.top() + s.height() * 0.7), s.topLeft());
    p.setPen(QPen(kGold, 2));
    p.setBrush(Shade(c, -0.25));
    p.drawPath(shield);
    // Both sides of a symbol come from the shield's width, which keeps it square. The pair covers
    // 8 to 50 and 50 to 92 percent of that width, so it sits in the middle.
    DrawManaSymbol(
        p, first,
        QRectF(s.left() + s.width() * 0.08, s.top() + s.height() * 0.12, s.width() * 0.42, s.width() * 0.42));
    DrawManaSymbol(
        p, second,
        QRectF(s.left() + s.width() * 0.5, s.top() + s.height() * 0.12, s.width() * 0.42, s.width() * 0.42));
    // The letters grow with the emblem up to 16 pixels: a width of 84 gives 12, and from 112 on it
    // stays at 16.
    HaloText(p, QRectF(0, height * 0.76, width, height * 0.2), HouseName(house), std::min(16, width / 7),
             QColor(255, 246, 220));
    return image;
}

// The connection dialog's pictures: a computer, the lobby, the server, a player, the game; and the lamps
// of its five steps.
QImage ConnectionIcon(int width, int height, const std::string& what, QColor colour) {
    // The words browser, server, player, and game or kestrane have pictures of their own; any
    // other word gives the lobby.
    QImage image = NewPicture(width, height, colour);
    QPainter p(&image);
    Smooth(p);
    Panel(p, QRectF(0, 0, width, height), colour, 950);
    const QPointF c(width / 2.0, height / 2.0);
    const double s = std::min(width, height) * 0.38;
    p.setPen(QPen(QColor(240, 236, 220), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(40, 40, 50));
    if (what == "browser") {
        p.drawRect(QRectF(c.x() - s * 1.2, c.y() - s * 0.8, s * 2.4, s * 1.5));
        p.drawLine(c + QPointF(-s * 0.5, s * 1.0), c + QPointF(s * 0.5, s * 1.0));
        p.setBrush(QColor(90, 150, 220));
        p.drawEllipse(c + QPointF(0, -s * 0.05), s * 0.45, s * 0.45);
    } else if (what == "server") {
        for (int i = 0; i < 3; ++i)
            p.drawRect(QRectF(c.x() - s * 0.8, c.y() - s * 0.95 + i * s * 0.65, s * 1.6, s * 0.55));
        p.setBrush(QColor(80, 220, 90));
        // The lights use the same step of 0.65 s as the boxes, so each one sits at the middle
        // height of its box.
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(c.x() + s * 0.5, c.y() - s * 0.67 + i * s * 0.65), 1.5, 1.5);
    } else if (what == "player") {
        p.setBrush(QColor(220, 180, 140));
        p.drawEllipse(c + QPointF(0, -s * 0.45), s * 0.4, s * 0.4);
        p.setBrush(QColor(60, 90, 160));
        p.drawChord(QRectF(c.x() - s * 0.8, c.y(), s * 1.6, s * 1.8), 0, 180 * 16);
    } else if (what == "game" || what == "kestrane") {
        p.drawImage(QRectF(c.x() - s * 1.3, c.y() - s * 1.1, s * 2.6, s * 2.1),
                    Cutout(KeepPicture(160, 130, QColor(180, 60, 50))));
    } else { // the lobby: two people talking
        p.setBrush(QColor(220, 180, 140));
        p.drawEllipse(c + QPointF(-s * 0.6, -s * 0.3), s * 0.3, s * 0.3);
        p.drawEllipse(c + QPointF(s * 0.6, -s * 0.3), s * 0.3, s * 0.3);
        p.setBrush(QColor(250, 250, 240));
        p.drawRoundedRect(QRectF(c.x() - s * 0.4, c.y() - s * 1.1, s * 0.8, s * 0.45), 3, 3);
    }
    return image;
}

// The lamp is always green with its number on it; the request's colour fills the corners around
// the disc, so the picture blends into the dialog.
QImage StepLamp(int width, int height, int step, QColor colour) {
    QImage image = NewPicture(width, height, colour);
    QPainter p(&image);
    Smooth(p);
    QRadialGradient g(QPointF(width * 0.4, height * 0.4), width * 0.6);
    g.setColorAt(0, QColor(150, 230, 140));
    g.setColorAt(1, QColor(30, 110, 40));
    p.setPen(QPen(QColor(20, 50, 20), 1));
    p.setBrush(g);
    p.drawEllipse(QRectF(1, 1, width - 2, height - 2));
    HaloText(p, QRectF(0, 0, width, height), std::to_string(step), height / 2, QColor(255, 255, 255));
    return image;
}

// The table is built at the first call and then kept, so every caller gets the same map.
// DrawInterface depends on that when it compares the result of one call's find with another call's
// end. Each entry takes the request, the label's words, the picture to fill and the place for a
// message, and returns whether it drew. A new drawing needs an entry here and nothing more to be
// found and listed.
const std::map<std::string, std::function<bool(const SDrawRequest&, const Words_&, QImage&, std::string*)>>&
Table() {
    using R = const SDrawRequest&;
    using O = QImage&;
    static const std::map<std::string, std::function<bool(R, const Words_&, O, std::string*)>> table = {
        {"game-screen", [](R r, const Words_&, O out, std::string*) { out = GameScreen(r.width, r.height); return true; }},
        {"quantities", [](R r, const Words_&, O out, std::string*) { out = Quantities(r.width, r.height); return true; }},
        {"mana-bar",
         [](R r, const Words_& w, O out, std::string* error) {
             // ManaPosition gives 0 for a word that is no mana kind, and ManaBar draws the empty
             // bar for 0. The word empty is therefore let through by name, and any other 0 is an
             // error.
             const int mana = ManaPosition(W(w, 0));
             if (mana == 0 && W(w, 0) != "empty")
                 return FailInterface(error, "no mana kind named \"" + W(w, 0) + "\"");
             out = ManaBar(r.width, r.height, mana);
             return true;
         }},
        {"mana-symbol",
         [](R r, const Words_& w, O out, std::string* error) {
             // Unlike the bar, a symbol has no empty form, so 0 is always refused here.
             const int mana = ManaPosition(W(w, 0));
             if (mana == 0)
                 return FailInterface(error, "no mana kind named \"" + W(w, 0) + "\"");
             out = NewPicture(r.width, r.height);
             QPainter p(&out);
             DrawManaSymbol(p, mana, QRectF(0, 0, r.width, r.height));
             p.end();
             CleanKey(out);
             return true;
         }},
        {"digit",
         [](R r, const Words_& w, O out, std::string*) {
             // A missing word means a blank, as does the word space. Of any other word the first
             // character counts: "12" draws a 1.
             const std::string d = W(w, 0, " ");
             out = Digit(r.width, r.height, d == "space" ? ' ' : d[0], r.colour);
             return true;
         }},
        {"band", [](R r, const Words_&, O out, std::string*) { out = Band(r.width, r.height); return true; }},
        {"corner", [](R r, const Words_& w, O out, std::string*) { out = Corner(r.width, r.height, w); return true; }},
        {"lamp",
         [](R r, const Words_& w, O out, std::string* error) {
             // A missing word becomes -1 and is refused. Text that is no number is read as 0 by
             // atoi and so gives the first phase.
             const int phase = std::atoi(W(w, 0, "-1").c_str());
             if (phase < 0 || phase > 6)
                 return FailInterface(error, "a phase lamp is 0 to 6");
             out = Lamp(r.width, r.height, phase, W(w, 1) == "on");
             return true;
         }},
        {"big-card",
         [](R r, const Words_& w, O out, std::string*) {
             // One word decides three things: spell gives a violet card in the reduced layout,
             // squandered gives the neutral colour with the veil, and any other word is looked up
             // as a set.
             out = BigCard(r.width, r.height, W(w, 0) == "spell" ? QColor(110, 80, 140) : SetColour(W(w, 0)),
                           W(w, 0) == "squandered", W(w, 0) == "spell");
             return true;
         }},
        {"small-card", [](R r, const Words_& w, O out, std::string*) { out = SmallCard(r.width, r.height, W(w, 0)); return true; }},
        {"card-art", [](R r, const Words_& w, O out, std::string* error) { return CardArt(r.width, r.height, r.colour, w, out, error); }},
        {"tile-frame", [](R r, const Words_& w, O out, std::string*) { out = TileFrame(r.width, r.height, W(w, 0) == "lit"); return true; }},
        {"pip", [](R r, const Words_& w, O out, std::string*) { out = Pip(r.width, r.height, W(w, 0) == "lit"); return true; }},
        {"dot",
         [](R r, const Words_&, O out, std::string*) {
             // A round gem of the player's colour, one per living minion under a group.
             out = NewPicture(r.width, r.height);
             QPainter p(&out);
             Smooth(p);
             QRadialGradient g(QPointF(r.width * 0.35, r.height * 0.35), r.width * 0.7);
             g.setColorAt(0, Shade(r.colour, 0.6));
             g.setColorAt(1, Shade(r.colour, -0.25));
             // The outline is 0.8 wide and the ellipse inset by 0.4, half of that, so the stroke
             // ends at the picture's edge. Its colour goes through NotKey because a very dark
             // shade of the player's colour must not be taken for the key.
             p.setPen(QPen(NotKey(Shade(r.colour, -0.7)), 0.8));
             p.setBrush(g);
             p.drawEllipse(QRectF(0.4, 0.4, r.width - 0.8, r.height - 0.8));
             p.end();
             CleanKey(out);
             return true;
         }},
        {"hit-bar", [](R r, const Words_& w, O out, std::string*) { out = HitBar(r.width, r.height, W(w, 0)); return true; }},
        {"icon", [](R r, const Words_& w, O out, std::string* error) {
             // Icon takes one string, so the words of a mark are joined again. Without a third
             // word a blank stays at the end, which Icon's reading word by word ignores.
             const std::string name = W(w, 0) == "mark" ? "mark " + W(w, 1) + " " + W(w, 2) : W(w, 0);
             return Icon(r.width, r.height, name, out, error);
         }},
        {"count-badge",
         [](R r, const Words_& w, O out, std::string*) {
             out = CountBadge(r.width, r.height, std::atoi(W(w, 0, "1").c_str()));
             return true;
         }},
        {"training-mark", [](R r, const Words_& w, O out, std::string*) { out = TrainingMark(r.width, r.height, W(w, 0)); return true; }},
        {"novice-note", [](R r, const Words_&, O out, std::string*) { out = NoviceNote(r.width, r.height); return true; }},
        {"cursor", [](R r, const Words_& w, O out, std::string*) { out = Cursor(r.width, r.height, W(w, 0), W(w, 1)); return true; }},
        {"billboards", [](R r, const Words_&, O out, std::string*) { out = Billboards(r.width, r.height); return true; }},
        {"backdrop",
         [](R r, const Words_&, O out, std::string*) {
             // The label goes in whole and not as words, since a title may contain blanks and the
             // captions their own separators.
             out = Backdrop(r.width, r.height, r.colour, r.label, false);
             return true;
         }},
        {"scene",
         [](R r, const Words_&, O out, std::string*) {
             out = Backdrop(r.width, r.height, r.colour, r.label, true);
             return true;
         }},
        {"end-game", [](R r, const Words_& w, O out, std::string*) { out = EndGame(r.width, r.height, W(w, 0) == "victory"); return true; }},
        {"house-emblem",
         [](R r, const Words_& w, O out, std::string* error) {
             const int house = HousePosition(W(w, 0));
             if (house == 0)
                 return FailInterface(error, "no house named \"" + W(w, 0) + "\"");
             // Below a width of 40 the shield and the name would not be readable, so the small
             // form without them is used.
             out = HouseEmblem(r.width, r.height, house, r.width < 40);
             return true;
         }},
        {"check-box",
         [](R r, const Words_& w, O out, std::string* error) {
             // A switch's box: empty when off (and in its focus and disabled looks), ticked when on. The
             // switch's words belong to the picture behind it.
             const std::string state = W(w, 0);
             // All four looks are named here, so a misspelt state is reported and does not pass
             // for an empty box.
             if (state != "off" && state != "on" && state != "focus" && state != "disabled")
                 return FailInterface(error, "a check box is off, on, focus or disabled, not \"" + state + "\"");
             const bool disabled = state == "disabled";
             out = NewPicture(r.width, r.height, Shade(r.colour, -0.5));
             QPainter p(&out);
             Smooth(p);
             const QRectF box(1.5, 1.5, r.width - 3, r.height - 3);
             // Focus changes the rim alone and disabled the fill alone. Both leave the box empty,
             // as off does.
             p.setPen(QPen(state == "focus" ? QColor(250, 220, 120) : QColor(200, 188, 156), 1.5));
             p.setBrush(disabled ? QColor(90, 90, 90) : QColor(245, 240, 225));
             p.drawRect(box);
             if (state == "on") {
                 QPainterPath tick;
                 // The tick's corners are fractions of the box, so it grows with it.
                 tick.moveTo(box.left() + box.width() * 0.2, box.top() + box.height() * 0.55);
                 tick.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.78);
                 tick.lineTo(box.left() + box.width() * 0.82, box.top() + box.height() * 0.22);
                 p.setPen(QPen(QColor(30, 110, 40), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                 p.setBrush(Qt::NoBrush);
                 p.drawPath(tick);
             }
             return true;
         }},
        {"keep-owner",
         [](R r, const Words_& w, O out, std::string* error) {
             const std::string owner = W(w, 0);
             // Tested strictly, unlike the colour on the board's edge piece: an owner that is
             // neither red nor blue is an error and not blue.
             if (owner != "red" && owner != "blue")
                 return FailInterface(error, "a keep's owner is red or blue, not \"" + owner + "\"");
             out = KeepOwnerPicture(r.width, r.height, owner == "red" ? kRedPlayer : kBluePlayer);
             return true;
         }},
        {"radio",
         [](R r, const Words_&, O out, std::string*) {
             // The chosen row's mark: a gold bullet in a small well.
             out = NewPicture(r.width, r.height, Shade(r.colour, -0.5));
             QPainter p(&out);
             Smooth(p);
             Panel(p, QRectF(0, 0, r.width, r.height), QColor(200, 188, 156), 990, true);
             QRadialGradient g(QPointF(r.width * 0.4, r.height * 0.4), r.width * 0.5);
             g.setColorAt(0, Shade(r.colour, 0.5));
             // Inner and outer tone both come from the request's colour, while the well around the
             // bullet has a fixed one.
             g.setColorAt(1, Shade(r.colour, -0.3));
             p.setPen(QPen(Shade(r.colour, -0.6), 1));
             p.setBrush(g);
             p.drawEllipse(QRectF(r.width * 0.2, r.height * 0.2, r.width * 0.6, r.height * 0.6));
             return true;
         }},
        {"disabled-row",
         [](R r, const Words_&, O out, std::string*) {
             // A row that cannot be chosen: its caption greyed, with no well to click.
             out = NewPicture(r.width, r.height, r.colour);
             QPainter p(&out);
             Smooth(p);
             p.fillRect(QRectF(0, 0, r.width, r.height), r.colour);
             p.setPen(QPen(Shade(r.colour, -0.25), 1));
             // The circle sits in a square as wide as the row is high, and the caption starts 2
             // pixels after that square. In a row 20 high the circle covers 4 to 16 and the text
             // begins at 22.
             p.drawEllipse(QRectF(4, 4, r.height - 8, r.height - 8));
             FitText(p, QRectF(r.height + 2, 0, r.width - r.height - 2, r.height), r.label, 12, Shade(r.colour, -0.35),
                     true, Qt::AlignVCenter | Qt::AlignLeft);
             return true;
         }},
        {"lock-panel",
         [](R r, const Words_&, O out, std::string*) {
             // Choices the realm has made already: a padlock over a quiet panel, and what it means.
             out = NewPicture(r.width, r.height, r.colour);
             QPainter p(&out);
             Smooth(p);
             Panel(p, QRectF(0, 0, r.width, r.height), r.colour, 991, true);
             const QPointF c(r.width / 2.0, r.height * 0.42);
             p.setPen(QPen(QColor(90, 80, 60), 3));
             p.setBrush(Qt::NoBrush);
             // The shackle is the upper half of an ellipse whose middle lies 10 above c, which is
             // exactly the top of the lock's body, so its ends meet the body drawn next.
             p.drawArc(QRectF(c.x() - 10, c.y() - 22, 20, 24), 0, 180 * 16);
             p.setPen(QPen(QColor(90, 70, 40), 1));
             p.setBrush(QColor(200, 160, 70));
             p.drawRoundedRect(QRectF(c.x() - 15, c.y() - 10, 30, 24), 3, 3);
             // The caption takes the strip from 70 to 98 percent of the height, under the padlock.
             FitText(p, QRectF(4, r.height * 0.7, r.width - 8, r.height * 0.28), r.label, 13, QColor(60, 50, 36));
             return true;
         }},
        {"connection", [](R r, const Words_& w, O out, std::string*) { out = ConnectionIcon(r.width, r.height, W(w, 0), r.colour); return true; }},
        {"step-lamp",
         [](R r, const Words_& w, O out, std::string*) {
             out = StepLamp(r.width, r.height, std::atoi(W(w, 0, "1").c_str()), r.colour);
             return true;
         }},
    };
    return table;
}

} // namespace

// The list is made once from the table's keys, so it cannot disagree with what DrawInterface
// accepts. The map keeps its keys sorted, and the names come in that order.
const std::vector<std::string>& InterfaceDrawingNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& [name, drawing] : Table())
            n.push_back(name);
        return n;
    }();
    return names;
}

// Returns false both for a name that is not in the table and for a handler that failed. In the
// first case error is left untouched; in the second the handler has written its reason there.
bool DrawInterface(const SDrawRequest& request, QImage& out, std::string* error) {
    const auto it = Table().find(request.drawing);
    if (it == Table().end())
        return false;
    return it->second(request, Words(request.label), out, error);
}

// Ids 394 to 405 are the places 1 to 12 of a ranking; every other id is a face. The id must not be
// negative, because the remainder would be negative too and give a nation below 1.
QImage Avatar(int width, int height, int id) {
    QImage image = NewPicture(width, height, QColor(60, 60, 70));
    QPainter p(&image);
    Smooth(p);
    if (id >= 394 && id <= 405) {
        // A ranking badge: a medal of gold, silver or bronze with the place written on it.
        const int place = id - 393;
        // Place 1 (id 394) is gold, places 2 and 3 are silver, and 4 to 12 are bronze.
        const QColor metal = place == 1   ? QColor(230, 190, 60)
                             : place <= 3 ? QColor(200, 204, 214)
                                          : QColor(190, 120, 70);
        Panel(p, QRectF(0, 0, width, height), QColor(50, 44, 70), 970);
        QRadialGradient g(QPointF(width * 0.4, height * 0.4), width * 0.6);
        g.setColorAt(0, Shade(metal, 0.4));
        g.setColorAt(1, Shade(metal, -0.3));
        p.setPen(QPen(Shade(metal, -0.6), 1));
        p.setBrush(g);
        p.drawEllipse(QRectF(3, 3, width - 6, height - 6));
        HaloText(p, QRectF(0, 0, width, height), std::to_string(place), height / 2, QColor(255, 255, 250));
        return image;
    }
    // A face of one of the nations, in one of several colours.
    const int nation = id % 12 + 1;
    // The remainder picks the nation and the quotient the background, so twelve ids in a row show
    // all nations on one colour. Id 30 is nation 7 on the colour of house 3. After 144 ids the
    // same pairs return.
    const QColor bg = Mix(HouseColour(id / 12 % 12 + 1), QColor(50, 50, 60), 0.45);
    Panel(p, QRectF(0, 0, width, height), bg, 980u + static_cast<uint32_t>(id));
    std::string body = NationName(nation);
    // DrawBust gets the nation's name in small letters, the way the other figures here are named.
    // The parameter is an unsigned char because tolower is undefined for negative values.
    std::transform(body.begin(), body.end(), body.begin(), [](unsigned char ch) { return std::tolower(ch); });
    DrawBust(p, body, HouseColour(nation), QRectF(1, 1, width - 2, height - 2));
    return image;
}

QImage StateMark(int width, int height, int id) {
    QImage image = NewPicture(width, height, QColor(236, 230, 214));
    QPainter p(&image);
    Smooth(p);
    // Four bits: declines challenges, away, muted here, and the last.
    const double s = std::min(width, height) / 2.0;
    const QPointF c(width / 2.0, height / 2.0);
    // No bit set is a state of its own, shown by one green dot in the middle.
    if (id == 0) {
        p.setPen(QPen(QColor(30, 110, 40), 1));
        p.setBrush(QColor(80, 200, 90));
        p.drawEllipse(c, s * 0.35, s * 0.35);
        return image;
    }
    // Counts the marks already placed, so that those present move up without gaps: left to right,
    // then the second row. With id 5 the first mark stands at 0.3 of the width and the second at
    // 0.7, both in the upper row.
    int slot = 0;
    // Reads slot at the moment of the call, so each block takes its place first and counts on
    // after drawing.
    auto place = [&]() {
        return QPointF(width * (0.3 + 0.4 * (slot % 2)), height * (0.3 + 0.4 * (slot / 2 % 2)));
    };
    if (id & 1) {
        const QPointF at = place();
        p.setPen(QPen(QColor(200, 40, 40), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(at, s * 0.35, s * 0.35);
        p.drawLine(at + QPointF(-s * 0.25, s * 0.25), at + QPointF(s * 0.25, -s * 0.25));
        ++slot;
    }
    if (id & 2) {
        const QPointF at = place();
        QPainterPath moon, bite;
        moon.addEllipse(at, s * 0.35, s * 0.35);
        // A slightly smaller disc, moved to the upper right, is cut out of the full one, which
        // leaves the crescent.
        bite.addEllipse(at + QPointF(s * 0.18, -s * 0.1), s * 0.3, s * 0.3);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 70, 140));
        p.drawPath(moon.subtracted(bite));
        ++slot;
    }
    if (id & 4) {
        const QPointF at = place();
        p.setPen(QPen(QColor(60, 60, 60), 1.5));
        p.setBrush(QColor(90, 90, 90));
        p.drawRect(QRectF(at.x() - s * 0.3, at.y() - s * 0.12, s * 0.2, s * 0.24));
        p.setPen(QPen(QColor(200, 40, 40), 1.6));
        p.drawLine(at + QPointF(-s * 0.35, s * 0.35), at + QPointF(s * 0.35, -s * 0.35));
        ++slot;
    }
    // The last bit that is read, so slot need not be counted on. Bits above 8 add nothing to the
    // picture.
    if (id & 8) {
        const QPointF at = place();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 170, 40));
        p.drawEllipse(at, s * 0.3, s * 0.3);
    }
    return image;
}

} // namespace assetgen::art
