// The making cards of the third set on the test world: one scenario each, with the edges that can go wrong.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/minion_kinds.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/battle.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/spells/_base/spell_target.h"
#include "kestrane/spells/_support/relations.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/scost/spell_cost.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"
#include "orbhold/selements/walk.h"

namespace cormaking_test {

int SpellCount(const CSpellTarget* target) {
    int n = 0;
    for (CSpellNode* node = target->GetFirstSpellNode(true); node; node = node->GetNext(true, true))
        ++n;
    return n;
}

// A fighter of the kind (1 swordsman, 2 archer) and house with the numbers given.
SMinionSpec Fighter(int type, int houseBit, int damage, int hitPoints) {
    const bool archer = type == 2;
    return {
        type, CritterStats{archer ? 0 : damage, archer ? damage : 0, hitPoints, 0, 1, 1, houseBit}, 0, {}};
}

// The board square that holds the group, or null when the group is off the board.
CSquare* BoardSquareOf(SCardWorld& w, const CGroup* group) {
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 12; ++y)
            if (CSquare* s = w.world.Square(x, y); s && s->GetGroup() == group)
                return s;
    return nullptr;
}
// Its board-view cell, (-1, -1) off the board.
CPoint BoardCellOf(SCardWorld& w, const CGroup* group) {
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 12; ++y)
            if (CSquare* s = w.world.Square(x, y); s && s->GetGroup() == group)
                return {x, y};
    return {-1, -1};
}

constexpr int kHelmHelperId = 4226;

