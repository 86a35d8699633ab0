/*
 * Shows one side of a battle in a pane beside the board and puts the outcome into words. Open
 * orders the two groups, notes the living minions of both with their names, and opens a pane on
 * the other side's group; Repaint redraws that pane while it is open. Tally compares the noted
 * minions with those still living, and BattleResultText turns the two tallies into a sentence. The
 * notes taken by Open outlive Close, so a tally can still be made once the pane is gone.
 */
#include "kestrane/ksui/game/graphics/battle_display.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/groups_facade.h"
#include "kestrane/ksui/game/graphics/creature_bar.h"
#include "kestrane/ksui/game/graphics/minion_tile.h"
#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvgraphics/dib.h"
#include "mirovane/mvui/resource_caches.h"
#include "orbhold/selements/board.h"
#include "orbhold/sui/common/art_paths.h"
#include "pombrel/ptlog/logstream.h"

namespace {

// A null group or one without a controller simply holds no edge; IsLocal treats them the same way.
bool HoldsEdge(CGroup* group) {
    CPlayer* controller = group ? group->GetController() : nullptr;
    return controller && controller->HasEdge();
}

bool IsLocal(CGroup* group, int localIndex) {
    CPlayer* controller = group ? group->GetController() : nullptr;
    return controller && controller->GetIndex() == localIndex;
}

} // namespace

// When neither group is the local player's, a takes the local place, so the order of the arguments
// matters then.
SBattleSides OrderBattleSides(CGroup* a, CGroup* b, int localIndex) {
    SBattleSides sides;
    if (IsLocal(b, localIndex)) {
        sides.local = b;
        sides.other = a;
    } else {
        sides.local = a;
        sides.other = b;
    }
    CSquare* squareA = a ? a->GetSquare() : nullptr;
    CSquare* squareB = b ? b->GetSquare() : nullptr;
    // With only one square known the pane opens there; with none openAt stays null, and Open falls
    // back to the off-board point.
    if (!squareA || !squareB) {
        sides.openAt = squareA ? squareA : squareB;
        return sides;
    }
    // Compared in screen pixels of the local view, not in board coordinates: the square further
    // right wins. On a tie it is a's square if b's controller has the edge, otherwise b's.
    const int xa = SquarePixel(squareA->GetLocalViewPos()).x;
    const int xb = SquarePixel(squareB->GetLocalViewPos()).x;
    if (xa != xb)
        sides.openAt = xa > xb ? squareA : squareB;
    else if (HoldsEdge(b))
        sides.openAt = squareA;
    else
        sides.openAt = squareB;
    return sides;
}

CBattlePane::CBattlePane(ISideBar* host, CGroup* group)
    : CSideBar(host, RightGroupPaneRect()), m_group(group) {}

// Composes into a fresh image and hands it over only when complete, so a failed Create returns
// false and leaves the previous image in place. A group without a square, or missing art, just
// gives a pane without terrain.
bool CBattlePane::BuildImage() {
    const CRect rect = *GetPaneRect();
    auto image = std::make_unique<CDIB>();
    if (!image->Create(rect.Size(), 16))
        return false;
    // The group's terrain behind the tiles, flipped as a board pane shows it.
    CSquare* square = m_group ? m_group->GetSquare() : nullptr;
    if (const CDIB* art = square ? GetArtImage(BattlePaneArtPath(square), MV::kReportLog) : nullptr) {
        const int rows = std::min(art->Height(), image->Height());
        // Copied one column at a time to flip it: source column x lands on width - 1 - x. Art
        // narrower than the pane thus fills it from the right; 80 columns on a 100-pixel pane
        // leave the 20 leftmost untouched.
        for (int x = 0; x < std::min(art->Width(), image->Width()); ++x)
            BlitDIBOpaque(art, image.get(), CPoint(image->Width() - 1 - x, 0), CPoint(x, 0), CSize(1, rows));
    }
    // Each minion as a board pane's tile, in the board pane's columns.
    CDIB tile;
    // One tile image serves all minions; each is painted and copied to its place before the next
    // overwrites it.
    tile.Create(MinionTileSize(), 16);
    const std::vector<YDCreature*> minions = GroupMinionVector(m_group);
    for (size_t i = 0; i < minions.size(); ++i) {
        PaintMinionTile(minions[i], &tile, false, true, kBattleTileVariant, nullptr);
        tile.Blit(image.get(), TilePosition(static_cast<int>(i), true), CPoint(0, 0), CSize(0, 0),
                  0x04000000);
    }
    SetImage(std::move(image));
    return true;
}

// Tests the same TilePosition rectangles that BuildImage draws to, over the same minion order; a
// change of layout in one must be made in the other. Returns null between or outside the tiles.
YDCreature* CBattlePane::MinionAt(CPoint windowPoint) const {
    // From window coordinates to the pane's own, in which the tiles are placed.
    const CPoint at = windowPoint - GetOrigin();
    const std::vector<YDCreature*> minions = GroupMinionVector(m_group);
    for (size_t i = 0; i < minions.size(); ++i)
        if (CRect(TilePosition(static_cast<int>(i), true), MinionTileSize()).PtInRect(at))
            return minions[i];
    return nullptr;
}

std::string BattlePaneArtPath(CSquare* square) {
    return square ? GetTerrainSidebarArt(static_cast<EnumTerrain>(square->GetTerrainOverride()))
                  : std::string();
}

CBattleDisplay::~CBattleDisplay() {
    Close();
}

