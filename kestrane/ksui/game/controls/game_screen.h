// The game screen: the window that shows a kernel's game. It presents the kernel through IKSUI exactly as
// the headless presenter does, and adds the picture: everything is drawn into the strategic map's one
// 800 x 600 screen picture, which the window's paint only copies (a scaled window scales the copy). The
// board, the sprites, the mana panel and the chat are kept here; the mouse turns into selections and drags.
// Painting reads the game and never changes it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/ksui/game/controls/choose_minion_dialog.h"
#include "kestrane/ksui/game/controls/two_clock_text.h"
#include "kestrane/ksui/game/graphics/animation_timer.h"
#include "kestrane/ksui/game/graphics/battle_display.h"
#include "kestrane/ksui/game/graphics/board_art.h"
#include "kestrane/ksui/game/graphics/chat_routing.h"
#include "kestrane/ksui/game/graphics/creature_bar.h"
#include "kestrane/ksui/game/graphics/drag_manager.h"
#include "kestrane/ksui/game/graphics/draw_queues.h"
#include "kestrane/ksui/game/graphics/group_sprites.h"
#include "kestrane/ksui/game/graphics/hand_bar.h"
#include "kestrane/ksui/game/graphics/novice_button.h"
#include "kestrane/ksui/game/graphics/popup_slots.h"
#include "kestrane/ksui/game/graphics/side_bar.h"
#include "kestrane/ksui/game/graphics/spell_button.h"
#include "kestrane/ksui/game/graphics/spell_drop.h"
#include "kestrane/ksui/game/graphics/square_animation.h"
#include "kestrane/ksui/game/graphics/strategic_map.h"
#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/services/square_animation_host.h"
#include "kestrane/spells/_interface/game_music.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/tutorial/tutorial_screen.h"
#include "kestrane/world/board_switch_view.h"
#include "mirovane/mvcontrols/bitmap_buttons.h"
#include "mirovane/mvcontrols/chat_controls.h"
#include "mirovane/mvgraphics/filedib.h"
#include "platform/ui/controls.h"
#include "platform/ui/window.h"

class CMageDlg;
class CMenuDialog;
class CManaDialog;
class CMinionHelp;
class CSpellHelp;

// A modal run of the game's challenge terms: the runner sets end while its dialog runs, so that the screen
// can stop it from outside (with OK).
struct SPonderRun {
    std::function<void(int code)> end;
};
using PonderRunner = std::function<int(SPonderRun& run)>;

// Ids of the screen's own timers.
inline constexpr plat::TimerId kSpriteAnimationTimer = 105;
// Takes down the tip that told why a training was refused.
inline constexpr plat::TimerId kRefusalTipTimer = 106;
// The screen's chat display and chat edit.
inline constexpr int kGameChatDisplay = 164;
// The chat display's and the chat edit's ground.
inline constexpr COLORREF kGameChatBackground = RGB(0, 0, 0);
inline constexpr int kGameChatEdit = 165;
CRect GameChatDisplayRect();
CRect GameChatEditRect();
// The screen's buttons: close-town (shown only while a structure's pane is open), end-turn, exit (hidden at
// start; it shares the menu's place) and menu.
inline constexpr int kCloseTownButton = 160;
inline constexpr int kEndTurnButton = 161;
// A battle's end is told in the chat display by this speaker; the battle bars stay this long first.
inline constexpr const char* kBattleSpeaker = "Battle";
inline constexpr int kBattleResultHoldMs = 1500;
// The chat display's line once the local orders of a turn are in.
inline constexpr const char* kWaitingForOpponent = "Waiting for the opponent to end the turn";
inline constexpr int kExitButton = 162;
inline constexpr int kMenuButton = 163;
CRect CloseTownButtonRect();
CRect EndTurnButtonRect();
CRect ExitButtonRect();
CRect MenuButtonRect();
// The font of a minion tile's label: the tile's own when the whole text fits the box, else the largest of
// the smaller fitting fonts that holds it; null when none does.
const plat::Font* TileLabelFont(const std::string& text, CSize box);
// The board's tooltip: the game's font 24, and what it shows of a text (at most 79 characters).
inline constexpr int kTooltipFont = 24;
std::string TooltipShown(const std::string& text);
// The step of the turn a lamp of the sky bar stands for (lamp 0 to 6), for its tip.
const char* PhaseLampName(int lamp);

