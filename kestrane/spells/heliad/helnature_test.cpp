// The nature cards of the fourth set on the test world: one scenario each, with the edges that can go wrong.
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/structure_services.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"
#include "orbhold/selements/spell_types.h"

namespace {

// Id of the spell counted on a square that has been made barren. One such spell is expected per
// paving, so a second one shows the square was paved again although nothing changed to the eye.
constexpr int kBarrenHelper = 4156;

// Casts with no target and hands back what CastSpell returns, so a caller can tell a refused cast
// by nullptr.
CSpell* OnNatureWorld(SCardWorld& w, int id, int player = 0) {
    return CastSpell(w.Card(id, player), nullptr, 0);
}

// Does nothing on a square that is forest already, so a loop may call it again for the same cell.
// The ASSERT needs a void function and returns from this helper alone: a calling scenario runs on
// after a failure here.
void MakeForest(SCardWorld& w, CPoint cell) {
    if (w.world.Square(cell)->GetTerrainOverride() == kTerrainForest)
        return;
    ASSERT_TRUE(SetSquareTerrain(w.world.Square(cell), kTerrainForest, w.world.Neutral(), 0, true));
}

// Reads the terrain override. An unpaved square is expected to answer kTerrainPlains here, which
// the Icecaps scenario relies on before the ice appears.
int TerrainAt(SCardWorld& w, int x, int y) {
    return w.world.Square(x, y)->GetTerrainOverride();
}

// Uses the same Kick as the Icecaps scenario. Callers should look at the square afterwards, not at
// the group, which has lost all its minions.
void KillAll(CGroup* g) {
    for (YDCreature* m : SCardWorld::Minions(g))
        m->Kick(nullptr, nullptr, 3);
}

// Each entry holds the card's name, a function that sets the board and casts, and a function that
// checks. The functions capture nothing, so whatever they share goes through the world: checks
// find groups again by their square. Biting Wind, Earthquake and Natural Order need several runs
// or a table of their own and have separate tests below.
TEST(HelNatureCards, EachCardPlaysAsItsRulesSay) {
    const SCardScenario scenarios[] = {
        // Card enchantments on the world go; a helper there stays.
        {"Back to Nature",
         [](SCardWorld& w, int id) {
             CastSpell(new CTestWorldSpell(w.world.Red(), 4986, nullptr), nullptr, 0);
             CSpell* helper = new CTestWorldSpell(w.world.Blue(), 4987, nullptr);
             // Set before the cast, so the spell is without a card from the moment it lies on the
             // world. This flag is what should spare 4987 while 4986 goes.
             helper->SetHasCard(false);
             CastSpell(helper, nullptr, 0);
             return OnNatureWorld(w, id, 1);
         },
         [](SCardWorld& w, CSpell*) {
             // Both are looked up by id because no counted reference holds them; a pointer to the
             // dispelled spell could not be relied on.
             EXPECT_EQ(w.world.Kernel().GetWorldTarget()->FindSpell(4986), nullptr);
             EXPECT_NE(w.world.Kernel().GetWorldTarget()->FindSpell(4987), nullptr);
         }},
        // An archer's card: one more missile damage, one more World for its controller on Forest.
        {"Druid",
         [](SCardWorld& w, int id) {
             CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Swordsman(), Archer()});
             // The swordsman stands first and the archer second, so the refusal is tested in the
             // same group that then takes the card.
             EXPECT_EQ(w.OnMinion(id, g->GetFirstMinion()), nullptr) << "a swordsman";
             return w.OnMinion(id, g->GetMinionAt(1));
         },
         [](SCardWorld& w, CSpell* card) {
             YDCreature* druid = card->GetCreature();
             // A fresh archer without the card gives the base value, so the check does not depend
             // on the archer's actual damage.
             CGroup* plain = w.world.PlaceGroup(1, {8, 8}, {Archer()});
             EXPECT_EQ(druid->GetMissileDamage(), plain->GetFirstMinion()->GetMissileDamage() + 1);
             // The rows share one world and forest is never taken away again, so the plains row
             // has to come first.
             struct SCase {
                 const char* name;
                 bool forest;
                 int player;
                 int kind;
                 int gain;
             } cases[] = {
                 {"World on plains", false, 0, kManaWorld, 0},
                 {"World on forest", true, 0, kManaWorld, 1},
                 {"Order on forest", true, 0, kManaOrder, 0},
                 {"the opponent's World on forest", true, 1, kManaWorld, 0},
             };
             for (const SCase& c : cases) {
                 SCOPED_TRACE(c.name);
                 if (c.forest)
                     MakeForest(w, {5, 5});
                 // Starts at 2 rather than 0 to show that the card adds to the amount: World on
                 // forest gives 3, the other rows leave 2.
                 int amount = 2;
                 card->AlterMana(w.world.Player(c.player), &amount, c.kind);
                 EXPECT_EQ(amount, 2 + c.gain);
             }
         }},
        // Archers of the group attack once more in the first round of a combat, and only then.
        {"Fusillade",
         [](SCardWorld& w, int id) {
             return w.OnGroup(id, w.world.PlaceGroup(0, {5, 5}, {Archer(), Archer()}));
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             // The second archer, not the first, so the check also shows that the group spell
             // reaches past the first minion.
             YDCreature* archer = g->GetMinionAt(1);
             const int attacks = archer->GetAttacks();
             CGroup* foes = w.world.PlaceGroup(1, {5, 6}, {Monster(2, 20)});
             SCardWorld::BeginCombat(g, foes);
             EXPECT_EQ(archer->GetAttacks(), attacks) << "round 0";
             // The round is announced by hand. The bonus must come with round 1 and be taken back
             // with round 2; one that was left on would still show attacks + 1 there.
             archer->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, 1);
             EXPECT_EQ(archer->GetAttacks(), attacks + 1);
             archer->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, 2);
             EXPECT_EQ(archer->GetAttacks(), attacks);
             SCardWorld::EndCombat(g, foes);
         }},
        // Every group on the board, of each player, may move twice this turn; a group that has the helper
        // gets no second one.
        {"Gale Force",
         [](SCardWorld& w, int id) {
             w.world.PlaceRecruits(0, {2, 2}, 2);
             w.world.PlaceRecruits(1, {8, 8}, 1);
             w.world.PlaceGroup(2, {5, 5}, {Monster(2, 10), Monster(2, 10)});
             // The first cast gives the helper to all three groups, so the second, by the other
             // player, meets groups that already have it.
             EXPECT_NE(OnNatureWorld(w, id, 1), nullptr);
             return OnNatureWorld(w, id, 0);
         },
         [](SCardWorld& w, CSpell*) {
             const int helper = HelperId("Gale Force");
             for (const CPoint cell : {CPoint{2, 2}, CPoint{8, 8}, CPoint{5, 5}}) {
                 CGroup* g = w.world.Square(cell)->GetGroup();
                 SCOPED_TRACE(testing::Message() << cell.x << "," << cell.y);
                 EXPECT_EQ(SCardWorld::Carriers(g, helper), g->GetSize());
                 // Carriers matching the group's size would not reveal a doubled helper, so the
                 // copies on every minion are counted too.
                 for (YDCreature* m : SCardWorld::Minions(g))
                     EXPECT_EQ(SCardWorld::SpellsOf(m, helper), 1);
                 CSpell* copy = g->GetFirstMinion()->FindSpell(helper);
                 // The innermost layer of HGaleForce names kSpellTypeManifestation, yet the
                 // carried copy must report conjuration, so the answer depends on the layers
                 // wrapped around it.
                 EXPECT_EQ(copy->GetSpellType(), kSpellTypeConjuration);
             }
             // The counted reference keeps the copy readable after the event has dispelled it.
             TCountedRef<CSpell> copy(w.world.Square(2, 2)->GetGroup()->GetFirstMinion()->FindSpell(helper));
             w.world.Square(2, 2)->GetGroup()->RaiseEvent(ON_PRE_COMBAT_PHASE);
             EXPECT_TRUE(copy->IsDispelled()) << "gone when the combat phase begins";
         }},
        // Three ice creatures of the caster's; ice is left when the last falls, not before.
        {"Icecaps", CastOnSquareAt(5, 5),
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             ASSERT_NE(g, nullptr);
             EXPECT_EQ(g->GetSize(), 3);
             EXPECT_EQ(g->GetController(), w.world.Red());
             EXPECT_EQ(SCardWorld::Carriers(g, HelperId("Icecaps")), 3);
             // The list is taken before the first death, so the indices keep naming the same three
             // creatures while the group shrinks.
             const std::vector<YDCreature*> caps = SCardWorld::Minions(g);
             caps[0]->Kick(nullptr, nullptr, 3);
             caps[1]->Kick(nullptr, nullptr, 3);
             // Two of three have fallen and the ground is unchanged; paving on any death instead
             // of the last would fail here.
             EXPECT_EQ(TerrainAt(w, 5, 5), kTerrainPlains);
             caps[2]->Kick(nullptr, nullptr, 3);
             EXPECT_EQ(TerrainAt(w, 5, 5), kTerrainIce);
         }},
        // Four more missile damage in the first combat round only.
        {"Straight Arrow",
         [](SCardWorld& w, int id) {
             return w.OnMinion(id, w.world.PlaceGroup(0, {5, 5}, {Archer()})->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell* card) {
             YDCreature* archer = card->GetCreature();
             // Read with the card already on the archer, so a bonus given outside combat would
             // raise this base and the + 4 below would no longer fit.
             const int missile = archer->GetMissileDamage();
             CGroup* foes = w.world.PlaceGroup(1, {5, 6}, {Monster(2, 20)});
             SCardWorld::BeginCombat(archer->GetGroup(), foes);
             archer->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, 1);
             EXPECT_EQ(archer->GetMissileDamage(), missile + 4);
             archer->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, 2);
             EXPECT_EQ(archer->GetMissileDamage(), missile);
             SCardWorld::EndCombat(archer->GetGroup(), foes);
             EXPECT_EQ(archer->GetMissileDamage(), missile);
         }},
        // Only on forest: three tree men rise, the square turns barren, and forest again when the last falls.
        {"Uproot",
         [](SCardWorld& w, int id) {
             EXPECT_EQ(w.OnSquare(id, {3, 3}), nullptr) << "plains";
             // The refused cast used another square, so the forest laid here starts with no trace
             // of it.
             MakeForest(w, {5, 5});
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             ASSERT_NE(g, nullptr);
             EXPECT_EQ(g->GetSize(), 3);
             EXPECT_EQ(g->GetFirstMinion()->GetName(), "Uprooted Tree Man");
             EXPECT_EQ(TerrainAt(w, 5, 5), kTerrainBarren);
             EXPECT_EQ(SCardWorld::Carriers(g, HelperId("Uproot")), 3);
             // The square has gone from forest to barren by now; the helper on the tree men has to
             // override that once the last of them is dead.
             KillAll(g);
             EXPECT_EQ(TerrainAt(w, 5, 5), kTerrainForest);
         }},
        // Only on forest; for two turns a player's spells on minions, groups or the square are refused there,
        // world spells are not.
        {"Woodhenge",
         [](SCardWorld& w, int id) {
             EXPECT_EQ(w.OnSquare(id, {3, 3}), nullptr) << "plains";
             MakeForest(w, {5, 5});
             // An archer is a target Straight Arrow accepts by itself, so the refusal checked
             // later cannot come from that card's own class rule.
             w.world.PlaceGroup(1, {5, 5}, {Archer()});
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell* card) {
             TCountedRef<CSpell> keep(card);
             YDCreature* m = w.world.Square(5, 5)->GetGroup()->GetFirstMinion();
             // This card is only asked about through IC and never cast, so the test gives it its
             // game by hand.
             TCountedRef<CSpell> arrow(w.Card(CardId("Straight Arrow"), 1));
             arrow->SetGame(&w.world.Game());
             SCastVerdict verdict;
             EXPECT_FALSE(m->IC(arrow.Get(), 0, &verdict));
             // The verdict carries the name of the refusing card, which ties the refusal to the
             // ring rather than to some other rule.
             EXPECT_EQ(verdict.text, "Woodhenge");
             // The duration is two turns: the card must outlive the first turn start and end with
             // the second. The reference taken above keeps it readable then.
             StartTurnOnWorld(w);
             EXPECT_FALSE(card->IsDispelled());
             StartTurnOnWorld(w);
             EXPECT_TRUE(card->IsDispelled());
         }},
    };
    PlayCardScenarios(scenarios);
}

