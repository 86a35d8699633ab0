// The justice cards on the test world: one scenario each, with the edges that can go wrong.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/testing/combat_test_support.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/scost/spell_cost.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"

namespace {

// Pairs the answer with the verdict's text, so that a test can check which card refused and not
// merely that something did.
std::pair<bool, std::string> JusticeAllows(CSpellTarget* target, CSpell* spell) {
    SCastVerdict verdict;
    const bool allowed = target->IC(spell, 0, &verdict);
    return {allowed, verdict.text};
}

// Hit points a blow from the attacker takes (armour does not count).
int Loss(YDCreature* victim, YDCreature* attacker, int amount, int flags) {
    // Starting from full health makes each measurement independent of the one before, so several
    // blows can be compared on the same minion.
    victim->SetHitPoints(victim->GetMaxHitPoints());
    const int before = victim->GetHitPoints();
    victim->TakeDamage_(attacker, amount, flags | 8);
    return before - victim->GetHitPoints();
}

// Raises the event on this one target only and runs no real turn. The caller must pass the object
// the spell sits on: the world target, a square or a minion.
void CommencePhase(CSpellTarget* target, int turns) {
    for (int i = 0; i < turns; ++i)
        target->RaiseEvent(ON_COMMENCE_PHASE);
}

// Each case casts the card twice on the archer and once on the swordsman, which covers the size of
// the change, stacking and the choice of target in one pass.
TEST(JusticeCards, MinionAlterations) {
    using Getter = int (YDCreature::*)();
    struct SCase {
        int id;
        Getter stat;
        // Change in the stat for each copy that takes hold.
        int perCopy;
        bool refusesSwordsman;
        bool stacks;
    };
    // Card 78 raises the level by one and refuses a second copy; card 296 raises missile damage by
    // one, stacks, and refuses swordsmen.
    for (const SCase& c : {SCase{78, &YDCreature::GetLevel, 1, false, false},
                           SCase{296, &YDCreature::GetMissileDamage, 1, true, true}}) {
        // A fresh world for each case, so no enchantment from the last one is still in force.
        SCardWorld w;
        CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Archer(), Swordsman()});
        YDCreature* archer = g->GetFirstMinion();
        const int before = (archer->*c.stat)();
        ASSERT_NE(w.OnMinion(c.id, archer), nullptr) << c.id;
        EXPECT_EQ((archer->*c.stat)(), before + c.perCopy) << c.id;
        EXPECT_EQ(w.OnMinion(c.id, archer) != nullptr, c.stacks) << c.id;
        // A refused second cast must also leave the stat alone: before + 1 for card 78, before + 2
        // for card 296.
        EXPECT_EQ((archer->*c.stat)(), before + c.perCopy * (c.stacks ? 2 : 1)) << c.id;
        EXPECT_EQ(w.OnMinion(c.id, archer->GetNext()) == nullptr, c.refusesSwordsman) << c.id;
    }
}

