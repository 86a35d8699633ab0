// The death cards of the card set Heliad on the test world: one scenario per card, then the skeletons that
// rise where battles wiped out groups, the drying squares, the withering's length, the sacrifice's mana, the
// jar's rescue and the requirements that refuse.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/battle.h"
#include "kestrane/services/group_movement.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "orbhold/scost/spell_cost.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"
#include "orbhold/selements/walk.h"
#include "yd/ydnode/ydnode.h"

namespace {

// The same number as kSkeletonCard in heldeath.cpp, which sits in an unnamed namespace there and
// cannot be used here, so the two must change together. The test compares it with the base art of
// the risen minions.
constexpr int kSkeletonId = 41;

// For cards whose target is the whole world. The result can be null, so tests check it first;
// those that look at the card after it may have been dispelled hold it in a TCountedRef.
CSpell* CastOnWorld(SCardWorld& w, int id, int player = 0) {
    return CastSpell(w.Card(id, player), nullptr, 0);
}

// Sends the event to players 0, 1 and 2 in turn, so a world spell hears it whichever of them it
// hangs on.
void RaiseOnEveryPlayer(CTestWorld& world, int event) {
    for (int i = 0; i < 3; ++i)
        world.Player(i)->RaiseEvent(event);
}

// Walks the spell list of each of the three players. Empty nodes and spells already dispelled but
// still linked are passed over, so the result is the number of live spells with this id.
int SpellsOnWorld(SCardWorld& w, int id) {
    int n = 0;
    for (int i = 0; i < 3; ++i)
        for (CSpellNode* node = w.world.Player(i)->GetSpellNode(); node; node = node->GetNext(true, true))
            n += node->GetSpell() && node->GetSpell()->GetId() == id && !node->GetSpell()->IsDispelled() ? 1
                                                                                                         : 0;
    return n;
}

// A failed ASSERT_TRUE leaves only this helper: the test is marked as failed, but its caller runs
// on with the old terrain.
void Terrain(SCardWorld& w, CPoint cell, int kind) {
    ASSERT_TRUE(SetSquareTerrain(w.world.Square(cell), kind, w.world.Neutral(), 0, true));
}

// Each row holds a card's name, a function that sets up the board and returns the cast card, and a
// function that checks the outcome. The functions capture nothing, so a check finds its group
// again through the square the setup used.
TEST(HelDeathCards, EachCardTakesEffect) {
    const SCardScenario scenarios[] = {
        {"Bone Chariot",
         [](SCardWorld& w, int id) {
             return w.OnGroup(id, w.world.PlaceRecruits(0, {5, 5}, 2));
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             // The card is infectious: cast on the group, it leaves one copy on each of the two
             // minions.
             EXPECT_EQ(SCardWorld::Carriers(g, CardId("Bone Chariot")), 2);
             for (YDCreature* m : SCardWorld::Minions(g)) {
                 EXPECT_TRUE(m->QueryFlag(kWalkDesert));
                 EXPECT_TRUE(m->QueryFlag(kWalkFlame));
                 // The walk mask holds desert and flame only, so the other ways of walking must
                 // stay off.
                 EXPECT_FALSE(m->QueryFlag(kWalkSwimming));
                 EXPECT_FALSE(m->QueryFlag(kWalkFlying));
             }
         }},
        {"Day of the Dead", [](SCardWorld& w, int id) { return CastOnWorld(w, id); },
         [](SCardWorld&, CSpell* card) { EXPECT_FALSE(card->IsDispelled()); }},
        // Water among forests: one helper, on the target, for the caster; the card itself no longer shows.
        {"Drought",
         [](SCardWorld& w, int id) {
             // Forest does not dry, so of the nine squares only the water in the middle can get a
             // helper. That makes the expected count exactly one.
             for (int dx = -1; dx <= 1; ++dx)
                 for (int dy = -1; dy <= 1; ++dy)
                     Terrain(w, {5 + dx, 5 + dy}, dx == 0 && dy == 0 ? kTerrainWater : kTerrainForest);
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell* card) {
             EXPECT_FALSE(card->HasCard());
             CSpell* helper = w.world.Square(5, 5)->FindSpell(HelperId("Drought"));
             ASSERT_NE(helper, nullptr);
             EXPECT_EQ(helper->GetController(), w.world.Red());
             // The link to the mother matters for the card's end: the helper reports to it, and
             // the card goes when its last helper is gone.
             EXPECT_EQ(helper->GetMother(), card);
             EXPECT_EQ(SCardWorld::SpellsOf(w.world.Square(5, 6), HelperId("Drought")), 0);
             EXPECT_EQ(SCardWorld::SpellsOf(w.world.Square(4, 4), HelperId("Drought")), 0);
         }},
        {"Ghost Town",
         [](SCardWorld& w, int id) {
             // The town belongs to player 1 and the card to Red, so the controller checked below
             // must come from the caster and not from the structure's owner.
             w.world.BuildStructure(1, {5, 5}, kStructureTown);
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell*) {
             CSpell* colony = w.world.Square(5, 5)->FindSpell(kColonyHelper);
             ASSERT_NE(colony, nullptr);
             EXPECT_EQ(colony->GetController(), w.world.Red());
         }},
        {"Harmattan",
         [](SCardWorld& w, int id) {
             Terrain(w, {5, 5}, kTerrainDesert);
             return w.OnGroup(id, w.world.PlaceRecruits(0, {5, 5}, 2));
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             for (YDCreature* m : SCardWorld::Minions(g)) {
                 EXPECT_FALSE(m->IsVisibleTo(w.world.Blue()));
                 EXPECT_TRUE(m->IsVisibleTo(w.world.Red()));
             }
             // No turn starts between the change of terrain and the check: the concealment has to
             // follow the ground at once, though the card still lies on the group.
             Terrain(w, {5, 5}, kTerrainPlains);
             EXPECT_TRUE(g->GetFirstMinion()->IsVisibleTo(w.world.Blue())) << "visible off the desert";
         }},
        // The swordsman strikes one harder; the round-two helper sits on both swordsmen only.
        {"Reaper",
         [](SCardWorld& w, int id) {
             // The archer stands between the swordsmen, so a helper spread by position instead of
             // by class would show up on it.
             CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Swordsman(), Archer(), Swordsman()});
             return w.OnMinion(id, g->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             EXPECT_EQ(g->GetFirstMinion()->GetMeleeDamage(), RecruitStats(1, 4).m_melee + 1);
             // The other swordsman has the helper too, but that one raises only the second round.
             // Its plain melee damage therefore stays at the base value, while the card's own
             // target shows base plus one.
             EXPECT_EQ(SCardWorld::Minions(g)[2]->GetMeleeDamage(), RecruitStats(1, 4).m_melee);
             EXPECT_EQ(SCardWorld::Carriers(g, HelperId("Reaper")), 2);
             EXPECT_EQ(SCardWorld::Minions(g)[1]->FindSpell(HelperId("Reaper")), nullptr);
         }},
        {"Sacrifice",
         [](SCardWorld& w, int id) {
             return w.OnGroup(id, w.world.PlaceRecruits(0, {5, 5}, 3));
         },
         [](SCardWorld& w, CSpell*) {
             // The group dies during the cast itself, so the square is empty without any turn
             // start. The mana helper lives on because it is cast on the world and not on a
             // minion.
             EXPECT_FALSE(w.world.Square(5, 5)->HasGroup(nullptr));
             EXPECT_EQ(SpellsOnWorld(w, HelperId("Sacrifice")), 1);
         }},
        {"Sandstorm",
         [](SCardWorld& w, int id) {
             Terrain(w, {5, 5}, kTerrainDesert);
             return w.OnGroup(id, w.world.PlaceRecruits(0, {5, 5}, 2));
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             // The damage falls at the cast: no turn has started yet.
             EXPECT_EQ(SCardWorld::Wounds(g), (std::vector<int>{1, 1}));
             for (YDCreature* m : SCardWorld::Minions(g)) {
                 EXPECT_FALSE(m->IsVisibleTo(w.world.Blue()));
                 // Unlike Harmattan, which conceals from the opponent only, this hides the minions
                 // from their own player as well.
                 EXPECT_FALSE(m->IsVisibleTo(w.world.Red()));
             }
         }},
        {"Soul Jar",
         [](SCardWorld& w, int id) {
             return w.OnGroup(id, w.world.PlaceRecruits(0, {5, 5}, 3));
         },
         [](SCardWorld& w, CSpell*) {
             // Without a combat the jar only waits, one copy on each minion;
             // SoulJarSavesOnlyInCombat covers the rescue.
             EXPECT_EQ(SCardWorld::Carriers(w.world.Square(5, 5)->GetGroup(), CardId("Soul Jar")), 3);
         }},
        // One damage to every minion on the board at the turn start, whoever holds it.
        {"The Withering",
         [](SCardWorld& w, int id) {
             w.world.PlaceRecruits(0, {2, 2}, 2);
             w.world.PlaceRecruits(1, {8, 8}, 1);
             w.world.PlaceGroup(2, {5, 5}, {Monster(1, 5)});
             return CastOnWorld(w, id);
         },
         [](SCardWorld& w, CSpell*) {
             // One wound after one turn start also shows that the cast itself deals no damage.
             StartTurnOnWorld(w);
             EXPECT_EQ(SCardWorld::Wounds(w.world.Square(2, 2)->GetGroup()), (std::vector<int>{1, 1}));
             EXPECT_EQ(SCardWorld::Wounds(w.world.Square(8, 8)->GetGroup()), (std::vector<int>{1}));
             EXPECT_EQ(SCardWorld::Wounds(w.world.Square(5, 5)->GetGroup()), (std::vector<int>{1}));
         }},
    };
    PlayCardScenarios(scenarios);
}

