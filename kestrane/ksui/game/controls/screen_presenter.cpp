#include "kestrane/ksui/game/controls/screen_presenter.h"

#include "kestrane/ksui/game/controls/game_screen.h"
#include "kestrane/spells/_base/spell.h"
#include "orbhold/sui/common/ui_sounds.h"
#include "platform/media/sound.h"
#include "pombrel/ptlog/log_levels.h"
#include "pombrel/ptlog/logstream.h"

CScreenPresenter::CScreenPresenter(CGameScreen& screen) : m_screen(screen) {}

CBoardPainter& CScreenPresenter::Board_() {
    return m_screen.Board();
}

CBoardPointer& CScreenPresenter::Pointer_() {
    return m_screen.Pointer();
}

CScreenDialogs& CScreenPresenter::Dialogs_() {
    return m_screen.Dialogs();
}

CScreenChat& CScreenPresenter::Chat_() {
    return m_screen.Chat();
}

// --- the window ---

void CScreenPresenter::UiInvalidate(bool erase) {
    if (m_screen.IsCreated())
        m_screen.Invalidate(erase);
}

void CScreenPresenter::UiInvalidateRect(const CRect& rect, bool erase) {
    if (m_screen.IsCreated())
        m_screen.InvalidateRect(&rect, erase);
}

void CScreenPresenter::UiKillTimer(KernelTimerId id) {
    if (m_screen.IsCreated())
        m_screen.KillTimer(static_cast<plat::TimerId>(id));
}

CPoint CScreenPresenter::UiScreenToClient(CPoint point) {
    if (m_screen.IsCreated())
        m_screen.ScreenToClient(point);
    return point;
}

void CScreenPresenter::UiUpdateWindow() {
    if (m_screen.IsCreated())
        m_screen.UpdateWindow();
}

// --- the sounds ---

void CScreenPresenter::PlayGameSound(int sound) {
    m_sounds.push_back(sound);
    ::PlayGameSound(sound);
}

void CScreenPresenter::PlayGameMusic(int sound, bool looping) {
    m_sounds.push_back(sound);
    ::PlayGameSound(sound, looping ? plat::DSBPLAY_LOOPING : 0);
}

void CScreenPresenter::StopGameMusic(int sound) {
    ::StopGameSound(sound);
}

void CScreenPresenter::PlayCardSound(int cardId) {
    if (CardSoundPlayer player = GetCardSoundPlayer())
        player(cardId);
}

// --- the tutorial and the board switch ---

int CScreenPresenter::ShowInstructionPages(const std::vector<std::string>& pages, CPoint offset) {
    return m_screen.ShowInstructionPages(pages, offset);
}

void CScreenPresenter::BoardReplacing() {
    Log(kLogDetail) << "CGS: the board is replaced" << std::endl;
    Board_().Map().SelectSquare(nullptr, 1);
    Pointer_().CloseRightBar();
    Board_().CloseBattleDisplay();
    Dialogs_().Popups().CloseAllPopups();
    Pointer_().ReleaseCardsAndTiles();
    Board_().DropAnimations();
    Pointer_().Drag().Reset();
    Board_().Sprites().Clear();
    Pointer_().ForgetStructureClicked();
}

void CScreenPresenter::BoardReplaced() {
    Board_().RedrawAll();
    UiInvalidate(false);
}

// --- handed on ---

CStrategicMap* CScreenPresenter::GetStrategicMap() {
    return &Board_().Map();
}

CGroupBar* CScreenPresenter::GetGroupBar() {
    return Pointer_().GetGroupBar();
}

int CScreenPresenter::GetGroupBarEntry() {
    return Pointer_().GetGroupBarEntry();
}

void CScreenPresenter::ShowMinionHelp(YDCreature* minion) {
    Dialogs_().ShowMinionHelp(minion);
}

void CScreenPresenter::ShowMinionHelpById(int kindId) {
    Dialogs_().ShowMinionHelpById(kindId);
}

