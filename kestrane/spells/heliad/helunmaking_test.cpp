// The unmaking cards of the fourth set on the test world: one scenario each, with the edges that can go
// wrong.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/recruits.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/groups_facade.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_base/spell_target.h"
#include "kestrane/spells/_interface/game_fwd.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "kestrane/testing/test_world.h"
#include "mirovane/mvdata/game_constants.h"
#include "orbhold/scost/spell_cost.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"
#include "orbhold/selements/walk.h"
#include "pombrel/ptdata/config_switches.h"

namespace helunmaking_test {

// The count of chaos features a minion has received, kept by a helper of the Chaos Feature card.
constexpr int kFeatureCounterId = 4199;

int FeaturesOn(YDCreature* minion) {
    CSpell* spell = minion ? minion->FindSpell(kFeatureCounterId) : nullptr;
    if (!spell)
        return 0;
    int value = 0;
    spell->GetQuantityLabel(value);
    return value;
}

int FeaturesIn(CGroup* g) {
    int n = 0;
    for (YDCreature* m : SCardWorld::Minions(g))
        n += FeaturesOn(m);
    return n;
}

SMinionSpec Armored(int type, int armor, int hitPoints = 20) {
    return {type,
            CritterStats{type == 1 ? 2 : 0, type == 2 ? 2 : 0, hitPoints, armor, 1, 1, kHouseWarBit},
            0,
            {}};
}

int WoundsOf(YDCreature* m) {
    return m->GetMaxHitPoints() - m->GetHitPoints();
}

TEST(HelUnmakingCards, EachCardPlaysAsItsRulesSay) {
    const SCardScenario scenarios[] = {
        // Damage as high as the recruit's armour; none on a recruit without armour.
        {"Cruel Greaves",
         [](SCardWorld& w, int id) {
             CGroup* g = w.world.PlaceGroup(1, {5, 5}, {Armored(1, 3), Armored(1, 0)});
             return w.OnMinion(id, g->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell* card) {
             YDCreature* struck = card->GetCreature();
             ASSERT_NE(struck, nullptr);
             EXPECT_EQ(WoundsOf(struck), 3);
             YDCreature* bare = SCardWorld::Minions(struck->GetGroup())[1];
             ASSERT_NE(w.OnMinion(CardId("Cruel Greaves"), bare), nullptr);
             EXPECT_EQ(WoundsOf(bare), 0);
             EXPECT_TRUE(bare->IsAlive());
         }},
        // Five monsters give way to five neutral Unmaking recruits, a level lower, under the computer.
        {"Devolution",
         [](SCardWorld& w, int id) {
             CGroup* g = w.world.PlaceGroup(
                 1, {5, 5}, {Monster(2, 10), Monster(2, 10), Monster(2, 10), Monster(2, 10), Monster(2, 10)});
             return w.OnGroup(id, g);
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             ASSERT_NE(g, nullptr);
             EXPECT_EQ(g->GetSize(), 5);
             EXPECT_EQ(g->GetController(), w.world.Neutral());
             EXPECT_TRUE(g->IsBot());
             for (YDCreature* m : SCardWorld::Minions(g)) {
                 EXPECT_TRUE(MinionIsKind(m, kHouseUnmakingBit, kClassAnyRecruit));
                 EXPECT_EQ(SCardWorld::SpellsOf(m, HelperId("Devolved")), 1);
                 YDCreature* plain =
                     CreateRecruit(w.world.Game(), w.world.Blue(), w.world.Square(8, 8),
                                   GetMinionClassCode(m) >> 12, kHouseUnmakingBit, nullptr, -1);
                 ASSERT_NE(plain, nullptr);
                 EXPECT_EQ(m->GetLevel(), plain->GetLevel() - 1);
             }
         }},
        // A point of damage each turn; the first death turns the recruit to Unmaking and strips the card.
        {"Ergotism",
         [](SCardWorld& w, int id) {
             CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Swordsman(kHouseLifeBit)});
             return w.OnMinion(id, g->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell* card) {
             TCountedRef<CSpell> keep(card);
             YDCreature* m = card->GetCreature();
             ASSERT_NE(m, nullptr);
             StartTurnOnWorld(w, 2);
             EXPECT_EQ(WoundsOf(m), 2);
             m->Kick(nullptr, nullptr, kKillPreventable);
             EXPECT_TRUE(m->IsAlive());
             EXPECT_TRUE(MinionIsKind(m, kHouseUnmakingBit, kClassSwordsman));
             EXPECT_FALSE(card->IsInPlay());
             m->Kick(nullptr, nullptr, kKillPreventable);
             EXPECT_FALSE(m->IsAlive());
         }},
        // Three turns on, the friendly town is gone and its square is Void.
        {"Maelstrom",
         [](SCardWorld& w, int id) {
             w.world.BuildStructure(0, {5, 5}, kStructureTown);
             w.world.BuildStructure(1, {7, 7}, kStructureTown);
             EXPECT_EQ(w.OnSquare(id, {7, 7}), nullptr) << "the opponent's town";
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell* card) {
             TCountedRef<CSpell> keep(card);
             CSquare* square = w.world.Square(5, 5);
             StartTurnOnWorld(w, 2);
             EXPECT_TRUE(square->HasStructure());
             StartTurnOnWorld(w);
             EXPECT_FALSE(square->HasStructure());
             EXPECT_EQ(square->GetTerrainOverride(), kTerrainVoid);
             EXPECT_TRUE(card->IsDispelled());
         }},
        // The mates' armour goes to the target: a mate without armour gives nothing and gets no helper.
        {"Magnetic Accrual",
         [](SCardWorld& w, int id) {
             CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Armored(1, 1), Armored(1, 0), Armored(2, 3)});
             return w.OnMinion(id, g->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell* card) {
             const std::vector<YDCreature*> m = SCardWorld::Minions(card->GetCreature()->GetGroup());
             const int accrued = HelperId("Accrued Armor");
             EXPECT_EQ(m[0]->GetArmor(), 4);
             EXPECT_EQ(m[1]->GetArmor(), 0);
             EXPECT_EQ(m[2]->GetArmor(), 0);
             EXPECT_EQ(SCardWorld::SpellsOf(m[0], accrued), 1);
             EXPECT_EQ(SCardWorld::SpellsOf(m[1], accrued), 0);
             EXPECT_EQ(SCardWorld::SpellsOf(m[2], accrued), 1);
             // Alone: a helper of nothing.
             YDCreature* lone = w.world.PlaceGroup(0, {7, 7}, {Armored(1, 2)})->GetFirstMinion();
             ASSERT_NE(w.OnMinion(CardId("Magnetic Accrual"), lone), nullptr);
             EXPECT_EQ(lone->GetArmor(), 2);
             EXPECT_EQ(SCardWorld::SpellsOf(lone, accrued), 1);
         }},
        // Four turns of two weakened swordsmen; then the card is over.
        {"Runts",
         [](SCardWorld& w, int id) {
             w.world.BuildStructure(0, {5, 5}, kStructureTown);
             w.world.BuildStructure(0, {3, 3}, kStructureKeep);
             w.world.BuildStructure(2, {7, 7}, kStructureTown);
             EXPECT_EQ(w.OnSquare(id, {3, 3}), nullptr) << "a keep";
             EXPECT_EQ(w.OnSquare(id, {7, 7}), nullptr) << "a neutral town";
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell* card) {
             TCountedRef<CSpell> keep(card);
             CSquare* square = w.world.Square(5, 5);
             // No novice, and no group spell while it lasts; a minion spell is let be.
             EXPECT_EQ(card->OnStructureAddNovice(), kWalkRefuse);
             TCountedRef<CSpell> groupSpell(w.Card(CardId("Ort"), 1));
             TCountedRef<CSpell> minionSpell(w.Card(CardId("Cruel Greaves"), 1));
             CStringList reasons;
             EXPECT_EQ(card->OnAllowEnchant(groupSpell.Get(), &reasons), kWalkRefuse);
             EXPECT_EQ(reasons, CStringList{"Runts"});
             EXPECT_EQ(card->OnAllowEnchant(minionSpell.Get(), &reasons), kWalkNeutral);
             for (int turn = 1; turn <= 4; ++turn) {
                 SCOPED_TRACE(turn);
                 StartTurnOnWorld(w);
                 CGroup* g = square->GetGroup();
                 ASSERT_NE(g, nullptr);
                 EXPECT_EQ(g->GetSize(), 2 * turn);
                 EXPECT_EQ(g->GetController(), w.world.Red());
                 EXPECT_EQ(SCardWorld::Carriers(g, HelperId("Runts")), 2 * turn);
             }
             EXPECT_TRUE(card->IsDispelled());
             YDCreature* runt = square->GetGroup()->GetFirstMinion();
             YDCreature* plain = CreateRecruit(w.world.Game(), w.world.Red(), w.world.Square(8, 8), 1,
                                               runt->GetHouse(), nullptr, -1);
             ASSERT_NE(plain, nullptr);
             EXPECT_EQ(runt->GetMeleeDamage(), plain->GetMeleeDamage() - 1);
             EXPECT_EQ(runt->GetMaxHitPoints(), plain->GetMaxHitPoints() - 2);
             StartTurnOnWorld(w);
             EXPECT_EQ(square->GetGroup()->GetSize(), 8);
         }},
        // Recruits on the structure's square lose an armour point, monsters do not; a battle's end ends it.
        {"Rust",
         [](SCardWorld& w, int id) {
             w.world.BuildStructure(1, {5, 5}, kStructureTown);
             w.world.PlaceGroup(1, {5, 5}, {Armored(1, 2), Armored(2, 2), Monster(2, 10, 8, 2, 2)});
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell* card) {
             TCountedRef<CSpell> keep(card);
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             const std::vector<YDCreature*> m = SCardWorld::Minions(g);
             EXPECT_EQ(m[0]->GetArmor(), 1);
             EXPECT_EQ(m[1]->GetArmor(), 1);
             EXPECT_EQ(m[2]->GetArmor(), 2);
             CGroup* enemy = w.world.PlaceGroup(0, {5, 6}, {Swordsman()});
             SCardWorld::BeginCombat(g, enemy);
             SCardWorld::EndCombat(g, enemy);
             EXPECT_FALSE(card->IsInPlay());
             EXPECT_EQ(m[0]->GetArmor(), 2);
             // A second one ends when the structure changes hands.
             TCountedRef<CSpell> again(w.OnSquare(CardId("Rust"), {5, 5}));
             ASSERT_TRUE(again);
             EXPECT_EQ(m[0]->GetArmor(), 1);
             again->OnStructureChangeOwner();
             EXPECT_FALSE(again->IsInPlay());
             EXPECT_EQ(m[0]->GetArmor(), 2);
         }},
    };
    PlayCardScenarios(scenarios);
}

