// The fixed 800 x 600 layout of the client's screens: the control rectangles of every picture-backed
// screen (registered into the layout registry at start-up) and the board interface's named geometry.
#pragma once

#include <array>
#include <cstdint>

#include "orbhold/sui/const/layout_rects.h"
#include "platform/core/geometry.h"

namespace layout_detail {
inline constexpr CRect RectAt(CPoint p, CSize s) {
    return CRect(p, s);
}
} // namespace layout_detail

#define ORB_LAYOUT_CONST(Type, Name, ...)                                                                    \
    inline constexpr Type k##Name{__VA_ARGS__};                                                              \
    inline const Type& Name() {                                                                              \
        return k##Name;                                                                                      \
    }

ORB_LAYOUT_CONST(CSize, TileSize, 80, 40)
ORB_LAYOUT_CONST(CSize, BoardPictureTiles, 7, 9)
ORB_LAYOUT_CONST(CSize, BoardPictureSize, 560, 360)
ORB_LAYOUT_CONST(CPoint, BoardOrigin, 232, 162)
ORB_LAYOUT_CONST(CRect, BoardViewRect, 232, 162, 792, 522)
ORB_LAYOUT_CONST(CRect, BoardViewRectWide, 232, 162, 794, 522)
ORB_LAYOUT_CONST(CRect, BoardTopBand, -8, 0, 568, 100)
ORB_LAYOUT_CONST(CRect, BoardBottomBand, 71, 339, 477, 364)
ORB_LAYOUT_CONST(CRect, BoardLeftBand, 0, 35, 40, 301)
ORB_LAYOUT_CONST(CRect, BoardRightBand, 520, 72, 560, 300)
ORB_LAYOUT_CONST(CRect, GlobeStripRect, 440, 0, 560, 40)
ORB_LAYOUT_CONST(CRect, GlobeTriangleRect, 440, 40, 560, 100)
ORB_LAYOUT_CONST(CRect, WhirlpoolRect, 440, 300, 560, 360)
ORB_LAYOUT_CONST(CPoint, BoardSquareOffset, 7, -2)
ORB_LAYOUT_CONST(CPoint, OffBoardPoint, 755, 200)
ORB_LAYOUT_CONST(CPoint, CornerArtPos, 224, 462)
ORB_LAYOUT_CONST(CPoint, GlobeArtPos, 721, 162)
ORB_LAYOUT_CONST(CPoint, WhirlpoolArtPos, 694, 461)
ORB_LAYOUT_CONST(CSize, SpriteSize, 90, 90)
ORB_LAYOUT_CONST(CSize, SpriteCellSize, 80, 90)
ORB_LAYOUT_CONST(CSize, ScreenSize, 800, 600)
ORB_LAYOUT_CONST(CSize, PaneMargin, 6, 0)
ORB_LAYOUT_CONST(CSize, PaneShift, 8, 0)
ORB_LAYOUT_CONST(CPoint, RightPaneTopRight, 794, 162)
ORB_LAYOUT_CONST(CRect, RecruitPaneRect, 566, 162, 794, 600)
ORB_LAYOUT_CONST(CSize, GroupPaneSize, 218, 433)
ORB_LAYOUT_CONST(CRect, GroupPaneRect, 6, 162, 224, 595)
ORB_LAYOUT_CONST(CRect, RightGroupPaneRect, 576, 162, 794, 595)
ORB_LAYOUT_CONST(CRect, ChooseMinionGroupRect, 18, 19, 236, 452)
ORB_LAYOUT_CONST(CRect, SpellListRect, 8, 362, 210, 422)
ORB_LAYOUT_CONST(CRect, GroupPaneBoardRect, 6, 162, 792, 522)
ORB_LAYOUT_CONST(CPoint, TrainingPaneTextPos, 7, 24)
ORB_LAYOUT_CONST(CPoint, TrainingPaneTextShift, 3, -80)
ORB_LAYOUT_CONST(CSize, TrainingPaneTextSize, 231, 80)
ORB_LAYOUT_CONST(CPoint, TrainingPaneSize, 0, 461)
ORB_LAYOUT_CONST(CPoint, NoviceSlotOrigin, 577, 395)
ORB_LAYOUT_CONST(CSize, NoviceSlotSize, 50, 60)
ORB_LAYOUT_CONST(CSize, NoviceSlotGap, 4, 4)
ORB_LAYOUT_CONST(CSize, NoviceSlotStep, 54, 0)
ORB_LAYOUT_CONST(CSize, NoviceRowStep, 0, 64)
ORB_LAYOUT_CONST(CPoint, NoviceSlotMarkPos, 20, 30)
ORB_LAYOUT_CONST(CSize, RecruitTargetSize, 112, 25)
ORB_LAYOUT_CONST(CSize, ManaTargetSize, 30, 29)
ORB_LAYOUT_CONST(CSize, ManaCounterSpan, 225, 29)
ORB_LAYOUT_CONST(CSize, MinionTileSize, 98, 81)
ORB_LAYOUT_CONST(CSize, HitPointBarSize, 6, 64)
ORB_LAYOUT_CONST(CPoint, HitPointBarPos, 4, 3)
ORB_LAYOUT_CONST(CPoint, CreaturePicturePos, 13, 3)
ORB_LAYOUT_CONST(CPoint, SpellCountPos, 25, 10)
ORB_LAYOUT_CONST(CPoint, AbilityIconsPos, 52, 68)
ORB_LAYOUT_CONST(CPoint, LevelPipsPos, 3, 68)
ORB_LAYOUT_CONST(CRect, MinionLabelRect, 50, 66, 95, 80)
ORB_LAYOUT_CONST(CPoint, PhaseLampsOrigin, 240, 2)
ORB_LAYOUT_CONST(CPoint, NullPoint, -1, -1)
ORB_LAYOUT_CONST(CPoint, OpponentHomeStart, 0, 0)
ORB_LAYOUT_CONST(CPoint, KeepBannerDrawPos, 6, 2)
ORB_LAYOUT_CONST(CSize, KeepBannerSize, 173, 20)