IPane* CScreenPresenter::GetPopupHost() {
    return Dialogs_().GetPopupHost();
}

bool CScreenPresenter::ChooseMinion(CSquare* square, CSpell* spell) {
    return Dialogs_().ChooseMinion(square, spell);
}

void CScreenPresenter::ClockTextOp(int op) {
    Dialogs_().ClockTextOp(op);
}

void CScreenPresenter::SetTurnCounter(int turn) {
    Dialogs_().SetTurnCounter(turn);
}

void CScreenPresenter::StopBattleTimer() {
    Board_().StopBattleTimer();
}

bool CScreenPresenter::StartBattleTimer() {
    return Board_().StartBattleTimer();
}

void CScreenPresenter::AddSpellToPane(CSpellTarget* object, CSpell* spell) {
    Pointer_().AddSpellToPane(object, spell);
}

bool CScreenPresenter::RemoveSpellFromPane(CSpellTarget* target, CSpell* spell) {
    return Pointer_().RemoveSpellFromPane(target, spell);
}

void CScreenPresenter::RefreshPaneOf(CSpellTarget* object) {
    Pointer_().RefreshPaneOf(object);
}

void CScreenPresenter::StartSpriteAnimation(CAnimatedSprite* sprite) {
    Board_().StartSpriteAnimation(sprite);
}

void CScreenPresenter::StartSpriteAnimation(CPlayer* player) {
    Board_().StartSpriteAnimation(player);
}

void CScreenPresenter::BeginBattle(CGroup* first, CGroup* second, CBattle* battle) {
    Board_().BeginBattle(first, second, battle);
}

void CScreenPresenter::WaitForAnimations(CBattle* battle) {
    Board_().WaitForAnimations(battle);
}

void CScreenPresenter::UpdateManaDisplay() {
    Board_().UpdateManaDisplay();
}

void CScreenPresenter::UpdateManaDisplayOf(CPlayer* player) {
    Board_().UpdateManaDisplayOf(player);
}

int CScreenPresenter::DiscardHandCards(CPlayer* player, int selector) {
    return Pointer_().DiscardHandCards(player, selector);
}

void CScreenPresenter::RemoveFromHandBar(CSpell* card) {
    Pointer_().RemoveFromHandBar(card);
}

void CScreenPresenter::RefreshWholeHand() {
    Pointer_().RefreshWholeHand();
}

int CScreenPresenter::AskManaKind(CSpellTarget* target, int options) {
    return Dialogs_().AskManaKind(target, options);
}

void CScreenPresenter::ShowSpellCard(CSpell* spell, CSpellTarget* target, int mode) {
    Dialogs_().ShowSpellCard(spell, target, mode);
}

CGroup* CScreenPresenter::GetPaneGroup() {
    return Pointer_().GetPaneGroup();
}

IPane* CScreenPresenter::FindGroupBarFor(CGroup* group) {
    return Pointer_().FindGroupBarFor(group);
}

IPane* CScreenPresenter::FindCreatureBarFor(CSpellTarget* object) {
    return Pointer_().FindCreatureBarFor(object);
}

void CScreenPresenter::DrawOnBoard(CDIB* picture, CPoint cell) {
    Board_().DrawOnBoard(picture, cell);
}

bool CScreenPresenter::GroupBarShowsSquare(CSquare* square) {
    return Pointer_().GroupBarShowsSquare(square);
}

bool CScreenPresenter::IsObjectShown(CSpellTarget* object) {
    return Pointer_().IsObjectShown(object);
}

void CScreenPresenter::GroupBarSelect(int index) {
    Pointer_().GroupBarSelect(index);
}

void CScreenPresenter::SelectGroupOnMap(CSpellTarget* object) {
    Pointer_().SelectGroupOnMap(object);
}

void CScreenPresenter::SelectSquareOf(CGroup* group) {
    Pointer_().SelectSquareOf(group);
}

void CScreenPresenter::ShowMinionInBar(YDCreature* minion) {
    Pointer_().ShowMinionInBar(minion);
}

