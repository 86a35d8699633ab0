#include "kestrane/ksui/game/graphics/minion_tile.h"

#include "kestrane/entities/minion.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "orbhold/sui/common/art_paths.h"

namespace {

constexpr int kMonsterType = 4;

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
    BlitOpaqueFromOrigin(empty, tile, kHitPointBarPos, kHitPointBarSize);
    const CDIB* fill = GetUIImage(61 + colour);
    if (!fill || height <= 0)
        return;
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
        if (const CDIB* icon = GetUIImage(image))
            at.x += icon->Width();
        ++drawn;
    }
    return drawn;
}

int WeaponIconImage(int flavour, int flagValue) {
    return 77 + (((flavour & 1) == 0 ? 1 : 0) | (flagValue & 2));
}

void DrawWeaponIcon(YDCreature* minion, CDIB* tile, bool mirrored, int flagValue) {
    if (!minion || minion->GetMinionType() == kMonsterType)
        return;
    Blit_(WeaponIconImage(minion->GetWeaponFlavor(0), flagValue), tile, kCreaturePicturePos, mirrored, false);
}

int StatusOverlayImage(int flagValue) {
    if (flagValue & 4)
        return 81;
    return (flagValue & 16) ? 82 : 0;
}

void DrawStatusOverlay(CDIB* tile, bool mirrored, int flagValue) {
    if (const int image = StatusOverlayImage(flagValue))
        Blit_(image, tile, kCreaturePicturePos, mirrored, false);
}

int TileFacing(unsigned keyFlags) {
    if (keyFlags & 8)
        return 0;
    return (keyFlags & 4) ? -1 : 1;
}
