// The headless presenter: the game's IKSUI without a screen. Repaints do nothing, card pop-ups never block,
// and the two questions a game asks the player (which mana kind, which minion takes a spell) are answered
// from a script. It keeps nothing of what it was shown: a presenter that records the calls (the tests')
// overrides Record_.
#pragma once

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "kestrane/spells/_interface/game_music.h"
#include "kestrane/spells/_interface/kernel_faces.h"

class CHeadlessPresenter : public IKSUI, public IGameMusic {
public:
    // Answers of AskManaKind, in order; an empty script answers the default kind.
    void ScriptManaKinds(std::vector<int> kinds);
    void SetDefaultManaKind(int kind) { m_defaultManaKind = kind; }
    // Answers of ChooseMinion: the index of the minion in the square's group, -1 to cancel. An empty script
    // cancels.
    void ScriptMinionChoices(std::vector<int> indexes);

    // A presenter that shows battles makes each attack wait for a tick of the battle timer.
    void SetBattleTicks(bool on) { m_battleTicks = on; }

    // --- IKSUI ---
    void UiInvalidate(bool erase) override;
    void UiInvalidateRect(const CRect& rect, bool erase) override;
    void UiKillTimer(KernelTimerId id) override;
    CPoint UiScreenToClient(CPoint point) override { return point; }
    void UiUpdateWindow() override;
    CStrategicMap* GetStrategicMap() override { return nullptr; }
    CGroupBar* GetGroupBar() override { return nullptr; }
    // No bar unless one is set up: the entry a bar would have selected, -1 for no bar.
    int GetGroupBarEntry() override { return m_groupBarEntry; }
    void SetGroupBarEntry(int entry) { m_groupBarEntry = entry; }
    void ShowMinionHelp(YDCreature* minion) override;
    void ShowMinionHelpById(int kindId) override;
    IPane* GetPopupHost() override { return nullptr; }
    bool ChooseMinion(CSquare* square, CSpell* spell) override;
    void ClockTextOp(int op) override;
    void StopBattleTimer() override;
    bool StartBattleTimer() override;
    void AddSpellToPane(CSpellTarget* object, CSpell* spell) override;
    bool RemoveSpellFromPane(CSpellTarget* target, CSpell* spell) override;
    void RefreshPaneOf(CSpellTarget* object) override;
    void StartSpriteAnimation(CAnimatedSprite* sprite) override;
    // No group animation ever starts here, so there is nothing to run.
    void StartSpriteAnimation(CPlayer* player) override;
    void BeginBattle(CGroup* first, CGroup* second, CBattle* battle) override;
    void UpdateManaDisplay() override;
    void UpdateManaDisplayOf(CPlayer* player) override;
    int DiscardHandCards(CPlayer* player, int selector) override;
    void RemoveFromHandBar(CSpell* card) override;
    void RefreshWholeHand() override;
    int AskManaKind(CSpellTarget* target, int options) override;
    void ShowSpellCard(CSpell* spell, CSpellTarget* target, int mode) override;
    CGroup* GetPaneGroup() override { return nullptr; }
    IPane* FindGroupBarFor(CGroup* group) override {
        return group && group == m_barGroup ? m_barPane : nullptr;
    }
    // The pane FindGroupBarFor answers for the group (none: no group is shown).
    void SetGroupBarPane(CGroup* group, IPane* pane) {
        m_barGroup = group;
        m_barPane = pane;
    }
    IPane* FindCreatureBarFor(CSpellTarget*) override { return nullptr; }
    void DrawOnBoard(CDIB* picture, CPoint cell) override;
    void CloseSideBar(IPane* pane) override;
    bool GroupBarShowsSquare(CSquare*) override { return false; }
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
    void TellPlayer(const std::string& text) override;
    void ChatDisplayOp(int op) override;
    void RefreshStructurePane(CRecruitFactory* structure) override;
    void CloseStructurePane(CRecruitFactory* structure) override;
    void RepaintSquare(CSquare* square, int flags) override;
    void UpdateGroupSprite(CGroup* group, int flags) override;
    void DestroyGroupSprite(CGroup* group) override;
    BSubscriber* CreateSubscriber(CSpellTarget*, int) override { return nullptr; }
    void PlayGameSound(int sound) override;
    void PlayCardSound(int cardId) override;
    // Recorded with the sound and the looping flag as 1 or 0.
    void PlayGameMusic(int sound, bool looping) override;
    void StopGameMusic(int sound) override;
    // Recorded with 1 for a square, 0 for a release.
    void AnchorGroupSprite(CGroup* group, CSquare* square) override;
    // Recorded with the two flags as 1 or 0.
    void ShowEdgeMarker(bool localHoldsEdge, bool localIsRed) override;
    // Recorded with the corner.
    void PushBoardArt(int corner, const void* owner, const std::string& name) override;
    void PopBoardArt(int corner, const void* owner) override;

protected:
    // Each call with its name and the values it was given (ids, flags, counts); the texts of ShowSpeech and
    // ShowMessage. Nothing is kept here.
    virtual void Record_(const char*, std::initializer_list<int> = {}) {}
    virtual void RecordText_(const std::string&) {}
    // The lines TellPlayer gives the player.
    virtual void RecordTold_(const std::string&) {}

private:
    CGroup* m_barGroup = nullptr;
    IPane* m_barPane = nullptr;
    std::deque<int> m_manaKinds;
    std::deque<int> m_minionChoices;
    int m_defaultManaKind = 1;
    bool m_battleTicks = false;
    int m_groupBarEntry = -1;
};