// A battle in progress for the deaths of a test: the kernel's battle is set while it lives.
struct SBattleScope {
    // The kernel is given the address of the member battle, so the scope must stay where it was
    // built and must not be copied.
    SBattleScope(CTestWorld& world, CGroup* a, CGroup* b) : world(world), battle(nullptr, a, b) {
        world.Kernel().SetBattle(&battle);
    }
    // Runs before the member battle is destroyed, so the kernel does not keep a pointer to a dead
    // object. It sets null instead of restoring an earlier battle, so scopes must not be nested.
    ~SBattleScope() { world.Kernel().SetBattle(nullptr); }
    CTestWorld& world;
    CBattle battle;
};

// The kill kind alone does not make a battle. The case "killed outside a battle" uses this same
// call and expects no skeletons; what counts for Day of the Dead is the battle set by
// SBattleScope.
void KillInCombat(YDCreature* m) {
    m->Kick(nullptr, nullptr, kKillInCombat);
}

// Skeletons rise only where a battle wiped out a whole recruit group on an empty square without a structure;
// the card is gone when the turn's combat is over, with or without a battle.
TEST(HelDeathCards, DayOfTheDeadRaisesSkeletonsWhereABattleWipedOutAGroup) {
    // With three deaths the last one finds no living minion in the group, so the tally is marked
    // as wiped out and its 3 deaths become 3 skeletons. With two deaths a survivor remains at each
    // count, the mark is never set and the entry is skipped.
    struct SCase {
        const char* name;
        bool battle;
        int deaths;     // of the three recruits at (5, 5)
        bool structure; // a town stands there
        bool occupied;  // another group stands there after the battle
        int skeletons;  // in the neutral group there afterwards, 0 for none
    } cases[] = {
        {"a wiped-out group", true, 3, false, false, 3},
        {"one survivor", true, 2, false, false, 0},
        {"the square is occupied", true, 3, false, true, 0},
        {"a town", true, 3, true, false, 0},
        {"killed outside a battle", false, 3, false, false, 0},
        {"no deaths at all", false, 0, false, false, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SCardWorld w;
        if (c.structure)
            w.world.BuildStructure(1, {5, 5}, kStructureTown);
        CGroup* blue = w.world.PlaceRecruits(1, {5, 5}, 3);
        CGroup* red = w.world.PlaceRecruits(0, {5, 6}, 1);
        // The card dispels itself when combat is over; the counted reference keeps the object
        // alive so that IsDispelled can still be asked.
        TCountedRef<CSpell> day(CastOnWorld(w, CardId("Day of the Dead")));
        ASSERT_TRUE(day);
        // Taken before the first kill, so the indexes below do not depend on how the group changes
        // as its minions die.
        const std::vector<YDCreature*> doomed = SCardWorld::Minions(blue);
        {
            // The battle ends with this block, before the combat-over event is raised. The card
            // must therefore count at each death and keep its tally until then.
            std::unique_ptr<SBattleScope> battle =
                c.battle ? std::make_unique<SBattleScope>(w.world, red, blue) : nullptr;
            for (int i = 0; i < c.deaths; ++i)
                KillInCombat(doomed[i]);
        }
        // Placed only after the deaths, because the card looks at the square when combat is over
        // and not when the group falls.
        if (c.occupied)
            w.world.PlaceRecruits(0, {5, 5}, 1);
        RaiseOnEveryPlayer(w.world, ON_ALL_COMBAT_OVER);
        EXPECT_TRUE(day->IsDispelled());
        CGroup* there = w.world.Square(5, 5)->GetGroup();
        if (c.skeletons == 0) {
            // A survivor's group or the newly placed one may rightly stand here, so only a neutral
            // group counts as a failure.
            EXPECT_TRUE(there == nullptr || there->GetController() != w.world.Neutral());
            continue;
        }
        ASSERT_NE(there, nullptr);
        EXPECT_EQ(there->GetController(), w.world.Neutral());
        EXPECT_EQ(there->GetSize(), c.skeletons);
        EXPECT_EQ(there->GetFirstMinion()->GetBaseArt(), kSkeletonId);
    }
}

// Two wiped-out groups raise their skeletons in the same order on either client.
TEST(HelDeathCards, DayOfTheDeadRaisesInBoardOrderOnBothClients) {
    std::vector<std::vector<CPoint>> orders;
    // Each pass plays the same battle as seen by one client, Red's and then Blue's, and records
    // where the skeletons rose.
    for (bool localIsRed : {true, false}) {
        SCOPED_TRACE(localIsRed);
        SGameSpellsScope spells;
        CTestWorld world(localIsRed);
        // Placed first and killed first, yet expected last: the tally is sorted by row before
        // column, and row 8 comes after row 3. An order taken from the deaths would put (7, 8) in
        // front.
        CGroup* lower = world.PlaceRecruits(1, {7, 8}, 1);
        CGroup* upper = world.PlaceRecruits(1, {2, 3}, 2);
        CGroup* red = world.PlaceRecruits(0, {5, 5}, 1);
        TCountedRef<CSpell> day(
            CastSpell(CreateSpellById(CardId("Day of the Dead"), world.Red()), nullptr, 0));
        ASSERT_TRUE(day);
        {
            // The battle names only red and lower, but the deaths of upper count as well: the card
            // asks whether a battle is in progress, not who fights in it.
            SBattleScope battle(world, red, lower);
            for (YDCreature* m : SCardWorld::Minions(lower))
                KillInCombat(m);
            for (YDCreature* m : SCardWorld::Minions(upper))
                KillInCombat(m);
        }
        RaiseOnEveryPlayer(world, ON_ALL_COMBAT_OVER);
        std::vector<CPoint> order;
        // The neutral player's group list stands for the order of raising, since each cast adds
        // one group to it.
        for (YDNode<CGroup>* n = world.Neutral()->GetGroups(); n; n = n->GetNext())
            order.push_back(n->GetValue()->GetSquare()->GetBoardViewPos());
        EXPECT_EQ(order.size(), 2u);
        orders.push_back(order);
    }
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0], orders[1]);
    // Equal orders alone could both be wrong, so the first cell is pinned too.
    EXPECT_EQ(orders[0].front(), CPoint(2, 3));
}

