// The call on the spell's own minion, made before the layers below take effect.
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_support/cor_despair_layers.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"

namespace {

// What the call saw: the minion, and how often the spell had taken effect by then.
struct SCallSeen {
    YDCreature* minion = nullptr;
    int activations = -1;
};
STestSpellScript g_callScript;
std::vector<SCallSeen> g_calls;

struct SRecordCall {
    void operator()(const CSpell*, YDCreature* minion) const {
        g_calls.push_back({minion, g_callScript.activations});
    }
};

using CCallingSpell = TCallOnMinion<SRecordCall, CTestMinionSpell>;

TEST(CorDespairLayers, TheCallComesBeforeTheSpellTakesEffect) {
    CTestWorld world;
    g_calls.clear();
    g_callScript = {};
    YDCreature* m = world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion();
    TCountedRef<CSpell> spell(
        CastSpellOnMinion(new CCallingSpell(world.Red(), 4942, &g_callScript), m, nullptr, 0));
    ASSERT_TRUE(spell);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].minion, m);
    EXPECT_EQ(g_calls[0].activations, 0);
    EXPECT_EQ(g_callScript.activations, 1);
}

} // namespace
