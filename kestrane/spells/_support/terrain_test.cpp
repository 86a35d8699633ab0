// The terrains: one table of what each kind does to moves and minions, the ice slide, the swamp's way
// back, forest concealment per viewer, and the terrain services.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/square.h"
#include "kestrane/entities/terrain_rules.h"
#include "kestrane/facades/squares_facade_list.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/services/terrain_spell.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/terrain_helpers.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "kestrane/world/terrain_kinds.h"
#include "mirovane/mvutilities/randomizer.h"
#include "orbhold/selements/walk.h"
#include "pombrel/ptlog/log_testing.h"

namespace {

// A spell on a minion that grants the walk bits of its mask.
class CWalkSpell : public ESpell<YDCreatureSpell, kSpellTypeAlteration, kTargetMinion> {
public:
    // The mask has one bit for each ability below, the same bits as the walk and immunity masks of
    // the table. A mask of 6, for example, grants swimming (2) and climbing (4) and leaves the
    // other four values as they came.
    CWalkSpell(CPlayer* owner, int mask) : ESpell(owner), m_mask(mask) { SetHasCard(false); }
    int GetId() const override { return 4991; }
    void AlterOwnDesertwalk(int* v) override { Grant_(v, 1); }
    void AlterOwnSwimming(int* v) override { Grant_(v, 2); }
    void AlterOwnClimbing(int* v) override { Grant_(v, 4); }
    void AlterOwnSwampwalk(int* v) override { Grant_(v, 8); }
    void AlterOwnFlamewalk(int* v) override { Grant_(v, 16); }
    void AlterOwnFlying(int* v) override { Grant_(v, 32); }

private:
    // Sets the value and never clears it, so an ability the minion has from elsewhere survives a
    // mask without its bit. A mask of 0 grants nothing, which the table tests need for kinds that
    // ask for no ability.
    void Grant_(int* v, int bit) {
        if (m_mask & bit)
            *v |= 1;
    }
    int m_mask;
};

// Returns nothing because ASSERT_NE needs a void function. A failed cast ends only this helper;
// the calling test goes on, with the failure recorded.
void GrantWalk(YDCreature* minion, int mask) {
    ASSERT_NE(CastSpellOnMinion(new CWalkSpell(minion->GetController(), mask), minion, nullptr, 0), nullptr);
}

// Carries a planned move out to its end, slides included, as the square's arrival settling does.
void Settle(CGroup* group) {
    // One completed move can leave another to carry out, as on ice, so the loop runs until no move
    // is left or the one left is stationary. The limit of 20 keeps a slide that never ends from
    // hanging the test.
    for (int i = 0; i < 20 && group->PeekGroupMove() && !group->PeekGroupMove()->IsStationary(); ++i)
        group->CompleteMove();
}

// Plans and carries out one step; false when the group was held back.
bool Step(CGroup* group, CSquare* to) {
    // The starting square is kept because a hold can show in two ways: a negative answer while
    // planning, or a group that still stands here after UpdateMoveDelta. The comparison comes
    // before Settle, so the result speaks of the step itself and not of where a slide ends.
    CSquare* from = group->GetSquare();
    if (group->GetGroupMove()->SetToSquare(to) < 0)
        return false;
    group->UpdateMoveDelta();
    if (group->GetSquare() == from)
        return false;
    Settle(group);
    return true;
}

// The spell scope is declared before the world, so it is built first and destroyed last. Tests
// that loop over cases make a world of their own for each case, so that groups, deaths and
// recorded calls do not carry over.
class Terrain : public ::testing::Test {
protected:
    CSquare* Sq(int x, int y) { return m_world.Square(x, y); }
    bool Lay(int x, int y, int kind) { return SetSquareTerrain(Sq(x, y), kind, m_world.Neutral(), 0, false); }
    // The event is raised on the neutral player, the one Lay names as owner of the terrain.
    void TurnStart() { m_world.Neutral()->RaiseEvent(ON_POST_COMMENCE_PHASE); }