// A death the card hears from a minion without a group, or of a group off the board, counts nowhere.
TEST(HelDeathCards, DayOfTheDeadSkipsADeathWithoutGroupOrSquare) {
    SCardWorld w;
    CGroup* blue = w.world.PlaceRecruits(1, {5, 5}, 2);
    CGroup* red = w.world.PlaceRecruits(0, {5, 6}, 1);
    TCountedRef<CSpell> day(CastOnWorld(w, CardId("Day of the Dead")));
    ASSERT_TRUE(day);
    YDCreature* stray = blue->GetFirstMinion();
    {
        // Without a battle the card would ignore the death anyway, and its check for a missing
        // group would not be reached.
        SBattleScope battle(w.world, red, blue);
        blue->RemoveMinion(stray);
        // The event is raised by hand with the minion outside its group. The minion does not
        // really die, so the group can be made whole again below.
        w.world.Kernel().GetWorldTarget()->RaiseEventWithMinions(ON_DIES, nullptr, stray);
        blue->InsertMinion(stray, -1);
    }
    RaiseOnEveryPlayer(w.world, ON_ALL_COMBAT_OVER);
    EXPECT_TRUE(day->IsDispelled());
    // The group is back as it was and no neutral group exists: the stray death left no entry in
    // the tally.
    EXPECT_EQ(w.world.Square(5, 5)->GetGroup(), blue);
    EXPECT_EQ(w.world.Neutral()->GetGroups(), nullptr);
}

