/*
 * Checks the structure actions on towns in a test world, and the turn helpers on plain numbers and
 * a test kernel. Each structure test makes a town, calls ChangeStructure and then reads the
 * square: its structure, the owner, and whether FindColony still finds a helper. The fixture must
 * register a creator for that helper before any test runs, because colonising makes it by id.
 */
#include "kestrane/services/structure_services.h"

#include <gtest/gtest.h>

#include <string>

#include "kestrane/entities/group.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/entities/town.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "pombrel/ptdata/data_testing.h"
#include "pombrel/ptdata/registry.h"

namespace {

class StructureServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterHelperCreator(kColonyHelper, [](CPlayer* owner) -> CSpell* {
            auto* helper = new CTestSquareSpell(owner, kColonyHelper, nullptr);
            helper->SetHasCard(false);
            return helper;
        });
        // A recognisable art id, which the gift test looks for on the colony helper.
        m_card->SetArtId(77);
    }
    CSquare* Town(int player, CPoint cell = {4, 4}) {
        CSquare* square = m_world.Square(cell);
        square->CreateTown(player);
        return square;
    }

    // Members are built in this order and destroyed in reverse, so the registry scope outlives the
    // world and the card, and the card can take its player from the finished world.
    SSpellRegistryScope m_registry;
    CTestWorld m_world;
    TCountedRef<CTestSquareSpell> m_card{new CTestSquareSpell(m_world.Blue(), 321, nullptr)};
};

TEST_F(StructureServicesTest, AGiftMakesAColonyOfThePlayerAndFlagsEightKeepsItsHelper) {
    struct Case {
        const char* what;
        int flags;
        int designator;
        bool colonyStays;
        CPoint cell;
    };
    // Both cases end with Blue: designator 1 is Blue's index, and kDesignateController finds Blue
    // through the card's controller. Separate cells keep the first colony out of the second case.
    for (const Case& c : {Case{"flags 8 keep the helper", kStructureDispelColony, 1, true, {4, 4}},
                          Case{"flags 0 release it", 0, kDesignateController, false, {6, 6}}}) {
        CSquare* square = Town(2, c.cell);
        EXPECT_TRUE(ChangeStructure(square, m_card.Get(), c.flags, kStructureGive, c.designator)) << c.what;
        ASSERT_NE(square->GetStructure(), nullptr) << c.what;
        EXPECT_EQ(square->GetStructure()->GetOwner(), m_world.Blue()) << c.what;
        EXPECT_EQ(FindColony(square) != nullptr, c.colonyStays) << c.what;
        // The kind follows the helper: a colony while it is there, a plain town of the new owner
        // once it is released.
        EXPECT_EQ(square->GetStructure()->GetStructureKind(),
                  c.colonyStays ? kStructureColony : kStructureTown)
            << c.what;
        if (c.colonyStays) {
            EXPECT_EQ(FindColony(square)->GetArtId(), 77) << c.what;
        }
    }
}

TEST_F(StructureServicesTest, CaptureNeedsAGroupAndGivesTheTownToItsController) {
    CSquare* square = Town(2);
    // Without a group the capture stops before anything is changed, so the town stays neutral.
    EXPECT_FALSE(ChangeStructure(square, m_card.Get(), 0, kStructureCapture, kDesignateCapturer));
    EXPECT_EQ(square->GetStructure()->GetOwner(), m_world.Neutral());
    CGroup* group = m_world.PlaceRecruits(0, {4, 4}, 2);
    ASSERT_NE(group, nullptr);
    // The card belongs to Blue and the group to Red, so a Red town proves that the group's
    // controller decides. Flags of exactly 8 keep the helper.
    EXPECT_TRUE(
        ChangeStructure(square, m_card.Get(), kStructureDispelColony, kStructureCapture, kDesignateCapturer));
    EXPECT_EQ(square->GetStructure()->GetOwner(), m_world.Red());
    EXPECT_NE(FindColony(square), nullptr);
    EXPECT_EQ(square->GetGroup(), nullptr); // every minion was kicked
}

TEST_F(StructureServicesTest, ColonisingOnceAffectingAndImpossibleRequests) {
    CSquare* square = Town(1);
    EXPECT_FALSE(ChangeStructure(square, m_card.Get(), 0, kStructureNoAction, 0));
    EXPECT_TRUE(ChangeStructure(square, m_card.Get(), 0, kStructureColonise, 0));
    ASSERT_NE(FindColony(square), nullptr);
    EXPECT_EQ(square->GetStructure()->GetStructureKind(), kStructureColony);
    // The helper from the first call is still on the square, so a second colonising is refused.
    EXPECT_FALSE(ChangeStructure(square, m_card.Get(), 0, kStructureColonise, 0));
    // Affect with this flag alone takes the helper away and leaves the structure, which the next
    // call then destroys. That call needs no spell.
    EXPECT_TRUE(ChangeStructure(square, m_card.Get(), kStructureDispelColony, kStructureAffect, 0));
    EXPECT_EQ(FindColony(square), nullptr);
    EXPECT_TRUE(ChangeStructure(square, nullptr, kStructureDestroy, kStructureAffect, 0));
    EXPECT_EQ(square->GetStructure(), nullptr);
    EXPECT_EQ(m_world.Blue()->GetStructureSquares(), nullptr);
    EXPECT_TRUE(ChangeStructure(square, nullptr, 0, 9, 0)); // only redraws
}

TEST(TurnHelpers, TheDelimiterComesOncePerTurnAndTheDeltaOnlyAlone) {
    EXPECT_EQ(TurnDelimiterText(7), "---- Turn 7: ----");
    int remembered = 3;
    std::string text = "old";
    EXPECT_FALSE(CheckTurnDelimiter(3, &remembered, &text));
    EXPECT_TRUE(CheckTurnDelimiter(4, &remembered, &text));
    EXPECT_EQ(text, "---- Turn 4: ----");
    // A changed text shows that a false answer does not write to it.
    text = "kept";
    EXPECT_FALSE(CheckTurnDelimiter(4, &remembered, &text));
    EXPECT_EQ(text, "kept");
    // Without a place to remember the turn the answer is false, even for a new turn.
    EXPECT_FALSE(CheckTurnDelimiter(5, nullptr, &text));

    orbtest::DataEnv env;
    SRegistry(std::string(), "Debug", SRegistry::kCreate).SetDword("GameTurnDelta", 10);
    // A null game counts as playing alone, so the delta applies: -1 + 10 = 9.
    EXPECT_EQ(CurrentTurnWithDelta(nullptr, -1), 9);
}

TEST(StructureServices, TheCurrentTurnIsTheKernelsAndNoneWithoutAGame) {
    // The cast picks the overload, since a bare nullptr would fit both the game and the spell
    // target version.
    EXPECT_EQ(CurrentTurn(static_cast<CGameContext*>(nullptr)), -1);
    CTestWorld world;
    world.BuildStructure(0, {8, 9}, kStructureKeep);
    world.BuildStructure(1, {3, 2}, kStructureKeep);
    // The turn is compared with its earlier value, so the test does not depend on the number a new
    // world starts from.
    const int before = CurrentTurn(&world.Game());
    world.Kernel().StartFirstTurn();
    EXPECT_EQ(CurrentTurn(&world.Game()), before + 1);
    EXPECT_EQ(CurrentTurn(&world.Game()), world.Kernel().GetTurn());
    EXPECT_EQ(world.Kernel().Refills(), 1) << "every turn start refills the hand";
}

} // namespace
