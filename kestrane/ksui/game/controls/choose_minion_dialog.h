// The choose-minion dialog: which minion of a group a spell is for. It shows the group's minions as tiles
// on its own picture, and under them the spells of the selected minion (of the square while none is
// selected); a click selects a minion, a double click on a spell's line opens that spell's popup. The
// spell's card moves from the game window into the dialog while it is open; dragged onto a minion's tile
// it casts the spell there and confirms, and a double click on it opens its spell's popup. The answer is the
// selected minion's index in the group, or -1 (cancelled, or nothing selected).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kestrane/ksui/game/graphics/spell_button.h"
#include "kestrane/ksui/game/graphics/spell_list_box.h"
#include "kestrane/ksui/game/tiles/pane.h"
#include "kestrane/spells/_interface/game_fwd.h"
#include "mirovane/mvcontrols/bitmap_buttons.h"
#include "mirovane/mvgraphics/dib.h"
#include "platform/ui/window.h"

inline constexpr int kChooseMinionCancel = 2;
inline constexpr int kChooseMinionHelp = 263;
inline constexpr int kChooseMinionSpellList = 262;

class IChooseMinionHost {
public:
    virtual ~IChooseMinionHost() = default;
    // A click in the dialog closes the screen's modeless popups.
    virtual void CloseModelessPopups() = 0;
    // A double click on a line of the spell list.
    virtual void ShowSpellPopup(CSpell* spell) = 0;
    // The window the spell's card comes from and goes back to (null: the card stays where it is).
    virtual ISpellButtonHost* GetCardHome() = 0;
};

// Where the spell's card stands in the dialog.
inline constexpr CPoint kChooseMinionCardAt{253, 22};

// The dialog's Help and Cancel buttons.
CRect ChooseMinionButtonRect(int id);
// The tile of the index-th minion in the dialog's group pane (two columns).
CRect ChooseMinionTileRect(int index);
// The index of the tile under the point, -1 for none among count tiles.
int ChooseMinionTileAt(CPoint point, int count);
// The spell list under the tiles: the group bar's place of it, within the dialog's group pane.
CRect ChooseMinionSpellListRect();

class CChooseMinionDialog : public plat::Dialog, public ISpellButtonHost, public IPane {
public:
    // square must hold a group; spell is the spell being cast.
    CChooseMinionDialog(IChooseMinionHost* host, CSquare* square, CSpell* spell, plat::Window* parent);
    ~CChooseMinionDialog() override;
    CChooseMinionDialog(const CChooseMinionDialog&) = delete;
    CChooseMinionDialog& operator=(const CChooseMinionDialog&) = delete;

    int GetSelected() const { return m_selected; }
    void Select(int index);
    int MinionCount() const { return static_cast<int>(m_minions.size()); }
    // Ends with the selection (-1 when none); the spell was not cast here.
    void Confirm();
    // Ends with -1.
    void Cancel();
    // The spell's card while it is shown in the dialog (null otherwise), and whether a drop in the dialog
    // cast the spell.
    CSpellButton* GetCardButton() const;
    bool CardCast() const { return m_cardCast; }
    CDIB* GetPicture() const { return m_picture.get(); }
    // The spells of the shown object: the selected minion, else the square.
    const CSpellListBox& SpellList() const { return m_spellList; }
    CSpellTarget* GetShownObject() const;
    // A click on a tile selects its minion, one on a spell's line selects the line (public so that
    // scripted sessions can click).
    void OnLButtonDown(uint32_t flags, CPoint pt) override;
    void OnLButtonDblClk(uint32_t flags, CPoint pt) override;
    void OnRButtonDown(uint32_t flags, CPoint pt) override;
    void OnLButtonUp(uint32_t flags, CPoint pt) override;
    void OnMouseMove(uint32_t flags, CPoint pt) override;

    // --- IPane: the dialog's group pane, the active pane while the dialog runs ---
    const CRect* GetPaneRect() override { return &m_paneRect; }
    CSize GetVisibleSize() override { return m_paneRect.Size(); }
    bool IsBoardPane() override { return false; }
    bool CoversBoard() override { return false; }
    // What happens to the shown group while the dialog runs shows in it, as the group bar would show it.
    CGroup* GetShownGroup() const;
    // The spell joins the list when the list is of the object.
    bool AddSpellIfShown(CSpellTarget* object, CSpell* spell);
    // The spell leaves the list when the list is of the target (or of a minion of the target group).
    bool RemoveSpellIfShown(CSpellTarget* target, CSpell* spell);
    // The list is read again when it is of the object.
    bool RefreshIfShown(CSpellTarget* object);
    // The tiles are drawn again (hit points, marks) when the dialog shows the group.
    bool RefreshGroupIfShown(CGroup* group);
    // Selects the minion's tile when it is one of the dialog's.
    bool SelectMinion(YDCreature* minion);

    // --- ISpellButtonHost: the card in the dialog ---
    bool CanLocalAct() override;
    // The living minion whose tile holds the point.
    CSpellTarget* SpellTargetAt(CPoint windowPoint, CSpell* spell) override;
    bool IsLeftButtonDown() override { return m_leftDown; }
    void SetDragCursor(int cursorId) override;
    void ShowTooltip(const std::string& text, CPoint) override { m_tooltip = text; }
    void ShowSpellPopup(CSpell* spell) override;
    // The card was cast on a minion: it goes back to the game window and the dialog ends.
    bool AcceptsSpell(CSpell* spell) override;
    void DrawCardButton(CSpellButton* button) override;
    void CardButtonGone(const CRect& rect) override;
    void UpdateWindowNow() override;

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    void OnPaint(plat::DC& dc) override;
    bool OnEraseBkgnd(plat::DC&) override { return true; }
    bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
    void OnCancel() override { Cancel(); }
    void OnDestroy() override;

private:
    void Compose_();
    void ListSpells_();
    // The spell's card comes into the dialog, and goes back to where it was shown before.
    void TakeCard_();
    void GiveCardBack_();

    IChooseMinionHost* m_host;
    CSquare* m_square;
    CSpell* m_spell;
    std::unique_ptr<CDIB> m_background;
    std::unique_ptr<CDIB> m_picture;
    std::vector<YDCreature*> m_minions;
    int m_selected = -1;
    CSpellListBox m_spellList{ChooseMinionSpellListRect()};
    CRect m_paneRect;
    CBitmapButton m_cancel;
    CBitmapButton m_help;
    // The spell's subscriber of the game window, kept while the dialog shows a fresh one.
    BSubscriber* m_savedSubscriber = nullptr;
    bool m_cardTaken = false;
    bool m_cardCast = false;
    CSpellButton* m_pressedCard = nullptr;
    // The minion under the card when the drag last moved: the one a drop casts on.
    YDCreature* m_cardOver = nullptr;
    bool m_leftDown = false;
    std::string m_tooltip;
};
