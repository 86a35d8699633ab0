/*
 * Paints a minion's tile from interface images and the creature's art. PaintMinionTile runs the
 * whole sequence on one target bitmap, where later pieces cover earlier ones, so the order of its
 * calls matters. The hit points give a bar height, the height gives a colour, and that colour also
 * picks which art file is loaded. The art is prepared in a separate bitmap, marked or covered for
 * the viewer, and then keyed onto the tile. The set of missing files already reported is the only
 * state kept here between calls.
 */
#include "kestrane/ksui/game/graphics/minion_tile.h"

#include <algorithm>
#include <set>

#include "kestrane/entities/minion.h"
#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_node.h"
#include "mirovane/mvdata/game_dirs.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvgraphics/dib.h"
#include "mirovane/mvgraphics/outline.h"
#include "mirovane/mvui/resource_caches.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/minions.h"
#include "orbhold/sui/common/art_paths.h"

namespace {

constexpr int kTileMonsterType = 4;

// A negative width asks the blitter for a left-to-right flip. A missing image or a null tile draws
// nothing, so callers need not check the picture first.
void Blit_(int image, CDIB* tile, CPoint at, bool mirrored, bool opaque) {
    const CDIB* picture = GetUIImage(image);
    if (!picture || !tile)
        return;
    CSize size = picture->GetSize();
    if (mirrored)
        size.cx = -size.cx;
    if (opaque)
        BlitDIBOpaque(picture, tile, at, CPoint(0, 0), size);
    else
        BlitDIBTransparent(picture, tile, at, CPoint(0, 0), size);
}

std::set<std::string>& ReportedTileArt() {
    static std::set<std::string> reported;
    return reported;
}

// The cached picture of the art path; a missing file is reported once per run under the message id.
const CDIB* FindTileArt_(const std::string& path, const char* messageId, int reportMode) {
    if (const CDIB* picture = GetArtImage(path, MV::kReportSilent))
        return picture;
    // insert().second is true only the first time a path is seen. FindGameFile is called for its
    // report alone and its result is dropped.
    if (ReportedTileArt().insert(path).second)
        FindGameFile(6, path, messageId, reportMode);
    return nullptr;
}

} // namespace

void DrawTileFrame(CDIB* tile, bool lit) {
    Blit_(lit ? 57 : 56, tile, CPoint(0, 0), false, true);
}

CSize BlitOpaqueFromOrigin(const CDIB* source, CDIB* target, CPoint point, CSize size) {
    return BlitDIBOpaque(source, target, point, CPoint(0, 0), size);
}

void DrawHitPointBar(CDIB* tile, int colour, int height) {
    const CDIB* empty = GetUIImage(60);
    if (!tile || !empty)
        return;
    // The empty bar goes down first and wipes any earlier fill, because the fill below covers no
    // more than its own rows.
    BlitOpaqueFromOrigin(empty, tile, kHitPointBarPos, kHitPointBarSize);
    const CDIB* fill = GetUIImage(61 + colour);
    if (!fill || height <= 0)
        return;
    // The fill grows from the bottom: with a bar 64 high, height 10 starts 64 - 10 = 54 rows down.
    // The height is not clamped here, so callers pass 0 to 64.
    BlitOpaqueFromOrigin(fill, tile, kHitPointBarPos + CPoint(0, kHitPointBarSize.cy - height),
                         CSize(kHitPointBarSize.cx, height));
}

int DrawLevelPipCount(CDIB* tile, int level, bool flag) {
    const CDIB* pip = GetUIImage(flag ? 59 : 58);
    if (!tile || !pip || level <= 0)
        return 0;
    BlitDIBRepeatOpaque(pip, tile, kLevelPipsPos, CSize(1, 0), CSize(-2, 0), level);
    return level;
}

void DrawLevelPips(YDCreature* minion, CDIB* tile, bool flag) {
    if (minion)
        DrawLevelPipCount(tile, minion->GetLevel(), flag);
}