    SGameSpellsScope m_spells;
    CTestWorld m_world;
};

// What a terrain does to a minion without the immunity: nothing, death, or that much damage.
constexpr int kKills = -1;

// One row holds the expected behaviour of one kind. Ability to pass and immunity are separate: a
// minion may be able to enter a terrain and still be hurt by it.
struct STerrainCase {
    int kind;
    int helperId;
    int walkMask;     // needed to enter and leave (swamp: only to leave)
    int immunityMask; // spares a minion from the effect
    int effect;       // 0, kKills or the damage
    // The bits add up: 31 acts at all five moments, 2 only at the start of a turn.
    int when;         // laid 1, turn start 2, entering 4, movement 8, combat 16
    int laidSound;    // with the board animating; 0 none
    // The picture has its own number, which may differ from the helper's: kind 1 has helper 4104
    // and art 89, while kind 0 has 4101 for both.
    int artId;
};

// Read row 5 as: helper 4255, entered and left with ability 4, spared by ability 16, 5 damage at
// the start of a turn, sound 13, art 92. Kinds 8 and 9 have no row, and the test of the words
// expects no rules for them.
const STerrainCase kTerrains[] = {
    {0, 4101, 0, 0, 0, 0, 0, 4101},      {1, 4104, 0, 0, 0, 0, 0, 89},    {2, 4100, 2, 2, kKills, 31, 28, 87},
    {3, 4105, 4, 0, 0, 0, 26, 85},       {4, 4118, 0, 1, 1, 2, 0, 346},   {5, 4255, 4, 16, 5, 2, 13, 92},
    {6, 4102, 0, 32, kKills, 31, 0, 91}, {7, 4119, 8, 0, 0, 0, 27, 84},   {10, 4103, 0, 0, 0, 0, 0, 454},
    {11, 4155, 0, 16, 3, 2, 0, 4155},    {12, 4156, 0, 0, 0, 0, 0, 4156},
};

std::string Name(const STerrainCase& c) {
    return "terrain " + std::to_string(c.kind);
}

TEST_F(Terrain, EveryKindHasItsHelperNumbersAndMoveRule) {
    for (const STerrainCase& c : kTerrains) {
        SCOPED_TRACE(Name(c));
        EXPECT_EQ(TerrainHelperId(c.kind), c.helperId);
        BTerrainSpell* terrain = CreateTerrainHelper(c.kind, m_world.Neutral());
        ASSERT_NE(terrain, nullptr);
        // This helper is never cast on a square, so the counted reference holds it for the rest of
        // the loop body.
        TCountedRef<CSpell> hold(terrain);
        EXPECT_EQ(terrain->GetId(), c.helperId);
        EXPECT_EQ(terrain->GetTerrain(), c.kind);
        EXPECT_EQ(terrain->GetImmunityMask(), c.immunityMask);
        EXPECT_EQ(terrain->GetArtId(), c.artId);
        EXPECT_EQ(terrain->GetTargetType(), kTargetTerrain);
        EXPECT_EQ(terrain->GetSpellType(), kSpellTypeAlteration);

        CTestWorld world;
        ASSERT_TRUE(SetSquareTerrain(world.Square(5, 5), c.kind, world.Neutral(), 0, false));
        EXPECT_EQ(world.Square(5, 5)->GetTerrainOverride(), c.kind);
        // Read after the terrain is laid, so it covers the step tests, the grants and the kick.
        // That laying draws nothing either is checked in EachKindActsOnItsMinionsAtItsMoments,
        // which reads the count beforehand.
        const int rolls = world.Game().Random().GetRollCount();
        // In from the north, out to the east.
        // Monsters: recruits of some houses climb or swim by birth.
        CGroup* outside = world.PlaceGroup(0, {5, 4}, {Monster(1, 5), Monster(1, 5), Monster(1, 5)});
        // The swamp answers neutral to every planned entry and holds groups only on the way out,
        // so its mask of 8 does not count here.
        const bool entryNeedsAbility = c.walkMask != 0 && c.kind != kTerrainSwamp;
        EXPECT_EQ(outside->CanStep(world.Square(5, 4), world.Square(5, 5)), !entryNeedsAbility);
        // Placed only after the entry was asked, so that no group on the square has a say in that
        // answer.
        CGroup* inside = world.PlaceGroup(1, {5, 5}, {Monster(1, 5), Monster(1, 5), Monster(1, 5)});
        EXPECT_EQ(inside->CanStep(world.Square(5, 5), world.Square(6, 5)), c.walkMask == 0);
        // One minion without the ability holds the whole group; the dead are not asked.
        YDCreature* m = inside->GetFirstMinion();
        // Two of the three get the ability. For kind 2 the group is still held, because the third
        // cannot swim; once that one is dead the same step is allowed. For a mask of 0 the step is
        // open throughout.
        GrantWalk(m, c.walkMask);
        GrantWalk(m->GetNext(), c.walkMask);
        EXPECT_EQ(inside->CanStep(world.Square(5, 5), world.Square(6, 5)), c.walkMask == 0);
        m->GetNext()->GetNext()->Kick(nullptr, nullptr, 4);
        EXPECT_TRUE(inside->CanStep(world.Square(5, 5), world.Square(6, 5)));
        EXPECT_EQ(world.Game().Random().GetRollCount(), rolls) << "terrains draw nothing";
    }
}

// The words the player reads of each terrain (tips, the message log, the help) tell the rules above.
TEST_F(Terrain, TheWordsOfEveryKindTellItsRules) {
    for (const STerrainCase& c : kTerrains) {
        SCOPED_TRACE(Name(c));
        const STerrainRules* rules = FindTerrainRules(c.kind);
        ASSERT_NE(rules, nullptr);
        EXPECT_EQ(rules->walkMask, c.walkMask);
        EXPECT_EQ(rules->immunityMask, c.immunityMask);
        EXPECT_EQ(rules->kills, c.effect == kKills);
        // The -1 for killing is a mark of this table only; the rules carry a flag for it and a
        // damage of 0.
        EXPECT_EQ(rules->damage, c.effect == kKills ? 0 : c.effect);
        EXPECT_EQ(*rules->death != '\0', c.effect != 0) << "a terrain that kills says how";
        EXPECT_NE(*rules->noun, '\0');
    }
    // Numbers outside the kinds and gaps between them get null, not the rules of the plains.
    for (int kind : {-1, 8, 9, 13})
        EXPECT_EQ(FindTerrainRules(kind), nullptr) << kind;
}

// A minion a terrain kills outside a battle is told in its player's message log, with what killed it, and the
// log names the terrain in the line of its death.
TEST_F(Terrain, ADeathByTerrainIsSaidAndLoggedWithItsCause) {
    // Both texts are compared with the end of the message or log line, so whatever stands before
    // them, such as the minion's name, does not matter.
    struct Case {
        int kind;
        const char* said;
        const char* logged;
    };
    const Case cases[] = {
        {kTerrainLava, "burnt to death on the lava.", ":spell Lava"},
        {kTerrainVolcano, "burnt to death on the volcano.", ":spell Volcano"},
        {kTerrainDesert, "died of the desert's heat.", ":spell Desert"},
        {kTerrainVoid, "was lost in the void.", ":spell Void"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        CTestWorld world;
        // One hit point is enough for every case: even the desert, the weakest with 1 damage,
        // kills at the first start of a turn.
        CGroup* group = world.PlaceGroup(0, {5, 5}, {Monster(1, 1)});
        // Climbing lets the minion stand on the volcano but does not spare it, since the immunity
        // there is a different ability.
        GrantWalk(group->GetFirstMinion(), kWalkClimbing);
        orbtest::LogCapture log(kLogInfo);
        // Cleared after the group and its spell are in place, so the single message expected below
        // can only come from the terrain or the turn start.
        world.Presenter().ClearCalls();
        ASSERT_TRUE(SetSquareTerrain(world.Square(5, 5), c.kind, world.Neutral(), 0, false));
        // The void has already killed when it was laid; the other three act only now. All cases
        // run through both steps.
        world.Neutral()->RaiseEvent(ON_POST_COMMENCE_PHASE);
        // A dead minion may have left the group, so the pointer is tested before it is asked.
        ASSERT_FALSE(group->GetFirstMinion() && group->GetFirstMinion()->IsAlive());
        const std::vector<std::string>& said = world.Presenter().Told();
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0].rfind("Your ", 0), 0u) << said[0];
        EXPECT_EQ(said[0].substr(said[0].size() - std::string(c.said).size()), c.said);
        // Keeps the last matching line and stays empty when there is none. The size check below
        // then stops the test before the subtraction in substr could wrap around.
        std::string dies;
        for (const std::string& line : log.Bodies())
            if (line.find(" dies") != std::string::npos)
                dies = line;
        // The card data of a test names no card: the nameless terrain goes by its kind.
        ASSERT_GE(dies.size(), std::string(c.logged).size()) << dies;
        EXPECT_EQ(dies.substr(dies.size() - std::string(c.logged).size()), c.logged) << dies;
    }
}

