// The unmaking policies where the cards do not show them: the random recruit filler's edges, the other
// member drawn from a group, and the armour accrual's total.
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_support/hel_unmaking_layers.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/houses.h"

namespace {

std::vector<YDCreature*> UnmakingMinionsOf(CGroup* g) {
    std::vector<YDCreature*> out;
    for (YDCreature* m = g->GetFirstMinion(); m; m = m->GetNext())
        out.push_back(m);
    return out;
}

// n recruits of the house join (none for n = 0, even without a group); a full group takes none and the
// filler says so; a fixed class makes only that class.
TEST(HelUnmakingLayers, RandomRecruitsFillTheGroup) {
    CTestWorld world;
    EXPECT_TRUE((TCreateRandomRecruits<0, kHouseUnmakingBit, kRandomClass, 70>()(nullptr, 0)));
    EXPECT_FALSE((TCreateRandomRecruits<0, kHouseUnmakingBit, kRandomClass, 70>()(nullptr, 1)));

    CGroup* g = world.PlaceRecruits(0, {5, 5}, 2);
    EXPECT_TRUE((TCreateRandomRecruits<0, kHouseUnmakingBit, kRandomClass, 70>()(g, 3)));
    ASSERT_EQ(g->GetSize(), 5);
    std::vector<YDCreature*> m = UnmakingMinionsOf(g);
    for (size_t i = 2; i < m.size(); ++i)
        EXPECT_TRUE(MinionIsKind(m[i], kHouseUnmakingBit, kClassAnyRecruit)) << i;

    EXPECT_FALSE((TCreateRandomRecruits<0, kHouseUnmakingBit, kClassArcher, 70>()(g, 5)));
    EXPECT_EQ(g->GetSize(), 8) << "the three that fitted stay";
    m = UnmakingMinionsOf(g);
    for (size_t i = 5; i < m.size(); ++i)
        EXPECT_TRUE(MinionIsKind(m[i], kHouseUnmakingBit, kClassArcher)) << i;

    CGroup* other = world.PlaceRecruits(0, {7, 7}, 1);
    EXPECT_TRUE((TCreateRandomRecruits<2, kHouseUnmakingBit, kRandomClass, 70>()(other, 6)))
        << "a fixed count";
    EXPECT_EQ(other->GetSize(), 3);
}

// Another living member, never the excluded one; none when it stands alone or without a group.
TEST(HelUnmakingLayers, RandomOtherMinionLeavesTheExcludedOut) {
    CTestWorld world;
    EXPECT_EQ(RandomOtherMinion(nullptr, nullptr), nullptr);
    CGroup* lone = world.PlaceRecruits(0, {5, 5}, 1);
    EXPECT_EQ(RandomOtherMinion(lone, lone->GetFirstMinion()), nullptr);
    CGroup* pair = world.PlaceRecruits(0, {7, 7}, 3);
    const std::vector<YDCreature*> m = UnmakingMinionsOf(pair);
    m[1]->SetDying();
    for (int draw = 0; draw < 10; ++draw)
        EXPECT_EQ(RandomOtherMinion(pair, m[0]), m[2]);
}

// Mates with armour 0 and 3: a total of 3, a helper only on the armoured one, whose armour is then 0.
TEST(HelUnmakingLayers, AccrueTakesTheArmourAndAddsItUp) {
    CTestWorld world;
    CGroup* g = world.PlaceGroup(0, {5, 5},
                                 {{1, CritterStats{2, 0, 10, 0, 1, 1, kHouseUnmakingBit}, 0, {}},
                                  {1, CritterStats{2, 0, 10, 3, 1, 1, kHouseUnmakingBit}, 0, {}}});
    const std::vector<YDCreature*> m = UnmakingMinionsOf(g);
    TCountedRef<CSpell> source(new CTestMinionSpell(world.Red(), 4990, nullptr));
    SAccrue accrue;
    EXPECT_TRUE(accrue(source.Get(), m[0]));
    EXPECT_TRUE(accrue(source.Get(), m[1]));
    EXPECT_EQ(accrue.GetTotal(), 3);
    EXPECT_EQ(m[0]->FindSpell(HAccruedArmor::kId), nullptr);
    ASSERT_NE(m[1]->FindSpell(HAccruedArmor::kId), nullptr);
    EXPECT_EQ(m[1]->GetArmor(), 0);
    EXPECT_EQ(m[1]->FindSpell(HAccruedArmor::kId)->GetController(), world.Red());
    EXPECT_EQ(SAccrue().GetTotal(), 0);
}

} // namespace
