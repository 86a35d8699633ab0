// The game screen's dialogs and menu: the buttons, the menu and the popups, the modal questions of a spell,
// the end of the orders, the wait and the clocks.
#include "kestrane/ksui/game/controls/screen_dialogs.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "kestrane/entities/group.h"
#include "kestrane/entities/keep.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksui/game/controls/game_menu.h"
#include "kestrane/ksui/game/controls/game_screen.h"
#include "kestrane/ksui/game/controls/mana_dialog.h"
#include "kestrane/ksui/game/controls/minion_help.h"
#include "kestrane/ksui/game/controls/spell_help.h"
#include "kestrane/ksui/game/controls/tutorial_pages.h"
#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/turn_clocks.h"
#include "mirovane/mvdata/log_sentries.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"
#include "pombrel/ptlog/log_levels.h"
#include "pombrel/ptlog/logstream.h"
#include "yd/ydnode/ydnode.h"

namespace {

constexpr int kTurnCounterId = 169;
// The value the game window passes to its clocks' notices.
constexpr uintptr_t kClockNoticeValue = 100;
// While the end of the game is asked about, the menu stays shut.
constexpr uint32_t kResultQuestionFlags = kKernelPondering | kKernelReturnPosted;

} // namespace

CScreenDialogs::CScreenDialogs(CGameScreen& screen, CMageDlg& kernel) : m_screen(screen), m_kernel(kernel) {}

CScreenDialogs::~CScreenDialogs() {
    ReleasePopups();
}

bool CScreenDialogs::CreateControls() {
    CreateButtons_();
    return m_clocks.Create(&m_screen) &&
           m_turnCounter.Create(&m_screen, ScreenLayoutRect(kTurnCounterId), kTurnCounterId, plat::WS_CHILD);
}

void CScreenDialogs::AttachClocks() {
    // The clock texts count on their own timers; a tick runs the kernel's clock operation.
    m_clocks.SetTimerProc(
        [this](plat::MessageTarget*, plat::TimerId id) { ClockTextOp(static_cast<int>(id)); });
    m_kernel.Turn().Clocks().AttachClockScreen(&m_clocks, this);
}

void CScreenDialogs::DetachClocks() {
    if (&m_kernel.Turn().Clocks().GetTwoClock() == &m_clocks)
        m_kernel.Turn().Clocks().AttachClockScreen(nullptr, nullptr);
}

void CScreenDialogs::ReleasePopups() {
    m_menu.reset();
    m_closedMenus.clear();
    m_minionHelp.reset();
    m_spellHelp.reset();
    m_closedMinionHelps.clear();
    m_closedSpellHelps.clear();
}

CPlayer* CScreenDialogs::LocalPlayer_() {
    const int local = m_kernel.GetLocalPlayerIndex();
    return local == 0 || local == 1 ? m_kernel.GetPlayer(local) : nullptr;
}

ISpellButtonHost* CScreenDialogs::GetCardHome() {
    return &m_screen.Pointer();
}

void CScreenDialogs::PlayTickSound() {
    m_screen.Presenter().PlayGameSound(1);
}

int CScreenDialogs::ShowPages(const std::vector<std::string>& pages, CPoint offset) {
    ++m_pagesShown;
    return ShowTutorialPages(pages, offset, m_screen.IsCreated() ? &m_screen : nullptr);
}

std::string DedicationText(int manaKind) {
    const std::string& mana = GetManaName(manaKind);
    return "Your Orbhold's novice is dedicated to " + mana + ": your Orbhold makes one more " + mana +
           " mana each turn from now on.";
}

CRect CloseTownButtonRect() {
    return ScreenLayoutRect(kCloseTownButton);
}

CRect EndTurnButtonRect() {
    return ScreenLayoutRect(kEndTurnButton);
}

CRect ExitButtonRect() {
    return ScreenLayoutRect(kExitButton);
}

CRect MenuButtonRect() {
    return ScreenLayoutRect(kMenuButton);
}

// --- the buttons ---

void CScreenDialogs::CreateButtons_() {
    struct SButton {
        std::unique_ptr<CBitmapButton>* button;
        int id;
        CRect rect;
        const char* picture;
        bool shown;
    };
    const SButton buttons[] = {
        {&m_closeTownButton, kCloseTownButton, CloseTownButtonRect(), "MAGE_CLOSETOWN", false},
        {&m_endTurnButton, kEndTurnButton, EndTurnButtonRect(), "MAGE_ENDTURN", true},
        {&m_exitButton, kExitButton, ExitButtonRect(), "MAGE_EXIT", false},
        {&m_menuButton, kMenuButton, MenuButtonRect(), "MAGE_MENU", true},
    };
    for (const SButton& b : buttons) {
        *b.button = std::make_unique<CBitmapButton>();
        const uint32_t style = plat::WS_CHILD | (b.shown ? plat::WS_VISIBLE : 0);
        if ((*b.button)->Create(&m_screen, b.rect, b.id, style, b.picture))
            (*b.button)->LoadBitmaps(b.picture, false);
    }
    // Enabled when the orders of a turn are ready.
    if (m_endTurnButton->IsCreated())
        m_endTurnButton->EnableWindow(m_kernel.CanLocalAct());
}

