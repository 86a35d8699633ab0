// The faces of the game kernel: one pure interface per kind of client. Spells, entities, services, bars,
// dialogs and agents reach the world only through the face they are handed (the whirlpool gets
// IWhirlpool, the hand IHand, the chat agent IChatAgent) and never through the whole kernel.
//
// IKSKernel is the game's world: players, board, targets, the casting path, and the local cards (ILocalCards:
// the deck, the hand and the whirlpool of the local player). IKSUI is the
// presentation: the game screen implements it, and so does the headless presenter of the tests, the log
// viewer and computer-versus-computer games.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kestrane/spells/_interface/game_fwd.h"
#include "orbhold/scard/card_quantity.h" // SCardRef
#include "platform/core/geometry.h"

class ICardPred;
class CDeck;
class CHand;
class IPane;
class CAnimatedSprite;
class BSubscriber;
class IMultiProgress;
template <class T> class YDNode;

// Timer ids of the game window (104 the battle timer, 105 and up the sprite animations).
using KernelTimerId = uintptr_t;
using KernelTimerProc = void (*)(KernelTimerId id);

// The local player's cards: the deck, the hand that draws from it and the whirlpool that takes the turn's
// discard. They exist on their own client only: nothing here may change what both clients share, except
// RandomDeckPosition, which draws from the game's generator once on both.
class ILocalCards {
public:
    virtual ~ILocalCards() = default;

    virtual CDeck& Deck() = 0;
    virtual CHand& Hand() = 0;
    virtual CWhirlpool* Whirlpool() = 0;

    // The deck.
    virtual void PeekDeck(std::vector<int>& cardIds, int n) = 0;
    // Option 1 deals the cards shuffled.
    virtual void SetupDeck(int house, const std::vector<SCardRef>& cards, int option) = 0;
    virtual int RandomDeckPosition() = 0;
    virtual void PushCardOnDeck(int cardId, int house) = 0;
    virtual void AppendCardToDeck(SCardRef card) = 0;
    virtual void InsertCardInDeck(int cardId, int house, int position) = 0;
    // Option 1: the cards whose cost is of one mana kind come first; any other option keeps the order.
    virtual void PartitionDeck(int option) = 0;
    // The cards the predicate accepts come first, each group in its order.
    virtual void PartitionDeck(const ICardPred& pred) = 0;
    virtual SCardRef DrawFromDeck() = 0;

    // The hand. At the start of every turn the deck moves its draw-next pile onto its main pile and the
    // hand, while its refill mode is on, draws until it is full or the deck is empty.
    virtual void Refill() = 0;
    virtual bool GetHandMode() const = 0;
    virtual void SetHandMode(bool refill) = 0;
    virtual CSpell* GetHandActiveSpell() const = 0;
    virtual std::pair<SCardRef, const CSpellCost*> GetHandPending() = 0;
    virtual bool IsHandEmpty() = 0;
    // -1 for a card not in the hand.
    virtual int HandIndexOf(const CSpell* spell) = 0;
    virtual void GetHandCards(std::vector<int>& cardIds, int n) = 0;
    // False for a player who is not the local one (none: the local one).
    virtual bool ClearHand(CPlayer* player) = 0;
    virtual CSpell* AddCardToHand(CPlayer* player, int cardId, int house) = 0;
    // Takes the matching cards of the hand off the hand bar, which lays them out again: -1 every card, 32 the
    // cards whose revolving cost moves on (asking moves it). The count taken off.
    virtual int SweepHandCards(int filter) = 0;
    // The card dropped on the whirlpool: discarded when the turn's spells are carried out (one a turn; a
    // later choice replaces it). False when the card is not in the hand or the local player cannot act.
    virtual bool SetDiscardCard(CSpell* card) = 0;