// As many features as the card's cost adds up to, each on a living minion of the group; a lone minion takes
// them all; a cost of nothing casts none; a cost record without its house (a card made before the card data
// was read) counts the card's cost, as the order that carries it to the other client does.
TEST(HelUnmakingCards, GyreCastsAFeaturePerManaOfItsCost) {
    struct SCase {
        const char* name;
        int house;
        int strife;
        int world;
        int minions;
        int features;
    } cases[] = {{"cost 3 on three", kHouseUnmaking, 2, 1, 3, 3},
                 {"cost 5 on one", kHouseUnmaking, 5, 0, 1, 5},
                 {"cost 0", kHouseUnmaking, 0, 0, 2, 0},
                 {"no house of its own", kHouseNone, 5, 0, 2, 1}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SCardWorld w;
        std::string error;
        ASSERT_TRUE(w.world.LoadCardSetData(&error)) << error;
        CGroup* g = w.world.PlaceRecruits(1, {5, 5}, c.minions);
        CSpell* gyre = w.Card(CardId("Gyre"));
        gyre->GetMutableCost().SetHouse(c.house);
        gyre->GetMutableCost().SetCost(kManaStrife, c.strife);
        gyre->GetMutableCost().SetCost(kManaWorld, c.world);
        CastSpellOnGroup(gyre, g, nullptr, 0);
        EXPECT_EQ(FeaturesIn(g), c.features);
    }
}

