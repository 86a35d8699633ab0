// A minion whose spell chooses its victims: the wise choice on projected values, an earlier pick kept, ties
// drawn from the game's generator.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/services/combat_victims.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_functor/functors.h"
#include "kestrane/spells/_support/victim_choice.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/minions.h"

namespace {

constexpr int kWiseChooser = 4950;
constexpr int kEarlyChooser = 4951;

class CWiseChooser : public TChooseVictim<TUnlessVictim<SWiselyVictim>,
                                          ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>> {
public:
    using TChooseVictim::TChooseVictim;
    int GetId() const override { return kWiseChooser; }
};

// Picks the enemy's last living minion before the wise chooser is asked.
struct SLastEnemyVictim {
    bool operator()(const CSpell*, YDCreature* minion) const {
        YDCreature* last = nullptr;
        for (YDCreature* m = minion->GetGroup()->GetEnemy()->GetFirstMinion(); m; m = m->GetNext())
            last = m;
        minion->SetVictim(last);
        return true;
    }
};
class CEarlyChooser
    : public TChooseVictim<SLastEnemyVictim, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>> {
public:
    using TChooseVictim::TChooseVictim;
    int GetId() const override { return kEarlyChooser; }
};

SMinionSpec Chooser(int melee, int hitPoints = 9) {
    return {kMinionSwordsman, CritterStats{melee, 0, hitPoints, 0, 1, 1, 0}, 0, {}};
}
SMinionSpec Candidate(int hitPoints, int type = kMinionSwordsman) {
    return {type, CritterStats{1, 0, hitPoints, 0, 1, 1, 0}, 0, {}};
}

struct SVictimBattle {
    CTestWorld world;
    CGroup* red = nullptr;
    CGroup* enemy = nullptr;

    SVictimBattle(std::initializer_list<SMinionSpec> choosers, std::initializer_list<SMinionSpec> enemies,
                  int seed = 0) {
        if (seed)
            world.Game().SeedRandom(static_cast<uint32_t>(seed));
        red = world.PlaceGroup(0, {5, 5}, choosers);
        enemy = world.PlaceGroup(2, {5, 6}, enemies);
        red->SetEnemy(enemy);
        enemy->SetEnemy(red);
        for (CGroup* g : {red, enemy})
            for (YDCreature* m = g->GetFirstMinion(); m; m = m->GetNext())
                m->BeginCombatRound(2);
    }
    YDCreature* Red(int i) { return At(red, i); }
    YDCreature* Enemy(int i) { return At(enemy, i); }
    static YDCreature* At(CGroup* g, int i) {
        YDCreature* m = g->GetFirstMinion();
        while (m && i-- > 0)
            m = m->GetNext();
        return m;
    }
    template <class Card> void Give(YDCreature* m) {
        ASSERT_NE(CastSpellOnMinion(new Card(m->GetOwner()), m, nullptr, 0), nullptr);
    }
    int Draws() { return world.Game().Random().GetRollCount(); }
};

// The carrier takes the minion this hit finishes, although it stands behind a sturdier one; the hit is
// booked, so a second carrier still counts the finished one as finished and takes it before a target of
// 4 that its own 3 would not finish.
TEST(VictimChoice, TheCarrierTakesWhatItsHitFinishesOnProjectedValues) {
    SVictimBattle b({Chooser(3), Chooser(3)},
                    {Candidate(10, kMinionMonster), Candidate(2, kMinionArcher), Candidate(4)});
    b.Give<CWiseChooser>(b.Red(0));
    b.Give<CWiseChooser>(b.Red(1));
    const int before = b.Draws();
    EXPECT_TRUE(RaiseEnsureVictim(b.Red(0)));
    EXPECT_EQ(b.Red(0)->GetVictim(), b.Enemy(1));
    EXPECT_EQ(b.Enemy(1)->GetProjectedHitPoints(), -1);
    EXPECT_TRUE(RaiseEnsureVictim(b.Red(1)));
    EXPECT_EQ(b.Red(1)->GetVictim(), b.Enemy(1));
    EXPECT_EQ(b.Draws(), before) << "no ties, no draw";
}

// An earlier spell on the minion chose already: the card changes nothing and draws nothing; a minion that
// has a victim keeps it.
TEST(VictimChoice, AnEarlierPickStands) {
    SVictimBattle b({Chooser(3)}, {Candidate(2), Candidate(9)});
    b.Give<CEarlyChooser>(b.Red(0));
    b.Give<CWiseChooser>(b.Red(0));
    const int before = b.Draws();
    EXPECT_TRUE(RaiseEnsureVictim(b.Red(0)));
    EXPECT_EQ(b.Red(0)->GetVictim(), b.Enemy(1));
    EXPECT_EQ(b.Draws(), before);

    SVictimBattle kept({Chooser(3)}, {Candidate(2), Candidate(9)});
    kept.Give<CWiseChooser>(kept.Red(0));
    kept.Red(0)->SetVictim(kept.Enemy(1));
    EXPECT_TRUE(EnsureVictim(kept.Red(0)));
    EXPECT_EQ(kept.Red(0)->GetVictim(), kept.Enemy(1));
}

// Equals on every key: one draw below their count; the same seed picks the same one on both clients, and
// over seeds each of them is picked.
TEST(VictimChoice, EqualsAreDrawnBySeed) {
    std::vector<bool> picked(3, false);
    for (int seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        SVictimBattle red({Chooser(1)}, {Candidate(5), Candidate(5), Candidate(5), Candidate(7)}, seed);
        SVictimBattle blue({Chooser(1)}, {Candidate(5), Candidate(5), Candidate(5), Candidate(7)}, seed);
        for (SVictimBattle* b : {&red, &blue})
            b->Give<CWiseChooser>(b->Red(0));
        const int before = red.Draws();
        ASSERT_TRUE(RaiseEnsureVictim(red.Red(0)));
        ASSERT_TRUE(RaiseEnsureVictim(blue.Red(0)));
        EXPECT_EQ(red.Draws() - before, 1);
        const int index = red.enemy->IndexOf(red.Red(0)->GetVictim());
        EXPECT_EQ(blue.enemy->IndexOf(blue.Red(0)->GetVictim()), index);
        ASSERT_TRUE(index >= 0 && index < 3);
        picked[static_cast<size_t>(index)] = true;
    }
    EXPECT_EQ(picked, std::vector<bool>(3, true));
}

// No enemy, or none alive: no victim, no draw, and the default choice finds none either.
TEST(VictimChoice, WithoutAnEnemyNoVictimIsChosen) {
    SVictimBattle b({Chooser(3)}, {Candidate(2)});
    b.Give<CWiseChooser>(b.Red(0));
    b.Enemy(0)->Kick(nullptr, nullptr, kKillInCombat);
    const int before = b.Draws();
    EXPECT_FALSE(RaiseEnsureVictim(b.Red(0)));
    b.red->SetEnemy(nullptr);
    EXPECT_FALSE(RaiseEnsureVictim(b.Red(0)));
    EXPECT_FALSE(EnsureVictim(b.Red(0)));
    EXPECT_EQ(b.Draws(), before);
}

} // namespace
