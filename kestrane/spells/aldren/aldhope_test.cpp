// The hope cards on the test world: one scenario each, with the edges that can go wrong.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/recruits.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/structure_services.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/testing/combat_test_support.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/board.h"

namespace {

// Counts squares, not copies: a square holding the spell twice would still add one. Coordinates
// for which Square returns null are skipped, so the sweep may run over the whole 12 by 12 range.
int CountSquaresWith(CTestWorld& world, int id) {
    int n = 0;
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 12; ++y)
            if (CSquare* square = world.Square(x, y))
                n += square->FindSpell(id) ? 1 : 0;
    return n;
}

// Whether the kernel would let the spell onto the target (a hand cast, not a forced one), and the reason.
std::pair<bool, std::string> Allows(CSpellTarget* target, CSpell* spell) {
    // The reason is returned beside the answer so that one comparison covers both: a refusal by
    // the sigil is expected as {false, "Bella's Sigil"}, an allowed cast as true with an empty
    // text.
    SCastVerdict verdict;
    const bool allowed = target->IC(spell, 0, &verdict);
    return {allowed, verdict.text};
}

// The four cases walk up to the limit of eight: plenty of room, room for exactly two or more, room
// for one, and none. In the last case the cast must still return a spell although nothing is
// added.
TEST(HopeCards, ArmyOfLightTrainsTwoHopeNovicesUpToTheLimit) {
    struct SCase {
        int before;
        int after;
    };
    for (const SCase& c : {SCase{0, 2}, SCase{5, 7}, SCase{7, 8}, SCase{8, 8}}) {
        SCardWorld w;
        CTestStructure* town = w.world.BuildStructure(0, {5, 5}, kStructureTown);
        town->AddNovices(c.before, 4, false);
        ASSERT_EQ(town->GetNoviceCount(), c.before);
        ASSERT_NE(w.OnSquare(CardId("Army of Light"), {5, 5}), nullptr);
        EXPECT_EQ(town->GetNoviceCount(), c.after) << c.before;
        // Starts at the old count to look at the added novices alone: indices 5 and 6 for {5, 7},
        // and no index at all for {8, 8}.
        for (int i = c.before; i < c.after; ++i)
            EXPECT_EQ(town->GetNoviceAt(i)->GetNation(), 2048);
    }
}

// The first minion is the control. It survives a blow of 100 thanks to Reanimate, which proves
// that the rescue works; only then does the death of the second, protected in the same way, show
// that Ascension gets past it.
TEST(HopeCards, AscensionRemovesTheMinionPastAnyDeathCancelling) {
    SCardWorld w;
    CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 2);
    YDCreature* saved = g->GetFirstMinion();
    YDCreature* raised = saved->GetNext();
    ASSERT_NE(w.OnMinion(CardId("Reanimate"), saved), nullptr); // Reanimate saves it from a death in combat
    saved->Ding(nullptr, nullptr, 100, 1);
    EXPECT_TRUE(saved->IsAlive());
    ASSERT_NE(w.OnMinion(CardId("Reanimate"), raised), nullptr);
    ASSERT_NE(w.OnMinion(CardId("Ascension"), raised), nullptr);
    EXPECT_FALSE(raised->IsAlive());
    EXPECT_EQ(g->GetSize(), 1);
}

// The watcher count follows the squares that exist around the sigil, so the cells are chosen to
// give two, three and four. The sigil itself must be on one square in each case.
TEST(HopeCards, BellasSigilWatchesTheExistingNeighbours) {
    struct SCase {
        CPoint cell;
        int children;
    };
    for (const SCase& c : {SCase{{4, 0}, 2}, SCase{{5, 0}, 3}, SCase{{5, 5}, 4}}) {
        SCardWorld w;
        ASSERT_NE(w.OnSquare(CardId("Bella's Sigil"), c.cell), nullptr);
        EXPECT_EQ(CountSquaresWith(w.world, 4275), c.children) << c.cell.x << "," << c.cell.y;
        EXPECT_EQ(CountSquaresWith(w.world, 118), 1);
    }
}

