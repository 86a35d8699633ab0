// The game screen's dialogs (menu, mana, choose-minion), its battle display and its chat controls.
#include <algorithm>
#include <memory>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksui/game/controls/game_menu.h"
#include "kestrane/ksui/game/controls/game_screen.h"
#include "kestrane/ksui/game/controls/mana_dialog.h"
#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/services/battle.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/turn_clocks.h"
#include "mirovane/mvgraphics/ui_colors.h"
#include "orbhold/selements/houses.h"
#include "platform/loop/event_loop.h"
#include "pombrel/ptlog/logstream.h"

namespace {

// A sprite animation that never ends would hold the battle forever.
constexpr int kMaxWaitTicks = 1000;
// While the end of the game is asked about, the menu stays shut.
constexpr uint32_t kResultQuestionFlags = kKernelPondering | kKernelReturnPosted;

} // namespace

// Below the board, clear of the hand's cards along the top.
CRect GameChatDisplayRect() {
    return ScreenLayoutRect(kGameChatDisplay);
}

CRect GameChatEditRect() {
    return ScreenLayoutRect(kGameChatEdit);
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

void CGameScreen::CreateButtons_() {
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
        if ((*b.button)->Create(this, b.rect, b.id, style, b.picture))
            (*b.button)->LoadBitmaps(b.picture, false);
    }
    // Enabled when the orders of a turn are ready.
    if (m_endTurnButton->IsCreated())
        m_endTurnButton->EnableWindow(m_kernel.CanLocalAct());
}

void CGameScreen::EnableEndTurn(bool on) {
    if (m_endTurnButton && m_endTurnButton->IsCreated())
        m_endTurnButton->EnableWindow(on);
}

bool CGameScreen::OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) {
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
    return plat::Window::OnCommand(wParam, lParam);
}

void CGameScreen::OnCloseTown() {
    CloseRightBar();
}

void CGameScreen::OnExit() {
    ReturnToLobby();
}

// --- the menu ---

void CGameScreen::OnMenuButton() {
    if (m_kernel.GetStateFlags() & kResultQuestionFlags)
        return;
    if (m_menu) {
        m_popups.Destroy(EPopup::Menu);
        return;
    }
    m_popups.CloseAllPopups();
    m_closedMenus.clear();
    auto menu = std::make_unique<CMenuDialog>(this, this);
    if (!menu->IsMenuShown())
        return;
    m_popups.Open(EPopup::Menu, menu.get());
    m_menu = std::move(menu);
}

bool CGameScreen::WaitStateAtLeast(int level) {
    return m_kernel.Clocks().GetWaitState() >= level;
}

bool CGameScreen::IsReplay() {
    return m_kernel.GetPlayMode() == EPlayMode::Replay;
}

void CGameScreen::OnClose() {
    // Closing the window never leaves the program without one: the game is conceded (or left) and the
    // lobby comes back, or the player says No and plays on.
    if (m_kernel.GetStateFlags() & kKernelLeaving) {
        ReturnToLobby();
        return;
    }
    MenuConcede();
}

