// The making cards of the fourth set on the test world: one scenario each, with the edges that can go wrong.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/recruits.h"
#include "kestrane/entities/square.h"
#include "kestrane/facades/random_facade.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_target.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/scost/spell_cost.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/mana.h"
#include "orbhold/selements/walk.h"

namespace helmaking_test {

void MakeMountain(SCardWorld& w, int x, int y) {
    ASSERT_TRUE(SetSquareTerrain(w.world.Square(x, y), kTerrainMountain, w.world.Neutral(), 0, false));
}

// The attacks of each minion of the group in rounds 1 to n of one combat, round by round.
std::vector<std::vector<int>> AttacksByRound(CGroup* g, int rounds) {
    std::vector<std::vector<int>> out;
    for (YDCreature* m : SCardWorld::Minions(g))
        m->RaiseEvent(ON_BEGIN_COMBAT);
    for (int round = 1; round <= rounds; ++round) {
        std::vector<int> attacks;
        for (YDCreature* m : SCardWorld::Minions(g)) {
            m->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, round);
            attacks.push_back(m->GetAttacks());
        }
        out.push_back(attacks);
    }
    return out;
}

TEST(HelMakingCards, EachCardPlaysAsItsRulesSay) {
    const SCardScenario scenarios[] = {
        // On an archer only: one more missile damage always, and the group's archers one more in the first
        // round; the mates' bonus goes with the card.
        {"Rangefinder",
         [](SCardWorld& w, int id) {
             CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Archer(), Swordsman(), Archer()});
             EXPECT_EQ(w.OnMinion(id, g->GetMinionAt(1)), nullptr) << "a swordsman";
             return w.OnMinion(id, g->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell* card) {
             TCountedRef<CSpell> keep(card);
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             const int helper = HelperId("Rangefinder");
             EXPECT_EQ(SCardWorld::Carriers(g, helper), 2);
             EXPECT_EQ(g->GetMinionAt(1)->FindSpell(helper), nullptr);
             YDCreature* own = g->GetFirstMinion();
             YDCreature* mate = g->GetMinionAt(2);
             const int mateMissile = mate->GetMissileDamage();
             const int ownMissile = own->GetMissileDamage();
             for (YDCreature* m : SCardWorld::Minions(g))
                 m->RaiseEvent(ON_BEGIN_COMBAT);
             mate->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, 1);
             own->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, 1);
             EXPECT_EQ(mate->GetMissileDamage(), mateMissile + 1);
             EXPECT_EQ(own->GetMissileDamage(), ownMissile + 1);
             mate->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, 2);
             EXPECT_EQ(mate->GetMissileDamage(), mateMissile);
             card->Dispel();
             EXPECT_EQ(SCardWorld::Carriers(g, helper), 0);
         }},
        // The structure refuses further structure spells, naming the dome.
        {"Domed City",
         [](SCardWorld& w, int id) {
             w.world.BuildStructure(0, {5, 5});
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell*) {
             std::string reason;
             EXPECT_FALSE(CardLetsIn(w, w.world.Square(5, 5), "Master Fletcher", 1, &reason));
             EXPECT_EQ(reason, "Domed City");
             w.world.BuildStructure(0, {7, 7});
             EXPECT_TRUE(CardLetsIn(w, w.world.Square(7, 7), "Master Fletcher", 1)) << "no dome there";
         }},
        // On a mountain only: one climbing monster with its helper, the neutral player's, on a square
        // crushed to barren; each square it enters is cleared of spells and crushed, the one it left stays;
        // Unmaking minion spells cannot reach it, others can.
        {"Juggernaut",
         [](SCardWorld& w, int id) {
             std::string error;
             EXPECT_TRUE(w.world.LoadCardSetData(&error)) << error;
             EXPECT_EQ(w.OnSquare(id, {3, 3}), nullptr) << "plains";
             MakeMountain(w, 5, 5);
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell*) {
             CSquare* home = w.world.Square(5, 5);
             EXPECT_EQ(home->GetTerrainOverride(), kTerrainBarren);
             YDCreature* jug = LoneMinionAt(w, 5, 5);
             ASSERT_NE(jug, nullptr);
             EXPECT_TRUE(MinionIsKind(jug, kAllHousesMask, kClassMonster));
             EXPECT_EQ(SCardWorld::SpellsOf(jug, HelperId("Juggernaut")), 1);
             EXPECT_TRUE(jug->QueryFlag(kWalkClimbing));
             EXPECT_EQ(jug->GetGroup()->GetController(), w.world.Neutral())
                 << "a group of the neutral player's";
             std::string reason;
             EXPECT_FALSE(CardLetsIn(w, jug, "Weakness", 0, &reason));
             EXPECT_FALSE(reason.empty());
             EXPECT_TRUE(CardLetsIn(w, jug, "Man-Catcher", 0));
             CGroup* g = home->GetGroup();
             CSquare* to = w.world.Square(5, 6);
             ASSERT_TRUE(SetSquareTerrain(to, kTerrainForest, w.world.Neutral(), 0, false));
             ASSERT_NE(w.OnSquare(CardId("Minefield"), {5, 6}), nullptr);
             g->GetGroupMove()->SetToSquare(to);
             g->RaiseEventWithGroupSquare(ON_MOVE, g, to);
             EXPECT_EQ(to->GetTerrainOverride(), kTerrainBarren);
             EXPECT_EQ(to->FindSpell(CardId("Minefield")), nullptr);
             EXPECT_EQ(home->GetTerrainOverride(), kTerrainBarren);
         }},
        // In the next combat archers lose their attacks in rounds 1, 3, 5 and the others in 2, 4, 6; the
        // card ends with that combat.
        {"Loose Bearings",
         [](SCardWorld& w, int id) {
             return w.OnGroup(id, w.world.PlaceGroup(0, {5, 5}, {Archer(), Swordsman()}));
         },
         [](SCardWorld& w, CSpell* card) {
             TCountedRef<CSpell> keep(card);
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             EXPECT_EQ(SCardWorld::Carriers(g, card->GetId()), 2);
             EXPECT_EQ(AttacksByRound(g, 6),
                       (std::vector<std::vector<int>>{{0, 1}, {1, 0}, {0, 1}, {1, 0}, {0, 1}, {1, 0}}));
             for (YDCreature* m : SCardWorld::Minions(g))
                 m->RaiseEvent(ON_END_COMBAT);
             EXPECT_EQ(SCardWorld::Carriers(g, card->GetId()), 0);
         }},
        // Archers trained at the structure get the fletcher's arrows; a swordsman gets nothing.
        {"Master Fletcher",
         [](SCardWorld& w, int id) {
             w.world.BuildStructure(0, {5, 5});
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell*) {
             YDCreature* archer = CreateRecruit(w.world.Game(), w.world.Red(), w.world.Square(5, 5), 2,
                                                kHouseMakingBit, nullptr, -1);
             YDCreature* swordsman = CreateRecruit(w.world.Game(), w.world.Red(), w.world.Square(5, 5), 1,
                                                   kHouseMakingBit, nullptr, -1);
             ASSERT_NE(archer, nullptr);
             ASSERT_NE(swordsman, nullptr);
             EXPECT_EQ(SCardWorld::SpellsOf(archer, HelperId("Master Fletcher")), 1);
             EXPECT_EQ(SCardWorld::SpellsOf(swordsman, HelperId("Master Fletcher")), 0);
             EXPECT_EQ(archer->GetWeaponFlavor(0) & 10, 10);
         }},
        // Swordsmen and archers on the mountain have one more level, the opponent's too; monsters and
        // minions elsewhere do not.
        {"Stronghold",
         [](SCardWorld& w, int id) {
             EXPECT_EQ(w.OnSquare(id, {3, 3}), nullptr) << "plains";
             MakeMountain(w, 5, 5);
             w.world.PlaceGroup(1, {5, 5}, {Swordsman(), Archer(), Monster(2, 10)});
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             CGroup* elsewhere = w.world.PlaceGroup(1, {7, 7}, {Swordsman(), Archer(), Monster(2, 10)});
             for (int i = 0; i < 3; ++i) {
                 SCOPED_TRACE(i);
                 EXPECT_EQ(g->GetMinionAt(i)->GetLevel(),
                           elsewhere->GetMinionAt(i)->GetLevel() + (i < 2 ? 1 : 0));
             }
         }},
        // A swordsman's melee damage doubles as it stood at casting, and it attacks only in even rounds.
        {"Warhammer",
         [](SCardWorld& w, int id) {
             CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Swordsman(), Archer()});
             g->GetFirstMinion()->BaseStats().m_melee = 3;
             EXPECT_EQ(w.OnMinion(id, g->GetMinionAt(1)), nullptr) << "an archer";
             return w.OnMinion(id, g->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell* card) {
             YDCreature* m = card->GetCreature();
             EXPECT_EQ(m->GetMeleeDamage(), 6);
             m->BaseStats().m_melee = 4;
             EXPECT_EQ(m->GetMeleeDamage(), 7) << "the bonus stays as cast";
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             EXPECT_EQ(AttacksByRound(g, 6),
                       (std::vector<std::vector<int>>{{0, 1}, {1, 1}, {0, 1}, {1, 1}, {0, 1}, {1, 1}}));
         }},
    };
    PlayCardScenarios(scenarios);
}

