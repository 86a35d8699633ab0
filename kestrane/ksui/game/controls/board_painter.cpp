#include "kestrane/ksui/game/controls/board_painter.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksui/game/controls/board_paint.h"
#include "kestrane/ksui/game/controls/game_screen.h"
#include "kestrane/ksui/game/graphics/animated_sprite.h"
#include "kestrane/ksui/game/graphics/mana_panel.h"
#include "kestrane/ksui/game/graphics/sprite.h"
#include "kestrane/ksui/game/graphics/square_painter.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/services/battle.h"
#include "kestrane/services/group_movement.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/squarearray.h"
#include "mirovane/mvgraphics/dib.h"
#include "mirovane/mvgraphics/ui/dib_draw.h"
#include "platform/loop/event_loop.h"
#include "platform/ui/dc.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/log_levels.h"
#include "pombrel/ptlog/logstream.h"
#include "yd/ydnode/ydnode.h"

namespace {

// A sprite animation that never ends would hold the timer forever.
constexpr int kMaxAnimationTicks = 1000;
// A battle's opening and closing strips play at the full rate.
constexpr int kBattleAnimationPeriod = 50;

} // namespace

CBoardPainter::CBoardPainter(CGameScreen& screen, CMageDlg& kernel)
    : m_screen(screen), m_kernel(kernel), m_animation(IsOptionsOptionSet("Animation", 0)),
      m_groupTimer(screen) {}

void CBoardPainter::Attach() {
    // Nothing of the board of the last game shown stays.
    ResetBoardUiState();
    ResetDrawQueues();
    ResetStrategicMapState();
    ResetBoardArt();
    SetBoardArtHost(&m_boardArtFace);
    ResetAnimationTimer();
    // The group-animation timer runs on the screen and steps the groups through their players.
    SetAnimationTimerWindow(&m_groupTimer);
    SetGroupAdvancer([](CPlayer* player, CGroup* group) { player->AdvanceGroupAnimations(group); });
    SetBattleStepper(
        [](uintptr_t battle) { return reinterpret_cast<CBattle*>(battle)->AdvanceAnimations(); });
    SetCurrentStrategicMap(&m_map);
}

void CBoardPainter::AttachSprites() {
    m_squareAnimations.Clear();
    SetCurrentSquareAnimations(&m_squareAnimations);
    SetSpriteHost(&m_spriteHost);
    SetBoardDrawer(&m_boardDrawerFace);
}

void CBoardPainter::DetachDrawer() {
    // The sprites let go below draw nothing more of this board.
    if (GetBoardDrawer() == &m_boardDrawerFace)
        SetBoardDrawer(nullptr);
}

void CBoardPainter::StopGroupTimer() {
    if (GetAnimationTimerWindow() == &m_groupTimer) {
        StopAnimationTimer(&m_groupTimer);
        ResetAnimationTimer();
    }
}

void CBoardPainter::Detach() {
    if (GetSpriteHost() == &m_spriteHost)
        SetSpriteHost(nullptr);
    m_squareAnimations.Clear();
    if (GetCurrentSquareAnimations() == &m_squareAnimations)
        SetCurrentSquareAnimations(nullptr);
    if (GetCurrentStrategicMap() == &m_map)
        SetCurrentStrategicMap(nullptr);
    // The corner art names pictures of this game's owners.
    ResetBoardArt();
    if (GetBoardArtHost() == &m_boardArtFace)
        SetBoardArtHost(nullptr);
}

CPlayer* CBoardPainter::LocalPlayer_() {
    const int local = m_kernel.GetLocalPlayerIndex();
    return local == 0 || local == 1 ? m_kernel.GetPlayer(local) : nullptr;
}

void CBoardPainter::RedrawAll() {
    // The lamps are sized and drawn before the squares, which draw the lamps over their rim.
    m_map.ShowPhase(-1);
    if (CSquareArray* board = m_kernel.GetBoard())
        RepaintWholeBoard(m_map, *board);
    // The squares were painted over every sprite: each stands where its group is (a new one is made
    // there), and all are drawn again back to front.
    std::vector<CPlayer*> players;
    m_kernel.GetPlayersInTurnOrder(players);
    for (CPlayer* player : players)
        for (YDNode<CGroup>* n = player->GetGroups(); n; n = n->GetNext())
            m_sprites.UpdateGroupSprite(n->GetValue(), kSpriteFollow);
    for (const CSprite* sprite : m_sprites.ShownSprites())
        m_map.DrawOnBoard(sprite->GetImage(), sprite->GetPosition(), GetVisibleBoardRect(), plat::CLR_NONE);
    UpdateManaDisplay();
    m_screen.Pointer().ShowHandAndBar();
}