    // A potent cast from the hand (its target bound already) joins the local player's potent orders and its
    // controller pays its current cost; taking it back leaves the orders with a refund. The hand's active
    // spell is neither paid nor refunded: taking it back gives it back to the hand. Both mark the card's
    // published state. False when the orders refuse (already there, or not there).
    virtual bool CastPotent(CSpell* spell) = 0;
    virtual bool UncastPotent(CSpell* spell) = 0;
    // A mana kind runs short while orders may change: the local player's last potent that costs any of that
    // kind is taken back (sound 2). False when no potent costs it.
    virtual bool UncastLastPotentOfMana(int manaKind) = 0;
};

class IKSKernel {
public:
    virtual ~IKSKernel() = default;

    // Players: index 0 red, 1 blue, 2 neutral.
    virtual CPlayer* GetPlayer(int index) = 0;
    virtual CPlayer* GetNeutralPlayer() = 0;
    // true: the player who holds the edge; false: the other of red and blue.
    virtual CPlayer* GetPlayerByEdge(bool edge) = 0;
    virtual CPlayer* GetLocalPlayer() = 0;
    virtual CPlayer* GetRemotePlayer() = 0;
    virtual int GetPlayerIndex(const CPlayer* player) = 0;
    // 1 local, 2 opponent, 4 neutral.
    virtual int GetPlayerRelation(const CPlayer* player) = 0;

    virtual CRuleTarget* GetWorldTarget() = 0;
    virtual CSquareArray* GetBoard() = 0;
    virtual CBattle* GetBattle() = 0;
    virtual CGameAgent* GetGameAgent() = 0;

    // asIs: the cell is a local-view cell; otherwise it is a board-view cell and takes the half turn on the
    // blue client. (-1, -1) gives null.
    virtual CSquare* GetSquareAt(CPoint cell, bool asIs) = 0;
    virtual CPoint ToLocalView(CPoint cell) = 0;
    virtual CSquare* GetSquareAtLocal(CPoint cell) = 0;
    virtual CSquare* GetSquareAtPixel(CPoint clientPoint) = 0;

    virtual void SetPlayerInfo(int index, const std::string& name, int house) = 0;
    virtual void Commence(uint32_t seed) = 0;
    virtual void SetLocalIsRed(bool red) = 0;
    virtual bool IsLocalRed() = 0;
    virtual int GetLocalPlayerIndex() = 0;
    virtual bool IsSpellControllerLocal(const CSpell* spell) = 0;
    virtual bool IsLocalPlayer(const CPlayer* player) = 0;
    virtual bool LocalHasEdge() = 0;
    virtual void SetEdgePlayer(CPlayer* player) = 0;
    virtual bool IsLiveOrders() = 0;
    virtual int GetMapKind() = 0;
    virtual bool CanLocalAct() = 0;
    virtual bool CanCastOn(CSpellTarget* target) = 0;
    virtual bool CanChangeOrders() = 0;
    // The local player's orders of this turn have gone to both clients: its potents stand as they were sent
    // until the turn is over.
    virtual bool AreLocalOrdersSent() = 0;
    virtual bool IsWaiting() = 0;
    // The players give their orders live (false while a log is replayed).
    virtual bool IsSpellPhase() = 0;
    virtual void ReturnToLobby() = 0;
    virtual bool IsReturnDeferred() = 0;
    // Every player, in turn order, drops the group's move order and the group itself.
    virtual void ForgetGroup(CGroup* group) = 0;

    // The casting path.
    virtual bool ExecuteSpell(CSpell* spell, unsigned castFlags, CSpell* source) = 0;
    virtual void ChooseMana(int manaKind, CSquare* chooser) = 0;
    // The player is to choose the mana kind of the square: its own client asks it when it next gives
    // orders, and both clients take the choice with those orders. Noted alike on both clients.
    virtual void OweManaChoice(CSquare* square, CPlayer* player) = 0;
    // A kind given for the square settles the choice owed there (also noted alike on both clients).
    virtual void SettleManaChoice(const CSquare* square) = 0;

    // The local deck, hand and whirlpool.
    virtual ILocalCards& Cards() = 0;
};

class IKSUI {
public:
    virtual ~IKSUI() = default;