// Finds the lowest set bit: bit 1 gives 62 + 2 * 1 = 64, and bit 32 with mark 1 gives 62 + 2 * 6 +
// 1 = 75.
int AbilityIconImage(int bit, int mark) {
    int k = 0;
    while (k < 6 && !(bit & (1 << k)))
        ++k;
    return 62 + 2 * (k + 1) + mark;
}

int DrawAbilityIcons(YDCreature* minion, CDIB* tile, int mark) {
    if (!minion || !tile)
        return 0;
    CPoint at = kAbilityIconsPos;
    // Flag 32 replaces the other icons, even when their flags are set too.
    if (minion->QueryFlag(32)) {
        Blit_(AbilityIconImage(32, mark), tile, at, false, true);
        return 1;
    }
    int drawn = 0;
    for (int bit : {1, 2, 4, 8, 16}) {
        if (!minion->QueryFlag(bit))
            continue;
        const int image = AbilityIconImage(bit, mark);
        Blit_(image, tile, at, false, true);
        // The next icon starts where this one ends. A missing picture takes no room but is still
        // counted in the result.
        if (const CDIB* icon = GetUIImage(image))
            at.x += icon->Width();
        ++drawn;
    }
    return drawn;
}

int WeaponIconImage(int flavour, int flagValue) {
    // Both terms are separate bits, so the image runs from 77 to 80: an even flavour with flag 2
    // gives 77 + (1 | 2) = 80.
    return 77 + (((flavour & 1) == 0 ? 1 : 0) | (flagValue & 2));
}

void DrawWeaponIcon(YDCreature* minion, CDIB* tile, bool mirrored, int flagValue) {
    if (!minion || minion->GetMinionType() == kTileMonsterType)
        return;
    Blit_(WeaponIconImage(minion->GetWeaponFlavor(0), flagValue), tile, kCreaturePicturePos, mirrored, false);
}

int StatusOverlayImage(int flagValue) {
    // Bit 4 is tested first and wins: 4 | 16 gives 81.
    if (flagValue & 4)
        return 81;
    return (flagValue & 16) ? 82 : 0;
}

void DrawStatusOverlay(CDIB* tile, bool mirrored, int flagValue) {
    if (const int image = StatusOverlayImage(flagValue))
        Blit_(image, tile, kCreaturePicturePos, mirrored, false);
}

int TileFacing(unsigned keyFlags) {
    // Ctrl is tested before Shift, so both held together give 0.
    if (keyFlags & 8)
        return 0;
    return (keyFlags & 4) ? -1 : 1;
}

void DrawCreaturePicture(const CDIB* art, CDIB* tile, bool mirrored, int flagValue) {
    if (!art || !tile || art->IsEmpty())
        return;
    const int rows = std::min(kCreaturePictureRows, art->Height());
    // Art 70 rows high starts at row 70 - 63 = 7, or at row 0 with bit 8. Shorter art is taken
    // whole, since rows is then its full height.
    const int top = (flagValue & 8) ? 0 : art->Height() - rows;
    CSize size(art->Width(), rows);
    if (mirrored)
        size.cx = -size.cx;
    BlitDIBTransparent(art, tile, kCreaturePicturePos, CPoint(0, top), size);
}

std::string MinionTileArtPath(YDCreature* minion, int sizeCode) {
    if (!minion)
        return {};
    std::string path;
    if (minion->GetMinionType() == kTileMonsterType) {
        path = "nations\\monsters\\" + std::to_string(minion->GetArt()) + ".bmp";
        // A monster's event receives the finished file name. A recruit's, further down, receives
        // the path before the suffix and extension, so a renamed recruit still gets the ending for
        // its size code.
        minion->RaiseEventWithText(ALTER_RECRUIT_TILE, &path);
        return path;
    }
    path = MakeRaceArtPath(MaskToHouse(minion->GetHouse()));
    minion->RaiseEventWithText(ALTER_RECRUIT_TILE, &path);
    return path + GetRecruitTileSuffix(sizeCode) + ".bmp";
}