void CBoardPainter::Paint(plat::DC& dc) {
    PaintStrategicMap(dc, m_map, TrainerOverlay_());
    if (CGroupBar* bar = m_screen.Pointer().GetGroupBar(); bar && bar->GetImage())
        DrawDIB(bar->GetImage(), dc, bar->GetOrigin());
    if (CStructurePane* pane = m_screen.Pointer().GetRightBar(); pane && pane->GetImage())
        DrawDIB(pane->GetImage(), dc, pane->GetOrigin());
    if (CBattlePane* battle = m_battle.GetPane(); battle && battle->GetImage())
        DrawDIB(battle->GetImage(), dc, battle->GetOrigin());
}

// --- animations ---

void CBoardPainter::StartSpriteAnimation(CAnimatedSprite* sprite) {
    if (!sprite)
        return;
    if (!m_animation) {
        for (int i = 0; i < kMaxAnimationTicks && !sprite->GetStep().IsIdle(); ++i)
            sprite->Step().Tick();
        return;
    }
    if (std::find(m_running.begin(), m_running.end(), sprite) == m_running.end())
        m_running.push_back(sprite);
    ArmSpriteTimer_();
}

void CBoardPainter::ArmSpriteTimer_() {
    if (!m_running.empty() && m_screen.IsCreated())
        m_screen.SetTimer(kSpriteAnimationTimer, static_cast<uint32_t>(GroupAnimationPeriod(true)),
                          [this](plat::MessageTarget*, plat::TimerId) { StepAnimations(); });
}

void CBoardPainter::StepAnimations() {
    // A copy: a tick may start or end other animations.
    const std::vector<CAnimatedSprite*> running = m_running;
    for (CAnimatedSprite* sprite : running)
        sprite->Step().Tick();
    std::erase_if(m_running, [](CAnimatedSprite* s) { return s->GetStep().IsIdle(); });
    if (m_running.empty() && m_screen.IsCreated())
        m_screen.KillTimer(kSpriteAnimationTimer);
}

void CBoardPainter::RearmAnimations() {
    ArmSpriteTimer_();
    RestartAnimationTimer(&m_groupTimer);
}

void CBoardPainter::CGroupTimerWindow::SetTimer(uintptr_t id, int periodMs, AnimationTimerProc proc) {
    m_screen.SetTimer(id, static_cast<uint32_t>(periodMs),
                      [proc](plat::MessageTarget*, plat::TimerId timer) { proc(timer); });
}

void CBoardPainter::CGroupTimerWindow::KillTimer(uintptr_t id) {
    m_screen.KillTimer(id);
}

void CBoardPainter::StartSpriteAnimation(CPlayer* player) {
    if (player)
        player->SetAnimationMark(0);
    RunGroupAnimations_(player);
}

void CBoardPainter::WaitForAnimations(CBattle* battle) {
    if (battle)
        RunBattleAnimations_(battle);
    else
        RunGroupAnimations_(nullptr);
}

void CBoardPainter::RunGroupAnimations_(CPlayer* player) {
    if (!player)
        player = m_kernel.GetLocalPlayer();
    if (player && m_screen.Presenter().IsAttached() && !m_kernel.Game().AnimatingGroups().empty()) {
        const int period =
            player->GetAnimationMark() == 1 ? kBattleAnimationPeriod : GroupAnimationPeriod(m_animation);
        WaitOnAnimationTimer_(reinterpret_cast<uintptr_t>(player), period, &GroupAnimationTimerProc);
    }
    SettleAnimations_(player);
}

void CBoardPainter::RunBattleAnimations_(CBattle* battle) {
    if (m_screen.Presenter().IsAttached() && !m_kernel.Game().AnimatingGroups().empty())
        WaitOnAnimationTimer_(reinterpret_cast<uintptr_t>(battle), kBattleAnimationPeriod,
                              &BattleStepTimerProc);
    SettleAnimations_(nullptr);
}

void CBoardPainter::WaitOnAnimationTimer_(uintptr_t id, int periodMs, AnimationTimerProc proc) {
    const std::vector<CGroup*>& animating = m_kernel.Game().AnimatingGroups();
    StartAnimationTimer(id, periodMs, proc, &m_groupTimer);
    CScreenPresenter& presenter = m_screen.Presenter();
    plat::TheEventLoop().RunUntil(
        [&presenter, &animating] {
            return animating.empty() || !presenter.IsAttached() || GetAnimationTimer().IsEmpty();
        },
        int64_t{kMaxAnimationTicks} * periodMs);
    StopAnimationTimer(&m_groupTimer);
}