    virtual void UiInvalidate(bool erase) = 0;
    virtual void UiInvalidateRect(const CRect& rect, bool erase) = 0;
    virtual void UiKillTimer(KernelTimerId id) = 0;
    virtual CPoint UiScreenToClient(CPoint point) = 0;
    virtual void UiUpdateWindow() = 0;
    virtual CStrategicMap* GetStrategicMap() = 0;
    virtual CGroupBar* GetGroupBar() = 0;
    // The entry the group bar has selected (8 the whirlpool's, 9 the world's); -1 without a group bar.
    virtual int GetGroupBarEntry() { return -1; }
    virtual void ShowMinionHelp(YDCreature* minion) = 0;
    virtual void ShowMinionHelpById(int kindId) = 0;
    virtual IPane* GetPopupHost() = 0;
    // The player chooses which minion of the square's group takes the spell (the chosen minion receives
    // it as a potent); false when cancelled.
    virtual bool ChooseMinion(CSquare* square, CSpell* spell) = 0;
    virtual void ClockTextOp(int op) = 0;
    // The turn counter shows the turn (no counter without a screen).
    virtual void SetTurnCounter(int) {}
    virtual void StopBattleTimer() = 0;
    virtual bool StartBattleTimer() = 0;
    virtual void AddSpellToPane(CSpellTarget* object, CSpell* spell) = 0;
    virtual bool RemoveSpellFromPane(CSpellTarget* target, CSpell* spell) = 0;
    virtual void RefreshPaneOf(CSpellTarget* object) = 0;
    virtual void StartSpriteAnimation(CAnimatedSprite* sprite) = 0;
    // Runs the group animations (AnimatingGroups) on the group-animation timer for the player until none
    // is left. Nothing without a screen: a presenter that starts no animation has nothing to wait for.
    virtual void StartSpriteAnimation(CPlayer* player) = 0;
    // Runs the groups' opening animations to their end, then shows the battle. With the battle given, its
    // sides are stepped on the battle step timer (the battle identifies it), else the first group's
    // controller's groups on the group-animation timer.
    virtual void BeginBattle(CGroup* first, CGroup* second, CBattle* battle) = 0;
    // Runs the running group animations to their end (the battle's period), the battle's as above.
    virtual void WaitForAnimations(CBattle*) {}
    virtual void UpdateManaDisplay() = 0;
    virtual void UpdateManaDisplayOf(CPlayer* player) = 0;
    // Only for the local player: removes the matching hand cards (-1 every card, 32 the marked ones).
    virtual int DiscardHandCards(CPlayer* player, int selector) = 0;
    virtual void RemoveFromHandBar(CSpell* card) = 0;
    // Every card of the local hand redraws its button (its cost may have changed).
    virtual void RefreshWholeHand() = 0;
    virtual int AskManaKind(CSpellTarget* target, int options) = 0;
    // A card pop-up; it never blocks game logic.
    virtual void ShowSpellCard(CSpell* spell, CSpellTarget* target, int mode) = 0;
    virtual CGroup* GetPaneGroup() = 0;
    virtual IPane* FindGroupBarFor(CGroup* group) = 0;
    virtual IPane* FindCreatureBarFor(CSpellTarget* object) = 0;
    virtual void DrawOnBoard(CDIB* picture, CPoint cell) = 0;
    virtual void CloseSideBar(IPane* pane) = 0;
    virtual bool GroupBarShowsSquare(CSquare* square) = 0;
    virtual bool IsObjectShown(CSpellTarget* object) = 0;
    virtual void GroupBarSelect(int index) = 0;
    virtual void SelectGroupOnMap(CSpellTarget* object) = 0;
    virtual void SelectSquareOf(CGroup* group) = 0;
    virtual void ShowMinionInBar(YDCreature* minion) = 0;
    virtual void RefreshGroupPane(CGroup* group) = 0;
    virtual void RefreshSideBar() = 0;
    // A count above 0 starts a 200 ms flash timer, -1 stops it.
    virtual void RefreshMinionTile(YDCreature* minion, int flags, int count) = 0;
    virtual void FlashMinionTile(YDCreature* minion, int flashBits) = 0;
    // flags 4 show here, 8 send to the opponent, 16 play the chat sound; audience -1 the local player,
    // 3 the owner of the speaking object, 4 the opponent of the local player.
    virtual void ShowSpeech(CSpellTarget* object, const std::string& text, int audience, int flags) = 0;
    virtual void ShowMessage(const std::string& name, const std::string& text, int audience, int flags) = 0;
    // A line of the message log that tells the local player what the game did to the player's own (a minion
    // that died outside a battle, a move of the orders that could not be made); shown here, never sent.
    virtual void TellPlayer(const std::string& text) = 0;
    virtual void ChatDisplayOp(int op) = 0;
    // A structure's pane shows its novices, its mana and its owner: redraw it when the structure is the one
    // shown; close it when the structure leaves its square.
    virtual void RefreshStructurePane(CRecruitFactory* structure) = 0;
    virtual void CloseStructurePane(CRecruitFactory* structure) = 0;

