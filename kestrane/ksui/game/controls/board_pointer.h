// The game screen's pointer: the mouse and the keys turn into selections, group drags and card casts. It
// holds what they act on: the hand's cards as buttons, the group bar under the board with its tiles and spell
// list, the open structure's pane with its novice buttons, the drag and the tip beside the pointer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kestrane/ksui/game/graphics/creature_bar.h"
#include "kestrane/ksui/game/graphics/drag_manager.h"
#include "kestrane/ksui/game/graphics/hand_bar.h"
#include "kestrane/ksui/game/graphics/novice_button.h"
#include "kestrane/ksui/game/graphics/side_bar.h"
#include "kestrane/ksui/game/graphics/spell_button.h"
#include "kestrane/ksui/game/graphics/spell_drop.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "platform/ui/controls.h"

class CGameScreen;
class CMageDlg;

// Takes down the tip that told why a training was refused.
inline constexpr plat::TimerId kRefusalTipTimer = 106;
// The font of a minion tile's label: the tile's own when the whole text fits the box, else the largest of
// the smaller fitting fonts that holds it; null when none does.
const plat::Font* TileLabelFont(const std::string& text, CSize box);
// The board's tooltip: the game's font 24, and what it shows of a text (at most 79 characters).
inline constexpr int kTooltipFont = 24;
std::string TooltipShown(const std::string& text);
// The step of the turn a lamp of the sky bar stands for (lamp 0 to 6), for its tip.
const char* PhaseLampName(int lamp);

