// Hit points brought to a level computed from the minion when the spell takes effect.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_support/card_identity.h"
#include "kestrane/spells/_support/touch_hp_layers.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"

namespace {

constexpr int kBringsToOne = 4960;
constexpr int kRaisesMax = 4961;

class CBringsToOne final
    : public TTouchCurHpCalc<TNMinusCurHp<1, 0>,
                             ESpell<CInfectiousCreatureSpell, kSpellTypeManifestation, kTargetMonsterGroup>> {
public:
    using TTouchCurHpCalc::TTouchCurHpCalc;
    KS_CARD_IDENTITY(kBringsToOne, "Brings to One")
    KS_CARD_CLONE(CBringsToOne)
};

// The change, by hit points, for a few N and Max; no minion counts as 0 hit points.
TEST(TouchHpLayers, NMinusCurHpIsCappedAtMax) {
    CTestWorld world;
    CGroup* g = world.PlaceGroup(2, {5, 5}, {Monster(1, 9)});
    YDCreature* m = g->GetFirstMinion();
    struct {
        int hp;
        int oneCappedAtZero;
        int fiveCappedAtTwo;
    } const cases[] = {{9, -8, -4}, {2, -1, 2}, {1, 0, 2}, {0, 0, 2}};
    for (const auto& c : cases) {
        m->SetHitPoints(c.hp);
        EXPECT_EQ((TNMinusCurHp<1, 0>()(m)), c.oneCappedAtZero) << c.hp;
        EXPECT_EQ((TNMinusCurHp<5, 2>()(m)), c.fiveCappedAtTwo) << c.hp;
    }
    EXPECT_EQ((TNMinusCurHp<1, 0>()(nullptr)), 0);
    EXPECT_EQ((TNMinusCurHp<-3, 4>()(nullptr)), -3);
}

// Each monster of the group ends at 1 whatever it had, including one raised above its printed maximum;
// the one at 1 takes no damage at all.
TEST(TouchHpLayers, EveryMonsterOfTheGroupIsBroughtToOneAndNeverHealed) {
    CTestWorld world;
    CGroup* g = world.PlaceGroup(2, {5, 5}, {Monster(1, 9), Monster(1, 1), Monster(1, 12), Monster(1, 6)});
    std::vector<YDCreature*> m;
    for (YDCreature* c = g->GetFirstMinion(); c; c = c->GetNext())
        m.push_back(c);
    ASSERT_EQ(m.size(), 4u);
    m[0]->SetHitPoints(7);
    std::vector<std::string> log;
    STestSpellScript watch;
    watch.log = &log;
    STestSpellScript raise;
    raise.deltas[ALTER_MAX_HP] = 4;
    for (YDCreature* c : m)
        ASSERT_NE(CastTestHelper(c, 4962, &watch), nullptr);
    ASSERT_NE(CastTestHelper(m[3], kRaisesMax, &raise), nullptr);
    m[3]->SetHitPoints(10);
    ASSERT_EQ(m[3]->GetHitPoints(), 10);
    log.clear();

    TCountedRef<CSpell> card(CastSpellOnGroup(new CBringsToOne(world.Red()), g, nullptr, 0));
    ASSERT_TRUE(card);
    for (size_t i = 0; i < m.size(); ++i)
        EXPECT_EQ(m[i]->GetHitPoints(), 1) << i;
    int damaged = 0;
    for (const std::string& line : log)
        damaged += line.rfind("OnTakeDamage", 0) == 0 ? 1 : 0;
    EXPECT_EQ(damaged, 3) << "the monster at 1 is not struck";
}

} // namespace