// Follows one sigil through its whole life: what it refuses on its own square, what it ignores
// next to it, and what sets it off. Events are raised on the squares by hand, so the groups need
// not really walk.
TEST(HopeCards, BellasSigilBindsTheFirstMonsterGroupAndEnds) {
    SCardWorld w;
    // The counted reference keeps the spell object alive after it has been dispelled, so
    // IsDispelled can still be asked at the end.
    TCountedRef<CSpell> sigil(w.OnSquare(CardId("Bella's Sigil"), {5, 5}));
    ASSERT_TRUE(sigil);
    EXPECT_EQ(sigil->GetHelperId(), 4276);
    CSquare* home = w.world.Square(5, 5);
    CSquare* beside = w.world.Square(5, 6);
    // Monsters of either side may not enter; recruits may.
    CGroup* monsters = w.world.PlaceGroup(1, {6, 6}, {Monster(3, 10)});
    // Both groups belong to player 1, so the different answers below come from the class of the
    // minions and not from their owner.
    CGroup* recruits = w.world.PlaceRecruits(1, {4, 6}, 2);
    EXPECT_EQ(home->RaiseEventWithGroupSquare(ON_PLAN_ENTER, monsters, beside), kWalkRefuse);
    EXPECT_EQ(home->RaiseEventWithGroupSquare(ON_PLAN_ENTER, recruits, beside), kWalkNeutral);
    // A summoning on the sigil's own square is refused in its name.
    TCountedRef<CSpell> man(w.Card(CardId("Man of Iron"), 1));
    // The card needs its target set before the question, because it is not being cast here.
    man->SetSquare(home);
    EXPECT_EQ(Allows(home, man.Get()), std::make_pair(false, std::string("Bella's Sigil")));
    // A recruit group walking beside it does nothing.
    beside->RaiseEventWithGroupSquare(ON_ENTER, recruits, w.world.Square(4, 6));
    EXPECT_FALSE(sigil->IsDispelled());
    // A monster summoned beside it is bound: it cannot move, and the sigil and its watchers are gone.
    w.world.Presenter().ClearCalls();
    ASSERT_NE(w.OnSquare(CardId("Man of Iron"), {5, 6}, 1), nullptr);
    CGroup* iron = beside->GetGroup();
    ASSERT_NE(iron, nullptr);
    EXPECT_EQ(SCardWorld::Carriers(iron, HelperId("Bella's Binding")), 1);
    EXPECT_LT(iron->RaiseEventWithGroupSquare(ON_PLAN_MOVE, iron, w.world.Square(5, 7)), kWalkNeutral);
    EXPECT_TRUE(sigil->IsDispelled());
    // The watchers must go with the sigil, including those beside which nothing happened; one left
    // behind could bind a second group.
    EXPECT_EQ(CountSquaresWith(w.world, 4275), 0);
    EXPECT_GE(w.world.Presenter().Count("ShowSpellCard"), 1);
}

// Covers the walking path, where the first minion decides. The recruit-led group must leave the
// sigil intact, or the second half would prove nothing. The following group of two monsters then
// ends it, and both carry the binding.
TEST(HopeCards, BellasSigilTriggersOnAMonsterGroupWalkingBeside) {
    SCardWorld w;
    TCountedRef<CSpell> sigil(w.OnSquare(CardId("Bella's Sigil"), {5, 5}));
    ASSERT_TRUE(sigil);
    // A mixed group led by a recruit is ignored even with monsters behind.
    CGroup* mixed = w.world.PlaceGroup(1, {4, 4}, {Swordsman(), Monster(3, 10)});
    w.world.Square(4, 5)->RaiseEventWithGroupSquare(ON_ENTER, mixed, w.world.Square(4, 4));
    EXPECT_FALSE(sigil->IsDispelled());
    CGroup* monsters = w.world.PlaceGroup(1, {6, 5}, {Monster(3, 10), Monster(2, 8)});
    w.world.Square(6, 5)->RaiseEventWithGroupSquare(ON_ENTER, monsters, w.world.Square(7, 5));
    EXPECT_TRUE(sigil->IsDispelled());
    EXPECT_EQ(SCardWorld::Carriers(monsters, HelperId("Bella's Binding")), 2);
    EXPECT_EQ(CountSquaresWith(w.world, 4275), 0);
}

