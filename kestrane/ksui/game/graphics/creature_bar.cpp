/*
 * Shows one square's living minions as tiles in a side bar and keeps a spell list in step with
 * what is selected. ShowSquare releases the old tiles, sets the ground, lets RefreshTiles fill
 * `m_tiles` and then lists the square's spells. The selection is an index into `m_tiles`, so code
 * that changes the one must keep the other in line. Clicks, removals and drawing come back in
 * through the IMinionSubscriber methods. CGroupBar is the owner of its own bar part: calls through
 * `m_owner` land in it and go on to its host.
 */
#include "kestrane/ksui/game/graphics/creature_bar.h"

#include <algorithm>

#include "kestrane/entities/group.h"
#include "kestrane/entities/group_iter.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksui/game/graphics/minion_tile.h"
#include "kestrane/ksui/game/graphics/spell_list_text.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/spells/_base/game_assert.h"
#include "mirovane/mvgeometry2d/planetiling.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvgraphics/dib.h"
#include "orbhold/selements/board.h"

namespace {

const MV2d::CPlaneTiling& TileTiling() {
    static const MV2d::CPlaneTiling tiling(CPoint(7, 8), CSize(8, 7), MinionTileSize());
    return tiling;
}

} // namespace

CPoint TilePosition(int index, bool boardPane) {
    // Index 5 is column 1, row 1; beside the board the column flips to 0, which gives (7, 96).
    int column = index / 4;
    if (!boardPane)
        column ^= 1;
    return TileTiling().PointOfCellXY(CPoint(column, index % 4));
}

// --- the creature bar ---

CCreatureBar::CCreatureBar(ICreatureBar* owner, ISideBar* host, const CRect& rect, int boardPane)
    : CSideBar(host, rect), m_owner(owner), m_boardPane(boardPane) {
    ResetState();
    // The owner may be a CGroupBar that is still under construction, with its host not yet set, so
    // nothing in this constructor may call `m_owner`.
    if (m_boardPane != 1)
        CSideBar::Open(CPoint(0, 0));
}

CCreatureBar::~CCreatureBar() {
    // The tiles must not call back into a bar that is going.
    for (YDCreature* minion : m_tiles)
        if (auto* tile = dynamic_cast<CMinionSubscriber*>(minion->PeekSubscriber());
            tile && tile->GetHost() == this)
            tile->Orphan();
}

void CCreatureBar::ResetState() {
    // Only forgets: the tiles are neither unpublished nor redrawn here, which is the work of
    // ReleaseTiles.
    m_place = -1;
    m_square = nullptr;
    m_selected = -1;
    m_tiles.clear();
}

bool CCreatureBar::BuildImage() {
    ++m_builds;
    if (!CSideBar::BuildImage())
        return false;
    if (IsBoardPane() && GetImage()) {
        // A board bar shows its terrain flipped, matching its unswapped columns.
        CDIB* image = GetImage();
        // A second picture is needed, as mirroring in place would overwrite columns not yet read.
        // With width 4, column 0 goes to 3 and column 3 to 0.
        auto flipped = std::make_unique<CDIB>();
        flipped->Create(image->GetSize(), 16);
        for (int x = 0; x < image->Width(); ++x)
            BlitDIBOpaque(image, flipped.get(), CPoint(image->Width() - 1 - x, 0), CPoint(x, 0),
                          CSize(1, image->Height()));
        SetImage(std::move(flipped));
    }
    return true;
}

bool CCreatureBar::IsOpen() const {
    return m_boardPane != 1 || CSideBar::IsOpen();
}

bool CCreatureBar::Open(CPoint boardPoint) {
    ShowPlaceOf(m_square);
    CSideBar::Open(boardPoint);
    // Refresh does nothing while IsOpen is false, so it must follow the base Open.
    Refresh();
    return true;
}

void CCreatureBar::Close() {
    ClearSquare(nullptr);
    CSideBar::Close();
}

void CCreatureBar::ShowSquare(CSquare* square) {
    if (square == m_square)
        return;
    // Must run before `m_square` changes, because the old group is found through it.
    ClearSquare(nullptr);
    m_square = square;
    // Without a square the bar shows no square's ground, not the ground of the last square it showed.
    if (square)
        ShowPlaceOf(square);
    else
        SetPlace(kTerrainNone);
    Refresh();
    m_owner->ListSpellsOf(square);
}