TEST(HelDeathCards, DroughtDriesItsSquareAndEndsWithItsLastHelper) {
    SCardWorld w;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            Terrain(w, {5 + dx, 5 + dy}, dx == 0 && dy == 0 ? kTerrainWater : kTerrainForest);
    TCountedRef<CSpell> drought(w.OnSquare(CardId("Drought"), {5, 5}));
    ASSERT_TRUE(drought);
    // One stage for each turn start, from water down to desert. The card is still there after the
    // fourth, when the square has just become desert.
    const std::vector<int> steps = {kTerrainSwamp, kTerrainPlains, kTerrainBarren, kTerrainDesert};
    for (int kind : steps) {
        StartTurnOnWorld(w);
        EXPECT_EQ(w.world.Square(5, 5)->GetTerrainOverride(), kind);
        EXPECT_FALSE(drought->IsDispelled());
    }
    // The fifth start finds nothing left to dry: the helper ends and reports to its mother, which
    // has no other helper and is dispelled with it.
    StartTurnOnWorld(w);
    EXPECT_EQ(w.world.Square(5, 5)->GetTerrainOverride(), kTerrainDesert);
    EXPECT_EQ(w.world.Square(5, 5)->FindSpell(HelperId("Drought")), nullptr);
    EXPECT_TRUE(drought->IsDispelled());
    // The neighbour was forest from the start and never had a helper.
    EXPECT_EQ(w.world.Square(5, 6)->GetTerrainOverride(), kTerrainForest);
}