TEST_F(Terrain, EachKindActsOnItsMinionsAtItsMoments) {
    for (const STerrainCase& c : kTerrains) {
        SCOPED_TRACE(Name(c));
        CTestWorld world;
        // A tough monster (armour 3), and one immune to the terrain; walkers, so that they may stand there.
        CGroup* group = world.PlaceGroup(0, {5, 5}, {Monster(2, 20, 8, 2, 3), Monster(2, 20, 8, 2, 3)});
        YDCreature* exposed = group->GetFirstMinion();
        YDCreature* immune = exposed->GetNext();
        // Only the immunity is granted here, not the ability to pass: for kind 5 this minion gets
        // 16 and not 4. It must come through every moment with its 20 hit points.
        GrantWalk(immune, c.immunityMask);
        const int rolls = world.Game().Random().GetRollCount();
        // Checks one moment by itself. For kind 4 the start of a turn must leave 20 - 1 = 19 in
        // spite of armour 3, and every other moment must leave 20. A death counts as right only
        // when the row kills at this moment.
        auto expect = [&](int moment, const char* what) {
            SCOPED_TRACE(what);
            const bool hit = (c.when & moment) != 0 && c.effect != 0;
            if (hit && c.effect == kKills) {
                EXPECT_FALSE(exposed->IsAlive());
            } else if (exposed->IsAlive()) {
                EXPECT_EQ(exposed->GetStoredHitPoints(), 20 - (hit ? c.effect : 0));
                // Back to full, so that damage from one moment does not add up into the next
                // check.
                exposed->SetHitPoints(20);
            } else {
                ADD_FAILURE() << "the exposed minion died";
            }
            EXPECT_TRUE(immune->IsAlive());
            EXPECT_EQ(immune->GetStoredHitPoints(), 20);
        };
        world.Presenter().ClearCalls();
        ASSERT_TRUE(SetSquareTerrain(world.Square(5, 5), c.kind, world.Neutral(), 0, false));
        expect(1, "laid");
        // Laying a terrain outside a battle animates the board: the kind's sound plays once.
        int terrainSounds = 0;
        // Counts only the four terrain sounds, so another sound played meanwhile does not disturb
        // the number.
        for (const std::vector<int>& values : world.Presenter().ValuesOf("PlayGameSound"))
            terrainSounds += values == std::vector<int>{13} || values == std::vector<int>{26} ||
                             values == std::vector<int>{27} || values == std::vector<int>{28};
        EXPECT_EQ(terrainSounds, c.laidSound ? 1 : 0);
        if (c.laidSound) {
            // The terrain's sound must also be the first game sound since the calls were cleared.
            EXPECT_EQ(world.Presenter().ValuesOf("PlayGameSound").front(), std::vector<int>{c.laidSound});
        }
        // Rows 2 and 6 end here, because they kill when laid. Death on entering is covered by the
        // test of the void.
        if (!exposed->IsAlive())
            continue;
        world.Neutral()->RaiseEvent(ON_POST_COMMENCE_PHASE);
        expect(2, "turn start");
        if (!exposed->IsAlive())
            continue;
        world.Neutral()->RaiseEvent(ON_PRE_MOVE_PHASE);
        expect(8, "movement");
        // The answer must stay neutral even when the terrain acts at this moment; TApplyOn returns
        // it whatever the effect did.
        EXPECT_EQ(world.Neutral()->RaiseEvent(ON_PRE_COMBAT_PHASE), kWalkNeutral);
        expect(16, "combat");
        // Entering comes last, because ice answers this event by sliding the group on, and the
        // other moments need it on the square. The event is raised by hand for a group already
        // standing there.
        world.Square(5, 5)->RaiseEventWithGroupSquare(ON_ENTER, group, world.Square(5, 4));
        expect(4, "entering");
        EXPECT_EQ(world.Game().Random().GetRollCount(), rolls) << "terrains draw nothing";
    }
}

