// The structure layer and the wound and pick predicates on small chains: which structures the structure check
// accepts, a structure changed at both ends of a spell, the unhurt test, the wounded mate and the random
// pick.
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/structure_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_support/abomination_layers.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"

namespace {

// Founds a colony when it takes effect and lets it go when it ends.
using CColonyWhileInPlay =
    THelper<4933, 0,
            TModifyStructure<kStructureDispelColony, kStructureColonise, kStructureRelease,
                             ESpell<CSpell, kSpellTypeAlteration, kTargetStructure>>>;

struct SLayerWorld {
    SGameSpellsScope spells;
    CTestWorld world;
};

TEST(AbominationLayers, StructureCheckTellsColoniesFromOtherStructures) {
    SLayerWorld w;
    TCountedRef<CSpell> spell(new CTestSquareSpell(w.world.Red(), 4936, nullptr));
    w.world.Square(3, 3)->CreateKeep(0);
    w.world.Square(5, 5)->CreateTown(1);
    w.world.Square(7, 7)->CreateTown(1);
    ASSERT_TRUE(ChangeStructure(w.world.Square(7, 7), nullptr, 0, kStructureColonise, -1));
    CSquare* bare = w.world.Square(6, 3);
    struct {
        CSquare* square;
        bool plain, colony, either;
    } cases[] = {
        {w.world.Square(3, 3), true, false, true},
        {w.world.Square(5, 5), true, false, true},
        {w.world.Square(7, 7), false, true, true},
        {bare, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ((TCheckStructure<1, 0>()(spell.Get(), c.square)), c.plain);
        EXPECT_EQ((TCheckStructure<0, 1>()(spell.Get(), c.square)), c.colony);
        EXPECT_EQ((TCheckStructure<1, 1>()(spell.Get(), c.square)), c.either);
    }
    EXPECT_TRUE((TCheckStructure<0, 1>()(spell.Get(), nullptr)));
}

// The action of taking effect, then the one of ending.
TEST(AbominationLayers, ModifyStructureActsAtBothEnds) {
    SLayerWorld w;
    CSquare* square = w.world.Square(5, 5);
    square->CreateTown(0);
    TCountedRef<CSpell> spell(CastSpellOnSquare(new CColonyWhileInPlay(w.world.Red()), square, nullptr, 0));
    ASSERT_TRUE(spell);
    TCountedRef<CSpell> colony(FindColony(square));
    ASSERT_TRUE(colony);
    EXPECT_TRUE(square->GetStructure()->IsSpecial());
    spell->Dispel();
    EXPECT_TRUE(colony->IsDispelled());
    EXPECT_EQ(FindColony(square), nullptr);
    EXPECT_TRUE(square->HasStructure());
}

// The spell's group is unhurt when none of its minions has a wound; an empty group is not. A candidate always
// passes.
TEST(AbominationLayers, UnhurtGroupAndWoundedMate) {
    SLayerWorld w;
    CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Swordsman(), Archer(), Swordsman()});
    YDCreature* first = g->GetMinionAt(0);
    TCountedRef<CSpell> spell(
        CastSpellOnMinion(new CTestMinionSpell(w.world.Red(), 4937, nullptr), first, nullptr, 0));
    ASSERT_TRUE(spell);
    EXPECT_TRUE(TCheckIsDamaged<0>()(spell.Get(), nullptr));
    EXPECT_EQ(SOtherMustBeDamaged()(first), nullptr);
    YDCreature* archer = g->GetMinionAt(1);
    YDCreature* last = g->GetMinionAt(2);
    last->SetHitPoints(last->GetStoredHitPoints() - 1);
    EXPECT_FALSE(TCheckIsDamaged<0>()(spell.Get(), nullptr));
    EXPECT_TRUE(TCheckIsDamaged<0>()(spell.Get(), w.world.Square(5, 5)));
    EXPECT_EQ(SOtherMustBeDamaged()(first), last);
    archer->SetHitPoints(archer->GetStoredHitPoints() - 2);
    EXPECT_EQ(SOtherMustBeDamaged()(first), archer);
    // Its own wounds do not make it a partner.
    EXPECT_EQ(SOtherMustBeDamaged()(archer), last);
    EXPECT_EQ(SOtherMustBeDamaged()(w.world.PlaceRecruits(0, {3, 3}, 1)->GetFirstMinion()), nullptr);
}

// Every minion of the group can be drawn, and only those.
TEST(AbominationLayers, RandomPickStaysInTheGroup) {
    SLayerWorld w;
    CGroup* g = w.world.PlaceGroup(1, {5, 5}, {Swordsman(), Archer(), Monster(2, 8)});
    w.world.PlaceRecruits(1, {5, 6}, 2);
    TCountedRef<CSpell> spell(new CTestSquareSpell(w.world.Red(), 4938, nullptr));
    spell->SetGame(&w.world.Game());
    std::set<YDCreature*> drawn;
    for (int i = 0; i < 60; ++i)
        drawn.insert(SCastRandom()(spell.Get(), g->GetFirstMinion(), 0));
    EXPECT_EQ(drawn, (std::set<YDCreature*>{g->GetMinionAt(0), g->GetMinionAt(1), g->GetMinionAt(2)}));
    EXPECT_EQ(SCastRandom()(spell.Get(), nullptr, 0), nullptr);
}

} // namespace
