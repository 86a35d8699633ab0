// The game screen's board painter: everything is drawn into the strategic map's one 800 x 600 screen picture,
// which the window's paint only copies (a scaled window scales the copy). It holds the map, the group sprites
// and their animations, the squares' own strips, the corners' art, the mana panel, the battle bars and the
// tutorial's overlay. Painting reads the game and never changes it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kestrane/ksui/game/graphics/animation_timer.h"
#include "kestrane/ksui/game/graphics/battle_display.h"
#include "kestrane/ksui/game/graphics/board_art.h"
#include "kestrane/ksui/game/graphics/draw_queues.h"
#include "kestrane/ksui/game/graphics/group_sprites.h"
#include "kestrane/ksui/game/graphics/side_bar.h"
#include "kestrane/ksui/game/graphics/square_animation.h"
#include "kestrane/ksui/game/graphics/strategic_map.h"
#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "mirovane/mvgraphics/filedib.h"
#include "platform/ui/window.h"

class CGameScreen;
class CMageDlg;

// Ids of the screen's own timers.
inline constexpr plat::TimerId kSpriteAnimationTimer = 105;
// A battle's end is told in the chat display by this speaker; the battle bars stay this long first.
inline constexpr const char* kBattleSpeaker = "Battle";
inline constexpr int kBattleResultHoldMs = 1500;

class CBoardPainter final : public IMapHost, public ISideBar {
public:
    CBoardPainter(CGameScreen& screen, CMageDlg& kernel);
    CBoardPainter(const CBoardPainter&) = delete;
    CBoardPainter& operator=(const CBoardPainter&) = delete;

    // The board's globals (the map, the corner art, the group-animation timer) name this painter; the
    // square strips, the sprite host and the board drawer follow once the kernel's presenter is set.
    void Attach();
    void AttachSprites();
    // Before the screen lets go of the game: nothing draws into this board any more.
    void DetachDrawer();
    // The running sprite animations end where they stand; the group-animation timer stops.
    void DropAnimations() { m_running.clear(); }
    void StopGroupTimer();
    // The board's globals are given back.
    void Detach();

    CStrategicMap& Map() { return m_map; }
    CGroupSprites& Sprites() { return m_sprites; }
    CSquareAnimations& SquareAnimations() { return m_squareAnimations; }
    CBattleDisplay& Battle() { return m_battle; }
    // What the end of each battle told the player, in the chat display under kBattleSpeaker.
    const std::vector<std::string>& BattleResults() const { return m_battleResults; }
    // Battle steps that waited for the battle timer.
    int BattleSteps() const { return m_battleSteps; }

    // The "Animation" option (off unless set): sprites step on a timer; off, each animation ends at once.
    void SetAnimation(bool on) { m_animation = on; }
    bool GetAnimation() const { return m_animation; }
    size_t RunningAnimations() const { return m_running.size(); }
    // One tick of every running sprite animation (the timer's work).
    void StepAnimations();
    // Groups left standing by a lost tick move on: the pending animations get their timer again.
    void RearmAnimations();

    // Draws the whole board, every group's sprite and the mana panel into the screen picture.
    void RedrawAll();
    // The window's paint: the screen picture, then the panes over it.
    void Paint(plat::DC& dc);
    // The board inside the rectangle (board-picture points) drawn again as a whole redraw leaves it: the
    // squares, then the group sprites over them back to front.
    void RedrawBoardArea(const CRect& boardRect);
    void RepaintCell(CSquare* square);
    void ShowPlannedArrow(CSquare* from, CSquare* target);

    // The board's side of the kernel's presenter.
    void StartSpriteAnimation(CAnimatedSprite* sprite);
    // The groups' animations run on the group-animation timer (id: the player) while the screen waits for
    // the last of them: a move every 50 ms with "Animation" on, else every 100 ms; a battle's every 50 ms,
    // on the battle step timer (id: the battle) when the battle is given. What is left when the wait ends
    // is played to its end at once.
    void StartSpriteAnimation(CPlayer* player);
    void WaitForAnimations(CBattle* battle);
    // A move walks the strip ("Animation" on) or slides in SlideStepCount steps from the from square's
    // sprite point to the to square's.
    bool StartMoveAnimation(CGroup* group, CSquare* from, CSquare* to);
    bool StartCombatAnimation(CGroup* group, int direction);
    int AdvanceGroupAnimation(CGroup* group);
    void AnchorGroupSprite(CGroup* group, CSquare* square);
    void UpdateGroupSprite(CGroup* group, int flags);
    void DestroyGroupSprite(CGroup* group);
    void UpdateManaDisplay();
    void UpdateManaDisplayOf(CPlayer* player);
    void DrawOnBoard(CDIB* picture, CPoint cell);
    void RepaintSquare(CSquare* square, int flags);
    void ShowBotTarget(CSquare* square, bool show);
    // The lower-left corner of the board shows the edge picture.
    void ShowEdgeMarker(bool localHoldsEdge, bool localIsRed);
    void PushBoardArt(int corner, const void* owner, const std::string& name);
    void PopBoardArt(int corner, const void* owner);

