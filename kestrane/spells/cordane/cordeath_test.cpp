// The death cards of the card set Cordane on the test world: one scenario per card, then the hero hunt, the
// curse's kills, the portent's one blow, the Furies' place and combat, the vampire's brood, the shroud's
// refusals and the sands' toll.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/monster_defs.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/spell_placement.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_base/spell_target.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/spell_types.h"
#include "orbhold/selements/walk.h"

namespace {

constexpr int kFlightId = 371;
constexpr int kVampireChild = 4285; // made only by the vampire's helper, so it has no data row
constexpr int kNoviceVampireStats = 615;

int Shown(SCardWorld& w, int id) {
    int n = 0;
    for (const std::vector<int>& values : w.world.Presenter().ValuesOf("ShowSpellCard"))
        n += !values.empty() && values.front() == id ? 1 : 0;
    return n;
}

void Kill(YDCreature* killer, YDCreature* victim) {
    victim->Kick(killer, nullptr, 3);
    killer->RaiseEventWithMinions(ON_KILL, victim, killer);
}

int Living(const std::vector<YDCreature*>& minions) {
    int n = 0;
    for (YDCreature* m : minions)
        n += m->IsAlive() ? 1 : 0;
    return n;
}

void PreCombatOnWorld(SCardWorld& w) {
    for (int i = 0; i < 3; ++i)
        w.world.Player(i)->RaiseEvent(ON_PRE_COMBAT_PHASE);
}

CGroup* VampireAt(SCardWorld& w, CPoint cell) {
    return w.OnSquare(CardId("Master Vampire"), cell) ? w.world.Square(cell)->GetGroup() : nullptr;
}

TEST(CorDeathCards, EachCardTakesEffect) {
    const SCardScenario scenarios[] = {
        {"Assassin",
         [](SCardWorld& w, int id) {
             return w.OnMinion(id, w.world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell*) {
             YDCreature* recruit = w.world.Square(5, 5)->GetGroup()->GetFirstMinion();
             EXPECT_EQ(recruit->GetAttacks(), RecruitStats(1, 4).m_attacks + 1);
         }},
        // The minion's maximum is 1 and the bond is on every minion of its group.
        {"Curse of Khobai",
         [](SCardWorld& w, int id) {
             CGroup* g = w.world.PlaceGroup(1, {5, 5}, {Monster(2, 7), Swordsman(), Archer()});
             return w.OnMinion(id, g->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             EXPECT_EQ(g->GetFirstMinion()->GetMaxHitPoints(), 1);
             EXPECT_EQ(g->GetFirstMinion()->GetHitPoints(), 1);
             EXPECT_EQ(SCardWorld::Carriers(g, HelperId("Curse of Khobai's Bond")), 3);
         }},
        {"Dire Portent",
         [](SCardWorld& w, int id) {
             return w.OnMinion(id, w.world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell* card) {
             EXPECT_FALSE(card->IsDispelled());
             EXPECT_EQ(card->GetCreature(), w.world.Square(5, 5)->GetGroup()->GetFirstMinion());
         }},
        // Three flying Furies beside the caster's town.
        {"Furies",
         [](SCardWorld& w, int id) {
             w.world.Square(5, 4)->CreateTown(0);
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             ASSERT_NE(g, nullptr);
             ASSERT_EQ(g->GetSize(), 3);
             EXPECT_EQ(g->GetController(), w.world.Red());
             EXPECT_EQ(g->GetFirstMinion()->GetBaseArt(), CardId("Furies"));
             EXPECT_EQ(SCardWorld::Carriers(g, HelperId("Fury")), 3);
             EXPECT_EQ(SCardWorld::Carriers(g, kFlightId), 3);
             EXPECT_TRUE(g->GetFirstMinion()->QueryFlag(kWalkFlying));
         }},
        // One vampire, its helper on it and the children on its group.
        {"Master Vampire", CastOnSquareAt(5, 5),
         [](SCardWorld& w, CSpell*) {
             YDCreature* vampire = LoneMinionAt(w, 5, 5);
             ASSERT_NE(vampire, nullptr);
             EXPECT_EQ(vampire->GetBaseArt(), CardId("Master Vampire"));
             EXPECT_EQ(vampire->GetMaxHitPoints(), 12);
             EXPECT_EQ(SCardWorld::SpellsOf(vampire, HelperId("Master Vampire")), 1);
             EXPECT_EQ(SCardWorld::SpellsOf(vampire, kVampireChild), 1);
         }},
        {"Raven Shroud",
         [](SCardWorld& w, int id) {
             return w.OnGroup(id, w.world.PlaceRecruits(0, {5, 5}, 3));
         },
         [](SCardWorld& w, CSpell*) {
             EXPECT_EQ(SCardWorld::Carriers(w.world.Square(5, 5)->GetGroup(), CardId("Raven Shroud")), 3);
         }},
        {"Shifting Sands",
         [](SCardWorld& w, int id) {
             SetSquareTerrain(w.world.Square(5, 5), kTerrainDesert, w.world.Red(), 0, true);
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell* card) {
             EXPECT_EQ(card->GetSquare(), w.world.Square(5, 5));
             EXPECT_TRUE(SpellRequirementsHold(card));
         }},
    };
    PlayCardScenarios(scenarios);
}

// Both heroes of the enemy group die at the combat's start, the card shown once; the recruits live. Against a
// group without heroes nothing happens.
TEST(CorDeathCards, AssassinKillsTheHeroesOnly) {
    SCardWorld w;
    CGroup* own = w.world.PlaceRecruits(0, {5, 5}, 1);
    ASSERT_TRUE(w.OnMinion(CardId("Assassin"), own->GetFirstMinion()));
    CGroup* enemy = w.world.PlaceRecruits(1, {5, 6}, 3);
    ASSERT_TRUE(w.OnGroup(CardId("Khobai"), enemy, 1));
    ASSERT_TRUE(w.OnGroup(CardId("Ostralek"), enemy, 1));
    ASSERT_EQ(enemy->GetSize(), 5);
    w.world.Presenter().ClearCalls();
    const std::vector<YDCreature*> five = SCardWorld::Minions(enemy);
    SCardWorld::BeginCombat(own, enemy);
    EXPECT_EQ(Living({five[0], five[1], five[2]}), 3); // the recruits
    EXPECT_EQ(Living({five[3], five[4]}), 0);          // the heroes
    EXPECT_EQ(Shown(w, CardId("Assassin")), 1);
    SCardWorld::EndCombat(own, enemy);

    CGroup* plain = w.world.PlaceRecruits(1, {7, 7}, 3);
    w.world.Presenter().ClearCalls();
    SCardWorld::BeginCombat(own, plain);
    EXPECT_EQ(plain->GetSize(), 3);
    EXPECT_EQ(Shown(w, CardId("Assassin")), 0);
    SCardWorld::EndCombat(own, plain);
}

// Each kill of its group gives the cursed minion a point of maximum and heals it by one, never above the
// maximum; kills of other groups do not count, and the bonds go with the curse.
TEST(CorDeathCards, CurseOfKhobaiGrowsWithItsGroupsKills) {
    SCardWorld w;
    CGroup* g = w.world.PlaceGroup(1, {5, 5}, {Monster(2, 7), Swordsman(), Archer()});
    std::vector<YDCreature*> m = SCardWorld::Minions(g);
    TCountedRef<CSpell> curse(w.OnMinion(CardId("Curse of Khobai"), m[0]));
    ASSERT_TRUE(curse);
    ASSERT_EQ(m[0]->GetMaxHitPoints(), 1);
    CGroup* foes = w.world.PlaceRecruits(0, {5, 6}, 6);
    std::vector<YDCreature*> f = SCardWorld::Minions(foes);
    Kill(m[1], f[0]);
    EXPECT_EQ(m[0]->GetMaxHitPoints(), 2);
    EXPECT_EQ(m[0]->GetHitPoints(), 2);
    Kill(m[2], f[1]);
    Kill(m[0], f[2]);
    EXPECT_EQ(m[0]->GetMaxHitPoints(), 4);
    EXPECT_EQ(m[0]->GetWounds(), 0);

    CGroup* other = w.world.PlaceRecruits(1, {8, 8}, 1);
    Kill(other->GetFirstMinion(), f[3]);
    EXPECT_EQ(m[0]->GetMaxHitPoints(), 4);
    // Healing stops at the maximum.
    Kill(m[1], f[4]);
    EXPECT_EQ(m[0]->GetMaxHitPoints(), 5);
    EXPECT_EQ(m[0]->GetHitPoints(), 5);

    curse->Dispel();
    EXPECT_EQ(SCardWorld::Carriers(g, HelperId("Curse of Khobai's Bond")), 0);
    Kill(m[1], f[5]);
    EXPECT_TRUE(m[0]->IsAlive());
}

// The first blow kills its victim and ends the portent; only a Life recruit spares the striker.
TEST(CorDeathCards, DirePortentStrikesOnce) {
    struct {
        const char* what;
        SMinionSpec victim;
        bool strikerLives;
    } cases[] = {
        {"Life archer", Archer(kHouseLifeBit), true},
        {"Life swordsman", Swordsman(kHouseLifeBit), true},
        {"Death swordsman", Swordsman(kHouseDeathBit), false},
        {"Life monster", Monster(2, 10, kHouseLife), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SCardWorld w;
        YDCreature* striker = w.world.PlaceRecruits(0, {5, 5}, 2)->GetFirstMinion();
        TCountedRef<CSpell> card(w.OnMinion(CardId("Dire Portent"), striker));
        ASSERT_TRUE(card);
        YDCreature* victim = w.world.PlaceGroup(1, {5, 6}, {c.victim, Swordsman()})->GetFirstMinion();
        w.world.Presenter().ClearCalls();
        striker->RaiseEventWithMinionNumber(ON_DEAL_DAMAGE, victim, 1);
        EXPECT_TRUE(victim->IsDead());
        EXPECT_TRUE(card->IsDispelled());
        EXPECT_EQ(striker->IsAlive(), c.strikerLives);
        EXPECT_EQ(Shown(w, CardId("Dire Portent")), 1);
        striker->RaiseEventWithMinionNumber(ON_DEAL_DAMAGE, nullptr, 1);
    }
}

// Only beside a keep or town of the caster (another player's town will not do); in combat each Fury kills
// one enemy and itself, and dies even when no enemy is left to kill.
TEST(CorDeathCards, FuriesComeBesideTheCastersKeepOrTownAndDieInTheirCombat) {
    SCardWorld w;
    w.world.Square(3, 3)->CreateKeep(0);
    w.world.Square(8, 3)->CreateTown(1);
    EXPECT_NE(w.OnSquare(CardId("Furies"), {4, 4}), nullptr) << "beside the keep";
    EXPECT_EQ(w.OnSquare(CardId("Furies"), {8, 4}), nullptr);
    EXPECT_EQ(w.OnSquare(CardId("Furies"), {6, 8}), nullptr);
    w.world.Square(6, 7)->CreateTown(0);
    ASSERT_TRUE(w.OnSquare(CardId("Furies"), {7, 8}));
    CGroup* furies = w.world.Square(7, 8)->GetGroup();
    ASSERT_EQ(furies->GetSize(), 3);

    CGroup* foes = w.world.PlaceRecruits(1, {7, 9}, 5);
    const std::vector<YDCreature*> threeFuries = SCardWorld::Minions(furies);
    const std::vector<YDCreature*> fiveFoes = SCardWorld::Minions(foes);
    SCardWorld::BeginCombat(furies, foes);
    EXPECT_EQ(Living(fiveFoes), 2);
    EXPECT_EQ(Living(threeFuries), 0);
    SCardWorld::EndCombat(furies, foes);

    ASSERT_TRUE(w.OnSquare(CardId("Furies"), {5, 7}));
    CGroup* more = w.world.Square(5, 7)->GetGroup();
    CGroup* lone = w.world.PlaceRecruits(1, {5, 8}, 1);
    const std::vector<YDCreature*> moreFuries = SCardWorld::Minions(more);
    YDCreature* loner = lone->GetFirstMinion();
    SCardWorld::BeginCombat(more, lone);
    EXPECT_TRUE(loner->IsDead());
    EXPECT_EQ(Living(moreFuries), 0);
    SCardWorld::EndCombat(more, lone);

    // A Fury that began no combat still dies at the end of one.
    ASSERT_TRUE(w.OnSquare(CardId("Furies"), {6, 6}));
    CGroup* late = w.world.Square(6, 6)->GetGroup();
    const std::vector<YDCreature*> lateFuries = SCardWorld::Minions(late);
    ASSERT_EQ(lateFuries.size(), 3u);
    late->RaiseEvent(ON_END_COMBAT);
    EXPECT_EQ(Living(lateFuries), 0);
}

// Three recruits and a monster killed in a combat bring one Novice Vampire into the group at its end: the
// vampire's pictures (its tile marked), the statistics 100 above, its own name; the count starts again.
TEST(CorDeathCards, MasterVampireMakesOneNovicePerCombat) {
    SCardWorld w;
    CGroup* g = VampireAt(w, {5, 5});
    ASSERT_NE(g, nullptr);
    YDCreature* vampire = g->GetFirstMinion();
    CGroup* foes = w.world.PlaceGroup(1, {5, 6}, {Swordsman(), Archer(), Swordsman(), Monster(2, 8)});
    std::vector<YDCreature*> f = SCardWorld::Minions(foes);
    SCardWorld::BeginCombat(g, foes);
    for (YDCreature* victim : f)
        Kill(vampire, victim);
    SCardWorld::EndCombat(g, foes);
    ASSERT_EQ(g->GetSize(), 2);
    YDCreature* novice = NewestMinion(g);
    EXPECT_EQ(novice->GetName(), "Novice Vampire");
    EXPECT_EQ(novice->GetBaseArt(), CardId("Master Vampire"));
    EXPECT_EQ(novice->GetMaxHitPoints(), FindMonsterDefn(kNoviceVampireStats)->m_stats.m_maxHitPoints);
    EXPECT_NE(novice->GetMaxHitPoints(), vampire->GetMaxHitPoints());
    EXPECT_EQ(novice->GetController(), w.world.Red());
    EXPECT_EQ(SCardWorld::SpellsOf(novice, HelperId("Novice Vampire")), 1);
    EXPECT_EQ(RecruitTileFrom(novice, "nations\\monsters\\515.bmp"), "nations\\monsters\\515b.bmp");
    EXPECT_EQ(RecruitTileFrom(vampire, "nations\\monsters\\515.bmp"), "nations\\monsters\\515.bmp");

    // The count was reset: another combat without recruit kills brings nobody, nor do monster kills.
    CGroup* beasts = w.world.PlaceGroup(1, {6, 6}, {Monster(2, 8)});
    SCardWorld::BeginCombat(g, beasts);
    Kill(vampire, beasts->GetFirstMinion());
    SCardWorld::EndCombat(g, beasts);
    EXPECT_EQ(g->GetSize(), 2);

    // Against Life its melee is a point higher.
    vampire->SetVictim(w.world.PlaceGroup(1, {8, 8}, {Swordsman(kHouseLifeBit)})->GetFirstMinion());
    const int againstLife = vampire->GetMeleeDamage();
    vampire->SetVictim(w.world.PlaceGroup(1, {8, 7}, {Swordsman(kHouseDeathBit)})->GetFirstMinion());
    EXPECT_EQ(againstLife, vampire->GetMeleeDamage() + 1);
    vampire->SetVictim(nullptr);
}

// A full group takes no novice, and the kills are forgotten all the same.
TEST(CorDeathCards, MasterVampireInAFullGroupLosesItsCount) {
    SCardWorld w;
    CGroup* g = VampireAt(w, {5, 5});
    ASSERT_NE(g, nullptr);
    YDCreature* vampire = g->GetFirstMinion();
    while (g->GetSize() < 8)
        w.world.AddMinion(g, Monster(1, 5));
    CGroup* foes = w.world.PlaceRecruits(1, {5, 6}, 2);
    SCardWorld::BeginCombat(g, foes);
    Kill(vampire, foes->GetFirstMinion());
    SCardWorld::EndCombat(g, foes);
    EXPECT_EQ(g->GetSize(), 8);
    NewestMinion(g)->Kick(nullptr, nullptr, 3);
    ASSERT_EQ(g->GetSize(), 7);
    SCardWorld::EndCombat(g, foes);
    EXPECT_EQ(g->GetSize(), 7);
}

// The shroud refuses another player's group spells on the shrouded recruits in its name; the caster's own
// group spells and anybody's spells on one minion pass. It goes only on the caster's or nobody's groups.
TEST(CorDeathCards, RavenShroudKeepsOffEnemyGroupSpells) {
    SCardWorld w;
    EXPECT_EQ(w.OnGroup(CardId("Raven Shroud"), w.world.PlaceRecruits(1, {2, 2}, 1)), nullptr);
    CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 2);
    ASSERT_TRUE(w.OnGroup(CardId("Raven Shroud"), g));
    const struct {
        const char* card;
        int player;
        bool onGroup;
        bool allowed;
    } cases[] = {
        {"Plague", 1, true, false},
        {"Plague", 0, true, true},
        {"Body Rot", 1, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.card) + " of player " + std::to_string(c.player));
        TCountedRef<CSpell> card(w.Card(CardId(c.card), c.player));
        card->SetGame(&w.world.Game());
        SCastVerdict verdict;
        const bool ok =
            c.onGroup ? g->IC(card.Get(), 0, &verdict) : g->GetFirstMinion()->IC(card.Get(), 0, &verdict);
        EXPECT_EQ(ok, c.allowed);
        if (!c.allowed) {
            EXPECT_EQ(verdict.text, "Raven Shroud");
        }
    }
}

// Refused off the desert. On it, each minion that neither walks the desert nor flies dies at even odds at
// every combat phase; the others are never harmed.
TEST(CorDeathCards, ShiftingSandsSpareWalkersAndFlyers) {
    SCardWorld w;
    EXPECT_EQ(w.OnSquare(CardId("Shifting Sands"), {5, 5}), nullptr);
    for (CPoint cell : {CPoint(5, 5), CPoint(7, 7)})
        SetSquareTerrain(w.world.Square(cell), kTerrainDesert, w.world.Red(), 0, true);
    ASSERT_TRUE(w.OnSquare(CardId("Shifting Sands"), {5, 5}));
    ASSERT_TRUE(w.OnSquare(CardId("Shifting Sands"), {7, 7}));
    CGroup* safe = w.world.PlaceGroup(0, {5, 5}, {Monster(2, 10), Monster(2, 10)});
    std::vector<YDCreature*> s = SCardWorld::Minions(safe);
    ASSERT_TRUE(CastSpellOnMinion(CreateHelperById(HelperId("Sand Sphinx's Tread"), w.world.Red()), s[0],
                                  nullptr, 0));
    ASSERT_TRUE(CastSpellOnMinion(MakeSpell(kFlightId, w.world.Red(), kTargetGroup), s[1], nullptr, 0));
    ASSERT_TRUE(s[0]->QueryFlag(kWalkDesert));
    ASSERT_TRUE(s[1]->QueryFlag(kWalkFlying));
    const std::vector<YDCreature*> eight = SCardWorld::Minions(w.world.PlaceRecruits(1, {7, 7}, 8));
    for (int round = 0; round < 6; ++round)
        PreCombatOnWorld(w);
    EXPECT_TRUE(s[0]->IsAlive());
    EXPECT_TRUE(s[1]->IsAlive());
    EXPECT_LT(Living(eight), 8);
}

} // namespace
