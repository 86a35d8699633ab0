// The abomination cards of the card set Cordane on the test world: one scenario per card, then the town
// breaker's targets, the husks' spawning and leaving, the saw and the Volgaris's bolts.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/spell_placement.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/structure_services.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/sounds.h"
#include "orbhold/selements/spell_types.h"

namespace {

constexpr int kSawbonesHelper = 4232; // made only by its card, so it has no data row of its own
constexpr int kHuskMonster = 502;

CSpell* OnStructure(SCardWorld& w, CPoint cell, int player = 0) {
    return w.OnSquare(CardId("Gogar's Wrath"), cell, player);
}

// A town of the player made a colony, as a spell that takes a town leaves it.
CSquare* ColonyAt(SCardWorld& w, CPoint cell, int player) {
    CSquare* square = w.world.Square(cell);
    square->CreateTown(player);
    ChangeStructure(square, nullptr, 0, kStructureColonise, -1);
    return square;
}

int Husks(CSquare* square) {
    CGroup* g = square->GetGroup();
    int n = 0;
    for (YDCreature* m = g ? g->GetFirstMinion() : nullptr; m; m = m->GetNext())
        n += m->GetBaseArt() == kHuskMonster && m->FindSpell(kMergeMarkerHelper) ? 1 : 0;
    return n;
}

TEST(CorAbominationCards, EachCardTakesEffect) {
    const SCardScenario scenarios[] = {
        // The unhurt group dies whole and one Volgaris with its bolt stands there.
        {"Volgaris",
         [](SCardWorld& w, int id) {
             return w.OnGroup(id, w.world.PlaceGroup(0, {5, 5}, {Monster(2, 10), Monster(1, 6)}));
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             ASSERT_NE(g, nullptr);
             ASSERT_EQ(g->GetSize(), 1);
             YDCreature* volgaris = g->GetFirstMinion();
             EXPECT_EQ(volgaris->GetBaseArt(), CardId("Volgaris"));
             EXPECT_TRUE(MinionIsKind(volgaris, kHouseAbominationBit, kClassMonster));
             EXPECT_EQ(volgaris->GetMaxHitPoints(), 20);
             EXPECT_EQ(g->GetController(), w.world.Red());
             EXPECT_EQ(SCardWorld::SpellsOf(volgaris, HelperId("Volgaris's Bolt")), 1);
         }},
        {"Husks",
         [](SCardWorld& w, int id) {
             SetSquareTerrain(w.world.Square(5, 5), kTerrainForest, w.world.Red(), 0, true);
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell* card) {
             EXPECT_EQ(w.world.Square(5, 5)->GetTerrainOverride(), kTerrainBarren);
             EXPECT_FALSE(card->IsDispelled());
             EXPECT_EQ(w.world.Square(5, 5)->GetGroup(), nullptr);
         }},
        // An Abomination swordsman with the saw, which shows the card when inspected.
        {"Sawbones",
         [](SCardWorld& w, int id) {
             return w.OnGroup(id, w.world.PlaceRecruits(0, {5, 5}, 2));
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             ASSERT_EQ(g->GetSize(), 3);
             YDCreature* recruit = NewestMinion(g);
             EXPECT_EQ(recruit->GetHouse(), kHouseAbominationBit);
             EXPECT_TRUE(MinionIsKind(recruit, kAllHousesMask, kClassSwordsman));
             CSpell* saw = recruit->FindSpell(kSawbonesHelper);
             ASSERT_NE(saw, nullptr);
             EXPECT_EQ(saw->GetArtId(), CardId("Sawbones"));
             int shown = 0;
             recruit->RaiseEventWithValue(ALTER_RECRUIT_INSPECTION_CARD_ID, &shown);
             EXPECT_EQ(shown, CardId("Sawbones"));
             EXPECT_EQ(SCardWorld::Carriers(g, kSawbonesHelper), 1);
         }},
        // Every monster dies, of either player; recruits, in a group led by a monster too, live.
        {"Putrefaction",
         [](SCardWorld& w, int id) {
             w.world.PlaceGroup(0, {3, 3}, {Monster(2, 10), Monster(1, 4)});
             w.world.PlaceGroup(1, {7, 7}, {Monster(2, 10), Swordsman()});
             w.world.PlaceRecruits(1, {5, 5}, 2);
             return CastSpell(w.Card(id), nullptr, 0);
         },
         [](SCardWorld& w, CSpell*) {
             EXPECT_EQ(w.world.Square(3, 3)->GetGroup(), nullptr);
             CGroup* mixed = w.world.Square(7, 7)->GetGroup();
             ASSERT_NE(mixed, nullptr);
             ASSERT_EQ(mixed->GetSize(), 1);
             EXPECT_TRUE(MinionIsKind(mixed->GetFirstMinion(), kAllHousesMask, kClassSwordsman));
             EXPECT_EQ(w.world.Square(5, 5)->GetGroup()->GetSize(), 2);
         }},
        // Novices of either player's structures are Abomination novices.
        {"Djibari's Legacy", [](SCardWorld& w, int id) { return CastSpell(w.Card(id), nullptr, 0); },
         [](SCardWorld& w, CSpell*) {
             for (int player : {0, 1}) {
                 CSquare* square = w.world.Square(4 + player, 4);
                 w.world.BuildStructure(player, {4 + player, 4});
                 int nation = kHouseLifeBit;
                 square->RaiseEventWithValue(ALTER_NOVICE_NATION, &nation);
                 EXPECT_EQ(nation, kHouseAbominationBit) << player;
             }
         }},
        // The caster's own town goes and its square stays barren after the spell.
        {"Gogar's Wrath",
         [](SCardWorld& w, int) {
             w.world.Square(5, 5)->CreateTown(0);
             return OnStructure(w, {5, 5});
         },
         [](SCardWorld& w, CSpell* card) {
             CSquare* square = w.world.Square(5, 5);
             EXPECT_FALSE(square->HasStructure());
             EXPECT_EQ(square->GetTerrainOverride(), kTerrainBarren);
             card->Dispel();
             EXPECT_FALSE(square->HasStructure());
             EXPECT_EQ(square->GetTerrainOverride(), kTerrainBarren);
         }},
        // +1 and +1, and a further +1 and +1 against a Nature recruit.
        {"Bilious Rage",
         [](SCardWorld& w, int id) {
             return w.OnMinion(id, w.world.PlaceGroup(0, {5, 5}, {Archer()})->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell*) {
             YDCreature* archer = w.world.Square(5, 5)->GetGroup()->GetFirstMinion();
             const CritterStats base = RecruitStats(2, 4);
             struct {
                 SMinionSpec victim;
                 int bonus;
             } cases[] = {{Swordsman(kHouseNatureBit), 2},
                          {Archer(kHouseNatureBit), 2},
                          {Swordsman(kHouseDeathBit), 1},
                          {Monster(2, 6, kHouseNature), 1}};
             int x = 3;
             EXPECT_EQ(archer->GetMeleeDamage(), base.m_melee + 1);
             EXPECT_EQ(archer->GetMissileDamage(), base.m_missile + 1);
             for (const auto& c : cases) {
                 archer->SetVictim(w.world.PlaceGroup(1, {x++, 8}, {c.victim})->GetFirstMinion());
                 EXPECT_EQ(archer->GetMeleeDamage(), base.m_melee + c.bonus) << x;
                 EXPECT_EQ(archer->GetMissileDamage(), base.m_missile + c.bonus) << x;
             }
             archer->SetVictim(nullptr);
         }},
    };
    PlayCardScenarios(scenarios);
}

// Only the caster's town or anybody's colony: never a keep, nor another player's plain town.
TEST(CorAbominationCards, GogarsWrathTakesTownsAndColoniesOnly) {
    SCardWorld w;
    w.world.Square(3, 3)->CreateKeep(1);
    w.world.Square(8, 8)->CreateKeep(0);
    w.world.Square(5, 3)->CreateTown(1);
    w.world.Square(7, 3)->CreateTown(2);
    for (CPoint refused : {CPoint(3, 3), CPoint(8, 8), CPoint(5, 3), CPoint(7, 3)}) {
        EXPECT_EQ(OnStructure(w, refused), nullptr) << refused.x << "," << refused.y;
        EXPECT_TRUE(w.world.Square(refused)->HasStructure());
    }
    CSquare* colony = ColonyAt(w, {6, 6}, 1);
    TCountedRef<CSpell> marker(FindColony(colony));
    ASSERT_TRUE(marker);
    ASSERT_NE(OnStructure(w, {6, 6}), nullptr);
    EXPECT_TRUE(marker->IsDispelled());
    EXPECT_FALSE(colony->HasStructure());
    EXPECT_EQ(FindColony(colony), nullptr);
    EXPECT_EQ(colony->GetTerrainOverride(), kTerrainBarren);
}

// A Husk rises at the third turn start and then every second one while the square is free or holds the
// caster's Husks with room; never in a full group of them or beside an enemy.
TEST(CorAbominationCards, HusksRiseEverySecondTurn) {
    SCardWorld w;
    CSquare* square = w.world.Square(5, 5);
    TCountedRef<CSpell> card(w.OnSquare(CardId("Husks"), {5, 5}));
    ASSERT_TRUE(card);
    StartTurnOnWorld(w, 2);
    EXPECT_EQ(square->GetGroup(), nullptr);
    StartTurnOnWorld(w);
    ASSERT_EQ(Husks(square), 1);
    EXPECT_EQ(square->GetGroup()->GetController(), w.world.Red());
    StartTurnOnWorld(w);
    EXPECT_EQ(Husks(square), 1);
    StartTurnOnWorld(w);
    EXPECT_EQ(Husks(square), 2);
    EXPECT_FALSE(card->IsDispelled()); // its own monsters do not send it away

    // Full: nothing rises.
    CGroup* husks = square->GetGroup();
    while (husks->GetSize() < 8)
        w.world.AddMinion(husks, Monster(1, 7));
    StartTurnOnWorld(w, 2);
    EXPECT_EQ(husks->GetSize(), 8);

    // Beside an enemy group: nothing rises either.
    SCardWorld other;
    TCountedRef<CSpell> second(other.OnSquare(CardId("Husks"), {4, 4}));
    ASSERT_TRUE(second);
    CGroup* enemy = other.world.PlaceGroup(1, {4, 4}, {Monster(2, 10)});
    StartTurnOnWorld(other, 3);
    EXPECT_EQ(enemy->GetSize(), 1);
    EXPECT_EQ(Husks(other.world.Square(4, 4)), 0);
}

// A recruit group coming in sends it away, a monster group does not; a square no longer barren drops it.
TEST(CorAbominationCards, HusksLeaveForRecruitsAndOtherTerrain) {
    SCardWorld w;
    TCountedRef<CSpell> card(w.OnSquare(CardId("Husks"), {5, 5}));
    ASSERT_TRUE(card);
    CSquare* square = w.world.Square(5, 5);
    CGroup* monsters = w.world.PlaceGroup(1, {5, 6}, {Monster(2, 10)});
    square->RaiseEventWithGroupSquare(ON_ENTER, monsters, square);
    EXPECT_FALSE(card->IsDispelled());
    CGroup* recruits = w.world.PlaceRecruits(1, {5, 4}, 1);
    square->RaiseEventWithGroupSquare(ON_ENTER, recruits, square);
    EXPECT_TRUE(card->IsDispelled());

    TCountedRef<CSpell> again(w.OnSquare(CardId("Husks"), {7, 7}));
    ASSERT_TRUE(again);
    CSquare* other = w.world.Square(7, 7);
    EXPECT_TRUE(SpellRequirementsHold(again.Get()));
    SetSquareTerrain(other, kTerrainForest, w.world.Blue(), 0, true);
    DropInvalidSpells(other, nullptr);
    EXPECT_TRUE(again->IsDispelled());
}

// Nature spells aimed at the square are refused in the Husks' name; a Nature spell on a minion there is not.
TEST(CorAbominationCards, HusksRefuseNatureSquareSpells) {
    SCardWorld w;
    std::string error;
    ASSERT_TRUE(w.world.LoadCardSetData(&error)) << error; // the houses of the spells come with their costs
    YDCreature* recruit = w.world.PlaceRecruits(1, {5, 5}, 1)->GetFirstMinion();
    ASSERT_TRUE(w.OnSquare(CardId("Husks"), {5, 5}));
    CSquare* square = w.world.Square(5, 5);
    TCountedRef<CSpell> spring(w.Card(CardId("Healing Spring"), 1));
    CStringList reasons;
    EXPECT_EQ(square->RaiseEventWithSpellAndList(ON_ALLOW_ENCHANT, spring.Get(), &reasons), kWalkRefuse);
    EXPECT_NE(std::find(reasons.begin(), reasons.end(), "Husks"), reasons.end());
    TCountedRef<CSpell> favors(w.Card(CardId("Dryad's Favors"), 1));
    reasons.clear();
    EXPECT_GE(recruit->RaiseEventWithSpellAndList(ON_ALLOW_ENCHANT, favors.Get(), &reasons), kWalkNeutral);
    EXPECT_TRUE(reasons.empty());
    TCountedRef<CSpell> plague(w.Card(CardId("Wild Plague"), 1));
    EXPECT_GE(square->RaiseEventWithSpellAndList(ON_ALLOW_ENCHANT, plague.Get(), nullptr), kWalkNeutral);
}

// After a combat the saw kills the most wounded mate with its sound and heals the rest, itself too; with
// no wounded mate nothing happens, not even the healing.
TEST(CorAbominationCards, SawbonesEatsTheMostWoundedMate) {
    SCardWorld w;
    CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Swordsman(), Archer(), Swordsman()});
    ASSERT_TRUE(w.OnGroup(CardId("Sawbones"), g));
    std::vector<YDCreature*> m = SCardWorld::Minions(g);
    ASSERT_EQ(m.size(), 4u);
    YDCreature* saw = m[3];
    saw->SetHitPoints(saw->GetStoredHitPoints() - 2);
    CGroup* enemy = w.world.PlaceRecruits(1, {5, 6}, 1);