// Red casts on a neutral town with two recruits inside. The garrison must be dead and the square
// empty before the ownership is compared, and Blue's town elsewhere must keep its owner.
TEST(HopeCards, ChangeOfHeartTakesANeutralStructureAfterRemovingItsGarrison) {
    SCardWorld w;
    CTestStructure* neutral = w.world.BuildStructure(2, {5, 5}, kStructureTown);
    CTestStructure* blues = w.world.BuildStructure(1, {8, 8}, kStructureTown);
    CGroup* garrison = w.world.PlaceRecruits(2, {5, 5}, 2);
    // Taken before the cast, since afterwards the square has no group through which the minion
    // could be found.
    YDCreature* first = garrison->GetFirstMinion();
    TCountedRef<CSpell> onBlue(w.Card(CardId("Change of Heart")));
    // This card and the next are only asked for their requirement and never cast, so neither town
    // changes yet.
    EXPECT_LT(onBlue->CheckRequirementOn(w.world.Square(8, 8)), kWalkNeutral);
    TCountedRef<CSpell> onNeutral(w.Card(CardId("Change of Heart")));
    EXPECT_GE(onNeutral->CheckRequirementOn(w.world.Square(5, 5)), kWalkNeutral);
    ASSERT_NE(w.OnSquare(CardId("Change of Heart"), {5, 5}), nullptr);
    EXPECT_FALSE(first->IsAlive());
    EXPECT_EQ(w.world.Square(5, 5)->GetGroup(), nullptr);
    EXPECT_EQ(neutral->GetOwner(), w.world.Red());
    EXPECT_EQ(blues->GetOwner(), w.world.Blue());
}

// One recruit is trained on each side of the cast with the same arguments, so the earlier one
// serves as the baseline: it has no helper, and the later one is exactly one level below it.
TEST(HopeCards, FarmBoysEquipTheRecruitsTrainedAfterwards) {
    SCardWorld w;
    w.world.BuildStructure(0, {5, 5}, kStructureTown);
    YDCreature* before =
        CreateRecruit(w.world.Game(), w.world.Red(), w.world.Square(5, 5), 1, 4, nullptr, -1);
    ASSERT_NE(w.OnSquare(CardId("Farm-Boys"), {5, 5}), nullptr);
    YDCreature* after = CreateRecruit(w.world.Game(), w.world.Red(), w.world.Square(5, 5), 1, 4, nullptr, -1);
    ASSERT_TRUE(before && after);
    EXPECT_EQ(before->FindSpell(HelperId("Farm-Boy")), nullptr);
    CSpell* boy = after->FindSpell(HelperId("Farm-Boy"));
    ASSERT_NE(boy, nullptr);
    EXPECT_EQ(boy->GetController(), w.world.Red());
    EXPECT_EQ(after->GetLevel(), before->GetLevel() - 1);
}

