/*
 * The overlay goes into the map before its board picture is fetched, and DrawDIB's result is
 * passed back.
 */
#include "kestrane/ksui/game/controls/board_paint.h"

#include "kestrane/ksui/game/graphics/strategic_map.h"
#include "mirovane/mvgraphics/ui/dib_draw.h"

int PaintStrategicMap(plat::DC& dc, CStrategicMap& map, const CDIB* overlay) {
    map.ComposeOverlay(overlay);
    return DrawDIB(map.GetBoardDIB(), dc, CPoint(0, 0));
}