class CGameScreen : public plat::Window,
                    public IKSUI,
                    public IGameMusic,
                    public IMapHost,
                    public IChatRouterHost,
                    public IBoardDragHost,
                    public IPopupHost,
                    public ISideBar,
                    public IClockText,
                    public ISpellButtonHost,
                    public ISpellDropHost,
                    public IGroupBarHost,
                    public ISubscriberOwner,
                    public IMenuDialog,
                    public ISpellHelp,
                    public IMinionHelp,
                    public IChooseMinionHost,
                    public IWaitState,
                    public INoviceButtonHost,
                    public ISquareAnimationHost,
                    public ITutorialScreen,
                    public IBoardSwitchView {
public:
    explicit CGameScreen(CMageDlg& kernel);
    ~CGameScreen() override;
    CGameScreen(const CGameScreen&) = delete;
    CGameScreen& operator=(const CGameScreen&) = delete;

    // The screen becomes the kernel's presenter and the board's sprite host; Detach gives both back.
    void Attach();
    void Detach();
    // The 800 x 600 top-level window (parent null) or a child of the shell's frame.
    bool CreateScreen(plat::Window* parent = nullptr);

    CMageDlg& Kernel() { return m_kernel; }
    CStrategicMap& Map() { return m_map; }
    CChatRouter& Chat() { return m_chat; }
    CDragManager& Drag() { return m_drag; }
    CGroupSprites& Sprites() { return m_sprites; }
    CPopupSlots& Popups() { return m_popups; }
    CTwoClockText& Clocks() { return m_clocks; }
    // The end-turn button: the local orders go.
    void OnEndTurn();
    // The menu button: opens the game menu, or closes it when open.
    void OnMenuButton();
    // The close-town button: the open structure pane closes.
    void OnCloseTown();
    // The exit button: the screen is left for the lobby.
    void OnExit();
    CMenuDialog* GetMenu() const { return m_menu.get(); }
    CManaDialog* GetManaDialog() const { return m_manaDialog; }
    CChooseMinionDialog* GetChooseMinionDialog() const { return m_chooseDialog; }
    CMinionHelp* GetMinionHelp() const { return m_minionHelp.get(); }
    CSpellHelp* GetSpellHelp() const { return m_spellHelp.get(); }
    // The card over the board while ShowSpellCard runs it (null otherwise).
    CSpellHelp* GetSpellCard() const { return m_spellCard; }
    // The spell popup (mode 0) of a spell; nothing for null.
    void ShowSpellHelp(CSpell* spell);
    // The menu's terms button runs this; without one (a game without a challenge) it shows nothing.
    void SetPonderRunner(PonderRunner run) { m_ponderRunner = std::move(run); }
    CBattleDisplay& Battle() { return m_battle; }
    // What the end of each battle told the player, in the chat display under kBattleSpeaker.
    const std::vector<std::string>& BattleResults() const { return m_battleResults; }
    // Battle steps that waited for the battle timer.
    int BattleSteps() const { return m_battleSteps; }
    CChatDisplay* GetChatDisplay() const { return m_chatDisplay.get(); }
    CChatEdit* GetChatEdit() const { return m_chatEdit.get(); }
    // A line the local player typed into the chat edit.
    void SendTypedLine(const std::string& text);
    // The game messages the screen asked the game agent to send (wait notices, concession, draw).
    const std::vector<std::string>& GameMessagesSent() const { return m_gameMessages; }
    // The "Animation" option (off unless set): sprites step on a timer; off, each animation ends at once.
    void SetAnimation(bool on) { m_animation = on; }
    bool GetAnimation() const { return m_animation; }
    size_t RunningAnimations() const { return m_running.size(); }
    // One tick of every running sprite animation (the timer's work).
    void StepAnimations();

    // Draws the whole board, every group's sprite and the mana panel into the screen picture.
    void RedrawAll();

    struct SChatShown {
        std::string speaker;
        std::string text;
        COLORREF colour;
    };
    const std::vector<SChatShown>& ChatShown() const { return m_chatShown; }
    const std::vector<int>& SoundsPlayed() const { return m_sounds; }
    // Lines the opponent should receive (the game link carries them once it exists).
    const std::vector<std::string>& ChatSent() const { return m_chatSent; }

    // Mouse input over the board, in window pixels (public so that scripted sessions can drive it).
    void OnLButtonDown(uint32_t flags, CPoint pt) override;
    void OnLButtonUp(uint32_t flags, CPoint pt) override;
    void OnLButtonDblClk(uint32_t flags, CPoint pt) override;
    void OnMouseMove(uint32_t flags, CPoint pt) override;
    void OnRButtonDown(uint32_t flags, CPoint pt) override;
    void OnMButtonDown(uint32_t flags, CPoint pt) override;
    // The wheel over the group bar's spell list scrolls it; keys move its selection once it was clicked.
    void OnMouseWheel(uint32_t flags, int delta, CPoint pt) override;
    void OnKeyDown(uint32_t vk, uint32_t repeat, uint32_t flags) override;
    // The structure's pane over the right of the board, opened from its square. While it is open the chat
    // display and the menu (or exit) button are hidden, and the end-turn and close-town buttons and the chat
    // edit end just left of it; closing it puts back the layout it found.
    void OpenRightBar(CSquare* square);
    void CloseRightBar();
    CStructurePane* GetRightBar() const { return m_rightBar.get(); }
    // The square whose structure pane a plain click opened last (null when none).
    CSquare* LastStructureClicked() const { return m_structureClicked; }
    int StructurePanesOpened() const { return m_structurePanes; }
    // The novice buttons of the open structure pane.
    const CNoviceButtons& Novices() const { return m_novices; }

    // --- IKSUI ---
    void UiInvalidate(bool erase) override;
    void UiInvalidateRect(const CRect& rect, bool erase) override;
    void UiKillTimer(KernelTimerId id) override;
    CPoint UiScreenToClient(CPoint point) override;
    void UiUpdateWindow() override;
    CStrategicMap* GetStrategicMap() override { return &m_map; }
    CGroupBar* GetGroupBar() override { return m_groupBar.get(); }
    int GetGroupBarEntry() override { return m_groupBar ? m_groupBar->GetPlace() : -1; }
    void ShowMinionHelp(YDCreature* minion) override;
    void ShowMinionHelpById(int kindId) override;
    // The running choose-minion dialog: pane updates go to it while it runs.
    IPane* GetPopupHost() override { return m_chooseDialog; }
    bool ChooseMinion(CSquare* square, CSpell* spell) override;
    void ClockTextOp(int op) override;
    void StopBattleTimer() override;
    bool StartBattleTimer() override;
    void AddSpellToPane(CSpellTarget* object, CSpell* spell) override;
    bool RemoveSpellFromPane(CSpellTarget* target, CSpell* spell) override;
    void RefreshPaneOf(CSpellTarget* object) override;
    void StartSpriteAnimation(CAnimatedSprite* sprite) override;
    // The groups' animations run on the group-animation timer (id: the player) while the screen waits for
    // the last of them: a move every 50 ms with "Animation" on, else every 100 ms; a battle's every 50 ms,
    // on the battle step timer (id: the battle) when the battle is given. What is left when the wait ends
    // is played to its end at once.
    void StartSpriteAnimation(CPlayer* player) override;
    void BeginBattle(CGroup* first, CGroup* second, CBattle* battle) override;
    void WaitForAnimations(CBattle* battle) override;
    void UpdateManaDisplay() override;
    void UpdateManaDisplayOf(CPlayer* player) override;
    int DiscardHandCards(CPlayer* player, int selector) override;
    void RemoveFromHandBar(CSpell* card) override;
    void RefreshWholeHand() override;
    int AskManaKind(CSpellTarget* target, int options) override;
    void ShowSpellCard(CSpell* spell, CSpellTarget* target, int mode) override;
    CGroup* GetPaneGroup() override;
    IPane* FindGroupBarFor(CGroup* group) override;
    IPane* FindCreatureBarFor(CSpellTarget* object) override;
    void DrawOnBoard(CDIB* picture, CPoint cell) override;
    void CloseSideBar(IPane* pane) override;
    bool GroupBarShowsSquare(CSquare* square) override;
    bool IsObjectShown(CSpellTarget* object) override;
    void GroupBarSelect(int index) override;
    void SelectGroupOnMap(CSpellTarget* object) override;
    void SelectSquareOf(CGroup* group) override;
    void ShowMinionInBar(YDCreature* minion) override;
    void RefreshGroupPane(CGroup* group) override;
    void RefreshSideBar() override;
    void RefreshMinionTile(YDCreature* minion, int flags, int count) override;
    void FlashMinionTile(YDCreature* minion, int flashBits) override;
    void ShowSpeech(CSpellTarget* object, const std::string& text, int audience, int flags) override;
    void ShowMessage(const std::string& name, const std::string& text, int audience, int flags) override;
    void ChatDisplayOp(int op) override;
    void RefreshStructurePane(CRecruitFactory* structure) override;
    void CloseStructurePane(CRecruitFactory* structure) override;
    void RepaintSquare(CSquare* square, int flags) override;
    void UpdateGroupSprite(CGroup* group, int flags) override;
    void DestroyGroupSprite(CGroup* group) override;
    BSubscriber* CreateSubscriber(CSpellTarget* publisher, int kind) override;
    void PlayGameSound(int sound) override;
    void PlayCardSound(int cardId) override;
    void PlayGameMusic(int sound, bool looping) override;
    void StopGameMusic(int sound) override;
    void AnchorGroupSprite(CGroup* group, CSquare* square) override;
    // A move walks the strip ("Animation" on) or slides in SlideStepCount steps from the from square's
    // sprite point to the to square's.
    bool StartMoveAnimation(CGroup* group, CSquare* from, CSquare* to) override;
    bool StartCombatAnimation(CGroup* group, int direction) override;
    int AdvanceGroupAnimation(CGroup* group) override;
    void RepaintBattle() override;
    void EndBattleDisplay() override;
    void ShowBotTarget(CSquare* square, bool show) override;
    // The lower-left corner of the board shows the edge picture.
    void ShowEdgeMarker(bool localHoldsEdge, bool localIsRed) override;
    void PushBoardArt(int corner, const void* owner, const std::string& name) override;
    void PopBoardArt(int corner, const void* owner) override;

    // --- IMapHost ---
    void StartMapTimer(uintptr_t id, int periodMs, MapTimerProc proc) override;
    bool StopMapTimer(uintptr_t id) override;
    void ShowInGroupBar(CSquare* square, int flags) override;
    void InvalidateRect(const CRect& rect) override;
    void ShowMoveTarget(CSquare* square, bool show) override;
    void ShowMoveArrow(CSquare* square, CSquare* target) override;
    void OnSquareAnimationTick(CSquare* square, uintptr_t timerId) override;

    // --- ISquareAnimationHost (game_screen_squares.cpp): strips play on the map's timers while the
    // "Animation" option is on and the window shows; otherwise they end at once. ---
    void StartSquareAnimation(CSquare* square, int kind, int interval, int param, bool stopAtEnd,
                              int hold) override;
    void WaitForSquareAnimation(CSquare* square) override;
    CSquareAnimations& SquareAnimations() { return m_squareAnimations; }

    // --- IChatRouterHost ---
    int LocalPlayerIndex() override;
    int CurrentTurn() override;
    int ControllerIndexOf(CSpellTarget* object) override;
    std::string NameOf(CSpellTarget* object) override;
    void ShowChatLine(const std::string& speaker, const std::string& text, COLORREF colour) override;
    void SendChatLine(const std::string& speaker, const std::string& text, int flags) override;
    void PlayChatSound(int sound) override;

    // --- IBoardDragHost ---
    void CaptureMouse() override;
    void ReleaseMouse() override;
    bool HasMouseCapture() override;
    CSquare* SquareAtPixel(CPoint windowPoint) override;
    CDIB* GroupFrameImage(CGroup* group) override;
    void OrderGroupMove(CGroup* group, CSquare* target) override;

    // --- IPopupHost ---
    bool IsOrdering() override;
    int GetWaitState() override;
    void StoreWaitState(int level) override;
    void NotifyWait(int code, const std::string& text) override;
    void EndTurn() override { OnEndTurn(); }
    void ExciteLocalClock() override;
    void DestroyPopup(EPopup kind, void* popup) override;
    bool PopupIsWaiting(void* popup) override;
    EPlayMode PlayMode() override;
    void SendGameMessage(int id) override;
    void ReturnToLobby() override;
    bool Ask(const std::string& messageId) override;
    void Tell(const std::string& messageId) override;
    bool DrawOffered() override;
    void SetDrawOffered() override;

    // --- ISideBar ---
    IPane* GetWnd() override { return nullptr; }
    CDIB* GetTerrainImage(const CRect& region, int flag) override;
    void DrawTerrainImage(const CRect& region, int flag, CDIB* picture) override;
    void ShowSideBar(IPane* pane) override;

    // --- IClockText ---
    void PlayTickSound() override { PlayGameSound(1); }
    void RaiseWaitState(int level) override { m_popups.RaiseWaitState(level); }
    void ClockExpired() override { m_popups.ConcedeOrLeave(); }
    void ConfirmDelay() override { OnEndTurn(); }
    void ClockExpired2() override { m_popups.DrawOrLeave(); }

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
    void UpdateWindowNow() override { UiUpdateWindow(); }

    // --- ISpellDropHost ---
    bool PopupPaneOpen() override { return GetPopupHost() != nullptr; }
    CCreatureBar* GetActiveBar() override { return m_groupBar.get(); }
    CSpellTarget* GetWhirlpool() override;
    CSpellTarget* GetWorldTarget() override;

    // --- IGroupBarHost ---
    CPlayer* GetLocalPlayer() override { return LocalPlayer_(); }
    bool InBattle() override { return m_battle.IsShown(); }
    int MapMoveCode(int code) override;
    CSpellTarget* ResetMapAndDrag(int code) override;
    CSpellTarget* SpecialTarget(int code) override;
    CSpell* ActiveSpellFor(CSpellTarget* object) override;
    CMinionSubscriber* EnsureTile(YDCreature* minion, int kind) override;
    void InvalidateBar(const CRect& rect) override { UiInvalidateRect(rect, false); }
    void DrawTileLabel(CDIB* image, const CRect& rect, const std::string& text) override;
    void DrawSpellList(CGroupBar* bar) override;

    // --- ISubscriberOwner ---
    void ForgetSubscriber(BSubscriber* subscriber) override;

    // The cards of the hand as buttons, the cursor and tooltip of a card drag (for scripted sessions).
    CSpellButton* CardButtonAt(CPoint windowPoint);
    CSpellButton* CardButtonOf(CSpell* spell);
    int GetDragCursor() const { return m_cursorId; }
    const std::string& GetTooltip() const { return m_tooltip; }
    const plat::ToolTip& GetTooltipWindow() const { return m_tip; }
    // --- IMenuDialog, ISpellHelp ---
    IPane* GetPopupParent() override { return GetPopupHost(); }
    void CloseMenu() override { m_popups.Destroy(EPopup::Menu); }
    void ShowPonderDialog() override;
    void MenuConcede() override { m_popups.MenuConcede(); }
    void MenuOfferDraw() override { m_popups.MenuOfferDraw(); }
    void CloseSpellHelp() override { m_popups.Destroy(EPopup::SpellHelp); }
    bool WaitStateAtLeast(int level) override;
    bool IsReplay() override;
    // --- IMinionHelp ---
    void CloseMinionHelp() override { m_popups.Destroy(EPopup::MinionHelp); }

    // --- IChooseMinionHost ---
    void CloseModelessPopups() override { m_popups.ClosePopups(1); }
    ISpellButtonHost* GetCardHome() override { return this; }
    // --- IWaitState: the kernel's wait changes reach the popups ---
    void SetWaitState(int level) override { m_popups.SetWaitState(level); }
    void WaitChange(int code, const std::string& text) override { m_popups.WaitChange(code, text); }
    void SetTurnCounter(int turn) override;
    // Orders open: the log names where the board shows each group, so that what is seen can be held
    // against the game ("CMD: groups on the board:" and, per group, its controller's index, its square as
    // drawn and its living minions).
    void OrdersChanged(bool open) override;
    void EnableEndTurn(bool on);
    CBitmapButton* GetEndTurnButton() const { return m_endTurnButton.get(); }
    CBitmapButton* GetMenuButton() const { return m_menuButton.get(); }
    CBitmapButton* GetCloseTownButton() const { return m_closeTownButton.get(); }
    CBitmapButton* GetExitButton() const { return m_exitButton.get(); }
    // The turn counter's text (control 169).
    CColorText& TurnCounter() { return m_turnCounter; }
    // --- ITutorialScreen: the instruction pages and the board picture kept aside while they are open ---
    int ShowInstructionPages(const std::vector<std::string>& pages, CPoint offset) override;
    void SaveBoardPicture() override;
    void RestoreBoardPicture() override;
    bool HasSavedBoard() const { return m_savedBoard != nullptr; }
    int PagesShown() const { return m_pagesShown; }
    void BoardReplacing() override;
    void BoardReplaced() override;
    // --- INoviceButtonHost (CanLocalAct, SetDragCursor and ShowMinionHelpById above) ---
    void DrawNoviceButton(CNoviceButton* button) override;
    void RepaintStructureSquare(CRecruitFactory* structure) override;
    // The tip beside the pointer, for a few seconds.
    void ShowRefusal(const std::string& text, CPoint windowPoint) override;

protected:
    // The window's close button and Alt+F4: the menu's concession question (a game being left goes to the
    // lobby at once).
    void OnClose() override;
    void OnPaint(plat::DC& dc) override;
    bool OnEraseBkgnd(plat::DC& dc) override;
    bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;

private:
    CPlayer* LocalPlayer_();
    void CreateChatControls_();
    void CreateButtons_();
    // The controls a pane over the right of the board (a structure's or the battle's) displaces, put aside on
    // opening and back on closing.
    void MakeRoomForPane_(const CRect& pane);
    void RestoreAfterPane_();
    // The battle bar closes and the controls it displaced come back.
    void CloseBattleDisplay_();
    // A child control's rectangle in this window's client pixels.
    CRect ChildRect_(const plat::Window& child) const;
    void WaitForAnimations_();
    // Waits while the group animations run on the group-animation timer; whatever is left when the wait
    // ends early (the screen detached, the loop quit) ends at once.
    // The player's groups at its animation mark's period (a battle's, else a move's).
    void RunGroupAnimations_(CPlayer* player);
    void RunBattleAnimations_(CBattle* battle);
    // Runs the timer until no group animates, the timer's record is emptied or the screen lets go.
    void WaitOnAnimationTimer_(uintptr_t id, int periodMs, AnimationTimerProc proc);
    void SettleAnimations_(CPlayer* player);
    // The timer of the running sprite animations (none when nothing runs).
    void ArmSpriteTimer_();
    // Where a popup about the object zooms from, in window pixels: its square on the board, else the
    // middle of the board.
    CPoint PopupPointOf_(CSpellTarget* object);
    void RepaintCell_(CSquare* square);
    // The board inside the rectangle (board-picture points) drawn again as a whole redraw leaves it: the
    // squares, then the group sprites over them back to front.
    void RedrawBoardArea_(const CRect& boardRect);
    void ShowPlannedArrow_(CSquare* from, CSquare* target);
    void DrawKeepManaButtons_();
    void DrawTownManaDisplay_();
    void StepSquareAnimation_(CSquareAnimation& strip);
    // The hand's cards and the group bar: shown again after a redraw of the whole screen, let go on
    // detaching.
    void ShowHandAndBar_();
    void ReleaseCardsAndTiles_();
    // Mouse over the cards and the group bar; true when the event was theirs.
    bool CardMouseDown_(CPoint pt);
    bool CardMouseMove_(uint32_t flags, CPoint pt);
    // The pointer over a lamp of the sky bar names the lamp's step of the turn in the tip.
    void LampTip_(CPoint pt);
    bool CardMouseUp_(CPoint pt);
    // The overlay the neutral player's spells name for this paint (null for none).
    const CDIB* TrainerOverlay_();
    // Mouse over the open structure pane's novice buttons; true when the event was theirs.
    bool NoviceMouseDown_(CPoint pt);
    bool NoviceMouseUp_(CPoint pt);
    bool NoviceDoubleClick_(CPoint pt);
    void BuildNovices_(CRecruitFactory* structure);
    void DrawNovices_();
    // A double click on a card or a tile of the group bar opens its help; true when it did.
    bool HelpDoubleClick_(CPoint pt);
    // Takes down the help popups and the terms (a popup may be in its own handler: deleted later).
    void DestroyHelpPopup_(EPopup kind, void* popup);
    // A tile's flash ends: it shows its plain look again.
    void EndTileFlash_(plat::TimerId id);
    // The group bar's selection after the choose-minion dialog: the chosen minion's tile, or the index
    // the bar had before (none when that tile is gone).
    void SelectInGroupBar_(YDCreature* minion);
    void RestoreGroupBarSelection_(int index);

    CMageDlg& m_kernel;
    CStrategicMap m_map;
    CSquareAnimations m_squareAnimations{&m_map};
    CMapSpriteHost m_spriteHost;
    CGroupSprites m_sprites;
    CChatRouter m_chat;
    CDragManager m_drag;
    CPopupSlots m_popups{this};
    std::unique_ptr<CStructurePane> m_rightBar;
    CTwoClockText m_clocks{this};
    CColorText m_turnCounter;
    std::vector<std::string> m_gameMessages;
    bool m_attached = false;
    bool m_animation = false;
    bool m_captured = false;
    std::vector<CAnimatedSprite*> m_running;
    // The window of the group-animation timer: this screen's timers.
    class CGroupTimerWindow final : public IAnimationTimerWindow {
    public:
        explicit CGroupTimerWindow(CGameScreen& screen) : m_screen(screen) {}
        void SetTimer(uintptr_t id, int periodMs, AnimationTimerProc proc) override;
        void KillTimer(uintptr_t id) override;

    private:
        CGameScreen& m_screen;
    } m_groupTimer{*this};
    std::vector<SChatShown> m_chatShown;
    std::vector<std::string> m_chatSent;
    std::vector<int> m_sounds;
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
    // The menu, and menus closed from inside their own handlers (deleted later).
    std::unique_ptr<CMenuDialog> m_menu;
    std::vector<std::unique_ptr<CMenuDialog>> m_closedMenus;
    CManaDialog* m_manaDialog = nullptr;
    std::unique_ptr<CMinionHelp> m_minionHelp;
    std::unique_ptr<CSpellHelp> m_spellHelp;
    CSpellHelp* m_spellCard = nullptr;
    std::vector<std::unique_ptr<CMinionHelp>> m_closedMinionHelps;
    std::vector<std::unique_ptr<CSpellHelp>> m_closedSpellHelps;
    PonderRunner m_ponderRunner;
    SPonderRun* m_ponderRun = nullptr;
    CChooseMinionDialog* m_chooseDialog = nullptr;
    CBattleDisplay m_battle{this};
    int m_battleSteps = 0;
    std::vector<std::string> m_battleResults;
    struct SChatEditFace : IChatEdit {
        CGameScreen* screen;
        explicit SChatEditFace(CGameScreen* s) : screen(s) {}
        void SendChatLine(const std::string& line) override { screen->SendTypedLine(line); }
    } m_chatEditFace{this};
    // The board's corners draw into the map's picture and show at once.
    struct SBoardArtFace : IBoardArtHost {
        CGameScreen* screen;
        explicit SBoardArtFace(CGameScreen* s) : screen(s) {}
        CDIB* GetScreenPicture() override { return screen->m_map.GetBoardDIB(); }
        void RepaintWindowRect(const CRect& rect) override {
            // A corner drawn whole went over the squares and groups there, which a whole redraw draws
            // over it.
            screen->RedrawBoardArea_(CRect(WindowToBoard(rect.TopLeft()), rect.Size()));
            screen->UiInvalidateRect(rect, false);
            screen->UiUpdateWindow();
        }
    } m_boardArtFace{this};
    // What the draw queues and the group sprites ask of the board.
    struct SBoardDrawerFace : IBoardDrawer {
        CGameScreen* screen;
        explicit SBoardDrawerFace(CGameScreen* s) : screen(s) {}
        void RedrawSpritesAt(CPoint cell) override;
        void RepaintSquareAt(CPoint cell, uint32_t mask) override;
        CSquare* SpriteSquareOf(CGroup* group) override;
        void QueueSquareRefresh(CSquare* square) override;
        void RefreshSprites(CSquare* square) override;
        bool RedrawsAreas() const override { return true; }
        void RedrawBoardArea(const CRect& boardRect) override { screen->RedrawBoardArea_(boardRect); }
    } m_boardDrawerFace{this};
    std::unique_ptr<CChatDisplay> m_chatDisplay;
    std::unique_ptr<CChatEdit> m_chatEdit;
    std::unique_ptr<CDIB> m_savedBoard;
    CFileDIB m_overlay;
    std::vector<std::string> m_missingOverlays;
    int m_pagesShown = 0;
    std::unique_ptr<CBitmapButton> m_endTurnButton;
    std::unique_ptr<CBitmapButton> m_menuButton;
    std::unique_ptr<CBitmapButton> m_closeTownButton;
    std::unique_ptr<CBitmapButton> m_exitButton;
    // What the open structure or battle pane displaced: the button it hid (menu, exit or 0 for none) and
    // where the end-turn and close-town buttons and the chat edit stood.
    struct SPaneRoom {
        int hiddenButton = 0;
        CRect endTurn;
        CRect closeTown;
        CRect chatEdit;
    };
    SPaneRoom m_paneRoom;
};
