// The three board corners whose pictures change during a game (lower left: who holds the edge; upper
// right: the world's globe; lower right: the whirlpool). Each keeps a stack of pictures pushed by owners and
// shows the newest; popping an owner's picture uncovers the one below. Also the move arrows drawn into a
// square's image.
#pragma once

#include <deque>
#include <string>

#include "platform/core/geometry.h"

class CDIB;

// Where the corners draw: the strategic map's screen picture and the window over it.
class IBoardArtHost {
public:
    virtual ~IBoardArtHost() = default;
    virtual CDIB* GetScreenPicture() = 0;
    // Invalidates without erasing and paints at once.
    virtual void RepaintWindowRect(const CRect& rect) = 0;
};
void SetBoardArtHost(IBoardArtHost* host);
IBoardArtHost* GetBoardArtHost();

inline constexpr int kCornerEdge = 1;
inline constexpr int kCornerGlobe = 2;
inline constexpr int kCornerWhirlpool = 3;

struct SArtKey_ {
    const void* owner = nullptr; // null: the corner's base picture
    std::string name;
    CDIB* image = nullptr; // from the interface-image cache, on first use
    bool operator==(const void* other) const { return owner == other; }
};

// "intrface\game\" + name + ".bmp"
std::string BoardArtPath(const std::string& name);

void PushBoardArt(int corner, const void* owner, const std::string& name);
void PopBoardArt(int corner, const void* owner);
// False (nothing drawn) for an empty stack or a missing picture.
bool RedrawBoardArt(int corner);
// The corner's shown picture, whole and keyed, into a screen picture at the corner's place (moved left by
// an open board pane); answers the window rectangle drawn, empty when nothing was. A whole-board repaint
// draws the corners with it before the squares, which then stand over them as their own repaints do.
CRect DrawBoardArt(int corner, CDIB* screenPicture);
bool DrawBoardArtPart(int corner, CDIB* image, const CRect& boardRect);
// DrawBoardArt, only inside the clip (window points).
void DrawBoardArtClipped(int corner, CDIB* screenPicture, const CRect& clip);
CDIB* GetShownBoardArt(int corner);
const std::deque<SArtKey_>& BoardArtStack(int corner);
void ShowEdgeArt(bool localHoldsEdge, bool localIsRed);
void ClearBoardArt(int corner);
void ClearAllBoardArt();
// A game's set-up and teardown: every corner back to its base picture, the edge corner empty, no owner
// remembered. Owners that forgot to pop leave nothing for the next game.
void ResetBoardArt();
// How many times a corner was drawn (tests).
int BoardArtRedrawCount();

namespace OUI {
// Draws interface image base (the arrow kind: 122, 124, ... 144) or base + 1 for a possible move into the
// square's image at the offset.
void BlitArrow(CDIB* squareImage, int baseId, bool movePossible, int dx, int dy);
} // namespace OUI
