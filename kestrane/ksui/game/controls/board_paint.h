// The game window's paint of the board: the screen picture, with the overlay laid in first, copied to the
// window at its corner. Bars and panes paint over it afterwards.
#pragma once

class CDIB;
class CStrategicMap;
namespace plat {
class DC;
}

int PaintStrategicMap(plat::DC& dc, CStrategicMap& map, const CDIB* overlay);
