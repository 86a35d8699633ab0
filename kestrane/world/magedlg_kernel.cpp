// The turn: orders arrive as message 20 from both clients, the turn is carried out in phases on the event
// loop (message 1531), the next turn begins and the checksum of the turn goes out. ExecuteTurn_ runs the
// phases in their order (turn_phase.h names them).
#include <algorithm>
#include <functional>
#include <iomanip>
#include <sstream>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/orders.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/entities/square.h"
#include "kestrane/msgfactory/kio_records.h"
#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/world/checksum_exchange.h"
#include "kestrane/world/game_link.h"
#include "kestrane/world/local_cards.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/order_batches.h"
#include "kestrane/world/squarearray.h"
#include "kestrane/world/turn_clocks.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "orbhold/scard/card_messages.h"
#include "orbhold/selements/walk.h"
#include "platform/loop/event_loop.h"
#include "pombrel/ptlog/log_levels.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/pttext/stringlist.h"
#include "pombrel/pttext/wording.h"

namespace {

// Forwards the screen's messages to the kernel.
class CKernelTarget final : public plat::MessageTarget {
public:
    explicit CKernelTarget(CMageDlg& kernel) : m_kernel(kernel) {}
    plat::LRESULT HandleMessage(plat::MsgId msg, plat::WPARAM, plat::LPARAM) override {
        if (msg == kMsgExecuteTurn)
            m_kernel.OnExecuteTurn();
        return 0;
    }

private:
    CMageDlg& m_kernel;
};

CPoint Mirrored(CPoint cell) {
    return cell == CPoint{-1, -1} ? cell : HalfTurn(cell);
}

void MirrorCells(CMsgGameOrders& message) {
    if (message.m_training)
        for (CTrainPacket& packet : message.m_training->m_packets)
            packet.m_cell = Mirrored(packet.m_cell);
    if (message.m_spells)
        for (CSpellPacket& packet : message.m_spells->m_packets)
            packet.m_cell = Mirrored(packet.m_cell);
    if (message.m_moves)
        for (CMovePacket& packet : message.m_moves->m_packets) {
            packet.m_from = Mirrored(packet.m_from);
            packet.m_to = Mirrored(packet.m_to);
        }
}

} // namespace

void CMageDlg::WriteOrders_(CPlayer* player, int who, bool edge, YDStringList& list) {
    COrders& orders = player->GetOrders();
    orders.GetTrainingOrders().Finalize();
    const std::vector<YDCreature*>& trainees = orders.GetTrainingOrders().GetSentList();
    // In the order they are read back and carried out: training, spells, moves.
    CMsgGameOrders message(who, edge, m_turn);
    static const std::vector<std::pair<CPoint, int>> kNoChoices;
    message.m_training = CTrainBatch::MakeChain(trainees, player->GetKeep(),
                                                player == GetLocalPlayer() ? m_manaChoiceOrders : kNoChoices,
                                                player->GetIndex());
    message.m_spells = m_spellBatch->MakeChain(orders.GetPotents());
    message.m_moves = CMoveBatch::MakeChain(orders.GetMoves());
    // The opponent's client names cells in its own view, the half turn of ours.
    if (player != GetLocalPlayer())
        MirrorCells(message);
    {
        std::ostringstream line;
        line << "CO::SO(): Sending ";
        WriteCountedNoun(line, static_cast<int>(trainees.size()), "trainee") << ", ";
        WriteCountedNoun(line, orders.CountPotents(), "spell") << ", ";
        WriteCountedNoun(line, orders.CountMoves(), "move") << ".";
        Log(kLogInfo) << line.str() << std::endl;
    }
    message.Write(list);
}

bool CMageDlg::SubmitOpponentOrders() {
    CPlayer* remote = GetRemotePlayer();
    if (!KS_CHECK(remote != nullptr) || m_playMode != EPlayMode::Local)
        return false;
    // Written as the opponent's client would write them, and taken as coming from it.
    YDStringList list;
    WriteOrders_(remote, GetPlayerIndex(remote), !LocalHasEdge(), list);
    Log(kLogInfo) << "** REMOTE PLAYER SUBMITS ORDERS FOR TURN " << m_turn << std::endl;
    ReceiveGameMessage(list, true);
    return true;
}

