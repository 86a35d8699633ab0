// A summoning whose statistics lie a fixed offset above the definition of its pictures.
#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/monster_defs.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/monster_offset_layers.h"
#include "kestrane/spells/register_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/houses.h"

namespace {

// Two monsters of its art id, with the statistics of the definition 50 above.
using CSummonAbove =
    THelper<4934, 0,
            TCreateMonsterOffset<1, 2, 50, THasSeed<ESpell<CSpell, kSpellTypeSummoning, kTargetSquare>>>>;

constexpr int kPictureId = 4935;

// The monsters show the art id's pictures with the statistics of the definition above; the quantity is not
// the count.
TEST(MonsterOffsetLayers, SummoningTakesStatisticsFromAbove) {
    SGameSpellsScope spells;
    CTestWorld world;
    SMonsterTableScope table;
    RegisterMonsterDefn(kPictureId,
                        {kHouseDeath, kMonsterGroupRoams, {.m_melee = 1, .m_maxHitPoints = 30}, {}});
    RegisterMonsterDefn(kPictureId + 50,
                        {kHouseDeath, kMonsterGroupRoams, {.m_melee = 4, .m_maxHitPoints = 9}, {}});
    auto* summon = new CSummonAbove(world.Red());
    summon->SetArtId(kPictureId);
    EXPECT_NE(summon->GetQuantity(), 2);
    TCountedRef<CSpell> spell(CastSpellOnSquare(summon, world.Square(5, 5), nullptr, 0));
    ASSERT_TRUE(spell);
    CGroup* g = world.Square(5, 5)->GetGroup();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->GetSize(), 2);
    for (YDCreature* m = g->GetFirstMinion(); m; m = m->GetNext()) {
        EXPECT_EQ(m->GetMaxHitPoints(), 9);
        EXPECT_EQ(m->GetBaseArt(), kPictureId);
    }
}

} // namespace