void CScreenDialogs::EnableEndTurn(bool on) {
    if (m_endTurnButton && m_endTurnButton->IsCreated())
        m_endTurnButton->EnableWindow(on);
}

bool CScreenDialogs::OnButton(plat::WPARAM wParam) {
    if (plat::HIWORD(wParam) == plat::BN_CLICKED) {
        switch (plat::LOWORD(wParam)) {
        case kEndTurnButton:
            // A click that was queued before the orders closed ends nothing.
            if (m_kernel.CanLocalAct())
                OnEndTurn();
            return true;
        case kMenuButton:
            OnMenuButton();
            return true;
        case kCloseTownButton:
            OnCloseTown();
            return true;
        case kExitButton:
            OnExit();
            return true;
        default:
            break;
        }
    }
    return false;
}

void CScreenDialogs::OnCloseTown() {
    m_screen.Pointer().CloseRightBar();
}

void CScreenDialogs::OnExit() {
    ReturnToLobby();
}

// --- the menu ---

void CScreenDialogs::OnMenuButton() {
    if (m_kernel.GetStateFlags() & kResultQuestionFlags)
        return;
    if (m_menu) {
        m_popups.Destroy(EPopup::Menu);
        return;
    }
    m_popups.CloseAllPopups();
    m_closedMenus.clear();
    auto menu = std::make_unique<CMenuDialog>(this, &m_screen);
    if (!menu->IsMenuShown())
        return;
    m_popups.Open(EPopup::Menu, menu.get());
    m_menu = std::move(menu);
}

bool CScreenDialogs::WaitStateAtLeast(int level) {
    return m_kernel.Turn().Clocks().GetWaitState() >= level;
}

bool CScreenDialogs::IsReplay() {
    return m_kernel.GetPlayMode() == EPlayMode::Replay;
}

void CScreenDialogs::OnClose() {
    // Closing the window never leaves the program without one: the game is conceded (or left) and the
    // lobby comes back, or the player says No and plays on.
    if (m_kernel.GetStateFlags() & kKernelLeaving) {
        ReturnToLobby();
        return;
    }
    MenuConcede();
}

void CScreenDialogs::DestroyPopup(EPopup kind, void* popup) {
    switch (kind) {
    case EPopup::Menu:
        if (m_menu && m_menu.get() == popup) {
            m_menu->CloseOnce();
            // The menu may be inside one of its own handlers: it goes with the next menu.
            m_closedMenus.push_back(std::move(m_menu));
        }
        break;
    case EPopup::ManaChoice:
        if (m_manaDialog && m_manaDialog == popup)
            m_manaDialog->Confirm();
        break;
    case EPopup::ChooseMinion:
        if (m_chooseDialog && m_chooseDialog == popup)
            m_chooseDialog->Cancel();
        break;
    default:
        DestroyHelpPopup_(kind, popup);
        break;
    }
}

// --- the modal questions of a spell ---

CPoint CScreenDialogs::PopupPointOf_(CSpellTarget* object) {
    CSquare* square = dynamic_cast<CSquare*>(object);
    if (auto* group = dynamic_cast<CGroup*>(object))
        square = group->GetSquare();
    else if (auto* minion = dynamic_cast<YDCreature*>(object); minion && minion->GetGroup())
        square = minion->GetGroup()->GetSquare();
    if (!square)
        return BoardViewRect().CenterPoint();
    return BoardToWindow(SquarePixel(square->GetLocalViewPos()));
}

int CScreenDialogs::AskManaKind(CSpellTarget* target, int options) {
    // The dialog's default answer: the first mana of the local deck's house.
    CPlayer* local = LocalPlayer_();
    const int house = local ? local->GetHouse() : 0;
    int mana = house >= 1 && house <= 12 ? GetHouseManaPair(house).first : 1;
    CPoint point = PopupPointOf_(target);
    m_popups.CloseAllPopups();
    m_popups.WaitChange(1, "CMD::mana");
    if (m_screen.IsCreated()) {
        m_screen.ClientToScreen(point);
        CManaDialog dialog(point, options, &mana, this, &m_screen);
        m_manaDialog = &dialog;
        m_popups.RunModal(EPopup::ManaChoice, &dialog, "CMD::mana",
                          [&dialog] { return static_cast<int>(dialog.DoModal()); });
        m_manaDialog = nullptr;
    }
    m_popups.WaitChange(0, "CMD::mana");
    if (m_screen.IsCreated() && m_screen.IsIconic())
        m_screen.ShowWindow(plat::SW_RESTORE);
    return mana;
}