    SCardWorld::BeginCombat(g, enemy);
    SCardWorld::EndCombat(g, enemy);
    EXPECT_EQ(g->GetSize(), 4);
    EXPECT_EQ(saw->GetWounds(), 2);

    m[1]->SetHitPoints(m[1]->GetStoredHitPoints() - 3);
    m[0]->SetHitPoints(m[0]->GetStoredHitPoints() - 1);
    w.world.Presenter().ClearCalls();
    SCardWorld::BeginCombat(g, enemy);
    SCardWorld::EndCombat(g, enemy);
    EXPECT_TRUE(m[1]->IsDead());
    EXPECT_EQ(g->GetSize(), 3);
    EXPECT_EQ(SCardWorld::Wounds(g), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(w.world.Presenter().ValuesOf("PlayGameSound"),
              (std::vector<std::vector<int>>{{kSoundAbominationSaws}}));
}

// Refused on a group with any wound and on an enemy's group; at each combat start its bolt strikes a random
// enemy minion, its card shown.
TEST(CorAbominationCards, VolgarisNeedsAnUnhurtFriendlyGroup) {
    SCardWorld w;
    CGroup* hurt = w.world.PlaceGroup(0, {3, 3}, {Monster(2, 10), Monster(2, 10)});
    NewestMinion(hurt)->SetHitPoints(NewestMinion(hurt)->GetStoredHitPoints() - 1);
    EXPECT_EQ(w.OnGroup(CardId("Volgaris"), hurt), nullptr);
    EXPECT_EQ(hurt->GetSize(), 2);
    CGroup* enemy = w.world.PlaceGroup(1, {7, 7}, {Monster(2, 10)});
    EXPECT_EQ(w.OnGroup(CardId("Volgaris"), enemy), nullptr);
    EXPECT_EQ(enemy->GetSize(), 1);

    CGroup* own = w.world.PlaceGroup(0, {5, 5}, {Monster(2, 10)});
    ASSERT_TRUE(w.OnGroup(CardId("Volgaris"), own));
    CGroup* volgaris = w.world.Square(5, 5)->GetGroup();
    ASSERT_NE(volgaris, nullptr);
    ASSERT_EQ(volgaris->GetFirstMinion()->GetBaseArt(), CardId("Volgaris"));
    CGroup* foes = w.world.PlaceGroup(1, {5, 6}, {Monster(2, 30), Monster(2, 30), Monster(2, 30)});
    w.world.Presenter().ClearCalls();
    SCardWorld::BeginCombat(volgaris, foes);
    int hurtFoes = 0;
    for (int wounds : SCardWorld::Wounds(foes))
        hurtFoes += wounds > 0 ? 1 : 0;
    EXPECT_EQ(hurtFoes, 1);
    EXPECT_GE(w.world.Presenter().Count("ShowSpellCard"), 1);
    SCardWorld::EndCombat(volgaris, foes);
}

} // namespace