// Three recruits with a hero killed by damage give two heirs. The same group with the hero kicked
// out of the game gives none, and neither does a hero alone, because there is nobody left to
// raise.
TEST(HopeCards, HerosLegacyRaisesTheSurvivorsOfARealDeathOnly) {
    enum EEnd { kDiesInBattle, kLeavesTheGame };
    struct SCase {
        int size;
        EEnd end;
        int raised;
    };
    for (const SCase& c :
         {SCase{3, kDiesInBattle, 2}, SCase{3, kLeavesTheGame, 0}, SCase{1, kDiesInBattle, 0}}) {
        SCardWorld w;
        CGroup* g = w.world.PlaceRecruits(0, {5, 5}, c.size);
        YDCreature* hero = g->GetFirstMinion();
        std::vector<int> levels;
        for (YDCreature* m : SCardWorld::Minions(g))
            levels.push_back(m->GetLevel());
        ASSERT_NE(w.OnMinion(CardId("Hero's Legacy"), hero), nullptr);
        // Cleared after the cast so that the count below covers the hero's death alone. Two heirs
        // still mean one card shown.
        w.world.Presenter().ClearCalls();
        if (c.end == kDiesInBattle)
            hero->Ding(nullptr, nullptr, 100, 1);
        else
            hero->Kick(nullptr, nullptr, 4);
        ASSERT_FALSE(hero->IsAlive());
        EXPECT_EQ(SCardWorld::Carriers(g, HelperId("Hero's Heir")), c.raised) << c.size << " " << c.end;
        EXPECT_EQ(w.world.Presenter().Count("ShowSpellCard"), c.raised > 0 ? 1 : 0);
        // levels[0] belongs to the hero, so the walk that begins with its successor starts at
        // index 1.
        size_t i = 1;
        for (YDCreature* m = hero->GetNext(); m; m = m->GetNext(), ++i)
            EXPECT_EQ(m->GetLevel(), levels[i] + (c.raised > 0 ? 1 : 0));
    }
}

// The group of one shows that the leader's own rally and its melee penalty cancel out even without
// followers. With three, the leader's melee is again unchanged and the two others gain 1, although
// all three carry the rally.
TEST(HopeCards, LeadershipEvensTheLeaderAndRaisesTheOthers) {
    struct SCase {
        int size;
        int leaderMelee;
        int othersMelee;
    };
    for (const SCase& c : {SCase{1, 0, 0}, SCase{3, 0, 1}}) {
        SCardWorld w;
        CGroup* g = w.world.PlaceRecruits(0, {5, 5}, c.size);
        YDCreature* leader = g->GetFirstMinion();
        const int melee = leader->GetMeleeDamage();
        const int level = leader->GetLevel();
        ASSERT_NE(w.OnMinion(CardId("Leadership"), leader), nullptr);
        EXPECT_EQ(leader->GetLevel(), level + 1);
        EXPECT_EQ(leader->GetMeleeDamage(), melee + c.leaderMelee);
        EXPECT_EQ(SCardWorld::Carriers(g, HelperId("Leader's Rally")), c.size);
        for (YDCreature* m = leader->GetNext(); m; m = m->GetNext())
            EXPECT_EQ(m->GetMeleeDamage(), melee + c.othersMelee);
    }
}

// Card 100 is tried from both sides, so the owner alone makes the difference: player 1 is refused
// with the name Leadership as the reason, and player 0 is allowed.
TEST(HopeCards, LeadershipRefusesTheOpponentsMinionSpellsAndEndsWithTheLeader) {
    SCardWorld w;
    CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 3);
    YDCreature* leader = g->GetFirstMinion();
    YDCreature* other = leader->GetNext();
    const int melee = other->GetMeleeDamage();
    ASSERT_NE(w.OnMinion(CardId("Leadership"), leader), nullptr);
    struct SCase {
        int card;
        int player;
        bool allowed;
    };
    for (const SCase& c : {SCase{100, 1, false}, SCase{100, 0, true}, SCase{44, 0, true}}) {
        TCountedRef<CSpell> spell(w.Card(c.card, c.player));
        spell->SetCreature(leader);
        EXPECT_EQ(Allows(leader, spell.Get()),
                  std::make_pair(c.allowed, std::string(c.allowed ? "" : "Leadership")))
            << c.card << " of " << c.player;
    }
    // Asking about those casts must not have disturbed the rally. This also fixes the value from
    // which the bonus has to disappear once the leader is kicked.
    EXPECT_EQ(other->GetMeleeDamage(), melee + 1);
    leader->Kick(nullptr, nullptr, 4);
    EXPECT_EQ(SCardWorld::Carriers(g, HelperId("Leader's Rally")), 0);
    EXPECT_EQ(other->GetMeleeDamage(), melee);
}