// Pass a group when the square may no longer lead to it; null means the group standing there now.
void CCreatureBar::ClearSquare(CGroup* group) {
    if (!m_square)
        return;
    ReleaseTiles(group ? group : GetShownGroup());
    m_square = nullptr;
}

bool CCreatureBar::ReleaseIfShown(CSquare* square) {
    if (!square || square != m_square)
        return false;
    // The square stays set, so a later Refresh can tile it again; ShowSquare with the same square
    // would return at once.
    ReleaseTiles(GetShownGroup());
    return true;
}

bool CCreatureBar::SetPlace(int code) {
    // The same place may be shown by another picture now (the world's, while a card hides it).
    const std::string art =
        "sidebars\\terrain\\" + GetTerrainName(static_cast<EnumTerrain>(m_owner->MapMoveCode(code))) + ".jpg";
    if (code == m_place && art == GetArtPath())
        return false;
    m_place = code;
    SetArtPath(art);
    if (GetState() != kClosed)
        BuildImage();
    return true;
}

void CCreatureBar::ShowPlaceOf(CSpellTarget* target) {
    // Null keeps the ground as it is, which is why ShowSquare sets kTerrainNone itself.
    if (target)
        SetPlace(target->GetTerrainOverride());
}

void CCreatureBar::SelectPlace(int code) {
    // The board lets go of its square first: the place's ground is the one that stays.
    CSpellTarget* place = m_owner->ResetMapAndDrag(code);
    SetPlace(code);
    // Set directly, as Deselect would first list the spells of the object shown before.
    m_selected = -1;
    m_owner->ListSpellsOf(place);
}

void CCreatureBar::Select(int index) {
    if (index != m_selected) {
        // MarkSelectedTile works on `m_selected`, so the old tile is unmarked before the index
        // changes and the new one marked after.
        MarkSelectedTile(false);
        m_selected = index;
        MarkSelectedTile(true);
    }
    m_owner->ListSpellsOf(GetShownObject());
}

bool CCreatureBar::SelectIndex(int index) {
    if (index == m_selected)
        return false;
    if (!GetShownGroup())
        return false;
    Select(index);
    return true;
}

void CCreatureBar::Deselect() {
    MarkSelectedTile(false);
    m_selected = -1;
    m_owner->ListSpellsOf(GetShownObject());
}

CGroup* CCreatureBar::GetShownGroup() const {
    return m_square ? m_square->GetGroup() : nullptr;
}

YDCreature* CCreatureBar::GetSelectedMinion() const {
    // An index beyond the list answers no minion, and GetShownObject then falls back to the
    // square.
    if (m_selected < 0 || m_selected >= static_cast<int>(m_tiles.size()))
        return nullptr;
    return m_tiles[static_cast<size_t>(m_selected)];
}

CSpellTarget* CCreatureBar::GetShownObject() const {
    if (YDCreature* minion = GetSelectedMinion())
        return minion;
    return m_square;
}

void CCreatureBar::Refresh() {
    if (IsOpen() && m_square)
        RefreshTiles(GetShownGroup(), 1);
}

void CCreatureBar::RefreshGroupIfShown(CGroup* group) {
    // Without the null test, a null group would match a square that has no group.
    if (IsOpen() && group && group == GetShownGroup())
        RefreshTiles(group, 0);
}

void CCreatureBar::RefreshTiles(CGroup* group, unsigned flags) {
    if (!group)
        return;
    // The tiles are the living minions in group order; the selection counts in this list, so that a minion
    // that dies or leaves is found in it by its place, not by a position among all the group's minions.
    std::vector<YDCreature*> living;
    for (CMinionIter it(group); !it.AtEnd(); ++it)
        living.push_back(*it);
    if (living.empty())
        return;
    m_tiles = living;
    const int variant = IsBoardPane() ? 33 : 1;
    for (size_t i = 0; i < living.size(); ++i) {
        // A minion for which no tile can be made keeps its index, so later tiles do not move up
        // and the selection still fits.
        CMinionSubscriber* tile = m_owner->EnsureTile(living[i], m_boardPane);
        if (tile)
            tile->ShowIn(this, static_cast<int>(i) == m_selected, flags, variant,
                         GetRectTopLeft() + TilePosition(static_cast<int>(i), IsBoardPane()));
    }
    m_owner->InvalidateBar(*GetPaneRect());
}