    // The battle bar: it takes the right of the board as a structure's pane does.
    void BeginBattle(CGroup* first, CGroup* second, CBattle* battle);
    bool StartBattleTimer();
    void StopBattleTimer();
    void RepaintBattle();
    void EndBattleDisplay();
    // The battle bar closes and the controls it displaced come back.
    void CloseBattleDisplay();

    // The squares' own strips play on the map's timers while the "Animation" option is on and the window
    // shows; otherwise they end at once.
    void StartSquareAnimation(CSquare* square, int kind, int interval, int param, bool stopAtEnd, int hold);
    void WaitForSquareAnimation(CSquare* square);

    // The tutorial's board picture kept aside while its pages are open.
    void SaveBoardPicture();
    void RestoreBoardPicture();
    bool HasSavedBoard() const { return m_savedBoard != nullptr; }

    // --- IMapHost ---
    void StartMapTimer(uintptr_t id, int periodMs, MapTimerProc proc) override;
    bool StopMapTimer(uintptr_t id) override;
    void ShowInGroupBar(CSquare* square, int flags) override;
    void GroupBarSelect(int place) override;
    void InvalidateRect(const CRect& rect) override;
    void ShowMoveTarget(CSquare* square, bool show) override;
    void ShowMoveArrow(CSquare* square, CSquare* target) override;
    void OnSquareAnimationTick(CSquare* square, uintptr_t timerId) override;

    // --- ISideBar: the panes over the board ---
    IPane* GetWnd() override { return nullptr; }
    CDIB* GetTerrainImage(const CRect& region, int flag) override;
    void DrawTerrainImage(const CRect& region, int flag, CDIB* picture) override;
    void ShowSideBar(IPane* pane) override;

private:
    CPlayer* LocalPlayer_();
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
    void StepSquareAnimation_(CSquareAnimation& strip);
    // The overlay the neutral player's spells name for this paint (null for none).
    const CDIB* TrainerOverlay_();

    CGameScreen& m_screen;
    CMageDlg& m_kernel;
    CStrategicMap m_map{this};
    CSquareAnimations m_squareAnimations{&m_map};
    CMapSpriteHost m_spriteHost{m_map};
    CGroupSprites m_sprites;
    bool m_animation = false;
    std::vector<CAnimatedSprite*> m_running;
    // The window of the group-animation timer: the screen's timers.
    class CGroupTimerWindow final : public IAnimationTimerWindow {
    public:
        explicit CGroupTimerWindow(CGameScreen& screen) : m_screen(screen) {}
        void SetTimer(uintptr_t id, int periodMs, AnimationTimerProc proc) override;
        void KillTimer(uintptr_t id) override;

    private:
        CGameScreen& m_screen;
    } m_groupTimer;
    CBattleDisplay m_battle{this};
    int m_battleSteps = 0;
    std::vector<std::string> m_battleResults;
    // The board's corners draw into the map's picture and show at once.
    struct SBoardArtFace : IBoardArtHost {
        CBoardPainter* board;
        explicit SBoardArtFace(CBoardPainter* b) : board(b) {}
        CDIB* GetScreenPicture() override { return board->m_map.GetBoardDIB(); }
        void RepaintWindowRect(const CRect& rect) override;
    } m_boardArtFace{this};
    // What the draw queues and the group sprites ask of the board.
    struct SBoardDrawerFace : IBoardDrawer {
        CBoardPainter* board;
        explicit SBoardDrawerFace(CBoardPainter* b) : board(b) {}
        void RedrawSpritesAt(CPoint cell) override;
        void RepaintSquareAt(CPoint cell, uint32_t mask) override;
        CSquare* SpriteSquareOf(CGroup* group) override;
        void QueueSquareRefresh(CSquare* square) override;
        void RefreshSprites(CSquare* square) override;
        bool RedrawsAreas() const override { return true; }
        void RedrawBoardArea(const CRect& boardRect) override { board->RedrawBoardArea(boardRect); }
    } m_boardDrawerFace{this};
    std::unique_ptr<CDIB> m_savedBoard;
    CFileDIB m_overlay;
    std::vector<std::string> m_missingOverlays;
};