// Twice the cost the card was cast with in damage; the cost climbs in the hand and wraps from ten to one; a
// card without a cost does nothing and stays without one. The minion is shown to everyone.
TEST(HelNatureCards, BitingWindHurtsByItsRevolvingCost) {
    // Damage is twice the total cost at casting: 3 gives 6 and 10 gives 20. The next cost is one
    // higher, except that 10 goes back to 1 and 0 stays 0.
    struct SCase {
        const char* name;
        int world;
        int wounds;
        int next;
    } cases[] = {{"three World", 3, 6, 4}, {"ten World", 10, 20, 1}, {"no cost", 0, 0, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SCardWorld w;
        CGroup* g = w.world.PlaceGroup(1, {5, 5}, {Monster(2, 40)});
        CSpell* card = w.Card(CardId("Biting Wind"));
        CSpellCost cost;
        // Without World mana the cost is left as constructed, which is the case of a card that has
        // no cost at all.
        if (c.world != 0)
            cost.SetForHouse(kHouseNature, c.world, 0, 1);
        card->SetCost(cost);
        TCountedRef<CSpell> keep(card);
        ASSERT_NE(CastSpellOnMinion(card, g->GetFirstMinion(), nullptr, 0), nullptr);
        EXPECT_EQ(SCardWorld::Wounds(g), std::vector<int>{c.wounds});
        int visible = 0;
        card->AlterOwnVisibility(nullptr, &visible);
        EXPECT_EQ(visible, 1);
        // The step is taken after the cast, so the wounds above belong to the old cost. The result
        // tells whether the cost moved: true even for the drop from 10 to 1, false without a cost.
        EXPECT_EQ(card->UpdateCostInHand(), c.world != 0);
        EXPECT_EQ(card->GetCost().GetCost(kManaWorld), c.next);
    }
}

// The four neighbours shake, the target square itself does not and turns barren; each minion draws its own
// amount, square by square and in group order, the same on both clients.
TEST(HelNatureCards, EarthquakeShakesTheNeighboursAlikeOnBothClients) {
    std::vector<std::vector<int>> seen;
    // The whole game is built anew for each client, and which player is local is the only
    // difference between the two runs.
    for (const bool localIsRed : {true, false}) {
        SCOPED_TRACE(localIsRed ? "red's client" : "blue's client");
        SGameSpellsScope spells;
        CTestWorld world(localIsRed);
        // The target square comes first, so groups[0] is the group that must stay unhurt and the
        // loop below starts at 1.
        const CPoint cells[] = {{5, 5}, {5, 6}, {5, 4}, {4, 5}, {6, 5}};
        std::vector<CGroup*> groups;
        for (const CPoint cell : cells)
            groups.push_back(world.PlaceGroup(1, cell, {Monster(2, 40), Monster(2, 40), Monster(2, 40)}));
        // Seeded after the groups are placed and right before the cast, so draws made during the
        // setup cannot shift the amounts.
        world.Game().SeedRandom(2024);
        ASSERT_NE(CastSpellOnSquare(CreateSpellById(CardId("Earthquake"), world.Red()), world.Square(5, 5),
                                    nullptr, 0),
                  nullptr);
        EXPECT_EQ(SCardWorld::Wounds(groups[0]), (std::vector<int>{0, 0, 0}));
        EXPECT_EQ(world.Square(5, 5)->GetTerrainOverride(), kTerrainBarren);
        std::vector<int> wounds;
        for (size_t i = 1; i < groups.size(); ++i)
            for (int n : SCardWorld::Wounds(groups[i])) {
                // Only the upper bound is checked; a minion may draw nothing. Four groups of three
                // put twelve numbers in the list.
                EXPECT_LE(n, 4);
                wounds.push_back(n);
            }
        seen.push_back(wounds);
    }
    // Compared place by place, so the same amounts dealt to different minions also fail. Both
    // entries exist here, because a failed ASSERT in the loop leaves the test.
    EXPECT_EQ(seen[0], seen[1]);
}

// A target square that is barren already is left as it is.
TEST(HelNatureCards, EarthquakeLeavesBarrenGroundAlone) {
    SCardWorld w;
    CSquare* square = w.world.Square(5, 5);
    ASSERT_TRUE(SetSquareTerrain(square, kTerrainBarren, w.world.Red(), 0, true));
    const int barren = SCardWorld::SpellsOf(square, kBarrenHelper);
    ASSERT_EQ(barren, 1);
    ASSERT_NE(w.OnSquare(CardId("Earthquake"), {5, 5}), nullptr);
    EXPECT_EQ(square->GetTerrainOverride(), kTerrainBarren);
    // The terrain alone would read barren with one spell or with two, so the count decides.
    EXPECT_EQ(SCardWorld::SpellsOf(square, kBarrenHelper), barren) << "no second barren spell";
}

// Abomination and Mind cards aimed at the Druid's minion are refused with its name; other houses, group
// spells and helpers pass.
TEST(HelNatureCards, DruidTurnsAwayAbominationAndMindSpells) {
    SCardWorld w;
    CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Archer()});
    CSpell* druid = w.OnMinion(CardId("Druid"), g->GetFirstMinion());
    ASSERT_NE(druid, nullptr);
    // Recruit and monster both count as minions for the Druid's filter, while a group does not,
    // even with a house the filter names.
    struct SCase {
        const char* name;
        int house;
        int targetType;
        bool hasCard;
        bool refused;
    } cases[] = {
        {"a Mind spell on a minion", kHouseMind, kTargetRecruit, true, true},
        {"an Abomination spell on a monster", kHouseAbomination, kTargetMonster, true, true},
        {"a Life spell on a minion", kHouseLife, kTargetRecruit, true, false},
        {"a Mind spell on a group", kHouseMind, kTargetGroup, true, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        TCountedRef<CSpell> spell(new CTestMinionSpell(w.world.Blue(), 4988, nullptr));
        CSpellCost cost;
        // The house reaches the test spell through its cost; the class is the same in every row.
        cost.SetForHouse(c.house, 1, 0, 1);
        spell->SetCost(cost);
        spell->SetTargetType(c.targetType);
        CStringList reasons;
        // The Druid is asked directly and nothing is cast, so no other rule can add a reason. A
        // refusal must leave exactly its name, a pass an empty list.
        EXPECT_EQ(druid->OnAllowEnchant(spell.Get(), &reasons), c.refused ? kWalkRefuse : kWalkNeutral);
        EXPECT_EQ(reasons, c.refused ? CStringList{"Druid"} : CStringList{});
    }
}