TEST_F(Terrain, AsquareWithoutTerrainIsPlainsAndANewTerrainReplacesTheOld) {
    EXPECT_EQ(Sq(5, 5)->GetTerrainOverride(), 0);
    ASSERT_TRUE(Lay(5, 5, kTerrainDesert));
    ASSERT_TRUE(Lay(5, 5, kTerrainLava));
    EXPECT_EQ(Sq(5, 5)->GetTerrainOverride(), kTerrainLava);
    // 4118 is the desert's helper: the old spell has to be gone from the square, not just outvoted
    // by the lava.
    EXPECT_EQ(Sq(5, 5)->FindSpell(4118), nullptr);
    // A kind without a helper gives null, so a caller has to test the result before using it.
    EXPECT_EQ(CreateTerrainHelper(kTerrainWhirlpool, m_world.Neutral()), nullptr);
    EXPECT_EQ(CreateTerrainHelper(13, m_world.Neutral()), nullptr);
}

TEST_F(Terrain, DesertDamagesOnlyAtTheNextTurnStartAndSparesItsWalkers) {
    // Three minions of 4 hit points: one with armour 3, one about to get the desert walk, one
    // plain.
    CGroup* group = m_world.PlaceGroup(0, {5, 5}, {Monster(1, 4, 8, 2, 3), Monster(1, 4), Monster(1, 4)});
    GrantWalk(group->GetFirstMinion()->GetNext(), 1);
    ASSERT_TRUE(Lay(5, 5, kTerrainDesert));
    for (YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext())
        EXPECT_EQ(m->GetStoredHitPoints(), 4);
    TurnStart();
    std::vector<int> hp;
    for (YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext())
        hp.push_back(m->GetStoredHitPoints());
    // The armoured and the plain minion both lose 1, so the armour does not absorb it; the walker
    // keeps its 4.
    EXPECT_EQ(hp, (std::vector<int>{3, 4, 3}));
}