void CCreatureBar::ReleaseTiles(CGroup* group) {
    // Comes while `m_tiles` is still filled, since unmarking looks the minion up there.
    if (m_selected != -1)
        Deselect();
    // The list is copied and emptied first: if Unpublish leads back to OnMinionRemoved, the minion
    // is not found and the loop's own list stays intact.
    const std::vector<YDCreature*> tiles = m_tiles;
    m_tiles.clear();
    // A null group releases every tile; otherwise minions that have moved to another group keep
    // their subscriber.
    for (YDCreature* minion : tiles)
        if (minion->GetGroup() == group || !group)
            minion->Unpublish();
    m_owner->InvalidateBar(*GetPaneRect());
}

bool CCreatureBar::MarkSelectedTile(bool on) {
    YDCreature* minion = GetSelectedMinion();
    if (!minion)
        return false;
    if (CMinionSubscriber* tile = m_owner->EnsureTile(minion, m_boardPane))
        tile->ShowIn(this, on, 1, IsBoardPane() ? 33 : 1);
    return true;
}

YDCreature* CCreatureBar::MinionAt(CPoint windowPoint) const {
    // A minion's subscriber may belong to another bar, so its host is checked before its rectangle
    // counts.
    for (YDCreature* minion : m_tiles)
        if (auto* tile = dynamic_cast<CMinionSubscriber*>(minion->PeekSubscriber());
            tile && tile->GetHost() == this && tile->GetTileRect().PtInRect(windowPoint))
            return minion;
    return nullptr;
}

bool CCreatureBar::OnClick(CPoint windowPoint) {
    YDCreature* minion = MinionAt(windowPoint);
    if (!minion)
        return false;
    if (auto* tile = dynamic_cast<CMinionSubscriber*>(minion->PeekSubscriber()))
        tile->OnClick();
    // True means that a tile was hit, even if the selection stays as it was, for instance during a
    // battle, when OnMinionClicked ignores the click.
    return true;
}

int CCreatureBar::TileIndexOf_(const YDCreature* minion) const {
    const auto at = std::find(m_tiles.begin(), m_tiles.end(), minion);
    return at == m_tiles.end() ? -1 : static_cast<int>(at - m_tiles.begin());
}

void CCreatureBar::OnMinionClicked(YDCreature* minion) {
    if (m_owner->InBattle())
        return;
    const int index = TileIndexOf_(minion);
    if (index >= 0)
        SelectIndex(index);
}

void CCreatureBar::OnMinionRemoved(YDCreature* minion) {
    const int index = TileIndexOf_(minion);
    if (index < 0)
        return;
    // With tile 3 selected, the removal of tile 0 makes the selection 2, still the same minion. If
    // the selected one goes, Deselect must run before the erase, while the minion can still be
    // looked up.
    if (index == m_selected) {
        Deselect();
    } else if (m_selected != -1 && index < m_selected) {
        --m_selected;
    }
    m_tiles.erase(m_tiles.begin() + index);
}

void CCreatureBar::DrawTile(CMinionSubscriber* tile) {
    if (CDIB* image = GetImage(); image && tile->GetTile()) {
        // Tile positions are window coordinates, while the picture's start at the bar's corner;
        // InvalidateBar takes window coordinates again.
        const CPoint at = tile->GetPosition() - GetRectTopLeft();
        BlitDIBOpaque(tile->GetTile(), image, at, CPoint(0, 0), tile->GetTile()->GetSize());
        CRect label = MinionLabelRect();
        label.OffsetRect(at);
        m_owner->DrawTileLabel(image, label, MinionLabelText(tile->GetMinion()));
    }
    m_owner->InvalidateBar(tile->GetTileRect());
}

void CCreatureBar::TileGone(const CRect& rect) {
    if (rect.IsRectEmpty())
        return;
    RestoreArt(CRect(rect.TopLeft() - GetRectTopLeft(), rect.Size()));
    m_owner->InvalidateBar(rect);
}

