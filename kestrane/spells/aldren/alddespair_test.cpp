// The despair cards on the test world: one scenario each, with the edges that can go wrong.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/orders.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruits.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/squares_facade.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/testing/combat_test_support.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/board.h"

namespace {

// The minion alterations: the stat they change on a swordsman, and whether a bowman is refused.
TEST(DespairCards, MinionAlterations) {
    using Getter = int (YDCreature::*)();
    // The stat is held as a pointer to a getter, so one loop can check melee damage for two cards
    // and the level for the third.
    struct SCase {
        int id;
        Getter stat;
        int delta;
        bool refusesBowman;
    };
    // The ids are Pantogar's Curse, Vicious Strength and Stupefy. Only the first two check the
    // target's attacks, which is why Stupefy alone accepts the bowman.
    for (const SCase& c :
         {SCase{297, &YDCreature::GetMeleeDamage, -1, true}, SCase{82, &YDCreature::GetMeleeDamage, 1, true},
          SCase{100, &YDCreature::GetLevel, -1, false}}) {
        // A fresh world for each case, so that one card's change is not carried into the next
        // reading.
        SCardWorld w;
        CGroup* g = w.world.PlaceGroup(1, {5, 5}, {Monster(3, 10), Swordsman()});
        YDCreature* fighter = g->GetFirstMinion();
        YDCreature* bowman = fighter->GetNext();
        // Spell 4097 is what turns the second minion into the bowman of this test.
        GiveCombatSpell(bowman, 4097, nullptr, true);
        // Read before the cast, so the expectation is a difference and does not depend on the
        // minion's starting value.
        const int before = (fighter->*c.stat)();
        ASSERT_NE(w.OnMinion(c.id, fighter), nullptr) << c.id;
        EXPECT_EQ((fighter->*c.stat)(), before + c.delta) << c.id;
        // A refused cast comes back as null, so this compares the refusal itself with the expected
        // one.
        EXPECT_EQ(w.OnMinion(c.id, bowman) == nullptr, c.refusesBowman) << c.id;
    }
}

TEST(DespairCards, AlbatrossHurtsTheHostsGroupMatesEachTurn) {
    // Size 1 covers a host with no mates, where nobody may be hurt; size 4 shows that the damage
    // reaches all the others.
    for (const int size : {1, 4}) {
        SCardWorld w;
        CGroup* g = w.world.PlaceRecruits(1, {5, 5}, size);
        CGroup* enemy = w.world.PlaceRecruits(0, {5, 6}, 1);
        // The two groups are set against each other so that the check on the enemy's wounds means
        // something: damage that followed the fight would show up there.
        g->SetEnemy(enemy);
        enemy->SetEnemy(g);
        ASSERT_NE(w.OnMinion(CardId("Albatross"), g->GetFirstMinion()), nullptr);
        // Drops what the cast itself recorded, so the count at the end covers the turn alone.
        w.world.Presenter().ClearCalls();
        g->GetFirstMinion()->RaiseEvent(ON_COMMENCE_PHASE);
        // One wound for everybody, then none for the host in first place: {0} for size 1 and {0,
        // 1, 1, 1} for size 4.
        std::vector<int> expected(static_cast<size_t>(size), 1);
        expected[0] = 0;
        EXPECT_EQ(SCardWorld::Wounds(g), expected);
        EXPECT_EQ(SCardWorld::Wounds(enemy), std::vector<int>{0});
        EXPECT_EQ(w.world.Presenter().Count("ShowSpellCard"), 0);
    }
}

TEST(DespairCards, TheBansheeKillsOneEnemyAsTheCombatBegins) {
    SCardWorld w;
    ASSERT_NE(w.OnSquare(CardId("Banshee"), {5, 5}), nullptr);
    CGroup* banshee = w.world.Square(5, 5)->GetGroup();
    ASSERT_NE(banshee, nullptr);
    // The scream comes from the helper, so it has to be on the monster before the combat event is
    // raised.
    ASSERT_NE(banshee->GetFirstMinion()->FindSpell(HelperId("Banshee's Wail")), nullptr);
    // A single enemy leaves the random pick no choice, and 30 hit points against the Banshee's
    // melee of 4 show that this is a kill and not a blow.
    CGroup* enemy = w.world.PlaceGroup(1, {5, 6}, {Monster(4, 30)});
    YDCreature* victim = enemy->GetFirstMinion();
    banshee->SetEnemy(enemy);
    enemy->SetEnemy(banshee);
    // Cleared so that the list below holds only sounds played by the combat event.
    w.world.Presenter().ClearCalls();
    banshee->RaiseEvent(ON_BEGIN_COMBAT);
    EXPECT_TRUE(victim->IsDead());
    EXPECT_EQ(w.world.Presenter().ValuesOf("PlayGameSound"), std::vector<std::vector<int>>{{22}});
}

TEST(DespairCards, ChangelingsMarkEveryRecruitMadeOnTheStructureAfterwards) {
    SCardWorld w;
    w.world.BuildStructure(0, {5, 5}, kStructureTown);
    // Made before the card is cast. All three recruits are created with the same arguments, so
    // their stats can be compared directly.
    YDCreature* before =
        CreateRecruit(w.world.Game(), w.world.Red(), w.world.Square(5, 5), 1, 4, nullptr, -1);
    ASSERT_NE(w.OnSquare(CardId("Changelings"), {5, 5}, 1), nullptr);
    YDCreature* after = CreateRecruit(w.world.Game(), w.world.Red(), w.world.Square(5, 5), 1, 4, nullptr, -1);
    YDCreature* elsewhere =
        CreateRecruit(w.world.Game(), w.world.Red(), w.world.Square(8, 8), 1, 4, nullptr, -1);
    // Checked together here because the lines below dereference all three.
    ASSERT_TRUE(before && after && elsewhere);
    EXPECT_EQ(before->FindSpell(HelperId("Changeling")), nullptr);
    EXPECT_EQ(elsewhere->FindSpell(HelperId("Changeling")), nullptr);
    ASSERT_NE(after->FindSpell(HelperId("Changeling")), nullptr);
    // The unmarked recruit serves as the measure: the helper takes 1 from melee damage and 3 from
    // maximum hit points.
    EXPECT_EQ(after->GetMeleeDamage(), before->GetMeleeDamage() - 1);
    EXPECT_EQ(after->GetMaxHitPoints(), before->GetMaxHitPoints() - 3);
}

TEST(DespairCards, DisorientStepsOnceAndNeverOntoThePlannedSquare) {
    for (int seed = 0; seed < 4; ++seed) {
        SCardWorld w;
        // Throws away 0 to 3 rolls, so the card's random step starts from a different point of the
        // sequence in each round.
        for (int i = 0; i < seed; ++i)
            w.world.Game().Random().Roll(7);
        CGroup* g = w.world.PlaceRecruits(1, {5, 5}, 3);
        CSquare* planned = w.world.Square(6, 5);
        // The plan has to be accepted first; without a planned square the last check would prove
        // nothing.
        ASSERT_GE(g->GetGroupMove()->SetToSquare(planned), 0);
        // The reference keeps the card readable after the cast, whatever the cast did with it.
        TCountedRef<CSpell> card(w.OnGroup(CardId("Disorient"), g));
        ASSERT_NE(card.Get(), nullptr);
        // The card is built on a helper with id 4271, so its own id and name are worth checking.
        EXPECT_EQ(card->GetId(), 55);
        EXPECT_EQ(card->GetName(), "Disorient");
        EXPECT_EQ(w.world.Blue()->GetOrders().CountMoves(), 1);
        // Holds for both outcomes: another neighbour was picked, or the planned square was picked
        // and replaced by the starting one.
        EXPECT_NE(g->GetGroupMove()->GetToSquare(), planned);
    }
}

TEST(DespairCards, FearStopsTheGroupForTwoTurns) {
    SCardWorld w;
    CGroup* g = w.world.PlaceRecruits(1, {5, 5}, 2);
    ASSERT_GE(g->GetGroupMove()->SetToSquare(w.world.Square(6, 5)), 0);
    ASSERT_NE(w.OnGroup(CardId("Fear"), g), nullptr);
    EXPECT_EQ(SCardWorld::Carriers(g, CardId("Fear")), 2);
    // The move to (6,5) was planned before the cast, so Fear has to undo it as well as stop new
    // ones.
    EXPECT_EQ(g->GetGroupMove()->GetToSquare(), w.world.Square(5, 5));
    // Any answer below neutral counts as a refusal here.
    EXPECT_LT(g->RaiseEventWithGroupSquare(ON_PLAN_MOVE, g, w.world.Square(6, 5)), kWalkNeutral);
    // Each minion carries its own copy with its own count, so the event goes to every one of them
    // in each turn.
    for (int turn = 0; turn < 2; ++turn)
        for (YDCreature* m = g->GetFirstMinion(); m; m = m->GetNext())
            m->RaiseEvent(ON_COMMENCE_PHASE);
    EXPECT_EQ(SCardWorld::Carriers(g, CardId("Fear")), 0);
    EXPECT_EQ(g->RaiseEventWithGroupSquare(ON_PLAN_MOVE, g, w.world.Square(6, 5)), kWalkNeutral);
}

TEST(DespairCards, ForsakenKeepsTheGroupOutOfStructuresForThreeTurns) {
    SCardWorld w;
    w.world.BuildStructure(0, {6, 5}, kStructureTown);
    CGroup* g = w.world.PlaceRecruits(1, {5, 5}, 1);
    YDCreature* m = g->GetFirstMinion();
    ASSERT_NE(w.OnMinion(CardId("Forsaken"), m), nullptr);
    // The town stands on (6,5) and is refused; (4,5) is open ground and stays allowed.
    EXPECT_EQ(g->RaiseEventWithGroupSquare(ON_PLAN_MOVE, g, w.world.Square(6, 5)), kWalkRefuse);
    EXPECT_EQ(g->RaiseEventWithGroupSquare(ON_PLAN_MOVE, g, w.world.Square(4, 5)), kWalkNeutral);
    // One minion carries the spell, so three events on it use up the three turns.
    for (int turn = 0; turn < 3; ++turn)
        m->RaiseEvent(ON_COMMENCE_PHASE);
    EXPECT_EQ(m->FindSpell(CardId("Forsaken")), nullptr);
    EXPECT_EQ(g->RaiseEventWithGroupSquare(ON_PLAN_MOVE, g, w.world.Square(6, 5)), kWalkNeutral);
}

TEST(DespairCards, HarrowingCryLowersEveryMinionOnceForGood) {
    SCardWorld w;
    CGroup* g = w.world.PlaceGroup(1, {5, 5}, {Monster(3, 10), Monster(3, 10), Monster(3, 10)});
    ASSERT_NE(w.OnGroup(CardId("Harrowing Cry"), g), nullptr);
    // 4111 is the level helper the card hands out; one for each of the three minions.
    EXPECT_EQ(SCardWorld::Carriers(g, 4111), 3);
    for (YDCreature* m = g->GetFirstMinion(); m; m = m->GetNext())
        EXPECT_EQ(m->GetLevel(), 2);
    // Joins after the cast and keeps level 3, which shows that the effect sits on the minions and
    // not on the group.
    YDCreature* late = w.world.AddMinion(g, Monster(3, 10));
    EXPECT_EQ(late->GetLevel(), 3);
}

TEST(DespairCards, InsurrectionEmptiesTheTrainingPaneUntilAGroupEnters) {
    SCardWorld w;
    CTestStructure* keep = w.world.BuildStructure(0, {5, 5}, kStructureKeep);
    keep->AddNovices(2, 0, false);
    ASSERT_EQ(keep->GetNoviceCount(), 2);
    // The reference keeps the card alive past its dispelling, so that IsDispelled can still be
    // asked further down.
    TCountedRef<CSpell> card(w.OnSquare(CardId("Insurrection"), {5, 5}, 1));
    ASSERT_NE(card.Get(), nullptr);
    EXPECT_EQ(keep->GetNoviceCount(), 0);
    // Novices added while the card lasts are cancelled too, not just those present at the cast.
    keep->AddNovices(1, 0, false);
    EXPECT_EQ(keep->GetNoviceCount(), 0);
    CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 1);
    // The entry is raised by hand on the structure's square; this is the event that ends the card.
    w.world.Square(5, 5)->RaiseEventWithGroupSquare(ON_ENTER, g, w.world.Square(5, 5));
    EXPECT_TRUE(card->IsDispelled());
    keep->AddNovices(1, 0, false);
    EXPECT_EQ(keep->GetNoviceCount(), 1);
}