// The caster's card, its cost turned in the hand, and the other client's, built from the cost its order
// carries, cast the same features on the same minions and draw alike.
TEST(HelUnmakingCards, GyreDrawsAlikeOnBothClients) {
    std::vector<std::vector<int>> features;
    std::vector<int> next;
    std::string ordered;
    for (const bool caster : {true, false}) {
        SGameSpellsScope spells;
        CTestWorld world(caster);
        world.Game().SeedRandom(7);
        CGroup* g = world.PlaceRecruits(1, {5, 5}, 4);
        CSpell* gyre = CreateSpellById(CardId("Gyre"), world.Red());
        gyre->SetGame(&world.Game());
        if (caster) {
            CSpellCost cost;
            cost.SetHouse(kHouseUnmaking);
            cost.SetCost(kManaStrife, 3);
            gyre->SetCost(cost);
            for (int turn = 0; turn < 3; ++turn)
                ASSERT_TRUE(gyre->UpdateCostInHand());
            CSpellCost sent = gyre->GetBaseCost();
            sent.TextForm(ordered, true, 0);
        } else {
            CSpellCost received;
            ASSERT_TRUE(received.TextForm(ordered, false, 0));
            gyre->SetCost(received);
        }
        ASSERT_NE(CastSpellOnGroup(gyre, g, nullptr, 0), nullptr);
        std::vector<int> counts;
        for (YDCreature* m : SCardWorld::Minions(g))
            counts.push_back(FeaturesOn(m));
        features.push_back(counts);
        next.push_back(RandomIndex(world.Game(), 1 << 30));
    }
    EXPECT_EQ(features[0], features[1]);
    EXPECT_EQ(next[0], next[1]);
    int total = 0;
    for (int n : features[0])
        total += n;
    EXPECT_EQ(total, 6);
}