bool CMageDlg::SubmitOrders() {
    CPlayer* local = GetLocalPlayer();
    if (!KS_CHECK(local != nullptr))
        return false;
    if (m_ordersSentFor == m_turn) {
        Log(kLogFailure) << "**** GLITCH: CGA::SO(): orders for turn " << m_turn << " were sent already"
                         << std::endl;
        return false;
    }
    YDStringList list;
    WriteOrders_(local, GetLocalPlayerIndex(), LocalHasEdge(), list);
    m_manaChoiceOrders.clear();
    Log(kLogInfo) << "** LOCAL PLAYER SUBMITS ORDERS FOR TURN " << m_turn << std::endl;
    m_ordersSentFor = m_turn;
    m_ordering = false;
    m_clocks->OrdersChanged(false);
    m_clocks->AtOrders(m_playMode == EPlayMode::Local);
    if (m_link)
        m_link->SendToOpponent(list);
    ReceiveGameMessage(list, false);
    return true;
}

void CMageDlg::ReceiveGameMessage(const YDStringList& message, bool fromOpponent) {
    // Clock readings come at any time and touch only the clocks, so they never wait for a turn.
    const int type = message.GetType();
    if (type == kMsgAtL || type == kMsgAtM || type == kMsgClock) {
        m_clocks->TakeClockMessage(message, fromOpponent ? kClockRemote : kClockLocal);
        return;
    }
    if (IsExecuting() || !m_deferred.empty()) {
        if (type == kMsgGameOrders && IsExecuting())
            Log(kLogSystem) << MsgText("ReceivedWhileExec") << std::endl;
        m_deferred.emplace_back(std::make_unique<YDStringList>(message), fromOpponent);
        return;
    }
    HandleGameMessage_(message, fromOpponent);
}

void CMageDlg::HandleGameMessage_(const YDStringList& message, bool fromOpponent) {
    switch (message.GetType()) {
    case kMsgGameOrders:
        TakeOrders_(message, fromOpponent);
        break;
    case kMsgChecksum:
        m_checksums->Take(message, fromOpponent, m_turn);
        break;
    case kMsgVictory:
    case kMsgDefeat:
    case kMsgConcede:
    case kMsgDraw:
        if (fromOpponent)
            TakeGameResult_(message.GetType());
        break;
    default:
        Log(kLogMilestone) << "CMD: unexpected game message " << message.GetType() << std::endl;
        break;
    }
}

void CMageDlg::TakeOrders_(const YDStringList& message, bool fromOpponent) {
    auto orders = std::make_unique<CMsgGameOrders>();
    SStringListReader reader(message);
    orders->Read(reader);
    if (fromOpponent)
        orders->ToOpponentView();
    const int side = fromOpponent ? 1 : 0;
    if (orders->m_turn != m_turn) {
        Log(kLogFailure) << "**** GLITCH: orders for turn " << orders->m_turn << " arrived in turn " << m_turn
                         << std::endl;
        BadOrder("Orders for turn " + std::to_string(orders->m_turn) + " arrived in turn " +
                 std::to_string(m_turn));
        return;
    }
    if (m_turnOrders[side]) {
        Log(kLogFailure) << "**** GLITCH: a second set of orders for turn " << m_turn << std::endl;
        return;
    }
    if (orders->m_damaged)
        BadOrder("Damaged orders for turn " + std::to_string(m_turn));
    m_turnOrders[side] = std::move(orders);
    if (m_turnOrders[0] && m_turnOrders[1])
        StartExecution_();
}

void CMageDlg::BadOrder(const std::string& what) {
    ++m_badOrders;
    Log(kLogFailure) << "CMD: bad order: " << what << std::endl;
    // Orders this world cannot carry out leave the two clients out of step for good.
    if (m_link && m_link->EndOutOfStep("Broken orders: " + what))
        return;
    ReportOutOfSync(what);
}

CSquare* CMageDlg::SquareAt(CPoint cell, int side) {
    // The opponent's view is always the half turn of ours.
    return GetSquareAt(cell, side == -1);
}

CGroup* CMageDlg::GroupAt(CPoint cell, int side) {
    CSquare* square = SquareAt(cell, side);
    return square ? square->GetGroup() : nullptr;
}

CPlayer* CMageDlg::PlayerBySide(int side) {
    return side == -1 ? GetLocalPlayer() : GetRemotePlayer();
}

