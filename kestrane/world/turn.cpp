/*
 * Carries one turn from the players' orders to the next orders phase. Orders from either side
 * become message texts that pass through Receive, so local, computer and network orders take one
 * path. Once both sides' orders for the current turn are in, StartExecution_ rebuilds them as
 * trainees, spells and moves and posts the execution, which runs the spell, movement, combat and
 * clean-up phases and opens the next turn. Messages that arrive during execution queue in
 * m_deferred and are handled afterwards in arrival order. Two clients compute the same world
 * separately, so numbering and player order must match on both, and checksums compare the results.
 */
#include "kestrane/world/turn.h"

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
#include "kestrane/entities/set_mana.h"
#include "kestrane/entities/spell_placement.h"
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
#include "kestrane/world/board_switch_view.h"
#include "kestrane/world/checksum_exchange.h"
#include "kestrane/world/game_link.h"
#include "kestrane/world/local_cards.h"
#include "kestrane/world/magedlg.h"
#include "kestrane/world/order_batches.h"
#include "kestrane/world/scenario_loader.h"
#include "kestrane/world/squarearray.h"
#include "kestrane/world/state_digest.h"
#include "kestrane/world/turn_clocks.h"
#include "mirovane/mvdata/game_constants.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "orbhold/scard/card_messages.h"
#include "orbhold/selements/walk.h"
#include "platform/loop/event_loop.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/log_levels.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/pttext/stringlist.h"
#include "pombrel/pttext/wording.h"

