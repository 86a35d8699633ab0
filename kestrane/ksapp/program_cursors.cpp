/*
 * Looks up one picture file for each cursor id in the fixed range and registers those it finds. A
 * picture that is missing or refused is left out of the count and does not stop the rest.
 */
#include "kestrane/ksapp/program_cursors.h"

#include <string>

#include "mirovane/mvdata/game_dirs.h"
#include "orbhold/sui/common/art_paths.h"
#include "platform/ui/qt_ui.h"

int RegisterProgramCursors() {
    // The drag point is the picture's top-left corner, as with the arrow.
    const CPoint hotSpot(0, 0);
    int registered = 0;
    // Both ends are included, so 400 to 439 makes 40 ids at most.
    for (int id = kFirstProgramCursor; id <= kLastProgramCursor; ++id) {
        const std::string path = FindGameFile(
            MV::kGDirBitmaps, MakeInterfaceArtPath("cursors\\cursor" + std::to_string(id), "bmp"),
            "CantFindUIImage", 2);
        if (!path.empty() && plat::RegisterCursor(id, path, hotSpot))
            ++registered;
    }
    return registered;
}
