/*
 * Checks the words for refused moves and harmful terrain against small boards, each row of a table
 * on a board of its own. A row lays terrain, groups or a spell around red's group at (5, 5) and
 * compares the text with the expected one. For refusals it also holds the text against
 * CanGroupMove, so that the words and the rule cannot drift apart. CWalkerSpell stands in for a
 * game spell that protects a minion from fire or holds its group in place.
 */
#include "kestrane/world/move_words.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/board.h"

namespace {

// A house whose recruits neither climb nor swim.
constexpr int kPlainHouse = 1;

// A minion spell that lends its minion flame walk and refuses, or not, every step of its group.
class CWalkerSpell : public CTestMinionSpell {
public:
    // The null script leaves the base class with nothing to consult or log, so what matters here
    // comes from the overrides below.
    CWalkerSpell(CPlayer* owner, int id, bool flame, bool holds, const char* name)
        : CTestMinionSpell(owner, id, nullptr), m_flame(flame), m_holds(holds), m_name(name) {}
    // Writes only to grant the ability; without the flag the value stays as other spells left it.
    void AlterOwnFlamewalk(int* value) override {
        if (m_flame)
            *value = 1;
    }
    WalkAnswerName OnPlanMove(CGroup*, CSquare*) override { return m_holds ? kWalkRefuse : kWalkNeutral; }
    std::string GetName() const override { return m_name; }

private:
    bool m_flame;
    bool m_holds;
    std::string m_name;
};

// One small board of the test's: red's group of recruits at (5, 5), the terrain and groups a case lays.
struct SMoveScene {
    CSquare* Sq(CPoint cell) { return world.Square(cell); }
    // The helpers return void because ASSERT macros need it. A failure ends the helper but not the
    // case that called it.
    void Terrain(CPoint cell, int kind) {
        ASSERT_TRUE(SetSquareTerrain(Sq(cell), kind, world.Neutral(), 0, false));
    }
    void GiveSpell(CGroup* group, bool flame, bool holds, const char* name) {
        auto* spell = new CWalkerSpell(world.Red(), 70, flame, holds, name);
        // The spell must still be on the minion when the move is asked about later, so it is cast
        // as one without a card.
        spell->SetHasCard(false);
        ASSERT_NE(CastSpellOnMinion(spell, group->GetFirstMinion(), nullptr, 0), nullptr);
    }