// Player 1 casts, so the controller check would fail if the monster went to the default player. A
// mountain is laid at {6, 6} for the card that needs one, diagonal to the target.
TEST(HopeCards, SummoningsMakeTheirMonsterWithItsSpells) {
    struct SCase {
        int card;
        int terrain; // of the square next to the target, -1 none
        std::vector<int> spells;
    };
    for (const SCase& c : {SCase{64, -1, {}}, SCase{318, kTerrainMountain, {4270, 371}}}) {
        SCardWorld w;
        if (c.terrain >= 0) {
            ASSERT_TRUE(SetSquareTerrain(w.world.Square(6, 6), c.terrain, w.world.Neutral(), 0, false));
        }
        ASSERT_NE(w.OnSquare(c.card, {5, 5}, 1), nullptr) << c.card;
        CGroup* g = w.world.Square(5, 5)->GetGroup();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->GetSize(), 1);
        EXPECT_EQ(g->GetController(), w.world.Blue());
        std::vector<int> ids;
        // The ids are collected in this order and compared as whole vectors, so the expected lists
        // must use the same order: 4270 first, then 371.
        for (int id : {4270, 371})
            if (g->GetFirstMinion()->FindSpell(id))
                ids.push_back(id);
        EXPECT_EQ(ids, c.spells) << c.card;
    }
}

// With the mountain at {6, 6}, the cells cover the square itself, two diagonal neighbours and one
// square out of reach. The requirement alone is asked, so nothing is summoned.
TEST(HopeCards, PegasusNeedsAMountainAtOrAroundItsSquare) {
    SCardWorld w;
    ASSERT_TRUE(SetSquareTerrain(w.world.Square(6, 6), kTerrainMountain, w.world.Neutral(), 0, false));
    struct SCase {
        CPoint cell;
        bool allowed;
    };
    for (const SCase& c :
         {SCase{{6, 6}, true}, SCase{{5, 5}, true}, SCase{{7, 5}, true}, SCase{{3, 3}, false}}) {
        TCountedRef<CSpell> card(w.Card(CardId("Pegasus")));
        EXPECT_EQ(card->CheckRequirementOn(w.world.Square(c.cell)) >= 5, c.allowed)
            << c.cell.x << "," << c.cell.y;
    }
}

// Both sides use the same kind of monster and the same starting square, which leaves the
// controller as the one difference between the group that may cross and the one that may not.
TEST(HopeCards, MountainPassLetsOnlyTheCastersGroupsAcross) {
    SCardWorld w;
    ASSERT_TRUE(SetSquareTerrain(w.world.Square(5, 5), kTerrainMountain, w.world.Neutral(), 0, false));
    TCountedRef<CSpell> onPlains(w.Card(CardId("Mountain Pass")));
    EXPECT_LT(onPlains->CheckRequirementOn(w.world.Square(3, 3)), kWalkNeutral);
    CSquare* pass = w.world.Square(5, 5);
    CSquare* from = w.world.Square(5, 6);
    CGroup* own = w.world.PlaceGroup(0, {5, 6}, {Monster(1, 5)});
    CGroup* theirs = w.world.PlaceGroup(1, {5, 6}, {Monster(1, 5)});
    // Taken before the cast on purpose: if the monster could enter already, the later success
    // would say nothing about the pass.
    ASSERT_LT(pass->RaiseEventWithGroupSquare(ON_PLAN_ENTER, own, from), kWalkNeutral)
        << "monsters do not climb";
    ASSERT_NE(w.OnSquare(CardId("Mountain Pass"), {5, 5}), nullptr);
    EXPECT_GE(pass->RaiseEventWithGroupSquare(ON_PLAN_ENTER, own, from), kWalkNeutral);
    EXPECT_GE(pass->RaiseEventWithGroupSquare(ON_PLAN_EXIT, own, from), kWalkNeutral);
    EXPECT_LT(pass->RaiseEventWithGroupSquare(ON_PLAN_ENTER, theirs, from), kWalkNeutral);
}

