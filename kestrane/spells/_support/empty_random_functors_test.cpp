// The empty-square check and the random choice among a group's qualifying minions.
#include <set>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_support/check_functors.h"
#include "kestrane/spells/_support/empty_random_functors.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/_support/helper.h"
#include "kestrane/spells/_support/minion_effects.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/houses.h"

namespace {

// CMark, the picker calls and the FindSpell check share this id; with differing ids, a monster
// carrying the mark would still count as a candidate.
constexpr int kMarkId = 4931;
using CMark = THelper<kMarkId, 0, ESpell<YDCreatureSpell, kSpellTypeConjuration, kTargetMinion>>;
using CPickMonster = TCastRandom<TMinionHouse<kAllHousesMask, kClassMonster>, SCastOnce>;

// One square is followed through its states: a town alone does not fill it, a group of one recruit
// does, and removing that group empties it again.
TEST(EmptySquareCheck, OnlyASquareWithoutAGroupPasses) {
    CTestWorld world;
    TCountedRef<CSpell> spell(new CMark(world.Red()));
    const TCheckIsEmpty<1> empty;
    EXPECT_TRUE(empty(spell.Get(), nullptr)) << "no candidate";
    CSquare* square = world.Square(5, 5);
    world.BuildStructure(0, {5, 5}, kStructureTown);
    EXPECT_TRUE(empty(spell.Get(), square));
    CGroup* g = world.PlaceRecruits(1, {5, 5}, 1);
    EXPECT_FALSE(empty(spell.Get(), square));
    square->RemoveGroup(g);
    EXPECT_TRUE(empty(spell.Get(), square)) << "the group left";
}

// The choice keeps to living monsters without the spell; one candidate is taken without a draw, two or more
// draw once.
TEST(RandomMinionChoice, DrawsOnlyAmongTwoOrMore) {
    struct SCase {
        const char* name;
        int marked; // how many of the group's three monsters already carry the spell
        // Kicks the monster at index 1 + marked, so marked may be at most 1 here: with 1 marked,
        // index 2 dies and index 1 is the sole candidate.
        bool deadSecond;
        int rolls;
        bool chosen;
    } cases[] = {
        {"three candidates", 0, false, 1, true},    {"two candidates", 1, false, 1, true},
        {"one candidate", 2, false, 0, true},       {"every monster marked", 3, false, 0, false},
        {"one marked, one dead", 1, true, 0, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestWorld world;
        world.Game().SeedRandom(5);
        // The swordsman is alive and unmarked, so the class filter alone keeps it out; let in, it
        // would turn "one candidate" into two and cause a draw.
        CGroup* g = world.PlaceGroup(1, {5, 5}, {Monster(2, 8), Monster(2, 8), Monster(2, 8), Swordsman(4)});
        std::vector<YDCreature*> monsters;
        for (YDCreature* m = g->GetFirstMinion(); m; m = m->GetNext())
            if (MinionIsKind(m, kAllHousesMask, kClassMonster))
                monsters.push_back(m);
        ASSERT_EQ(monsters.size(), 3u);
        for (int i = 0; i < c.marked; ++i)
            ASSERT_TRUE(
                CastSpellOnMinion(new CMark(world.Red()), monsters[static_cast<size_t>(i)], nullptr, 0));
        if (c.deadSecond)
            monsters[1 + static_cast<size_t>(c.marked)]->Kick(nullptr, nullptr, 3);
        TCountedRef<CSpell> spell(new CMark(world.Red()));
        // The chooser draws from the spell's game and returns null without one.
        spell->SetGame(&world.Game());
        // Read after the marking and kicking, so that rolls made by the setup are not counted.
        const int before = world.Game().Random().GetRollCount();
        // The first minion only leads to the group; passing another member would give the same
        // candidates.
        YDCreature* chosen = CPickMonster()(spell.Get(), g->GetFirstMinion(), kMarkId);
        // Stands before the early continue so that the case without a candidate is also held to
        // zero rolls.
        EXPECT_EQ(world.Game().Random().GetRollCount() - before, c.rolls);
        if (!c.chosen) {
            EXPECT_EQ(chosen, nullptr);
            continue;
        }
        ASSERT_NE(chosen, nullptr);
        EXPECT_TRUE(chosen->IsAlive());
        EXPECT_TRUE(MinionIsKind(chosen, kAllHousesMask, kClassMonster));
        EXPECT_EQ(chosen->FindSpell(kMarkId), nullptr);
    }
}

// Two games with the same seed choose the same minion; over many draws every candidate comes up.
TEST(RandomMinionChoice, FollowsTheGamesSeed) {
    std::set<int> positions;
    for (int seed = 1; seed <= 40; ++seed) {
        int picked[2] = {-1, -1};
        // Each pass builds its own world from the same seed, so the picks are compared by position
        // in the group, not by pointer.
        for (int& p : picked) {
            CTestWorld world;
            world.Game().SeedRandom(seed);
            CGroup* g = world.PlaceGroup(1, {5, 5}, {Monster(2, 8), Monster(2, 8), Monster(2, 8)});
            TCountedRef<CSpell> spell(new CMark(world.Red()));
            spell->SetGame(&world.Game());
            YDCreature* chosen = CPickMonster()(spell.Get(), g->GetFirstMinion(), kMarkId);
            ASSERT_NE(chosen, nullptr);
            p = 0;
            // Counts the steps to the chosen minion, 0 to 2 for three monsters; the walk has no
            // null check and relies on the choice belonging to this group.
            for (YDCreature* m = g->GetFirstMinion(); m != chosen; m = m->GetNext())
                ++p;
        }
        EXPECT_EQ(picked[0], picked[1]) << seed;
        positions.insert(picked[0]);
    }
    // Positions 0, 1 and 2 must each turn up within the 40 seeds.
    EXPECT_EQ(positions.size(), 3u);
}

// Passes a null minion, so the chooser returns before it gathers candidates or reads the game.
TEST(RandomMinionChoice, AMinionWithoutAGroupGivesNone) {
    CTestWorld world;
    TCountedRef<CSpell> spell(new CMark(world.Red()));
    spell->SetGame(&world.Game());
    EXPECT_EQ(CPickMonster()(spell.Get(), nullptr, kMarkId), nullptr);
}

} // namespace