namespace {

// The posted execution of a turn.
class CExecuteTarget final : public plat::MessageTarget {
public:
    // Holds a plain reference. The turn owns its target through m_target, so the target does not
    // outlive the turn it calls.
    explicit CExecuteTarget(CTurn& turn) : m_turn(turn) {}
    plat::LRESULT HandleMessage(plat::MsgId msg, plat::WPARAM, plat::LPARAM) override {
        if (msg == kMsgExecuteTurn)
            m_turn.OnExecute();
        return 0;
    }

private:
    CTurn& m_turn;
};

// The pair -1,-1 stands for no cell and passes unturned, so that the marker still reads as a
// marker on the other side.
CPoint Mirrored(CPoint cell) {
    return cell == CPoint{-1, -1} ? cell : HalfTurn(cell);
}

// Turns each cell in the message in place. A section may be null and is then skipped. A move
// carries two cells, and both must be turned or the path would start in one view and end in the
// other.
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

bool CLiveOrders::HandIn(CTurn& turn) {
    return turn.SubmitOrders();
}

bool CComputerOrders::HandIn(CTurn& turn) {
    return turn.SubmitOpponentOrders();
}

// Returns true once the message is passed on, even if Receive only queues it or TakeOrders_ later
// turns it down. The result therefore says nothing about whether the orders were accepted.
bool CMessageOrders::HandIn(CTurn& turn) {
    turn.Receive(m_message, m_fromOpponent);
    return true;
}

CTurn::CTurn(CMageDlg& kernel)
    : m_kernel(kernel), m_trainBatch(std::make_unique<CTrainBatch>(*this)),
      m_spellBatch(std::make_unique<CSpellBatch>(*this)), m_moveBatch(std::make_unique<CMoveBatch>(*this)),
      m_clocks(std::make_unique<CTurnClocks>(*this)),
      m_checksums(std::make_unique<CChecksumExchange>(*this)) {}

// Defaulted here, where the batch, clock and checksum types held by unique_ptr are complete.
CTurn::~CTurn() = default;

// Clears what belongs to one game. The turn number is left alone.
void CTurn::NewWorld() {
    m_gameResult = 0;
    m_opponentResult = 0;
    ForgetManaChoices();
}

// The owed choices hold raw pointers to squares and players, so they must not be kept once the
// world they were noted in is gone.
void CTurn::ForgetManaChoices() {
    m_owedManaChoices.clear();
    m_manaChoiceOrders.clear();
}

bool CTurn::IsLeaving_() const {
    return (m_kernel.GetStateFlags() & kKernelLeaving) != 0;
}

int CTurn::ClockMapKind() {
    return m_kernel.GetMapKind();
}

// Without a link the message is dropped, as there is no other client whose clocks need it.
void CTurn::SendClockMessage(const YDStringList& message) {
    if (m_kernel.GameLink())
        m_kernel.GameLink()->SendToOpponent(message);
}

// Turns a player's standing orders into the text form that TakeOrders_ reads back. Training is
// finalized before the sent list is read. Mana choices go only with the local player's orders,
// since m_manaChoiceOrders holds that player's answers alone.
void CTurn::WriteOrders_(CPlayer* player, int who, bool edge, YDStringList& list) {
    COrders& orders = player->GetOrders();
    orders.GetTrainingOrders().Finalize();
    const std::vector<YDCreature*>& trainees = orders.GetTrainingOrders().GetSentList();
    // In the order they are read back and carried out: training, spells, moves.
    CMsgGameOrders message(who, edge, m_number);
    static const std::vector<std::pair<CPoint, int>> kNoChoices;
    message.m_training = CTrainBatch::MakeChain(
        trainees, player->GetKeep(), player == m_kernel.GetLocalPlayer() ? m_manaChoiceOrders : kNoChoices,
        player->GetIndex());
    message.m_spells = m_spellBatch->MakeChain(orders.GetPotents());
    message.m_moves = CMoveBatch::MakeChain(orders.GetMoves());
    // The opponent's client names cells in its own view, the half turn of ours.
    if (player != m_kernel.GetLocalPlayer())
        MirrorCells(message);
    if (LogTakes(kLogInfo)) { // the line is built only for a log that takes it
        std::ostringstream line;
        line << "CO::SO(): Sending ";
        WriteCountedNoun(line, static_cast<int>(trainees.size()), "trainee") << ", ";
        WriteCountedNoun(line, orders.CountPotents(), "spell") << ", ";
        WriteCountedNoun(line, orders.CountMoves(), "move") << ".";
        Log(kLogInfo) << line.str() << std::endl;
    }
    message.Write(list);
}

// Works only in local play, where this client holds the opponent's orders too. The edge flag is
// the negation of the local one, because one of the two sides has it. No sent marker is kept here:
// a second hand-in for the same turn reaches TakeOrders_ and is dropped there, as slot 1 is
// already filled.
bool CTurn::SubmitOpponentOrders() {
    CPlayer* remote = m_kernel.GetRemotePlayer();
    if (!KS_CHECK(remote != nullptr) || m_kernel.GetPlayMode() != EPlayMode::Local)
        return false;
    // Written as the opponent's client would write them, and taken as coming from it.
    YDStringList list;
    WriteOrders_(remote, m_kernel.GetPlayerIndex(remote), !m_kernel.LocalHasEdge(), list);
    Log(kLogInfo) << "** REMOTE PLAYER SUBMITS ORDERS FOR TURN " << m_number << std::endl;
    Receive(list, true);
    return true;
}

// Sends the local orders at most once a turn and returns false if they have already gone. The same
// text goes to the opponent and into Receive, so both clients rebuild these orders from identical
// words and not from the live objects on one side.
bool CTurn::SubmitOrders() {
    CPlayer* local = m_kernel.GetLocalPlayer();
    if (!KS_CHECK(local != nullptr))
        return false;
    if (m_ordersSentFor == m_number) {
        Log(kLogFailure) << "**** GLITCH: CGA::SO(): orders for turn " << m_number << " were sent already"
                         << std::endl;
        return false;
    }
    YDStringList list;
    WriteOrders_(local, m_kernel.GetLocalPlayerIndex(), m_kernel.LocalHasEdge(), list);
    // The answers are in the message by now. Kept any longer, they would be sent again with the
    // next turn's orders.
    m_manaChoiceOrders.clear();
    Log(kLogInfo) << "** LOCAL PLAYER SUBMITS ORDERS FOR TURN " << m_number << std::endl;
    // Marked before Receive below, which may complete the pair of orders and start the execution.
    m_ordersSentFor = m_number;
    m_ordering = false;
    m_clocks->OrdersChanged(false);
    m_clocks->AtOrders(m_kernel.GetPlayMode() == EPlayMode::Local);
    if (m_kernel.GameLink())
        m_kernel.GameLink()->SendToOpponent(list);
    Receive(list, false);
    return true;
}

// Entry point for messages from both sides. Clock readings are handled at once, and everything
// else is either handled now or queued.
void CTurn::Receive(const YDStringList& message, bool fromOpponent) {
    // Clock readings come at any time and touch only the clocks, so they never wait for a turn.
    const int type = message.GetType();
    if (type == kMsgAtL || type == kMsgAtM || type == kMsgClock) {
        m_clocks->TakeClockMessage(message, fromOpponent ? kClockRemote : kClockLocal);
        return;
    }
    // A queue that is not yet empty also defers, even when nothing is executing, because handling
    // a new message at once would let it overtake older ones. For example, the opponent's orders
    // for turn 6 may arrive while turn 5 still executes here. They wait until NewTurn_ has raised
    // m_number to 6, and then pass the turn check in TakeOrders_.
    if (m_kernel.IsExecuting() || !m_deferred.empty()) {
        if (type == kMsgGameOrders && m_kernel.IsExecuting())
            Log(kLogSystem) << MsgText("ReceivedWhileExec") << std::endl;
        // The message is copied because the caller's list need not live until the queue is worked
        // off.
        m_deferred.emplace_back(std::make_unique<YDStringList>(message), fromOpponent);
        return;
    }
    Handle_(message, fromOpponent);
}

void CTurn::Handle_(const YDStringList& message, bool fromOpponent) {
    switch (message.GetType()) {
    case kMsgGameOrders:
        TakeOrders_(message, fromOpponent);
        break;
    case kMsgChecksum:
        m_checksums->Take(message, fromOpponent, m_number);
        break;
    case kMsgVictory:
    case kMsgDefeat:
    case kMsgConcede:
    case kMsgDraw:
        // A result that comes from this side is ignored here, as SendGameResult_ has already
        // recorded it in m_gameResult.
        if (fromOpponent)
            TakeGameResult_(message.GetType());
        break;
    default:
        Log(kLogMilestone) << "CMD: unexpected game message " << message.GetType() << std::endl;
        break;
    }
}

// Parses one side's orders into its slot, 0 for the local player and 1 for the opponent, and
// starts the execution when both slots are filled, whichever came first. Orders for another turn
// are reported and dropped. A second set for the same turn is dropped too, so the first one
// stands.
void CTurn::TakeOrders_(const YDStringList& message, bool fromOpponent) {
    auto orders = std::make_unique<CMsgGameOrders>();
    SStringListReader reader(message);
    orders->Read(reader);
    if (fromOpponent)
        orders->ToOpponentView();
    const int side = fromOpponent ? 1 : 0;
    if (orders->m_turn != m_number) {
        Log(kLogFailure) << "**** GLITCH: orders for turn " << orders->m_turn << " arrived in turn "
                         << m_number << std::endl;
        BadOrder("Orders for turn " + std::to_string(orders->m_turn) + " arrived in turn " +
                 std::to_string(m_number));
        return;
    }
    if (m_turnOrders[side]) {
        Log(kLogFailure) << "**** GLITCH: a second set of orders for turn " << m_number << std::endl;
        return;
    }
    if (orders->m_damaged)
        BadOrder("Damaged orders for turn " + std::to_string(m_number));
    m_turnOrders[side] = std::move(orders);
    if (m_turnOrders[0] && m_turnOrders[1])
        StartExecution_();
}

// Counts and logs the bad order, then lets the link end the game. If there is no link, or the link
// does not end it, the desync is only reported. The leading :: is needed because CTurn has a
// member of the same name, which does more than the free function.
void CTurn::BadOrder(const std::string& what) {
    ++m_badOrders;
    Log(kLogFailure) << "CMD: bad order: " << what << std::endl;
    // Orders this world cannot carry out leave the two clients out of step for good.
    if (m_kernel.GameLink() && m_kernel.GameLink()->EndOutOfStep("Broken orders: " + what))
        return;
    ::ReportOutOfSync(what);
}

// Side -1 is the local player here and in PlayerBySide. The slots of m_turnOrders count
// differently, with 0 for local and 1 for the opponent, so the two kinds of side must not be
// mixed.
CSquare* CTurn::SquareAt(CPoint cell, int side) {
    // The opponent's view is always the half turn of ours.
    return m_kernel.GetSquareAt(cell, side == -1);
}

// Null when the cell has no square as well as when the square has no group.
CGroup* CTurn::GroupAt(CPoint cell, int side) {
    CSquare* square = SquareAt(cell, side);
    return square ? square->GetGroup() : nullptr;
}

// Every value other than -1 gives the remote player.
CPlayer* CTurn::PlayerBySide(int side) {
    return side == -1 ? m_kernel.GetLocalPlayer() : m_kernel.GetRemotePlayer();
}

// Replaces both players' move chains with the rebuilt ones and flags them as in. Both players must
// exist, as neither pointer is checked.
void CTurn::SetTurnMoves(YDNode<CGroup>* local, YDNode<CGroup>* remote) {
    m_kernel.GetLocalPlayer()->SetMoveOrders(local);
    m_kernel.GetRemotePlayer()->SetMoveOrders(remote);
    m_kernel.SetStateFlags(m_kernel.GetStateFlags() | kKernelMoveOrdersIn);
}

// Swaps the potents chosen on screen for those rebuilt from the order texts. The old spells are
// first gathered under counted references, so they stay alive while their targets drop them and
// the pane removes them. Only then do the new chains replace the old ones.
void CTurn::SetTurnSpells(CSpellNode* local, CSpellNode* remote) {
    // The local potents leave their targets before they are carried out, so that each target holds what
    // the opponent's rebuild gives it: a group card offered to a group sits on every minion's potents
    // and would shut out the copies it is about to cast there.
    std::vector<TCountedRef<CSpell>> shown;
    for (CSpellNode* node = m_kernel.GetLocalPlayer()->GetOrders().GetPotents(); node;
         node = node->GetNextRaw())
        if (node->GetSpell())
            shown.emplace_back(node->GetSpell());
    for (const TCountedRef<CSpell>& spell : shown)
        if (CSpellTarget* target = GetSpellTarget(spell.Get())) {
            target->ClearSpells();
            if (m_kernel.GetUI())
                m_kernel.GetUI()->RemoveSpellFromPane(target, spell.Get());
        }
    m_kernel.GetLocalPlayer()->GetOrders().SetPotents(local);
    m_kernel.GetRemotePlayer()->GetOrders().SetPotents(remote);
    m_kernel.SetStateFlags(m_kernel.GetStateFlags() | kKernelSpellOrdersIn);
}

// Finds the local player's potent by the id of its own reference. Gives null when there is no
// local player or no potent has that id.
CSpell* CTurn::OwnPotent(uint32_t refId) {
    CPlayer* local = m_kernel.GetLocalPlayer();
    for (CSpellNode* node = local ? local->GetOrders().GetPotents() : nullptr; node;
         node = node->GetNextRaw())
        if (CSpell* spell = node->GetSpell(); spell && spell->GetSelfRef().id == refId)
            return spell;
    return nullptr;
}

// Gives this turn's recruits, new groups and new spells the same numbers on both clients. Say the
// orders phase began at minion 40 and group 12, red sent two recruits who share a new group, and
// blue sent one into group 5. The recruits become 41, 42 and 43, the shared group becomes 13,
// group 5 keeps its number, and the counters end at 43 and 13.
void CTurn::NumberTrainees_(const std::vector<YDCreature*>& red, const std::vector<YDCreature*>& blue) {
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
            // Only groups made since the orders phase began are renumbered. A new number still
            // lies above that mark, so the renumbered list is what keeps a second recruit of the
            // same group from drawing another number for it.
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
                // With the mark at 100, a spell numbered 104 becomes 101, while a copy numbered 37
                // keeps 37. Both enter the fresh list, since both must move to the end of their
                // controller's list.
                if (s->GetIndex() > m_spellsAtOrders)
                    s->SetIndex(++spell);
                fresh.push_back(s);
            }
    };
    // Spells on the new groups take their numbers first, then those on the recruits. Changing the
    // order of these two passes on one client alone would give the same spell different numbers on
    // the two sides.
    for (CGroup* home : renumbered)
        renumberSpells(home);
    for (const std::vector<YDCreature*>* list : {&red, &blue})
        for (YDCreature* recruit : *list)
            renumberSpells(recruit);
    // Their places in the players' lists came in the same local order too (a spell already on the group
    // spreads onto a recruit when it joins, earlier on the side that trained it): every spell on a recruit
    // or its new group came this turn, and they go last, in this order, behind everything else.
    for (int index = 0; index < 2; ++index) {
        CPlayer* player = m_kernel.GetPlayer(index);
        if (!player)
            continue;
        // Filtered by controller and not by the recruit's owner, because a spell on a recruit sits
        // in the list of the player who controls it.
        std::vector<CSpell*> own;
        for (CSpell* s : fresh)
            if (s->GetController() == player)
                own.push_back(s);
        player->MoveSpellsToEnd(own);
    }
    // The counters are set last, to the final numbers handed out, so whatever is created next
    // continues from the same value on both clients.
    m_kernel.Game().SetLastMinionNumber(minion);
    m_kernel.Game().SetLastGroupNumber(group);
    m_kernel.Game().SetLastSpellNumber(spell);
}

