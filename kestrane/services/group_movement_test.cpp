#include "kestrane/services/group_movement.h"

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"

namespace {

class CNoMoveSpell : public CTestMinionSpell {
public:
    using CTestMinionSpell::CTestMinionSpell;
    int OnPlanMove(CGroup*, CSquare*) override { return 4; }
};

TEST(GroupMovement, AGroupThatLostItsSquareLeapsToTheNearestFreeSquareFirstInBoardOrder) {
    for (bool red : {true, false}) {
        CTestWorld world(red);
        CGroup* group = world.PlaceRecruits(0, {5, 5}, 1);
        CGroup* taker = world.PlaceRecruits(1, {5, 5}, 2);
        world.PlaceRecruits(1, {5, 4}, 1);
        const auto [from, best] = FindLeapSquare(group);
        EXPECT_EQ(from, world.Square(5, 5));
        // (4, 5) comes before (6, 5) and (5, 6) in the board-view walk; (5, 4) is taken.
        EXPECT_EQ(best, world.Square(4, 5)) << red;
        EXPECT_EQ(OtherGroupOnSquare(world.Square(5, 5), group), taker);
        world.Presenter().ClearCalls();
        EXPECT_TRUE(LeapOrRemoveGroup(group));
        EXPECT_EQ(group->GetSquare(), world.Square(4, 5));
        ASSERT_EQ(world.Presenter().Texts().size(), 1u);
        EXPECT_NE(world.Presenter().Texts()[0].find(" leaps from "), std::string::npos);
    }
}

TEST(GroupMovement, AGroupWithNoLegalStepAnywhereIsRemoved) {
    CTestWorld world;
    CGroup* group = world.PlaceRecruits(0, {5, 5}, 1);
    auto* spell = new CNoMoveSpell(world.Red(), 50, nullptr);
    spell->SetHasCard(false);
    ASSERT_NE(CastSpellOnMinion(spell, group->GetFirstMinion(), nullptr, 0), nullptr);
    YDCreature* minion = group->GetFirstMinion();
    EXPECT_FALSE(LeapOrRemoveGroup(group));
    EXPECT_FALSE(minion->IsAlive());
    ASSERT_EQ(world.Presenter().Texts().size(), 1u);
    EXPECT_NE(world.Presenter().Texts()[0].find("has no legal move, and is removed from the game!"),
              std::string::npos);
}

TEST(GroupMovement, ALegalMoveIsAPlannedStepTheGroupMayMake) {
    CTestWorld world;
    CGroup* group = world.PlaceRecruits(0, {5, 5}, 1);
    EXPECT_FALSE(SquareGroupHasLegalMove(world.Square(5, 5)));
    group->GetGroupMove()->SetToSquare(world.Square(5, 6));
    EXPECT_TRUE(SquareGroupHasLegalMove(world.Square(5, 5)));
}

} // namespace