// The square and its neighbours lose their card enchantments aimed at squares; helpers, the Seelie Court,
// spells aimed elsewhere and squares a structure covers keep theirs.
TEST(HelNatureCards, NaturalOrderClearsTheBlockButWhatItMustKeep) {
    SCardWorld w;
    // The keep's own cell lies outside the block around 5,5, which runs from 4 to 6 both ways, but
    // its footprint reaches in at 6,6.
    w.world.Square(7, 6)->CreateKeep(1);
    w.world.Square(4, 6)->CreateTown(0);
    // Flag and target type are set before the cast, and the counted reference returned lets the
    // test ask a cleared spell whether it is dispelled.
    const auto lay = [&w](CPoint cell, int id, bool hasCard, int targetType) {
        CSpell* spell = new CTestSquareSpell(w.world.Red(), id, nullptr);
        spell->SetHasCard(hasCard);
        spell->SetTargetType(targetType);
        return TCountedRef<CSpell>(CastSpellOnSquare(spell, w.world.Square(cell), nullptr, 0));
    };
    // Every row has its own cell, so no spell can affect another's result. The Seelie Court row
    // has the same flags as the cleared ones and is told apart by its id, 603.
    struct SCase {
        const char* name;
        CPoint cell;
        int id;
        bool hasCard;
        int targetType;
        bool cleared;
    } cases[] = {
        {"a card on the target square", {5, 5}, 4991, true, kTargetSquare, true},
        {"a card on a neighbour", {4, 4}, 4992, true, kTargetSquare, true},
        {"a card two squares away", {5, 7}, 4993, true, kTargetSquare, false},
        {"a helper", {5, 4}, 4994, false, kTargetSquare, false},
        {"the Seelie Court", {4, 5}, 603, true, kTargetSquare, false},
        {"a card beside a keep, on its footprint", {6, 6}, 4995, true, kTargetSquare, false},
        {"a card aimed at the terrain only", {6, 4}, 4996, true, kTargetTerrain, false},
        {"a card on a town", {4, 6}, 4997, true, kTargetSquare, false},
    };
    std::vector<TCountedRef<CSpell>> laid;
    for (const SCase& c : cases) {
        const CSquare* square = w.world.Square(c.cell);
        // Checks the setup itself: exactly the cells 6,6 and 4,6 may be covered by a structure.
        // Otherwise a spell could survive, or go, for a reason other than the one its row names.
        ASSERT_EQ(square->GetStructurePart() != -1 || square->HasStructure(),
                  c.cell == CPoint(6, 6) || c.cell == CPoint(4, 6))
            << c.name;
        laid.push_back(lay(c.cell, c.id, c.hasCard, c.targetType));
        // The spell must really lie there before the card is played; an empty reference would make
        // the final loop meaningless.
        ASSERT_TRUE(laid.back()) << c.name;
    }
    ASSERT_NE(w.OnSquare(CardId("Natural Order"), {5, 5}), nullptr);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(laid[i]->IsDispelled(), cases[i].cleared);
    }
}

} // namespace