// The groups are made enemies by hand, and the two combat events are raised on the sanctuary's
// square. Both must be refused, yet the card is shown once, counted from after the cast.
TEST(HopeCards, SanctuaryWithdrawsBothSidesAndShowsOncePerTurn) {
    SCardWorld w;
    ASSERT_NE(w.OnSquare(CardId("Sanctuary"), {5, 5}), nullptr);
    CGroup* here = w.world.PlaceRecruits(0, {5, 5}, 1);
    CGroup* there = w.world.PlaceRecruits(1, {5, 6}, 1);
    w.world.Presenter().ClearCalls();
    here->SetEnemy(there);
    EXPECT_EQ(w.world.Square(5, 5)->RaiseEvent(ON_BEGIN_COMBAT), kWalkRefuse);
    EXPECT_EQ(w.world.Square(5, 5)->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, 2), kWalkRefuse);
    EXPECT_EQ(w.world.Presenter().Count("ShowSpellCard"), 1);
    here->SetEnemy(nullptr);
}

// The case with owner 1 is the telling one, since player 0 casts: the town has to go to the
// group's controller and not to the caster. The case with owner 0 cannot tell the two apart.
TEST(HopeCards, SettlementFoundsTheTownForTheGroupsController) {
    struct SCase {
        int owner;
    };
    for (const SCase& c : {SCase{1}, SCase{0}}) {
        SCardWorld w;
        CGroup* g = w.world.PlaceRecruits(c.owner, {5, 5}, 2);
        YDCreature* first = g->GetFirstMinion();
        ASSERT_NE(w.OnGroup(CardId("Settlement"), g), nullptr);
        EXPECT_FALSE(first->IsAlive());
        CSquare* square = w.world.Square(5, 5);
        ASSERT_NE(square->GetStructure(), nullptr) << c.owner;
        EXPECT_EQ(square->GetStructure()->GetOwner(), w.world.Player(c.owner));
        CSpell* colony = FindColony(square);
        ASSERT_NE(colony, nullptr);
        // 301 is the id of the Settlement card, so the new colony shows the art of the card that
        // founded it.
        EXPECT_EQ(colony->GetArtId(), 301);
    }
}

// Besides the refused cast, the recruit must still be alive: the requirement has to be checked
// before the group is given up.
TEST(HopeCards, SettlementIsRefusedInsideAStructure) {
    SCardWorld w;
    w.world.BuildStructure(0, {5, 5}, kStructureTown);
    CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 1);
    EXPECT_EQ(w.OnGroup(CardId("Settlement"), g), nullptr);
    EXPECT_TRUE(g->GetFirstMinion()->IsAlive());
}

// The mixed group gives a valid and an invalid target side by side: the swordsman gains 1 melee,
// the archer cannot be chosen.
TEST(HopeCards, SpiritSwordSharpensMeleeBlowsOfSwordsmen) {
    SCardWorld w;
    CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Swordsman(), Archer()});
    YDCreature* swordsman = g->GetFirstMinion();
    YDCreature* archer = swordsman->GetNext();
    const int melee = swordsman->GetMeleeDamage();
    ASSERT_NE(w.OnMinion(CardId("Spirit Sword"), swordsman), nullptr);
    EXPECT_EQ(swordsman->GetMeleeDamage(), melee + 1);
    EXPECT_EQ(swordsman->GetWeaponFlavor(2) & 9, 9);
    EXPECT_EQ(w.OnMinion(CardId("Spirit Sword"), archer), nullptr);
    // With a bow the blows are shots, which keep their flavour.
    GiveCombatSpell(swordsman, 4097, nullptr, true);
    EXPECT_EQ(swordsman->GetWeaponFlavor(2) & 8, 0);
}