class CBoardPointer final : public IBoardDragHost,
                            public ISpellButtonHost,
                            public ISpellDropHost,
                            public IGroupBarHost,
                            public ISubscriberOwner,
                            public INoviceButtonHost {
public:
    CBoardPointer(CGameScreen& screen, CMageDlg& kernel);
    CBoardPointer(const CBoardPointer&) = delete;
    CBoardPointer& operator=(const CBoardPointer&) = delete;

    // The window's mouse and keys, in window pixels.
    void OnLButtonDown(CPoint pt);
    void OnLButtonUp(CPoint pt);
    void OnLButtonDblClk(CPoint pt);
    void OnMouseMove(uint32_t flags, CPoint pt);
    void OnRButtonDown(uint32_t flags, CPoint pt);
    // True when a tile of the group bar took the click.
    bool OnMButtonDown(CPoint pt);
    // The wheel over the group bar's spell list scrolls it; keys move its selection once it was clicked.
    void OnMouseWheel(int delta, CPoint pt);
    void OnKeyDown(uint32_t vk);

    CDragManager& Drag() { return m_drag; }
    CGroupBar* GetGroupBar() { return m_groupBar.get(); }
    int GetGroupBarEntry() { return m_groupBar ? m_groupBar->GetPlace() : -1; }

    // The structure's pane over the right of the board, opened from its square. While it is open the chat
    // display and the menu (or exit) button are hidden, and the end-turn and close-town buttons and the chat
    // edit end just left of it; closing it puts back the layout it found.
    void OpenRightBar(CSquare* square);
    void CloseRightBar();
    CStructurePane* GetRightBar() const { return m_rightBar.get(); }
    // The square whose structure pane a plain click opened last (null when none).
    CSquare* LastStructureClicked() const { return m_structureClicked; }
    void ForgetStructureClicked() { m_structureClicked = nullptr; }
    int StructurePanesOpened() const { return m_structurePanes; }
    // The novice buttons of the open structure pane.
    const CNoviceButtons& Novices() const { return m_novices; }

    // The hand's cards and the group bar: shown again after a redraw of the whole screen, let go on
    // detaching.
    void ShowHandAndBar();
    void ReleaseCardsAndTiles();
    // The cards of the hand as buttons, the cursor and tooltip of a card drag (for scripted sessions).
    CSpellButton* CardButtonAt(CPoint windowPoint);
    CSpellButton* CardButtonOf(CSpell* spell);
    int GetDragCursor() const { return m_cursorId; }
    const std::string& GetTooltip() const { return m_tooltip; }
    const plat::ToolTip& GetTooltipWindow() const { return m_tip; }

    // The pointer's side of the kernel's presenter: the hand, the group bar and the structure pane.
    BSubscriber* CreateSubscriber(CSpellTarget* publisher, int kind);
    int DiscardHandCards(CPlayer* player, int selector);
    void RemoveFromHandBar(CSpell* card);
    void RefreshWholeHand();
    void AddSpellToPane(CSpellTarget* object, CSpell* spell);
    bool RemoveSpellFromPane(CSpellTarget* target, CSpell* spell);
    void RefreshPaneOf(CSpellTarget* object);
    CGroup* GetPaneGroup();
    IPane* FindGroupBarFor(CGroup* group);
    IPane* FindCreatureBarFor(CSpellTarget* object);
    bool GroupBarShowsSquare(CSquare* square);
    bool IsObjectShown(CSpellTarget* object);
    void GroupBarSelect(int place);
    void ShowInGroupBar(CSquare* square, int flags);
    void SelectGroupOnMap(CSpellTarget* object);
    void SelectSquareOf(CGroup* group);
    void ShowMinionInBar(YDCreature* minion);
    void RefreshGroupPane(CGroup* group);
    void RefreshSideBar();
    void RefreshMinionTile(YDCreature* minion, int flags, int count);
    void FlashMinionTile(YDCreature* minion, int flashBits);
    void RefreshStructurePane(CRecruitFactory* structure);
    void CloseStructurePane(CRecruitFactory* structure);
    // The group bar's selection after the choose-minion dialog: the chosen minion's tile, or the index
    // the bar had before (none when that tile is gone).
    void SelectInGroupBar(YDCreature* minion);
    void RestoreGroupBarSelection(int index);

    // --- IBoardDragHost ---
    void CaptureMouse() override;
    void ReleaseMouse() override;
    bool HasMouseCapture() override;
    CSquare* SquareAtPixel(CPoint windowPoint) override;
    CStrategicMap* GetStrategicMap() override;
    CDIB* GroupFrameImage(CGroup* group) override;
    void OrderGroupMove(CGroup* group, CSquare* target) override;

    // --- ISpellButtonHost ---
    bool CanLocalAct() override;
    CSpellTarget* SpellTargetAt(CPoint windowPoint, CSpell* spell) override;
    bool IsLeftButtonDown() override { return m_leftDown; }
    void SetDragCursor(int cursorId) override;
    void ShowTooltip(const std::string& text, CPoint windowPoint) override;
    void ShowSpellPopup(CSpell* spell) override;
    bool AcceptsSpell(CSpell*) override { return true; }
    void DrawCardButton(CSpellButton* button) override;
    void CardButtonGone(const CRect& rect) override;
    void UpdateWindowNow() override;

    // --- ISpellDropHost ---
    bool PopupPaneOpen() override;
    CCreatureBar* GetActiveBar() override { return m_groupBar.get(); }
    CSpellTarget* GetWhirlpool() override;
    CSpellTarget* GetWorldTarget() override;
    CSquare* StructurePaneSquareAt(CPoint windowPoint) override;

    // --- IGroupBarHost ---
    CPlayer* GetLocalPlayer() override { return LocalPlayer_(); }
    bool InBattle() override;
    int MapMoveCode(int code) override;
    CSpellTarget* ResetMapAndDrag(int code) override;
    CSpellTarget* SpecialTarget(int code) override;
    CSpell* ActiveSpellFor(CSpellTarget* object) override;
    CMinionSubscriber* EnsureTile(YDCreature* minion, int kind) override;
    void InvalidateBar(const CRect& rect) override;
    void DrawTileLabel(CDIB* image, const CRect& rect, const std::string& text) override;
    void DrawSpellList(CGroupBar* bar) override;

    // --- ISubscriberOwner ---
    void ForgetSubscriber(BSubscriber* subscriber) override;

    // --- INoviceButtonHost (CanLocalAct and SetDragCursor above) ---
    void DrawNoviceButton(CNoviceButton* button) override;
    void RepaintStructureSquare(CRecruitFactory* structure) override;
    void ShowMinionHelpById(int kindId) override;
    // The tip beside the pointer, for a few seconds.
    void ShowRefusal(const std::string& text, CPoint windowPoint) override;

private:
    CPlayer* LocalPlayer_();
    // Mouse over the cards and the group bar; true when the event was theirs.
    bool CardMouseDown_(CPoint pt);
    bool CardMouseMove_(uint32_t flags, CPoint pt);
    bool CardMouseUp_(CPoint pt);
    // The pointer over a lamp of the sky bar names the lamp's step of the turn in the tip.
    void LampTip_(CPoint pt);
    // Mouse over the open structure pane's novice buttons; true when the event was theirs.
    bool NoviceMouseDown_(CPoint pt);
    bool NoviceMouseUp_(CPoint pt);
    bool NoviceDoubleClick_(CPoint pt);
    void BuildNovices_(CRecruitFactory* structure);
    void DrawNovices_();
    void DrawKeepManaButtons_();
    void DrawTownManaDisplay_();
    // A double click on a card or a tile of the group bar opens its help; true when it did.
    bool HelpDoubleClick_(CPoint pt);
    // A tile's flash ends: it shows its plain look again.
    void EndTileFlash_(plat::TimerId id);

    CGameScreen& m_screen;
    CMageDlg& m_kernel;
    CDragManager m_drag;
    bool m_captured = false;
    std::unique_ptr<CStructurePane> m_rightBar;
    CSquare* m_structureClicked = nullptr;
    int m_structurePanes = 0;
    CNoviceButtons m_novices;
    CHandBar m_handBar;
    std::unique_ptr<CGroupBar> m_groupBar;
    // The subscribers this screen made and that still live.
    std::vector<BSubscriber*> m_subscribers;
    // Tiles whose flash timer runs.
    std::vector<CMinionSubscriber*> m_flashing;
    CSpellButton* m_pressedCard = nullptr;
    bool m_leftDown = false;
    int m_cursorId = 0;
    std::string m_tooltip;
    int m_lampTip = -1;  // the lamp whose name the tip shows, -1 for none
    plat::ToolTip m_tip; // shows the tooltip beside the pointer while the window is on screen
};
