/*
 * Checks that a game's state stays within its own context, that numbering follows the game's
 * counters and that visit stamps forget the previous search. The isolation and class-index tests
 * build whole test worlds, while the reset, counter and stamp tests need only a bare object.
 * Expected numbers follow from the order of the calls, so inserting a creation or a numbering step
 * shifts the later ones.
 */
#include "kestrane/spells/_base/game_context.h"

#include <array>
#include <cstdint>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/squarearray.h"
#include "mirovane/mvutilities/randomizer.h"

namespace {

// Two games in one process, a red-local and a blue-local one: what one does never shows in the other.
TEST(GameContext, TwoWorldsSideBySideDoNotSeeEachOther) {
    CTestWorld red(true);
    CTestWorld blue(false);
    // Both games get the same seed, so a draw that reached the wrong generator would show as a
    // changed seed in blue.
    red.Game().SeedRandom(1234567);
    blue.Game().SeedRandom(1234567);

    // Only the red game moves: minions, groups, spells, draws, the assay, the off-board square.
    CGroup* group = red.PlaceGroup(0, {5, 5}, {Swordsman(), Archer()});
    red.Game().Random().Roll(99, "SRandom");
    red.Game().Assay().SetOn(true);
    STestSpellScript script;
    auto* spell = new CTestMinionSpell(red.Red(), 3, &script);
    spell->EnsureInstanceIndex();
    group->GetFirstMinion()->AppendEnchantment(spell);
    group->GetFirstMinion()->RaiseEvent(ON_POST_COMMENCE_PHASE);
    group->GetFirstMinion()->Kick(nullptr, nullptr, kKillRemove);

    // The removed minion does not lower the counter: two were created, so the last number stays 2.
    EXPECT_EQ(red.Game().LastMinionNumber(), 2);
    EXPECT_EQ(blue.Game().LastMinionNumber(), 0);
    EXPECT_EQ(blue.Game().Random().GetSeed(), 1234567u);
    EXPECT_EQ(red.Game().Random().GetSeed(), 35884508u);
    EXPECT_FALSE(blue.Game().Assay().IsOn());
    EXPECT_TRUE(blue.Game().Assay().Table().empty());
    EXPECT_NE(red.Game().DeadSquare(), blue.Game().DeadSquare());
    EXPECT_EQ(blue.Red()->GetDeadGroups(), nullptr);
    EXPECT_NE(red.Red()->GetDeadGroups(), nullptr);
    EXPECT_EQ(blue.Square(5, 5)->GetGroup(), nullptr);

    // The blue game numbers its own objects from 1.
    CGroup* blueGroup = blue.PlaceGroup(0, {5, 5}, {Swordsman()});
    // Red has used minion numbers 1 and 2 by now, so a shared counter would give 3 here.
    EXPECT_EQ(blueGroup->GetFirstMinion()->GetIndex(), 1);
    EXPECT_EQ(blueGroup->GetIndex(), 1);
    auto* blueSpell = new CTestMinionSpell(blue.Red(), 3, &script);
    blueSpell->EnsureInstanceIndex();
    EXPECT_EQ(blueSpell->GetIndex(), 1);
    blueGroup->GetFirstMinion()->AppendEnchantment(blueSpell);
}

TEST(GameContext, ANewGameStartsItsCountersOver) {
    CGameContext game;
    game.NextMinionNumber();
    game.NextGroupNumber();
    game.SeedRandom(5);
    game.SetCreatingRecruit(true);
    game.CardPlayerCounters(1000) = {2, 1, 3};
    game.ResetForNewGame();
    // Asking for the counters of a card that the reset dropped creates a new entry, which the map
    // fills with zeros.
    EXPECT_EQ(game.CardPlayerCounters(1000), (std::array<uint32_t, 3>{0, 0, 0}));
    EXPECT_EQ(game.NextMinionNumber(), 1);
    EXPECT_EQ(game.NextGroupNumber(), 1);
    // HasRandom is asked because Random() would itself create a generator seeded with 0.
    EXPECT_FALSE(game.HasRandom());
    EXPECT_FALSE(game.IsCreatingRecruit());
}

TEST(GameContext, MinionNumbersRiseToAGivenNumberButNeverFall) {
    CGameContext game;
    // The counter goes from 0 to 12, so the next number is 13. The later 5 is below 13 and is
    // ignored, so 14 follows.
    game.RaiseMinionNumber(12);
    EXPECT_EQ(game.NextMinionNumber(), 13);
    game.RaiseMinionNumber(5);
    EXPECT_EQ(game.NextMinionNumber(), 14);
}

// Minions and spells carry their numbers in their class's instance index, but take them from their game's
// counters: a number set through the index raises the minion counter, and the process-wide counters of the
// two classes stay as they were.
TEST(GameContext, MinionsAndSpellsAreNumberedThroughTheirClassIndex) {
    // Read before the world exists, so that anything its minions and spells did to the
    // process-wide counters would show at the end.
    const int minionsBefore = MV::TInstanceIndex<YDCreature>::LastInstanceIndex();
    const int spellsBefore = MV::TInstanceIndex<CSpell>::LastInstanceIndex();
    CTestWorld world;
    CGroup* group = world.PlaceGroup(0, {5, 5}, {Swordsman(), Archer()});
    // Held as the index base class, so that SetIndex is called through that interface and must
    // still reach the game's counter.
    MV::TInstanceIndex<YDCreature>& second = *group->GetFirstMinion()->GetNext();
    EXPECT_EQ(second.GetIndex(), 2);
    second.SetIndex(12);
    EXPECT_EQ(world.AddMinion(group, Swordsman())->GetIndex(), 13);
    second.SetIndex(5);
    EXPECT_EQ(world.AddMinion(group, Swordsman())->GetIndex(), 14);

    STestSpellScript script;
    auto* first = new CTestMinionSpell(world.Red(), 3, &script);
    auto* later = new CTestMinionSpell(world.Red(), 3, &script);
    group->GetFirstMinion()->AppendEnchantment(first);
    group->GetFirstMinion()->AppendEnchantment(later);
    const MV::TInstanceIndex<CSpell>& index = *later;
    EXPECT_EQ(index.GetIndex(), 0) << "unnumbered until carried out";
    // The spell attached second is carried out first and so gets number 1: numbers follow the
    // order of these calls, not of creation or attachment.
    EXPECT_TRUE(later->EnsureInstanceIndex());
    EXPECT_TRUE(first->EnsureInstanceIndex());
    EXPECT_EQ(index.GetIndex(), 1);
    EXPECT_EQ(first->GetIndex(), 2);

    EXPECT_EQ(MV::TInstanceIndex<YDCreature>::LastInstanceIndex(), minionsBefore);
    EXPECT_EQ(MV::TInstanceIndex<CSpell>::LastInstanceIndex(), spellsBefore);
}

TEST(VisitStamps, ASearchMarksCellsTheNextForgetsThem) {
    SVisitStamps stamps;
    stamps.NewSearch();
    stamps.Mark(3, 4);
    EXPECT_TRUE(stamps.IsVisited(3, 4));
    // Swapped coordinates name another cell: (3, 4) is 4 * 12 + 3 = 51, while (4, 3) is 40.
    EXPECT_FALSE(stamps.IsVisited(4, 3));
    // Without the range check, (12, 0) would give index 12, which is the cell of (0, 1).
    EXPECT_FALSE(stamps.IsVisited(12, 0));
    stamps.Mark(-1, 0); // outside: nothing
    stamps.NewSearch();
    EXPECT_FALSE(stamps.IsVisited(3, 4));
}

} // namespace