TEST(JusticeCards, CodexOfOrderLowersTheCastersOwnPricesOnly) {
    // Costs are read for a single kind of mana, the first of the pair that belongs to justice.
    const ManaType order = GetHouseManaPair(kHouseJustice).first;
    struct SCase {
        bool localIsRed;
        int pricedHouse;
        int rawOrder; // of the priced spell's cost while the codex is in force
    };
    // The codex is always Red's. Red's justice spell falls from 2 to 1, Red's life spell from 0 to
    // -1, and with Blue as the local player Blue's spell stays at 2.
    for (const SCase& c :
         {SCase{true, kHouseJustice, 1}, SCase{true, kHouseLife, -1}, SCase{false, kHouseJustice, 2}}) {
        SGameSpellsScope spells;
        CTestWorld world(c.localIsRed);
        CPlayer* local = c.localIsRed ? world.Red() : world.Blue();
        CGroup* g = world.PlaceRecruits(0, {5, 5}, 1);
        TCountedRef<CSpell> priced(CreateSpellById(CardId("Minion of Order"), local));
        // The priced spell is given the state of a card in hand, the place where a player would
        // see its price change.
        priced->SetState(kSpellInHand);
        CSpellCost base;
        base.SetForHouse(c.pricedHouse, 2, 1, 0);
        // Forgets calls made while the world was set up, so the counts below belong to the codex
        // alone.
        world.Presenter().ClearCalls();
        TCountedRef<CSpell> codex(CastSpellOnMinion(CreateSpellById(CardId("Codex of Order"), world.Red()),
                                                    g->GetFirstMinion(), nullptr, 0));
        ASSERT_TRUE(codex);
        // The hand on screen belongs to the local player, so it is redrawn only when that player
        // is the one whose prices changed.
        const int refreshes = c.localIsRed ? 1 : 0;
        EXPECT_EQ(world.Presenter().Count("RefreshWholeHand"), refreshes);
        // ApplyCostAlterations changes the cost in place. Working on a copy keeps base for the
        // comparison after the dispel.
        CSpellCost cost = base;
        ASSERT_TRUE(priced->ApplyCostAlterations(&cost));
        EXPECT_EQ(cost.GetRawCost(order), c.rawOrder) << c.localIsRed << " " << c.pricedHouse;
        codex->Dispel();
        // Calls were not cleared in between, so this is the total of the cast and the dispel: 2
        // for Red as local player, 0 for Blue.
        EXPECT_EQ(world.Presenter().Count("RefreshWholeHand"), 2 * refreshes);
        cost = base;
        priced->ApplyCostAlterations(&cost);
        EXPECT_TRUE(cost.Equals(base));
    }
}

// The group is cast on once, yet both minions must carry the card and both must fly.
TEST(JusticeCards, DrachasSphereFliesTheGroupAndSoftensMissiles) {
    SCardWorld w;
    CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 2);
    YDCreature* m = g->GetFirstMinion();
    YDCreature* shooter = w.world.PlaceRecruits(1, {5, 6}, 1)->GetFirstMinion();
    // Checked before the cast too, so that the later true can only come from the card.
    EXPECT_FALSE(m->QueryFlag(32));
    ASSERT_NE(w.OnGroup(CardId("Dracha's Sphere"), g), nullptr);
    EXPECT_EQ(SCardWorld::Carriers(g, CardId("Dracha's Sphere")), 2);
    EXPECT_TRUE(m->QueryFlag(32));
    EXPECT_TRUE(m->GetNext()->QueryFlag(32));
    // The three blows differ in one thing at a time: a missile from a minion loses one point, a
    // melee blow from the same minion does not, nor does a missile without an attacker.
    EXPECT_EQ(Loss(m, shooter, 3, 2), 2);
    EXPECT_EQ(Loss(m, shooter, 3, 1), 3);
    EXPECT_EQ(Loss(m, nullptr, 3, 2), 3);
}

// Beside a keep, town or colony of the caster.
TEST(JusticeCards, GolemStandsBesideTheCastersOwnKeepsAndTowns) {
    struct SCase {
        int owner;
        int kind;
        CPoint cell;
        bool allowed;
    };
    // The structure always stands at 5,5. The cases try a diagonal and a straight neighbour, the
    // colony and keep kinds, the structure's own square, a square two steps off, and a town of the
    // other player.
    for (const SCase& c : {SCase{0, kStructureTown, {6, 6}, true}, SCase{0, kStructureTown, {5, 6}, true},
                           SCase{0, kStructureColony, {4, 5}, true}, SCase{0, kStructureTown, {5, 5}, false},
                           SCase{0, kStructureTown, {7, 7}, false}, SCase{0, kStructureKeep, {6, 6}, true},
                           SCase{1, kStructureTown, {6, 6}, false}}) {
        SCardWorld w;
        w.world.BuildStructure(c.owner, {5, 5}, c.kind);
        // The card is only made, not cast, because the question is what its requirement answers
        // for a square.
        TCountedRef<CSpell> golem(w.Card(CardId("Golem")));
        EXPECT_EQ(golem->CheckRequirementOn(w.world.Square(c.cell)) >= 5, c.allowed)
            << c.owner << " " << c.kind << " " << c.cell.x << "," << c.cell.y;
    }
}

