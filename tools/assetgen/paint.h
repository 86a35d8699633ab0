// What the art's drawings share: colours of the mana kinds, houses and players, a noise that gives the same
// values everywhere, the square's diamond, the mana symbols and captions fitted into a box. Everything is
// drawn with QPainter on a 32-bit QImage; a picture laid over others keeps black (0, 0, 0) for its
// transparent parts, so a drawing's own darks are never quite black.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace assetgen::art {

// The key of the pictures laid over others, and the darkest ink a drawing uses instead of it.
inline const QColor kKey(0, 0, 0);
inline const QColor kInk(22, 18, 14);

// A 32-bit picture filled with a colour, and a painter on it with smooth edges.
QImage NewPicture(int width, int height, QColor fill = kKey);
void Smooth(QPainter& p);

// The same numbers on every machine: a hash of up to three values, and a value in [0, 1) of it.
uint32_t Hash(uint32_t a, uint32_t b = 0, uint32_t c = 0);
double Unit(uint32_t a, uint32_t b = 0, uint32_t c = 0);

// Lighter (amount > 0) or darker, by a share of the way to white or black; a mix of two colours.
QColor Shade(QColor c, double amount);
QColor Mix(QColor a, QColor b, double t);
// Never the key: a colour that would read as black is lifted to the darkest ink.
QColor NotKey(QColor c);
QColor FromHex(std::string_view rrggbb, QColor fallback = QColor(128, 128, 128));

// The words of a label.
std::vector<std::string> Words(const std::string& label);
bool HasWord(const std::vector<std::string>& words, std::string_view word);

// The diamond inscribed in a rectangle (a board square seen from above).
QPainterPath Diamond(const QRectF& r);

// The six mana kinds by position 1 to 6 (order, strife, clarity, mystery, will, world): the keyword, the
// colour and a symbol of its own shape (a square of order, a flame, a drop, a crescent, a sun, a leaf), so
// the kinds differ in outline as well as in colour.
int ManaPosition(std::string_view keyword); // 0 for none
const char* ManaKeyword(int position);
QColor ManaColour(int position);
void DrawManaSymbol(QPainter& p, int position, const QRectF& box, bool disc = true);

// The twelve houses by name ("Making" .. "Mind"), their nations ("Dwarf" .. "Djinn") and their colours;
// the players' red and blue.
int HousePosition(std::string_view houseOrNation); // 1..12, 0 for none
const char* HouseName(int position);
const char* NationName(int position);
QColor HouseColour(int position);
std::pair<int, int> HouseManaPair(int position);
inline const QColor kRedPlayer(208, 48, 40);
inline const QColor kBluePlayer(48, 96, 224);
inline const QColor kNeutralOwner(200, 190, 160);

// A caption: the largest size up to maxPixels (bold or not) at which the text fits the box in lines
// broken at spaces, drawn centred; answers the pixel size used.
int FitText(QPainter& p, const QRectF& box, const std::string& text, int maxPixels, QColor colour,
            bool bold = true, int flags = Qt::AlignCenter);
// A caption with a dark halo, readable on any picture.
void HaloText(QPainter& p, const QRectF& box, const std::string& text, int pixels, QColor colour,
              int flags = Qt::AlignCenter);

// A framed panel: a vertical gradient of the colour, a soft mottle after the seed and a bevelled edge
// (raised, or sunken).
void Panel(QPainter& p, const QRectF& r, QColor colour, uint32_t seed, bool sunken = false);
// A keyed picture made ready to lay over another: its key (black) made clear.
QImage Cutout(const QImage& keyed);

// Fine grain over a rectangle (deterministic), of the strength 0..1.
void Grain(QImage& image, const QRect& r, uint32_t seed, double strength);

// The weapons that tell the recruits' classes apart, filling the box: a sword (point up and to the right)
// and a bow with its arrow.
void DrawSword(QPainter& p, const QRectF& box, QColor blade = QColor(226, 232, 240));
void DrawBow(QPainter& p, const QRectF& box, QColor wood = QColor(176, 118, 56));

} // namespace assetgen::art
