// The battle's round loop, its order of attackers, its events and its trace.
#include "kestrane/services/battle.h"

#include <algorithm>
#include <cstdio>
#include <iomanip>
#include <sstream>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/group_iter.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/groups_facade.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/services/combat_victims.h"
#include "kestrane/spells/_base/game_assert.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/world/group_animation.h"
#include "pombrel/ptlog/logstream.h"

namespace {

// Fights a battle between two groups in rounds, one attack at a time, and writes its state to the
// detail log. Begin raises the opening events and then either ends the battle or enters Run, which
// alternates Continue_ and NextAttack_ until a side is wiped out, a spell or peace ends it, or ten
// rounds are over. The current attacker is the shared cursor: null means the round is used up and
// the next must start. Since progress lives in members, Run can return to wait for a timer and be
// called again. End_ closes the battle once and marks it finished.
constexpr int kLastRound = 10;

bool CanAttack(const YDCreature* minion) {
    return minion->IsAlive() && minion->GetAttacksLeft() > 0;
}

int SideIndexOf(const std::vector<YDCreature*>& side, const YDCreature* minion) {
    const auto it = std::find(side.begin(), side.end(), minion);
    return it == side.end() ? -1 : static_cast<int>(it - side.begin());
}

} // namespace

// The order key decides the sides, not the order of the arguments: with keys 7 and 3 the groups
// change places. Side 0 attacks first, so this affects the outcome. Equal keys keep the order
// given, and either group may be null.
CBattle::CBattle(IBattle* host, CGroup* first, CGroup* second) : m_host(host) {
    if (GroupOrderKey(second) < GroupOrderKey(first))
        std::swap(first, second);
    m_groups[0] = first;
    m_groups[1] = second;
    for (int s = 0; s < 2; ++s) {
        // The squares are kept because a group can be replaced during the battle; RaiseSides_
        // finds the current groups through them.
        m_squares[s] = m_groups[s] ? m_groups[s]->GetSquare() : nullptr;
        m_sides[s] = GroupMinionVector(m_groups[s]);
    }
}

// Returns a vector of its own, so a loop over it is not disturbed when an event changes the
// group's membership.
std::vector<YDCreature*> CBattle::LivingOfSide_(int side) const {
    return GroupMinionVector(m_groups[side]);
}

void CBattle::SetRound_(int round) {
    m_round = round;
    if (CGameContext* game = m_groups[0] ? m_groups[0]->Game() : nullptr)
        game->SetCombatRound(round);
}

void CBattle::Begin() {
    m_state = kBegun;
    for (CSquare* square : m_squares)
        if (square)
            square->Repaint(2);
    for (int s = 0; s < 2; ++s)
        for (YDCreature* m : LivingOfSide_(s))
            ResetMinionForBattle(m);
    for (CGroup* group : m_groups)
        if (group)
            group->RaiseEventWithGroups(ON_CREATE_BATTLE, m_groups[0], m_groups[1]);
    RaiseSides_(ON_BEGIN_COMBAT);
    if (m_host)
        m_host->RepaintBattle();
    // The opening events may already have ended the battle; then no round is started and only the
    // closing steps run.
    if (m_state == kEnding)
        End_();
    else
        Run();
}

int CBattle::RaiseSides_(int event) {
    for (CGroup* group : m_groups) {
        if (!group)
            continue;
        // An answer below 5 ends the battle: 4 ends it, 5 lets it go on. Both sides are asked even
        // when the first has ended it, so the second side's event is still raised.
        int answer = 5;
        if (event == ON_BEGIN_COMBAT)
            answer = group->RaiseEvent(ON_BEGIN_COMBAT);
        else if (event == ON_NEW_COMBAT_ROUND)
            answer = group->BeginCombatRound(m_round);
        else
            KS_FAIL("a battle asks its sides only to begin the combat or a round");
        if (answer < 5)
            m_state = kEnding;
    }
    // Spells may have replaced or merged a side's group meanwhile: follow the squares.
    for (int s = 0; s < 2; ++s)
        m_groups[s] = m_squares[s] ? m_squares[s]->GetGroup() : nullptr;
    if (!GroupHasLivingMinion(m_groups[0]) || !GroupHasLivingMinion(m_groups[1])) {
        m_state = kEnding;
        return m_state;
    }
    if (!GroupsAreHostile(m_groups[0], m_groups[1]))
        m_state = kEnding;
    return m_state;
}

void CBattle::Run() {
    // A call that comes after End_ must do nothing, or the closing events would be raised twice.
    if (m_state == kFinished)
        return;
    if (m_host)
        m_host->StopBattleTimer();
    // One attack, then the battle is asked again whether it goes on, whether the next attack waits for a
    // tick or not: a side wiped out ends the battle at once either way, so both give the same battle.
    while (Continue_()) {
        if (!NextAttack_())
            continue;
        // With a timer started, the next call of Run carries on from the current attacker. Without
        // a host or a timer, the loop fights the whole battle in this one call.
        if (m_host && m_host->StartBattleTimer())
            return;
    }
    End_();
}

