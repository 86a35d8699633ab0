// A helper on a minion that casts two group spells once the minion's group is down to one living minion,
// and then leaves play.
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/enemy_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/owner_test_layers.h"
#include "kestrane/spells/_support/recruit_groups.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"

namespace {

// The first two ids get creators in SLoneWatchWorld; the third is left without one so that making
// its spell fails.
constexpr int kFirstGroupMarkId = 4931;
constexpr int kSecondGroupMarkId = 4932;
constexpr int kUnknownGroupSpellId = 4933;

using HLoneWatch = THelper<
    4934, 0,
    TAddOneSpell<
        TMakeGroupSpell<kFirstGroupMarkId, kOwnTargetType>,
        TAddOneSpell<TMakeGroupSpell<kSecondGroupMarkId, kOwnTargetType>,
                     TTestedAddSpellsToGroup<TAddsSpellsToGroup_<TTestOwner<
                         TGrSize_eq<1>, ESpell<YDCreatureSpell, kSpellTypeConjuration, kTargetRecruit>>>>>>>;

// As the watch, with a group spell in front that cannot be made.
using HLoneWatchWithGap =
    THelper<4934, 0, TAddOneSpell<TMakeGroupSpell<kUnknownGroupSpellId, kOwnTargetType>, HLoneWatch>>;

// At namespace scope so that the captureless creator lambdas can reach it. Both marks share it, so
// its count is the sum of their activations.
STestSpellScript g_groupMarkScript;

// The registry scope is declared before the world, so it is built first and outlives it.
struct SLoneWatchWorld {
    SSpellRegistryScope registry;
    CTestWorld world;

    SLoneWatchWorld() {
        // The marks count their activations.
        RegisterHelperCreator(kFirstGroupMarkId, [](CPlayer* owner) -> CSpell* {
            return new CTestGroupSpell(owner, kFirstGroupMarkId, &g_groupMarkScript);
        });
        RegisterHelperCreator(kSecondGroupMarkId, [](CPlayer* owner) -> CSpell* {
            return new CTestGroupSpell(owner, kSecondGroupMarkId, &g_groupMarkScript);
        });
        // The script outlives each world, so the count must restart here; otherwise the second
        // case of the five-point test would begin at 2.
        g_groupMarkScript.activations = 0;
    }

    // Returns a counted reference, so a test can still ask the watch whether it is dispelled after
    // it has left play.
    template <class Watch> TCountedRef<CSpell> Watch_(YDCreature* m) {
        return TCountedRef<CSpell>(CastSpellOnMinion(new Watch(world.Red()), m, nullptr, 0));
    }
    // Counts the minions that carry the spell, not the spells: two copies on one minion still give
    // 1. Duplicates show up in the activation count instead.
    static int Marks(CGroup* g, int id) {
        int n = 0;
        for (YDCreature* m = g->GetFirstMinion(); m; m = m->GetNext())
            n += m->FindSpell(id) ? 1 : 0;
        return n;
    }
};

// Goes to players 0, 1 and 2 in turn. The watch dispels itself when it fires, so it does not
// matter which player's event reaches it first.
void RaiseForLoneWatch(CTestWorld& world, int event) {
    for (int i = 0; i < 3; ++i)
        world.Player(i)->RaiseEvent(event);
}

// Each of the five points fires the watch on a lone minion; the group spells come in the chain's order.
TEST(OwnerTestLayers, ALoneMinionGetsTheGroupSpellsAtEachOfTheFivePoints) {
    // The callback takes both world and group because the three phase events are raised on the
    // players and the two combat events on the group.
    struct SCase {
        const char* point;
        std::function<void(CTestWorld&, CGroup*)> raise;
    } cases[] = {
        {"turn start", [](CTestWorld& w, CGroup*) { RaiseForLoneWatch(w, ON_COMMENCE_PHASE); }},
        {"before movement", [](CTestWorld& w, CGroup*) { RaiseForLoneWatch(w, ON_PRE_MOVE_PHASE); }},
        {"before combat", [](CTestWorld& w, CGroup*) { RaiseForLoneWatch(w, ON_PRE_COMBAT_PHASE); }},
        {"combat begins", [](CTestWorld&, CGroup* g) { g->RaiseEvent(ON_BEGIN_COMBAT); }},
        {"combat ends", [](CTestWorld&, CGroup* g) { g->RaiseEvent(ON_END_COMBAT); }},
    };
    // Each point gets its own world, since a watch that has fired is gone and could not show the
    // next point.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.point);
        SLoneWatchWorld w;
        CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 1);
        TCountedRef<CSpell> watch = w.Watch_<HLoneWatch>(g->GetFirstMinion());
        ASSERT_TRUE(watch);
        // The group already has one living minion here, but the watch tests only in its hooks and
        // not when it takes effect.
        EXPECT_EQ(SLoneWatchWorld::Marks(g, kFirstGroupMarkId), 0) << "nothing before the first point";
        c.raise(w.world, g);
        EXPECT_EQ(SLoneWatchWorld::Marks(g, kFirstGroupMarkId), 1);
        EXPECT_EQ(SLoneWatchWorld::Marks(g, kSecondGroupMarkId), 1);
        EXPECT_TRUE(watch->IsDispelled());
        EXPECT_EQ(g->GetFirstMinion()->FindSpell(4934), nullptr);
        // The marks belong to the watch's controller, which is red as its caster.
        EXPECT_EQ(g->GetFirstMinion()->FindSpell(kFirstGroupMarkId)->GetController(), w.world.Red());
        // Two marks on one minion, each activated once, make 2.
        EXPECT_EQ(g_groupMarkScript.activations, 2);
        // It acts once: a further turn start casts nothing more.
        RaiseForLoneWatch(w.world, ON_COMMENCE_PHASE);
        EXPECT_EQ(g_groupMarkScript.activations, 2);
    }
}