void CMageDlg::SetTurnMoves(YDNode<CGroup>* local, YDNode<CGroup>* remote) {
    GetLocalPlayer()->SetMoveOrders(local);
    GetRemotePlayer()->SetMoveOrders(remote);
    m_stateFlags |= kKernelMoveOrdersIn;
}

void CMageDlg::SetTurnSpells(CSpellNode* local, CSpellNode* remote) {
    // The local potents leave their targets before they are carried out, so that each target holds what
    // the opponent's rebuild gives it: a group card offered to a group sits on every minion's potents
    // and would shut out the copies it is about to cast there.
    std::vector<TCountedRef<CSpell>> shown;
    for (CSpellNode* node = GetLocalPlayer()->GetOrders().GetPotents(); node; node = node->GetNextRaw())
        if (node->GetSpell())
            shown.emplace_back(node->GetSpell());
    for (const TCountedRef<CSpell>& spell : shown)
        if (CSpellTarget* target = GetSpellTarget(spell.Get())) {
            target->ClearSpells();
            if (m_ui)
                m_ui->RemoveSpellFromPane(target, spell.Get());
        }
    GetLocalPlayer()->GetOrders().SetPotents(local);
    GetRemotePlayer()->GetOrders().SetPotents(remote);
    m_stateFlags |= kKernelSpellOrdersIn;
}

CSpell* CMageDlg::OwnPotent(uint32_t refId) {
    CPlayer* local = GetLocalPlayer();
    for (CSpellNode* node = local ? local->GetOrders().GetPotents() : nullptr; node;
         node = node->GetNextRaw())
        if (CSpell* spell = node->GetSpell(); spell && spell->GetSelfRef().id == refId)
            return spell;
    return nullptr;
}

void CMageDlg::NumberTrainees_(const std::vector<YDCreature*>& red, const std::vector<YDCreature*>& blue) {
    // Each client made its own player's recruits while the orders were given and the opponent's only now,
    // so their numbers came in another order on each side (and a training taken back used one on one side
    // only). Red's recruits, then blue's, in sending order, take the numbers after those of the turn's start.
    // With none sent the counters go back all the same: a training taken back, or a recruit that died as it
    // joined its group, drew numbers on one side only.
    int minion = m_minionsAtOrders;
    int group = m_groupsAtOrders;
    std::vector<CGroup*> renumbered;
    for (const std::vector<YDCreature*>* list : {&red, &blue})
        for (YDCreature* recruit : *list) {
            recruit->SetIndex(++minion);
            CGroup* home = recruit->GetGroup();
            if (home && home->GetIndex() > m_groupsAtOrders &&
                std::find(renumbered.begin(), renumbered.end(), home) == renumbered.end()) {
                home->Renumber(++group);
                renumbered.push_back(home);
            }
        }
    // The spells the recruits came with (house ability, bow, what cards hand to trainees) were numbered in
    // the same local order: they follow, recruit by recruit in the same order, each in its list order.
    // A copy of a group's spell that spread onto a recruit keeps its source's number, not a new one.
    int spell = m_spellsAtOrders;
    std::vector<CSpell*> fresh;
    auto renumberSpells = [&spell, &fresh, this](const CSpellTarget* target) {
        for (CSpellNode* node = target ? target->GetFirstSpellNode(false) : nullptr; node;
             node = node->GetNextRaw())
            if (CSpell* s = node->GetSpell()) {
                if (s->GetIndex() > m_spellsAtOrders)
                    s->SetIndex(++spell);
                fresh.push_back(s);
            }
    };
    for (CGroup* home : renumbered)
        renumberSpells(home);
    for (const std::vector<YDCreature*>* list : {&red, &blue})
        for (YDCreature* recruit : *list)
            renumberSpells(recruit);
    // Their places in the players' lists came in the same local order too (a spell already on the group
    // spreads onto a recruit when it joins, earlier on the side that trained it): every spell on a recruit
    // or its new group came this turn, and they go last, in this order, behind everything else.
    for (int index = 0; index < 2; ++index) {
        CPlayer* player = GetPlayer(index);
        if (!player)
            continue;
        std::vector<CSpell*> own;
        for (CSpell* s : fresh)
            if (s->GetController() == player)
                own.push_back(s);
        player->MoveSpellsToEnd(own);
    }
    m_game.SetLastMinionNumber(minion);
    m_game.SetLastGroupNumber(group);
    m_game.SetLastSpellNumber(spell);
}