    CTestWorld world;
};

// Every refusal of a step has its words, and the words are there exactly when CanGroupMove refuses.
TEST(MoveWords, EveryRefusedStepSaysWhy) {
    // Declared ahead of every scene, so it is there before a world is made and outlasts the last
    // one.
    SGameSpellsScope spells;
    struct Case {
        const char* what;
        // Runs once red's group is in place, so it can reach that group through its square.
        std::function<void(SMoveScene&)> setUp;
        CPoint to;
        std::string words;
    };
    const Case cases[] = {
        {"plains", [](SMoveScene&) {}, {5, 4}, ""},
        {"a volcano",
         [](SMoveScene& t) {
             t.Terrain({5, 4}, kTerrainVolcano);
         },
         {5, 4},
         "Volcano: every minion must climb to go there"},
        {"a mountain",
         [](SMoveScene& t) {
             t.Terrain({5, 4}, kTerrainMountain);
         },
         {5, 4},
         "Mountain: every minion must climb to go there"},
        {"water",
         [](SMoveScene& t) {
             t.Terrain({5, 4}, kTerrainWater);
         },
         {5, 4},
         "Water: every minion must swim to go there"},
        {"off a mountain",
         [](SMoveScene& t) {
             // The mountain lies under the group itself, so the refusal comes from the exit event,
             // and the words speak of leaving.
             t.Terrain({5, 5}, kTerrainMountain);
         },
         {5, 4},
         "Mountain: every minion must climb to leave it"},
        {"lava, which hurts but lets it go",
         [](SMoveScene& t) {
             // Lava does not stop the step. The harm it does is for MoveHazard to tell, hence no
             // words here.
             t.Terrain({5, 4}, kTerrainLava);
         },
         {5, 4},
         ""},
        {"the opponent's group",
         [](SMoveScene& t) {
             t.world.PlaceRecruits(1, {5, 4}, 1);
         },
         {5, 4},
         "the opponent's group holds the square"},
        {"monsters",
         [](SMoveScene& t) {
             t.world.PlaceGroup(2, {5, 4}, {Monster(2, 8)});
         },
         {5, 4},
         "monsters hold the square"},
        {"a full group of its own",
         [](SMoveScene& t) {
             // Red's group has 2 minions, and 2 + 7 = 9 is one more than a group may hold.
             t.world.PlaceRecruits(0, {5, 4}, 7);
         },
         {5, 4},
         "the two groups would be more than 8 minions"},
        {"a group of its own with room",
         [](SMoveScene& t) {
             // With 2 + 3 = 5 the groups fit together, and both being recruits they may join.
             t.world.PlaceRecruits(0, {5, 4}, 3);
         },
         {5, 4},
         ""},
        {"a spell holding the group",
         [](SMoveScene& t) {
             t.GiveSpell(t.Sq({5, 5})->GetGroup(), false, true, "Entangle");
         },
         {5, 4},
         "Entangle"},
        {"a nameless spell holding the group",
         [](SMoveScene& t) {
             // With an empty name, the words fall back to where the spell was found. It refuses in
             // the move event, which is raised on the group.
             t.GiveSpell(t.Sq({5, 5})->GetGroup(), false, true, "");
         },
         {5, 4},
         "a spell on the group"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SMoveScene t;
        // Neither swordsman climbs or swims, so mountain, volcano and water each refuse the pair.
        CGroup* group = t.world.PlaceGroup(0, {5, 5}, {Swordsman(kPlainHouse), Swordsman(kPlainHouse)});
        c.setUp(t);
        const std::string words = MoveRefusal(group, t.Sq({5, 5}), t.Sq(c.to));
        EXPECT_EQ(words, c.words);
        // Ties the two functions together: a rule added to CanGroupMove alone would leave a
        // refusal without words and fail here.
        EXPECT_EQ(words.empty(), CanGroupMove(group, t.Sq({5, 5}), t.Sq(c.to)));
    }
    // Monsters never go into a structure.
    SMoveScene t;
    // The table always moves red's recruits, which may enter structures, so this case needs a
    // group of another kind.
    CGroup* monsters = t.world.PlaceGroup(2, {3, 3}, {Monster(2, 8)});
    t.world.BuildStructure(-1, {3, 4});
    EXPECT_EQ(MoveRefusal(monsters, t.Sq({3, 3}), t.Sq({3, 4})),
              "only groups of recruits go into keeps and towns");
    EXPECT_FALSE(CanGroupMove(monsters, t.Sq({3, 3}), t.Sq({3, 4})));
}

// A square whose terrain harms a minion of the group is named with what it does; a minion immune to it, or a
// harmless terrain, leaves no warning.
TEST(MoveWords, ATerrainThatHurtsTheGroupIsWarnedOf) {
    SGameSpellsScope spells;
    struct Case {
        int terrain;
        bool flameWalker;
        std::string warning;
    };
    // The two lava rows differ only in the flame walker, which takes the warning away. Desert,
    // with a damage of 1, checks the singular "hit point"; void and water kill, so they name no
    // number.
    const Case cases[] = {
        {kTerrainLava, false, "Lava: 3 hit points a turn off minions that cannot walk on fire"},
        {kTerrainLava, true, ""},
        {kTerrainVolcano, false, "Volcano: 5 hit points a turn off minions that cannot walk on fire"},
        {kTerrainDesert, false, "Desert: 1 hit point a turn off minions that cannot walk deserts"},
        {kTerrainVoid, false, "Void takes minions that cannot fly from the game"},
        {kTerrainWater, false, "Water drowns minions that cannot swim"},
        {kTerrainForest, false, ""},
        {kTerrainIce, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(GetTerrainName(c.terrain) + (c.flameWalker ? " with a flame walker" : ""));
        SMoveScene t;
        CGroup* group = t.world.PlaceGroup(0, {5, 5}, {Swordsman(kPlainHouse)});
        // The group has a single minion, so protecting that one protects the whole group. With a
        // second, unprotected minion the warning would remain.
        if (c.flameWalker)
            t.GiveSpell(group, true, false, "Firewalking");
        t.Terrain({5, 4}, c.terrain);
        // The group is still at (5, 5): the warning is about a square it has not entered, and no
        // move is made.
        EXPECT_EQ(MoveHazard(group, t.Sq({5, 4})), c.warning);
    }
}

} // namespace