// In the hand the cost climbs each turn and wraps from 10 to 1; a cast card keeps the cost it was cast with.
TEST(HelUnmakingCards, GyresCostRevolvesInTheHand) {
    SCardWorld w;
    TCountedRef<CSpell> gyre(w.Card(CardId("Gyre")));
    gyre->GetMutableCost().SetCost(kManaStrife, 9);
    ASSERT_TRUE(gyre->UpdateCostInHand());
    EXPECT_EQ(gyre->GetCost().GetCost(kManaStrife), 10);
    ASSERT_TRUE(gyre->UpdateCostInHand());
    EXPECT_EQ(gyre->GetCost().GetCost(kManaStrife), 1);
}

// The jester joins a group of three as its fourth and lasts three turns, handing a feature to another
// member each turn; meanwhile nobody joins, a second jester among them; then it dies and the group is open.
TEST(HelUnmakingCards, HollowJesterLivesAsLongAsTheGroupWasLarge) {
    SCardWorld w;
    CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 3);
    ASSERT_NE(w.OnGroup(CardId("Hollow Jester"), g), nullptr);
    ASSERT_EQ(g->GetSize(), 4);
    YDCreature* jester = NewestMinion(g);
    ASSERT_TRUE(MinionIsKind(jester, kHouseUnmakingBit, kClassSwordsman));
    CSpell* own = jester->FindSpell(HelperId("Hollow Jester"));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetRemainingTurns(), 3);
    EXPECT_EQ(SCardWorld::Carriers(g, HelperId("Jester's Ward")), 4);
    EXPECT_FALSE(CanRecruitJoinGroup(g));
    w.OnGroup(CardId("Hollow Jester"), g, 1);
    EXPECT_EQ(g->GetSize(), 4) << "no second jester";
    const int cardsBefore = w.world.Presenter().Count("ShowSpellCard");
    for (int turn = 1; turn <= 3; ++turn) {
        SCOPED_TRACE(turn);
        EXPECT_TRUE(jester->IsAlive());
        StartTurnOnWorld(w);
        EXPECT_EQ(FeaturesIn(g), turn);
        EXPECT_EQ(FeaturesOn(jester), 0);
    }
    EXPECT_FALSE(jester->IsAlive());
    EXPECT_EQ(g->GetSize(), 3);
    EXPECT_EQ(w.world.Presenter().Count("ShowSpellCard"), cardsBefore + 1);
    EXPECT_EQ(SCardWorld::Carriers(g, HelperId("Jester's Ward")), 0);
    EXPECT_TRUE(CanRecruitJoinGroup(g));
}