    // The screen objects of the game model. The model keeps no window state of its own: squares repaint,
    // groups' sprites follow their groups (flags 2 replay the animation, 14 re-skin), spells and minions
    // get their buttons and tiles (kind 0 a spell's button, else the kind byte of a minion's tile; null
    // when nothing shows them), and sounds play, all through the presenter.
    virtual void RepaintSquare(CSquare* square, int flags) = 0;
    virtual void UpdateGroupSprite(CGroup* group, int flags) = 0;
    virtual void DestroyGroupSprite(CGroup* group) = 0;
    virtual BSubscriber* CreateSubscriber(CSpellTarget* publisher, int kind) = 0;
    virtual void PlayGameSound(int sound) = 0;
    virtual void PlayCardSound(int cardId) = 0;
    // A moving group's sprite stays drawn at the square until it is released (null) or anchored elsewhere.
    virtual void AnchorGroupSprite(CGroup* group, CSquare* square) = 0;
    // A group's animations, started and stepped by the group (which lists itself in AnimatingGroups while
    // one runs): the walk along its planned move, and its attack strip played forwards (direction 1, the
    // group turned to its enemy) or backwards (-1). A start answers whether an animation now runs; a step
    // answers 1 while it runs, -1 when a backward strip has just ended, 0 otherwise. Presentation only:
    // without a screen nothing starts.
    virtual bool StartMoveAnimation(CGroup*, CSquare* /*from*/, CSquare* /*to*/) { return false; }
    virtual bool StartCombatAnimation(CGroup*, int /*direction*/) { return false; }
    virtual int AdvanceGroupAnimation(CGroup*) { return 0; }
    // The battle shown: a step to redraw, and its end (the battle bar closes). Nothing without a display.
    virtual void RepaintBattle() {}
    virtual void EndBattleDisplay() {}
    // The outline around the target of the automatic movement of the group on the square: shown, or taken
    // away (before the group's target changes). Nothing without a board picture.
    virtual void ShowBotTarget(CSquare*, bool) {}
    // Who holds the edge, seen from the local side, each time the edge is decided. Display only: nothing
    // without a board picture.
    virtual void ShowEdgeMarker(bool /*localHoldsEdge*/, bool /*localIsRed*/) {}
    // A spell's picture in a board corner (1 lower left, 2 upper right, 3 lower right) while the spell is in
    // play: a corner shows its newest picture, and an owner takes away only its own. Display only.
    virtual void PushBoardArt(int /*corner*/, const void* /*owner*/, const std::string& /*name*/) {}
    virtual void PopBoardArt(int /*corner*/, const void* /*owner*/) {}
};