// A friendly minion holds still through its next combat; when that combat begins, the most damaging living
// enemy (the earlier of equals) is caught the same way; both end with the combat.
TEST(HelMakingCards, ManCatcherCatchesTheMostDamagingEnemy) {
    struct SCase {
        const char* name;
        std::vector<int> damages; // the enemies' melee damage, in group order
        int caught;
    } cases[] = {
        {"the strongest", {2, 5, 3}, 1}, {"the earlier of equals", {4, 6, 6}, 1}, {"all nought", {0, 0}, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SCardWorld w;
        CGroup* own = w.world.PlaceGroup(0, {5, 5}, {Swordsman()});
        CGroup* enemy = w.world.PlaceGroup(1, {5, 6}, {Swordsman(), Swordsman()});
        EXPECT_EQ(PlayerCastOnMinion(w, CardId("Man-Catcher"), enemy->GetFirstMinion()), nullptr)
            << "an enemy";
        while (enemy->GetSize() < static_cast<int>(c.damages.size()))
            w.world.AddMinion(enemy, Swordsman());
        for (size_t i = 0; i < c.damages.size(); ++i)
            enemy->GetMinionAt(static_cast<int>(i))->BaseStats().m_melee = c.damages[i];
        TCountedRef<CSpell> catcher(PlayerCastOnMinion(w, CardId("Man-Catcher"), own->GetFirstMinion()));
        ASSERT_TRUE(catcher);
        EXPECT_EQ(own->GetFirstMinion()->GetMeleeDamage(), 0);
        EXPECT_EQ(own->GetFirstMinion()->GetAttacks(), 0);
        EXPECT_EQ(SCardWorld::Carriers(enemy, HelperId("Man-Catcher")), 0) << "before the combat";
        SCardWorld::BeginCombat(own, enemy);
        for (int i = 0; i < enemy->GetSize(); ++i) {
            SCOPED_TRACE(i);
            YDCreature* m = enemy->GetMinionAt(i);
            EXPECT_EQ(SCardWorld::SpellsOf(m, HelperId("Man-Catcher")), i == c.caught ? 1 : 0);
            EXPECT_EQ(m->GetAttacks() == 0, i == c.caught);
        }
        SCardWorld::EndCombat(own, enemy);
        EXPECT_TRUE(catcher->IsDispelled());
        EXPECT_EQ(SCardWorld::Carriers(enemy, HelperId("Man-Catcher")), 0);
        EXPECT_GT(own->GetFirstMinion()->GetAttacks(), 0);
    }
}

// Counting two turns, armed at the second without a blast, then the group on the square is blasted at the
// next turn; a group that enters once armed is blasted at once; each minion takes 2 to 6, and the mine is
// gone.
TEST(HelMakingCards, MinefieldArmsAfterTwoTurnsThenBlastsOnce) {
    for (const bool standing : {true, false}) {
        SCOPED_TRACE(standing ? "a group standing on it" : "a group entering");
        SCardWorld w;
        CGroup* g = w.world.PlaceGroup(1, standing ? CPoint{5, 5} : CPoint{5, 6},
                                       {Monster(2, 30), Monster(2, 30), Monster(2, 30), Monster(2, 30)});
        TCountedRef<CSpell> mine(w.OnSquare(CardId("Minefield"), {5, 5}));
        ASSERT_TRUE(mine);
        // Each damage taken looks whether the mine is gone already.
        int blows = 0;
        int blowsAfterTheMine = 0;
        STestSpellScript script;
        script.action = [&](CSpell*, int event) {
            if (event != ON_TAKE_DAMAGE)
                return;
            ++blows;
            blowsAfterTheMine += mine->IsDispelled() ? 1 : 0;
        };
        ASSERT_NE(CastSpellOnMinion(new CTestMinionSpell(w.world.Red(), 4990, &script), g->GetFirstMinion(),
                                    nullptr, 0),
                  nullptr);
        int shown = 0;
        EXPECT_EQ(mine->GetQuantityLabel(shown), "Turns until activated");
        EXPECT_EQ(shown, 2);
        StartTurnOnWorld(w);
        mine->GetQuantityLabel(shown);
        EXPECT_EQ(shown, 1);
        StartTurnOnWorld(w);
        mine->GetQuantityLabel(shown);
        EXPECT_EQ(shown, 0);
        EXPECT_FALSE(mine->IsDispelled()) << "armed, no blast yet";
        EXPECT_EQ(SCardWorld::Wounds(g), (std::vector<int>{0, 0, 0, 0}));
        if (standing) {
            StartTurnOnWorld(w);
        } else {
            CSquare* square = w.world.Square(5, 5);
            square->RaiseEventWithGroupSquare(ON_ENTER, g, square);
        }
        EXPECT_TRUE(mine->IsDispelled());
        EXPECT_EQ(blows, 1);
        EXPECT_EQ(blowsAfterTheMine, blows) << "the mine goes before its damage";
        for (int wounds : SCardWorld::Wounds(g)) {
            EXPECT_GE(wounds, 2);
            EXPECT_LE(wounds, 6);
        }
        const std::vector<int> after = SCardWorld::Wounds(g);
        StartTurnOnWorld(w);
        EXPECT_EQ(SCardWorld::Wounds(g), after) << "once only";
    }
}

// Next to a town of the caster's only. It lasts as many turns as its cost adds up to, and makes one
// Combustioneer a turn where the square is free or holds Combustioneers of the caster's; a square held by
// another group gets none that turn, which still counts. A cost of nought still acts once.
TEST(HelMakingCards, ToyFactoryMakesOneCombustioneerATurnForItsCost) {
    struct SCase {
        const char* name;
        int cost;
        bool blocked; // another monster of the caster's stands there the first turn
        int made;     // Combustioneers at the end
        int turns;    // the turn it ends
    } cases[] = {
        {"cost 3", 3, false, 3, 3}, {"cost 3, blocked at first", 3, true, 0, 3}, {"cost 0", 0, false, 1, 1}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SCardWorld w;
        w.world.BuildStructure(1, {5, 6});
        EXPECT_EQ(w.OnSquare(CardId("Toy Factory"), {5, 5}), nullptr) << "an opponent's town";
        w.world.BuildStructure(0, {8, 6});
        CSpell* card = w.Card(CardId("Toy Factory"));
        CSpellCost cost;
        cost.SetCost(kManaOrder, c.cost);
        card->SetCost(cost);
        TCountedRef<CSpell> factory(CastSpellOnSquare(card, w.world.Square(8, 5), nullptr, 0));
        ASSERT_TRUE(factory);
        if (c.blocked)
            w.world.PlaceGroup(0, {8, 5}, {Monster(2, 10)});
        for (int turn = 1; turn <= c.turns; ++turn) {
            SCOPED_TRACE(turn);
            EXPECT_FALSE(factory->IsDispelled());
            StartTurnOnWorld(w);
        }
        EXPECT_TRUE(factory->IsDispelled());
        CGroup* g = w.world.Square(8, 5)->GetGroup();
        int made = 0;
        for (YDCreature* m : SCardWorld::Minions(g))
            made += m->FindSpell(HelperId("Combustioneers")) ? 1 : 0;
        EXPECT_EQ(made, c.made);
        if (c.made > 0) {
            EXPECT_EQ(g->GetController(), w.world.Red());
        }
    }
}

// One cast kills exactly one living minion of the group, drawn on both clients alike: a red and a blue
// client of one seed kill the same minion and leave their generators in step.
TEST(HelMakingCards, TrebuchetKillsOneMinionDrawnAlikeOnBothClients) {
    std::set<int> victims;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        std::vector<int> killed;
        std::vector<int> nextDraw;
        for (const bool localIsRed : {true, false}) {
            SGameSpellsScope spells;
            CTestWorld world(localIsRed);
            world.Game().SeedRandom(seed);
            world.BuildStructure(0, {5, 4});
            CGroup* g =
                world.PlaceGroup(1, {5, 5}, {Swordsman(), Archer(), Monster(2, 10), Swordsman(), Archer()});
            const std::vector<YDCreature*> before = SCardWorld::Minions(g);
            CSpell* trebuchet = CreateSpellById(CardId("Trebuchet"), world.Red());
            ASSERT_NE(CastSpellOnGroup(trebuchet, g, nullptr, 0), nullptr);
            EXPECT_EQ(g->GetSize(), 4);
            const std::vector<YDCreature*> after = SCardWorld::Minions(g);
            int dead = -1;
            for (int i = 0; i < 5 && dead < 0; ++i)
                if (std::find(after.begin(), after.end(), before[i]) == after.end() || !before[i]->IsAlive())
                    dead = i;
            killed.push_back(dead);
            nextDraw.push_back(RandomIndex(world.Game(), 1000));
        }
        EXPECT_EQ(killed[0], killed[1]);
        EXPECT_EQ(nextDraw[0], nextDraw[1]);
        victims.insert(killed[0]);
    }
    EXPECT_GT(victims.size(), 1u) << "the victim is drawn";
    SCardWorld w;
    w.world.BuildStructure(0, {5, 4});
    w.world.PlaceGroup(1, {5, 5}, {Swordsman()});
    CGroup* lone = w.world.Square(5, 5)->GetGroup();
    ASSERT_NE(w.OnGroup(CardId("Trebuchet"), lone), nullptr);
    const CGroup* left = w.world.Square(5, 5)->GetGroup();
    EXPECT_TRUE(left == nullptr || left->GetSize() == 0);
    CGroup* far = w.world.PlaceGroup(1, {9, 9}, {Swordsman()});
    EXPECT_EQ(w.OnGroup(CardId("Trebuchet"), far), nullptr) << "no town of the caster's beside it";
    EXPECT_TRUE(far->GetFirstMinion()->IsAlive());
}

} // namespace helmaking_test