void CMageDlg::StartExecution_() {
    WriteKio(kLogInfo, SKioTurnOrders(m_turn));
    const CMsgGameOrders& local = *m_turnOrders[0];
    const CMsgGameOrders& remote = *m_turnOrders[1];
    // Both players' orders are rebuilt from their texts: training, then spells, then moves.
    m_trainBatch->Execute(local.m_training.get(), remote.m_training.get());
    const std::vector<YDCreature*>& localTrainees = GetLocalPlayer()->GetTrainingOrders().GetSentList();
    if (IsLocalRed())
        NumberTrainees_(localTrainees, m_trainBatch->Trained());
    else
        NumberTrainees_(m_trainBatch->Trained(), localTrainees);
    // The local player's cards cast this turn leave the hand; the potent list holds them now.
    m_cards->TakePotentsFromHand();
    m_spellBatch->Execute(local.m_spells.get(), remote.m_spells.get());
    m_moveBatch->Execute(local.m_moves.get(), remote.m_moves.get());
    m_turnOrders[0].reset();
    m_turnOrders[1].reset();
    if (!m_target)
        m_target = std::make_unique<CKernelTarget>(*this);
    plat::TheEventLoop().Post(m_target.get(), kMsgExecuteTurn);
}

void CMageDlg::OnExecuteTurn() {
    if (!IsExecuting())
        return;
    ExecuteTurn_();
    m_stateFlags &= ~kKernelExecuting;
    if (IsLeaving_())
        ReturnToLobby();
    // What arrived meanwhile is handled now, in the order it came.
    while (!m_deferred.empty() && !IsExecuting()) {
        auto [message, fromOpponent] = std::move(m_deferred.front());
        m_deferred.pop_front();
        HandleGameMessage_(*message, fromOpponent);
    }
}

void CMageDlg::ForEachFactory_(const std::function<void(CRecruitFactory*)>& visit) {
    if (!m_board)
        return;
    for (SBoardCursor cursor(this); cursor.Next();)
        if (CSquare* square = *cursor)
            if (CRecruitFactory* structure = square->GetStructure())
                visit(structure);
}

void CMageDlg::ExecuteTurn_() {
    // The novices trained this turn leave their structures.
    ForEachFactory_([](CRecruitFactory* structure) { structure->CommitTrainees(); });
    SpellPhase_();
    if (IsLeaving_())
        return;
    MovementPhase_();
    if (IsLeaving_())
        return;
    CombatPhase_();
    if (IsLeaving_())
        return;
    CleanUpPhase_();
    if (IsLeaving_())
        return;
    NewTurn_();
    ReadyForOrders_();
}

void CMageDlg::SpellPhase_() {
    std::vector<CPlayer*> players;
    GetPlayersInTurnOrder(players);
    for (CPlayer* p : players)
        p->RaiseEvent(ON_PRE_SPELL_PHASE);
    if (IsLeaving_())
        return;
    m_phase = ETurnPhase::Spells;
    m_cards->DiscardChosenCard();
    GetPlayersInTurnOrder(players);
    for (CPlayer* p : players) {
        COrders& orders = p->GetOrders();
        std::vector<TCountedRef<CSpell>> spells;
        for (CSpellNode* node = orders.GetPotents(); node; node = node->GetNextRaw())
            if (node->GetSpell())
                spells.emplace_back(node->GetSpell());
        for (const TCountedRef<CSpell>& spell : spells)
            ExecuteSpell(spell.Get(), 0, nullptr);
        orders.SetPotents(nullptr);
    }
    GetPlayersInTurnOrder(players);
    for (CPlayer* p : players)
        p->UpdateGroupControllers();
}

void CMageDlg::MovementPhase_() {
    m_phase = ETurnPhase::Movement;
    Log(kLogDetail) << "Before movement phase" << std::endl;
    std::vector<CPlayer*> players;
    GetPlayersInTurnOrder(players);
    for (CPlayer* p : players)
        p->RaiseEvent(ON_PRE_MOVE_PHASE);
    const CPlayer::Halt halt = [this] { return IsLeaving_(); };
    if (halt())
        return;
    for (CPlayer* p : players) {
        Log(kLogDetail) << PlayerPhaseLabel_(p, "Init") << " Player Moves" << std::endl;
        if (p->PlanMoves(halt) || p->ExecuteMoves(halt))
            return;
    }
    for (CPlayer* p : players) {
        Log(kLogDetail) << PlayerPhaseLabel_(p, "Init") << " Player PostMoves" << std::endl;
        if (p->PlanPostMoves(halt) || p->ExecuteMoves(halt))
            return;
    }
    Log(kLogDetail) << "Sync after movement" << std::endl;
    for (CPlayer* p : players)
        p->SpreadGroupInfections();
    for (CPlayer* p : players)
        p->GetOrders().SetMoves(nullptr);
    Log(kLogDetail) << "Movement ends" << std::endl;
}

