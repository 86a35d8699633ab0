#include "kestrane/ksui/game/controls/game_screen.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/orders.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/ksui/game/controls/board_paint.h"
#include "kestrane/ksui/game/controls/game_menu.h"
#include "kestrane/ksui/game/controls/minion_help.h"
#include "kestrane/ksui/game/controls/spell_help.h"
#include "kestrane/ksui/game/graphics/animated_sprite.h"
#include "kestrane/ksui/game/graphics/animation_timer.h"
#include "kestrane/ksui/game/graphics/board_art.h"
#include "kestrane/ksui/game/graphics/draw_queues.h"
#include "kestrane/ksui/game/graphics/mana_panel.h"
#include "kestrane/ksui/game/graphics/minion_subscriber.h"
#include "kestrane/ksui/game/graphics/minion_tile.h"
#include "kestrane/ksui/game/graphics/sprite.h"
#include "kestrane/ksui/game/graphics/square_painter.h"
#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/services/battle.h"
#include "kestrane/services/group_movement.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/world/board_neighbor.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/squarearray.h"
#include "kestrane/world/turn_clocks.h"
#include "mirovane/mvdata/log_sentries.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "mirovane/mvgraphics/dib.h"
#include "mirovane/mvgraphics/ui/dib_draw.h"
#include "mirovane/mvgraphics/ui_colors.h"
#include "orbhold/selements/houses.h"
#include "orbhold/sui/common/ui_sounds.h"
#include "platform/loop/presenter.h"
#include "platform/media/sound.h"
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
constexpr int kTurnCounterId = 169;
// The value the game window passes to its clocks' notices.
constexpr uintptr_t kClockNoticeValue = 100;

} // namespace

CGameScreen::CGameScreen(CMageDlg& kernel)
    : m_kernel(kernel), m_map(this), m_spriteHost(m_map), m_chat(this),
      m_animation(IsOptionsOptionSet("Animation", 0)),
      m_groupBar(std::make_unique<CGroupBar>(this, this, GroupPaneRect(), 0)) {}

CGameScreen::~CGameScreen() {
    Detach();
    m_menu.reset();
    m_closedMenus.clear();
    m_minionHelp.reset();
    m_spellHelp.reset();
    m_closedMinionHelps.clear();
    m_closedSpellHelps.clear();
    if (IsCreated())
        DestroyWindow();
}

void CGameScreen::Attach() {
    if (m_attached)
        return;
    m_attached = true;
    // Nothing of the board of the last game shown stays.
    ResetBoardUiState();
    ResetDrawQueues();
    ResetStrategicMapState();
    ResetBoardArt();
    SetBoardArtHost(&m_boardArtFace);
    ResetAnimationTimer();
    // The group-animation timer runs on this screen and steps the groups through their players.
    SetAnimationTimerWindow(&m_groupTimer);
    SetGroupAdvancer([](CPlayer* player, CGroup* group) { player->AdvanceGroupAnimations(group); });
    SetBattleStepper(
        [](uintptr_t battle) { return reinterpret_cast<CBattle*>(battle)->AdvanceAnimations(); });
    m_kernel.SetUI(this);
    SetCurrentStrategicMap(&m_map);
    // A game's start decides the edge before the screen presents it.
    m_kernel.ShowEdgeMarker();
    m_squareAnimations.Clear();
    SetCurrentSquareAnimations(&m_squareAnimations);
    SetSpriteHost(&m_spriteHost);
    SetBoardDrawer(&m_boardDrawerFace);
    // The clock texts count on their own timers; a tick runs the kernel's clock operation.
    m_clocks.SetTimerProc(
        [this](plat::MessageTarget*, plat::TimerId id) { ClockTextOp(static_cast<int>(id)); });
    m_kernel.Clocks().AttachClockScreen(&m_clocks, this);
}

