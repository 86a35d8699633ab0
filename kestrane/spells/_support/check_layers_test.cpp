// The requirement checks on small chains: the size limits of a group, with and without a candidate.
#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_support/check_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"

namespace {

template <int kWhen>
using CAtMostTwo =
    THelper<4943, 0,
            TCheckReq<TCheckAtMostN<2, kWhen>, ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>,
                      kWalkNeutral, kWalkRefuse>>;

// Form 2 tests the spell's group only when a candidate is given, form 1 only without one; the other call
// passes.
TEST(CheckLayers, AtMostNCountsTheGroupInItsOwnForm) {
    struct SCase {
        int size;
        bool candidate;
        int form2, form1; // answers
    } cases[] = {
        {2, true, kWalkNeutral, kWalkNeutral},
        {3, true, kWalkRefuse, kWalkNeutral},
        {2, false, kWalkNeutral, kWalkNeutral},
        {3, false, kWalkNeutral, kWalkRefuse},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.size * 10 + c.candidate);
        SGameSpellsScope spells;
        CTestWorld world;
        CGroup* g = world.PlaceRecruits(0, {5, 5}, c.size);
        TCountedRef<CSpell> two(new CAtMostTwo<2>(world.Red()));
        TCountedRef<CSpell> one(new CAtMostTwo<1>(world.Red()));
        for (CSpell* s : {two.Get(), one.Get()})
            s->SetCreature(g->GetFirstMinion());
        auto ask = [&](CSpell* s) {
            return c.candidate ? s->CheckRequirementOn(world.Square(5, 5)) : s->CheckRequirement();
        };
        EXPECT_EQ(ask(two.Get()), c.form2);
        EXPECT_EQ(ask(one.Get()), c.form1);
    }
}

// Form 1 lets any candidate pass and counts the group without one; form 2 the other way round.
TEST(CheckLayers, AtLeastNCountsTheGroupInItsOwnForm) {
    struct SCase {
        int size;
        bool candidate;
        bool form1, form2;
    } cases[] = {
        {1, true, true, false},
        {2, true, true, true},
        {1, false, false, true},
        {2, false, true, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.size * 10 + c.candidate);
        CTestWorld world;
        CGroup* g = world.PlaceRecruits(0, {5, 5}, c.size);
        TCountedRef<CSpell> spell(new CAtMostTwo<1>(world.Red()));
        spell->SetCreature(g->GetFirstMinion());
        CSpellTarget* candidate = c.candidate ? world.Square(5, 5) : nullptr;
        EXPECT_EQ((TCheckAtLeastN<2, 1>()(spell.Get(), candidate)), c.form1);
        EXPECT_EQ((TCheckAtLeastN<2, 2>()(spell.Get(), candidate)), c.form2);
    }
}

} // namespace