// Nothing in the block can dry: no helper, and the card stays, shown no more, until something dispels it.
TEST(HelDeathCards, DroughtWithoutADryingSquareStaysWithoutEffect) {
    SCardWorld w;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            Terrain(w, {5 + dx, 5 + dy}, kTerrainForest);
    TCountedRef<CSpell> drought(w.OnSquare(CardId("Drought"), {5, 5}));
    ASSERT_TRUE(drought);
    StartTurnOnWorld(w, 3);
    // The card ends through the report of its last helper. Here none was ever made, so no report
    // comes.
    EXPECT_FALSE(drought->IsDispelled());
    EXPECT_FALSE(drought->HasCard());
    EXPECT_EQ(w.world.Square(5, 5)->GetTerrainOverride(), kTerrainForest);
}

// As many turn starts as the cost totals; a cost of nothing still acts once.
TEST(HelDeathCards, TheWitheringLastsItsCostInTurns) {
    for (int total : {3, 0}) {
        SCOPED_TRACE(total);
        SCardWorld w;
        CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Monster(1, 20)});
        CSpell* card = w.Card(CardId("The Withering"));
        CSpellCost cost;
        cost.SetForHouse(kHouseDeath, total, 0, 0);
        // The length is taken from the cost, so the cost is set before the card is cast.
        card->SetCost(cost);
        TCountedRef<CSpell> withering(CastSpell(card, nullptr, 0));
        ASSERT_TRUE(withering);
        // For a total of 3 the wounds run 1, 2, 3; for a total of 0 there is still one turn of
        // damage.
        const int acts = total == 0 ? 1 : total;
        for (int turn = 1; turn <= acts; ++turn) {
            EXPECT_FALSE(withering->IsDispelled());
            StartTurnOnWorld(w);
            EXPECT_EQ(SCardWorld::Wounds(g), (std::vector<int>{turn}));
        }
        // The turn start that deals the last damage also ends the card. One more start then has to
        // leave the wounds as they are.
        EXPECT_TRUE(withering->IsDispelled());
        StartTurnOnWorld(w);
        EXPECT_EQ(SCardWorld::Wounds(g), (std::vector<int>{acts}));
    }
}