void CGameScreen::DestroyPopup(EPopup kind, void* popup) {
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

CPoint CGameScreen::PopupPointOf_(CSpellTarget* object) {
    CSquare* square = dynamic_cast<CSquare*>(object);
    if (auto* group = dynamic_cast<CGroup*>(object))
        square = group->GetSquare();
    else if (auto* minion = dynamic_cast<YDCreature*>(object); minion && minion->GetGroup())
        square = minion->GetGroup()->GetSquare();
    if (!square)
        return BoardViewRect().CenterPoint();
    return BoardToWindow(SquarePixel(square->GetLocalViewPos()));
}

int CGameScreen::AskManaKind(CSpellTarget* target, int options) {
    // The dialog's default answer: the first mana of the local deck's house.
    CPlayer* local = LocalPlayer_();
    const int house = local ? local->GetHouse() : 0;
    int mana = house >= 1 && house <= 12 ? GetHouseManaPair(house).first : 1;
    CPoint point = PopupPointOf_(target);
    m_popups.CloseAllPopups();
    m_popups.WaitChange(1, "CMD::mana");
    if (IsCreated()) {
        ClientToScreen(point);
        CManaDialog dialog(point, options, &mana, this, this);
        m_manaDialog = &dialog;
        m_popups.RunModal(EPopup::ManaChoice, &dialog, "CMD::mana",
                          [&dialog] { return static_cast<int>(dialog.DoModal()); });
        m_manaDialog = nullptr;
    }
    m_popups.WaitChange(0, "CMD::mana");
    if (IsCreated() && IsIconic())
        ShowWindow(plat::SW_RESTORE);
    return mana;
}

bool CGameScreen::ChooseMinion(CSquare* square, CSpell* spell) {
    CGroup* group = square ? square->GetGroup() : nullptr;
    if (!group || !spell)
        return false;
    // The card shows plain in the dialog: pressing it there takes no cast back.
    spell->SetPublished(false);
    // Without a choice the bar gets back the selection it had, when it showed this square.
    const bool barShowedSquare = GroupBarShowsSquare(square);
    const int formerSelection = m_groupBar ? m_groupBar->GetSelectedIndex() : -1;
    m_popups.WaitChange(1, "CMD::choose minion");
    int index = -1;
    bool cast = false;
    if (IsCreated()) {
        CChooseMinionDialog dialog(this, square, spell, this);
        m_chooseDialog = &dialog;
        index = m_popups.RunModal(EPopup::ChooseMinion, &dialog, "CMD::choose minion",
                                  [&dialog] { return static_cast<int>(dialog.DoModal()); });
        cast = dialog.CardCast();
        m_chooseDialog = nullptr;
    }
    m_popups.WaitChange(0, "CMD::choose minion");
    YDCreature* minion = index >= 0 ? group->GetMinionAt(index) : nullptr;
    if (!minion && !cast) {
        if (barShowedSquare && m_groupBar && m_groupBar->GetSquare() == square) {
            m_groupBar->Refresh();
            RestoreGroupBarSelection_(formerSelection);
        }
        // Without a choice the spell is cancelled, as a player closing the dialog would.
        return false;
    }
    SelectSquareOf(group);
    SelectInGroupBar_(minion);
    // The card dropped on a tile in the dialog has cast the spell there already.
    if (cast)
        return true;
    spell->SetCreature(minion);
    return minion->CSpellTarget::AddSpell(spell);
}

void CGameScreen::SelectInGroupBar_(YDCreature* minion) {
    if (!m_groupBar)
        return;
    const std::vector<YDCreature*>& tiles = m_groupBar->GetTiles();
    const auto at = std::find(tiles.begin(), tiles.end(), minion);
    if (at != tiles.end())
        m_groupBar->Select(static_cast<int>(at - tiles.begin()));
}

void CGameScreen::RestoreGroupBarSelection_(int index) {
    if (!m_groupBar)
        return;
    // A minion that left the group meanwhile leaves no selection to restore.
    if (index >= 0 && index < static_cast<int>(m_groupBar->GetTiles().size()))
        m_groupBar->Select(index);
    else if (m_groupBar->HasSelection())
        m_groupBar->Deselect();
}

// --- the battle display ---

void CGameScreen::WaitForAnimations_() {
    for (int i = 0; i < kMaxWaitTicks && !m_running.empty(); ++i)
        StepAnimations();
}

void CGameScreen::BeginBattle(CGroup* first, CGroup* second, CBattle* battle) {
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
    CloseRightBar();
    m_map.SelectSquare(nullptr, 0);
    m_battle.Open(first, second, m_kernel.GetLocalPlayerIndex());
    // The group bar holds our side of the fight, the battle bar the other.
    if (CGroup* local = m_battle.Sides().local; local && m_groupBar)
        m_groupBar->ShowSquare(local->GetSquare());
    if (CBattlePane* pane = m_battle.GetPane()) {
        MakeRoomForPane_(*pane->GetPaneRect());
        ShowSideBar(pane);
    }
}

bool CGameScreen::StartBattleTimer() {
    // Attacks wait for the battle step while a battle is shown; the kernel counts the ticks.
    m_battle.SetTimerRunning(true);
    if (!m_battle.TimerRunning())
        return false;
    ++m_battleSteps;
    return true;
}

void CGameScreen::StopBattleTimer() {
    m_battle.SetTimerRunning(false);
}

void CGameScreen::RepaintBattle() {
    m_battle.Repaint();
    if (CBattlePane* pane = m_battle.GetPane())
        UiInvalidateRect(*pane->GetPaneRect(), false);
}

void CGameScreen::EndBattleDisplay() {
    if (m_battle.IsShown()) {
        // What the battle did, told before its panes go: who won and what each side lost.
        CBattle* battle = m_kernel.GetBattle();
        const auto [local, other] =
            m_battle.Tally(battle ? battle->GetSide(0) : nullptr, battle ? battle->GetSide(1) : nullptr);
        const std::string text = BattleResultText(local, other, m_kernel.GetLocalPlayerIndex());
        m_battleResults.push_back(text);
        Log(kLogInfo) << "CMD: battle result: " << text << std::endl;
        ShowChatLine(kBattleSpeaker, text, CChatRouter::SpeakerColour(2));
        // The last blows stay in sight a moment, long enough to read them.
        RepaintBattle();
        if (IsCreated())
            plat::TheEventLoop().RunUntil([this] { return !m_attached; }, kBattleResultHoldMs);
    }
    if (m_groupBar)
        m_groupBar->ShowSquare(nullptr);
    CloseBattleDisplay_();
    UiInvalidate(false);
}

void CGameScreen::CloseBattleDisplay_() {
    if (!m_battle.IsShown())
        return;
    m_battle.Close();
    RestoreAfterPane_();
}

// --- the chat controls ---

void CGameScreen::CreateChatControls_() {
    m_chatDisplay = std::make_unique<CChatDisplay>();
    if (m_chatDisplay->Create(this, kGameChatDisplay)) {
        m_chatDisplay->MoveWindow(GameChatDisplayRect(), false);
        m_chatDisplay->SetupFormat(-11, 0, kGameChatBackground, GetUIColor(7));
    }
    m_chatEdit = std::make_unique<CChatEdit>(&m_chatEditFace);
    if (m_chatEdit->Create(this, GameChatEditRect(), kGameChatEdit, plat::WS_CHILD | plat::WS_VISIBLE)) {
        // The side is read before the game start sets it: a new screen writes in blue.
        m_chatEdit->SetTextColor(
            ReadableOn(GetUIColor(m_kernel.GetLocalPlayerIndex() == 0 ? 2 : 3), kGameChatBackground));
        m_chatEdit->SetBackColor(GetX11Color(0));
        m_chatEdit->RefreshBackground(false);
    }
}

void CGameScreen::SendTypedLine(const std::string& text) {
    CPlayer* local = LocalPlayer_();
    m_chat.SendTypedLine(local ? local->GetName() : std::string(), text);
}