TEST(DespairCards, SummonedTerrors) {
    // 40 is Revenants and 60 is Trolls, both created as groups of three.
    for (const int id : {40, 60}) {
        SCardWorld w;
        ASSERT_NE(w.OnSquare(id, {5, 5}), nullptr) << id;
        CGroup* g = w.world.Square(5, 5)->GetGroup();
        ASSERT_NE(g, nullptr) << id;
        EXPECT_EQ(g->GetSize(), 3) << id;
    }
}

TEST(DespairCards, SpectresCurseWoundsItsMinionEachTurn) {
    SCardWorld w;
    YDCreature* m = w.world.PlaceGroup(1, {5, 5}, {Monster(3, 10)})->GetFirstMinion();
    ASSERT_NE(w.OnMinion(CardId("Spectre's Curse"), m), nullptr);
    // Counts from 1 so that the turn number equals the total loss: 9, 8, then 7 hit points.
    for (int turn = 1; turn <= 3; ++turn) {
        m->RaiseEvent(ON_COMMENCE_PHASE);
        EXPECT_EQ(m->GetHitPoints(), 10 - turn);
    }
}

TEST(DespairCards, TheWhippingBoyTakesTheBlowsOfHisGroupMates) {
    SCardWorld w;
    CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Monster(2, 10), Monster(2, 10), Monster(2, 10)});
    YDCreature* boy = g->GetFirstMinion();
    YDCreature* mate = boy->GetNext();
    // Starts below the maximum so that the two gains can be told apart: 6 becomes 10 while the
    // maximum goes from 10 to 14.
    boy->SetHitPoints(6);
    TCountedRef<CSpell> card(w.OnMinion(CardId("Whipping Boy"), boy));
    ASSERT_NE(card.Get(), nullptr);
    EXPECT_EQ(boy->GetMaxHitPoints(), 14);
    EXPECT_EQ(boy->GetHitPoints(), 10);
    EXPECT_EQ(SCardWorld::Carriers(g, HelperId("Whipping Boy's Lash")), 3);

    // The last two fields are the hit points that the boy and his mate should lose to a blow of 2.
    struct SCase {
        YDCreature* hit;
        int flags;
        int boyLoss;
        int mateLoss;
    };
    // The cases run on the same group. The boy goes from 10 to 8, 6, 6 and 4 and the mate drops
    // once, from 10 to 8, so neither dies before the last part. Flags 1 and 2 are redirected, 12
    // is not, and a blow at the boy himself costs him 2 and no more.
    for (const SCase& c :
         {SCase{mate, 1, 2, 0}, SCase{mate, 2, 2, 0}, SCase{mate, 12, 0, 2}, SCase{boy, 1, 2, 0}}) {
        const int boyBefore = boy->GetHitPoints();
        const int mateBefore = mate->GetHitPoints();
        c.hit->Ding(nullptr, nullptr, 2, c.flags);
        EXPECT_EQ(boyBefore - boy->GetHitPoints(), c.boyLoss) << c.flags;
        EXPECT_EQ(mateBefore - mate->GetHitPoints(), c.mateLoss) << c.flags;
    }
    // The boy's death takes every helper with it, from inside the redirected blow.
    boy->SetHitPoints(1);
    // The blow of 3 is aimed at the mate, but the boy has 1 hit point left and dies of it.
    mate->Ding(nullptr, nullptr, 3, 1);
    EXPECT_TRUE(boy->IsDead());
    EXPECT_EQ(SCardWorld::Carriers(g, HelperId("Whipping Boy's Lash")), 0);
}

} // namespace