// One scenario per card, in the order of the data rows.
TEST(CorMakingCards, EachCardTakesEffect) {
    const SCardScenario scenarios[] = {
        // Only on a mountain; the gnome climbs and carries its helper.
        {"Gnome",
         [](SCardWorld& w, int id) {
             EXPECT_EQ(w.OnSquare(id, {5, 5}), nullptr) << "no mountain";
             EXPECT_EQ(w.world.Square(5, 5)->GetGroup(), nullptr);
             EXPECT_TRUE(
                 SetSquareTerrain(w.world.Square(5, 5), kTerrainMountain, w.world.Neutral(), 0, false));
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             ASSERT_NE(g, nullptr);
             ASSERT_EQ(g->GetSize(), 1);
             YDCreature* m = g->GetFirstMinion();
             EXPECT_TRUE(MinionIsKind(m, kAllHousesMask, kClassMonster));
             EXPECT_EQ(SCardWorld::SpellsOf(m, HelperId("Gnome")), 1);
             EXPECT_TRUE(m->QueryFlag(kWalkClimbing));
             EXPECT_EQ(g->GetController(), w.world.Red());
         }},
        // Three archers with bows; one killed in melee bursts for 2 over its killer, armour or not.
        {"Combustioneers", CastOnSquareAt(5, 5),
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             ASSERT_NE(g, nullptr);
             const std::vector<YDCreature*> bombs = SCardWorld::Minions(g);
             ASSERT_EQ(bombs.size(), 3u);
             for (YDCreature* m : bombs) {
                 EXPECT_EQ(SCardWorld::SpellsOf(m, HelperId("Combustioneers")), 1);
                 EXPECT_NE(m->FindSpell(kBowHelper), nullptr);
             }
             YDCreature* killer =
                 w.world.PlaceGroup(1, {5, 6}, {{1, CritterStats{3, 0, 20, 2, 1, 1, kHouseWarBit}, 0, {}}})
                     ->GetFirstMinion();
             ASSERT_EQ(killer->GetArmor(), 2);
             bombs[0]->Kick(killer, nullptr, kKillInCombat);
             EXPECT_EQ(g->GetSize(), 2);
             EXPECT_EQ(killer->GetMaxHitPoints() - killer->GetHitPoints(), 2);
         }},
        // An own recruit group standing on the mine is taken off the board at the next turn's start; the mine
        // stays.
        {"Lost Mine",
         [](SCardWorld& w, int id) {
             w.world.PlaceRecruits(0, {5, 5}, 2);
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell* card) {
             TCountedRef<CSpell> mine(card);
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             ASSERT_NE(g, nullptr) << "taken only at a turn's start";
             StartTurnOnWorld(w);
             EXPECT_EQ(BoardSquareOf(w, g), nullptr);
             EXPECT_FALSE(w.world.Red()->OwnsGroup(g));
             EXPECT_TRUE(mine->IsInPlay());
             EXPECT_EQ(w.world.Square(5, 5)->FindSpell(CardId("Lost Mine")), mine.Get());
         }},
        // The keep makes nothing in the turn of the cast; dispelled early, it makes again what a keep like it
        // makes.
        {"Panopticon",
         [](SCardWorld& w, int id) {
             for (const CPoint cell : {CPoint{5, 5}, CPoint{7, 7}})
                 w.world.BuildStructure(0, cell, kStructureKeep, 2)->AddBasicMana(kManaOrder, 2);
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell* card) {
             TCountedRef<CSpell> panopticon(card);
             CRecruitFactory* keep = w.world.Square(5, 5)->GetStructure();
             ASSERT_NE(keep, nullptr);
             CSpellCost made;
             keep->GetBasicMana(made);
             EXPECT_EQ(made.GetTotal(), 0);
             CSpellCost plain;
             w.world.Square(7, 7)->GetStructure()->GetBasicMana(plain);
             ASSERT_GT(plain.GetCost(kManaOrder), 0);
             panopticon->Dispel();
             CSpellCost own;
             keep->GetBasicMana(own);
             EXPECT_EQ(own.GetTotal(), plain.GetTotal());
             EXPECT_EQ(own.GetCost(kManaOrder), plain.GetCost(kManaOrder));
             EXPECT_EQ(w.world.Square(5, 5)->FindSpell(CardId("Panopticon")), nullptr);
         }},
        // A shot of 4 at the recruit goes back to the archer that fired it.
        {"Deflection",
         [](SCardWorld& w, int id) {
             return w.OnMinion(
                 id, w.world.PlaceGroup(0, {5, 5}, {Fighter(1, kHouseMakingBit, 1, 20)})->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell* card) {
             YDCreature* own = card->GetCreature();
             ASSERT_NE(own, nullptr);
             YDCreature* archer =
                 w.world.PlaceGroup(1, {5, 6}, {Fighter(2, kHouseWarBit, 3, 20)})->GetFirstMinion();
             own->TakeDamage_(archer, 4, 2);
             EXPECT_EQ(own->GetMaxHitPoints() - own->GetHitPoints(), 4);
             EXPECT_EQ(archer->GetMaxHitPoints() - archer->GetHitPoints(), 4);
         }},
        // A neutral monster group makes for the bearer's group from anywhere on the board.
        {"Belvario's Horn",
         [](SCardWorld& w, int id) {
             return w.OnMinion(id, w.world.PlaceRecruits(0, {5, 5}, 2)->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell* card) {
             CGroup* bearer = card->GetCreature()->GetGroup();
             CGroup* monsters = w.world.PlaceGroup(2, {9, 9}, {Monster(2, 10)});
             const MoveDescript lured = monsters->GetMoveDesc();
             EXPECT_EQ(lured.m_priorityRule, 3);
             EXPECT_EQ(lured.m_huntRange, 12);
             BCustomTargetAlgorithm* algorithm = nullptr;
             YDCreature* first = monsters->GetFirstMinion();
             first->RaiseEventWithTargetAlgorithm(ALTER_TARGET_ALGORITHM, first, &algorithm);
             auto* goal = dynamic_cast<BGoalGroupTargeting*>(algorithm);
             ASSERT_NE(goal, nullptr);
             EXPECT_EQ(goal->GetGoalGroup(monsters), bearer);
         }},
        // Every minion of the group carries the Helm's guard, which turns away the opponent's group spells.
        {"Beobogh's Helm",
         [](SCardWorld& w, int id) {
             return w.OnMinion(id, w.world.PlaceRecruits(0, {5, 5}, 3)->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell* card) {
             CGroup* g = card->GetCreature()->GetGroup();
             EXPECT_EQ(SCardWorld::Carriers(g, kHelmHelperId), 3);
             EXPECT_EQ(PlayerCastOnGroup(w, CardId("Shieldbearers"), g, 1), nullptr);
             EXPECT_EQ(SCardWorld::Carriers(g, CardId("Shieldbearers")), 0);
         }},
    };
    PlayCardScenarios(scenarios);
}

// The square left turns barren and the square entered a mountain; a mountain entered stays as it was.
TEST(CorMakingCards, GnomePavesItsWay) {
    struct SCase {
        const char* name;
        int entered; // the terrain of the square entered
    } cases[] = {{"into a forest", kTerrainForest}, {"onto a mountain", kTerrainMountain}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SCardWorld w;
        CSquare* from = w.world.Square(5, 5);
        CSquare* to = w.world.Square(5, 6);
        ASSERT_TRUE(SetSquareTerrain(from, kTerrainMountain, w.world.Neutral(), 0, false));
        ASSERT_TRUE(SetSquareTerrain(to, c.entered, w.world.Neutral(), 0, false));
        ASSERT_NE(w.OnSquare(CardId("Gnome"), {5, 5}), nullptr);
        CGroup* g = from->GetGroup();
        ASSERT_NE(g, nullptr);
        const int spellsBefore = SpellCount(to);
        g->GetGroupMove()->SetToSquare(to);
        g->RaiseEventWithGroupSquare(ON_MOVE, g, to);
        EXPECT_EQ(from->GetTerrainOverride(), kTerrainBarren);
        EXPECT_EQ(to->GetTerrainOverride(), kTerrainMountain);
        if (c.entered == kTerrainMountain) {
            EXPECT_EQ(SpellCount(to), spellsBefore);
        }
    }
}

// Against a group with an Unmaking recruit the enemy's square becomes a mountain before the first round
// and the gnome's side leaves when the third begins, even when that recruit falls first; against any
// other group it fights on.
TEST(CorMakingCards, GnomeLeavesUnmakingRecruitsAtTheThirdRound) {
    struct SCase {
        const char* name;
        int house;
        bool leaves;
    } cases[] = {{"an Unmaking archer", kHouseUnmakingBit, true},
                 {"a Making archer", kHouseMakingBit, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SCardWorld w;
        w.world.Kernel().SetEdgePlayer(w.world.Red());
        ASSERT_TRUE(SetSquareTerrain(w.world.Square(5, 5), kTerrainMountain, w.world.Neutral(), 0, false));
        ASSERT_NE(w.OnSquare(CardId("Gnome"), {5, 5}), nullptr);
        CGroup* gnome = w.world.Square(5, 5)->GetGroup();
        CGroup* enemy =
            w.world.PlaceGroup(1, {5, 6}, {Fighter(2, c.house, 1, 1), Monster(3, 80), Monster(3, 80)});
        const int cardsBefore = w.world.Presenter().Count("ShowSpellCard");
        gnome->SetEnemy(enemy);
        enemy->SetEnemy(gnome);
        CBattle battle(nullptr, gnome, enemy);
        battle.Begin();
        EXPECT_EQ(w.world.Square(5, 6)->GetTerrainOverride() == kTerrainMountain, c.leaves);
        for (int guard = 0; battle.GetState() != CBattle::kFinished && guard < 10000; ++guard)
            battle.Run();
        ASSERT_EQ(battle.GetState(), CBattle::kFinished);
        if (c.leaves) {
            EXPECT_EQ(battle.GetRound(), 3);
            EXPECT_GT(w.world.Presenter().Count("ShowSpellCard"), cardsBefore);
        } else {
            EXPECT_GT(battle.GetRound(), 3);
            EXPECT_NE(w.world.Square(5, 6)->GetTerrainOverride(), kTerrainMountain);
        }
    }
}

// The card sounds played while a test listens.
std::vector<int> g_playedCardSounds;
int RecordCardSound(int cardId) {
    g_playedCardSounds.push_back(cardId);
    return 0;
}
struct SCardSoundListener {
    CardSoundPlayer before = GetCardSoundPlayer();
    SCardSoundListener() {
        g_playedCardSounds.clear();
        SetCardSoundPlayer(&RecordCardSound);
    }
    ~SCardSoundListener() { SetCardSoundPlayer(before); }
};

// Three archers with bows; each one killed bursts for 2 over its killer, armour or not, with the Fireball's
// sound; one taken out of the game without dying bursts over nobody.
TEST(CorMakingCards, CombustioneersBurstOverTheirKiller) {
    SCardSoundListener sounds;
    SCardWorld w;
    ASSERT_NE(w.OnSquare(CardId("Combustioneers"), {5, 5}), nullptr);
    CGroup* g = w.world.Square(5, 5)->GetGroup();
    ASSERT_NE(g, nullptr);
    const std::vector<YDCreature*> bombs = SCardWorld::Minions(g);
    ASSERT_EQ(bombs.size(), 3u);
    for (YDCreature* m : bombs) {
        EXPECT_EQ(SCardWorld::SpellsOf(m, HelperId("Combustioneers")), 1);
        EXPECT_NE(m->FindSpell(kBowHelper), nullptr);
    }
    CGroup* archers =
        w.world.PlaceGroup(1, {5, 6}, {{2, CritterStats{0, 3, 20, 2, 1, 1, 4}, 0, {}}, Archer()});
    YDCreature* archer = archers->GetFirstMinion();
    bombs[0]->Kick(archer, nullptr, kKillInCombat);
    bombs[1]->Kick(archer, nullptr, kKillInCombat);
    EXPECT_EQ(archer->GetMaxHitPoints() - archer->GetHitPoints(), 4);
    bombs[2]->Kick(archer, nullptr, kKillRemove);
    EXPECT_EQ(archer->GetMaxHitPoints() - archer->GetHitPoints(), 4);
    EXPECT_EQ(g_playedCardSounds, (std::vector<int>{CardId("Fireball"), CardId("Fireball")}));
    EXPECT_EQ(SCardWorld::Wounds(archers)[1], 0);
}

// Three bursts in a row kill a killer of 6 hit points; a bomb that dies of nothing hurts nobody.
TEST(CorMakingCards, CombustioneersThreeBurstsKill) {
    SCardWorld w;
    ASSERT_NE(w.OnSquare(CardId("Combustioneers"), {5, 5}), nullptr);
    const std::vector<YDCreature*> bombs = SCardWorld::Minions(w.world.Square(5, 5)->GetGroup());
    ASSERT_EQ(bombs.size(), 3u);
    YDCreature* archer = w.world.PlaceGroup(1, {5, 6}, {Fighter(2, kHouseWarBit, 3, 6)})->GetFirstMinion();
    for (YDCreature* bomb : bombs)
        bomb->Kick(archer, nullptr, kKillInCombat);
    EXPECT_TRUE(archer->IsDead());
    // No killer: nothing to burst over.
    SCardWorld v;
    ASSERT_NE(v.OnSquare(CardId("Combustioneers"), {5, 5}), nullptr);
    CGroup* other = v.world.PlaceGroup(1, {5, 6}, {Fighter(2, kHouseWarBit, 3, 6)});
    v.world.Square(5, 5)->GetGroup()->GetFirstMinion()->Kick(nullptr, nullptr, kKillInCombat);
    EXPECT_EQ(SCardWorld::Wounds(other)[0], 0);
}

// The blow's damage goes back to the striker; a blow of 0 and damage with no striker go nowhere, so two
// deflections do not answer each other.
TEST(CorMakingCards, DeflectionReturnsTheBlow) {
    struct SCase {
        const char* name;
        int amount;
        bool fromStriker;
        bool strikerDeflects;
        int strikerWound;
    } cases[] = {{"a blow of 3", 3, true, false, 3},
                 {"a blow of 0", 0, true, false, 0},
                 {"damage without a striker", 3, false, false, 0},
                 {"a deflecting striker", 3, true, true, 3}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SCardWorld w;
        YDCreature* own =
            w.world.PlaceGroup(0, {5, 5}, {Fighter(1, kHouseMakingBit, 1, 20)})->GetFirstMinion();
        YDCreature* striker =
            w.world.PlaceGroup(1, {5, 6}, {Fighter(1, kHouseWarBit, 3, 20)})->GetFirstMinion();
        ASSERT_NE(w.OnMinion(CardId("Deflection"), own), nullptr);
        if (c.strikerDeflects) {
            ASSERT_NE(w.OnMinion(CardId("Deflection"), striker, 1), nullptr);
        }
        if (c.fromStriker)
            own->TakeDamage_(striker, c.amount, 1);
        else
            own->Ding(nullptr, nullptr, c.amount, 12);
        EXPECT_EQ(own->GetMaxHitPoints() - own->GetHitPoints(), c.amount);
        EXPECT_EQ(striker->GetMaxHitPoints() - striker->GetHitPoints(), c.strikerWound);
    }
}

// An own recruit group standing on the mine at a turn's start leaves the board for 2 to 4 turns and comes
// back on a square without a structure; the mine then takes the next one.
TEST(CorMakingCards, LostMineHidesAnOwnRecruitGroup) {
    std::set<int> awayTurns;
    for (int seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        SCardWorld w;
        w.world.Game().SeedRandom(static_cast<uint32_t>(seed));
        CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 2);
        ASSERT_NE(w.OnSquare(CardId("Lost Mine"), {5, 5}), nullptr);
        EXPECT_EQ(w.world.Square(5, 5)->GetGroup(), g) << "taken only at a turn's start";
        StartTurnOnWorld(w);
        EXPECT_EQ(BoardSquareOf(w, g), nullptr);
        EXPECT_FALSE(w.world.Red()->OwnsGroup(g));
        int turns = 0;
        while (!BoardSquareOf(w, g) && turns < 10) {
            StartTurnOnWorld(w);
            ++turns;
        }
        awayTurns.insert(turns);
        CSquare* back = BoardSquareOf(w, g);
        ASSERT_NE(back, nullptr);
        EXPECT_FALSE(back->HasStructure());
        EXPECT_EQ(SCardWorld::Minions(g).size(), 2u);
        // The mine stays and takes the next own recruit group.
        if (back != w.world.Square(5, 5)) {
            CGroup* next = w.world.PlaceRecruits(0, {5, 5}, 1);
            StartTurnOnWorld(w);
            EXPECT_EQ(BoardSquareOf(w, next), nullptr);
        }
    }
    EXPECT_EQ(*awayTurns.begin(), 2);
    EXPECT_EQ(*awayTurns.rbegin(), 4);
}

// A mine that goes while it holds a group lets go of it: the group is taken out of the game, not left
// away for good.
TEST(CorMakingCards, LostMineDispelledWhileHoldingAGroup) {
    SCardWorld w;
    CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 2);
    const std::vector<YDCreature*> held = SCardWorld::Minions(g);
    TCountedRef<CSpell> mine(w.OnSquare(CardId("Lost Mine"), {5, 5}));
    ASSERT_TRUE(mine);
    StartTurnOnWorld(w);
    ASSERT_EQ(BoardSquareOf(w, g), nullptr);
    mine->Dispel();
    for (YDCreature* m : held)
        EXPECT_TRUE(m->IsDead());
    StartTurnOnWorld(w, 5);
    EXPECT_EQ(w.world.Square(5, 5)->GetGroup(), nullptr);
}

// With a structure on every square there is nowhere to come back to: the mine goes at once and never takes
// the group standing on it.
TEST(CorMakingCards, LostMineWithoutAReturnSquareGoesAtOnce) {
    SCardWorld w;
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 12; ++y)
            if (w.world.Square(x, y))
                w.world.BuildStructure(-1, {x, y});
    CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 2);
    TCountedRef<CSpell> mine(w.Card(CardId("Lost Mine")));
    CastSpellOnSquare(mine.Get(), w.world.Square(5, 5), nullptr, 0);
    EXPECT_TRUE(mine->IsDispelled());
    EXPECT_EQ(w.world.Square(5, 5)->FindSpell(CardId("Lost Mine")), nullptr);
    StartTurnOnWorld(w, 5);
    EXPECT_EQ(w.world.Square(5, 5)->GetGroup(), g);
    EXPECT_TRUE(w.world.Red()->OwnsGroup(g));
}

