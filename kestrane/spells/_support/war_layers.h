// Layers of the war cards: a world spell under which no battle is fought (TCantFight), a token that every
// enemy the minion strikes receives once more (TAddOnStrikeEnemy), the strikes of the minion within the
// combat round (TCountStrikeEnemy), a minion that changes sides after the turn's combat when a group it
// fought passed a test (TSwitchesSides), and the group test that asks whether any living creature of a
// group passes a minion predicate (TGroupHasAny).
#pragma once

#include "kestrane/entities/group.h"
#include "kestrane/entities/group_iter.h"
#include "kestrane/entities/minion.h"
#include "kestrane/services/player_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/_support/owner_layers.h"
#include "kestrane/spells/_support/unmaking_layers.h"
#include "orbhold/selements/walk.h"

// Group test: kWant at the first living creature that a fresh Pred accepts, else the opposite of kWant.
template <class Pred, int kLivingOnly, int kWant> struct TGroupHasAny {
    static_assert(kLivingOnly == 1, "only the living creatures are asked");
    bool operator()(const CSpell* spell, CGroup* group) const {
        for (CGroupIter it(group); group && !it.AtEnd(); ++it)
            if ((*it)->IsAlive() && Pred()(spell, *it))
                return kWant != 0;
        return kWant == 0;
    }
};

// The combat phase is refused before any battle: while the spell is in play nobody fights.
template <class Chain> class TCantFight : public Chain {
public:
    using Chain::Chain;
    WalkAnswerName OnPreCombatPhase() override { return kWalkRefuse; }
};

// Every enemy the minion strikes gets one more token of the counting helper.
template <class Helper, class Chain> class TAddOnStrikeEnemy : public TAddsOnMinion<Helper, Chain> {
public:
    using TAddsOnMinion<Helper, Chain>::TAddsOnMinion;
    void OnStrikeEnemy(YDCreature* enemy) override {
        this->AddOnMinion(enemy);
        TAddsOnMinion<Helper, Chain>::OnStrikeEnemy(enemy);
    }
};

// The strikes the minion dealt since the current combat round began.
template <class Chain> class TCountStrikeEnemy : public Chain {
public:
    using Chain::Chain;
    WalkAnswerName OnNewCombatRound(int round) override {
        m_strikes = 0;
        return Chain::OnNewCombatRound(round);
    }
    void OnStrikeEnemy(YDCreature* enemy) override {
        ++m_strikes;
        Chain::OnStrikeEnemy(enemy);
    }
    int GetStrikeCount() const { return m_strikes; }

private:
    int m_strikes = 0;
};

// The minion passes to the other side after the turn's combat when one of the groups it fought that turn
// passed the test. The class above binds NoteEnemyGroup to the enemy found and SwitchIfNoted to the end of
// all combat. Its copies keep the owner, not a pending switch.
template <int kOwnerChoice, class GroupTest, class Chain>
class TSwitchesSides : public TChangeOwner<kOwnerChoice, Chain> {
public:
    using TChangeOwner<kOwnerChoice, Chain>::TChangeOwner;

    // Once set, the switch stays set until the turn's combat is over.
    void NoteEnemyGroup(CGroup* enemy) {
        if (!m_switch)
            m_switch = GroupTest()(this, enemy);
    }
    // The neutral side's other side is itself.
    void SwitchIfNoted() {
        if (!m_switch)
            return;
        TCountedRef<CSpell> keep(this); // the hand-over reaches the group's spells, this one among them
        if (YDCreature* minion = this->GetCreature())
            this->ChangeOwnerTo(OtherPlayerIndex(PlayerIndexOf(minion->GetController())));
        m_switch = false;
    }
    bool IsSwitchNoted() const { return m_switch; }

private:
    bool m_switch = false;
};