// Reanimate on the third foe, cast by its own side, shows that the sword kills through a death
// that hooks can still cancel, unlike Ascension. The other three die, and both copies of the sword
// are gone once the battle has begun.
TEST(HopeCards, SwordOfZanaKillsTheWholeEnemyGroupOnceUnlessSaved) {
    SCardWorld w;
    CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 2);
    CGroup* enemy = w.world.PlaceRecruits(1, {5, 6}, 4);
    // The pointers are copied before the battle, because the dead cannot be relied on to stay in
    // the group's list.
    std::vector<YDCreature*> foes = SCardWorld::Minions(enemy);
    ASSERT_NE(w.OnMinion(CardId("Reanimate"), foes[2], 1), nullptr);
    ASSERT_NE(w.OnGroup(CardId("Sword of Zana"), g), nullptr);
    EXPECT_EQ(SCardWorld::Carriers(g, CardId("Sword of Zana")), 2);
    SCardWorld::BeginCombat(g, enemy);
    EXPECT_FALSE(foes[0]->IsAlive());
    EXPECT_FALSE(foes[1]->IsAlive());
    EXPECT_TRUE(foes[2]->IsAlive());
    EXPECT_FALSE(foes[3]->IsAlive());
    EXPECT_EQ(SCardWorld::Carriers(g, CardId("Sword of Zana")), 0);
    SCardWorld::EndCombat(g, enemy);
}

TEST(HopeCards, SwordOfZanaIsRefusedOnAGroupInsideAStructure) {
    SCardWorld w;
    w.world.BuildStructure(0, {5, 5}, kStructureTown);
    w.world.PlaceRecruits(0, {5, 5}, 1);
    w.world.PlaceRecruits(0, {5, 6}, 1);
    TCountedRef<CSpell> sword(w.Card(CardId("Sword of Zana")));
    // The requirement is wrapped in TCheckState and so depends on the card's state, which is why
    // the card is put in hand before being asked.
    sword->SetState(kSpellInHand);
    EXPECT_LT(sword->CheckRequirementOn(w.world.Square(5, 5)), kWalkNeutral);
    EXPECT_GE(sword->CheckRequirementOn(w.world.Square(5, 6)), kWalkNeutral);
}

// Each way of ending gets a fresh world, as the first would already have dispelled the spell. In
// both, the swordsman must fall back to the melee measured before the cast, so 2 is added and then
// fully removed.
TEST(HopeCards, ValiantStandStrengthensSwordsmenUntilTheBattleOrTheOwnerChanges) {
    enum EEnd { kBattleEnds, kOwnerChanges };
    for (const EEnd end : {kBattleEnds, kOwnerChanges}) {
        SCardWorld w;
        CTestStructure* town = w.world.BuildStructure(0, {5, 5}, kStructureTown);
        CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Swordsman(), Archer()});
        YDCreature* swordsman = g->GetFirstMinion();
        YDCreature* archer = swordsman->GetNext();
        const int melee = swordsman->GetMeleeDamage();
        const int archerMelee = archer->GetMeleeDamage();
        // Held by reference so that its state can be read after it has ended.
        TCountedRef<CSpell> stand(w.OnSquare(CardId("Valiant Stand"), {5, 5}));
        ASSERT_TRUE(stand);
        EXPECT_EQ(swordsman->GetMeleeDamage(), melee + 2);
        EXPECT_EQ(archer->GetMeleeDamage(), archerMelee);
        if (end == kBattleEnds)
            w.world.Square(5, 5)->RaiseEvent(ON_END_COMBAT);
        else
            town->SetOwner(w.world.Blue(), false);
        EXPECT_TRUE(stand->IsDispelled()) << end;
        EXPECT_EQ(swordsman->GetMeleeDamage(), melee);
    }
}

} // namespace