// The living are checked before the attacker, so a wiped-out side ends the battle even while an
// attacker still has attacks left.
bool CBattle::Continue_() {
    if (!GroupHasLivingMinion(m_groups[0]) || !GroupHasLivingMinion(m_groups[1]))
        return false;
    return m_attacker != nullptr || StartRound_();
}

bool CBattle::StartRound_() {
    m_state = kRound;
    // The round is counted before the sides are asked, because they are told its number. After
    // round 10 it becomes 11, which fails the limit below, and no events are raised for it.
    SetRound_(m_round + 1);
    if (m_round > kLastRound)
        return false;
    if (RaiseSides_(ON_NEW_COMBAT_ROUND) == kEnding)
        return false;
    // Victims are dropped after the round's events, on the groups as those events left them.
    for (int s = 0; s < 2; ++s)
        for (YDCreature* m : LivingOfSide_(s))
            DropMissileVictim(m);
    if (m_round == 1) {
        for (int s = 0; s < 2; ++s)
            for (YDCreature* m : LivingOfSide_(s))
                SetFirstRoundAttacks(m);
    } else {
        PairMeleeFighters(m_groups[0], m_groups[1]);
        ChooseGroupVictims(m_groups[0]);
        ChooseGroupVictims(m_groups[1]);
    }
    NextAttacker_();
    Trace_("a.SR");
    return true;
}

// The search starts again at side 0's first minion, so side 0 uses up its attacks before side 1
// gets a turn. If its two minions have 2 and 1 attacks, the order is first, first, second, then
// side 1.
bool CBattle::NextAttacker_() {
    for (CGroup* group : m_groups)
        for (CMinionIter it(group); !it.AtEnd(); ++it)
            if (CanAttack(*it)) {
                m_attacker = *it;
                return true;
            }
    m_attacker = nullptr;
    Trace_("e.--");
    return false;
}

bool CBattle::NextAttack_() {
    while (m_attacker) {
        if (!m_attacker->GetVictim() && EnsureVictim(m_attacker))
            Trace_("b.EV");
        if (!m_attacker->GetVictim()) {
            NextAttacker_();
            continue;
        }
        if (m_newAttacker)
            Trace_("c.NA");
        m_attacker->AttackVictim(m_round);
        // The attack may have killed the attacker or used up its attacks. One that can still
        // strike stays the attacker and gets a new victim for its next attack.
        if (CanAttack(m_attacker)) {
            m_attacker->SetVictim(RandomMinionOfEnemyGroup(m_attacker, 4095, 0x7000));
            Trace_("d.GR");
        } else {
            NextAttacker_();
            // Only marks that the trace owes a line for the new attacker. Trace_ clears it, so a
            // line written for another reason first, such as a round's start, stands in for it.
            m_newAttacker = true;
        }
        return true;
    }
    return false;
}

void CBattle::End_() {
    for (CGroup* group : m_groups)
        if (group)
            group->RaiseEvent(ON_END_COMBAT);
    for (CSquare* square : m_squares)
        if (square)
            square->RaiseEvent(ON_END_COMBAT);
    // Counted after the end-of-combat events, so a death they cause still decides who won.
    const bool alive[2] = {GroupHasLivingMinion(m_groups[0]), GroupHasLivingMinion(m_groups[1])};
    // There is a winner only when exactly one side lives. Two survivors, as after the last round,
    // or none raise no win event.
    for (int s = 0; s < 2; ++s)
        if (alive[s] && !alive[1 - s]) {
            m_groups[s]->RaiseEvent(ON_WIN_BATTLE);
            break;
        }
    if (m_host)
        m_host->EndBattleDisplay();
    // The survivors go to their controllers' move lists while the closing animation plays, and the lists
    // are reset after it.
    CPlayer* handedTo[2] = {nullptr, nullptr};
    for (int s = 0; s < 2; ++s)
        if (alive[s] && (handedTo[s] = m_groups[s]->GetController()))
            handedTo[s]->AddMoveOrder(m_groups[s]);
    // The fight is over for the survivors; on the screen they lower their weapons (the attack strip
    // backwards), and the lists are reset after that.
    for (int s = 0; s < 2; ++s)
        if (alive[s])
            m_groups[s]->SetEnemy(nullptr);
    StartBattle(m_groups[0], m_groups[1], -1, this);
    for (CPlayer* controller : handedTo)
        if (controller)
            controller->ResetMoveList(nullptr);
    for (CSquare* square : m_squares)
        if (square)
            square->Repaint(0);
    // The living are counted again, since the steps above may have changed a group that was alive
    // before.
    for (int s = 0; s < 2; ++s)
        if (alive[s] && GroupHasLivingMinion(m_groups[s]))
            m_groups[s]->RaiseEvent(ON_POST_COMBAT);
    m_attacker = nullptr;
    // The game is reached through the square, as the group may be gone by now.
    if (CGameContext* game = m_squares[0] ? m_squares[0]->Game() : nullptr)
        game->SetCombatRound(0);
    m_state = kFinished;
}

