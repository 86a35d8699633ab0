/*
 * Builds and tears down the world of one game and answers questions about it: which player is
 * local, which square a cell means, whether orders may still change. CreateWorld fills m_players
 * by index, 0 red, 1 blue and 2 neutral, and the player lookups combine that vector with
 * m_localIndex and m_localHasEdge. Teardown empties the hand first, then runs ClearWorld_, which
 * strips the players in stages and ends in DestroyWorld. Meanwhile the context's resetting flag
 * keeps a second teardown from starting inside the first.
 */
#include "kestrane/world/magedlg.h"

#include "kestrane/entities/group.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/entities/spell_placement.h"
#include "kestrane/entities/square.h"
#include "kestrane/entities/town.h"
#include "kestrane/ksdeck/deck.h"
#include "kestrane/ksdeck/hand.h"
#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/world/squarearray.h"
#include "orbhold/scost/spell_cost.h"
#include "platform/loop/event_loop.h"
#include "pombrel/ptlog/log_levels.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/pttext/stringlist.h"

CMageDlg::CMageDlg(IKSUI* ui) : m_ui(ui) {
    m_game.SetKernel(this);
    m_game.SetUI(ui);
    m_game.SetEntityLinks(&BoardEntityLinks());
    // Hands the default mode, Online, to the context, so developer rules start out disallowed.
    SetPlayMode(m_playMode);
    m_cards = std::make_unique<CLocalCards>(m_game, *this);
    m_turn = std::make_unique<CTurn>(*this);
}

CMageDlg::~CMageDlg() {
    // The hand's cards go while their owner still exists.
    m_cards->Hand().Clear();
    // The part of Reset that clears the hand is already done here; with no players left this
    // returns at once.
    ClearWorld_();
}

// The kernel and the context each hold the presenter pointer, so both must change together.
void CMageDlg::SetUI(IKSUI* ui) {
    m_ui = ui;
    m_game.SetUI(ui);
}

void CMageDlg::SetPlayMode(EPlayMode mode) {
    m_playMode = mode;
    // Switches that change rules are this machine's alone: in a game against another client they do nothing.
    m_game.SetDeveloperRulesAllowed(mode != EPlayMode::Online);
}

void CMageDlg::CreateWorld() {
    m_turn->NewWorld();
    m_game.ReadLogSwitches();
    m_game.ResetForNewGame();
    m_board = std::make_unique<CSquareArray>(m_game);
    m_worldTarget = std::make_unique<CRuleTarget>(&m_game);
    m_players.clear();
    for (int index = 0; index < 3; ++index)
        m_players.push_back(std::make_unique<CPlayer>(m_game, index));
}

void CMageDlg::DestroyWorld() {
    // Owed choices name squares and players that are about to go, so they are dropped first, even
    // when there is no world to destroy.
    m_turn->ForgetManaChoices();
    if (m_players.empty())
        return;
    // The squares and the world target let go of their spells while the spells' controllers still exist.
    Log(kLogTrace) << "CMD: ~square array." << std::endl;
    m_board.reset();
    m_worldTarget.reset();
    Log(kLogTrace) << "CMD: ~players." << std::endl;
    m_players.clear();
}

// Does nothing without a world or while a teardown is running, so a call made from inside
// ClearWorld_ returns harmlessly.
void CMageDlg::Reset() {
    if (m_players.empty() || m_game.IsResetting())
        return;
    Log(kLogTrace) << "CMD: clearing hand." << std::endl;
    m_cards->ClearHand(nullptr);
    ClearWorld_();
}

// Repeats the guard of Reset because the destructor comes here directly. Each stage runs over all
// players before the next stage begins, so no player loses its groups while another still has
// spells to clear.
void CMageDlg::ClearWorld_() {
    if (m_players.empty() || m_game.IsResetting())
        return;
    m_game.SetResetting(true);
    std::vector<CPlayer*> players;
    for (const auto& p : m_players)
        if (p)
            players.push_back(p.get());
    if (!players.empty()) {
        Log(kLogTrace) << "CMD: CS()." << std::endl;
        for (CPlayer* p : players)
            p->ClearSpells();
        Log(kLogTrace) << "CMD: CDS()." << std::endl;
        // Purging repeats until a whole round removes nothing: rounds that total 3, 1 and 0 end
        // after the third. The starting value of 1 only lets the first round run.
        for (int purged = 1; purged > 0;) {
            purged = 0;
            for (CPlayer* p : players)
                purged += p->PurgeRemovedSpells();
        }
        Log(kLogTrace) << "CMD: CG()." << std::endl;
        for (CPlayer* p : players)
            p->ClearGroups();
        Log(kLogTrace) << "CMD: CF()." << std::endl;
        for (CPlayer* p : players)
            p->ClearFactories();
    }
    DestroyWorld();
    Log(kLogTrace) << "CMD: Done." << std::endl;
    // Lowered only after DestroyWorld, so the players' destructors still run with the flag set.
    m_game.SetResetting(false);
}

// Overwrites whatever the list held and always leaves three entries; they are null when there is
// no world. If blue is local and holds the edge, the order is 1, 0, 2.
void CMageDlg::GetPlayersInTurnOrder(std::vector<CPlayer*>& players) {
    players.resize(3);
    players[0] = GetPlayerByEdge(true);
    players[1] = GetPlayerByEdge(false);
    players[2] = GetNeutralPlayer();
}

