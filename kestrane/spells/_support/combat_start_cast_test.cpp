// Casting on the creatures of the enemy group as a combat starts.
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/combat_start_cast.h"
#include "kestrane/spells/_support/despair_layers.h"
#include "kestrane/spells/_support/summon_layers.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"

namespace {

constexpr int kCombatMarkId = 4935;

struct SIsArcherForTest {
    bool operator()(const CSpell*, YDCreature* minion) const {
        return GetMinionClassCode(minion) == kClassArcher;
    }
};

// Marks archers only. The 2 given to TSetNData comes back as the quantity of the made spell, which
// sets a marked minion apart from the 0 that Marks reports for an unmarked one.
class CArcherMarker final
    : public TCastIterBeginCombat<SIsArcherForTest, SCastAlways,
                                  TSetNData<TMakeSpell<kCombatMarkId, kOwnTargetType>, 2>,
                                  ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion>> {
public:
    using TCastIterBeginCombat::TCastIterBeginCombat;
    int GetId() const override { return 4936; }
};

// The members build on each other in the order they are declared: the group and the marker both
// need the world, and the marker is cast on a minion of that group.
struct SMarkWorld {
    SSpellRegistryScope registry;
    CTestWorld world;
    CGroup* own = world.PlaceRecruits(0, {5, 5}, 1);
    TCountedRef<CArcherMarker> marker{new CArcherMarker(world.Red())};

    SMarkWorld() {
        // Registered before a combat can start, so that a spell of this id can be made when the
        // marker casts.
        RegisterHelperCreator(kCombatMarkId, [](CPlayer* o) -> CSpell* {
            return new CTestMinionSpell(o, kCombatMarkId, nullptr);
        });
        CastSpellOnMinion(marker.Get(), own->GetFirstMinion(), nullptr, 0);
    }
    // Both groups must know their enemy before the event is raised, because the marker looks for
    // the enemy group while handling it. Only the marker's own group hears the event.
    void Meet(CGroup* enemy) {
        own->SetEnemy(enemy);
        enemy->SetEnemy(own);
        own->RaiseEvent(ON_BEGIN_COMBAT);
    }
    // One entry for each minion in group order, 0 where there is no mark: a marked archer followed
    // by a swordsman gives {2, 0}.
    static std::vector<int> Marks(CGroup* g) {
        std::vector<int> out;
        for (YDCreature* m = g->GetFirstMinion(); m; m = m->GetNext()) {
            CSpell* mark = m->FindSpell(kCombatMarkId);
            out.push_back(mark ? mark->GetQuantity() : 0);
        }
        return out;
    }
};

TEST(CastIterBeginCombat, EveryPassingLivingCreatureOfTheEnemyGetsItsOwnSpell) {
    SMarkWorld w;
    CGroup* enemy = w.world.PlaceGroup(1, {5, 6}, {Archer(), Swordsman(), Archer(), Archer()});
    // The minions are fetched by index before the kick, which may change the group's list.
    YDCreature* archer = enemy->GetMinionAt(0);
    YDCreature* swordsman = enemy->GetMinionAt(1);
    YDCreature* second = enemy->GetMinionAt(2);
    YDCreature* dead = enemy->GetMinionAt(3);
    dead->Kick(nullptr, nullptr, 3);
    w.Meet(enemy);
    for (YDCreature* m : {archer, second}) {
        CSpell* mark = m->FindSpell(kCombatMarkId);
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->GetQuantity(), 2);
    }
    // Two different objects show that a new spell is made for each creature, not one shared by
    // all.
    EXPECT_NE(archer->FindSpell(kCombatMarkId), second->FindSpell(kCombatMarkId));
    EXPECT_EQ(swordsman->FindSpell(kCombatMarkId), nullptr);
    EXPECT_EQ(SMarkWorld::Marks(w.own), std::vector<int>{0}) << "its own group is not the enemy";
}

TEST(CastIterBeginCombat, AnEnemyWithoutAPassingCreatureGetsNothingAndTheHookGoesOn) {
    SMarkWorld w;
    CGroup* enemy = w.world.PlaceGroup(1, {5, 6}, {Swordsman(), Swordsman()});
    // The hook is called directly to see its answer: kWalkNeutral even when nothing was cast, so
    // the marker does not make its side withdraw.
    EXPECT_EQ(w.marker->OnEnemyFound(w.own, enemy, enemy->GetSquare()), kWalkNeutral);
    EXPECT_EQ(SMarkWorld::Marks(enemy), (std::vector<int>{0, 0}));
}

} // namespace