// Two minions, one killed in the combat: the watch fires as the combat ends, not at its start.
TEST(OwnerTestLayers, AGroupLeftAloneByACombatIsCaughtAsTheCombatEnds) {
    SLoneWatchWorld w;
    CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 2);
    CGroup* enemy = w.world.PlaceRecruits(1, {5, 6}, 1);
    TCountedRef<CSpell> watch = w.Watch_<HLoneWatch>(g->GetFirstMinion());
    ASSERT_TRUE(watch);
    // With two living minions the size test fails at both points, 2 not being 1, so the watch
    // stays in play.
    RaiseForLoneWatch(w.world, ON_COMMENCE_PHASE);
    RaiseForLoneWatch(w.world, ON_PRE_MOVE_PHASE);
    g->SetEnemy(enemy);
    enemy->SetEnemy(g);
    // Still two living minions, so the test at the start of the combat fails as well.
    g->RaiseEvent(ON_BEGIN_COMBAT);
    EXPECT_FALSE(watch->IsDispelled());
    // The death falls between the two combat hooks, so the count drops from 2 to 1 when only the
    // end of the combat is left to notice it.
    g->GetFirstMinion()->GetNext()->SetDead();
    EXPECT_TRUE((TGrSize_eq<1>()(0, g))) << "a dead minion does not count";
    g->RaiseEvent(ON_END_COMBAT);
    EXPECT_TRUE(watch->IsDispelled());
    // The second mark is the later of the two in the chain, so finding it on the survivor shows
    // that the casting ran to its end.
    EXPECT_NE(g->GetFirstMinion()->FindSpell(kSecondGroupMarkId), nullptr);
}

TEST(OwnerTestLayers, TheGroupSizePredicate) {
    CTestWorld world;
    // A missing group is refused before any counting.
    EXPECT_FALSE((TGrSize_eq<1>()(0, nullptr)));
    EXPECT_TRUE((TGrSize_eq<1>()(0, world.PlaceRecruits(0, {2, 2}, 1))));
    // The match is exact: a group of two fails the test for one, so the predicate does not mean
    // "at least".
    EXPECT_FALSE((TGrSize_eq<1>()(0, world.PlaceRecruits(0, {3, 3}, 2))));
    EXPECT_TRUE((TGrSize_eq<2>()(0, world.PlaceRecruits(0, {4, 4}, 2))));
}

// A group spell that cannot be made is left out; the others still come.
TEST(OwnerTestLayers, AGroupSpellThatCannotBeMadeIsLeftOut) {
    SLoneWatchWorld w;
    CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 1);
    // The spell that cannot be made is the outermost layer, in front of the complete watch, so the
    // gap comes before both marks.
    TCountedRef<CSpell> watch = w.Watch_<HLoneWatchWithGap>(g->GetFirstMinion());
    ASSERT_TRUE(watch);
    RaiseForLoneWatch(w.world, ON_COMMENCE_PHASE);
    // The watch leaves play once the group spells have been handled, without asking how many of
    // them were made.
    EXPECT_TRUE(watch->IsDispelled());
    EXPECT_EQ(SLoneWatchWorld::Marks(g, kFirstGroupMarkId), 1);
    EXPECT_EQ(SLoneWatchWorld::Marks(g, kSecondGroupMarkId), 1);
}

} // namespace