// The golem is summoned by its card, not placed directly, since only the summoning gives it the
// helper under test.
TEST(JusticeCards, TheGolemTakesLessFromSwordsmen) {
    SCardWorld w;
    // Needed for the summoning to be allowed at all: 5,5 touches the town at 4,4 by a corner.
    w.world.BuildStructure(0, {4, 4}, kStructureTown);
    ASSERT_NE(w.OnSquare(CardId("Golem"), {5, 5}), nullptr);
    CGroup* golem = w.world.Square(5, 5)->GetGroup();
    ASSERT_NE(golem, nullptr);
    YDCreature* body = golem->GetFirstMinion();
    ASSERT_NE(body->FindSpell(HelperId("Golem's Bulk")), nullptr);
    CGroup* foes = w.world.PlaceGroup(1, {5, 6}, {Swordsman(), Monster(3, 10)});
    YDCreature* swordsman = foes->GetFirstMinion();
    YDCreature* monster = swordsman->GetNext();
    // The same melee blow of 4 costs 3 from the swordsman and 4 from the monster. The last line
    // gives the swordsman the flags of a blow that is neither melee nor missile, and the reduction
    // no longer applies.
    EXPECT_EQ(Loss(body, swordsman, 4, 1), 3);
    EXPECT_EQ(Loss(body, monster, 4, 1), 4);
    EXPECT_EQ(Loss(body, swordsman, 4, 12), 4);
}

TEST(JusticeCards, IntercessionRefusesEverySpellForTwoTurns) {
    SCardWorld w;
    YDCreature* m = w.world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion();
    // Cast without a target, because the card goes on the world.
    ASSERT_NE(CastSpell(w.Card(CardId("Intercession")), nullptr, 0), nullptr);
    // Both players are tried, as the caster's own spells must be refused too.
    for (int player : {0, 1}) {
        TCountedRef<CSpell> spell(w.Card(CardId("Stupefy"), player));
        spell->SetCreature(m);
        EXPECT_EQ(JusticeAllows(m, spell.Get()), std::make_pair(false, std::string("Intercession")))
            << player;
    }
    // The event goes to the world target, where the card sits. Checking after each phase pins the
    // end to the second one, not the first or third.
    CommencePhase(w.world.Kernel().GetWorldTarget(), 1);
    EXPECT_NE(w.world.Kernel().GetWorldTarget()->FindSpell(CardId("Intercession")), nullptr);
    CommencePhase(w.world.Kernel().GetWorldTarget(), 1);
    EXPECT_EQ(w.world.Kernel().GetWorldTarget()->FindSpell(CardId("Intercession")), nullptr);
    TCountedRef<CSpell> spell(w.Card(CardId("Stupefy"), 1));
    spell->SetCreature(m);
    EXPECT_TRUE(JusticeAllows(m, spell.Get()).first);
}

TEST(JusticeCards, TheObsidianDragonArmoursTheRecruitsThatKillIt) {
    struct SCase {
        bool fighting;
        // The marked swordsman has a scale before the dragon dies, so his count of 1 in either
        // case shows that he gets no second one.
        std::vector<int> scales; // 4152 per enemy minion: swordsman, marked swordsman, monster
    };
    // In battle the plain swordsman gains a scale and the monster doesn't; outside battle only the
    // scale given beforehand is left.
    for (const SCase& c : {SCase{true, {1, 1, 0}}, SCase{false, {0, 1, 0}}}) {
        SCardWorld w;
        ASSERT_NE(w.OnSquare(CardId("Obsidian Dragon"), {5, 5}, 1), nullptr);
        CGroup* dragon = w.world.Square(5, 5)->GetGroup();
        ASSERT_NE(dragon, nullptr);
        YDCreature* body = dragon->GetFirstMinion();
        EXPECT_TRUE(body->QueryFlag(4));
        EXPECT_TRUE(body->QueryFlag(16));
        EXPECT_FALSE(body->QueryFlag(2));
        CGroup* foes = w.world.PlaceGroup(0, {5, 6}, {Swordsman(), Swordsman(), Monster(3, 10)});
        std::vector<YDCreature*> m = SCardWorld::Minions(foes);
        const int armor = m[0]->GetArmor();
        // This scale is cast by Red, while the one left by the dragon must be Blue's, so the two
        // can be told apart by controller.
        ASSERT_NE(
            CastSpellOnMinion(CreateHelperById(HelperId("Obsidian Scale"), w.world.Red()), m[1], nullptr, 0),
            nullptr);
        if (c.fighting) {
            // The link has to be set from both sides, since each group holds its own enemy.
            dragon->SetEnemy(foes);
            foes->SetEnemy(dragon);
        }
        // 100 is well above the dragon's 20 hit points. The blow names no attacker, which shows
        // that the scales go by the enemy group and not by who struck.
        body->Ding(nullptr, nullptr, 100, 1);
        ASSERT_FALSE(body->IsAlive());
        std::vector<int> scales;
        for (YDCreature* foe : m)
            scales.push_back(CountSpellsWithId(foe, 4152, nullptr));
        EXPECT_EQ(scales, c.scales) << c.fighting;
        if (c.fighting) {
            // The dragon was summoned by player 1, and its scale stays under that player even on a
            // Red recruit.
            EXPECT_EQ(m[0]->FindSpell(HelperId("Obsidian Scale"))->GetController(), w.world.Blue());
            EXPECT_EQ(m[0]->GetArmor(), armor + 1);
        }
    }
}

