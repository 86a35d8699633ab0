// The despair cards of the card set Vessary on the test world: one scenario per card, then the hero's
// refusals and curse, the blindness jumping to a monster, the gorgon's gaze and head, and the siren lure.
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/prehelper_classes.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"

namespace {

constexpr int kSirenId = 4153; // made only by the song, so it has no factory entry
constexpr int kIceTerrainHelper = 4103;

int Gaze(YDCreature* m) {
    CSpell* gaze = m->FindSpell(HelperId("Gorgon's Gaze"));
    int count = 0;
    if (gaze)
        gaze->GetQuantityLabel(count);
    return count;
}

std::set<std::pair<int, int>> SirenCells(SCardWorld& w) {
    std::set<std::pair<int, int>> cells;
    for (int x = 2; x <= 9; ++x)
        for (int y = 2; y <= 9; ++y)
            if (CSquare* square = w.world.Square(x, y); square && square->FindSpell(kSirenId))
                cells.insert({x, y});
    return cells;
}

// Each card cast once on a fresh world, and what the world shows afterwards.
TEST(VesDespairCards, EachCardTakesEffect) {
    const SCardScenario scenarios[] = {
        {"Nihil",
         [](SCardWorld& w, int id) {
             w.world.BuildStructure(0, {5, 5}, kStructureTown);
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             ASSERT_NE(g, nullptr);
             ASSERT_EQ(g->GetSize(), 1);
             YDCreature* hero = g->GetFirstMinion();
             EXPECT_EQ(hero->GetController(), w.world.Red());
             EXPECT_EQ(hero->GetHouse(), kHouseDespairBit);
             EXPECT_EQ(GetMinionClassCode(hero), kClassSwordsman);
             EXPECT_EQ(hero->GetTrainingState(), 3);
             EXPECT_EQ(SCardWorld::SpellsOf(hero, HelperId("Nihil")), 1);
             EXPECT_EQ(RecruitTileFrom(hero, "nations\\despair\\"), "nations\\heroes\\438\\");
             EXPECT_TRUE(GetOneInSetHelper(g)->Contains(CardId("Nihil")));
         }},
        // Its own recruit strikes at nothing.
        {"Blindness",
         [](SCardWorld& w, int id) {
             return w.OnMinion(id, w.world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell*) {
             YDCreature* m = w.world.Square(5, 5)->GetGroup()->GetFirstMinion();
             EXPECT_EQ(m->GetMeleeDamage(), 0);
             EXPECT_EQ(m->GetMissileDamage(), 0);
         }},
        {"Freeze",
         [](SCardWorld& w, int id) {
             EXPECT_TRUE(SetSquareTerrain(w.world.Square(5, 5), kTerrainWater, w.world.Neutral(), 0, false));
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell*) {
             CSquare* square = w.world.Square(5, 5);
             EXPECT_EQ(square->GetTerrainOverride(), kTerrainIce);
             ASSERT_NE(square->FindSpell(kIceTerrainHelper), nullptr);
             EXPECT_EQ(square->FindSpell(kIceTerrainHelper)->GetController(), w.world.Red());
         }},
        {"Gorgon", CastOnSquareAt(5, 5),
         [](SCardWorld& w, CSpell*) {
             YDCreature* gorgon = LoneMinionAt(w, 5, 5);
             ASSERT_NE(gorgon, nullptr);
             EXPECT_TRUE(MinionIsKind(gorgon, kAllHousesMask, kClassMonster));
             EXPECT_EQ(gorgon->GetMaxHitPoints(), 7);
             EXPECT_EQ(SCardWorld::SpellsOf(gorgon, HelperId("Gorgon")), 1);
         }},
        // A siren on each square around the singer, each told of its song.
        {"Siren Song",
         [](SCardWorld& w, int id) {
             return w.OnMinion(id, w.world.PlaceGroup(0, {5, 5}, {Monster(2, 8)})->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell* song) {
             EXPECT_EQ(SirenCells(w), (std::set<std::pair<int, int>>{{4, 5}, {5, 4}, {5, 6}, {6, 5}}));
             EXPECT_EQ(w.world.Square(5, 6)->FindSpell(kSirenId)->GetMother(), song);
             EXPECT_EQ(w.world.Square(5, 6)->FindSpell(kSirenId)->GetController(), w.world.Red());
         }},
    };
    PlayCardScenarios(scenarios);
}

// Nihil needs an empty structure square of the caster or of nobody, and comes once a game.
TEST(VesDespairCards, NihilOnAnEmptyFriendlyStructureOnceAGame) {
    struct SCase {
        const char* name;
        int owner;
        int groupOwner; // -1: no group
        bool cast;
    } cases[] = {
        {"own town", 0, -1, true},
        {"nobody's town", -1, -1, true},
        {"the opponent's town", 1, -1, false},
        {"own town holding own group", 0, 0, false},
        {"nobody's town holding a monster group", -1, 2, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SCardWorld w;
        w.world.BuildStructure(c.owner, {5, 5}, kStructureTown);
        CGroup* g = c.groupOwner < 0 ? nullptr : w.world.PlaceGroup(c.groupOwner, {5, 5}, {Monster(2, 5)});
        CSpell* nihil = w.OnSquare(CardId("Nihil"), {5, 5});
        EXPECT_EQ(nihil != nullptr, c.cast);
        if (g) {
            EXPECT_EQ(g->GetSize(), 1);
        }
        if (!c.cast)
            continue;
        // Refused later to both players, the card named.
        w.world.BuildStructure(1, {8, 8}, kStructureTown);
        for (int player : {0, 1}) {
            SCOPED_TRACE(player);
            const CPoint cell = player == 0 ? CPoint{3, 3} : CPoint{8, 8};
            if (player == 0)
                w.world.BuildStructure(0, cell, kStructureTown);
            TCountedRef<CSpell> again(w.Card(CardId("Nihil"), player));
            again->SetGame(&w.world.Game());
            SCastVerdict verdict;
            EXPECT_FALSE(w.world.Square(cell)->IC(again.Get(), 0, &verdict));
            EXPECT_EQ(verdict.text, "Nihil");
            EXPECT_EQ(ExecuteOnSquare(CreateSpellById(CardId("Nihil"), w.world.Player(player)),
                                      w.world.Square(cell), 0),
                      nullptr);
            EXPECT_EQ(w.world.Square(cell)->GetGroup(), nullptr);
        }
    }
}

// A blow of 0 curses nobody; a wounding blow curses its striker, whose weapons lose the turns the curse
// has left: 3, then 2, then 1, then the curse is gone. A recruit never joins the hero.
TEST(VesDespairCards, NihilCursesWhoeverWoundsHim) {
    SCardWorld w;
    w.world.BuildStructure(0, {5, 5}, kStructureTown);
    ASSERT_NE(w.OnSquare(CardId("Nihil"), {5, 5}), nullptr);
    YDCreature* hero = w.world.Square(5, 5)->GetGroup()->GetFirstMinion();
    CGroup* blue = w.world.PlaceGroup(1, {5, 6}, {Swordsman(4), Swordsman(4)});
    YDCreature* soft = blue->GetFirstMinion();
    YDCreature* hard = soft->GetNext();
    for (YDCreature* m : {soft, hard}) {
        m->BaseStats().m_melee = 5;
        m->BaseStats().m_missile = 4;
    }
    hero->TakeDamage_(soft, 0, 8);
    EXPECT_EQ(soft->FindSpell(HelperId("Nihil's Curse")), nullptr);
    hero->TakeDamage_(hard, 1, 8);
    CSpell* curse = hard->FindSpell(HelperId("Nihil's Curse"));
    ASSERT_NE(curse, nullptr);
    EXPECT_EQ(curse->GetController(), w.world.Red());
    TCountedRef<CSpell> kept(curse);
    for (int left : {3, 2, 1}) {
        SCOPED_TRACE(left);
        EXPECT_EQ(hard->GetMeleeDamage(), 5 - left);
        EXPECT_EQ(hard->GetMissileDamage(), 4 - left);
        StartTurnOnWorld(w);
    }
    EXPECT_TRUE(kept->IsDispelled());
    EXPECT_EQ(hard->FindSpell(HelperId("Nihil's Curse")), nullptr);
    EXPECT_EQ(hard->GetMeleeDamage(), 5);
    EXPECT_EQ(hero->RaiseEvent(ON_PLAN_RECRUIT_JOIN_GROUP), kWalkRefuse);
}

// A blinded recruit meeting monsters passes the blindness to one monster that is not blind yet, shown as
// its card, and is cured; meeting recruits, nothing happens; an enemy recruit cannot be blinded.
TEST(VesDespairCards, BlindnessJumpsToAMonsterItsRecruitFights) {
    SCardWorld w;
    const int blindness = CardId("Blindness");
    EXPECT_EQ(w.OnMinion(blindness, w.world.PlaceRecruits(1, {2, 2}, 1)->GetFirstMinion()), nullptr);
    CGroup* red = w.world.PlaceRecruits(0, {5, 5}, 1);
    ASSERT_NE(w.OnMinion(blindness, red->GetFirstMinion()), nullptr);

    CGroup* recruits = w.world.PlaceRecruits(1, {7, 7}, 2);
    SCardWorld::BeginCombat(red, recruits);
    SCardWorld::EndCombat(red, recruits);
    EXPECT_NE(red->GetFirstMinion()->FindSpell(blindness), nullptr);
    EXPECT_EQ(SCardWorld::Carriers(recruits, blindness), 0);

    CGroup* monsters = w.world.PlaceGroup(1, {5, 6}, {Monster(2, 8), Monster(2, 8), Monster(2, 8)});
    ASSERT_NE(w.OnMinion(blindness, monsters->GetFirstMinion()), nullptr) << "any monster may be blinded";
    w.world.Presenter().ClearCalls();
    SCardWorld::BeginCombat(red, monsters);
    EXPECT_EQ(red->GetFirstMinion()->FindSpell(blindness), nullptr);
    EXPECT_EQ(SCardWorld::Carriers(monsters, blindness), 2);
    for (YDCreature* m : SCardWorld::Minions(monsters))
        if (m != monsters->GetFirstMinion())
            if (CSpell* copy = m->FindSpell(blindness)) {
                EXPECT_EQ(copy->GetController(), w.world.Red());
                EXPECT_TRUE(copy->HasCard());
            }
    EXPECT_GE(w.world.Presenter().Count("ShowSpellCard"), 1);
}

// Three strikes of the gorgon petrify; Mirrored Armor kills the gorgon instead and keeps its counter.
TEST(VesDespairCards, TheGorgonsThirdStrikeKillsUnlessMirrored) {
    SCardWorld w;
    ASSERT_NE(w.OnSquare(CardId("Gorgon"), {5, 5}), nullptr);
    YDCreature* gorgon = w.world.Square(5, 5)->GetGroup()->GetFirstMinion();
    YDCreature* victim = w.world.PlaceGroup(1, {5, 6}, {Swordsman(4)})->GetFirstMinion();
    victim->BaseStats().m_melee = 4;
    victim->BaseStats().m_missile = 2;
    victim->BaseStats().m_armor = 1;
    struct SStep {
        int count, melee, missile, armor;
    } steps[] = {{1, 3, 1, 2}, {2, 2, 0, 3}};
    for (const SStep& s : steps) {
        gorgon->RaiseEventWithMinion(ON_STRIKE_ENEMY, victim);
        EXPECT_EQ(Gaze(victim), s.count);
        EXPECT_EQ(victim->GetMeleeDamage(), s.melee);
        EXPECT_EQ(victim->GetMissileDamage(), s.missile);
        EXPECT_EQ(victim->GetArmor(), s.armor);
        EXPECT_TRUE(victim->IsAlive());
    }
    gorgon->RaiseEventWithMinion(ON_STRIKE_ENEMY, victim);
    EXPECT_TRUE(victim->IsDead());
    EXPECT_TRUE(gorgon->IsAlive());

    YDCreature* mirrored = w.world.PlaceGroup(1, {6, 6}, {Swordsman(4)})->GetFirstMinion();
    gorgon->RaiseEventWithMinion(ON_STRIKE_ENEMY, mirrored);
    ASSERT_NE(w.OnMinion(CardId("Mirrored Armor"), mirrored, 1), nullptr);
    gorgon->RaiseEventWithMinion(ON_STRIKE_ENEMY, mirrored);
    EXPECT_TRUE(gorgon->IsDead());
    EXPECT_TRUE(mirrored->IsAlive());
    EXPECT_EQ(Gaze(mirrored), 1);
}

// The swordsman that kills the gorgon takes its head and gazes with it, mirror or not; an archer or a
// monster takes nothing; the head passes on to the swordsman that kills its carrier.
TEST(VesDespairCards, TheGorgonsHeadGoesToTheSwordsmanThatKillsIt) {
    const int head = 4182;
    struct SCase {
        const char* name;
        SMinionSpec killer;
        bool takesHead;
    } cases[] = {
        {"swordsman", Swordsman(4), true},
        {"archer", Archer(4), false},
        {"monster", Monster(3, 10), false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SCardWorld w;
        ASSERT_NE(w.OnSquare(CardId("Gorgon"), {5, 5}), nullptr);
        YDCreature* gorgon = w.world.Square(5, 5)->GetGroup()->GetFirstMinion();
        YDCreature* killer = w.world.PlaceGroup(1, {5, 6}, {c.killer})->GetFirstMinion();
        gorgon->Kick(killer, nullptr, 3);
        ASSERT_TRUE(gorgon->IsDead());
        CSpell* trophy = killer->FindSpell(head);
        EXPECT_EQ(trophy != nullptr, c.takesHead);
        if (!trophy)
            continue;
        EXPECT_EQ(trophy->GetController(), w.world.Red());
        YDCreature* enemy = w.world.PlaceGroup(0, {6, 6}, {Swordsman(4)})->GetFirstMinion();
        ASSERT_NE(w.OnMinion(CardId("Mirrored Armor"), enemy), nullptr);
        for (int strike = 0; strike < 3; ++strike)
            killer->RaiseEventWithMinion(ON_STRIKE_ENEMY, enemy);
        EXPECT_TRUE(enemy->IsDead()) << "the head fears no mirror";
        EXPECT_TRUE(killer->IsAlive());

        YDCreature* next = w.world.PlaceGroup(0, {4, 4}, {Swordsman(4)})->GetFirstMinion();
        killer->Kick(next, nullptr, 3);
        EXPECT_NE(next->FindSpell(head), nullptr);
    }
}

// At the start of the movement phase an enemy group beside a siren on open land is ordered onto the
// siren's square; a friendly group, or a siren on water, lures nobody. The song follows its singer.
TEST(VesDespairCards, SirenSongLuresOnlyEnemiesOntoOpenLand) {
    struct SCase {
        const char* name;
        int groupOwner;
        EnumTerrain sirenTerrain;
        bool lured;
    } cases[] = {
        {"enemy, plains", 1, kTerrainPlains, true},   {"enemy, forest", 1, kTerrainForest, true},
        {"enemy, desert", 1, kTerrainDesert, true},   {"enemy, barren", 1, kTerrainBarren, true},
        {"friend, plains", 0, kTerrainPlains, false}, {"enemy, water", 1, kTerrainWater, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SCardWorld w;
        const CPoint siren{5, 6};
        if (c.sirenTerrain != kTerrainPlains) { // the one siren square beside the group
            ASSERT_TRUE(SetSquareTerrain(w.world.Square(siren), c.sirenTerrain, w.world.Neutral(), 0, false));
        }
        CGroup* singer = w.world.PlaceGroup(0, {5, 5}, {Monster(2, 8)});
        CGroup* g = w.world.PlaceGroup(c.groupOwner, {5, 7}, {Swordsman(4)});
        ASSERT_NE(w.OnMinion(CardId("Siren Song"), singer->GetFirstMinion()), nullptr);
        ASSERT_NE(w.world.Square(siren)->FindSpell(kSirenId), nullptr);
        for (int i = 0; i < 3; ++i)
            w.world.Player(i)->RaiseEvent(ON_PRE_MOVE_PHASE);
        const CSquare* to = g->PeekGroupMove() ? g->PeekGroupMove()->GetToSquare() : nullptr;
        if (c.lured) {
            EXPECT_EQ(to, w.world.Square(siren));
        } else {
            EXPECT_TRUE(to == nullptr || to == g->GetSquare());
        }
    }
}

// The zone survives its singer's move: the old sirens go before the new ones come, around the new square.
TEST(VesDespairCards, SirenSongMovesWithItsSinger) {
    SCardWorld w;
    CGroup* singer = w.world.PlaceGroup(0, {5, 5}, {Monster(2, 8)});
    TCountedRef<CSpell> song(w.OnMinion(CardId("Siren Song"), singer->GetFirstMinion()));
    ASSERT_TRUE(song);
    CSquare* from = w.world.Square(5, 5);
    CSquare* to = w.world.Square(7, 5);
    from->RemoveGroup(singer);
    to->AddGroup(singer);
    singer->SetSquare(to);
    singer->RaiseEventWithGroupSquare(ON_MOVE, singer, to);
    EXPECT_FALSE(song->IsDispelled());
    EXPECT_EQ(SirenCells(w), (std::set<std::pair<int, int>>{{6, 5}, {8, 5}, {7, 4}, {7, 6}}));
    singer->GetFirstMinion()->Kick(nullptr, nullptr, 3);
    EXPECT_TRUE(SirenCells(w).empty());
}

} // namespace