bool CBattle::AdvanceAnimations() {
    const bool living[2] = {GroupHasLivingMinion(m_groups[0]), GroupHasLivingMinion(m_groups[1])};
    if (!living[0] && !living[1])
        return false;
    // The sprite drawn later covers the other where they overlap: it takes its step last.
    const int first = IsDrawnAfter() ? 1 : 0;
    for (int side : {first, 1 - first})
        if (living[side])
            if (CPlayer* controller = m_groups[side]->GetController())
                controller->AdvanceGroupAnimations(m_groups[side]);
    return true;
}

// Compares the sum of the view coordinates, then x. Squares at (3,4) and (5,1) give 7 against 6,
// so side 0 is drawn later; (4,3) and (3,4) tie at 7 and x decides.
bool CBattle::IsDrawnAfter() const {
    if (!m_squares[0] || !m_squares[1])
        return false;
    const CPoint a = m_squares[0]->GetLocalViewPos();
    const CPoint b = m_squares[1]->GetLocalViewPos();
    if (a.x + a.y != b.x + b.y)
        return a.x + a.y > b.x + b.y;
    return a.x > b.x;
}

// Returns -1 when the minion left a side, 1 when it joined one and 0 when nothing changed; one
// call makes at most one change.
int CBattle::UpdateSides(YDCreature* minion) {
    if (!minion)
        return 0;
    for (int s = 0; s < 2; ++s) {
        const int index = SideIndexOf(m_sides[s], minion);
        if (index >= 0 && minion->GetGroup() != m_groups[s]) {
            // The slot is emptied, not erased, so the other minions keep the indices by which the
            // trace names them.
            m_sides[s][static_cast<size_t>(index)] = nullptr;
            return -1;
        }
        if (index < 0 && m_groups[s] && minion->GetGroup() == m_groups[s]) {
            m_sides[s].push_back(minion);
            return 1;
        }
    }
    return 0;
}

char CBattle::BattleVictimCode(const YDCreature* minion, int side) const {
    const YDCreature* victim = minion->GetVictim();
    if (!victim)
        return '-';
    const int index = SideIndexOf(m_sides[1 - side], victim);
    // X marks a victim that is not on the other side's list. Index 3 prints as 3; from index 10 on
    // the characters after 9 follow, starting with a colon.
    return index < 0 ? 'X' : static_cast<char>('0' + index);
}

std::string CBattle::BattleMinionText(YDCreature* minion) const {
    if (!minion)
        return "~~~left~~~";
    if (!minion->IsAlive())
        return "___dead___";
    const int side = SideIndexOf(m_sides[0], minion) >= 0 ? 0 : 1;
    char hitPoints[16];
    // Read without the clamp of GetHitPoints: what only a trace reads must not change the game.
    std::snprintf(hitPoints, sizeof hitPoints, "%02d", minion->PeekHitPointRange().second);
    std::ostringstream os;
    // Damage 3, armor 1, 5 hit points, 2 attacks and victim 0 give 3|1|05|2@0, as wide as the
    // texts for dead and left.
    os << minion->GetRangeDamage(minion->GetWeaponFlavor(0)) << '|' << minion->GetArmorLeft() << '|'
       << hitPoints << '|' << minion->GetAttacksLeft() << '@' << BattleVictimCode(minion, side);
    return os.str();
}

std::string CBattle::BattleSideText(int side) const {
    const std::vector<YDCreature*>& list = m_sides[side];
    // One separator more than minions: entry i stands before minion i and entry i + 1 after it.
    // With the second of three attacking, the text is { A[B]C }.
    std::string separators(list.size() + 1, ' ');
    const YDCreature* victim = m_attacker ? m_attacker->GetVictim() : nullptr;
    for (size_t i = 0; i < list.size(); ++i) {
        // The null check keeps emptied slots from matching when there is no attacker.
        if (list[i] && list[i] == m_attacker) {
            separators[i] = '[';
            separators[i + 1] = ']';
        } else if (list[i] && list[i] == victim) {
            separators[i] = '(';
            separators[i + 1] = ')';
        }
    }
    std::string text = "{";
    for (size_t i = 0; i < list.size(); ++i) {
        text += separators[i];
        text += BattleMinionText(list[i]);
    }
    text += separators[list.size()];
    text += '}';
    return text;
}

void CBattle::Trace_(const char* label) {
    // Cleared before the log level is looked at, so the flag runs the same course with the trace
    // on or off.
    m_newAttacker = false;
    if (!LogTakes(kLogDetail))
        return;
    std::ostringstream os;
    os << std::setw(2) << m_round << std::setw(4) << label << ' ' << BattleSideText(0) << ' '
       << BattleSideText(1);
    Log(kLogDetail) << os.str() << std::endl;
}