// Entering and leaving are asked as planning events, so no group has to be moved and each answer
// stands by itself.
TEST(JusticeCards, PartedSeaLetsTheCasterThroughAndClosesOnOthers) {
    SCardWorld w;
    CSquare* sea = w.world.Square(5, 5);
    CSquare* otherSea = w.world.Square(5, 4);
    CSquare* shore = w.world.Square(5, 6);
    ASSERT_TRUE(SetSquareTerrain(sea, kTerrainWater, w.world.Neutral(), 0, false));
    ASSERT_TRUE(SetSquareTerrain(otherSea, kTerrainWater, w.world.Neutral(), 0, false));
    TCountedRef<CSpell> onLand(w.Card(CardId("Parted Sea")));
    EXPECT_LT(onLand->CheckRequirementOn(shore), kWalkNeutral);
    CGroup* own = w.world.PlaceRecruits(0, {5, 6}, 1);
    // The group is refused before the card is cast; otherwise the success below would prove
    // nothing.
    ASSERT_LT(sea->RaiseEventWithGroupSquare(ON_PLAN_ENTER, own, shore), kWalkNeutral)
        << "swordsmen cannot swim";
    TCountedRef<CSpell> parted(w.OnSquare(CardId("Parted Sea"), {5, 5}));
    ASSERT_TRUE(parted);
    EXPECT_GE(sea->RaiseEventWithGroupSquare(ON_PLAN_ENTER, own, shore), kWalkNeutral);
    // On the square: it swims while there, may go ashore but not on into deep water.
    CGroup* wading = w.world.PlaceRecruits(0, {5, 5}, 1);
    EXPECT_TRUE(wading->GetFirstMinion()->QueryFlag(2));
    EXPECT_GE(sea->RaiseEventWithGroupSquare(ON_PLAN_EXIT, wading, shore), kWalkNeutral);
    // The way out to the shore and the way on into deep water are asked from the same square, so
    // only the goal makes the difference.
    EXPECT_LT(sea->RaiseEventWithGroupSquare(ON_PLAN_EXIT, wading, otherSea), kWalkNeutral);
}

TEST(JusticeCards, PartedSeaClosesOnTheFirstGroupNotTheCasters) {
    enum EFound { kAtTurnStart, kOnEntering };
    struct SCase {
        int occupant;
        EFound found;
        bool closes;
    };
    // The caster's own group never closes the sea, whichever way it is found. Any other player's
    // does, either at the start of a turn or on entering.
    for (const SCase& c :
         {SCase{0, kAtTurnStart, false}, SCase{2, kAtTurnStart, true}, SCase{1, kAtTurnStart, true},
          SCase{0, kOnEntering, false}, SCase{1, kOnEntering, true}}) {
        SCardWorld w;
        CSquare* sea = w.world.Square(5, 5);
        ASSERT_TRUE(SetSquareTerrain(sea, kTerrainWater, w.world.Neutral(), 0, false));
        // The reference keeps the spell object readable after the sea has closed and dispelled it.
        TCountedRef<CSpell> parted(w.OnSquare(CardId("Parted Sea"), {5, 5}));
        ASSERT_TRUE(parted);
        // Placing the group does not itself set off the card; the event raised below does, which
        // lets the two ways of being found be tested apart.
        CGroup* g = w.world.PlaceRecruits(c.occupant, {5, 5}, 1);
        w.world.Presenter().ClearCalls();
        if (c.found == kAtTurnStart)
            CommencePhase(sea, 1);
        else
            sea->RaiseEventWithGroupSquare(ON_ENTER, g, w.world.Square(5, 6));
        EXPECT_EQ(parted->IsDispelled(), c.closes) << c.occupant << " " << c.found;
        // The card is shown once when the sea closes and not at all for the caster's own groups.
        EXPECT_EQ(w.world.Presenter().Count("ShowSpellCard"), c.closes ? 1 : 0);
    }
}