// A group of four: two Mystery more in every reckoning for each, until the next turn's movement; the card
// itself lands on one minion only.
TEST(HelDeathCards, SacrificeTurnsTheGroupIntoMysteryForTheNextTurn) {
    SCardWorld w;
    // The helper depends on the turn number, so the test fixes it here and moves it on by hand
    // below.
    w.world.Kernel().SetTurn(4);
    // Both incomes are read before the cast, so the checks hold whatever the players earn
    // otherwise.
    const int income = w.world.Red()->GetManaIncome(kManaMystery);
    const int blueIncome = w.world.Blue()->GetManaIncome(kManaMystery);
    CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 4);
    // Listed before the cast, since the whole group dies in it.
    const std::vector<YDCreature*> minions = SCardWorld::Minions(g);
    TCountedRef<CSpell> sacrifice(w.OnGroup(CardId("Sacrifice"), g));
    ASSERT_TRUE(sacrifice);
    for (YDCreature* m : minions)
        EXPECT_FALSE(m->IsAlive());
    EXPECT_EQ(SpellsOnWorld(w, HelperId("Sacrifice")), 1) << "one card, one helper";
    // Four minions at two mana each give 8. The card reads the group's size before it kills the
    // group; afterwards there would be nothing to count.
    EXPECT_EQ(w.world.Red()->GetManaIncome(kManaMystery), income + 8);
    EXPECT_EQ(w.world.Blue()->GetManaIncome(kManaMystery), blueIncome);
    RaiseOnEveryPlayer(w.world, ON_PRE_MOVE_PHASE);
    EXPECT_EQ(w.world.Red()->GetManaIncome(kManaMystery), income + 8) << "still in the casting turn";
    w.world.Kernel().SetTurn(5);
    StartTurnOnWorld(w);
    EXPECT_EQ(w.world.Red()->GetManaIncome(kManaMystery), income + 8);
    // The same event as in turn 4, but now in the turn after the cast, so this time it ends the
    // helper.
    RaiseOnEveryPlayer(w.world, ON_PRE_MOVE_PHASE);
    EXPECT_EQ(w.world.Red()->GetManaIncome(kManaMystery), income);
}

TEST(HelDeathCards, SoulJarSavesOnlyInCombat) {
    for (bool combat : {false, true}) {
        SCOPED_TRACE(combat);
        SCardWorld w;
        CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 3);
        CGroup* enemy = w.world.PlaceRecruits(1, {5, 6}, 1);
        TCountedRef<CSpell> jar(w.OnGroup(CardId("Soul Jar"), g));
        ASSERT_TRUE(jar);
        YDCreature* first = g->GetFirstMinion();
        // The jar asks whether its group has an enemy. Without this step it lets the minion die,
        // even though the kill below is of the combat kind in both passes.
        if (combat)
            SCardWorld::BeginCombat(g, enemy);
        // Leaves the minion with a single hit point, so full health afterwards can only come from
        // the jar's healing.
        first->Ding(nullptr, nullptr, first->GetHitPoints() - 1, 12);
        KillInCombat(first);
        if (!combat) {
            EXPECT_FALSE(first->IsAlive());
            // The dead minion's copy is gone with it, and the two others keep theirs: an unused
            // jar is not spent.
            EXPECT_EQ(SCardWorld::Carriers(g, CardId("Soul Jar")), 2);
            continue;
        }
        EXPECT_TRUE(first->IsAlive());
        EXPECT_EQ(first->GetHitPoints(), first->GetMaxHitPoints());
        EXPECT_EQ(SCardWorld::SpellsOf(first, CardId("Soul Jar")), 0);
        EXPECT_NE(first->GetGroup(), g) << "taken out of its group";
        CSquare* off = first->GetGroup() ? first->GetGroup()->GetSquare() : nullptr;
        // Either no group at all or a group on a square outside the board is accepted as being
        // away.
        EXPECT_TRUE(off == nullptr || !off->IsOnBoard()) << "off the board";
        // One rescue spends the jar for the whole group: the copies on the two minions left behind
        // go as well.
        EXPECT_EQ(SCardWorld::Carriers(g, CardId("Soul Jar")), 0);
        EXPECT_EQ(g->GetSize(), 2);
        SCardWorld::EndCombat(g, enemy);
    }
}