bool CScreenDialogs::ChooseMinion(CSquare* square, CSpell* spell) {
    CGroup* group = square ? square->GetGroup() : nullptr;
    if (!group || !spell)
        return false;
    // The card shows plain in the dialog: pressing it there takes no cast back.
    spell->SetPublished(false);
    // Without a choice the bar gets back the selection it had, when it showed this square.
    CBoardPointer& pointer = m_screen.Pointer();
    const bool barShowedSquare = pointer.GroupBarShowsSquare(square);
    CGroupBar* bar = pointer.GetGroupBar();
    const int formerSelection = bar ? bar->GetSelectedIndex() : -1;
    m_popups.WaitChange(1, "CMD::choose minion");
    int index = -1;
    bool cast = false;
    if (m_screen.IsCreated()) {
        CChooseMinionDialog dialog(this, square, spell, &m_screen);
        m_chooseDialog = &dialog;
        index = m_popups.RunModal(EPopup::ChooseMinion, &dialog, "CMD::choose minion",
                                  [&dialog] { return static_cast<int>(dialog.DoModal()); });
        cast = dialog.CardCast();
        m_chooseDialog = nullptr;
    }
    m_popups.WaitChange(0, "CMD::choose minion");
    YDCreature* minion = index >= 0 ? group->GetMinionAt(index) : nullptr;
    if (!minion && !cast) {
        if (barShowedSquare && bar && bar->GetSquare() == square) {
            bar->Refresh();
            pointer.RestoreGroupBarSelection(formerSelection);
        }
        // Without a choice the spell is cancelled, as a player closing the dialog would.
        return false;
    }
    pointer.SelectSquareOf(group);
    pointer.SelectInGroupBar(minion);
    // The card dropped on a tile in the dialog has cast the spell there already.
    if (cast)
        return true;
    spell->SetCreature(minion);
    return minion->CSpellTarget::AddSpell(spell);
}

// --- the end of the orders and the popups ---

void CScreenDialogs::OnEndTurn() {
    const bool ordering = m_kernel.Turn().IsOrdering();
    m_kernel.Turn().EndTurn();
    // The orders are in and the turn goes on only with the opponent's: the player is told so (an
    // opponent whose orders were in already has begun the next turn by now).
    if (ordering && !m_kernel.Turn().IsOrdering()) {
        m_screen.Chat().Router().DisplayChat(kWaitingForOpponent, std::string(), 3);
        m_waitTold = true;
    }
}

bool CScreenDialogs::IsOrdering() {
    return m_kernel.Turn().IsOrdering();
}

int CScreenDialogs::GetWaitState() {
    return m_kernel.Turn().Clocks().GetWaitState();
}

void CScreenDialogs::StoreWaitState(int level) {
    m_kernel.Turn().Clocks().SetWaitState(level);
}

void CScreenDialogs::NotifyWait(int code, const std::string& text) {
    m_gameMessages.push_back("25 " + std::to_string(code) + " " + text);
    m_kernel.Turn().Clocks().NotifyWait(code, text);
}

void CScreenDialogs::ExciteLocalClock() {
    m_gameMessages.push_back("excite");
    m_clocks.ClockNotifyA(kLocalSide, kClockNoticeValue);
}

bool CScreenDialogs::PopupIsWaiting(void* popup) {
    return popup != nullptr;
}

EPlayMode CScreenDialogs::PlayMode() {
    return m_kernel.GetPlayMode();
}

bool CScreenDialogs::ConcedesToTheGame() {
    return PlayMode() == EPlayMode::Online || m_screen.TellsGameResult();
}

void CScreenDialogs::SendGameMessage(int id) {
    m_screen.SendGameMessage(id);
}

void CScreenDialogs::PassGameMessage(int id) {
    m_gameMessages.push_back(std::to_string(id));
    // The kernel sends the game's end; the draw offer is the end-of-game agent's.
    if (id == kMsgConcede)
        m_kernel.Turn().ConcedeOrLeave();
    else if (id == kMsgDraw)
        m_kernel.Turn().DrawOrLeave();
}

void CScreenDialogs::ReturnToLobby() {
    m_screen.ReturnToLobby();
}

void CScreenDialogs::MarkLeaving() {
    m_kernel.SetStateFlags(m_kernel.GetStateFlags() | kKernelLeaving);
}

