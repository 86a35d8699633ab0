// Figures: the recruits of every nation (a dwarf's beard, an elf's ears, a cyclops' eye, a djinn's smoke...)
// dressed in their house's colour, and the monsters by the shape of their kind (skeletons, ghosts, golems,
// giants, dragons, serpents, beasts, birds, horrors, plants...). A figure is drawn walking or fighting,
// facing up or down the board, as a strip of frames; on the minion tiles, as a novice's mug, a portrait and
// on the help of a house's recruit.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QSizeF>

#include <string>
#include <vector>

namespace assetgen::art {

// Whether a body of that name is known ("dwarf", "skeleton", "dragon", ...).
bool IsBody(const std::string& name);
const std::vector<std::string>& BodyNames();

// A figure standing on its foot point, pixelsTall high (a man's height; large kinds stand taller), facing
// right. frame 0..3 of the action ("walk", "attack"; "stand" for still pictures); back: seen from behind.
// A room given (width, and height above the foot) makes a large kind smaller, so it fits.
void DrawFigure(QPainter& p, const std::string& body, QColor colour, QPointF foot, double pixelsTall,
                const std::string& action, int frame, bool back, QSizeF room = QSizeF());

// Head and shoulders of a body in a tunic of the colour, filling the box.
void DrawBust(QPainter& p, const std::string& body, QColor cloth, const QRectF& box);

// The strip of a group on the board: frames of the strip's height side by side, on black.
bool FigureStrip(int width, int height, const std::string& body, const std::string& action,
                 const std::string& view, QColor colour, QImage& out, std::string* error);
// A minion tile's picture: the figure from the knees up, on a ground tinted by its health ("great", "bad",
// "worse": greener to redder, wounds showing) or, for a monster, by its colour.
bool FigureTile(int width, int height, const std::string& body, const std::string& state, QColor colour,
                QImage& out, std::string* error);
// A novice (untrained) of the nation: head and shoulders in a plain tunic.
bool FigureMug(int width, int height, const std::string& nation, QColor colour, QImage& out,
               std::string* error);
// A nation's portrait for the house selection.
bool FigurePortrait(int width, int height, const std::string& nation, QColor colour, QImage& out,
                    std::string* error);
// The picture behind the help of a house's recruit: the figure in its upper half, a quiet lower half for
// the text.
bool RecruitHelp(int width, int height, const std::string& nation, QColor colour, QImage& out,
                 std::string* error);

} // namespace assetgen::art
