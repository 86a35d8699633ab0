// The player's part of the turn's movement and combat passes: they ask the world's turn rules and the
// board's neighbourhoods, so they are defined here, above the entities that declare them.
#include <algorithm>
#include <vector>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/orders.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/entities/target_ref.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/world/board_neighbor.h"
#include "kestrane/world/move_words.h"
#include "kestrane/world/turn_rules.h"
#include "pombrel/ptlog/logstream.h"

namespace {

ITurnRules* TurnRulesOf(CGameContext& game) {
    return dynamic_cast<ITurnRules*>(game.Arrivals());
}

const char* const kStepNames[] = {"empty",   "alone",   "joined",    "leaped",         "removed",
                                  "pending", "bounced", "slid away", "leaped and slid"};

// Passes of arrivals on one square never need more than a few; past this they are a loop.
constexpr int kMaxMovePasses = 32;

std::vector<CGroup*> MoveList(COrders& orders) {
    std::vector<CGroup*> groups;
    for (YDNode<CGroup>* n = orders.GetMoves(); n; n = n->GetNext())
        if (n->GetValue())
            groups.push_back(n->GetValue());
    return groups;
}

} // namespace

bool CPlayer::PlanMoves(const Halt& halt) {
    Log(kLogDetail) << "CPl::EM_O1()" << std::endl;
    ITurnRules* rules = TurnRulesOf(m_game);
    for (CGroup* group : SnapshotGroups())
        if (group->IsBot() && rules && rules->PlanBotMove(group))
            AddMoveOrder(group);
    return StartOrderedMoves_(halt, true);
}

bool CPlayer::PlanPostMoves(const Halt& halt) {
    Log(kLogDetail) << "CPl::EM_O2()" << std::endl;
    for (CGroup* group : SnapshotGroups()) {
        if (!group->GetSquare())
            continue;
        group->CancelMove();
        if (group->WantsToMoveAgain())
            AddMoveOrder(group);
    }
    return StartOrderedMoves_(halt, false);
}

void CPlayer::MarkOrderedMove_(CGroup* group) {
    if (group->IsBot() || !group->GetSquare() || !GroupHasLivingMinion(group))
        return;
    CGroupMove* move = group->PeekGroupMove();
    // A spell of the turn took the move back, or moved the group away from where it was ordered.
    if (!move || move->IsStationary())
        TellMoveNotMade(group, nullptr, "a spell took its move back");
    else if (move->GetFromSquare() != group->GetSquare())
        TellMoveNotMade(group, move->GetToSquare(), "a spell moved it away first");
    else
        move->SetOrdered();
}

bool CPlayer::StartOrderedMoves_(const Halt& halt, bool ordered) {
    for (CGroup* group : MoveList(*m_orders)) {
        if (ordered)
            MarkOrderedMove_(group);
        group->UpdateMoveDelta();
        if (halt && halt())
            return true;
    }
    return false;
}

bool CPlayer::ExecuteMoves(const Halt& halt) {
    Log(kLogDetail) << "{ // CPl::EM_U()" << std::endl;
    std::vector<CGroup*> pending = MoveList(*m_orders);
    for (int pass = 0; !pending.empty(); ++pass) {
        if (!KS_CHECK(pass < kMaxMovePasses))
            break;
        Log(kLogDetail) << pending.size() << ":" << std::endl;
        std::vector<CGroup*> again;
        for (CGroup* group : pending) {
            CSquare* square = group->GetSquare();
            CGroup* slid = nullptr;
            const int result = square ? square->ResolveArrivals(&slid) : 0;
            Log(kLogDetail) << "  " << Printed(square) << ": " << Printed(group) << ": " << kStepNames[result]
                            << "." << std::endl;
            if (result >= 5)
                again.push_back(group);
            // A group made to leap, and slid on over ice, settles where it stopped, or it would stay there
            // beside a group of its own player: another player's group, and this player's own too, whose
            // square was settled by its leap.
            if (slid && std::find(again.begin(), again.end(), slid) == again.end())
                again.push_back(slid);
            if (halt && halt())
                return true;
        }
        pending = std::move(again);
    }
    Log(kLogDetail) << "} // CPl::EM_U()" << std::endl;
    return false;
}

bool CPlayer::FightBattles(const Halt& halt) {
    for (CGroup* group : SnapshotGroups())
        if (OwnsGroup(group) && GroupHasLivingMinion(group) && FightBattlesOf(group, halt))
            return true;
    return false;
}

bool CPlayer::FightBattlesOf(CGroup* group, const Halt& halt) {
    if (!KS_CHECK(group->GetController() == this))
        return false;
    ITurnRules* rules = TurnRulesOf(m_game);
    CSquare* home = group->GetSquare();
    if (!rules || !home)
        return false;
    YDNode<CSquare> adjacent;
    AddAdjacentSquares(home, &adjacent);
    std::vector<CSquare*> squares;
    for (YDNode<CSquare>* n = &adjacent; n; n = n->GetNext())
        if (n->GetValue())
            squares.push_back(n->GetValue());
    for (CSquare* square : squares) {
        CGroup* enemy = square->GetGroup();
        if (enemy && rules->HostileAndOrdered(group, enemy)) {
            Log(kLogInfo) << "Battle: " << Printed(group) << " vs. " << Printed(enemy) << std::endl;
            rules->FightBattle(group, enemy);
            if (halt && halt())
                return true;
        }
        // Whoever stands on the square now fights on; nobody left ends it.
        group = home->GetGroup();
        if (!group)
            break;
    }
    return false;
}