namespace {

std::string SideName_(int controller, int localIndex, bool capital) {
    // The local index is tested first, so "the opponent" is whichever of 0 and 1 is left. Any
    // other number, such as the -1 noted for a group without a controller, is the neutral group.
    const char* name = controller == localIndex             ? "you"
                       : controller == 0 || controller == 1 ? "the opponent"
                                                            : "the neutral group";
    std::string text = name;
    // Plain ASCII arithmetic, which works because each of the three names starts with a lower-case
    // letter.
    if (capital)
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

// "you lost 1 of 4 minions (Swordsman)", "the opponent lost none of 2 minions".
std::string Losses_(const SBattleTally& side, int localIndex) {
    std::string text = SideName_(side.controller, localIndex, false) + " lost ";
    text += side.lost.empty() ? std::string("none") : std::to_string(side.lost.size());
    text += " of " + std::to_string(side.fought.size()) + (side.fought.size() == 1 ? " minion" : " minions");
    if (!side.lost.empty()) {
        text += " (";
        for (size_t i = 0; i < side.lost.size(); ++i)
            text += (i ? ", " : "") + side.lost[i];
        text += ")";
    }
    return text;
}

} // namespace

// There is a winner only when exactly one side has a survivor; both surviving or both wiped out is
// undecided. A side that fought with no minions counts as not standing, since 0 < 0 is false.
std::string BattleResultText(const SBattleTally& first, const SBattleTally& second, int localIndex) {
    const auto standing = [](const SBattleTally& side) { return side.lost.size() < side.fought.size(); };
    const SBattleTally* winner = standing(first) && !standing(second)   ? &first
                                 : standing(second) && !standing(first) ? &second
                                                                        : nullptr;
    std::string text;
    // The local player is looked for as winner, then as loser. The last form names both sides and
    // is for battles without the local player, as in "The opponent won the battle against the
    // neutral group".
    if (!winner)
        text = "The battle is undecided";
    else if (winner->controller == localIndex)
        text = "You won the battle";
    else if ((winner == &first ? second : first).controller == localIndex)
        text = "You lost the battle";
    else
        text = SideName_(winner->controller, localIndex, true) + " won the battle against " +
               SideName_((winner == &first ? second : first).controller, localIndex, false);
    return text + ": " + Losses_(first, localIndex) + ", " + Losses_(second, localIndex) + ".";
}

bool CBattleDisplay::Open(CGroup* a, CGroup* b, int localIndex) {
    // One battle at a time: an existing pane must be closed first, and its notes are left as they
    // are.
    if (m_pane)
        return false;
    m_sides = OrderBattleSides(a, b, localIndex);
    for (int i = 0; i < 2; ++i) {
        CGroup* group = i == 0 ? m_sides.local : m_sides.other;
        const CPlayer* controller = group ? group->GetController() : nullptr;
        m_opening[i] = SOpening();
        m_opening[i].controller = controller ? controller->GetIndex() : -1;
        // Names are taken now, while the minions exist; Tally cannot ask a lost one for its label.
        // Minions already dead are left out and so never count as losses.
        for (YDCreature* minion : GroupMinionVector(group))
            if (minion && minion->IsAlive())
                m_opening[i].minions.emplace_back(minion, MinionLabelText(minion));
    }
    m_openPoint = m_sides.openAt ? SquarePixel(m_sides.openAt->GetLocalViewPos()) : OffBoardPoint();
    m_pane = std::make_unique<CBattlePane>(m_host, m_sides.other);
    Log(kLogInfo) << "{ // CMD: open right bar: " << m_openPoint.x << "," << m_openPoint.y << std::endl;
    m_pane->Open(m_openPoint);
    Log(kLogInfo) << "} // CMD: open right bar: done" << std::endl;
    ++m_shown;
    return true;
}

// Does nothing without a pane, so it may be called twice and from the destructor. m_opening is
// deliberately absent from the reset, because Tally reads it.
void CBattleDisplay::Close() {
    if (!m_pane)
        return;
    Log(kLogInfo) << "{ // CMD: close right bar" << std::endl;
    if (m_pane->IsOpen())
        m_pane->Close();
    m_pane.reset();
    m_sides = {};
    m_timerRunning = false;
    Log(kLogInfo) << "} // CMD: close right bar" << std::endl;
}

// The result is in Open's order, local side first, whatever the order of the arguments: they only
// supply the minions still living, pooled from both groups.
std::pair<SBattleTally, SBattleTally> CBattleDisplay::Tally(CGroup* side0, CGroup* side1) const {
    // Only compared, never followed: a minion lost may be gone.
    std::vector<const YDCreature*> living;
    for (CGroup* group : {side0, side1})
        for (YDCreature* minion : GroupMinionVector(group))
            if (minion && minion->IsAlive())
                living.push_back(minion);
    SBattleTally tally[2];
    for (int i = 0; i < 2; ++i) {
        tally[i].controller = m_opening[i].controller;
        for (const auto& [minion, name] : m_opening[i].minions) {
            tally[i].fought.push_back(name);
            // A minion is lost when its address is no longer among the living, whether it is dead
            // but still listed or gone from its group. With four noted and three found, one name
            // is added here.
            if (std::find(living.begin(), living.end(), minion) == living.end())
                tally[i].lost.push_back(name);
        }
    }
    return {tally[0], tally[1]};
}

// BuildImage sets the new image itself; if it fails, the pane goes on showing the old one.
void CBattleDisplay::Repaint() {
    if (m_pane && m_pane->IsOpen())
        m_pane->BuildImage();
}