// A monster group or the opponent's group on the mine stays where it is.
TEST(CorMakingCards, LostMineLeavesOtherGroups) {
    for (const bool monsters : {true, false}) {
        SCOPED_TRACE(monsters);
        SCardWorld w;
        CGroup* g =
            monsters ? w.world.PlaceGroup(0, {5, 5}, {Monster(2, 10)}) : w.world.PlaceRecruits(1, {5, 5}, 2);
        ASSERT_NE(w.OnSquare(CardId("Lost Mine"), {5, 5}), nullptr);
        StartTurnOnWorld(w, 3);
        EXPECT_EQ(w.world.Square(5, 5)->GetGroup(), g);
    }
}

// A return square that holds a group keeps the mine's group away until the square is free.
TEST(CorMakingCards, LostMineWaitsForAFreeReturnSquare) {
    constexpr uint32_t kSeed = 5;
    CPoint back{-1, -1};
    int turnsAway = 0;
    {
        SCardWorld w;
        w.world.Game().SeedRandom(kSeed);
        CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 1);
        ASSERT_NE(w.OnSquare(CardId("Lost Mine"), {5, 5}), nullptr);
        StartTurnOnWorld(w);
        while (BoardCellOf(w, g).x < 0 && turnsAway < 10) {
            StartTurnOnWorld(w);
            ++turnsAway;
        }
        back = BoardCellOf(w, g);
        ASSERT_GE(back.x, 0);
    }
    // The same draws again, with a group standing on that square when the mine's group is due back.
    SCardWorld w;
    w.world.Game().SeedRandom(kSeed);
    CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 1);
    ASSERT_NE(w.OnSquare(CardId("Lost Mine"), {5, 5}), nullptr);
    StartTurnOnWorld(w);
    ASSERT_LT(BoardCellOf(w, g).x, 0);
    CGroup* standing = w.world.PlaceRecruits(1, back, 1);
    StartTurnOnWorld(w, turnsAway + 2);
    EXPECT_LT(BoardCellOf(w, g).x, 0);
    standing->GetFirstMinion()->Kick(nullptr, nullptr, kKillRemove);
    ASSERT_EQ(w.world.Square(back)->GetGroup(), nullptr);
    StartTurnOnWorld(w);
    EXPECT_EQ(BoardCellOf(w, g).x, back.x);
    EXPECT_EQ(BoardCellOf(w, g).y, back.y);
}