void CScreenPresenter::RefreshGroupPane(CGroup* group) {
    Pointer_().RefreshGroupPane(group);
}

void CScreenPresenter::RefreshSideBar() {
    Pointer_().RefreshSideBar();
}

void CScreenPresenter::RefreshMinionTile(YDCreature* minion, int flags, int count) {
    Pointer_().RefreshMinionTile(minion, flags, count);
}

void CScreenPresenter::FlashMinionTile(YDCreature* minion, int flashBits) {
    Pointer_().FlashMinionTile(minion, flashBits);
}

void CScreenPresenter::ShowSpeech(CSpellTarget* object, const std::string& text, int audience, int flags) {
    Chat_().ShowSpeech(object, text, audience, flags);
}

void CScreenPresenter::ShowMessage(const std::string& name, const std::string& text, int audience,
                                   int flags) {
    Chat_().ShowMessage(name, text, audience, flags);
}

void CScreenPresenter::ChatDisplayOp(int op) {
    Chat_().ChatDisplayOp(op);
}

void CScreenPresenter::RefreshStructurePane(CRecruitFactory* structure) {
    Pointer_().RefreshStructurePane(structure);
}

void CScreenPresenter::CloseStructurePane(CRecruitFactory* structure) {
    Pointer_().CloseStructurePane(structure);
}

void CScreenPresenter::RepaintSquare(CSquare* square, int flags) {
    Board_().RepaintSquare(square, flags);
}

void CScreenPresenter::UpdateGroupSprite(CGroup* group, int flags) {
    Board_().UpdateGroupSprite(group, flags);
}

void CScreenPresenter::DestroyGroupSprite(CGroup* group) {
    Board_().DestroyGroupSprite(group);
}

BSubscriber* CScreenPresenter::CreateSubscriber(CSpellTarget* publisher, int kind) {
    return Pointer_().CreateSubscriber(publisher, kind);
}

void CScreenPresenter::AnchorGroupSprite(CGroup* group, CSquare* square) {
    Board_().AnchorGroupSprite(group, square);
}

bool CScreenPresenter::StartMoveAnimation(CGroup* group, CSquare* from, CSquare* to) {
    return Board_().StartMoveAnimation(group, from, to);
}

bool CScreenPresenter::StartCombatAnimation(CGroup* group, int direction) {
    return Board_().StartCombatAnimation(group, direction);
}

int CScreenPresenter::AdvanceGroupAnimation(CGroup* group) {
    return Board_().AdvanceGroupAnimation(group);
}

void CScreenPresenter::RepaintBattle() {
    Board_().RepaintBattle();
}

void CScreenPresenter::EndBattleDisplay() {
    Board_().EndBattleDisplay();
}

void CScreenPresenter::ShowBotTarget(CSquare* square, bool show) {
    Board_().ShowBotTarget(square, show);
}

void CScreenPresenter::ShowEdgeMarker(bool localHoldsEdge, bool localIsRed) {
    Board_().ShowEdgeMarker(localHoldsEdge, localIsRed);
}

void CScreenPresenter::PushBoardArt(int corner, const void* owner, const std::string& name) {
    Board_().PushBoardArt(corner, owner, name);
}

void CScreenPresenter::PopBoardArt(int corner, const void* owner) {
    Board_().PopBoardArt(corner, owner);
}

void CScreenPresenter::SaveBoardPicture() {
    Board_().SaveBoardPicture();
}

void CScreenPresenter::RestoreBoardPicture() {
    Board_().RestoreBoardPicture();
}

void CScreenPresenter::WaitForSquareAnimation(CSquare* square) {
    Board_().WaitForSquareAnimation(square);
}

void CScreenPresenter::StartSquareAnimation(CSquare* square, int kind, int interval, int param,
                                            bool stopAtEnd, int hold) {
    Board_().StartSquareAnimation(square, kind, interval, param, stopAtEnd, hold);
}