// The numbers decide it: 5 damage less armour 3 would leave a minion of 4 hit points alive with 2,
// so its death shows that the armour is passed over.
TEST_F(Terrain, VolcanoDamagePassesTheArmour) {
    YDCreature* minion = m_world.PlaceGroup(0, {5, 5}, {Monster(1, 4, 8, 2, 3)})->GetFirstMinion();
    GrantWalk(minion, 4);
    ASSERT_TRUE(Lay(5, 5, kTerrainVolcano));
    TurnStart();
    EXPECT_FALSE(minion->IsAlive());
}

TEST_F(Terrain, VoidTakesEveryoneButTheFlyersFromTheGame) {
    CGroup* group = m_world.PlaceRecruits(0, {5, 5}, 3);
    // The flyer stands between the two that die, so the effect has to go on along the group past a
    // dead minion as well as past a spared one.
    YDCreature* flyer = group->GetFirstMinion()->GetNext();
    GrantWalk(flyer, 32);
    ASSERT_TRUE(Lay(5, 5, kTerrainVoid));
    int alive = 0;
    for (YDCreature* m = group->GetFirstMinion(); m; m = m->GetNext())
        alive += m->IsAlive() ? 1 : 0;
    EXPECT_EQ(alive, 1);
    EXPECT_TRUE(flyer->IsAlive());
    // Walking in takes a group from the game too.
    CGroup* walkers = m_world.PlaceRecruits(0, {5, 7}, 2);
    // Taken before the step, because the minion is looked at after it has died.
    YDCreature* walker = walkers->GetFirstMinion();
    ASSERT_TRUE(Lay(5, 6, kTerrainVoid));
    // The step succeeds although it is fatal: the void has no walk mask and refuses nobody, it
    // acts once the group has entered.
    ASSERT_TRUE(Step(walkers, Sq(5, 6)));
    EXPECT_FALSE(walker->IsAlive());
}

TEST_F(Terrain, WaterHoldsNonSwimmersBackAndDrownsThemWhenLaidUnderThem) {
    ASSERT_TRUE(Lay(5, 5, kTerrainWater));
    CGroup* walkers = m_world.PlaceRecruits(0, {5, 4}, 2);
    EXPECT_FALSE(Step(walkers, Sq(5, 5)));
    EXPECT_EQ(walkers->GetSquare(), Sq(5, 4));
    YDCreature* first = walkers->GetFirstMinion();
    YDCreature* second = first->GetNext();
    // The same group that was held back a moment ago now gets the water under it. The refusal
    // concerns moving only; laying applies the effect to whoever stands there.
    ASSERT_TRUE(Lay(5, 4, kTerrainWater));
    EXPECT_FALSE(first->IsAlive());
    EXPECT_FALSE(second->IsAlive());
}