// The keep's own mana is replaced: nothing at 7 turns left, then one mana of each kind in turn, and the
// keep's own production again when the spell is gone.
TEST(CorMakingCards, PanopticonTurnsTheKindsOfMana) {
    SCardWorld w;
    CRecruitFactory* keep = w.world.BuildStructure(0, {5, 5}, kStructureKeep, 2);
    keep->AddBasicMana(kManaOrder, 2);
    CSpellCost own;
    keep->GetBasicMana(own);
    ASSERT_GT(own.GetTotal(), 0);
    ASSERT_NE(w.OnSquare(CardId("Panopticon"), {5, 5}), nullptr);
    const ManaType kinds[] = {kNoMana,      kManaOrder, kManaStrife, kManaClarity,
                              kManaMystery, kManaWill,  kManaWorld};
    for (int turn = 0; turn < 7; ++turn) {
        SCOPED_TRACE(turn);
        CSpellCost made;
        keep->GetBasicMana(made);
        EXPECT_EQ(made.GetTotal(), turn == 0 ? 0 : 1);
        if (turn > 0) {
            EXPECT_EQ(made.GetCost(kinds[turn]), 1);
        }
        StartTurnOnWorld(w);
    }
    CSpellCost after;
    keep->GetBasicMana(after);
    EXPECT_EQ(after.GetTotal(), own.GetTotal());
    EXPECT_EQ(w.world.Square(5, 5)->FindSpell(CardId("Panopticon")), nullptr);
}