namespace {

// Only on a player's keep, town or colony, either player's; never on the neutral one's town or an empty
// square.
TEST(DespairCards, BleakIsleWantsAPlayersKeepOrTown) {
    struct SCase {
        int owner; // -1: no structure
        int kind;
        bool allowed;
    };
    // Owner 2 is the neutral player. Owner 1 is allowed as well as owner 0, so the card does not
    // ask whose side the structure is on.
    for (const SCase& c :
         {SCase{0, kStructureTown, true}, SCase{1, kStructureTown, true}, SCase{1, kStructureColony, true},
          SCase{0, kStructureKeep, true}, SCase{2, kStructureTown, false}, SCase{-1, 0, false}}) {
        SCardWorld w;
        if (c.owner >= 0)
            w.world.BuildStructure(c.owner, {5, 5}, c.kind);
        TCountedRef<CSpell> card(w.Card(CardId("Bleak Isle")));
        // The requirement is asked for directly, without a cast, so the test gives the card its
        // game itself.
        card->SetGame(&w.world.Game());
        EXPECT_EQ(card->CheckRequirementOn(w.world.Square(5, 5)) == 5, c.allowed) << c.owner << " " << c.kind;
        // Checked in every case, since the helper id does not depend on the target being allowed.
        EXPECT_EQ(card->GetHelperId(), 4272);
    }
}

// The group on the structure swims, the squares beside it become Water, and recruits made there later swim
// at a level less.
TEST(DespairCards, BleakIsleFloodsAroundTheStructure) {
    SCardWorld w;
    w.world.BuildStructure(0, {5, 5}, kStructureTown);
    CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 2);
    // Stands on (5,6), one of the squares about to be flooded, and has no means to swim.
    CGroup* drowned = w.world.PlaceRecruits(1, {5, 6}, 1);
    YDCreature* before =
        CreateRecruit(w.world.Game(), w.world.Red(), w.world.Square(5, 5), 1, 4, nullptr, -1);
    ASSERT_NE(before, nullptr);
    TCountedRef<CSpell> first(w.OnSquare(CardId("Bleak Isle"), {5, 5}, 1));
    ASSERT_TRUE(first);
    for (YDCreature* m = g->GetFirstMinion(); m; m = m->GetNext()) {
        // Exactly one helper for each minion, not merely at least one.
        EXPECT_EQ(SCardWorld::SpellsOf(m, HelperId("Bleak Isle's Tide")), 1);
        EXPECT_TRUE(m->QueryFlag(2));
    }
    // Only the four squares that share an edge are flooded; the diagonal (4,4) and the structure's
    // own square are checked below as unchanged.
    for (CPoint cell : {CPoint(5, 4), CPoint(5, 6), CPoint(4, 5), CPoint(6, 5)})
        EXPECT_EQ(w.world.Square(cell)->GetTerrainOverride(), kTerrainWater) << cell.x << "," << cell.y;
    EXPECT_NE(w.world.Square(4, 4)->GetTerrainOverride(), kTerrainWater);
    EXPECT_NE(w.world.Square(5, 5)->GetTerrainOverride(), kTerrainWater);
    EXPECT_EQ(drowned->GetSize(), 0); // non-swimmers do not live on Water

