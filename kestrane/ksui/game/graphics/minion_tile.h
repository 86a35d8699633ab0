// The pieces a minion's tile is painted from (the tile's observer decides their order): frame, hit-point
// bar, level pips, ability icons, weapon icon and status overlay, each an interface image at a fixed place.
#pragma once

#include <string>

#include "platform/core/geometry.h"

class CDIB;
class CPlayer;
class YDCreature;

// Image 56, or 57 when lit, opaquely at (0, 0).
void DrawTileFrame(CDIB* tile, bool lit);
// The empty bar (image 60) at (4, 3), then the bottom h rows of image 61 + colour.
void DrawHitPointBar(CDIB* tile, int colour, int height);
CSize BlitOpaqueFromOrigin(const CDIB* source, CDIB* target, CPoint point, CSize size);
// One pip (image 58, or 59 with the flag) per level from (3, 68), each overlapping the last by two pixels.
void DrawLevelPips(YDCreature* minion, CDIB* tile, bool flag);
int DrawLevelPipCount(CDIB* tile, int level, bool flag);
// Bit 32 alone, else bits 1, 2, 4, 8, 16 in order, from (52, 68) rightwards: image 62 + 2k + mark.
int DrawAbilityIcons(YDCreature* minion, CDIB* tile, int mark);
int AbilityIconImage(int bit, int mark);
// Image 77 + (flavour bit 0 clear: 1) + (flag value bit 2: 2) at (13, 3); monsters carry none.
int WeaponIconImage(int flavour, int flagValue);
void DrawWeaponIcon(YDCreature* minion, CDIB* tile, bool mirrored, int flagValue);
// Flag value bit 4: image 81; bit 16 alone: 82; else nothing.
int StatusOverlayImage(int flagValue);
void DrawStatusOverlay(CDIB* tile, bool mirrored, int flagValue);
// Mouse key flags: Ctrl (8) 0, Shift (4) -1, else 1.
int TileFacing(unsigned keyFlags);

// The creature art's full width and 63 rows (the bottom ones; the top ones with flag value bit 8) keyed at
// (13, 3), mirrored when asked.
void DrawCreaturePicture(const CDIB* art, CDIB* tile, bool mirrored, int flagValue);
// Where a minion's tile art lies: a monster's by its picture number, a recruit's by its house and the size
// code (0 great, 1 bad, 2 worse); the spells may rename either.
std::string MinionTileArtPath(YDCreature* minion, int sizeCode);
inline constexpr const char* kDefaultMonsterTile = "nations\\monsters\\monster.bmp";
// Loads the minion's art into the target: a missing monster picture gives the default monster's, a missing
// recruit picture nothing (false). Each missing file is reported once.
bool LoadMinionTileArt(YDCreature* minion, CDIB* target, int sizeCode);
// Forgets which missing files were reported.
void ResetMinionTileReportsForTest();
// The number picture (213 onwards) of the minion's spells keyed at (25, 10); false without spells.
bool DrawSpellCount(YDCreature* minion, CDIB* tile);
int SpellCountOf(YDCreature* minion);
// Whether some player cannot see the minion.
bool IsHiddenFromSome(YDCreature* minion);
// A minion hidden from the viewer gets image 76 over its art, unless the flag value has bit 32; one the
// viewer sees but some player does not is marked with the current outline effect (the middle button on a
// tile steps it).
void DrawVisibilityOverlay(YDCreature* minion, CDIB* art, int flagValue, CPlayer* viewer);
// The whole tile, as a minion's observer composes it: frame, ability icons and pips by the selection mark,
// the hit-point bar, the weapon icon, the creature art of its health (marked for the viewer), the status
// overlay and the spell count. mirrored: a board pane's tile. Reads the hit points without settling them.
void PaintMinionTile(YDCreature* minion, CDIB* tile, bool selected, bool mirrored, int variant,
                     CPlayer* viewer);
// The text of the tile's label: the minion's name, else its kind's.
std::string MinionLabelText(YDCreature* minion);