TEST_F(Terrain, ADeathPreventedEveryTimeEndsTheDrowning) {
    CGroup* group = m_world.PlaceRecruits(0, {5, 5}, 1);
    std::vector<std::string> log;
    STestSpellScript saves;
    saves.log = &log;
    // This script prevents every death and changes nothing else, so KillByTerrain must give up
    // after one kick. Without that rule laying the water would never return.
    saves.answers[ON_DYING] = 1;
    CastTestHelper(group->GetFirstMinion(), 4992, &saves);
    ASSERT_TRUE(Lay(5, 5, kTerrainWater));
    EXPECT_TRUE(group->GetFirstMinion()->IsAlive());
    EXPECT_EQ(std::count(log.begin(), log.end(), "OnOwnDying:4992"), 1);
    // A saviour that saves once and goes: the second kick drowns the minion.
    YDCreature* other = m_world.PlaceRecruits(0, {6, 6}, 1)->GetFirstMinion();
    STestSpellScript once;
    once.answers[ON_DYING] = 1;
    // The helper removes itself while preventing the death. That is a change, so KillByTerrain
    // kicks again, and this time nothing prevents it.
    once.action = [](CSpell* self, int event) {
        if (event == ON_DYING)
            self->DispelFromTarget();
    };
    CastTestHelper(other, 4993, &once);
    ASSERT_TRUE(Lay(6, 6, kTerrainWater));
    EXPECT_FALSE(other->IsAlive());
}

// A square spell that answers the entry test from its script.
class CEnterSpell : public CTestSquareSpell {
public:
    using CTestSquareSpell::CTestSquareSpell;
    WalkAnswerName OnPlanEnter(CGroup*, CSquare*) override { return Hook_(ON_PLAN_ENTER, "OnPlanEnter"); }
};

TEST_F(Terrain, AnotherSpellsAllowanceOutranksATerrainRefusal) {
    ASSERT_TRUE(Lay(5, 5, kTerrainMountain));
    CGroup* walkers = m_world.PlaceGroup(0, {5, 4}, {Monster(1, 5)});
    // The refusal is shown first, so the allowance below can only come from the added spell.
    EXPECT_FALSE(walkers->CanStep(Sq(5, 4), Sq(5, 5)));
    // Answers combine by rank, 6 before 1: a spell that allows and more lets the group climb.
    STestSpellScript more;
    more.answers[ON_PLAN_ENTER] = 6;
    auto* spell = new CEnterSpell(m_world.Red(), 4994, &more);
    spell->SetHasCard(false);
    ASSERT_NE(CastSpellOnSquare(spell, Sq(5, 5), nullptr, 0), nullptr);
    EXPECT_TRUE(walkers->CanStep(Sq(5, 4), Sq(5, 5)));
    // The spell was given the script's address, so a new answer takes effect without another cast.
    // A 4 does not outrank the mountain's refusal, where the 6 did.
    more.answers[ON_PLAN_ENTER] = 4;
    EXPECT_FALSE(walkers->CanStep(Sq(5, 4), Sq(5, 5)));
}