// The board map and the sprites.
class IMD {
public:
    virtual ~IMD() = default;
    virtual CPlayer* GetLocalPlayer() = 0;
    virtual bool CanLocalAct() = 0;
    virtual bool InBattle() = 0;
    virtual int MapMoveCode(int code) = 0;
    virtual CSpell* ActiveSpellFor(CSpellTarget* object) = 0;
    virtual CPoint MapScreenToClient(CPoint point) = 0;
    virtual void ClosePopups(int level) = 0;
    virtual void ShowMinionHelp(YDCreature* minion) = 0;
    virtual void ShowSpellPopup(CSpell* spell) = 0;
    virtual CSpellTarget* SpecialTarget(int kind) = 0;
    virtual IPane* ResetMapSelection() = 0;
    virtual void ShowTooltip(const std::string& text, CPoint screenPoint) = 0;
};

class IBattle {
public:
    virtual ~IBattle() = default;
    virtual void RepaintBattle() = 0;
    virtual void EndBattleDisplay() = 0;
    virtual void FlashMinionTile(YDCreature* minion, int flashBits) = 0;
    // The next attack waits for a tick when this answers true (a screen); false runs on at once (headless,
    // or a return to the lobby pending).
    virtual bool StartBattleTimer() = 0;
    virtual void StopBattleTimer() = 0;
};

class IWhirlpool {
public:
    virtual ~IWhirlpool() = default;
    virtual bool CanDiscard(CSpell* card, std::string* reason) = 0;
    virtual void SetDiscardCard(CSpell* card) = 0;
};

// The chat edit's and the clock texts' faces (IChatEdit, IClockText) belong to those controls
// (mirovane/mvcontrols): the game screen implements them there.

class IMenuDialog {
public:
    virtual ~IMenuDialog() = default;
    virtual IPane* GetPopupParent() = 0;
    virtual void CloseMenu() = 0;
    virtual void ShowPonderDialog() = 0;
    virtual void MenuConcede() = 0;
    virtual void MenuOfferDraw() = 0;
};

class IMinionHelp {
public:
    virtual ~IMinionHelp() = default;
    virtual IPane* GetPopupParent() = 0;
    virtual void CloseMinionHelp() = 0;
};

class ISpellHelp {
public:
    virtual ~ISpellHelp() = default;
    virtual IPane* GetPopupParent() = 0;
    virtual void CloseSpellHelp() = 0;
    virtual bool WaitStateAtLeast(int level) = 0;
    // A recorded game is replayed: nobody is there to close a card.
    virtual bool IsReplay() { return false; }
};

class IDragManager {
public:
    virtual ~IDragManager() = default;
    virtual IPane* GetPopupParent() = 0;
    virtual CSquare* SquareAtPixel(CPoint clientPoint) = 0;
    virtual CGroupBar* GetGroupBar() = 0;
};

// A face that owns a window.
class IWnd {
public:
    virtual ~IWnd() = default;
    virtual IPane* GetWnd() = 0;
};

class ISprite : public IWnd {
public:
    virtual CDIB* GetBoardImage() = 0;
    virtual int SpriteVisibility(CDIB* picture, CPoint point) = 0;
    virtual void DrawSprite(CDIB* picture, CPoint point) = 0;
};

class IStrategicMap : public IWnd {
public:
    virtual void StartMapTimer(KernelTimerId id, int ms, KernelTimerProc proc) = 0;
    virtual bool StopMapTimer(KernelTimerId id) = 0;
    virtual void ShowInGroupBar(CGroup* group, bool force) = 0;
    virtual void GroupBarSelect(int index) = 0;
};

class IChooseDialog;
class IGroupBar;

class IChooseDialog {
public:
    virtual ~IChooseDialog() = default;
    virtual IGroupBar* AsGroupBarFace() = 0;
    virtual IPane* AsPane() = 0;
};

class IGroupBar {
public:
    virtual ~IGroupBar() = default;
    virtual IChooseDialog* AsChooseFace() = 0;
    virtual IPane* AsPane() = 0;
};

class ISideBar : public IWnd {
public:
    virtual CDIB* GetTerrainImage(const CRect& region, int flag) = 0;
    virtual void DrawTerrainImage(const CRect& region, int flag, CDIB* picture) = 0;
    virtual void ShowSideBar(IPane* pane) = 0;
};