// --- the group bar ---

CGroupBar::CGroupBar(IGroupBarHost* host, ISideBar* paneHost, const CRect& rect, int boardPane)
    : CCreatureBar(this, paneHost, rect, boardPane), m_host(host), m_list(SpellListRect()) {}

// Hides the base method, which is not virtual: Select and Deselect in the base still get the
// minion, the square or null, and not the special target.
CSpellTarget* CGroupBar::GetShownObject() const {
    if (CSpellTarget* object = CCreatureBar::GetShownObject())
        return object;
    return m_host->SpecialTarget(GetPlace());
}

void CGroupBar::FillSpellList(CSpellTarget* object) {
    if (!object)
        return;
    if (CSpell* active = m_host->ActiveSpellFor(object)) {
        m_list.Reset();
        m_list.SetCurSel(m_list.AddSpell(active));
    } else {
        m_list.Fill(object);
    }
    ListChanged_();
}

bool CGroupBar::RefreshIfShown(CSpellTarget* object) {
    if (!object || object != GetShownObject())
        return false;
    FillSpellList(object);
    return true;
}

bool CGroupBar::AddSpellIfShown(CSpellTarget* object, CSpell* spell) {
    if (!object || object != GetShownObject())
        return false;
    const int index = m_list.AddSpell(spell);
    if (index >= 0)
        m_list.SetCurSel(index);
    ListChanged_();
    return true;
}

bool CGroupBar::RemoveSpellIfShown(CSpellTarget* target, CSpell* spell) {
    // The target must come first, as the match is one-way: a group's spell also leaves the list of
    // one of its minions.
    if (!TargetMatches(target, GetShownObject()))
        return false;
    if (m_list.RemoveSpell(spell) < 0)
        return false;
    ListChanged_();
    return true;
}

std::vector<CSpell*> CGroupBar::GetSpellLines() const {
    std::vector<CSpell*> spells;
    for (const SSpellLine& line : m_list.Lines())
        spells.push_back(line.spell);
    return spells;
}

void CGroupBar::SelectLine(int line) {
    m_list.SetCurSel(line);
    ListChanged_();
}

CRect CGroupBar::GetSpellListRect() const {
    CRect rect = m_list.GetRect();
    rect.OffsetRect(GetRectTopLeft());
    return rect;
}

int CGroupBar::SpellLineAt(CPoint windowPoint) const {
    return m_list.LineAt(windowPoint - GetRectTopLeft());
}

bool CGroupBar::OnListClick(CPoint windowPoint) {
    m_listFocus = GetSpellListRect().PtInRect(windowPoint);
    if (!m_listFocus)
        return false;
    SelectLine(SpellLineAt(windowPoint));
    return true;
}

bool CGroupBar::OnListWheel(CPoint windowPoint, int delta) {
    if (!GetSpellListRect().PtInRect(windowPoint))
        return false;
    if (m_list.OnWheel(delta))
        ListChanged_();
    // True even if the list did not move, since the point was over it.
    return true;
}

bool CGroupBar::OnListKey(EListKey key) {
    if (!m_listFocus)
        return false;
    if (m_list.OnKey(key))
        ListChanged_();
    return true;
}

void CGroupBar::OnSpellDoubleClick() {
    if (CSpell* spell = m_list.GetSelectedSpell())
        m_host->ShowSpellPopup(spell);
    m_host->InvalidateBar(*GetPaneRect());
    // The window's own keys work again.
    m_listFocus = false;
}

void CGroupBar::ClearSpellList() {
    m_list.Reset();
    ListChanged_();
}

void CGroupBar::ListSpellsOf(CSpellTarget* object) {
    // Clearing first matters for null, where FillSpellList returns at once and would leave the old
    // lines standing.
    ClearSpellList();
    FillSpellList(object);
}

bool TargetMatches(CSpellTarget* a, CSpellTarget* b) {
    if (!a || !b)
        return false;
    if (a == b)
        return true;
    // A minion first and its group second do not match, because the casts fix which side is which.
    auto* group = dynamic_cast<CGroup*>(a);
    auto* minion = dynamic_cast<YDCreature*>(b);
    return group && minion && minion->GetGroup() == group;
}
