// The despair cards of the card set Heliad on the test world: one scenario per card, then the blight's
// whole table, the dissolution's one dearer turn on one client, the frost's timeline, the dragon in combat,
// the atrophy of wounds, the backlash count, the towns' lost mana, the paranoid recruits and the shadow
// friend's dispel.
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/recruits.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/spells/_support/revhelper.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "kestrane/testing/test_spells.h"
#include "orbhold/scost/spell_cost.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"
#include "orbhold/selements/walk.h"

namespace {

// The tests look up the HCancelAttacks helper on a minion by this id.
constexpr int kCancelAttacksId = 4261;

// Casts with a null target and number 0, since these cards act on the world as a whole. Player 0
// is the caster unless a test names another.
CSpell* CastDespairOnWorld(SCardWorld& w, int id, int player = 0) {
    return CastSpell(w.Card(id, player), nullptr, 0);
}

// Returns void because ASSERT_TRUE needs it. A failure leaves this helper but not the calling
// test, which runs on. The terrain is set in the neutral player's name, so a later check that blue
// controls the terrain cannot be met by this preparation.
void SetTerrainAt(SCardWorld& w, CPoint cell, int kind) {
    ASSERT_TRUE(SetSquareTerrain(w.world.Square(cell), kind, w.world.Neutral(), 0, false));
}

// Reads the current maxima, one entry per minion of the group. Wounds alone don't change the
// result: a minion of ten with three wounds still gives 10 until a spell lowers its maximum.
std::vector<int> MaxHitPoints(CGroup* g) {
    std::vector<int> out;
    for (YDCreature* m : SCardWorld::Minions(g))
        out.push_back(m->GetMaxHitPoints());
    return out;
}

// Walks the square's spells and answers for the first one that carries a terrain, so spells
// without terrain are passed over. Null means that no spell on the square sets a terrain.
CPlayer* TerrainController(CSquare* square) {
    for (CSpellNode* node = square->GetFirstSpellNode(true); node; node = node->GetNext(true, true))
        if (node->GetSpell()->GetTerrain() != kTerrainNone)
            return node->GetSpell()->GetController();
    return nullptr;
}

// Each row holds a card name, a lambda that prepares the board and casts, and a lambda that checks
// the outcome. The two lambdas share nothing but the world and the cast spell, so the checks fetch
// their groups again through the square.
TEST(HelDespairCards, EachCardTakesEffect) {
    const SCardScenario scenarios[] = {
        {"Atrophy",
         [](SCardWorld& w, int id) {
             CGroup* g = w.world.PlaceGroup(1, {5, 5}, {Monster(1, 10)});
             // The wounds must be there before the turn starts, as Atrophy converts what it finds
             // then. Kind 12 goes past the armour, so all three points arrive.
             g->GetFirstMinion()->Ding(nullptr, nullptr, 3, 12);
             return w.OnGroup(id, g);
         },
         [](SCardWorld& w, CSpell*) {
             // Atrophy does nothing on being cast; its work is in OnPeriod. One turn start takes
             // the three wounds off the maximum: 10 - 3 = 7.
             StartTurnOnWorld(w);
             EXPECT_EQ(MaxHitPoints(w.world.Square(5, 5)->GetGroup()), (std::vector<int>{7}));
         }},
        {"Backlash",
         [](SCardWorld& w, int id) {
             return w.OnMinion(id, w.world.PlaceGroup(1, {5, 5}, {Swordsman()})->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell*) {
             // With no alteration card on the swordsman the count is 0, and 0 + 1 leaves one
             // wound. Backlash is a manifestation and so would not count itself.
             EXPECT_EQ(SCardWorld::Wounds(w.world.Square(5, 5)->GetGroup()), (std::vector<int>{1}));
         }},
        {"Blight", CastOnSquareAt(5, 5),
         [](SCardWorld& w, CSpell*) {
             // No terrain was set here beforehand, and the untouched square withers as plains do,
             // to barren land.
             EXPECT_EQ(w.world.Square(5, 5)->GetTerrainOverride(), kTerrainBarren);
         }},
        {"Corrosion", [](SCardWorld& w, int id) { return CastDespairOnWorld(w, id); },
         [](SCardWorld&, CSpell* card) {
             EXPECT_FALSE(card->IsDispelled());
             // No turn has started since the cast, so the full duration is still left.
             EXPECT_EQ(card->GetRemainingTurns(), 4);
         }},
        {"Dissolution", [](SCardWorld& w, int id) { return CastDespairOnWorld(w, id); },
         [](SCardWorld&, CSpell* card) { EXPECT_FALSE(card->IsDispelled()); }},
        // One flying dragon of thirteen hit points with its helper.
        {"Frost Dragon", CastOnSquareAt(5, 5),
         [](SCardWorld& w, CSpell*) {
             YDCreature* dragon = LoneMinionAt(w, 5, 5);
             // Ends this lambda on null, before the pointer is used below.
             ASSERT_NE(dragon, nullptr);
             EXPECT_EQ(dragon->GetBaseArt(), CardId("Frost Dragon"));
             EXPECT_EQ(dragon->GetMaxHitPoints(), 13);
             // The flight and the combat effects sit in this helper and not in the summoning card,
             // so the dragon must carry it, and exactly once.
             EXPECT_EQ(SCardWorld::SpellsOf(dragon, HelperId("Frost Dragon")), 1);
             EXPECT_TRUE(Flies(dragon));
         }},
        {"Frostbite",
         [](SCardWorld& w, int id) {
             return w.OnGroup(id, w.world.PlaceGroup(1, {5, 5}, {Monster(1, 10), Monster(1, 10)}));
         },
         [](SCardWorld& w, CSpell*) {
             EXPECT_EQ(MaxHitPoints(w.world.Square(5, 5)->GetGroup()), (std::vector<int>{7, 7}));
         }},
        {"Immateriality",
         [](SCardWorld& w, int id) {
             w.world.PlaceRecruits(1, {5, 5}, 1);
             return CastDespairOnWorld(w, id);
         },
         [](SCardWorld& w, CSpell*) {
             // The recruit carries no spell of its own for this; the walk comes from the spell on
             // the world.
             EXPECT_TRUE(Flies(w.world.Square(5, 5)->GetGroup()->GetFirstMinion()));
         }},
        {"Paranoia",
         [](SCardWorld& w, int id) {
             w.world.PlaceRecruits(1, {5, 5}, 1);
             return CastDespairOnWorld(w, id);
         },
         [](SCardWorld& w, CSpell*) {
             // Blue tries to add a recruit to blue's own group. The null result shows the refusal,
             // and the size below shows that nobody slipped in.
             EXPECT_EQ(CreateRecruit(w.world.Game(), w.world.Blue(), w.world.Square(5, 5), 1, 4, nullptr, -1),
                       nullptr);
             EXPECT_EQ(w.world.Square(5, 5)->GetGroup()->GetSize(), 1);
         }},
        {"Shadow Friend",
         [](SCardWorld& w, int id) {
             return w.OnMinion(id, w.world.PlaceRecruits(1, {5, 5}, 2)->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell*) {
             EXPECT_EQ(w.world.Square(5, 5)->GetGroup()->GetFirstMinion()->GetHouse(), kHouseDespairBit);
         }},
    };
    PlayCardScenarios(scenarios);
}

TEST(HelDespairCards, BlightFollowsItsTableAndLeavesTheRest) {
    // Keys are the terrain before the cast, values the terrain after it. One cast moves one step:
    // forest stops at plains and does not run on to barren land. Rows with equal sides are
    // terrains missing from the card's map.
    const std::map<int, int> changes = {{kTerrainNone, kTerrainBarren},   {kTerrainPlains, kTerrainBarren},
                                        {kTerrainForest, kTerrainPlains}, {kTerrainBarren, kTerrainDesert},
                                        {kTerrainDesert, kTerrainLava},   {kTerrainMountain, kTerrainVolcano},
                                        {kTerrainWater, kTerrainWater},   {kTerrainVolcano, kTerrainVolcano},
                                        {kTerrainVoid, kTerrainVoid},     {kTerrainSwamp, kTerrainSwamp},
                                        {kTerrainIce, kTerrainIce},       {kTerrainLava, kTerrainLava}};
    for (const auto& [from, to] : changes) {
        SCOPED_TRACE(from);
        // A fresh world for each row keeps the terrain of one row out of the next.
        SCardWorld w;
        // kTerrainNone stands for a square without an override, so nothing is set for that row.
        if (from != kTerrainNone)
            SetTerrainAt(w, {4, 4}, from);
        CSpell* blight = w.OnSquare(CardId("Blight"), {4, 4}, 1);
        EXPECT_EQ(w.world.Square(4, 4)->GetTerrainOverride(), to);
        // Where the terrain stays as it was, the result of the cast is left open; the check above
        // is enough.
        if (from != to) {
            ASSERT_NE(blight, nullptr);
            EXPECT_EQ(TerrainController(w.world.Square(4, 4)), w.world.Blue()) << "the caster's terrain";
        }
    }
}

// Red casts it in turn 5: on the blue client blue's spells cost one more of each house kind during turn 6
// only; on the red client no cost changes. Both clients keep the spell equally long.
TEST(HelDespairCards, DissolutionRaisesTheOpponentsCostsOnItsClientForTheNextTurn) {
    struct SCase {
        const char* name;
        bool localIsRed;
        int firstDuringNextTurn;
        // Blue's card costs 2 and 0. The surcharge adds one to each kind, even to the one that was
        // free, which gives 3 and 1.
        int secondDuringNextTurn;
    } cases[] = {{"the opponent's client", false, 3, 1}, {"the caster's client", true, 2, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SGameSpellsScope spells;
        CTestWorld world(c.localIsRed);
        // The surcharge falls on the two mana kinds of the opponent's house, so blue's house must
        // match the house the card's cost is set for.
        world.Blue()->SetHouse(kHouseMind);
        TCountedRef<CSpell> blueCard(new CTestSquareSpell(world.Blue(), 4980, nullptr));
        CSpellCost cost;
        cost.SetForHouse(kHouseMind, 2, 0, 0);
        blueCard->SetCost(cost);
        blueCard->SetState(kSpellInHand);
        // Asks the card anew at each call, so a surcharge shows while it lasts and is gone
        // afterwards.
        const auto costs = [&] {
            const CSpellCost now = blueCard->GetCurrentCost();
            return std::vector<int>{now.GetCost(kHouseFirstMana), now.GetCost(kHouseSecondMana)};
        };
        world.Kernel().SetTurn(5);
        // The counted reference keeps the spell readable after it has ended, for the last
        // IsDispelled check.
        TCountedRef<CSpell> dissolution(
            CastSpell(CreateSpellById(CardId("Dissolution"), world.Red()), nullptr, 0));
        ASSERT_TRUE(dissolution);
        EXPECT_EQ(costs(), (std::vector<int>{2, 0}));
        // This is the pre-move phase of the casting turn. The spell must outlive it, although the
        // same event ends it one turn later.
        for (int i = 0; i < 3; ++i)
            world.Player(i)->RaiseEvent(ON_PRE_MOVE_PHASE);
        EXPECT_FALSE(dissolution->IsDispelled());
        // The turn number moves on before the commence event, so the spell meets that event in
        // turn 6.
        world.Kernel().SetTurn(6);
        for (int i = 0; i < 3; ++i)
            world.Player(i)->RaiseEvent(ON_COMMENCE_PHASE);
        EXPECT_EQ(costs(), (std::vector<int>{c.firstDuringNextTurn, c.secondDuringNextTurn}));
        for (int i = 0; i < 3; ++i)
            world.Player(i)->RaiseEvent(ON_PRE_MOVE_PHASE);
        EXPECT_TRUE(dissolution->IsDispelled());
        EXPECT_EQ(costs(), (std::vector<int>{2, 0}));
    }
}

// Three less at once, then two, then one; gone at the third turn start.
TEST(HelDespairCards, FrostbiteThawsByOneEachTurn) {
    SCardWorld w;
    CGroup* g = w.world.PlaceGroup(1, {5, 5}, {Monster(1, 10), Monster(1, 10)});
    TCountedRef<CSpell> frost(w.OnGroup(CardId("Frostbite"), g));
    ASSERT_TRUE(frost);
    EXPECT_EQ(MaxHitPoints(g), (std::vector<int>{7, 7}));
    // The current hit points fall too, which is the work of the blow of nothing in Activate.
    EXPECT_EQ(g->GetFirstMinion()->GetHitPoints(), 7) << "the lowered maximum holds at once";
    StartTurnOnWorld(w);
    // Two turns remain, so the loss becomes two. SetLoss varies by the difference from the present
    // state: -2 - (-3) = +1, and 7 rises to 8.
    EXPECT_EQ(MaxHitPoints(g), (std::vector<int>{8, 8}));
    StartTurnOnWorld(w);
    EXPECT_EQ(MaxHitPoints(g), (std::vector<int>{9, 9}));
    EXPECT_EQ(SCardWorld::Carriers(g, CardId("Frostbite")), 2);
    StartTurnOnWorld(w);
    // The spell ends here, and the last point of loss goes with it.
    EXPECT_EQ(MaxHitPoints(g), (std::vector<int>{10, 10}));
    EXPECT_EQ(SCardWorld::Carriers(g, CardId("Frostbite")), 0);
}

// The dragon's enemy gets Frostbite on its whole group at the start of combat, and one more token per blow.
TEST(HelDespairCards, FrostDragonFreezesItsEnemyAndCountsItsBlows) {
    SCardWorld w;
    ASSERT_NE(w.OnSquare(CardId("Frost Dragon"), {5, 5}), nullptr);
    CGroup* dragons = w.world.Square(5, 5)->GetGroup();
    // Forty hit points leave the minions well alive under the three that Frostbite takes.
    CGroup* enemy = w.world.PlaceGroup(1, {5, 6}, {Monster(1, 40), Monster(1, 40), Monster(1, 40)});
    SCardWorld::BeginCombat(dragons, enemy);
    EXPECT_EQ(SCardWorld::Carriers(enemy, CardId("Frostbite")), 3);
    YDCreature* dragon = dragons->GetFirstMinion();
    YDCreature* victim = enemy->GetFirstMinion();
    // Raising the event by hand runs the dragon's damage hook without playing a fight.
    dragon->RaiseEventWithMinionNumber(ON_DEAL_DAMAGE, victim, 3);
    ASSERT_NE(victim->FindSpell(kCancelAttacksId), nullptr);
    EXPECT_EQ(SCardWorld::SpellsOf(victim, kCancelAttacksId), 1);
    auto* token = dynamic_cast<HCancelAttacks*>(victim->FindSpell(kCancelAttacksId));
    ASSERT_NE(token, nullptr);
    // The test compares with this first value, so it doesn't depend on where the count starts.
    const int first = token->GetCount();
    dragon->RaiseEventWithMinionNumber(ON_DEAL_DAMAGE, victim, 3);
    // A second blow raises the count of the token already there and adds no second helper.
    EXPECT_EQ(SCardWorld::SpellsOf(victim, kCancelAttacksId), 1);
    EXPECT_EQ(token->GetCount(), first + 1);
    SCardWorld::EndCombat(dragons, enemy);
}

// Ten maximum and seven left: seven after the next turn start; two more wounds: five after the following.
TEST(HelDespairCards, AtrophyTurnsWoundsIntoLostMaximum) {
    SCardWorld w;
    CGroup* g = w.world.PlaceGroup(1, {5, 5}, {Monster(1, 10)});
    YDCreature* m = g->GetFirstMinion();
    m->Ding(nullptr, nullptr, 3, 12);
    ASSERT_NE(w.OnGroup(CardId("Atrophy"), g), nullptr);
    EXPECT_EQ(m->GetMaxHitPoints(), 10);
    StartTurnOnWorld(w);
    EXPECT_EQ(m->GetMaxHitPoints(), 7);
    m->Ding(nullptr, nullptr, 2, 12);
    StartTurnOnWorld(w);
    // The second turn takes just the two new wounds: 7 - 2 = 5. Had the first three still counted
    // as wounds, five would have gone and two remained.
    EXPECT_EQ(m->GetMaxHitPoints(), 5);
}

// Two alteration cards and an alteration helper that stands for no card: three damage.
TEST(HelDespairCards, BacklashCountsTheAlterationCards) {
    SCardWorld w;
    SMinionSpec sturdy = Swordsman();
    // Leaves room for three damage, so that the wounds can be read from a living minion.
    sturdy.stats.m_maxHitPoints = 10;
    YDCreature* m = w.world.PlaceGroup(1, {5, 5}, {sturdy})->GetFirstMinion();
    for (int id : {4981, 4982, 4983}) {
        auto* spell = new CTestMinionSpell(w.world.Blue(), id, nullptr);
        // 4983 is the one without a card, and Backlash's HasCard test passes it over: two counted,
        // plus one, makes three.
        spell->SetHasCard(id != 4983);
        ASSERT_NE(CastSpellOnMinion(spell, m, nullptr, 0), nullptr);
    }
    ASSERT_NE(w.OnMinion(CardId("Backlash"), m), nullptr);
    EXPECT_EQ(m->GetMaxHitPoints() - m->GetHitPoints(), 3);
}

// Both buildings are blue's and are built with the same production, so the kind of structure alone
// explains the different results. The caster is red, which shows that the spell reaches the other
// player's towns.
TEST(HelDespairCards, CorrosionStopsTownsButNotKeeps) {
    SCardWorld w;
    CTestStructure* town = w.world.BuildStructure(1, {3, 3}, kStructureTown, 2);
    CTestStructure* keep = w.world.BuildStructure(1, {8, 8}, kStructureKeep, 2);
    ASSERT_NE(CastDespairOnWorld(w, CardId("Corrosion")), nullptr);
    EXPECT_EQ(town->GetManaProduction(kManaOrder), 0);
    EXPECT_EQ(keep->GetManaProduction(kManaOrder), 2);
}

// No recruit joins a group for three turns.
TEST(HelDespairCards, ParanoiaRefusesJoiningForThreeTurns) {
    SCardWorld w;
    CGroup* g = w.world.PlaceRecruits(1, {5, 5}, 1);
    TCountedRef<CSpell> paranoia(CastDespairOnWorld(w, CardId("Paranoia")));
    ASSERT_TRUE(paranoia);
    // The three turns run down to two and then one here, and joining is still refused at both.
    for (int turn = 0; turn < 2; ++turn) {
        StartTurnOnWorld(w);
        EXPECT_EQ(CreateRecruit(w.world.Game(), w.world.Blue(), w.world.Square(5, 5), 1, 4, nullptr, -1),
                  nullptr);
    }
    StartTurnOnWorld(w);
    EXPECT_TRUE(paranoia->IsDispelled());
    // The same call that failed above now succeeds, so the refusal came from the spell and not
    // from the square or the group.
    EXPECT_NE(CreateRecruit(w.world.Game(), w.world.Blue(), w.world.Square(5, 5), 1, 4, nullptr, -1),
              nullptr);
    EXPECT_EQ(g->GetSize(), 2);
}

// The group's two infectious cards and the recruit's own card go; a helper without a card stays; the recruit
// serves Despair for good.
TEST(HelDespairCards, ShadowFriendDispelsTheCardEnchantments) {
    SCardWorld w;
    CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 2);
    YDCreature* friendly = g->GetFirstMinion();
    ASSERT_NE(w.OnGroup(CardId("Soul Jar"), g), nullptr);
    ASSERT_NE(w.OnGroup(CardId("Bone Chariot"), g), nullptr);
    auto* own = new CTestMinionSpell(w.world.Red(), 4984, nullptr);
    own->SetHasCard(true);
    ASSERT_NE(CastSpellOnMinion(own, friendly, nullptr, 0), nullptr);
    auto* helper = new CTestMinionSpell(w.world.Red(), 4985, nullptr);
    helper->SetHasCard(false);
    ASSERT_NE(CastSpellOnMinion(helper, friendly, nullptr, 0), nullptr);
    // Blue casts on red's recruit. The reference is held because the spell is dispelled by hand at
    // the end.
    TCountedRef<CSpell> shadow(w.OnMinion(CardId("Shadow Friend"), friendly, 1));
    ASSERT_TRUE(shadow);
    // Carriers looks at the whole group: the infectious cards must leave the second recruit as
    // well, though the spell was aimed at the first.
    EXPECT_EQ(SCardWorld::Carriers(g, CardId("Soul Jar")), 0);
    EXPECT_EQ(SCardWorld::Carriers(g, CardId("Bone Chariot")), 0);
    EXPECT_EQ(friendly->FindSpell(4984), nullptr);
    EXPECT_NE(friendly->FindSpell(4985), nullptr);
    EXPECT_EQ(friendly->GetHouse(), kHouseDespairBit);
    // Ending the spell must not give the old house back; the change of nation does not hang on the
    // spell's life.
    shadow->Dispel();
    EXPECT_EQ(friendly->GetHouse(), kHouseDespairBit);
}

} // namespace
