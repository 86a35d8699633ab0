// The structures: a keep (towers and walls over its five squares, roofs and banner in its house's colour),
// towns (houses) and colonies (huts and a palisade) with roofs and flag in their owner's colour, the
// panes that open beside the board for them and the keep's mana buttons.
#pragma once

#include <QColor>
#include <QImage>

#include <string>

namespace assetgen::art {

// Pixels darker than this in every channel are the key: a 16-bit copy keeps nothing of them.
void CleanKey(QImage& image);

// A keep on its five-square footprint (160 wide), on black.
QImage KeepPicture(int width, int height, QColor house);
// The parts of a keep's picture that take its colour (roofs, band, banner, paving) in the owner's colour, on
// black: laid over a house's keep it shows whose keep it is.
QImage KeepOwnerPicture(int width, int height, QColor owner);
// Whether a pixel of a keep's picture belongs to the keep (the same for every house).
bool InKeepShape(const QImage& keep, int x, int y);

// A town or a colony on a square's picture (the tile at its foot), on black; owner "red", "blue" or
// "neutral"; lit: a free novice waits there.
bool DrawTown(int width, int height, const std::string& owner, bool lit, bool colony, QImage& out,
              std::string* error);

// The pane of a keep or a town ("keep", "town"): a picture of the place above the novices' slots and, for
// a keep, the targets that train a novice as a swordsman, an archer or into mana.
bool DrawStructurePane(int width, int height, const std::string& which, QColor colour, QImage& out,
                       std::string* error);

// The picture of a place in its pane: a keep of a house ("keep Making"), a town or a colony, under the sky.
bool DrawPlace(int width, int height, const std::string& what, const std::string& house, QImage& out,
               std::string* error);

// A keep's mana button, plain or pressed (trained this turn).
QImage ManaButton(int width, int height, int mana, bool pressed);

} // namespace assetgen::art
