// The bars that show what stands on a square: the creature bar, a pane with the minions of the square's
// group as tiles over a picture of the square's terrain, one of them selected; and the group bar, which adds
// the list of the spells of what is selected (the minion, else the square, else the whirlpool or the world).
#pragma once

#include <string>
#include <vector>

#include "kestrane/ksui/game/graphics/minion_subscriber.h"
#include "kestrane/ksui/game/graphics/side_bar.h"
#include "kestrane/ksui/game/graphics/spell_list_box.h"

class CGroup;
class CSpell;
class CSpellTarget;
class CSquare;

// The place codes of the special targets.
inline constexpr int kPlaceWhirlpool = 8;
inline constexpr int kPlaceWorld = 9;

// What a creature bar needs of its owner (the group bar) and the game window behind it.
class ICreatureBar {
public:
    virtual ~ICreatureBar() = default;
    virtual CPlayer* GetLocalPlayer() = 0;
    virtual bool InBattle() = 0;
    // The terrain whose picture a place code shows.
    virtual int MapMoveCode(int code) = 0;
    // The game window drops its map selection and answers the special target of the code (null for none).
    virtual CSpellTarget* ResetMapAndDrag(int code) = 0;
    virtual void ClearSpellList() = 0;
    virtual void ListSpellsOf(CSpellTarget* object) = 0;
    // The minion's tile for the bar's kind; null when none can be made.
    virtual CMinionSubscriber* EnsureTile(YDCreature* minion, int kind) = 0;
    // The bar's picture changed within the window rectangle.
    virtual void InvalidateBar(const CRect& rect) = 0;
    // Writes a tile's label onto the bar's picture (text needs the window side; nothing by default).
    virtual void DrawTileLabel(CDIB*, const CRect&, const std::string&) {}
};

// The top left of tile `index` within a bar: four rows, filled column by column; a bar beside the board
// swaps the two columns so that the first four tiles stand on the right.
CPoint TilePosition(int index, bool boardPane);

class CCreatureBar : public CSideBar, public IMinionSubscriber {
public:
    CCreatureBar(ICreatureBar* owner, ISideBar* host, const CRect& rect, int boardPane);
    ~CCreatureBar() override;

    // --- the pane ---
    bool IsBoardPane() override { return m_boardPane == 1; }
    bool BuildImage() override;
    bool IsOpen() const override;
    bool Open(CPoint boardPoint) override;
    void Close() override;

    void ShowSquare(CSquare* square);
    void ClearSquare(CGroup* group);
    bool ReleaseIfShown(CSquare* square);
    bool SetPlace(int code);
    void ShowPlaceOf(CSpellTarget* target);
    void SelectPlace(int code);
    void Select(int index);
    bool SelectIndex(int index);
    void Deselect();
    int GetSelectedIndex() const { return m_selected; }
    bool HasSelection() const { return m_selected != -1; }
    CSquare* GetSquare() const { return m_square; }
    int GetPlace() const { return m_place; }
    ICreatureBar* GetOwner() const { return m_owner; }
    void ResetState();
    void SetSquare(CSquare* square) { m_square = square; }
    CGroup* GetShownGroup() const;
    YDCreature* GetSelectedMinion() const;
    CSpellTarget* GetShownObject() const;
    // The minions whose tiles show, in tile order.
    const std::vector<YDCreature*>& GetTiles() const { return m_tiles; }
    void Refresh();
    void RefreshGroupIfShown(CGroup* group);
    void RefreshTiles(CGroup* group, unsigned flags);
    void ReleaseTiles(CGroup* group);
    bool MarkSelectedTile(bool on);
    // The minion whose tile holds the window point; null for none.
    YDCreature* MinionAt(CPoint windowPoint) const;
    // A click on the bar; true when it hit a tile.
    bool OnClick(CPoint windowPoint);
    int GetImageBuilds() const { return m_builds; }

    // --- IMinionSubscriber ---
    CPlayer* GetLocalPlayer() override { return m_owner->GetLocalPlayer(); }
    void OnMinionClicked(YDCreature* minion) override;
    void OnMinionRemoved(YDCreature* minion) override;
    void DrawTile(CMinionSubscriber* tile) override;
    void TileGone(const CRect& rect) override;

private:
    int TileIndexOf_(const YDCreature* minion) const;