void CGameScreen::Detach() {
    if (!m_attached)
        return;
    m_attached = false;
    // The sprites let go below draw nothing more of this board.
    if (GetBoardDrawer() == &m_boardDrawerFace)
        SetBoardDrawer(nullptr);
    CloseRightBar();
    CloseBattleDisplay_();
    m_popups.CloseAllPopups();
    ReleaseCardsAndTiles_();
    m_running.clear();
    if (GetAnimationTimerWindow() == &m_groupTimer) {
        StopAnimationTimer(&m_groupTimer);
        ResetAnimationTimer();
    }
    m_drag.Reset();
    m_sprites.Clear();
    if (m_kernel.GetUI() == this)
        m_kernel.SetUI(nullptr);
    if (&m_kernel.Clocks().GetTwoClock() == &m_clocks)
        m_kernel.Clocks().AttachClockScreen(nullptr, nullptr);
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

bool CGameScreen::CreateScreen(plat::Window* parent) {
    const uint32_t style = parent ? plat::WS_CHILD | plat::WS_VISIBLE : plat::WS_POPUP | plat::WS_VISIBLE;
    if (!Create(parent, CRect(0, 0, 800, 600), 0, style))
        return false;
    CreateChatControls_();
    CreateButtons_();
    return m_clocks.Create(this) &&
           m_turnCounter.Create(this, ScreenLayoutRect(kTurnCounterId), kTurnCounterId, plat::WS_CHILD);
}

void CGameScreen::SetTurnCounter(int turn) {
    if (m_turnCounter.IsCreated())
        ShowTurnCounter(m_turnCounter, turn);
}

void CGameScreen::OrdersChanged(bool open) {
    EnableEndTurn(open);
    if (!open)
        return;
    std::string text;
    std::vector<CPlayer*> players;
    m_kernel.GetPlayersInTurnOrder(players);
    for (CPlayer* player : players)
        for (YDNode<CGroup>* n = player->GetGroups(); n; n = n->GetNext()) {
            CGroup* group = n->GetValue();
            const CSquare* square = group ? group->GetSquare() : nullptr;
            if (!square || group->GetSize() == 0)
                continue;
            const CPoint cell = square->GetLocalViewPos();
            const CPlayer* controller = group->GetController();
            text += " " + std::to_string(controller ? controller->GetIndex() : -1) + " <" +
                    std::to_string(cell.x) + ", " + std::to_string(cell.y) + "> " +
                    std::to_string(group->GetSize()) + ";";
        }
    Log(kLogInfo) << "CMD: groups on the board:" << text << std::endl;
}

void CGameScreen::RedrawAll() {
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
    ShowHandAndBar_();
}

void CGameScreen::OnPaint(plat::DC& dc) {
    PaintStrategicMap(dc, m_map, TrainerOverlay_());
    if (m_groupBar && m_groupBar->GetImage())
        DrawDIB(m_groupBar->GetImage(), dc, m_groupBar->GetOrigin());
    if (m_rightBar && m_rightBar->GetImage())
        DrawDIB(m_rightBar->GetImage(), dc, m_rightBar->GetOrigin());
    if (CBattlePane* battle = m_battle.GetPane(); battle && battle->GetImage())
        DrawDIB(battle->GetImage(), dc, battle->GetOrigin());
}

bool CGameScreen::OnEraseBkgnd(plat::DC&) {
    return true; // the picture covers the whole window
}

// --- animations ---

void CGameScreen::StartSpriteAnimation(CAnimatedSprite* sprite) {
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

void CGameScreen::ArmSpriteTimer_() {
    if (!m_running.empty() && IsCreated())
        SetTimer(kSpriteAnimationTimer, static_cast<uint32_t>(GroupAnimationPeriod(true)),
                 [this](plat::MessageTarget*, plat::TimerId) { StepAnimations(); });
}

void CGameScreen::StepAnimations() {
    // A copy: a tick may start or end other animations.
    const std::vector<CAnimatedSprite*> running = m_running;
    for (CAnimatedSprite* sprite : running)
        sprite->Step().Tick();
    std::erase_if(m_running, [](CAnimatedSprite* s) { return s->GetStep().IsIdle(); });
    if (m_running.empty() && IsCreated())
        KillTimer(kSpriteAnimationTimer);
}

void CGameScreen::CGroupTimerWindow::SetTimer(uintptr_t id, int periodMs, AnimationTimerProc proc) {
    m_screen.SetTimer(id, static_cast<uint32_t>(periodMs),
                      [proc](plat::MessageTarget*, plat::TimerId timer) { proc(timer); });
}

void CGameScreen::CGroupTimerWindow::KillTimer(uintptr_t id) {
    m_screen.KillTimer(id);
}

void CGameScreen::StartSpriteAnimation(CPlayer* player) {
    if (player)
        player->SetAnimationMark(0);
    RunGroupAnimations_(player);
}

void CGameScreen::WaitForAnimations(CBattle* battle) {
    if (battle)
        RunBattleAnimations_(battle);
    else
        RunGroupAnimations_(nullptr);
}

void CGameScreen::RunGroupAnimations_(CPlayer* player) {
    if (!player)
        player = m_kernel.GetLocalPlayer();
    if (player && m_attached && !m_kernel.Game().AnimatingGroups().empty()) {
        const int period =
            player->GetAnimationMark() == 1 ? kBattleAnimationPeriod : GroupAnimationPeriod(m_animation);
        WaitOnAnimationTimer_(reinterpret_cast<uintptr_t>(player), period, &GroupAnimationTimerProc);
    }
    SettleAnimations_(player);
}

void CGameScreen::RunBattleAnimations_(CBattle* battle) {
    if (m_attached && !m_kernel.Game().AnimatingGroups().empty())
        WaitOnAnimationTimer_(reinterpret_cast<uintptr_t>(battle), kBattleAnimationPeriod,
                              &BattleStepTimerProc);
    SettleAnimations_(nullptr);
}

void CGameScreen::WaitOnAnimationTimer_(uintptr_t id, int periodMs, AnimationTimerProc proc) {
    const std::vector<CGroup*>& animating = m_kernel.Game().AnimatingGroups();
    StartAnimationTimer(id, periodMs, proc, &m_groupTimer);
    plat::TheEventLoop().RunUntil(
        [this, &animating] { return animating.empty() || !m_attached || GetAnimationTimer().IsEmpty(); },
        int64_t{kMaxAnimationTicks} * periodMs);
    StopAnimationTimer(&m_groupTimer);
}

void CGameScreen::SettleAnimations_(CPlayer* player) {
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

bool CGameScreen::StartMoveAnimation(CGroup* group, CSquare* from, CSquare* to) {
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

bool CGameScreen::StartCombatAnimation(CGroup* group, int direction) {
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

int CGameScreen::AdvanceGroupAnimation(CGroup* group) {
    CAnimatedSprite* sprite = m_sprites.Find(group);
    if (!sprite || sprite->GetStep().IsIdle())
        return 0;
    const bool backward = sprite->GetStep().direction < 0;
    sprite->Step().Tick();
    if (!sprite->GetStep().IsIdle())
        return 1;
    return backward ? -1 : 0;
}

// --- IKSUI ---

void CGameScreen::UiInvalidate(bool erase) {
    if (IsCreated())
        Invalidate(erase);
}

void CGameScreen::UiInvalidateRect(const CRect& rect, bool erase) {
    if (IsCreated())
        plat::Window::InvalidateRect(&rect, erase);
}

void CGameScreen::UiKillTimer(KernelTimerId id) {
    if (IsCreated())
        KillTimer(static_cast<plat::TimerId>(id));
}

CPoint CGameScreen::UiScreenToClient(CPoint point) {
    if (IsCreated())
        ScreenToClient(point);
    return point;
}

void CGameScreen::UiUpdateWindow() {
    if (IsCreated())
        UpdateWindow();
}

void CGameScreen::ClockTextOp(int) {
    m_clocks.Tick();
}

void CGameScreen::AddSpellToPane(CSpellTarget* object, CSpell* spell) {
    if (m_chooseDialog) {
        m_chooseDialog->AddSpellIfShown(object, spell);
        return;
    }
    if (m_groupBar && m_groupBar->AddSpellIfShown(object, spell))
        InvalidateBar(*m_groupBar->GetPaneRect());
}

bool CGameScreen::RemoveSpellFromPane(CSpellTarget* target, CSpell* spell) {
    if (m_chooseDialog)
        return m_chooseDialog->RemoveSpellIfShown(target, spell);
    return m_groupBar && m_groupBar->RemoveSpellIfShown(target, spell);
}

void CGameScreen::RefreshPaneOf(CSpellTarget* object) {
    if (m_chooseDialog)
        m_chooseDialog->RefreshIfShown(object);
    else if (m_groupBar)
        m_groupBar->RefreshIfShown(object);
}

void CGameScreen::UpdateManaDisplay() {
    CPlayer* local = LocalPlayer_();
    if (!local)
        return;
    DrawManaPanel(m_map.GetBoardDIB(), ManaAmountsOf(local->GetManaPool()));
    InvalidateRect(ManaPanelInvalidRect());
    UiUpdateWindow();
}

void CGameScreen::UpdateManaDisplayOf(CPlayer* player) {
    if (player && player == LocalPlayer_())
        UpdateManaDisplay();
}

int CGameScreen::DiscardHandCards(CPlayer* player, int selector) {
    // Only the local hand is on this screen. The cards keep their slots: the bar lays them out again,
    // with the cost they have now.
    if (player && player != LocalPlayer_())
        return 0;
    const int count = m_kernel.GetHand().RemoveFromBar(selector);
    if (count > 0)
        RefreshWholeHand();
    return count;
}

void CGameScreen::DrawOnBoard(CDIB* picture, CPoint cell) {
    if (picture)
        m_map.DrawOnBoard(picture, SquareImagePos(cell.x, cell.y, picture->Width(), picture->Height()),
                          GetVisibleBoardRect(), plat::CLR_NONE);
}

void CGameScreen::CloseSideBar(IPane*) {}

bool CGameScreen::IsObjectShown(CSpellTarget* object) {
    return m_groupBar && object && object == m_groupBar->GetShownObject();
}

void CGameScreen::GroupBarSelect(int place) {
    if (m_groupBar)
        m_groupBar->SelectPlace(place);
}

void CGameScreen::SelectGroupOnMap(CSpellTarget* object) {
    if (auto* group = dynamic_cast<CGroup*>(object)) {
        SelectSquareOf(group);
        return;
    }
    // A spell cast on a square: the square comes to the bar, and its picture shows the pending spell now,
    // not when the turn runs.
    auto* square = dynamic_cast<CSquare*>(object);
    if (!square)
        return;
    if (m_map.GetSelectedSquare() != square) {
        m_map.SelectSquare(square, 0);
        return;
    }
    square->Repaint(0);
    if (m_groupBar)
        m_groupBar->Deselect();
}

void CGameScreen::SelectSquareOf(CGroup* group) {
    if (group && group->GetSquare())
        m_map.SelectSquare(group->GetSquare(), 1);
}

void CGameScreen::ShowMinionInBar(YDCreature* minion) {
    if (m_chooseDialog) {
        m_chooseDialog->SelectMinion(minion);
        return;
    }
    CGroup* group = minion ? minion->GetGroup() : nullptr;
    if (!group)
        return;
    if (CSquare* square = group->GetSquare(); square && m_map.GetSelectedSquare() != square)
        m_map.SelectSquare(square, 0);
    if (!m_groupBar)
        return;
    m_groupBar->RefreshGroupIfShown(group);
    const std::vector<YDCreature*>& tiles = m_groupBar->GetTiles();
    if (const auto at = std::find(tiles.begin(), tiles.end(), minion); at != tiles.end())
        m_groupBar->Select(static_cast<int>(at - tiles.begin()));
}

void CGameScreen::RefreshGroupPane(CGroup* group) {
    if (m_chooseDialog && m_chooseDialog->RefreshGroupIfShown(group))
        return;
    if (m_groupBar)
        m_groupBar->RefreshGroupIfShown(group);
}

void CGameScreen::RefreshSideBar() {
    if (m_groupBar)
        m_groupBar->Refresh();
}

void CGameScreen::ShowSpeech(CSpellTarget* object, const std::string& text, int audience, int flags) {
    m_chat.ShowSpeech(object, text, audience, flags);
}

void CGameScreen::ShowMessage(const std::string& name, const std::string& text, int audience, int flags) {
    m_chat.ShowMessage(name, text, audience, flags);
}

void CGameScreen::ChatDisplayOp(int op) {
    if (op == kChatDisplayClear && m_chatDisplay && m_chatDisplay->IsCreated())
        m_chatDisplay->Clear();
}

void CGameScreen::RepaintSquare(CSquare* square, int) {
    RepaintCell_(square);
}

void CGameScreen::ShowBotTarget(CSquare* square, bool show) {
    if (CSquareArray* board = m_kernel.GetBoard())
        ShowSquareBotTarget(square, board, show);
}

void CGameScreen::ShowEdgeMarker(bool localHoldsEdge, bool localIsRed) {
    ShowEdgeArt(localHoldsEdge, localIsRed);
}

void CGameScreen::PushBoardArt(int corner, const void* owner, const std::string& name) {
    ::PushBoardArt(corner, owner, name);
}

void CGameScreen::PopBoardArt(int corner, const void* owner) {
    ::PopBoardArt(corner, owner);
}

void CGameScreen::RepaintCell_(CSquare* square) {
    CSquareArray* board = m_kernel.GetBoard();
    if (!square || !board)
        return;
    const CPoint cell = square->GetLocalViewPos();
    // The groups over the square are drawn again with it: a keep or a town repainted never hides them.
    if (board->PlayableSquareAt(cell) == square)
        RedrawBoardArea_(SquareImageRect(cell.x, cell.y));
}

void CGameScreen::RedrawBoardArea_(const CRect& boardRect) {
    CSquareArray* board = m_kernel.GetBoard();
    CRect clip;
    if (!board || !clip.IntersectRect(BoardToWindow(boardRect), GetVisibleBoardRect()))
        return;
    RepaintBoardArea(m_map, *board, clip);
    for (const CSprite* sprite : m_sprites.ShownSprites(boardRect))
        m_map.DrawOnBoard(sprite->GetImage(), sprite->GetPosition(), clip, plat::CLR_NONE);
}

void CGameScreen::SBoardDrawerFace::RedrawSpritesAt(CPoint cell) {
    for (const CSprite* sprite : screen->m_sprites.ShownSprites())
        if (sprite->GetStandingSquare() == cell)
            screen->RedrawBoardArea_(sprite->GetBoardRect());
}

void CGameScreen::SBoardDrawerFace::RepaintSquareAt(CPoint cell, uint32_t) {
    screen->RedrawBoardArea_(SquareImageRect(cell.x, cell.y));
}

CSquare* CGameScreen::SBoardDrawerFace::SpriteSquareOf(CGroup* group) {
    if (!group)
        return nullptr;
    if (CGroupMove* move = group->PeekGroupMove(); move && move->GetFromSquare())
        return move->GetFromSquare();
    return group->GetSquare();
}

void CGameScreen::SBoardDrawerFace::QueueSquareRefresh(CSquare* square) {
    ::QueueSquareRefresh(square);
}

void CGameScreen::SBoardDrawerFace::RefreshSprites(CSquare* square) {
    screen->RepaintCell_(square);
}

void CGameScreen::UpdateGroupSprite(CGroup* group, int flags) {
    m_sprites.UpdateGroupSprite(group, flags);
}

void CGameScreen::DestroyGroupSprite(CGroup* group) {
    std::erase(m_running, m_sprites.Find(group));
    m_sprites.DestroyGroupSprite(group);
}

void CGameScreen::PlayGameSound(int sound) {
    m_sounds.push_back(sound);
    ::PlayGameSound(sound);
}

void CGameScreen::PlayGameMusic(int sound, bool looping) {
    m_sounds.push_back(sound);
    ::PlayGameSound(sound, looping ? plat::DSBPLAY_LOOPING : 0);
}

void CGameScreen::StopGameMusic(int sound) {
    ::StopGameSound(sound);
}

void CGameScreen::PlayCardSound(int cardId) {
    if (CardSoundPlayer player = GetCardSoundPlayer())
        player(cardId);
}

void CGameScreen::AnchorGroupSprite(CGroup* group, CSquare* square) {
    if (CAnimatedSprite* sprite = m_sprites.Find(group); sprite && square)
        sprite->MoveTo(GroupSpritePoint(square));
}

// --- IMapHost ---

void CGameScreen::StartMapTimer(uintptr_t id, int periodMs, MapTimerProc proc) {
    if (IsCreated())
        SetTimer(id, static_cast<uint32_t>(periodMs),
                 [proc](plat::MessageTarget*, plat::TimerId timer) { proc(timer); });
}

bool CGameScreen::StopMapTimer(uintptr_t id) {
    return IsCreated() && KillTimer(id);
}

void CGameScreen::ShowInGroupBar(CSquare* square, int flags) {
    if (!m_groupBar)
        return;
    if (flags & 1)
        m_groupBar->ClearSquare(nullptr);
    m_groupBar->ShowSquare(square);
}

void CGameScreen::InvalidateRect(const CRect& rect) {
    UiInvalidateRect(rect, false);
}

void CGameScreen::ShowMoveTarget(CSquare* square, bool show) {
    ShowMoveRange(square, m_kernel.GetBoard(), show);
    RepaintCell_(square);
}

void CGameScreen::ShowMoveArrow(CSquare* square, CSquare* target) {
    RepaintCell_(square);
    RepaintCell_(target);
}

// --- chat ---

int CGameScreen::LocalPlayerIndex() {
    return m_kernel.GetLocalPlayerIndex();
}

int CGameScreen::CurrentTurn() {
    return m_kernel.GetTurn();
}

int CGameScreen::ControllerIndexOf(CSpellTarget* object) {
    CPlayer* controller = nullptr;
    if (auto* spell = dynamic_cast<CSpell*>(object))
        controller = spell->GetController();
    else if (auto* group = dynamic_cast<CGroup*>(object))
        controller = group->GetController();
    else if (auto* minion = dynamic_cast<YDCreature*>(object))
        controller = minion->GetController();
    return controller ? controller->GetIndex() : -1;
}

std::string CGameScreen::NameOf(CSpellTarget* object) {
    if (auto* spell = dynamic_cast<CSpell*>(object))
        return spell->GetName();
    if (auto* minion = dynamic_cast<YDCreature*>(object))
        return minion->GetName();
    return {};
}

void CGameScreen::ShowChatLine(const std::string& speaker, const std::string& text, COLORREF colour) {
    // The speaker's colour as it reads on the display's black, as the lobby's chat does on its white.
    const COLORREF shown = ReadableOn(colour, kGameChatBackground);
    m_chatShown.push_back({speaker, text, shown});
    if (m_chatDisplay && m_chatDisplay->IsCreated())
        m_chatDisplay->AppendLine(speaker, text, shown);
}

void CGameScreen::SendChatLine(const std::string& speaker, const std::string& text, int) {
    m_chatSent.push_back(speaker.empty() ? text : speaker + ": " + text);
}

void CGameScreen::PlayChatSound(int sound) {
    PlayGameSound(sound);
}

// --- mouse ---

CPlayer* CGameScreen::LocalPlayer_() {
    const int local = m_kernel.GetLocalPlayerIndex();
    return local == 0 || local == 1 ? m_kernel.GetPlayer(local) : nullptr;
}

void CGameScreen::CaptureMouse() {
    m_captured = true;
    if (IsCreated())
        SetCapture();
}

void CGameScreen::ReleaseMouse() {
    m_captured = false;
    if (IsCreated() && GetCapture() == this)
        ReleaseCapture();
}

bool CGameScreen::HasMouseCapture() {
    return m_captured;
}

CSquare* CGameScreen::SquareAtPixel(CPoint windowPoint) {
    if (!m_kernel.GetBoard() || !BoardViewRect().PtInRect(windowPoint))
        return nullptr;
    // The board is drawn by the squares' own cells, which are the local player's view on either colour.
    return m_kernel.GetSquareAt(WindowToSquare(windowPoint), true);
}

CDIB* CGameScreen::GroupFrameImage(CGroup* group) {
    CAnimatedSprite* sprite = m_sprites.Find(group);
    return sprite ? sprite->GetFrameImage() : nullptr;
}

void CGameScreen::OrderGroupMove(CGroup* group, CSquare* target) {
    CPlayer* player = group ? group->GetController() : nullptr;
    if (!player)
        return;
    CSquare* from = group->GetSquare();
    // Through the movement services, as every other move order: they journal it for the replay.
    if (!target || target == from) {
        ReturnGroupMove(group);
        ShowPlannedArrow_(from, nullptr);
        return;
    }
    const CPoint to = target->GetPos();
    if (FacingTowards(from, target) < 0) {
        Log(kLogTrace) << "CMD: move order refused to <" << to.x << ", " << to.y << ">" << std::endl;
        return;
    }
    MoveGroupTo(group, target);
    Log(kLogTrace) << "CMD: move order to <" << to.x << ", " << to.y << ">" << std::endl;
    ShowPlannedArrow_(from, target);
}

void CGameScreen::ShowPlannedArrow_(CSquare* from, CSquare* target) {
    CSquareArray* board = m_kernel.GetBoard();
    if (!from || !board)
        return;
    for (CSquare* changed : SetMoveArrow(from, target, board))
        RepaintCell_(changed);
}

void CGameScreen::OnLButtonDown(uint32_t, CPoint pt) {
    m_leftDown = true;
    // A click anywhere but the spell list gives the keys back to the window.
    if (m_groupBar && !m_groupBar->GetSpellListRect().PtInRect(pt))
        m_groupBar->DropListFocus();
    if (CardMouseDown_(pt) || NoviceMouseDown_(pt))
        return;
    if (!m_kernel.CanChangeOrders())
        return;
    m_popups.CloseAllPopups();
    if (m_rightBar && m_rightBar->IsOpen()) {
        // A click beside the open pane closes it and starts nothing.
        if (!m_rightBar->GetPaneRect()->PtInRect(pt))
            CloseRightBar();
        return;
    }
    CSquare* square = SquareAtPixel(pt);
    m_map.OnClick(pt, square);
    m_drag.BeginDrag(this, pt, square);
}

void CGameScreen::OnLButtonUp(uint32_t, CPoint pt) {
    m_leftDown = false;
    if (CardMouseUp_(pt) || NoviceMouseUp_(pt))
        return;
    try {
        CSquare* square = SquareAtPixel(pt);
        const int flags = (m_kernel.CanLocalAct() ? kDropAllowClick : 0) |
                          (m_kernel.CanChangeOrders() ? kDropAllowDrop : 0);
        if (m_drag.EndDrag(this, square, flags) == kDropClick && square && square->HasStructure()) {
            m_structureClicked = square;
            ++m_structurePanes;
            OpenRightBar(square);
        }
    } catch (const std::exception& e) {
        Log(kLogSystem) << "CMD::OLBU_(): std::exception: " << e.what() << std::endl;
        Log(kLogSystem) << "CMD::OLBU_(" << pt.x << "," << pt.y << ") " << m_drag << std::endl;
        m_drag.Reset();
        ReleaseMouse();
    }
}

void CGameScreen::OnLButtonDblClk(uint32_t, CPoint pt) {
    if (NoviceDoubleClick_(pt))
        return;
    if (m_groupBar && m_groupBar->SpellLineAt(pt) >= 0) {
        m_groupBar->OnSpellDoubleClick();
        return;
    }
    if (HelpDoubleClick_(pt))
        return;
    if (m_kernel.CanLocalAct())
        CancelMoveAt(this, SquareAtPixel(pt), LocalPlayer_());
}

const char* PhaseLampName(int lamp) {
    static const char* const kNames[] = {"The turn's check", "The turn begins", "Orders",  "Spells",
                                         "Movement",         "Battles",         "Clean-up"};
    return lamp >= 0 && lamp < static_cast<int>(std::size(kNames)) ? kNames[lamp] : "";
}

void CGameScreen::LampTip_(CPoint pt) {
    int lamp = -1;
    for (int i = 0; i < 7 && lamp < 0; ++i)
        if (m_map.GetPhaseLamps().LampRect(i).PtInRect(pt))
            lamp = i;
    if (lamp == m_lampTip)
        return;
    m_lampTip = lamp;
    ShowTooltip(lamp < 0 ? std::string() : PhaseLampName(lamp), pt);
}

void CGameScreen::OnMouseMove(uint32_t flags, CPoint pt) {
    if (CardMouseMove_(flags, pt))
        return;
    if (!(flags & plat::MK_LBUTTON))
        LampTip_(pt);
    // A press keeps its cursor while the button is held; then the arrow comes back.
    if (m_cursorId != 0 && !(flags & plat::MK_LBUTTON))
        SetDragCursor(0);
    if ((flags & plat::MK_LBUTTON) && m_kernel.CanLocalAct())
        m_drag.OnMouseMove(this, pt, LocalPlayer_());
}

void CGameScreen::OnMButtonDown(uint32_t flags, CPoint pt) {
    // Groups left standing by a lost tick move on: the pending animations get their timer again.
    ArmSpriteTimer_();
    RestartAnimationTimer(&m_groupTimer);
    // On a tile of the group bar: the next look of hidden minions.
    if (m_groupBar && m_groupBar->GetPaneRect()->PtInRect(pt))
        if (YDCreature* minion = m_groupBar->MinionAt(pt))
            if (auto* tile = dynamic_cast<CMinionSubscriber*>(minion->PeekSubscriber())) {
                tile->OnMiddleClick();
                return;
            }
    plat::Window::OnMButtonDown(flags, pt);
}

void CGameScreen::OnRButtonDown(uint32_t flags, CPoint pt) {
    // On a tile of the group bar or the battle pane: the minion's step sound, whatever the phase.
    if (m_groupBar && m_groupBar->GetPaneRect()->PtInRect(pt))
        if (YDCreature* minion = m_groupBar->MinionAt(pt))
            if (auto* tile = dynamic_cast<CMinionSubscriber*>(minion->PeekSubscriber())) {
                tile->OnRightClick(flags);
                return;
            }
    if (CBattlePane* battle = m_battle.GetPane(); battle && battle->IsOpen())
        if (YDCreature* minion = battle->MinionAt(pt)) {
            minion->PlayAttackSound(TileFacing(flags));
            return;
        }
    if (flags & plat::MK_CONTROL) {
        if (m_kernel.CanChangeOrders()) {
            // Armed but not captured: the next right clicks capture for their own step.
            m_drag.BeginDrag(this, pt, SquareAtPixel(pt));
            ReleaseMouse();
        }
    } else if (flags & plat::MK_SHIFT) {
        if (m_kernel.CanChangeOrders()) {
            CaptureMouse();
            m_drag.EndDrag(this, SquareAtPixel(pt), kDropAllowDrop);
        }
    } else if (m_kernel.CanLocalAct()) {
        CaptureMouse();
        m_drag.OnMouseMove(this, pt, LocalPlayer_());
        ReleaseMouse();
    }
}

void CGameScreen::OnMouseWheel(uint32_t, int delta, CPoint pt) {
    if (m_groupBar)
        m_groupBar->OnListWheel(pt, delta);
}

void CGameScreen::OnKeyDown(uint32_t vk, uint32_t, uint32_t) {
    struct SListKey {
        uint32_t vk;
        EListKey key;
    };
    static constexpr SListKey kListKeys[] = {
        {plat::VK_UP, EListKey::Up},        {plat::VK_DOWN, EListKey::Down},
        {plat::VK_PRIOR, EListKey::PageUp}, {plat::VK_NEXT, EListKey::PageDown},
        {plat::VK_HOME, EListKey::Home},    {plat::VK_END, EListKey::End},
    };
    for (const SListKey& entry : kListKeys)
        if (entry.vk == vk && m_groupBar) {
            m_groupBar->OnListKey(entry.key);
            return;
        }
}

// --- the end of the orders and the popups ---

void CGameScreen::OnEndTurn() {
    const bool ordering = m_kernel.IsOrdering();
    m_kernel.EndTurn();
    // The orders are in and the turn goes on only with the opponent's: the player is told so (an
    // opponent whose orders were in already has begun the next turn by now).
    if (ordering && !m_kernel.IsOrdering())
        m_chat.DisplayChat(kWaitingForOpponent, std::string(), 3);
}

bool CGameScreen::IsOrdering() {
    return m_kernel.IsOrdering();
}

int CGameScreen::GetWaitState() {
    return m_kernel.Clocks().GetWaitState();
}

void CGameScreen::StoreWaitState(int level) {
    m_kernel.Clocks().SetWaitState(level);
}

void CGameScreen::NotifyWait(int code, const std::string& text) {
    m_gameMessages.push_back("25 " + std::to_string(code) + " " + text);
    m_kernel.Clocks().NotifyWait(code, text);
}

void CGameScreen::ExciteLocalClock() {
    m_gameMessages.push_back("excite");
    m_clocks.ClockNotifyA(kLocalSide, kClockNoticeValue);
}

bool CGameScreen::PopupIsWaiting(void* popup) {
    return popup != nullptr;
}

EPlayMode CGameScreen::PlayMode() {
    return m_kernel.GetPlayMode();
}

void CGameScreen::SendGameMessage(int id) {
    m_gameMessages.push_back(std::to_string(id));
    // The kernel sends the game's end; the draw offer is the end-of-game agent's.
    if (id == kMsgConcede)
        m_kernel.ConcedeOrLeave();
    else if (id == kMsgDraw)
        m_kernel.DrawOrLeave();
}

void CGameScreen::ReturnToLobby() {
    m_kernel.SetStateFlags(m_kernel.GetStateFlags() | kKernelLeaving);
}

bool CGameScreen::Ask(const std::string& messageId) {
    int answer = 0;
    {
        auto sentry = MakeSquawkSentry(kLogMilestone, plat::MB_YESNO);
        sentry << MsgText(messageId) << BlogAnswerTo(answer);
    }
    return answer != plat::IDNO;
}

void CGameScreen::Tell(const std::string& messageId) {
    MakeSquawkSentry(kLogTrace, plat::MB_OK) << MsgText(messageId);
}

bool CGameScreen::DrawOffered() {
    return (m_kernel.GetStateFlags() & kKernelDrawOffered) != 0;
}

void CGameScreen::SetDrawOffered() {
    m_kernel.SetStateFlags(m_kernel.GetStateFlags() | kKernelDrawOffered);
}

// --- the structure pane ---

void CGameScreen::OpenRightBar(CSquare* square) {
    if (!square || !square->HasStructure())
        return;
    CloseRightBar();
    const CPoint point = SquarePixel(square->GetLocalViewPos());
    Log(kLogInfo) << "{ // CMD: open right bar: " << point.x << "," << point.y << std::endl;
    m_rightBar = std::make_unique<CStructurePane>(this, square->GetStructureKind() == kStructureKeep);
    MakeRoomForPane_(*m_rightBar->GetPaneRect());
    m_rightBar->Open(point);
    CRecruitFactory* structure = square->GetStructure();
    BuildNovices_(structure);
    // The structure knows its pane is shown (a town then keeps the production it shows).
    structure->Show();
    ShowSideBar(m_rightBar.get());
    Log(kLogInfo) << "} // CMD: open right bar: done, " << structure->CountFreeNovices() << " idle novices"
                  << std::endl;
}

void CGameScreen::CloseRightBar() {
    if (!m_rightBar)
        return;
    Log(kLogInfo) << "{ // CMD: close right bar" << std::endl;
    if (CRecruitFactory* structure = m_novices.GetFactory())
        structure->Hide();
    m_novices.Clear();
    if (m_rightBar->IsOpen())
        m_rightBar->Close();
    m_rightBar.reset();
    RestoreAfterPane_();
    ShowSideBar(nullptr);
    UiInvalidate(false);
    Log(kLogInfo) << "} // CMD: close right bar" << std::endl;
}

CRect CGameScreen::ChildRect_(const plat::Window& child) const {
    CRect rect = child.GetWindowRect();
    ScreenToClient(rect);
    return rect;
}

void CGameScreen::MakeRoomForPane_(const CRect& pane) {
    m_paneRoom = SPaneRoom();
    if (m_chatDisplay && m_chatDisplay->IsCreated())
        m_chatDisplay->ShowWindow(plat::SW_HIDE);
    // The pane covers the menu's place; the exit button stands there instead once the menu is gone.
    for (CBitmapButton* button : {m_menuButton.get(), m_exitButton.get()})
        if (button && button->IsCreated() && (button->GetStyle() & plat::WS_VISIBLE)) {
            button->ShowWindow(plat::SW_HIDE);
            m_paneRoom.hiddenButton = button->GetDlgCtrlID();
            break;
        }
    // The two buttons end one pixel short of the pane: nothing of it, its training targets included, lies
    // under them.
    const std::pair<CBitmapButton*, CRect*> moved[] = {{m_endTurnButton.get(), &m_paneRoom.endTurn},
                                                       {m_closeTownButton.get(), &m_paneRoom.closeTown}};
    for (auto [button, former] : moved)
        if (button && button->IsCreated()) {
            *former = ChildRect_(*button);
            CRect beside = *former;
            beside.OffsetRect(pane.left - 1 - former->right, 0);
            button->MoveWindow(beside, true);
        }
    // The chat edit runs under the pane's first mana targets: it ends short of the pane too, still usable.
    if (m_chatEdit && m_chatEdit->IsCreated()) {
        m_paneRoom.chatEdit = ChildRect_(*m_chatEdit);
        if (m_paneRoom.chatEdit.right >= pane.left) {
            CRect shorter = m_paneRoom.chatEdit;
            shorter.right = pane.left - 1;
            m_chatEdit->MoveWindow(shorter, true);
        }
    }
}

void CGameScreen::RestoreAfterPane_() {
    const std::pair<CBitmapButton*, CRect> moved[] = {{m_endTurnButton.get(), m_paneRoom.endTurn},
                                                      {m_closeTownButton.get(), m_paneRoom.closeTown}};
    for (auto [button, former] : moved)
        if (button && button->IsCreated() && !former.IsRectNull())
            button->MoveWindow(former, true);
    if (m_chatEdit && m_chatEdit->IsCreated() && !m_paneRoom.chatEdit.IsRectNull())
        m_chatEdit->MoveWindow(m_paneRoom.chatEdit, true);
    if (m_chatDisplay && m_chatDisplay->IsCreated())
        m_chatDisplay->ShowWindow(plat::SW_SHOW);
    for (CBitmapButton* button : {m_menuButton.get(), m_exitButton.get()})
        if (button && button->IsCreated() && button->GetDlgCtrlID() == m_paneRoom.hiddenButton)
            button->ShowWindow(plat::SW_SHOW);
    m_paneRoom = SPaneRoom();
}

CDIB* CGameScreen::GetTerrainImage(const CRect& region, int flag) {
    return m_map.TakeBoardUnderPane(region, flag != 0).release();
}

void CGameScreen::DrawTerrainImage(const CRect& region, int flag, CDIB* picture) {
    m_map.GiveBoardUnderPane(region, flag != 0, std::unique_ptr<CDIB>(picture));
    // The picture kept under the pane is as old as the pane: groups moved or died meanwhile. The board
    // is drawn again from the game.
    RedrawBoardArea_(CRect(CPoint(0, 0), kBoardPictureSize));
}

void CGameScreen::ShowSideBar(IPane* pane) {
    if (pane)
        UiInvalidateRect(*pane->GetPaneRect(), false);
    // The close-town button goes with the structure pane (the battle pane has none).
    if (m_closeTownButton && m_closeTownButton->IsCreated() && (!pane || pane == m_rightBar.get()))
        m_closeTownButton->ShowWindow(pane ? plat::SW_SHOW : plat::SW_HIDE);
}
