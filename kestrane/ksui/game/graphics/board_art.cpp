/*
 * Keeps a stack of pictures for each of three board corners and draws the front one, leaving its
 * key-coloured pixels out. Pushing or popping by owner changes a stack and, when another picture
 * comes to the front, redraws it through the host: into the screen picture, then onto the window.
 * The other draw functions read the same stacks for callers that supply their own target. Stacks,
 * host and redraw count are file-wide state, and nothing reaches a screen until a host is set.
 */
#include "kestrane/ksui/game/graphics/board_art.h"

#include <array>

#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "orbhold/sui/common/art_paths.h"
#include "pombrel/ptlog/logstream.h"

namespace {

// The front entry is shown; the base, whose owner is null, lies at the back. A corner without a
// base starts empty.
struct SCorner {
    const CPoint* origin = nullptr;
    const char* base = nullptr;
    std::deque<SArtKey_> stack;
};

IBoardArtHost* g_host = nullptr;
const void* g_lastEdgeOwner = nullptr;
int g_redraws = 0;

// Slot 0 stays blank so that corner numbers 1 to 3 index the array directly.
std::array<SCorner, 4> MakeCorners_() {
    std::array<SCorner, 4> corners;
    corners[1].origin = &kCornerArtPos;
    corners[2].origin = &kGlobeArtPos;
    corners[2].base = "board_UR_globe";
    corners[3].origin = &kWhirlpoolArtPos;
    corners[3].base = "board_LR_whirlpool";
    for (SCorner& c : corners)
        if (c.base)
            c.stack.push_back(SArtKey_{nullptr, c.base, nullptr});
    return corners;
}

std::array<SCorner, 4>& Corners_() {
    static std::array<SCorner, 4> corners = MakeCorners_();
    return corners;
}

SCorner* Corner_(int index) {
    if (index < 1 || index > 3) {
        Log(kLogSystem) << "Board art: no corner " << index << "." << std::endl;
        return nullptr;
    }
    return &Corners_()[static_cast<size_t>(index)];
}

// Takes the entry by reference to keep the image in it; a failed lookup is tried again next time.
// The pointer belongs to the image cache, so entries must be dropped before the cache is flushed.
CDIB* ImageOf_(SArtKey_& key) {
    if (!key.image)
        key.image = GetInterfaceImage(BoardArtPath(key.name));
    return key.image;
}

// The order matches the index worked out in ShowEdgeArt. The strings are static because their
// addresses also serve as owners.
const std::array<std::string, 4>& EdgeNames_() {
    static const std::array<std::string, 4> names{"board_LL_FoesRed", "board_LL_FoesBlue",
                                                  "board_LL_YourBlue", "board_LL_YourRed"};
    return names;
}

} // namespace

void SetBoardArtHost(IBoardArtHost* host) {
    g_host = host;
}

IBoardArtHost* GetBoardArtHost() {
    return g_host;
}

std::string BoardArtPath(const std::string& name) {
    return MakeInterfaceArtPath("game\\" + name, "bmp");
}

void PushBoardArt(int corner, const void* owner, const std::string& name) {
    SCorner* c = Corner_(corner);
    if (!c)
        return;
    c->stack.push_front(SArtKey_{owner, name, nullptr});
    RedrawBoardArt(corner);
}

// Takes out at most one entry, the owner's newest.
void PopBoardArt(int corner, const void* owner) {
    SCorner* c = Corner_(corner);
    if (!c || c->stack.empty())
        return;
    if (c->stack.front() == owner) {
        c->stack.pop_front();
        if (!c->stack.empty())
            RedrawBoardArt(corner);
        return;
    }
    for (auto it = c->stack.begin(); it != c->stack.end(); ++it)
        if (*it == owner) {
            c->stack.erase(it); // it was covered: nothing to redraw
            // The erase invalidated the iterator, so the loop must end here.
            return;
        }
}

bool RedrawBoardArt(int corner) {
    SCorner* c = Corner_(corner);
    if (!c || c->stack.empty())
        return false;
    ++g_redraws;
    if (!g_host)
        return false;
    const CRect drawn = DrawBoardArt(corner, g_host->GetScreenPicture());
    if (drawn.IsRectEmpty())
        return false;
    g_host->RepaintWindowRect(drawn);
    return true;
}