    ICreatureBar* m_owner;
    int m_boardPane;
    int m_place = -1;
    CSquare* m_square = nullptr;
    int m_selected = -1;
    std::vector<YDCreature*> m_tiles;
    int m_builds = 0;
};

class CGroupBar;

// The game window and the choose-minion dialog host a group bar.
class IGroupBarHost {
public:
    virtual ~IGroupBarHost() = default;
    virtual CPlayer* GetLocalPlayer() = 0;
    virtual bool InBattle() = 0;
    virtual int MapMoveCode(int code) = 0;
    virtual CSpellTarget* ResetMapAndDrag(int code) = 0;
    virtual CSpellTarget* SpecialTarget(int code) = 0;
    // The spell that the whirlpool shows alone (the card being discarded), else null.
    virtual CSpell* ActiveSpellFor(CSpellTarget* object) = 0;
    virtual void ShowSpellPopup(CSpell* spell) = 0;
    virtual CMinionSubscriber* EnsureTile(YDCreature* minion, int kind) = 0;
    virtual void InvalidateBar(const CRect& rect) = 0;
    virtual void DrawTileLabel(CDIB*, const CRect&, const std::string&) {}
    // The bar's spell list changed: the window draws it again.
    virtual void DrawSpellList(CGroupBar*) {}
};

class CGroupBar : public CCreatureBar, public ICreatureBar {
public:
    CGroupBar(IGroupBarHost* host, ISideBar* paneHost, const CRect& rect, int boardPane);

    CSpellTarget* GetShownObject() const;
    void FillSpellList(CSpellTarget* object);
    bool RefreshIfShown(CSpellTarget* object);
    bool AddSpellIfShown(CSpellTarget* object, CSpell* spell);
    bool RemoveSpellIfShown(CSpellTarget* target, CSpell* spell);
    void OnSpellDoubleClick();
    // The list under the tiles: its spells and the selected line (-1 none).
    std::vector<CSpell*> GetSpellLines() const;
    int GetSelectedLine() const { return m_list.GetCurSel(); }
    void SelectLine(int line);
    const CSpellListBox& GetSpellList() const { return m_list; }
    // The list's rectangle in the window.
    CRect GetSpellListRect() const;
    // The line under a window point, -1 for none; a click there selects it.
    int SpellLineAt(CPoint windowPoint) const;
    // A click in the list selects the line under it and gives the list the keyboard; a click elsewhere in
    // the window takes the keyboard back (false: the point is not in the list).
    bool OnListClick(CPoint windowPoint);
    bool HasListFocus() const { return m_listFocus; }
    void DropListFocus() { m_listFocus = false; }
    // The wheel over the list scrolls it (false: the point is not in the list).
    bool OnListWheel(CPoint windowPoint, int delta);
    // A key while the list has the keyboard moves its selection (false: the list does not have it).
    bool OnListKey(EListKey key);

    // --- ICreatureBar ---
    CPlayer* GetLocalPlayer() override { return m_host->GetLocalPlayer(); }
    bool InBattle() override { return m_host->InBattle(); }
    int MapMoveCode(int code) override { return m_host->MapMoveCode(code); }
    CSpellTarget* ResetMapAndDrag(int code) override { return m_host->ResetMapAndDrag(code); }
    void ClearSpellList() override;
    void ListSpellsOf(CSpellTarget* object) override;
    CMinionSubscriber* EnsureTile(YDCreature* minion, int kind) override {
        return m_host->EnsureTile(minion, kind);
    }
    void InvalidateBar(const CRect& rect) override { m_host->InvalidateBar(rect); }
    void DrawTileLabel(CDIB* image, const CRect& rect, const std::string& text) override {
        m_host->DrawTileLabel(image, rect, text);
    }

private:
    void ListChanged_() { m_host->DrawSpellList(this); }

    IGroupBarHost* m_host;
    CSpellListBox m_list;
    bool m_listFocus = false;
};

// Whether the two objects are the same, or the first is a group and the second one of its minions.
bool TargetMatches(CSpellTarget* a, CSpellTarget* b);