void CBoardPainter::SettleAnimations_(CPlayer* player) {
    std::vector<CGroup*>& animating = m_kernel.Game().AnimatingGroups();
    if (animating.empty())
        return;
    // Nobody stays half-way: each animation left ends where it would have, the player's walks first.
    if (player)
        player->FinishGroupAnimation(nullptr);
    const std::vector<CGroup*> groups = animating;
    for (CGroup* group : groups)
        if (CPlayer* controller = group->GetController())
            controller->FinishGroupAnimation(group);
        else
            group->SettleAnimation();
    if (!animating.empty()) {
        Log(kLogSystem) << "CGameScreen: " << animating.size() << " group animations never ended."
                        << std::endl;
        animating.clear();
    }
}

bool CBoardPainter::StartMoveAnimation(CGroup* group, CSquare* from, CSquare* to) {
    if (!group || !from || !to)
        return false;
    // Hidden and shown again, in the picture of the facing the move gave it.
    m_sprites.UpdateGroupSprite(group, kSpriteHide | kSpriteRepicture);
    CAnimatedSprite* sprite = m_sprites.Find(group);
    if (!sprite)
        return false;
    const CPoint start = GroupSpritePoint(from);
    const CPoint end = GroupSpritePoint(to);
    const CRect path(start, CSize(end.x - start.x, end.y - start.y));
    if (m_animation)
        sprite->MoveAnimated(path);
    else
        sprite->MoveSliding(path, SlideStepCount);
    return !sprite->GetStep().IsIdle();
}

bool CBoardPainter::StartCombatAnimation(CGroup* group, int direction) {
    if (!group)
        return false;
    m_sprites.UpdateGroupSprite(group, 0); // made when the group has none yet
    CAnimatedSprite* sprite = m_sprites.Find(group);
    if (!sprite)
        return false;
    // Opening: the attack strip from its first frame, seen from the facing toward the enemy. Closing: the
    // strip shown runs backwards.
    if (direction == 1)
        if (CDIB* strip = m_sprites.Picture(group, true))
            sprite->ChangeStrip(strip, FacingToView(group->GetFacing()).sign, 0);
    sprite->PlayFrames(direction);
    return !sprite->GetStep().IsIdle();
}

int CBoardPainter::AdvanceGroupAnimation(CGroup* group) {
    CAnimatedSprite* sprite = m_sprites.Find(group);
    if (!sprite || sprite->GetStep().IsIdle())
        return 0;
    const bool backward = sprite->GetStep().direction < 0;
    sprite->Step().Tick();
    if (!sprite->GetStep().IsIdle())
        return 1;
    return backward ? -1 : 0;
}

void CBoardPainter::AnchorGroupSprite(CGroup* group, CSquare* square) {
    if (CAnimatedSprite* sprite = m_sprites.Find(group); sprite && square)
        sprite->MoveTo(GroupSpritePoint(square));
}

void CBoardPainter::UpdateGroupSprite(CGroup* group, int flags) {
    m_sprites.UpdateGroupSprite(group, flags);
    m_map.GroupChanged(group);
}

void CBoardPainter::DestroyGroupSprite(CGroup* group) {
    m_map.GroupGone(group);
    std::erase(m_running, m_sprites.Find(group));
    m_sprites.DestroyGroupSprite(group);
}

// --- the board's picture ---

void CBoardPainter::UpdateManaDisplay() {
    CPlayer* local = LocalPlayer_();
    if (!local)
        return;
    DrawManaPanel(m_map.GetBoardDIB(), ManaAmountsOf(local->GetManaPool()));
    InvalidateRect(ManaPanelInvalidRect());
    m_screen.Presenter().UiUpdateWindow();
}

void CBoardPainter::UpdateManaDisplayOf(CPlayer* player) {
    if (player && player == LocalPlayer_())
        UpdateManaDisplay();
}

void CBoardPainter::DrawOnBoard(CDIB* picture, CPoint cell) {
    if (picture)
        m_map.DrawOnBoard(picture, SquareImagePos(cell.x, cell.y, picture->Width(), picture->Height()),
                          GetVisibleBoardRect(), plat::CLR_NONE);
}

void CBoardPainter::RepaintSquare(CSquare* square, int) {
    RepaintCell(square);
}