bool CScreenDialogs::Ask(const std::string& messageId) {
    int answer = 0;
    {
        auto sentry = MakeSquawkSentry(kLogMilestone, plat::MB_YESNO);
        sentry << MsgText(messageId) << BlogAnswerTo(answer);
    }
    return answer != plat::IDNO;
}

void CScreenDialogs::Tell(const std::string& messageId) {
    MakeSquawkSentry(kLogTrace, plat::MB_OK) << MsgText(messageId);
}

bool CScreenDialogs::DrawOffered() {
    return (m_kernel.GetStateFlags() & kKernelDrawOffered) != 0;
}

void CScreenDialogs::SetDrawOffered() {
    m_kernel.SetStateFlags(m_kernel.GetStateFlags() | kKernelDrawOffered);
}

// --- the panes over the right of the board ---

CRect CScreenDialogs::ChildRect_(const plat::Window& child) const {
    CRect rect = child.GetWindowRect();
    m_screen.ScreenToClient(rect);
    return rect;
}

void CScreenDialogs::MakeRoomForPane(const CRect& pane) {
    CChatDisplay* chatDisplay = m_screen.Chat().GetChatDisplay();
    CChatEdit* chatEdit = m_screen.Chat().GetChatEdit();
    m_paneRoom = SPaneRoom();
    if (chatDisplay && chatDisplay->IsCreated())
        chatDisplay->ShowWindow(plat::SW_HIDE);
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
    if (chatEdit && chatEdit->IsCreated()) {
        m_paneRoom.chatEdit = ChildRect_(*chatEdit);
        if (m_paneRoom.chatEdit.right >= pane.left) {
            CRect shorter = m_paneRoom.chatEdit;
            shorter.right = pane.left - 1;
            chatEdit->MoveWindow(shorter, true);
        }
    }
}

void CScreenDialogs::RestoreAfterPane() {
    CChatDisplay* chatDisplay = m_screen.Chat().GetChatDisplay();
    CChatEdit* chatEdit = m_screen.Chat().GetChatEdit();
    const std::pair<CBitmapButton*, CRect> moved[] = {{m_endTurnButton.get(), m_paneRoom.endTurn},
                                                      {m_closeTownButton.get(), m_paneRoom.closeTown}};
    for (auto [button, former] : moved)
        if (button && button->IsCreated() && !former.IsRectNull())
            button->MoveWindow(former, true);
    if (chatEdit && chatEdit->IsCreated() && !m_paneRoom.chatEdit.IsRectNull())
        chatEdit->MoveWindow(m_paneRoom.chatEdit, true);
    if (chatDisplay && chatDisplay->IsCreated())
        chatDisplay->ShowWindow(plat::SW_SHOW);
    for (CBitmapButton* button : {m_menuButton.get(), m_exitButton.get()})
        if (button && button->IsCreated() && button->GetDlgCtrlID() == m_paneRoom.hiddenButton)
            button->ShowWindow(plat::SW_SHOW);
    m_paneRoom = SPaneRoom();
}

// --- the clocks and the turn ---

void CScreenDialogs::SetTurnCounter(int turn) {
    if (m_turnCounter.IsCreated())
        ShowTurnCounter(m_turnCounter, turn);
}

int CScreenDialogs::DedicatedManaKind_() {
    CPlayer* local = LocalPlayer_();
    auto* keep = dynamic_cast<CKeep*>(local ? local->GetKeep() : nullptr);
    if (!keep || !keep->IsManaTrained())
        return 0;
    for (int i = 0; i < keep->GetNoviceCount(); ++i)
        if (const CNovice* novice = keep->GetNoviceAt(i); novice && novice->GetManaOrder() != 0)
            return novice->GetManaOrder();
    return 0;
}

void CScreenDialogs::OrdersChanged(bool open) {
    EnableEndTurn(open);
    if (!open) {
        // The novice dedicated to mana leaves the keep's pane with the turn: the player is told, once the
        // turn is done, that what it gave stays.
        if (const int kind = DedicatedManaKind_())
            m_dedicatedMana = kind;
        return;
    }
    // The wait the chat told of is over: the new turn's line stands below it and what the turn showed, so
    // that the wait is not read as the state of this turn.
    if (std::exchange(m_waitTold, false))
        m_screen.Chat().Router().ShowTurnDelimiter();
    if (const int kind = std::exchange(m_dedicatedMana, 0)) {
        CPlayer* local = LocalPlayer_();
        if (local && local->GetKeep())
            m_screen.Chat().Router().DisplayChat(DedicationText(kind), std::string(), 3);
    }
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

void CScreenDialogs::ClockTextOp(int) {
    m_clocks.Tick();
}
