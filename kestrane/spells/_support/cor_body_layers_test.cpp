// The training watch on a structure spell that keeps the default answer (the spell ends), and the test of a
// minion and its victim.
#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_support/cor_body_layers.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/magedlg.h"
#include "orbhold/selements/houses.h"

namespace {

using CUntrainedSpell = TWhileUntrained<CTestStructureSpell>;

// Ends at the movement phase after a recruit appeared on its square while orders could change; a count
// taken back to 0, or recruits made while the orders are carried out, leave it in play.
TEST(CorBodyLayers, AnUntrainedSpellEndsWhenItsStructureTrains) {
    struct SCase {
        const char* name;
        int created, uncreated;
        bool executing;
        bool ends;
    } cases[] = {
        {"one trained", 1, 0, false, true},
        {"two trained, one taken back", 2, 1, false, true},
        {"one trained, one taken back", 1, 1, false, false},
        {"taken back only", 0, 1, false, false},
        {"made while orders are carried out", 2, 0, true, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestWorld world;
        world.BuildStructure(0, {5, 5}, kStructureTown);
        CSquare* square = world.Square(5, 5);
        TCountedRef<CSpell> spell(
            CastSpellOnSquare(new CUntrainedSpell(world.Red(), 4940, nullptr), square, nullptr, 0));
        ASSERT_TRUE(spell);
        CGroup* recruits = world.PlaceRecruits(0, {5, 5}, 2);
        if (c.executing) {
            world.Kernel().Turn().SetOrdering(false);
            world.Kernel().SetStateFlags(kKernelExecuting);
        }
        for (int i = 0; i < c.created; ++i)
            square->RaiseEventWithMinion(ON_CREATE_RECRUIT, recruits->GetFirstMinion());
        for (int i = 0; i < c.uncreated; ++i)
            square->RaiseEventWithMinion(ON_UNCREATE_RECRUIT, recruits->GetFirstMinion());
        EXPECT_EQ(static_cast<CUntrainedSpell*>(spell.Get())->GetTrainedCount(),
                  (c.executing ? 0 : c.created) - c.uncreated);
        square->RaiseEvent(ON_PRE_MOVE_PHASE);
        EXPECT_EQ(spell->IsDispelled(), c.ends);
        EXPECT_EQ(static_cast<CUntrainedSpell*>(spell.Get())->GetTrainedCount(), 0);
    }
}

// A Body recruit fighting a Mind recruit, and nothing less.
TEST(CorBodyLayers, PairClassHouseTestsTheMinionAndItsVictim) {
    CTestWorld world;
    CGroup* own =
        world.PlaceGroup(0, {5, 5}, {Swordsman(kHouseBodyBit), Archer(kHouseLifeBit), Monster(1, 5)});
    CGroup* foes =
        world.PlaceGroup(1, {5, 6}, {Archer(kHouseMindBit), Swordsman(kHouseBodyBit), Monster(1, 5)});
    YDCreature* body = own->GetMinionAt(0);
    struct SCase {
        YDCreature* minion;
        YDCreature* victim;
        bool holds;
    } cases[] = {
        {body, foes->GetMinionAt(0), true},
        {body, foes->GetMinionAt(1), false},
        {body, foes->GetMinionAt(2), false},
        {body, nullptr, false},
        {own->GetMinionAt(1), foes->GetMinionAt(0), false},
        {own->GetMinionAt(2), foes->GetMinionAt(0), false},
    };
    using CPair = TPairClassHouse<kHouseBodyBit, kClassAnyRecruit, kHouseMindBit, kClassAnyRecruit>;
    for (const SCase& c : cases) {
        c.minion->SetVictim(c.victim);
        TCountedRef<CSpell> spell(CastTestHelper(c.minion, 4941, nullptr));
        ASSERT_TRUE(spell);
        EXPECT_EQ(CPair()(spell.Get()), c.holds);
    }
    EXPECT_FALSE(CPair()(nullptr));
}

} // namespace