TEST_F(Terrain, IceSlidesAGroupOnUntilItLeavesTheIce) {
    // The group steps from "from" to "onto", and "expected" is where it stands when the slide is
    // over. Cases that leave out the last two fields have nobody in the way.
    struct SSlideCase {
        const char* what;
        std::vector<CPoint> ice;
        CPoint from, onto, expected;
        int inTheWay = -1; // the player of a group standing on (6, 5); -1 none
        int waySize = 1;
    };
    // In "two in a row" the step goes east onto (5, 5), slides to (6, 5), which is ice too, and
    // stops on (7, 5), which is not. A two-square step from (5, 3) to (5, 5) is cut down to the
    // unit step (0, 1), so the slide goes on one square at a time to (5, 7).
    const SSlideCase cases[] = {
        {"one ice square", {{5, 5}}, {4, 5}, {5, 5}, {6, 5}},
        {"two in a row", {{5, 5}, {6, 5}}, {4, 5}, {5, 5}, {7, 5}},
        {"the edge behind the ice", {{10, 4}}, {9, 4}, {10, 4}, {10, 4}},
        {"a two-square step", {{5, 5}, {5, 6}}, {5, 3}, {5, 5}, {5, 7}},
        {"southwards", {{5, 5}, {5, 6}}, {5, 4}, {5, 5}, {5, 7}},
        {"a diagonal step", {{6, 6}, {7, 7}}, {5, 5}, {6, 6}, {8, 8}},
        {"an enemy in the way", {{5, 5}}, {4, 5}, {5, 5}, {5, 5}, 1},
        // An own group it cannot join stops the slide short of it, on the ice or past it.
        {"an own full group on the ice ahead", {{5, 5}, {6, 5}}, {4, 5}, {5, 5}, {5, 5}, 0, 8},
        {"an own full group past the ice", {{5, 5}}, {4, 5}, {5, 5}, {5, 5}, 0, 8},
        {"an own group it may join on the ice ahead", {{5, 5}, {6, 5}}, {4, 5}, {5, 5}, {7, 5}, 0, 1},
    };
    for (const SSlideCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool red : {true, false}) {
            CTestWorld world(red);
            for (CPoint cell : c.ice)
                ASSERT_TRUE(SetSquareTerrain(world.Square(cell), kTerrainIce, world.Neutral(), 0, false));
            // The blocker is always on (6, 5), which is either the first square past the ice or
            // the next ice square. Eight recruits make a group that cannot be joined, while a
            // single one lets the slide pass over it to (7, 5).
            if (c.inTheWay >= 0)
                world.PlaceRecruits(c.inTheWay, {6, 5}, c.waySize);
            CGroup* group = world.PlaceRecruits(0, c.from, 1);
            const int rolls = world.Game().Random().GetRollCount();
            // The step itself succeeds in every case, blocked slides included, because the group
            // does reach the first ice square.
            ASSERT_TRUE(Step(group, world.Square(c.onto)));
            EXPECT_EQ(group->GetSquare(), world.Square(c.expected));
            EXPECT_EQ(world.Game().Random().GetRollCount(), rolls);
        }
    }
}

TEST_F(Terrain, ASwampLetsAGroupBackTheWayItCame) {
    ASSERT_TRUE(Lay(5, 5, kTerrainSwamp));
    CGroup* group = m_world.PlaceRecruits(0, {5, 4}, 2);
    // The terrain now remembers the sign of (5 - 5, 4 - 5), which is (0, -1), as the way back.
    ASSERT_TRUE(Step(group, Sq(5, 5))); // from the north
    EXPECT_TRUE(group->CanStep(Sq(5, 5), Sq(5, 4)));
    // Two squares north reduces to the same unit step (0, -1), so the distance does not matter.
    // East gives (1, 0), which falls through to the walk test and is refused.
    EXPECT_TRUE(group->CanStep(Sq(5, 5), Sq(5, 3)));
    EXPECT_FALSE(group->CanStep(Sq(5, 5), Sq(6, 5)));
    // Swamp walkers go anywhere.
    CGroup* walkers = m_world.PlaceRecruits(0, {7, 7}, 1);
    GrantWalk(walkers->GetFirstMinion(), 8);
    ASSERT_TRUE(Lay(7, 7, kTerrainSwamp));
    EXPECT_TRUE(walkers->CanStep(Sq(7, 7), Sq(8, 7)));
    // The last group to enter sets the way back; it stays with the terrain.
    ASSERT_TRUE(Step(group, Sq(5, 4)));
    CGroup* second = m_world.PlaceRecruits(0, {5, 6}, 1);
    // Entering from (5, 6) overwrites the way back with (0, 1). The terrain keeps one direction,
    // not one for each group, so north, open to the first group, is now closed.
    ASSERT_TRUE(Step(second, Sq(5, 5))); // from the south
    EXPECT_TRUE(second->CanStep(Sq(5, 5), Sq(5, 6)));
    EXPECT_FALSE(second->CanStep(Sq(5, 5), Sq(5, 4)));
}

