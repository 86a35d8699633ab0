// The game screen's presenter: the IKSUI face the kernel talks to, exactly as the headless presenter's, with
// the faces the game finds on its presenter (music, the tutorial's screen, the board switch, the squares'
// strips). It keeps nothing of the picture: each call goes on to the member whose job it is.
#pragma once

#include <string>
#include <vector>

#include "kestrane/services/square_animation_host.h"
#include "kestrane/spells/_interface/game_music.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/tutorial/tutorial_screen.h"
#include "kestrane/world/board_switch_view.h"

class CGameScreen;
class CMageDlg;
class CBoardPainter;
class CBoardPointer;
class CScreenDialogs;
class CScreenChat;

class CScreenPresenter final : public IKSUI,
                               public IGameMusic,
                               public ITutorialScreen,
                               public IBoardSwitchView,
                               public ISquareAnimationHost {
public:
    explicit CScreenPresenter(CGameScreen& screen);
    CScreenPresenter(const CScreenPresenter&) = delete;
    CScreenPresenter& operator=(const CScreenPresenter&) = delete;

    // Whether the screen presents the kernel now (between the screen's Attach and Detach).
    bool IsAttached() const { return m_attached; }
    void SetAttached(bool on) { m_attached = on; }
    const std::vector<int>& SoundsPlayed() const { return m_sounds; }

    // --- IKSUI ---
    void UiInvalidate(bool erase) override;
    void UiInvalidateRect(const CRect& rect, bool erase) override;
    void UiKillTimer(KernelTimerId id) override;
    CPoint UiScreenToClient(CPoint point) override;
    void UiUpdateWindow() override;
    CStrategicMap* GetStrategicMap() override;
    CGroupBar* GetGroupBar() override;
    int GetGroupBarEntry() override;
    void ShowMinionHelp(YDCreature* minion) override;
    void ShowMinionHelpById(int kindId) override;
    IPane* GetPopupHost() override;
    bool ChooseMinion(CSquare* square, CSpell* spell) override;
    void ClockTextOp(int op) override;
    void SetTurnCounter(int turn) override;
    void StopBattleTimer() override;
    bool StartBattleTimer() override;
    void AddSpellToPane(CSpellTarget* object, CSpell* spell) override;
    bool RemoveSpellFromPane(CSpellTarget* target, CSpell* spell) override;
    void RefreshPaneOf(CSpellTarget* object) override;
    void StartSpriteAnimation(CAnimatedSprite* sprite) override;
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
    void CloseSideBar(IPane*) override {}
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
    void AnchorGroupSprite(CGroup* group, CSquare* square) override;
    bool StartMoveAnimation(CGroup* group, CSquare* from, CSquare* to) override;
    bool StartCombatAnimation(CGroup* group, int direction) override;
    int AdvanceGroupAnimation(CGroup* group) override;
    void RepaintBattle() override;
    void EndBattleDisplay() override;
    void ShowBotTarget(CSquare* square, bool show) override;
    void ShowEdgeMarker(bool localHoldsEdge, bool localIsRed) override;
    void PushBoardArt(int corner, const void* owner, const std::string& name) override;
    void PopBoardArt(int corner, const void* owner) override;

    // --- IGameMusic ---
    void PlayGameMusic(int sound, bool looping) override;
    void StopGameMusic(int sound) override;

    // --- ITutorialScreen: the instruction pages and the board picture kept aside while they are open ---
    int ShowInstructionPages(const std::vector<std::string>& pages, CPoint offset) override;
    void SaveBoardPicture() override;
    void RestoreBoardPicture() override;

    // --- IBoardSwitchView: nothing of the screen may point into the world that goes ---
    void BoardReplacing() override;
    void BoardReplaced() override;

    // --- ISquareAnimationHost ---
    void StartSquareAnimation(CSquare* square, int kind, int interval, int param, bool stopAtEnd,
                              int hold) override;
    void WaitForSquareAnimation(CSquare* square) override;

private:
    CBoardPainter& Board_();
    CBoardPointer& Pointer_();
    CScreenDialogs& Dialogs_();
    CScreenChat& Chat_();

    CGameScreen& m_screen;
    bool m_attached = false;
    std::vector<int> m_sounds;
};