// Runs once both slots of m_turnOrders are filled. The trainees are renumbered before spells and
// moves are rebuilt, so those batches work with the final numbers. The phases themselves do not
// run here: they are posted, so Receive and its callers finish first.
void CTurn::StartExecution_() {
    WriteKio(kLogInfo, SKioTurnOrders(m_number));
    const CMsgGameOrders& local = *m_turnOrders[0];
    const CMsgGameOrders& remote = *m_turnOrders[1];
    // Both players' orders are rebuilt from their texts: training, then spells, then moves.
    m_trainBatch->Execute(local.m_training.get(), remote.m_training.get());
    const std::vector<YDCreature*>& localTrainees =
        m_kernel.GetLocalPlayer()->GetTrainingOrders().GetSentList();
    // Red's recruits come first on both clients, whichever side is local. Passing local before
    // remote would give each client its own numbering.
    if (m_kernel.IsLocalRed())
        NumberTrainees_(localTrainees, m_trainBatch->Trained());
    else
        NumberTrainees_(m_trainBatch->Trained(), localTrainees);
    // The local player's cards cast this turn leave the hand; the potent list holds them now.
    m_kernel.Cards().TakePotentsFromHand();
    m_spellBatch->Execute(local.m_spells.get(), remote.m_spells.get());
    m_moveBatch->Execute(local.m_moves.get(), remote.m_moves.get());
    // Released only after all three batches have run, because local and remote above refer into
    // these slots.
    m_turnOrders[0].reset();
    m_turnOrders[1].reset();
    if (!m_target)
        m_target = std::make_unique<CExecuteTarget>(*this);
    plat::TheEventLoop().Post(m_target.get(), kMsgExecuteTurn);
}