// A group in the desert that was to move stays, takes one damage per minion at once and is hidden from both
// players until the second turn start.
TEST(HelDeathCards, SandstormHoldsTheGroupAndHidesItForTwoTurns) {
    SCardWorld w;
    Terrain(w, {5, 5}, kTerrainDesert);
    CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 2);
    MoveGroupTo(g, w.world.Square(5, 4));
    // Makes sure there is a move to cancel; otherwise the check after the cast would pass without
    // proving anything.
    ASSERT_NE(g->PeekGroupMove(), nullptr);
    TCountedRef<CSpell> storm(w.OnGroup(CardId("Sandstorm"), g));
    ASSERT_TRUE(storm);
    EXPECT_EQ(g->PeekGroupMove(), nullptr) << "the planned move is gone";
    EXPECT_EQ(SCardWorld::Wounds(g), (std::vector<int>{1, 1}));
    StartTurnOnWorld(w);
    // Two turns means that the first start leaves both copies in place and the second removes
    // them, and with them the concealment from either player.
    EXPECT_EQ(SCardWorld::Carriers(g, CardId("Sandstorm")), 2);
    EXPECT_FALSE(g->GetFirstMinion()->IsVisibleTo(w.world.Red()));
    StartTurnOnWorld(w);
    EXPECT_EQ(SCardWorld::Carriers(g, CardId("Sandstorm")), 0);
    EXPECT_TRUE(g->GetFirstMinion()->IsVisibleTo(w.world.Red()));
    EXPECT_TRUE(g->GetFirstMinion()->IsVisibleTo(w.world.Blue()));
}

// The requirements: an archer is no reaper; sandstorm wants the desert; Ghost Town keeps other structure
// spells off its square.
TEST(HelDeathCards, RequirementsRefuse) {
    SCardWorld w;
    CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Archer()});
    TCountedRef<CSpell> reaper(w.Card(CardId("Reaper")));
    // The minion is set by hand so that the requirement can be asked without casting the card; it
    // is taken off again afterwards.
    reaper->SetCreature(g->GetFirstMinion());
    EXPECT_EQ(reaper->CheckRequirement(), kWalkRefuse);
    reaper->SetCreature(nullptr);

    CGroup* walkers = w.world.PlaceRecruits(0, {3, 3}, 2);
    // The recruits do not stand in the desert, so the cast gives null. The zero wounds show that
    // the refusal comes before the storm's damage.
    EXPECT_EQ(PlayerCastOnGroup(w, CardId("Sandstorm"), walkers), nullptr);
    EXPECT_EQ(SCardWorld::Wounds(walkers), (std::vector<int>{0, 0}));

    w.world.BuildStructure(1, {7, 7}, kStructureTown);
    ASSERT_NE(w.OnSquare(CardId("Ghost Town"), {7, 7}), nullptr);
    // The second card belongs to the town's own player, so even the owner cannot lay another
    // structure spell there.
    CSpell* second = w.Card(CardId("Ghost Town"), 1);
    second->SetGame(&w.world.Game());
    EXPECT_EQ(ExecuteOnSquare(second, w.world.Square(7, 7), 0), nullptr);
    // Exactly one: the refused card left nothing behind and did not push out the first.
    EXPECT_EQ(SCardWorld::SpellsOf(w.world.Square(7, 7), CardId("Ghost Town")), 1);
}

} // namespace