class IHand {
public:
    virtual ~IHand() = default;
    virtual SCardRef DrawCard() = 0;
    virtual void AddToHandBar(CSpell* card, int position) = 0;
    virtual void RemoveFromHandBar(CSpell* card) = 0;
};

class ISpellSubscriber : public IWnd {
public:
    virtual IMenuDialog* AsMenuDialogFace() = 0;
    virtual bool AcceptsSpell(CSpell* spell) = 0;
};

class IAuthErrAgent {
public:
    virtual ~IAuthErrAgent() = default;
    virtual std::string PlayerLogin(bool local) = 0;
};

class IChatDisplay {
public:
    virtual ~IChatDisplay() = default;
    virtual void DisplayChat(const std::string& speaker, const std::string& text, int kind) = 0;
    virtual void ChatDisplayOp(int op) = 0;
};

class IChatAgent : public IChatDisplay {
public:
    virtual bool IsLocalRed() = 0;
    virtual bool IsDeckEmpty() = 0;
    virtual int GetDeckHouse() = 0;
    virtual std::string GetLocalName() = 0;
    virtual std::string GetRemoteName() = 0;
    virtual void SetPlayerInfo(int index, const std::string& name, int house) = 0;
    virtual void StartChatTimer(KernelTimerId id, int seconds, KernelTimerProc proc) = 0;
    virtual void StopChatTimer(KernelTimerId id) = 0;
    virtual std::string GetGameName() = 0;
    virtual void Commence(uint32_t seed) = 0;
    virtual void ReturnToLobby() = 0;
    virtual int GetChallengeParam(int which) = 0;
    virtual bool HandleChatCommand(const std::string& text, int flags) = 0;
    virtual void ChatAgentOp(int op) = 0;
};

// What the order batches need of the kernel to rebuild a player's orders from their text. Sides: -1 the
// local player, 0 the opponent. A cell travels in the view of the client that gave the order, so the
// opponent's cells are mirrored into the local view before the lookup; the local player's are taken as is.
class IOrderAgent {
public:
    virtual ~IOrderAgent() = default;
    virtual CSquare* SquareAt(CPoint cell, int side) = 0;
    // The group standing on the square at that cell.
    virtual CGroup* GroupAt(CPoint cell, int side) = 0;
    virtual CPlayer* PlayerBySide(int side) = 0;
    // The rebuilt orders of the turn; the lists become the players' (either may be null).
    virtual void SetTurnMoves(YDNode<CGroup>* local, YDNode<CGroup>* remote) = 0;
    virtual void SetTurnSpells(CSpellNode* local, CSpellNode* remote) = 0;
    // The local player's potent known by the id of its reference; null when none is.
    virtual CSpell* OwnPotent(uint32_t refId) = 0;
    // An order that names what this world does not have is reported out of sync and skipped.
    virtual void BadOrder(const std::string& what) = 0;
    // Whether the player is still to choose the mana kind of the square.
    virtual bool IsManaChoiceOwed(const CSquare* square, const CPlayer* player) = 0;
    // The choice for the square is made: nobody is to choose it any more.
    virtual void SettleManaChoice(const CSquare* square) = 0;
};

class IVictoryAgent {
public:
    virtual ~IVictoryAgent() = default;
    virtual std::string GetRemoteName() = 0;
    virtual bool IsResultPending() = 0;
    virtual void SetResultFlag(bool on) = 0;
    virtual void ReturnToLobby() = 0;
};

// A journal record replayed by the log viewer.
class RKio;

class ISheetLogViewer {
public:
    virtual ~ISheetLogViewer() = default;
    virtual void SetWaitState(bool waiting) = 0;
    virtual void ReturnToLobby() = 0;
    virtual void RunClock(int code, const std::string& text) = 0;
    virtual void ReplayChat(const RKio& record) = 0;
    virtual int ReplayCast(const RKio& record) = 0;
    virtual int ReplayTrainAtKeep(const RKio& record) = 0;
    virtual int ReplayTrainAt(const RKio& record) = 0;
    virtual int ReplayMove(const RKio& record) = 0;
    virtual int ReplayChooseMana(const RKio& record) = 0;
};