// Runs the posted turn and then works off the queue. A posted message that finds the kernel no
// longer executing does nothing.
void CTurn::OnExecute() {
    if (!m_kernel.IsExecuting())
        return;
    Execute_();
    m_kernel.SetStateFlags(m_kernel.GetStateFlags() & ~kKernelExecuting);
    if (IsLeaving_())
        m_kernel.ReturnToLobby();
    // What arrived meanwhile is handled now, in the order it came.
    while (!m_deferred.empty() && !m_kernel.IsExecuting()) {
        // The entry leaves the queue before it is handled, since handling may add to the queue or
        // start the next execution. In the latter case the loop stops and the remaining messages
        // wait for the next round.
        auto [message, fromOpponent] = std::move(m_deferred.front());
        m_deferred.pop_front();
        Handle_(*message, fromOpponent);
    }
}

// Visits each square that has a structure. Without a board it does nothing.
void CTurn::ForEachFactory_(const std::function<void(CRecruitFactory*)>& visit) {
    if (!m_kernel.GetBoard())
        return;
    for (SBoardCursor cursor(&m_kernel); cursor.Next();)
        if (CSquare* square = *cursor)
            if (CRecruitFactory* structure = square->GetStructure())
                visit(structure);
}

// The phases in their fixed order. An event or a phase may take the kernel out of the game, so the
// flag is tested after each of the four phases and the later ones are skipped once it is set.
void CTurn::Execute_() {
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

// Players cast in turn order, and each player's potents are carried out in list order.
void CTurn::SpellPhase_() {
    std::vector<CPlayer*> players;
    m_kernel.GetPlayersInTurnOrder(players);
    for (CPlayer* p : players)
        p->RaiseEvent(ON_PRE_SPELL_PHASE);
    if (IsLeaving_())
        return;
    m_phase = ETurnPhase::Spells;
    m_kernel.Cards().DiscardChosenCard();
    // Asked for again after the events, so that a change they make to the turn order counts for
    // the casting.
    m_kernel.GetPlayersInTurnOrder(players);
    for (CPlayer* p : players) {
        COrders& orders = p->GetOrders();
        // The potents are copied out under counted references before the first is cast. A spell
        // may change the node chain or drop another spell, and walking the live chain would then
        // follow nodes that are gone.
        std::vector<TCountedRef<CSpell>> spells;
        for (CSpellNode* node = orders.GetPotents(); node; node = node->GetNextRaw())
            if (node->GetSpell())
                spells.emplace_back(node->GetSpell());
        for (const TCountedRef<CSpell>& spell : spells)
            m_kernel.ExecuteSpell(spell.Get(), 0, nullptr);
        orders.SetPotents(nullptr);
    }
    m_kernel.GetPlayersInTurnOrder(players);
    for (CPlayer* p : players)
        p->UpdateGroupControllers();
}

// All players finish their moves before the first post-move is planned. A plan or an execution
// that returns true ends the phase at once, and then neither the infections spread nor the move
// orders are cleared.
void CTurn::MovementPhase_() {
    m_phase = ETurnPhase::Movement;
    Log(kLogDetail) << "Before movement phase" << std::endl;
    std::vector<CPlayer*> players;
    m_kernel.GetPlayersInTurnOrder(players);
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

// Every player's spells are asked before the answer is judged, even after one has refused. A
// refusal skips only the battles: Execute_ still goes on to the clean-up and the next turn.
void CTurn::CombatPhase_() {
    m_phase = ETurnPhase::Combat;
    Log(kLogDetail) << "Before combat phase" << std::endl;
    std::vector<CPlayer*> players;
    m_kernel.GetPlayersInTurnOrder(players);
    // A spell may call the battles off: the players' answers combine as walk results do.
    int answer = kWalkNeutral;
    for (CPlayer* p : players)
        CombineWalkInto(answer, p->RaiseEvent(ON_PRE_COMBAT_PHASE));
    const CPlayer::Halt halt = [this] { return IsLeaving_(); };
    if (WalkRefuses(answer) || halt())
        return;
    Log(kLogDetail) << "Combat phase" << std::endl;
    m_kernel.GetPlayersInTurnOrder(players);
    for (CPlayer* p : players)
        if (p->FightBattles(halt))
            return;
    Log(kLogDetail) << "Combat ends" << std::endl;
}

// Removed spells are purged for all players before the dead are purged for any of them.
void CTurn::CleanUpPhase_() {
    m_phase = ETurnPhase::CombatOver;
    Log(kLogDetail) << "All combat over phase" << std::endl;
    std::vector<CPlayer*> players;
    m_kernel.GetPlayersInTurnOrder(players);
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

// Opens a game's first turn. No orders precede it, so no phase is executed, and the local clock
// starts between the new turn and the orders phase.
void CTurn::StartFirst() {
    NewTurn_();
    m_clocks->StartLocalClock();
    ReadyForOrders_();
}

// Raises the turn number and runs the commence events. A scenario may then replace the whole
// board, and the turn starts in one of two ways to match.
void CTurn::NewTurn_() {
    ++m_number;
    WriteKio(kLogInfo, SKioTurnCommence(m_number));
    if (m_kernel.GetUI())
        m_kernel.GetUI()->SetTurnCounter(m_number);
    m_phase = ETurnPhase::Commence;
    m_kernel.SetStateFlags(m_kernel.GetStateFlags() & ~kKernelDrawOffered);
    // Groups still listed as animating at this point are dropped after the check fails, so they do
    // not carry over into the new turn.
    if (!KS_CHECK(m_kernel.Game().AnimatingGroups().empty()))
        m_kernel.Game().AnimatingGroups().clear();
    std::vector<CPlayer*> players;
    m_kernel.GetPlayersInTurnOrder(players);
    for (CPlayer* p : players)
        p->BeginTurn();
    CommencePhase_();
    WriteKio(kLogInfo, SKioTurnSpellAnchor(m_number));
    if (CheckScenarioSwitch_())
        StartScenarioTurn_();
    else if (!IsLeaving_()) // a scenario board that could not be read left no world to start
        StartTurn_();
}

// Both commence events reach all players before exhausted minions are killed, and the infections
// spread after that. The turn order is read again between the two events, as the first may have
// changed it.
void CTurn::CommencePhase_() {
    std::vector<CPlayer*> players;
    m_kernel.GetPlayersInTurnOrder(players);
    for (CPlayer* p : players)
        p->RaiseEvent(ON_COMMENCE_PHASE);
    m_kernel.GetPlayersInTurnOrder(players);
    for (CPlayer* p : players)
        p->RaiseEvent(ON_POST_COMMENCE_PHASE);
    for (CPlayer* p : players)
        p->KillExhaustedMinions();
    for (CPlayer* p : players)
        p->SpreadGroupInfections();
    if (m_kernel.GetUI())
        m_kernel.GetUI()->RefreshSideBar();
}

// Builds a log label. Red with the edge and the word "Init" gives "Has-Init (Red)", and blue
// without it gives "Non-Init (Blue)". The neutral player has neither edge nor colour, so it gets
// the bare "Neutral".
std::string CTurn::PlayerPhaseLabel_(CPlayer* player, const char* word) {
    if (player == m_kernel.GetNeutralPlayer())
        return "Neutral";
    const char* colour = m_kernel.GetPlayerIndex(player) == 0 ? "Red" : "Blue";
    return std::string(player == m_kernel.GetPlayerByEdge(true) ? "Has-" : "Non-") + word + " (" + colour +
           ")";
}

// Mana is produced both before and after the edge is settled, so the second round already follows
// the new turn order. The checksum goes last, over the finished state.
void CTurn::StartTurn_() {
    m_kernel.Cards().Refill();
    ProduceManaAll_();
    UpdateEdge_(1);
    ProduceManaAll_();
    CheckEndOfGame_();
    if (IsLeaving_())
        return;
    m_phase = ETurnPhase::TurnFinished;
    SendGameSum();
}

void CTurn::ProduceManaAll_() {
    std::vector<CPlayer*> players;
    m_kernel.GetPlayersInTurnOrder(players);
    for (CPlayer* p : players)
        p->ProduceMana();
    if (m_kernel.GetUI())
        m_kernel.GetUI()->UpdateManaDisplay();
}

// Takes both players' claims before comparing them, so each is consumed whatever the outcome. The
// higher claim wins the edge: 2 against 1 moves it to the first player unless that player has it
// already. Equal claims leave it where it is.
void CTurn::UpdateEdge_(int argument) {
    ForEachFactory_([argument](CRecruitFactory* structure) { structure->OnTurn(argument); });
    CPlayer* local = m_kernel.GetLocalPlayer();
    CPlayer* remote = m_kernel.GetRemotePlayer();
    const int l = local->TakeEdgeClaim();
    const int r = remote->TakeEdgeClaim();
    if (l > r && !m_kernel.LocalHasEdge())
        m_kernel.SetEdgePlayer(local);
    else if (l < r && m_kernel.LocalHasEdge())
        m_kernel.SetEdgePlayer(remote);
}

// A keep is lost when a group of another owner stands on its square. An empty square, or the
// owner's own group, leaves it held.
void CTurn::CheckEndOfGame_() {
    CPlayer* local = m_kernel.GetLocalPlayer();
    CPlayer* remote = m_kernel.GetRemotePlayer();
    CRecruitFactory* localKeep = local ? local->GetKeep() : nullptr;
    CRecruitFactory* remoteKeep = remote ? remote->GetKeep() : nullptr;
    if (!KS_CHECK(localKeep != nullptr) || !KS_CHECK(remoteKeep != nullptr))
        return;
    auto lost = [](CRecruitFactory* keep) {
        CSquare* square = keep->GetSquare();
        CGroup* group = square ? square->GetGroup() : nullptr;
        return group && group->GetOwner() != keep->GetOwner();
    };
    // Bit 1 marks the local keep as lost and bit 2 the remote one, and the sum indexes the table:
    // 1 is a defeat, 2 a victory, and 3, both keeps lost, a draw. The order of the table depends
    // on these bits.
    const int result = (lost(localKeep) ? 1 : 0) | (lost(remoteKeep) ? 2 : 0);
    static const int messages[] = {0, kMsgDefeat, kMsgVictory, kMsgDraw};
    if (result != 0)
        SendGameResult_(messages[result]);
}

// Records this side's result and sends it over the link. The game closes here only if the
// opponent's matching result came first. Otherwise TakeGameResult_ closes it when that arrives.
void CTurn::SendGameResult_(int message) {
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
    if (m_kernel.GameLink())
        m_kernel.GameLink()->SendResult(list);
    if (IsGameOver())
        m_kernel.ReturnToLobby();
}

// Only the opponent's first result counts. If this side has none yet, the result is just kept: a
// defeat stored now ends the game once our own victory is recorded. If ours is already set and
// does not match, the clients disagree about the world and a desync is reported.
void CTurn::TakeGameResult_(int message) {
    Log(kLogInfo) << "CMD: the opponent's result " << message << " in turn " << m_number << std::endl;
    if (m_opponentResult != 0)
        return;
    m_opponentResult = message;
    // A concession ends the game whatever this side saw; otherwise the results must agree.
    if (message == kMsgConcede && m_gameResult == 0)
        m_gameResult = kMsgVictory;
    if (IsGameOver())
        m_kernel.ReturnToLobby();
    else if (m_gameResult != 0)
        ::ReportOutOfSync("The opponent's result " + std::to_string(message) + " does not answer ours, " +
                          std::to_string(m_gameResult));
}

// True only when the two results answer each other: victory with defeat or concession, or draw
// with draw. A result not yet given is 0 and matches nothing.
bool CTurn::IsGameOver() const {
    const auto answers = [](int mine, int theirs) {
        return (mine == kMsgVictory && (theirs == kMsgDefeat || theirs == kMsgConcede)) ||
               ((mine == kMsgDefeat || mine == kMsgConcede) && theirs == kMsgVictory) ||
               (mine == kMsgDraw && theirs == kMsgDraw);
    };
    return answers(m_gameResult, m_opponentResult);
}

// The three counters noted here are the marks that NumberTrainees_ counts from, so they must be
// read before any order can create a recruit. The question about mana kinds comes last, when
// ordering and clocks are already set.
void CTurn::ReadyForOrders_() {
    m_phase = ETurnPhase::Orders;
    m_minionsAtOrders = m_kernel.Game().LastMinionNumber();
    m_spellsAtOrders = m_kernel.Game().LastSpellNumber();
    m_groupsAtOrders = m_kernel.Game().LastGroupNumber();
    m_clocks->AtTurnStart();
    WriteKio(kLogInfo, SKioTurnPlayer(m_number));
    m_ordering = m_kernel.IsLiveOrders();
    m_clocks->OrdersChanged(m_ordering);
    AskOwedManaChoices_();
}

void CTurn::SetupClocks(const MV::BChallengeClock* clock) {
    CPlayer* local = m_kernel.GetLocalPlayer();
    CPlayer* remote = m_kernel.GetRemotePlayer();
    m_clocks->SetupClocks(m_kernel.IsLiveOrders(), m_kernel.IsLocalRed(),
                          remote ? remote->GetName() : std::string(),
                          local ? local->GetName() : std::string(), clock);
}

// Ordering closes before the busy check, so a call during execution changes the ordering state and
// the clocks but sends no orders.
void CTurn::EndTurn() {
    if (IsLeaving_())
        return;
    m_ordering = false;
    m_clocks->OrdersChanged(false);
    if (m_kernel.IsExecuting()) {
        Log(kLogDetail) << "SOI_: busy executing." << std::endl;
        return;
    }
    SubmitOrders();
}

// Online, the opponent has to learn of the concession, so it goes out as a result. In other modes
// the game is simply left.
void CTurn::ConcedeOrLeave() {
    if (m_kernel.GetPlayMode() == EPlayMode::Online)
        SendGameResult_(kMsgConcede);
    else
        m_kernel.ReturnToLobby();
}

// Online this records a draw, and the game ends only when the opponent's result is a draw as well.
void CTurn::DrawOrLeave() {
    if (m_kernel.GetPlayMode() == EPlayMode::Online)
        SendGameResult_(kMsgDraw);
    else
        m_kernel.ReturnToLobby();
}

// The mana choices of new owners: a change of owner notes the choice on both clients, the owner's own client
// asks it as the next orders phase begins, and the answer goes with the owner's orders (order_batches.cpp
// applies it on both clients when the orders are carried out).

void CTurn::OweManaChoice(CSquare* square, CPlayer* player) {
    // A structure given its owner while the world is set up was made with its kind: only a change of owner
    // in play owes a choice.
    if (!square || !player || m_number == 0)
        return;
    // One choice a square: a later change of owner replaces the one still owed.
    for (SOwedManaChoice_& owed : m_owedManaChoices)
        if (owed.square == square) {
            // The asked mark starts again at false, so the new owner is asked even if the previous
            // one already was.
            owed = {square, player, false};
            return;
        }
    m_owedManaChoices.push_back({square, player, false});
}

bool CTurn::IsManaChoiceOwed(const CSquare* square, const CPlayer* player) {
    return std::any_of(m_owedManaChoices.begin(), m_owedManaChoices.end(), [&](const SOwedManaChoice_& owed) {
        return owed.square == square && owed.player == player;
    });
}

// Removes the debt on this square whoever owes it.
void CTurn::SettleManaChoice(const CSquare* square) {
    std::erase_if(m_owedManaChoices,
                  [square](const SOwedManaChoice_& owed) { return owed.square == square; });
}

// Lists the squares where the local player still has to choose: the debt is the player's, no
// answer is waiting to be sent, and the player is still the one who chooses there. It returns a
// separate list, so callers may change the debts while going through it.
std::vector<CSquare*> CTurn::OwedManaChoices() {
    std::vector<CSquare*> squares;
    CPlayer* local = m_kernel.GetLocalPlayer();
    for (const SOwedManaChoice_& owed : m_owedManaChoices) {
        auto* square = const_cast<CSquare*>(owed.square);
        const bool ordered =
            std::any_of(m_manaChoiceOrders.begin(), m_manaChoiceOrders.end(),
                        [square](const auto& order) { return order.first == square->GetPos(); });
        if (local && owed.player == local && !ordered && GetManaChooserAt(square) == local)
            squares.push_back(square);
    }
    return squares;
}

// Notes the answer to go out with the next orders. The debt itself stays until SettleManaChoice,
// so the player may change the answer: a second one for the same cell overwrites the first and no
// second order is added. An invalid kind, or a square that owes this player nothing, is refused.
bool CTurn::OrderManaChoice(CSquare* square, int manaKind) {
    CPlayer* local = m_kernel.GetLocalPlayer();
    if (!square || !local || !IsChosenManaKind(manaKind) || !IsManaChoiceOwed(square, local) ||
        GetManaChooserAt(square) != local) {
        Log(kLogMilestone) << "CMD: mana choice " << manaKind << " refused" << std::endl;
        return false;
    }
    const CPoint cell = square->GetPos();
    for (auto& order : m_manaChoiceOrders)
        if (order.first == cell) {
            order.second = manaKind;
            return true;
        }
    m_manaChoiceOrders.emplace_back(cell, manaKind);
    return true;
}

void CTurn::AskOwedManaChoices_() {
    if (!m_ordering || !m_kernel.GetUI())
        return;
    CPlayer* local = m_kernel.GetLocalPlayer();
    for (CSquare* square : OwedManaChoices()) {
        // Looked up anew for each square, because the question below may change the list of debts.
        // For the same reason the iterator is not used after asking.
        auto owed = std::find_if(m_owedManaChoices.begin(), m_owedManaChoices.end(),
                                 [square](const SOwedManaChoice_& o) { return o.square == square; });
        if (owed == m_owedManaChoices.end() || owed->asked || owed->player != local)
            continue;
        // Set before the question opens, so nothing that happens while it is open asks again. If
        // no valid kind comes back, the choice stays owed but is not asked a second time, and
        // OrderManaChoice can still take it.
        owed->asked = true;
        Log(kLogInfo) << "{ // CMD: mana kind asked at " << square->GetLocalViewPos().x << ","
                      << square->GetLocalViewPos().y << std::endl;
        const int manaKind = m_kernel.GetUI()->AskManaKind(square, 1);
        Log(kLogInfo) << "} // CMD: mana kind asked: " << manaKind << std::endl;
        if (IsChosenManaKind(manaKind))
            OrderManaChoice(square, manaKind);
    }
}

// Our own checksum goes through Receive like the opponent's, so during an execution it queues with
// the other messages.
void CTurn::SendChecksumText(int component, const std::string& text) {
    YDStringList list;
    WriteChecksumMsg(list, {component, text});
    if (m_kernel.GameLink())
        m_kernel.GameLink()->SendToOpponent(list);
    Receive(list, false);
}

void CTurn::ShowChecksumError(const std::string& text) {
    if (m_kernel.GetUI())
        m_kernel.GetUI()->ShowMessage("Checksum Error", text, -1, 0);
}

// Decides whether a desync has lasted. One reported in turn 6 and again in turn 7 lasts, and so
// does a second report within turn 6, while turns 6 and 9 count as separate. A lasting one asks
// the link to end the game; the others, or one the link does not end, are only reported.
void CTurn::ReportOutOfSync(const std::string& cause) {
    // A desync reported again the next turn lasts: the game cannot go on in step.
    const int turn = m_number;
    const bool lasting = m_outOfSyncTurn > 0 && turn - m_outOfSyncTurn <= 1;
    m_outOfSyncTurn = turn;
    if (lasting && m_kernel.GameLink() &&
        m_kernel.GameLink()->EndOutOfStep("Out of sync in turn " + std::to_string(turn) + " again" +
                                          (cause.empty() ? std::string() : ": " + cause)))
        return;
    ::ReportOutOfSync(cause);
}

void CTurn::ChecksumDone() {
    if (m_kernel.GetUI() && IsOptionsOptionSet("Fanfare", true))
        m_kernel.GetUI()->PlayGameSound(8);
}

// Skipped in local play, where there is no second client to compare with, and when orders are not
// given live.
void CTurn::SendGameSum() {
    if (!m_kernel.IsLiveOrders() || m_kernel.GetPlayMode() == EPlayMode::Local)
        return;
    auto sum = std::make_unique<SGameSum_>(m_kernel.IsLocalRed());
    SumBoard(*sum, m_kernel.GetBoard(), m_kernel.IsLocalRed());
    // The full digest goes only to this client's log, where the other client's log can be laid beside it.
    LogStateDigest(m_kernel);
    m_checksums->Send(m_number, std::move(sum));
}

// Starts play on a scenario board without passing through NewTurn_, so the turn number does not
// rise.
void CTurn::BeginScenario() {
    StartScenarioTurn_();
    if (!IsLeaving_())
        ReadyForOrders_();
}

// Returns true only when a new board is loaded. False covers two cases: no known scenario was
// named and the old world stands, or loading failed after the old world was already torn down. The
// caller has to test IsLeaving_ to tell them apart.
bool CTurn::CheckScenarioSwitch_() {
    std::string path = m_kernel.AskScenarioString();
    if (path.empty() || !FindTrainerScenario(path))
        return false;
    Log(kLogInfo) << "CMD: next board " << path << std::endl;
    auto* view = dynamic_cast<IBoardSwitchView*>(m_kernel.GetUI());
    if (view)
        view->BoardReplacing();
    m_kernel.Reset();
    m_kernel.CreateWorld();
    if (!m_kernel.ScenarioLoader() || !m_kernel.ScenarioLoader()->LoadScenarioArchive(path)) {
        m_kernel.ReturnToLobby();
        return false;
    }
    // The new board starts with no edge holder, and UpdateEdge_ in StartScenarioTurn_ settles the
    // claims made on it.
    m_kernel.SetEdgePlayer(nullptr);
    if (view)
        view->BoardReplaced();
    return true;
}

// The counterpart of StartTurn_ for a fresh board. BeginTurn runs here because the call in
// NewTurn_ reached the players before the world was replaced. The scenario's spell is cast before
// the checksum is sent, so its effects are part of the sum.
void CTurn::StartScenarioTurn_() {
    std::vector<CPlayer*> players;
    m_kernel.GetPlayersInTurnOrder(players);
    for (CPlayer* p : players)
        p->BeginTurn();
    m_kernel.Cards().Refill();
    ProduceManaAll_();
    UpdateEdge_(0);
    ProduceManaAll_();
    CheckEndOfGame_();
    if (IsLeaving_())
        return;
    ScenarioCommence_();
    m_phase = ETurnPhase::TurnFinished;
    SendGameSum();
}

// The scenario's rules come as a spell that belongs to the neutral player and is cast without a
// target. With no board, a negative id or no spell made for the id, nothing is cast.
void CTurn::ScenarioCommence_() {
    const int id = m_kernel.GetBoard() ? m_kernel.GetBoard()->GetScenarioId() : -1;
    if (id < 0)
        return;
    if (CSpell* scenario = MakeHelper(id, m_kernel.GetNeutralPlayer()))
        CastSpell(scenario, nullptr, 0);
}