CPlayer* CMageDlg::GetPlayer(int index) {
    if (!KS_CHECK(index >= 0) || !KS_CHECK(index <= 2) || static_cast<size_t>(index) >= m_players.size())
        return nullptr;
    return m_players[static_cast<size_t>(index)].get();
}

CPlayer* CMageDlg::GetNeutralPlayer() {
    return m_players.size() == 3 ? m_players[2].get() : nullptr;
}

// Equal flags mean the local player: asking for the edge holder (true) while the local player
// lacks the edge (false) gives the remote one.
CPlayer* CMageDlg::GetPlayerByEdge(bool edge) {
    return edge == m_localHasEdge ? GetLocalPlayer() : GetRemotePlayer();
}

// m_localIndex is -1 until SetLocalIsRed is called, and until then this returns null.
CPlayer* CMageDlg::GetLocalPlayer() {
    if (!KS_CHECK(!m_players.empty()) || !KS_CHECK(m_localIndex == 0 || m_localIndex == 1))
        return nullptr;
    return m_players[static_cast<size_t>(m_localIndex)].get();
}

CPlayer* CMageDlg::GetRemotePlayer() {
    if (!KS_CHECK(!m_players.empty()) || !KS_CHECK(m_localIndex == 0 || m_localIndex == 1))
        return nullptr;
    // 1 - index swaps 0 and 1, so the neutral player at 2 is never the remote one.
    return m_players[static_cast<size_t>(1 - m_localIndex)].get();
}

// Gives -1 for null and for a player that is not in this world.
int CMageDlg::GetPlayerIndex(const CPlayer* player) {
    for (size_t i = 0; i < m_players.size(); ++i)
        if (player && m_players[i].get() == player)
            return static_cast<int>(i);
    return -1;
}

// Gives 1 for the local player, 4 for the neutral one and 2 for everything else, null included.
int CMageDlg::GetPlayerRelation(const CPlayer* player) {
    if (IsLocalPlayer(player))
        return 1;
    if (player && player == GetNeutralPlayer())
        return 4;
    return 2;
}

CSquare* CMageDlg::GetSquareAt(CPoint cell, bool asIs) {
    // Only the pair (-1, -1) means no cell; a cell with a single -1 still goes to the board.
    if ((cell.x == -1 && cell.y == -1) || !m_board)
        return nullptr;
    return m_board->PlayableSquareAtView(cell, asIs);
}

CPoint CMageDlg::ToLocalView(CPoint cell) {
    return IsLocalRed() ? cell : HalfTurn(cell);
}

// The cell is passed on unturned, with asIs true only for red; callers must not run it through
// ToLocalView first.
CSquare* CMageDlg::GetSquareAtLocal(CPoint cell) {
    return GetSquareAt(cell, IsLocalRed());
}

bool CMageDlg::IsSpellControllerLocal(const CSpell* spell) {
    return spell && IsLocalPlayer(spell->GetController());
}

// Answers false instead of raising a check when the local side or the world is not set up, so it
// may be asked at any time.
bool CMageDlg::IsLocalPlayer(const CPlayer* player) {
    if (!player || (m_localIndex != 0 && m_localIndex != 1) || m_players.size() != 3)
        return false;
    return m_players[static_cast<size_t>(m_localIndex)].get() == player;
}

bool CMageDlg::CanCastOn(CSpellTarget* target) {
    return IsLiveOrders() && target && !target->IsWhirlpool();
}

void CMageDlg::ForgetGroup(CGroup* group) {
    if (m_players.size() != 3)
        return;
    std::vector<CPlayer*> players;
    GetPlayersInTurnOrder(players);
    for (CPlayer* p : players)
        if (p)
            p->ForgetGroup(group);
}

bool CMageDlg::CanLocalAct() {
    return m_turn->IsOrdering() && IsLiveOrders();
}

// Looser than CanLocalAct: it ignores the orders mode and stays true until both order bits are
// set. With flags 2 it still holds; with flags 6 it holds only while the turn is ordering.
bool CMageDlg::CanChangeOrders() {
    return m_turn->IsOrdering() || !IsExecuting();
}

bool CMageDlg::AreLocalOrdersSent() {
    return m_turn->AreLocalOrdersSent();
}

void CMageDlg::OweManaChoice(CSquare* square, CPlayer* player) {
    m_turn->OweManaChoice(square, player);
}

void CMageDlg::SettleManaChoice(const CSquare* square) {
    m_turn->SettleManaChoice(square);
}

void CMageDlg::ApplyEdgePlayer(CPlayer* player) {
    if (!player)
        player = GetPlayer(0);
    int index = GetPlayerIndex(player);
    if (index == 2) {
        Log(kLogMilestone) << "CMD::SE: Ignoring neutral player." << std::endl;
        return;
    }
    // This order still follows the old edge, because m_localHasEdge changes only after the events.
    std::vector<CPlayer*> players;
    GetPlayersInTurnOrder(players);
    for (CPlayer* p : players)
        p->RaiseIntEvent(ALTER_EDGE_PLAYER, &index);
    m_localHasEdge = index == m_localIndex;
    ShowEdgeMarker();
}

void CMageDlg::ShowEdgeMarker() {
    if (m_ui && !m_players.empty())
        m_ui->ShowEdgeMarker(m_localHasEdge, IsLocalRed());
}

bool CMageDlg::IsWaiting() {
    return m_turn->Clocks().GetWaitState() > 0;
}
