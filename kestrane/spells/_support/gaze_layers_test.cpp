// The gaze on strike: counts on the struck enemy, the kill at the threshold, the mirror that turns it back.
#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/alter_quantity.h"
#include "kestrane/spells/_support/gaze_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/register_spells.h"
#include "kestrane/testing/test_world.h"

namespace {

constexpr int kMirrorId = 4937;

using CTestGaze = THelper<
    4934, 0,
    TAlterQuantity<1, SSubQuantity,
                   TAlterRoot<THasQuantity<ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>>>;
using CMirrorGazer =
    THelper<4935, 0,
            TGazeOnStrikeEnemy<CTestGaze, 3, kMirrorId,
                               ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>;
using CPlainGazer = THelper<
    4936, 0,
    TGazeOnStrikeEnemy<CTestGaze, 3, 0, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>>>;
using CMirror = THelper<kMirrorId, 0, ESpell<YDCreatureSpell, kSpellTypeConjuration, kTargetMinion>>;

class GazeOnStrike : public ::testing::Test {
protected:
    void SetUp() override { RegisterHelperCreator(4934, CreateSpellOf<CTestGaze>); }
    template <class G> YDCreature* Gazer(CPoint cell) {
        YDCreature* m = w.PlaceGroup(0, cell, {Monster(3, 20)})->GetFirstMinion();
        EXPECT_TRUE(CastSpellOnMinion(new G(w.Red()), m, nullptr, 0));
        return m;
    }
    static int Count(YDCreature* m) {
        auto* gaze = dynamic_cast<CTestGaze*>(m->FindSpell(4934));
        return gaze ? gaze->GetCount() : 0;
    }
    static void Strike(YDCreature* striker, YDCreature* enemy) {
        striker->RaiseEventWithMinion(ON_STRIKE_ENEMY, enemy);
    }

    SGameSpellsScope spells;
    SSpellRegistryScope registry;
    CTestWorld w;
};

// Two gazers add to one count on the enemy; the strike that makes it three kills, and its striker is the
// killer.
TEST_F(GazeOnStrike, TheThirdCountKillsWhoeverStrikesIt) {
    YDCreature* gorgon = Gazer<CMirrorGazer>({4, 4});
    YDCreature* head = Gazer<CPlainGazer>({4, 6});
    YDCreature* enemy = w.PlaceGroup(1, {5, 5}, {Swordsman(4)})->GetFirstMinion();
    enemy->BaseStats().m_melee = 5;
    Strike(gorgon, enemy);
    EXPECT_EQ(Count(enemy), 1);
    EXPECT_EQ(enemy->GetMeleeDamage(), 4);
    EXPECT_EQ(enemy->FindSpell(4934)->GetController(), w.Red());
    Strike(head, enemy);
    EXPECT_EQ(Count(enemy), 2);
    EXPECT_EQ(enemy->GetMeleeDamage(), 3);
    EXPECT_TRUE(enemy->IsAlive());
    Strike(head, enemy);
    EXPECT_TRUE(enemy->IsDead());
    // A dead minion is neither counted nor killed again.
    Strike(gorgon, enemy);
    EXPECT_TRUE(gorgon->IsAlive());
}

// The mirror kills the striker and keeps the enemy's count; a gaze without a mirror id strikes it as any.
TEST_F(GazeOnStrike, TheMirrorTurnsBackOnlyTheGazeThatLooksForIt) {
    YDCreature* enemy = w.PlaceGroup(1, {5, 5}, {Swordsman(4)})->GetFirstMinion();
    YDCreature* head = Gazer<CPlainGazer>({4, 6});
    Strike(head, enemy);
    ASSERT_EQ(Count(enemy), 1);
    ASSERT_TRUE(CastSpellOnMinion(new CMirror(w.Blue()), enemy, nullptr, 0));
    YDCreature* gorgon = Gazer<CMirrorGazer>({4, 4});
    Strike(gorgon, enemy);
    EXPECT_TRUE(gorgon->IsDead());
    EXPECT_TRUE(enemy->IsAlive());
    EXPECT_EQ(Count(enemy), 1);
    Strike(head, enemy);
    EXPECT_EQ(Count(enemy), 2);
}

} // namespace