void CBoardPainter::ShowBotTarget(CSquare* square, bool show) {
    if (CSquareArray* board = m_kernel.GetBoard())
        ShowSquareBotTarget(square, board, show);
}

void CBoardPainter::ShowEdgeMarker(bool localHoldsEdge, bool localIsRed) {
    ShowEdgeArt(localHoldsEdge, localIsRed);
}

void CBoardPainter::PushBoardArt(int corner, const void* owner, const std::string& name) {
    ::PushBoardArt(corner, owner, name);
}

void CBoardPainter::PopBoardArt(int corner, const void* owner) {
    ::PopBoardArt(corner, owner);
}

void CBoardPainter::RepaintCell(CSquare* square) {
    CSquareArray* board = m_kernel.GetBoard();
    if (!square || !board)
        return;
    const CPoint cell = square->GetLocalViewPos();
    // The groups over the square are drawn again with it: a keep or a town repainted never hides them.
    if (board->PlayableSquareAt(cell) == square)
        RedrawBoardArea(SquareImageRect(cell.x, cell.y));
}

void CBoardPainter::RedrawBoardArea(const CRect& boardRect) {
    CSquareArray* board = m_kernel.GetBoard();
    CRect clip;
    if (!board || !clip.IntersectRect(BoardToWindow(boardRect), GetVisibleBoardRect()))
        return;
    RepaintBoardArea(m_map, *board, clip);
    for (const CSprite* sprite : m_sprites.ShownSprites(boardRect))
        m_map.DrawOnBoard(sprite->GetImage(), sprite->GetPosition(), clip, plat::CLR_NONE);
}

void CBoardPainter::ShowPlannedArrow(CSquare* from, CSquare* target) {
    CSquareArray* board = m_kernel.GetBoard();
    if (!from || !board)
        return;
    for (CSquare* changed : SetMoveArrow(from, target, board))
        RepaintCell(changed);
}

void CBoardPainter::SBoardArtFace::RepaintWindowRect(const CRect& rect) {
    // A corner drawn whole went over the squares and groups there, which a whole redraw draws over it.
    board->RedrawBoardArea(CRect(WindowToBoard(rect.TopLeft()), rect.Size()));
    board->m_screen.Presenter().UiInvalidateRect(rect, false);
    board->m_screen.Presenter().UiUpdateWindow();
}

void CBoardPainter::SBoardDrawerFace::RedrawSpritesAt(CPoint cell) {
    for (const CSprite* sprite : board->m_sprites.ShownSprites())
        if (sprite->GetStandingSquare() == cell)
            board->RedrawBoardArea(sprite->GetBoardRect());
}

void CBoardPainter::SBoardDrawerFace::RepaintSquareAt(CPoint cell, uint32_t) {
    board->RedrawBoardArea(SquareImageRect(cell.x, cell.y));
}

CSquare* CBoardPainter::SBoardDrawerFace::SpriteSquareOf(CGroup* group) {
    if (!group)
        return nullptr;
    if (CGroupMove* move = group->PeekGroupMove(); move && move->GetFromSquare())
        return move->GetFromSquare();
    return group->GetSquare();
}

void CBoardPainter::SBoardDrawerFace::QueueSquareRefresh(CSquare* square) {
    ::QueueSquareRefresh(square);
}

void CBoardPainter::SBoardDrawerFace::RefreshSprites(CSquare* square) {
    board->RepaintCell(square);
}

// --- IMapHost ---

void CBoardPainter::StartMapTimer(uintptr_t id, int periodMs, MapTimerProc proc) {
    if (m_screen.IsCreated())
        m_screen.SetTimer(id, static_cast<uint32_t>(periodMs),
                          [proc](plat::MessageTarget*, plat::TimerId timer) { proc(timer); });
}

bool CBoardPainter::StopMapTimer(uintptr_t id) {
    return m_screen.IsCreated() && m_screen.KillTimer(id);
}

void CBoardPainter::ShowInGroupBar(CSquare* square, int flags) {
    m_screen.Pointer().ShowInGroupBar(square, flags);
}

void CBoardPainter::GroupBarSelect(int place) {
    m_screen.Pointer().GroupBarSelect(place);
}

void CBoardPainter::InvalidateRect(const CRect& rect) {
    m_screen.Presenter().UiInvalidateRect(rect, false);
}

void CBoardPainter::ShowMoveTarget(CSquare* square, bool show) {
    ShowMoveRange(square, m_kernel.GetBoard(), show);
    RepaintCell(square);
}

void CBoardPainter::ShowMoveArrow(CSquare* square, CSquare* target) {
    RepaintCell(square);
    RepaintCell(target);
}