#undef ORB_LAYOUT_CONST

inline constexpr int kCreaturePictureRows = 63;
inline constexpr int kSlideStepCount = 6;

// The training targets: two recruit rows at (570, 534) and (685, 534), six mana cells along y 570.
const std::array<CRect, 2>& RecruitTargetRects();
const std::array<CRect, 6>& ManaTargetRects();
const std::array<CPoint, 6>& ManaCounterPositions();

// The keep pane banner: source at (5, 20 x row), 173 x 20; rows by the keep owner's index 0..12.
int KeepBannerRow(int ownerIndex);
CRect KeepBannerRect(int ownerIndex);

// A town pane's pieces (Part of the structure panes): offset and source rectangle pairs.
struct STownPaneLayout {
    CPoint offset;
    CRect source;
};
const std::array<STownPaneLayout, 2>& TownPaneLabelLayouts();
inline constexpr CPoint kTownPaneTextPos{0, 541};
inline constexpr CPoint kTownPaneCostPos{143, 52};
inline constexpr CRect kTownCostSourceWide{5, 440, 77, 459};
inline constexpr CRect kTownCostSourceNarrow{5, 420, 58, 439};
inline constexpr CPoint kTownTrainOffset{0, 42};
inline constexpr CPoint kKeepPaneTextPos{0, 22};
inline constexpr CRect kKeepLabelSource{5, 402, 85, 421};
inline constexpr CPoint kKeepLabelPos{143, 54};

// The mana dialog's grid: cell (column, row) at (22 + 175 column, 66 + 41 row), 164 x 36.
CRect GridCellRect(int column, int row);

// The 72-entry table of the screens' control rectangles.
const SLayoutRect* ScreenLayoutBegin();
const SLayoutRect* ScreenLayoutEnd();
// The plain layout's rectangle of a control of the table; an empty one for an id it does not hold.
CRect ScreenLayoutRect(int id);
// Registers the screen table once (start-up); true when it is in the registry.
bool RegisterScreenLayout();