void CMageDlg::CombatPhase_() {
    m_phase = ETurnPhase::Combat;
    Log(kLogDetail) << "Before combat phase" << std::endl;
    std::vector<CPlayer*> players;
    GetPlayersInTurnOrder(players);
    int verdict = 5;
    for (CPlayer* p : players)
        CombineWalkInto(verdict, p->RaiseEvent(ON_PRE_COMBAT_PHASE));
    const CPlayer::Halt halt = [this] { return IsLeaving_(); };
    if (verdict <= 4 || halt())
        return;
    Log(kLogDetail) << "Combat phase" << std::endl;
    GetPlayersInTurnOrder(players);
    for (CPlayer* p : players)
        if (p->FightBattles(halt))
            return;
    Log(kLogDetail) << "Combat ends" << std::endl;
}

void CMageDlg::CleanUpPhase_() {
    m_phase = ETurnPhase::CombatOver;
    Log(kLogDetail) << "All combat over phase" << std::endl;
    std::vector<CPlayer*> players;
    GetPlayersInTurnOrder(players);
    for (CPlayer* p : players)
        p->RaiseEvent(ON_ALL_COMBAT_OVER);
    if (IsLeaving_())
        return;
    Log(kLogDetail) << "Collecting defunct spells" << std::endl;
    for (CPlayer* p : players)
        p->PurgeRemovedSpells();
    Log(kLogDetail) << "Collecting dead groups" << std::endl;
    for (CPlayer* p : players)
        p->PurgeDead();
    Log(kLogDetail) << "Collect ends" << std::endl;
}

void CMageDlg::StartFirstTurn() {
    NewTurn_();
    m_clocks->StartLocalClock();
    ReadyForOrders_();
}

void CMageDlg::NewTurn_() {
    ++m_turn;
    WriteKio(kLogInfo, SKioTurnCommence(m_turn));
    if (m_ui)
        m_ui->SetTurnCounter(m_turn);
    m_phase = ETurnPhase::Commence;
    m_stateFlags &= ~kKernelDrawOffered;
    if (!KS_CHECK(m_game.AnimatingGroups().empty()))
        m_game.AnimatingGroups().clear();
    std::vector<CPlayer*> players;
    GetPlayersInTurnOrder(players);
    for (CPlayer* p : players)
        p->BeginTurn();
    CommencePhase_();
    WriteKio(kLogInfo, SKioTurnSpellAnchor(m_turn));
    if (CheckScenarioSwitch_())
        StartScenarioTurn_();
    else if (!IsLeaving_()) // a scenario board that could not be read left no world to start
        StartTurn_();
}

void CMageDlg::CommencePhase_() {
    std::vector<CPlayer*> players;
    GetPlayersInTurnOrder(players);
    for (CPlayer* p : players)
        p->RaiseEvent(ON_COMMENCE_PHASE);
    GetPlayersInTurnOrder(players);
    for (CPlayer* p : players)
        p->RaiseEvent(ON_POST_COMMENCE_PHASE);
    for (CPlayer* p : players)
        p->KillExhaustedMinions();
    for (CPlayer* p : players)
        p->SpreadGroupInfections();
    if (m_ui)
        m_ui->RefreshSideBar();
}

std::string CMageDlg::PlayerPhaseLabel_(CPlayer* player, const char* word) {
    if (player == GetNeutralPlayer())
        return "Neutral";
    const char* colour = GetPlayerIndex(player) == 0 ? "Red" : "Blue";
    return std::string(player == GetPlayerByEdge(true) ? "Has-" : "Non-") + word + " (" + colour + ")";
}

void CMageDlg::StartTurn_() {
    RefillHand();
    ProduceManaAll_();
    UpdateEdge_(1);
    ProduceManaAll_();
    CheckEndOfGame_();
    if (IsLeaving_())
        return;
    m_phase = ETurnPhase::TurnFinished;
    SendGameSum();
}