// --- ISideBar ---

CDIB* CBoardPainter::GetTerrainImage(const CRect& region, int flag) {
    return m_map.TakeBoardUnderPane(region, flag != 0).release();
}

void CBoardPainter::DrawTerrainImage(const CRect& region, int flag, CDIB* picture) {
    m_map.GiveBoardUnderPane(region, flag != 0, std::unique_ptr<CDIB>(picture));
    // The picture kept under the pane is as old as the pane: groups moved or died meanwhile. The board
    // is drawn again from the game.
    RedrawBoardArea(CRect(CPoint(0, 0), kBoardPictureSize));
}

void CBoardPainter::ShowSideBar(IPane* pane) {
    if (pane)
        InvalidateRect(*pane->GetPaneRect());
    // The close-town button goes with the structure pane (the battle pane has none).
    CBitmapButton* closeTown = m_screen.Dialogs().GetCloseTownButton();
    if (closeTown && closeTown->IsCreated() && (!pane || pane == m_screen.Pointer().GetRightBar()))
        closeTown->ShowWindow(pane ? plat::SW_SHOW : plat::SW_HIDE);
}

// --- the battle display ---

void CBoardPainter::WaitForAnimations_() {
    for (int i = 0; i < kMaxAnimationTicks && !m_running.empty(); ++i)
        StepAnimations();
}

void CBoardPainter::BeginBattle(CGroup* first, CGroup* second, CBattle* battle) {
    WaitForAnimations_();
    // The groups raise their weapons before the battle is shown; without a battle the first group's
    // controller's groups are stepped.
    if (battle)
        RunBattleAnimations_(battle);
    else
        RunGroupAnimations_(first ? first->GetController() : nullptr);
    if (m_battle.IsShown())
        return;
    // The battle bar takes the right of the board as a structure's pane does, and only one of them shows.
    m_screen.Pointer().CloseRightBar();
    m_map.SelectSquare(nullptr, 0);
    m_battle.Open(first, second, m_kernel.GetLocalPlayerIndex());
    // The group bar holds our side of the fight, the battle bar the other.
    CGroupBar* bar = m_screen.Pointer().GetGroupBar();
    if (CGroup* local = m_battle.Sides().local; local && bar)
        bar->ShowSquare(local->GetSquare());
    if (CBattlePane* pane = m_battle.GetPane()) {
        m_screen.Dialogs().MakeRoomForPane(*pane->GetPaneRect());
        ShowSideBar(pane);
    }
}

bool CBoardPainter::StartBattleTimer() {
    // Attacks wait for the battle step while a battle is shown; the kernel counts the ticks.
    m_battle.SetTimerRunning(true);
    if (!m_battle.TimerRunning())
        return false;
    ++m_battleSteps;
    return true;
}

void CBoardPainter::StopBattleTimer() {
    m_battle.SetTimerRunning(false);
}

void CBoardPainter::RepaintBattle() {
    m_battle.Repaint();
    if (CBattlePane* pane = m_battle.GetPane())
        InvalidateRect(*pane->GetPaneRect());
}

void CBoardPainter::EndBattleDisplay() {
    if (m_battle.IsShown()) {
        // What the battle did, told before its panes go: who won and what each side lost.
        CBattle* battle = m_kernel.GetBattle();
        const auto [local, other] =
            m_battle.Tally(battle ? battle->GetSide(0) : nullptr, battle ? battle->GetSide(1) : nullptr);
        const std::string text = BattleResultText(local, other, m_kernel.GetLocalPlayerIndex());
        m_battleResults.push_back(text);
        Log(kLogInfo) << "CMD: battle result: " << text << std::endl;
        m_screen.Chat().ShowChatLine(kBattleSpeaker, text, CChatRouter::SpeakerColour(2));
        // The last blows stay in sight a moment, long enough to read them.
        RepaintBattle();
        if (m_screen.IsCreated()) {
            CScreenPresenter& presenter = m_screen.Presenter();
            plat::TheEventLoop().RunUntil([&presenter] { return !presenter.IsAttached(); },
                                          kBattleResultHoldMs);
        }
    }
    if (CGroupBar* bar = m_screen.Pointer().GetGroupBar())
        bar->ShowSquare(nullptr);
    CloseBattleDisplay();
    m_screen.Presenter().UiInvalidate(false);
}

void CBoardPainter::CloseBattleDisplay() {
    if (!m_battle.IsShown())
        return;
    m_battle.Close();
    m_screen.Dialogs().RestoreAfterPane();
}