CRect DrawBoardArt(int corner, CDIB* screenPicture) {
    SCorner* c = Corner_(corner);
    if (!c || c->stack.empty() || !screenPicture || screenPicture->IsEmpty())
        return CRect();
    CDIB* picture = ImageOf_(c->stack.front());
    if (!picture)
        return CRect();
    const CPoint at = ShiftForPane(*c->origin);
    BlitDIBTransparent(picture, screenPicture, at, CPoint(0, 0), CSize(0, 0));
    return CRect(at, picture->GetSize());
}

void DrawBoardArtClipped(int corner, CDIB* screenPicture, const CRect& clip) {
    SCorner* c = Corner_(corner);
    if (!c || c->stack.empty() || !screenPicture || screenPicture->IsEmpty())
        return;
    CDIB* picture = ImageOf_(c->stack.front());
    if (!picture)
        return;
    const CPoint at = ShiftForPane(*c->origin);
    CRect drawn;
    // With the picture at (721, 162), 40 by 30, and a clip from (731, 150) to (831, 250), the part
    // drawn is 30 by 30 at (731, 162), read from (10, 0) in the picture.
    if (drawn.IntersectRect(CRect(at, picture->GetSize()), clip))
        BlitDIBTransparent(picture, screenPicture, drawn.TopLeft(), drawn.TopLeft() - at, drawn.Size());
}

bool DrawBoardArtPart(int corner, CDIB* image, const CRect& boardRect) {
    SCorner* c = Corner_(corner);
    if (!c || c->stack.empty() || !image)
        return false;
    CDIB* picture = ImageOf_(c->stack.front());
    if (!picture)
        return false;
    // Both rectangles are in board points; the image's top left corner corresponds to boardRect's.
    const CRect pictureArea(WindowToBoard(*c->origin), picture->GetSize());
    CRect overlap;
    if (!overlap.IntersectRect(pictureArea, boardRect))
        return false;
    return BlitDIBClippedTransparent(picture, image, pictureArea, boardRect) != CSize(0, 0);
}

CDIB* GetShownBoardArt(int corner) {
    SCorner* c = Corner_(corner);
    if (!c || c->stack.empty())
        return nullptr;
    return ImageOf_(c->stack.front());
}

const std::deque<SArtKey_>& BoardArtStack(int corner) {
    static const std::deque<SArtKey_> none;
    SCorner* c = Corner_(corner);
    return c ? c->stack : none;
}

void ShowEdgeArt(bool localHoldsEdge, bool localIsRed) {
    const std::string& name = EdgeNames_()[static_cast<size_t>(2 * localHoldsEdge + localIsRed)];
    // Pushing before popping keeps the corner filled, and a different old picture, now covered,
    // goes without a second redraw. Holding the edge as red gives 2 * 1 + 1 = 3, board_LL_YourRed.
    // On the first call the last owner is null and matches no entry.
    PushBoardArt(kCornerEdge, &name, name);
    PopBoardArt(kCornerEdge, g_lastEdgeOwner);
    g_lastEdgeOwner = &name;
}

void ClearBoardArt(int corner) {
    SCorner* c = Corner_(corner);
    if (!c)
        return;
    // Stops at the base, the entry with no owner; the edge corner has none and empties.
    while (!c->stack.empty() && c->stack.front().owner)
        c->stack.pop_front();
    if (!c->stack.empty())
        RedrawBoardArt(corner);
}

void ClearAllBoardArt() {
    for (int corner = 1; corner <= 3; ++corner)
        ClearBoardArt(corner);
}

void ResetBoardArt() {
    Corners_() = MakeCorners_();
    // Must go with the stacks: if the next game first showed the same edge picture, the pop would
    // otherwise take the entry just pushed.
    g_lastEdgeOwner = nullptr;
    g_redraws = 0;
}

int BoardArtRedrawCount() {
    return g_redraws;
}

namespace OUI {

void BlitArrow(CDIB* squareImage, int baseId, bool movePossible, int dx, int dy) {
    BlitUIImage(squareImage, baseId + (movePossible ? 1 : 0), 0, 0, dx, dy, 0, 0);
}

} // namespace OUI