TEST(JusticeCards, PyrrhicVictoryTakesTheEnemyWithTheLastMinion) {
    struct SCase {
        bool fighting;
        int enemiesLeft;
    };
    // The two cases differ only in whether the groups are linked as enemies: all three enemies die
    // in a battle, none outside one.
    for (const SCase& c : {SCase{true, 0}, SCase{false, 3}}) {
        SCardWorld w;
        CGroup* g = w.world.PlaceRecruits(1, {5, 5}, 2);
        CGroup* enemy = w.world.PlaceRecruits(0, {5, 6}, 3);
        std::vector<YDCreature*> own = SCardWorld::Minions(g);
        ASSERT_NE(w.OnGroup(CardId("Pyrrhic Victory"), g, 1), nullptr);
        if (c.fighting) {
            g->SetEnemy(enemy);
            enemy->SetEnemy(g);
        }
        own[0]->Ding(nullptr, nullptr, 100, 1);
        // One bearer is dead and one still lives, so the enemy must be untouched at this point.
        EXPECT_EQ(enemy->CountMinions(1), 3);
        own[1]->Ding(nullptr, nullptr, 100, 1);
        // Living minions are counted one by one because dead ones may still be listed in their
        // group.
        int living = 0;
        for (YDCreature* m : SCardWorld::Minions(enemy))
            living += m->IsAlive() ? 1 : 0;
        EXPECT_EQ(living, c.enemiesLeft) << c.fighting;
    }
}

TEST(JusticeCards, RestorationClearsTheCardEnchantmentsOfFriendlyGroupsOnly) {
    SCardWorld w;
    CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 2);
    YDCreature* m = g->GetFirstMinion();
    // One enchantment on a single minion and one on the whole group, both cast by the other
    // player, so that both target kinds of the dispel are tried.
    ASSERT_NE(w.OnMinion(CardId("Stupefy"), m, 1), nullptr);
    ASSERT_NE(w.OnGroup(CardId("Fear"), g, 1), nullptr);
    ASSERT_NE(w.OnGroup(CardId("Restoration"), g), nullptr);
    EXPECT_EQ(m->FindSpell(CardId("Stupefy")), nullptr);
    EXPECT_EQ(SCardWorld::Carriers(g, CardId("Fear")), 0);
    CGroup* theirs = w.world.PlaceRecruits(1, {5, 6}, 1);
    // The same card on the other player's group must be refused outright, not cast without effect.
    EXPECT_EQ(w.OnGroup(CardId("Restoration"), theirs), nullptr);
}

TEST(JusticeCards, RetributionKillsTheFirstAttackerThatHurts) {
    SCardWorld w;
    YDCreature* m = w.world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion();
    CGroup* foes = w.world.PlaceRecruits(1, {5, 6}, 2);
    YDCreature* first = foes->GetFirstMinion();
    YDCreature* second = first->GetNext();
    // Held by reference so the card can still be asked whether it is dispelled once its bearer is
    // dead.
    TCountedRef<CSpell> card(w.OnMinion(CardId("Retribution"), m));
    ASSERT_TRUE(card);
    // A blow of zero is a hit that does not hurt, so neither the attacker nor the card may be used
    // up by it.
    m->TakeDamage_(first, 0, 9);
    EXPECT_TRUE(first->IsAlive());
    EXPECT_FALSE(card->IsDispelled());
    // One hit point left makes the next blow deadly, which shows that the bearer's own death does
    // not stop the retribution.
    m->SetHitPoints(1);
    m->TakeDamage_(first, 5, 9);
    EXPECT_FALSE(m->IsAlive());
    EXPECT_FALSE(first->IsAlive());
    EXPECT_TRUE(card->IsDispelled());
    // Only the attacker pays; the other minion of its group is left alone.
    EXPECT_TRUE(second->IsAlive());
}