// A jester whose ward is dispelled first goes with it.
TEST(HelUnmakingCards, HollowJesterEndsWithItsWard) {
    SCardWorld w;
    CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 2);
    ASSERT_NE(w.OnGroup(CardId("Hollow Jester"), g), nullptr);
    YDCreature* jester = NewestMinion(g);
    TCountedRef<CSpell> own(jester->FindSpell(HelperId("Hollow Jester")));
    ASSERT_TRUE(own);
    CSpell* ward = jester->FindSpell(HelperId("Jester's Ward"));
    ASSERT_NE(ward, nullptr);
    ward->Dispel();
    EXPECT_EQ(SCardWorld::Carriers(g, HelperId("Jester's Ward")), 0);
    EXPECT_FALSE(own->IsInPlay());
    EXPECT_TRUE(CanRecruitJoinGroup(g));
}

// Each monster group on the board gives way to a summoning of its controller, the neutral one included;
// recruits stay; a board without monsters sees nothing.
TEST(HelUnmakingCards, InstabilityReplacesEveryMonsterGroup) {
    // Every set in force, as in a game both players start with all of them.
    SLocalManager_ options;
    options.SetOptions(kAllCardSetsMask);
    SCardWorld w;
    w.world.Game().SetOptions(&options);
    std::string error;
    ASSERT_TRUE(w.world.LoadCardSetData(&error)) << error;
    CGroup* recruits = w.world.PlaceRecruits(1, {3, 3}, 2);
    ASSERT_NE(CastSpell(w.Card(CardId("Instability")), nullptr, 0), nullptr);
    EXPECT_EQ(w.world.Presenter().Count("ShowSpellCard"), 0);
    EXPECT_EQ(recruits->GetSize(), 2);

    const std::vector<YDCreature*> blue =
        SCardWorld::Minions(w.world.PlaceGroup(1, {5, 5}, {Monster(2, 10)}));
    const std::vector<YDCreature*> wild =
        SCardWorld::Minions(w.world.PlaceGroup(2, {7, 7}, {Monster(2, 10), Monster(2, 10)}));
    ASSERT_NE(CastSpell(w.Card(CardId("Instability")), nullptr, 0), nullptr);
    for (YDCreature* m : blue)
        EXPECT_FALSE(m->IsAlive());
    for (YDCreature* m : wild)
        EXPECT_FALSE(m->IsAlive());
    struct SCase {
        CPoint cell;
        CPlayer* owner;
    } cases[] = {{{5, 5}, w.world.Blue()}, {{7, 7}, w.world.Neutral()}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.cell.x);
        CGroup* summoned = w.world.Square(c.cell)->GetGroup();
        ASSERT_NE(summoned, nullptr);
        EXPECT_EQ(summoned->GetController(), c.owner);
    }
    EXPECT_EQ(recruits->GetSize(), 2);
    EXPECT_EQ(w.world.Presenter().Count("ShowSpellCard"), 2);
}

// The Ort's four moods, each told with the number it managed: the singular ending for one, "s!" otherwise;
// a full group gets nobody.
TEST(HelUnmakingCards, OrtSaysWhatItDid) {
    struct SMood {
        const char* phrase;
        int sign; // -1 eats, +1 gives
        int times;
    };
    const SMood moods[] = {{"A ravenous Ort consumes", -1, 2},
                           {"A hungry Ort ingests", -1, 1},
                           {"A generous Ort bestows", 1, 2},
                           {"A beneficient Ort adds", 1, 1}};
    std::set<std::string> seen;
    for (const int members : {3, 8}) {
        for (uint32_t seed = 1; seed <= 30; ++seed) {
            SCOPED_TRACE(seed);
            SCardWorld w;
            w.world.Game().SeedRandom(seed);
            CGroup* g = w.world.PlaceRecruits(0, {5, 5}, members);
            ASSERT_NE(w.OnGroup(CardId("Ort"), g), nullptr);
            const std::vector<std::string>& said = w.world.Presenter().Texts();
            ASSERT_EQ(said.size(), 1u);
            const SMood* mood = nullptr;
            for (const SMood& m : moods)
                if (said[0].rfind(m.phrase, 0) == 0)
                    mood = &m;
            ASSERT_NE(mood, nullptr) << said[0];
            const int n = mood->sign < 0 || members < 8 ? mood->times : 0;
            EXPECT_EQ(said[0], std::string(mood->phrase) + " " + std::to_string(n) + " recruit" +
                                   (n == 1 ? "." : "s!"));
            EXPECT_EQ(g->GetSize(), members + mood->sign * n);
            seen.insert(mood->phrase);
        }
    }
    EXPECT_EQ(seen.size(), 4u);
}

} // namespace helunmaking_test
