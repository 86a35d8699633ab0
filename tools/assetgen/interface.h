// The pictures of the screens: the game screen's background with its mana rows and card slots, the board's
// rim, corner pictures and phase lamps, mana bars and symbols, the cards' faces and frames and their art,
// the minion tiles' pieces, the small marks and icons, the cursors, the panes' strips ("billboards"), the
// dialogs' and screens' backgrounds and the end of a game.
#pragma once

#include <QImage>

#include <string>
#include <vector>

#include "tools/assetgen/art.h"

namespace assetgen::art {

const std::vector<std::string>& InterfaceDrawingNames();
// False with an empty message for a drawing it does not know, with a message for a label it cannot read.
bool DrawInterface(const SDrawRequest& request, QImage& out, std::string* error);

// A lobby avatar by its number, or a person's state mark (the lobby's image archives).
QImage Avatar(int width, int height, int id);
QImage StateMark(int width, int height, int id);

} // namespace assetgen::art