void CMageDlg::ProduceManaAll_() {
    std::vector<CPlayer*> players;
    GetPlayersInTurnOrder(players);
    for (CPlayer* p : players)
        p->ProduceMana();
    if (m_ui)
        m_ui->UpdateManaDisplay();
}

void CMageDlg::UpdateEdge_(int argument) {
    ForEachFactory_([argument](CRecruitFactory* structure) { structure->OnTurn(argument); });
    CPlayer* local = GetLocalPlayer();
    CPlayer* remote = GetRemotePlayer();
    const int l = local->TakeEdgeClaim();
    const int r = remote->TakeEdgeClaim();
    if (l > r && !LocalHasEdge())
        SetEdgePlayer(local);
    else if (l < r && LocalHasEdge())
        SetEdgePlayer(remote);
}

void CMageDlg::ApplyEdgePlayer(CPlayer* player) {
    if (!player)
        player = GetPlayer(0);
    int index = GetPlayerIndex(player);
    if (index == 2) {
        Log(kLogMilestone) << "CMD::SE: Ignoring neutral player." << std::endl;
        return;
    }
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

void CMageDlg::CheckEndOfGame_() {
    CPlayer* local = GetLocalPlayer();
    CPlayer* remote = GetRemotePlayer();
    CRecruitFactory* localKeep = local ? local->GetKeep() : nullptr;
    CRecruitFactory* remoteKeep = remote ? remote->GetKeep() : nullptr;
    if (!KS_CHECK(localKeep != nullptr) || !KS_CHECK(remoteKeep != nullptr))
        return;
    auto lost = [](CRecruitFactory* keep) {
        CSquare* square = keep->GetSquare();
        CGroup* group = square ? square->GetGroup() : nullptr;
        return group && group->GetOwner() != keep->GetOwner();
    };
    const int result = (lost(localKeep) ? 1 : 0) | (lost(remoteKeep) ? 2 : 0);
    static const int messages[] = {0, kMsgDefeat, kMsgVictory, kMsgDraw};
    if (result != 0)
        SendGameResult_(messages[result]);
}

void CMageDlg::SendGameResult_(int message) {
    // One result a game: a keep that stays taken is not reported again every turn.
    if (m_gameResult != 0)
        return;
    const char* line = message == kMsgVictory   ? "Sending Victory Message"
                       : message == kMsgDefeat  ? "Sending Defeat Message"
                       : message == kMsgConcede ? "Sending Concede Message"
                                                : "Sending Draw Message";
    Log(kLogInfo) << line << std::endl;
    m_gameResult = message;
    YDStringList list;
    list.SetType(message);
    if (m_link)
        m_link->SendResult(list);
    if (IsGameOver())
        ReturnToLobby();
}

void CMageDlg::TakeGameResult_(int message) {
    Log(kLogInfo) << "CMD: the opponent's result " << message << " in turn " << m_turn << std::endl;
    if (m_opponentResult != 0)
        return;
    m_opponentResult = message;
    // A concession ends the game whatever this side saw; otherwise the results must agree.
    if (message == kMsgConcede && m_gameResult == 0)
        m_gameResult = kMsgVictory;
    if (IsGameOver())
        ReturnToLobby();
    else if (m_gameResult != 0)
        ReportOutOfSync("The opponent's result " + std::to_string(message) + " does not answer ours, " +
                        std::to_string(m_gameResult));
}

bool CMageDlg::IsGameOver() const {
    const auto answers = [](int mine, int theirs) {
        return (mine == kMsgVictory && (theirs == kMsgDefeat || theirs == kMsgConcede)) ||
               ((mine == kMsgDefeat || mine == kMsgConcede) && theirs == kMsgVictory) ||
               (mine == kMsgDraw && theirs == kMsgDraw);
    };
    return answers(m_gameResult, m_opponentResult);
}

void CMageDlg::ReadyForOrders_() {
    m_phase = ETurnPhase::Orders;
    m_minionsAtOrders = m_game.LastMinionNumber();
    m_spellsAtOrders = m_game.LastSpellNumber();
    m_groupsAtOrders = m_game.LastGroupNumber();
    m_clocks->AtTurnStart();
    WriteKio(kLogInfo, SKioTurnPlayer(m_turn));
    m_ordering = IsLiveOrders();
    m_clocks->OrdersChanged(m_ordering);
    AskOwedManaChoices_();
}