// Refused on the opponent's recruit and on a recruit whose group stands in a keep or town.
TEST(CorMakingCards, BelvariosHornRefusals) {
    struct SCase {
        const char* name;
        int owner;
        int structure;
    } cases[] = {
        {"the opponent's recruit", 1, 0}, {"in a keep", 0, kStructureKeep}, {"in a town", 0, kStructureTown}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SCardWorld w;
        if (c.structure)
            w.world.BuildStructure(c.owner, {5, 5}, c.structure);
        CGroup* g = w.world.PlaceRecruits(c.owner, {5, 5}, 1);
        EXPECT_EQ(w.OnMinion(CardId("Belvario's Horn"), g->GetFirstMinion()), nullptr);
    }
}

struct SHornScene {
    SCardWorld w;
    CGroup* bearer = nullptr;
    CGroup* monsters = nullptr;
    CGroup* recruits = nullptr;
    CSpell* horn = nullptr;

    void Blow() {
        bearer = w.world.PlaceRecruits(0, {5, 5}, 2);
        monsters = w.world.PlaceGroup(2, {9, 9}, {Monster(2, 10)});
        recruits = w.world.PlaceRecruits(1, {2, 8}, 1);
        horn = w.OnMinion(CardId("Belvario's Horn"), bearer->GetFirstMinion());
        ASSERT_NE(horn, nullptr);
    }
    static BCustomTargetAlgorithm* AlgorithmOf(CGroup* g) {
        BCustomTargetAlgorithm* algorithm = nullptr;
        YDCreature* first = g->GetFirstMinion();
        first->RaiseEventWithTargetAlgorithm(ALTER_TARGET_ALGORITHM, first, &algorithm);
        return algorithm;
    }
};