TEST_F(Terrain, ForestHidesItsMinionsFromEveryoneButTheirController) {
    CGroup* group = m_world.PlaceRecruits(0, {5, 5}, 1);
    YDCreature* minion = group->GetFirstMinion();
    EXPECT_TRUE(minion->IsVisibleTo(m_world.Blue()));
    m_world.Presenter().ClearCalls();
    ASSERT_TRUE(Lay(5, 5, kTerrainForest));
    // The forest has no minion as its target, so TConceal refreshes the side bar when it is
    // activated, and must do so once.
    EXPECT_EQ(m_world.Presenter().Count("RefreshSideBar"), 1);
    EXPECT_TRUE(minion->IsVisibleTo(m_world.Red()));
    EXPECT_FALSE(minion->IsVisibleTo(m_world.Blue()));
    // The neutral player owns this forest and still sees nothing: the viewer is matched against
    // the minion's controller, not the terrain's.
    EXPECT_FALSE(minion->IsVisibleTo(m_world.Neutral()));
    ASSERT_TRUE(Lay(5, 5, kTerrainPlains));
    // Concealment lasts only as long as the forest spell is on the square; nothing is stored on
    // the minion.
    EXPECT_TRUE(minion->IsVisibleTo(m_world.Blue()));
}

TEST_F(Terrain, ApplyingATerrainsEffectNeedsTheTerrain) {
    CGroup* group = m_world.PlaceRecruits(0, {5, 5}, 2);
    YDCreature* minion = group->GetFirstMinion();
    // 4102 is the void's helper, and there is none on this square, so the call reports false and
    // touches nobody.
    EXPECT_FALSE(ApplyTerrainSpellTo(Sq(5, 5), 4102, nullptr));
    EXPECT_TRUE(minion->IsAlive());
    CGroup* flyers = m_world.PlaceRecruits(0, {6, 6}, 1);
    GrantWalk(flyers->GetFirstMinion(), 32);
    ASSERT_TRUE(Lay(6, 6, kTerrainVoid));
    // The group passed in stands on (5, 5), not on the void's square. The effect goes to the group
    // that is named, wherever it stands.
    EXPECT_TRUE(ApplyTerrainSpellTo(Sq(6, 6), 4102, group));
    EXPECT_FALSE(minion->IsAlive());
    EXPECT_TRUE(flyers->GetFirstMinion()->IsAlive());
}

TEST_F(Terrain, ServicesSkipSquaresOfTheKindAndCountTheOthers) {
    ASSERT_TRUE(Lay(5, 5, kTerrainForest));
    EXPECT_FALSE(SetSquareTerrain(Sq(5, 5), kTerrainForest, m_world.Neutral(), 0, true));
    EXPECT_FALSE(SetSquareTerrain(nullptr, kTerrainForest, m_world.Neutral(), 0, false));
    auto* list = new YDNode<CSquare>(Sq(5, 5));
    list->Append(Sq(5, 6));
    list->Append(Sq(6, 5));
    // Three squares are listed, but (5, 5) is forest already, so only two count.
    EXPECT_EQ(SetTerrainOfSquares(list, kTerrainForest, m_world.Red()), 2);
    EXPECT_EQ(Sq(6, 5)->GetTerrainOverride(), kTerrainForest);
    // The player passed in becomes the controller of the new terrain; 4104 is the forest's helper.
    EXPECT_EQ(Sq(6, 5)->FindSpell(4104)->GetController(), m_world.Red());
    // The four neighbours of a square.
    EXPECT_EQ(SetTerrainAround(Sq(8, 8), kGatherAdjacent, kTerrainBarren, m_world.Red()), 4);
    for (CPoint cell : {CPoint(8, 7), CPoint(8, 9), CPoint(7, 8), CPoint(9, 8)})
        EXPECT_EQ(Sq(cell.x, cell.y)->GetTerrainOverride(), kTerrainBarren);
    EXPECT_EQ(Sq(8, 8)->GetTerrainOverride(), kTerrainPlains);
    // The game reports no board animation here, yet the spell made next still says that it waits
    // for one.
    EXPECT_FALSE(m_world.Game().AnimatesBoard());
    BTerrainSpell* waiting = MakeTerrainSpell(kTerrainIce, m_world.Red(), 0x101);
    ASSERT_NE(waiting, nullptr);
    // The spell is only made, not laid on a square, so this reference holds it until the test
    // ends.
    TCountedRef<CSpell> hold(waiting);
    EXPECT_TRUE(waiting->WaitsForAnimation());
}

} // namespace