bool LoadMinionTileArt(YDCreature* minion, CDIB* target, int sizeCode) {
    if (!minion || !target)
        return false;
    const std::string path = MinionTileArtPath(minion, sizeCode);
    const CDIB* art = nullptr;
    if (minion->GetMinionType() == kTileMonsterType) {
        // Tiles repaint often: a missing picture is logged, the missing default raises its box once.
        art = FindTileArt_(path, "CantFindMonsterTile", MV::kReportLog);
        if (!art)
            art = FindTileArt_(kDefaultMonsterTile, "CantFindDefaultTile", MV::kReportBox);
    } else {
        art = FindTileArt_(path, "CantFindRecruitTile", MV::kReportLog);
    }
    // The target gets its own 16-bit copy at the art's size, so an overlay drawn on it leaves the
    // cached picture as it was.
    return art && target->CopyFrom(art, CSize(0, 0), 16);
}

void ResetMinionTileReportsForTest() {
    ReportedTileArt().clear();
}

int SpellCountOf(YDCreature* minion) {
    int count = 0;
    if (minion)
        for (const CSpellNode* node = minion->GetFirstSpellNode(false); node;
             node = node->GetNext(true, false))
            ++count;
    return count;
}

bool DrawSpellCount(YDCreature* minion, CDIB* tile) {
    const int count = SpellCountOf(minion);
    if (count == 0)
        return false;
    // The number pictures go to 5.
    if (const CDIB* number = GetNumberedImage(213, std::min(count, 5)); number && tile)
        BlitDIBTransparent(number, tile, kSpellCountPos, CPoint(0, 0), number->GetSize());
    return true;
}

bool IsHiddenFromSome(YDCreature* minion) {
    // No viewer in particular: a minion concealed from anyone but some players is not visible to it.
    return minion && !minion->IsVisibleTo(nullptr);
}

void DrawVisibilityOverlay(YDCreature* minion, CDIB* art, int flagValue, CPlayer* viewer) {
    if (!minion || !art)
        return;
    // Bit 32 overrides the viewer's own sight: with value 33 a minion hidden from the viewer is
    // outlined instead of covered.
    if ((flagValue & 32) || minion->IsVisibleTo(viewer)) {
        // A minion that some player cannot see is marked for those who can, in the chosen style.
        if (IsHiddenFromSome(minion))
            ApplyOutlineEffect(art);
        return;
    }
    if (const CDIB* hidden = GetUIImage(76))
        BlitDIBTransparent(hidden, art, CPoint(0, 0), CPoint(0, 0), hidden->GetSize());
}

void PaintMinionTile(YDCreature* minion, CDIB* tile, bool selected, bool mirrored, int variant,
                     CPlayer* viewer) {
    if (!minion || !tile)
        return;
    // The frame is copied opaquely over the tile, so it has to come before everything else.
    DrawTileFrame(tile, selected);
    DrawAbilityIcons(minion, tile, selected ? 1 : 0);
    DrawLevelPips(minion, tile, selected);
    const auto [maximum, current] = minion->PeekHitPointRange();
    const int height = HitPointBarHeight(current, maximum);
    const int colour = HitPointBarColour(height);
    DrawHitPointBar(tile, colour, height);
    // The weapon shares its position with the creature art and is drawn earlier, so the figure
    // lies over it.
    DrawWeaponIcon(minion, tile, mirrored, variant);
    CDIB art;
    // The bar's colour serves as the size code here, which keeps bar and art in the same state of
    // health. When no art loads, the other pieces are still painted.
    if (LoadMinionTileArt(minion, &art, colour)) {
        DrawVisibilityOverlay(minion, &art, variant, viewer);
        DrawCreaturePicture(&art, tile, mirrored, variant);
    }
    DrawStatusOverlay(tile, mirrored, variant);
    DrawSpellCount(minion, tile);
}

std::string MinionLabelText(YDCreature* minion) {
    if (!minion)
        return {};
    std::string label = minion->GetName();
    if (label.empty()) {
        // The clamp keeps the type within the kinds 0 to 8. Only this fallback is capitalised, and
        // only for a to z; a minion's own name is returned unchanged.
        label = GetUnitKindName(std::clamp(minion->GetMinionType(), 0, 8));
        if (!label.empty() && label[0] >= 'a' && label[0] <= 'z')
            label[0] = static_cast<char>(label[0] - 'a' + 'A');
    }
    return label;
}