// Every monster heads for the bearer's group while the Horn is in play; recruits are left alone; a second
// Horn is refused while one is in play.
TEST(CorMakingCards, BelvariosHornLuresEveryMonster) {
    SHornScene s;
    ASSERT_NO_FATAL_FAILURE(s.Blow());
    const MoveDescript lured = s.monsters->GetMoveDesc();
    EXPECT_EQ(lured.m_target, nullptr);
    EXPECT_EQ(lured.m_spare, -1);
    EXPECT_EQ(lured.m_priorityRule, 3);
    EXPECT_EQ(lured.m_huntRange, 12);
    auto* goal = dynamic_cast<BGoalGroupTargeting*>(SHornScene::AlgorithmOf(s.monsters));
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->GetGoalGroup(s.monsters), s.bearer);
    EXPECT_EQ(SHornScene::AlgorithmOf(s.recruits), nullptr);
    const MoveDescript plain = s.recruits->GetMoveDesc();
    EXPECT_EQ(plain.m_priorityRule, MoveDescript().m_priorityRule);
    for (int player : {0, 1}) {
        SCOPED_TRACE(player);
        CGroup* other = s.w.world.PlaceRecruits(player, {player ? 8 : 3, 3}, 1);
        EXPECT_EQ(PlayerCastOnMinion(s.w, CardId("Belvario's Horn"), other->GetFirstMinion(), player),
                  nullptr);
    }
}

