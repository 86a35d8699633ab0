// The pictures of keeps and towns: which interface image the board and the panes draw for a structure, and
// where in the pane. They are data of the model (an archive names them); the board screen draws them.
#pragma once

#include <string>

#include "kestrane/entities/recruit_factory.h"
#include "platform/core/geometry.h"

// Interface images of the structures' panes and pictures.
inline constexpr int kNoteTurnsUntilImage = 146; // "novices\note-turns-until.bmp"
inline constexpr int kBillboardsImage = 167;     // "intrface\game\billboards.bm_"
inline constexpr int kColonyPaneImage = 182;
inline constexpr int kTownPaneImage = 183;
inline constexpr int kTownTileImage = 196;   // + 2 x owner index; the lit picture is the next one
inline constexpr int kColonyTileImage = 201; // the same for colonies
inline constexpr int kNeutralTownTileImage = 200;
// The black digits 0 to 9 start here ("mana\0-black.bmp").
inline constexpr int kBlackDigitImage = 23;
// The note's digit lies this far from the note's place.
inline constexpr CPoint kNoteDigitOffset{20, 30};

// The name of an interface image of the structures (146, 167, 168 to 205), empty for any other.
const std::string& GetStructureImageName(int index);
// The structure picture (196 to 205) of a stored name; 0 when none matches. A name matches a picture when
// both agree, ignoring case, on all but their last character (".bm_" finds ".bmp").
int FindStructureTileArt(const std::string& name);
// The pane picture (182 to 195) of a stored name; 183 when none matches.
int FindStructurePaneArt(const std::string& name);

// The keep's mana buttons: the picture of a mana kind (untrained, or trained this turn) and its place in
// the pane; 0 for a value that is not a mana kind.
int GetKeepManaButtonImage(int manaKind, bool trained);
CPoint GetKeepManaButtonPlace(int manaKind);
// The row of the keep's mana buttons in the pane.
inline constexpr CRect kKeepManaRow{6, 410, 6 + 225, 410 + 29};