TEST(JusticeCards, SecondChanceClearsCursesAndHealsFully) {
    SCardWorld w;
    YDCreature* m = w.world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion();
    ASSERT_NE(w.OnMinion(CardId("Stupefy"), m, 1), nullptr);
    m->Ding(nullptr, nullptr, 2, 12);
    // Makes sure there is damage to heal, or the last expectation would hold without the card
    // doing anything.
    ASSERT_LT(m->GetHitPoints(), m->GetMaxHitPoints());
    ASSERT_NE(w.OnMinion(CardId("Second Chance"), m), nullptr);
    EXPECT_EQ(m->FindSpell(CardId("Stupefy")), nullptr);
    EXPECT_EQ(m->GetHitPoints(), m->GetMaxHitPoints());
}

TEST(JusticeCards, SentinelHoldsTheGroupAndTurnsMeleeBlowsForThreeTurns) {
    SCardWorld w;
    CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 1);
    YDCreature* m = g->GetFirstMinion();
    YDCreature* foe = w.world.PlaceRecruits(1, {5, 6}, 1)->GetFirstMinion();
    // A move is planned before the cast, so the test can see it taken back and not only later
    // moves refused.
    ASSERT_GE(g->GetGroupMove()->SetToSquare(w.world.Square(6, 5)), 0);
    ASSERT_NE(w.OnMinion(CardId("Sentinel"), m), nullptr);
    EXPECT_EQ(g->GetGroupMove()->GetToSquare(), w.world.Square(5, 5));
    EXPECT_LT(g->RaiseEventWithGroupSquare(ON_PLAN_MOVE, g, w.world.Square(6, 5)), kWalkNeutral);
    struct SCase {
        YDCreature* attacker;
        int amount;
        int flags;
        int loss;
    };
    // In order: a melee blow of 5 does nothing; a missile, a blow with flags 12 and a melee blow
    // without an attacker each cost their full amount.
    for (const SCase& c :
         {SCase{foe, 5, 1, 0}, SCase{foe, 3, 2, 3}, SCase{foe, 2, 12, 2}, SCase{nullptr, 1, 1, 1}}) {
        m->SetHitPoints(m->GetMaxHitPoints());
        EXPECT_EQ(Loss(m, c.attacker, c.amount, c.flags), c.loss) << c.flags;
    }
    // Here the event goes to the minion, as that is where this card sits.
    CommencePhase(m, 3);
    EXPECT_EQ(m->FindSpell(CardId("Sentinel")), nullptr);
    EXPECT_EQ(g->RaiseEventWithGroupSquare(ON_PLAN_MOVE, g, w.world.Square(6, 5)), kWalkNeutral);
    // Not inside a structure.
    w.world.BuildStructure(0, {8, 8}, kStructureTown);
    YDCreature* inside = w.world.PlaceRecruits(0, {8, 8}, 1)->GetFirstMinion();
    EXPECT_EQ(w.OnMinion(CardId("Sentinel"), inside), nullptr);
}

TEST(JusticeCards, SpawnOfToganniTrainsTwoJusticeNovices) {
    SCardWorld w;
    CTestStructure* keep = w.world.BuildStructure(0, {5, 5}, kStructureKeep);
    // Seven novices leave room for only one more, so this also tries the limit of eight.
    keep->AddNovices(7, 4, false);
    ASSERT_NE(w.OnSquare(CardId("Spawn of Toganni"), {5, 5}), nullptr);
    EXPECT_EQ(keep->GetNoviceCount(), 8);
    // Index 7 is the eighth place, the one the card filled. The nation tells the new novice from
    // the seven put there before.
    EXPECT_EQ(keep->GetNoviceAt(7)->GetNation(), 16);
}

} // namespace