// The lure ends when the bearer leaves play.
TEST(CorMakingCards, BelvariosHornEndsWithItsBearer) {
    SHornScene s;
    ASSERT_NO_FATAL_FAILURE(s.Blow());
    s.bearer->GetFirstMinion()->Kick(nullptr, nullptr, kKillInCombat);
    EXPECT_EQ(SHornScene::AlgorithmOf(s.monsters), nullptr);
    EXPECT_NE(s.monsters->GetMoveDesc().m_priorityRule, 3);
}

// The Horn stays while its group moves over open squares and goes, card shown, as soon as the group
// enters a keep, town or colony: the monsters move as before.
TEST(CorMakingCards, BelvariosHornEndsInAStructure) {
    struct SCase {
        const char* name;
        int structure; // 0: none
        bool objectless;
    } cases[] = {{"an open square", 0, false},
                 {"a structure kind without a structure", kStructureTown, true},
                 {"a keep", kStructureKeep, false},
                 {"a town", kStructureTown, false},
                 {"a colony", kStructureColony, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SHornScene s;
        ASSERT_NO_FATAL_FAILURE(s.Blow());
        const MoveDescript before = [&] {
            MoveDescript d = s.monsters->GetMoveDesc();
            return d;
        }();
        CSquare* to = s.w.world.Square(5, 6);
        if (c.objectless)
            to->SetStructureKind(c.structure);
        else if (c.structure)
            s.w.world.BuildStructure(0, {5, 6}, c.structure);
        const int cardsBefore = s.w.world.Presenter().Count("ShowSpellCard");
        TCountedRef<CSpell> horn(s.horn);
        s.bearer->RaiseEventWithGroupSquare(ON_MOVE, s.bearer, to);
        const bool ends = c.structure != 0 && !c.objectless;
        EXPECT_EQ(horn->IsInPlay(), !ends);
        EXPECT_EQ(s.bearer->GetFirstMinion()->FindSpell(CardId("Belvario's Horn")) == nullptr, ends);
        EXPECT_EQ(SHornScene::AlgorithmOf(s.monsters) == nullptr, ends);
        EXPECT_EQ(s.monsters->GetMoveDesc().m_priorityRule == before.m_priorityRule, !ends);
        EXPECT_EQ(s.w.world.Presenter().Count("ShowSpellCard") > cardsBefore, ends);
        if (ends) {
            // A new Horn is welcome again.
            CGroup* other = s.w.world.PlaceRecruits(0, {3, 3}, 1);
            EXPECT_NE(PlayerCastOnMinion(s.w, CardId("Belvario's Horn"), other->GetFirstMinion()), nullptr);
        }
    }
}

// The Helm's group refuses the opponent's group spells and Unmaking spells on one of its minions, its own
// player's included; other spells on one minion and the own player's group spells come through.
TEST(CorMakingCards, BeoboghsHelmRefusals) {
    struct SCase {
        const char* card;
        int caster;
        bool onGroup;
        bool refused;
    } cases[] = {{"Shieldbearers", 1, true, true},   {"Shieldbearers", 0, true, false},
                 {"Weakness", 0, false, true},       {"Weakness", 1, false, true},
                 {"Shell of Gold", 1, false, false}, {"Bow of Quickening", 0, false, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.card) + (c.caster ? " by the opponent" : " by its own player"));
        SCardWorld w;
        CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Swordsman(4), Archer(4), Swordsman(8)});
        ASSERT_NE(w.OnMinion(CardId("Beobogh's Helm"), g->GetFirstMinion()), nullptr);
        ASSERT_EQ(SCardWorld::Carriers(g, kHelmHelperId), 3);
        YDCreature* target = g->GetFirstMinion()->GetNext();
        CSpell* cast = c.onGroup ? PlayerCastOnGroup(w, CardId(c.card), g, c.caster)
                                 : PlayerCastOnMinion(w, CardId(c.card), target, c.caster);
        EXPECT_EQ(cast == nullptr, c.refused);
        if (c.refused) {
            TCountedRef<CSpell> again(w.Card(CardId(c.card), c.caster));
            again->SetGame(&w.world.Game());
            SCastVerdict verdict;
            CSpellTarget* on = c.onGroup ? static_cast<CSpellTarget*>(g) : target;
            EXPECT_FALSE(on->IC(again.Get(), 0, &verdict));
            // The reason named is the Helm's helper on the target.
            CSpell* guard = target->FindSpell(kHelmHelperId);
            ASSERT_NE(guard, nullptr);
            EXPECT_EQ(verdict.text, guard->GetName());
        }
    }
}

// Refused on the opponent's recruit; a group of one still gets the helper, and it goes with the Helm.
TEST(CorMakingCards, BeoboghsHelmOnlyOnFriends) {
    SCardWorld w;
    CGroup* enemy = w.world.PlaceRecruits(1, {5, 6}, 2);
    EXPECT_EQ(w.OnMinion(CardId("Beobogh's Helm"), enemy->GetFirstMinion()), nullptr);
    EXPECT_EQ(SCardWorld::Carriers(enemy, kHelmHelperId), 0);
    CGroup* own = w.world.PlaceRecruits(0, {5, 5}, 1);
    CSpell* helm = w.OnMinion(CardId("Beobogh's Helm"), own->GetFirstMinion());
    ASSERT_NE(helm, nullptr);
    EXPECT_EQ(SCardWorld::Carriers(own, kHelmHelperId), 1);
    helm->Dispel();
    EXPECT_EQ(SCardWorld::Carriers(own, kHelmHelperId), 0);
}

} // namespace cormaking_test
