// Saving dying minions from a spell on their square, and counting deaths only while a condition holds.
#include "kestrane/spells/_support/rescue_layers.h"

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_support/mana_layers.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/spell_types.h"

namespace {

// Saves the recruits of other players dying on its square, stripped of their minion and group cards.
class CRescueGate final
    : public TCancelTheirDying<TIsAnd<TIsFriendly<0>, TMinionHouse<kAllHousesMask, kClassAnyRecruit>>, 15, 0,
                               ESpell<CSpell, kSpellTypeConjuration, kTargetSquare>> {
public:
    using TCancelTheirDying::TCancelTheirDying;
    int GetId() const override { return 4943; }
};

// Counts every death while it has no turns left.
class CRescueDeathCount final
    : public TCountDiesIf<kMatchAny, TSpDur_eq<0>, ESpell<CSpell, kSpellTypeConjuration, kTargetWorld>> {
public:
    using TCountDiesIf::TCountDiesIf;
    int GetId() const override { return 4944; }
};

// A gate of red or blue on a square where blue's group stands: whom it saves from a kill.
TEST(RescueElsewhere, TheGateSavesOnlyOtherPlayersRecruitsAtFullHealthWithoutTheirCards) {
    struct SCase {
        const char* what;
        int gateOwner;
        bool monster;
        bool saved;
    } cases[] = {
        {"another player's recruit", 0, false, true},
        {"another player's monster", 0, true, false},
        {"its own player's recruit", 1, false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CTestWorld world;
        CGroup* group =
            world.PlaceGroup(1, {4, 4}, {c.monster ? Monster(2, 6) : Swordsman(), Swordsman(), Swordsman()});
        YDCreature* victim = group->GetFirstMinion();
        STestSpellScript script;
        TCountedRef<CSpell> card(
            CastSpellOnMinion(new CTestMinionSpell(world.Blue(), 901, &script), victim, nullptr, 0));
        ASSERT_TRUE(card);
        TCountedRef<CSpell> gate(
            CastSpellOnSquare(new CRescueGate(world.Player(c.gateOwner)), world.Square(4, 4), nullptr, 0));
        ASSERT_TRUE(gate);
        victim->SetHitPoints(1);

        const int answer = victim->Kick(nullptr, nullptr, kKillPreventable);
        EXPECT_EQ(victim->IsDead(), !c.saved);
        EXPECT_EQ(answer, c.saved ? 4 : 5);
        if (c.saved) {
            EXPECT_EQ(victim->GetWounds(), 0);
            EXPECT_TRUE(card->IsDispelled());
            EXPECT_EQ(victim->GetGroup(), group);
        }
    }
}

TEST(RescueElsewhere, AMinionThatIsNotDyingIsLeftAlone) {
    CTestWorld world;
    CGroup* group = world.PlaceGroup(1, {4, 4}, {Swordsman()});
    YDCreature* minion = group->GetFirstMinion();
    TCountedRef<CSpell> gate(CastSpellOnSquare(new CRescueGate(world.Red()), world.Square(4, 4), nullptr, 0));
    ASSERT_TRUE(gate);
    minion->SetHitPoints(1);
    EXPECT_EQ(gate->OnDying(minion), 5);
    EXPECT_EQ(gate->OnDying(nullptr), 5);
    EXPECT_GT(minion->GetWounds(), 0);
}

// Deaths of either player count while the spell has 0 turns left; once it has a turn, no longer.
TEST(RescueElsewhere, DeathsCountOnlyWhileTheConditionHolds) {
    CTestWorld world;
    CGroup* red = world.PlaceGroup(0, {4, 4}, {Swordsman(), Swordsman()});
    CGroup* blue = world.PlaceGroup(1, {6, 6}, {Swordsman(), Archer()});
    YDCreature* blueSwordsman = blue->GetFirstMinion();
    YDCreature* blueArcher = blueSwordsman->GetNext();
    TCountedRef<CSpell> count(CastSpell(new CRescueDeathCount(world.Red()), nullptr, 0));
    ASSERT_TRUE(count);
    count->SetRemainingTurns(0);
    red->GetFirstMinion()->Kick(nullptr, nullptr, kKillPreventable);
    blueSwordsman->Kick(nullptr, nullptr, kKillInCombat);
    EXPECT_EQ(count->GetQuantity(), 2);
    count->SetRemainingTurns(1);
    blueArcher->Kick(nullptr, nullptr, kKillPreventable);
    EXPECT_TRUE(blueArcher->IsDead());
    EXPECT_EQ(count->GetQuantity(), 2);
}

} // namespace
