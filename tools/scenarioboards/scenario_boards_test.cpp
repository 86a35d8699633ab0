// The tutorial's boards read back as the game reads them: every town stands in its owner's colour.
#include <gtest/gtest.h>

#include <span>

#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/entities/structure_art.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/squarearray.h"
#include "orbhold/scoll/card_collection.h"
#include "platform/core/archive.h"
#include "tools/scenarioboards/scenario_boards.h"

namespace {

// Reads board n into the world as the trainer's start does: version, deck, board, players.
void ReadScenario(CTestWorld& world, int n) {
    const std::vector<uint8_t> bytes = ScenarioBoardBytes(n);
    plat::Archive ar{std::span<const uint8_t>(bytes)};
    SGameArchiveContext context(world.Game());
    ar.SetContext(&context);
    ASSERT_EQ(ar.ReadInt32(), 1);
    {
        plat::ObjectSchemaScope schema(ar, 10);
        CCardCollection deck;
        deck.Serialize(ar);
    }
    plat::ObjectSchemaScope schema(ar, 1);
    world.Board().Serialize(ar);
}

TEST(ScenarioBoards, EveryTownIsDrawnInItsOwnersColour) {
    // Boards 1 to 5 hold blue towns (5: a neutral one): a town read with no picture would show neutral.
    const struct {
        int board;
        CPoint cell;
        int owner;
    } towns[] = {{1, {8, 6}, 1}, {2, {8, 6}, 1}, {2, {9, 4}, 1},
                 {3, {9, 4}, 1}, {4, {9, 4}, 1}, {5, {6, 5}, 2}};
    for (const auto& t : towns) {
        SCOPED_TRACE("board " + std::to_string(t.board));
        SGameSpellsScope spells;
        CTestWorld world(false);
        ReadScenario(world, t.board);
        CSquare* square = world.Kernel().GetSquareAt(t.cell, true);
        ASSERT_NE(square, nullptr);
        ASSERT_TRUE(square->GetStructureKind() & kStructureAnyTown);
        const CRecruitFactory* town = square->GetStructure();
        ASSERT_NE(town, nullptr);
        EXPECT_EQ(town->GetOwner(), world.Player(t.owner));
        EXPECT_EQ(town->GetTileArt(), kTownTileImage + 2 * t.owner);
    }
}

} // namespace