    YDCreature* after = CreateRecruit(w.world.Game(), w.world.Red(), w.world.Square(5, 5), 1, 4, nullptr, -1);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(before->FindSpell(HelperId("Bleak Isle's Exile")), nullptr);
    ASSERT_NE(after->FindSpell(HelperId("Bleak Isle's Exile")), nullptr);
    EXPECT_TRUE(after->QueryFlag(2));
    // The floor of 0 covers a recruit who has no level to lose.
    EXPECT_EQ(after->GetLevel(), std::max(0, before->GetLevel() - 1));
}

// A group that swims by the tide already gets no second one, and the squares are paved all the same.
TEST(DespairCards, BleakIsleGivesNoSecondTide) {
    SCardWorld w;
    w.world.BuildStructure(1, {5, 5}, kStructureTown);
    CGroup* g = w.world.PlaceRecruits(1, {5, 5}, 2);
    // The helper is cast on its own first, so the group already swims when the card arrives.
    CSpell* tide = CreateHelperById(HelperId("Bleak Isle's Tide"), w.world.Blue());
    tide->SetGame(&w.world.Game());
    ASSERT_TRUE(CastSpellOnGroup(tide, g, nullptr, 0));
    // The cast has to succeed although the group needs no tide, because the paving and the
    // recruits' part still apply.
    ASSERT_TRUE(w.OnSquare(CardId("Bleak Isle"), {5, 5}, 0));
    for (YDCreature* m = g->GetFirstMinion(); m; m = m->GetNext())
        EXPECT_EQ(SCardWorld::SpellsOf(m, HelperId("Bleak Isle's Tide")), 1);
    EXPECT_EQ(w.world.Square(4, 5)->GetTerrainOverride(), kTerrainWater);
}

} // namespace
