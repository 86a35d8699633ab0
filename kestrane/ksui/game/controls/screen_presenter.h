// The game screen's presenter: the IKSUI face the kernel talks to, exactly as the headless presenter's, with
// the faces the game finds on its presenter (music, the tutorial's screen, the board switch, the squares'
// strips). It keeps nothing of the picture: each call goes on to the member whose job it is.
#pragma once

#include <string>
#include <vector>

#include "kestrane/ksui/game/controls/board_painter.h"
#include "kestrane/ksui/game/controls/board_pointer.h"
#include "kestrane/ksui/game/controls/screen_chat.h"
#include "kestrane/ksui/game/controls/screen_dialogs.h"
#include "kestrane/services/square_animation_host.h"
#include "kestrane/spells/_interface/game_music.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/tutorial/tutorial_screen.h"
#include "kestrane/world/board_switch_view.h"

// A forward declaration is enough while the screen is only held by reference. A method that calls
// into it needs the full type, so its body belongs in the .cpp.
class CGameScreen;

// One object serves five interfaces, so the kernel, the music, the tutorial, the board switch and
// the square animations all reach the same screen. Most overrides are plain forwards: board
// pictures and animations go to m_board, bars, panes and the hand to m_pointer, questions and
// popups to m_dialogs, texts to m_chat. A new override should follow the same split.
class CScreenPresenter final : public IKSUI,
                               public IGameMusic,
                               public ITutorialScreen,
                               public IBoardSwitchView,
                               public ISquareAnimationHost {
public:
    // Only binds the references and calls nothing on them. They cannot be rebound later, so all
    // five objects must outlive the presenter.
    CScreenPresenter(CGameScreen& screen, CBoardPainter& board, CBoardPointer& pointer,
                     CScreenDialogs& dialogs, CScreenChat& chat);
    // A copy would drive the same screen with its own attached flag and its own sound list, and
    // the two would drift apart.
    CScreenPresenter(const CScreenPresenter&) = delete;
    CScreenPresenter& operator=(const CScreenPresenter&) = delete;

    // Whether the screen presents the kernel now (between the screen's Attach and Detach).
    bool IsAttached() const { return m_attached; }
    // Sets the flag and nothing more. The forwards do not look at it, so a call made while it is
    // false is still passed on.
    void SetAttached(bool on) { m_attached = on; }
    // Hands out the live list, not a snapshot: it grows with later sounds, and iterators taken
    // from it may not survive the next one.
    const std::vector<int>& SoundsPlayed() const { return m_sounds; }

    // --- IKSUI ---
    void UiInvalidate(bool erase) override;
    void UiInvalidateRect(const CRect& rect, bool erase) override;
    void UiKillTimer(KernelTimerId id) override;
    CPoint UiScreenToClient(CPoint point) override;
    void UiUpdateWindow() override;
    // The address of the map that the board painter hands out by reference, so it is not null. The
    // caller does not own it.
    CStrategicMap* GetStrategicMap() override { return &m_board.Map(); }
    CGroupBar* GetGroupBar() override { return m_pointer.GetGroupBar(); }
    int GetGroupBarEntry() override { return m_pointer.GetGroupBarEntry(); }
    void ShowMinionHelp(YDCreature* minion) override { m_dialogs.ShowMinionHelp(minion); }
    void ShowMinionHelpById(int kindId) override { m_dialogs.ShowMinionHelpById(kindId); }
    IPane* GetPopupHost() override { return m_dialogs.GetPopupHost(); }
    // The answer of the dialogs goes back to the kernel unchanged.
    bool ChooseMinion(CSquare* square, CSpell* spell) override {
        return m_dialogs.ChooseMinion(square, spell);
    }
    void ClockTextOp(int op) override { m_dialogs.ClockTextOp(op); }
    // The one forward here that has two receivers: the dialogs get the new number first, then the
    // map renews its move mark.
    void SetTurnCounter(int turn) override {
        m_dialogs.SetTurnCounter(turn);
        m_board.Map().RefreshMoveMark();
    }
    void StopBattleTimer() override { m_board.StopBattleTimer(); }
    // Unlike the stop, the start reports a result, and the painter's answer is passed back as it
    // is. Neither goes through UiKillTimer.
    bool StartBattleTimer() override { return m_board.StartBattleTimer(); }
    void AddSpellToPane(CSpellTarget* object, CSpell* spell) override {
        m_pointer.AddSpellToPane(object, spell);
    }
    bool RemoveSpellFromPane(CSpellTarget* target, CSpell* spell) override {
        return m_pointer.RemoveSpellFromPane(target, spell);
    }
    void RefreshPaneOf(CSpellTarget* object) override { m_pointer.RefreshPaneOf(object); }
    // The two overloads differ only in the pointer type, so a bare nullptr is ambiguous and does
    // not compile; a caller must pass a typed pointer.
    void StartSpriteAnimation(CAnimatedSprite* sprite) override { m_board.StartSpriteAnimation(sprite); }
    void StartSpriteAnimation(CPlayer* player) override { m_board.StartSpriteAnimation(player); }
    void BeginBattle(CGroup* first, CGroup* second, CBattle* battle) override {
        m_board.BeginBattle(first, second, battle);
    }
    void WaitForAnimations(CBattle* battle) override { m_board.WaitForAnimations(battle); }
    void UpdateManaDisplay() override { m_board.UpdateManaDisplay(); }
    void UpdateManaDisplayOf(CPlayer* player) override { m_board.UpdateManaDisplayOf(player); }
    // The hand belongs to m_pointer, while the mana display just above belongs to m_board; a
    // change that touches both has to be made in two members.
    int DiscardHandCards(CPlayer* player, int selector) override {
        return m_pointer.DiscardHandCards(player, selector);
    }
    void RemoveFromHandBar(CSpell* card) override { m_pointer.RemoveFromHandBar(card); }
    void RefreshWholeHand() override { m_pointer.RefreshWholeHand(); }
    int AskManaKind(CSpellTarget* target, int options) override {
        return m_dialogs.AskManaKind(target, options);
    }
    void ShowSpellCard(CSpell* spell, CSpellTarget* target, int mode) override {
        m_dialogs.ShowSpellCard(spell, target, mode);
    }
    CGroup* GetPaneGroup() override { return m_pointer.GetPaneGroup(); }
    IPane* FindGroupBarFor(CGroup* group) override { return m_pointer.FindGroupBarFor(group); }
    IPane* FindCreatureBarFor(CSpellTarget* object) override { return m_pointer.FindCreatureBarFor(object); }
    void DrawOnBoard(CDIB* picture, CPoint cell) override { m_board.DrawOnBoard(picture, cell); }
    // Does nothing with the request, and the parameter stays unnamed because it is not read. A
    // caller cannot count on a bar being gone after this call.
    void CloseSideBar(IPane*) override {}
    bool GroupBarShowsSquare(CSquare* square) override { return m_pointer.GroupBarShowsSquare(square); }
    bool IsObjectShown(CSpellTarget* object) override { return m_pointer.IsObjectShown(object); }
    void GroupBarSelect(int index) override { m_pointer.GroupBarSelect(index); }
    void SelectGroupOnMap(CSpellTarget* object) override { m_pointer.SelectGroupOnMap(object); }
    void SelectSquareOf(CGroup* group) override { m_pointer.SelectSquareOf(group); }
    void ShowMinionInBar(YDCreature* minion) override { m_pointer.ShowMinionInBar(minion); }
    void RefreshGroupPane(CGroup* group) override { m_pointer.RefreshGroupPane(group); }
    void RefreshSideBar() override { m_pointer.RefreshSideBar(); }
    void RefreshMinionTile(YDCreature* minion, int flags, int count) override {
        m_pointer.RefreshMinionTile(minion, flags, count);
    }
    void FlashMinionTile(YDCreature* minion, int flashBits) override {
        m_pointer.FlashMinionTile(minion, flashBits);
    }
    // Speech is tied to an object, whereas ShowMessage below takes the speaker's name as text;
    // audience and flags pass through both untouched.
    void ShowSpeech(CSpellTarget* object, const std::string& text, int audience, int flags) override {
        m_chat.ShowSpeech(object, text, audience, flags);
    }
    // A message with an empty name and the fixed values 2 for audience and 4 for flags. It calls
    // the chat directly, so a change made in ShowMessage below does not reach it.
    void TellPlayer(const std::string& text) override { m_chat.ShowMessage("", text, 2, 4); }
    void ShowMessage(const std::string& name, const std::string& text, int audience, int flags) override {
        m_chat.ShowMessage(name, text, audience, flags);
    }
    void ChatDisplayOp(int op) override { m_chat.ChatDisplayOp(op); }
    void RefreshStructurePane(CRecruitFactory* structure) override {
        m_pointer.RefreshStructurePane(structure);
    }
    void CloseStructurePane(CRecruitFactory* structure) override { m_pointer.CloseStructurePane(structure); }
    void RepaintSquare(CSquare* square, int flags) override { m_board.RepaintSquare(square, flags); }
    void UpdateGroupSprite(CGroup* group, int flags) override { m_board.UpdateGroupSprite(group, flags); }
    void DestroyGroupSprite(CGroup* group) override { m_board.DestroyGroupSprite(group); }
    // The presenter keeps no copy of the returned pointer and does not delete it.
    BSubscriber* CreateSubscriber(CSpellTarget* publisher, int kind) override {
        return m_pointer.CreateSubscriber(publisher, kind);
    }
    // Inside the class this name hides the free function PlayGameSound, so the body must write
    // ::PlayGameSound; without the :: it would call itself without end.
    void PlayGameSound(int sound) override;
    void PlayCardSound(int cardId) override;
    void AnchorGroupSprite(CGroup* group, CSquare* square) override {
        m_board.AnchorGroupSprite(group, square);
    }
    bool StartMoveAnimation(CGroup* group, CSquare* from, CSquare* to) override {
        return m_board.StartMoveAnimation(group, from, to);
    }
    bool StartCombatAnimation(CGroup* group, int direction) override {
        return m_board.StartCombatAnimation(group, direction);
    }
    int AdvanceGroupAnimation(CGroup* group) override { return m_board.AdvanceGroupAnimation(group); }
    void RepaintBattle() override { m_board.RepaintBattle(); }
    void EndBattleDisplay() override { m_board.EndBattleDisplay(); }
    void ShowBotTarget(CSquare* square, bool show) override { m_board.ShowBotTarget(square, show); }
    void ShowEdgeMarker(bool localHoldsEdge, bool localIsRed) override {
        m_board.ShowEdgeMarker(localHoldsEdge, localIsRed);
    }
    // The owner is an untyped pointer that is not read through here. PopBoardArt gets no name,
    // only the corner and the owner, so a caller must keep those two to undo its push.
    void PushBoardArt(int corner, const void* owner, const std::string& name) override {
        m_board.PushBoardArt(corner, owner, name);
    }
    void PopBoardArt(int corner, const void* owner) override { m_board.PopBoardArt(corner, owner); }

    // --- IGameMusic ---
    void PlayGameMusic(int sound, bool looping) override;
    // Leaves the list of played sounds as it is; stopping a piece does not take back its entry.
    void StopGameMusic(int sound) override;

    // --- ITutorialScreen: the instruction pages and the board picture kept aside while they are open ---
    int ShowInstructionPages(const std::vector<std::string>& pages, CPoint offset) override;
    // Save and restore are separate calls with no check here that they come in pairs; the caller
    // has to keep the order.
    void SaveBoardPicture() override { m_board.SaveBoardPicture(); }
    void RestoreBoardPicture() override { m_board.RestoreBoardPicture(); }

    // --- IBoardSwitchView: nothing of the screen may point into the world that goes ---
    void BoardReplacing() override;
    // Comes second, once the new board is in place, because it redraws everything from it.
    void BoardReplaced() override;

    // --- ISquareAnimationHost ---
    void StartSquareAnimation(CSquare* square, int kind, int interval, int param, bool stopAtEnd,
                              int hold) override {
        m_board.StartSquareAnimation(square, kind, interval, param, stopAtEnd, hold);
    }
    // Takes only the square, not the kind or any handle from StartSquareAnimation, so the square
    // is what ties the wait to the start.
    void WaitForSquareAnimation(CSquare* square) override { m_board.WaitForSquareAnimation(square); }

private:
    CGameScreen& m_screen;
    CBoardPainter& m_board;
    CBoardPointer& m_pointer;
    CScreenDialogs& m_dialogs;
    CScreenChat& m_chat;
    // False until SetAttached(true), so a newly built presenter counts as detached.
    bool m_attached = false;
    // Holds the number from each PlayGameSound and PlayGameMusic call in call order, effects and
    // music mixed.
    std::vector<int> m_sounds;
};
