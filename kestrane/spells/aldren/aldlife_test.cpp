// The life cards on the test world: one scenario per card, cast through the casting path, with the edge
// cases that can go wrong (the faerie circle's whole cycle, a second visit to the fountain, refusals).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/player.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "orbhold/selements/houses.h"

namespace {

using Getter = int (YDCreature::*)();

// Minion alterations: the stat they change on a swordsman or an archer, and whether the other kind is
// refused.
TEST(LifeCards, MinionAlterations) {
    struct SCase {
        int id;
        bool onArcher;
        Getter stat;
        int delta;
        bool refusesOther;
    } cases[] = {
        {708, false, &YDCreature::GetMaxHitPoints, 4, false},
        {708, false, &YDCreature::GetHitPoints, 4, false}, // healed by as much
        {213, false, &YDCreature::GetMeleeDamage, 2, true},
        {713, false, &YDCreature::GetAttacks, -1000, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.id);
        SCardWorld w;
        CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Swordsman(), Archer()});
        YDCreature* target = c.onArcher ? g->GetFirstMinion()->GetNext() : g->GetFirstMinion();
        YDCreature* other = c.onArcher ? g->GetFirstMinion() : g->GetFirstMinion()->GetNext();
        const int before = (target->*c.stat)();
        ASSERT_NE(w.OnMinion(c.id, target), nullptr);
        const int after = (target->*c.stat)();
        if (c.delta < -100) {
            EXPECT_LE(after, 0);
        } else {
            EXPECT_EQ(after, before + c.delta);
        }
        EXPECT_EQ(w.OnMinion(c.id, other) == nullptr, c.refusesOther);
    }
}

// Pacifism takes melee, missile and attacks away, and wears its trophy.
TEST(LifeCards, PacifismDisarms) {
    SCardWorld w;
    YDCreature* archer = w.world.PlaceGroup(0, {5, 5}, {Archer()})->GetFirstMinion();
    ASSERT_GT(archer->GetMissileDamage(), 0);
    ASSERT_NE(w.OnMinion(CardId("Pacifism"), archer), nullptr);
    EXPECT_LE(archer->GetMeleeDamage(), 0);
    EXPECT_LE(archer->GetMissileDamage(), 0);
    EXPECT_LE(archer->GetAttacks(), 0);
}

// Group walks: Caravan through desert, Flight through the air, on every minion of the group.
TEST(LifeCards, WalksOfTheGroup) {
    for (const auto& [id, flag] : {std::pair{199, 1}, std::pair{371, 32}}) {
        SCOPED_TRACE(id);
        SCardWorld w;
        CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 3);
        EXPECT_FALSE(g->GetFirstMinion()->QueryFlag(flag));
        ASSERT_NE(w.OnGroup(id, g), nullptr);
        for (YDCreature* m : SCardWorld::Minions(g))
            EXPECT_TRUE(m->QueryFlag(flag));
    }
}

// Missile damage +2 for an archer group while it fights; the card goes with the end of combat. A group of
// swordsmen does not take it.
TEST(LifeCards, FaerieFireLastsOneCombat) {
    SCardWorld w;
    CGroup* archers = w.world.PlaceGroup(0, {5, 5}, {Archer(), Archer()});
    CGroup* enemy = w.world.PlaceRecruits(1, {5, 6}, 2);
    const int before = archers->GetFirstMinion()->GetMissileDamage();
    ASSERT_NE(w.OnGroup(CardId("Faerie Fire"), archers), nullptr);
    for (YDCreature* m : SCardWorld::Minions(archers))
        EXPECT_EQ(m->GetMissileDamage(), before + 2);
    SCardWorld::BeginCombat(archers, enemy);
    SCardWorld::EndCombat(archers, enemy);
    EXPECT_EQ(SCardWorld::Carriers(archers, CardId("Faerie Fire")), 0);
    EXPECT_EQ(archers->GetFirstMinion()->GetMissileDamage(), before);

    CGroup* swords = w.world.PlaceRecruits(0, {7, 7}, 2);
    w.OnGroup(CardId("Faerie Fire"), swords);
    EXPECT_EQ(SCardWorld::Carriers(swords, CardId("Faerie Fire")), 0);
}

// Faerie Knight and the Sylph's helper: no damage from a recruit without enchantments; an enchanted
// recruit or a monster hurts as usual.
TEST(LifeCards, UnenchantedRecruitsCannotHurt) {
    struct SCase {
        SMinionSpec attacker;
        bool enchanted;
        bool hurt;
    } cases[] = {{Swordsman(), false, false}, {Swordsman(), true, true}, {Monster(2, 6), false, true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.attacker.type) + (c.enchanted ? " enchanted" : ""));
        SCardWorld w;
        YDCreature* knight = w.world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion();
        ASSERT_NE(w.OnMinion(CardId("Faerie Knight"), knight), nullptr);
        YDCreature* attacker = w.world.PlaceGroup(1, {5, 6}, {c.attacker})->GetFirstMinion();
        if (c.enchanted) {
            ASSERT_NE(w.OnMinion(CardId("Strength of Body"), attacker, 1), nullptr);
        }
        const int hp = knight->GetHitPoints();
        knight->TakeDamage_(attacker, 3, 8);
        EXPECT_EQ(knight->GetHitPoints() < hp, c.hurt);
    }
}

// Cleansing Light takes the minion spells off the group and leaves other spells alone.
TEST(LifeCards, CleansingLightDispelsMinionSpells) {
    SCardWorld w;
    CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 2);
    ASSERT_NE(w.OnMinion(CardId("Stupefy"), g->GetFirstMinion(), 1), nullptr);
    ASSERT_NE(w.OnGroup(CardId("Mountain Climb"), g), nullptr);
    ASSERT_NE(w.OnGroup(CardId("Cleansing Light"), g), nullptr);
    EXPECT_EQ(SCardWorld::Carriers(g, CardId("Stupefy")), 0);
    EXPECT_EQ(SCardWorld::Carriers(g, CardId("Mountain Climb")), 0);
}

// Pyx heals every living minion of the group fully and shows no card of its own while it walks.
TEST(LifeCards, PyxHealsTheWholeGroup) {
    SCardWorld w;
    CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Swordsman(), Monster(2, 10), Archer()});
    for (YDCreature* m : SCardWorld::Minions(g))
        m->SetHitPoints(1);
    const int shown = w.world.Presenter().Count("ShowSpellCard");
    ASSERT_NE(w.OnGroup(CardId("Pyx"), g), nullptr);
    EXPECT_EQ(SCardWorld::Wounds(g), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(w.world.Presenter().Count("ShowSpellCard"), shown);
}

// Healing Hands heals each minion of the group by 1 at every turn start.
TEST(LifeCards, HealingHandsHealsOneEachTurn) {
    SCardWorld w;
    CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 2);
    std::vector<YDCreature*> m = SCardWorld::Minions(g);
    m[0]->SetHitPoints(m[0]->GetMaxHitPoints() - 4);
    m[1]->SetHitPoints(m[1]->GetMaxHitPoints() - 1);
    ASSERT_NE(w.OnMinion(CardId("Healing Hands"), m[0]), nullptr);
    std::vector<std::vector<int>> wounds;
    for (int turn = 0; turn < 3; ++turn) {
        m[0]->RaiseEvent(ON_COMMENCE_PHASE);
        wounds.push_back(SCardWorld::Wounds(g));
    }
    EXPECT_EQ(wounds, (std::vector<std::vector<int>>{{3, 0}, {2, 0}, {1, 0}}));
}

// A group entering the fountain is healed fully, and each minion loses one level once only.
TEST(LifeCards, FountainOfYouthHealsAndTakesOneLevelOnce) {
    SCardWorld w;
    ASSERT_NE(w.OnSquare(CardId("Fountain of Youth"), {5, 5}), nullptr);
    CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Monster(3, 10), Monster(3, 10)});
    CSquare* square = w.world.Square(5, 5);
    std::vector<YDCreature*> m = SCardWorld::Minions(g);
    const int level = m[0]->GetLevel();
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        m[0]->SetHitPoints(3);
        m[1]->SetHitPoints(7);
        square->RaiseEventWithGroupSquare(ON_ENTER, g, square);
        EXPECT_EQ(SCardWorld::Wounds(g), (std::vector<int>{0, 0}));
        EXPECT_EQ(SCardWorld::Carriers(g, HelperId("Fountain's Toll")), 2);
        EXPECT_EQ(m[0]->GetLevel(), level - 1);
    }
}

// Lienna's Sigil withdraws from a group with one living monster and fights recruits.
TEST(LifeCards, LiennasSigilWithdrawsFromMonsters) {
    struct SCase {
        std::vector<SMinionSpec> enemy;
        bool deadMonster;
        int answer;
    } cases[] = {{{Swordsman(), Monster(2, 6)}, false, 4},
                 {{Swordsman(), Archer()}, false, 5},
                 {{Swordsman(), Monster(2, 6)}, true, 5}};
    for (const SCase& c : cases) {
        SCardWorld w;
        CGroup* own = w.world.PlaceRecruits(0, {5, 5}, 2);
        CGroup* enemy = w.world.PlaceGroup(1, {5, 6}, {c.enemy[0], c.enemy[1]});
        if (c.deadMonster)
            enemy->GetFirstMinion()->GetNext()->Kick(nullptr, nullptr, kKillRemove);
        ASSERT_NE(w.OnGroup(CardId("Lienna's Sigil"), own), nullptr);
        own->SetEnemy(enemy);
        enemy->SetEnemy(own);
        EXPECT_EQ(own->GetFirstMinion()->RaiseEvent(ON_BEGIN_COMBAT), c.answer) << c.deadMonster;
    }
}

// Allies: two Life novices, fewer when the pane is nearly full, none when it is full.
TEST(LifeCards, AlliesAddLifeNovices) {
    for (const auto& [already, expected] : {std::pair{0, 2}, std::pair{7, 8}, std::pair{8, 8}}) {
        SCOPED_TRACE(already);
        SCardWorld w;
        CTestStructure* keep = w.world.BuildStructure(0, {4, 4}, kStructureKeep, 1);
        keep->AddNovices(already, 4, false);
        ASSERT_EQ(keep->GetNoviceCount(), already);
        ASSERT_NE(CastSpellOnSquare(w.Card(CardId("Allies")), keep->GetSquare(), nullptr, 0), nullptr);
        EXPECT_EQ(keep->GetNoviceCount(), expected);
        if (expected > already) {
            EXPECT_EQ(keep->GetNoviceAt(expected - 1)->GetNation(), 8);
        }
    }
}

// Oasis makes the squares beside the structure Desert.
TEST(LifeCards, OasisLaysDesertAround) {
    SCardWorld w;
    CTestStructure* keep = w.world.BuildStructure(0, {5, 5}, kStructureKeep, 1);
    ASSERT_NE(CastSpellOnSquare(w.Card(CardId("Oasis")), keep->GetSquare(), nullptr, 0), nullptr);
    for (CPoint cell : {CPoint{4, 5}, CPoint{6, 5}, CPoint{5, 4}, CPoint{5, 6}})
        EXPECT_EQ(w.world.Square(cell)->GetTerrainOverride(), 4) << cell.x << "," << cell.y;
    EXPECT_NE(w.world.Square(4, 4)->GetTerrainOverride(), 4);
}

// The summoned monsters carry their helpers in order; the serpent and the sword refuse death and despair
// enchantments on minions, with their names among the reasons.
TEST(LifeCards, SummonsAndTheirHelpers) {
    struct SCase {
        int id;
        std::vector<int> helpers;
    } cases[] = {{223, {4268}}, {276, {4148, 4097}}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.id);
        SCardWorld w;
        ASSERT_NE(w.OnSquare(c.id, {5, 5}), nullptr);
        CGroup* g = w.world.Square(5, 5)->GetGroup();
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->GetSize(), 1);
        std::vector<int> found;
        for (int id : c.helpers)
            if (g->GetFirstMinion()->FindSpell(id))
                found.push_back(id);
        EXPECT_EQ(found, c.helpers);
    }
    SCardWorld w;
    std::string error;
    ASSERT_TRUE(w.world.LoadCardSetData(&error)) << error; // the houses of the spells come with their costs
    ASSERT_NE(w.OnSquare(CardId("Prismatic Serpent"), {5, 5}), nullptr);
    YDCreature* serpent = w.world.Square(5, 5)->GetGroup()->GetFirstMinion();
    // A player's cast (not forced) asks the target first.
    TCountedRef<CSpell> stupefy(w.Card(CardId("Stupefy"), 1));       // a despair alteration
    TCountedRef<CSpell> regenerate(w.Card(CardId("Regenerate"), 1)); // a body alteration
    SCastVerdict verdict;
    EXPECT_FALSE(serpent->IC(stupefy.Get(), 0, &verdict));
    EXPECT_FALSE(verdict.text.empty());
    EXPECT_TRUE(serpent->IC(regenerate.Get(), 0, nullptr));
}

// The sword: +2 melee, +2 more while the victim is a death or despair monster; death and despair
// enchantments on minions are refused with the sword's name among the reasons.
TEST(LifeCards, RedeemersSwordAgainstDeathAndDespair) {
    SCardWorld w;
    std::string error;
    ASSERT_TRUE(w.world.LoadCardSetData(&error)) << error;
    YDCreature* sword = w.world.PlaceRecruits(0, {5, 5}, 1)->GetFirstMinion();
    const int melee = sword->GetMeleeDamage();
    ASSERT_NE(w.OnMinion(CardId("Redeemer's Sword"), sword), nullptr);
    struct SCase {
        int monsterHouse; // 0: a recruit
        int expected;
    } cases[] = {
        {0, melee + 2}, {kHouseDeath, melee + 4}, {kHouseDespair, melee + 4}, {kHouseLife, melee + 2}};
    int x = 6;
    for (const SCase& c : cases) {
        const SMinionSpec spec = c.monsterHouse ? Monster(2, 6, c.monsterHouse) : Swordsman();
        YDCreature* victim = w.world.PlaceGroup(1, {x++, 6}, {spec})->GetFirstMinion();
        sword->SetVictim(victim);
        EXPECT_EQ(sword->GetMeleeDamage(), c.expected) << c.monsterHouse;
    }
    sword->SetVictim(nullptr);
    CStringList reasons;
    TCountedRef<CSpell> stupefy(w.Card(CardId("Stupefy"), 1));
    EXPECT_LT(sword->RaiseEventWithSpellAndList(ON_ALLOW_ENCHANT, stupefy.Get(), &reasons), kWalkNeutral);
    EXPECT_EQ(reasons, CStringList{"Redeemer's Sword"});
}

// The circle: refused off forest; a group on it goes away at the next turn start for 2 to 6 turns, comes
// back healed and a level higher as soon as its square is free, and is never taken again.
TEST(LifeCards, FaerieCircleCycle) {
    SCardWorld w;
    EXPECT_EQ(w.OnSquare(CardId("Faerie Circle"), {5, 5}), nullptr);
    CSquare* square = w.world.Square(5, 5);
    SetSquareTerrain(square, 1, w.world.Red(), 0, true);
    CSpell* circle = w.OnSquare(CardId("Faerie Circle"), {5, 5});
    ASSERT_NE(circle, nullptr);
    TCountedRef<CSpell> keep(circle);
    CGroup* g = w.world.PlaceGroup(1, {5, 5}, {Monster(2, 10), Monster(2, 10)});
    std::vector<YDCreature*> m = SCardWorld::Minions(g);
    m[0]->SetHitPoints(4);
    const int level = m[0]->GetLevel();
    auto commence = [&] {
        w.world.Blue()->RaiseEvent(ON_COMMENCE_PHASE), w.world.Red()->RaiseEvent(ON_COMMENCE_PHASE);
    };

    commence();
    ASSERT_EQ(square->GetGroup(), nullptr);
    // Someone takes the square meanwhile: the group stays away until it is free again.
    CGroup* squatter = w.world.PlaceRecruits(0, {5, 5}, 1);
    int away = 1;
    for (; away <= 12 && square->GetGroup() != g; ++away) {
        if (away == 8)
            squatter->GetFirstMinion()->Kick(nullptr, nullptr, kKillRemove);
        commence();
    }
    EXPECT_EQ(away, 9);
    ASSERT_EQ(square->GetGroup(), g);
    EXPECT_EQ(SCardWorld::Carriers(g, HelperId("Faerie Blessing")), 2);
    EXPECT_EQ(SCardWorld::Wounds(g), (std::vector<int>{0, 0}));
    EXPECT_EQ(m[0]->GetLevel(), level + 1);
    for (int turn = 0; turn < 8; ++turn) {
        commence();
        EXPECT_EQ(square->GetGroup(), g);
    }
}

} // namespace

namespace {

// A circle that ends while it holds a group loses the group for good; one that found nobody on its square
// at the turn start takes nobody who only passed over it.
TEST(LifeCards, FaerieCircleEndingWhileAGroupIsAway) {
    SCardWorld w;
    CSquare* square = w.world.Square(5, 5);
    SetSquareTerrain(square, 1, w.world.Red(), 0, true);
    TCountedRef<CSpell> circle(w.OnSquare(CardId("Faerie Circle"), {5, 5}));
    ASSERT_TRUE(circle);
    w.world.PlaceRecruits(1, {5, 5}, 2);
    w.world.Red()->RaiseEvent(ON_COMMENCE_PHASE);
    ASSERT_EQ(square->GetGroup(), nullptr);
    circle->Dispel();
    for (int turn = 0; turn < 8; ++turn)
        w.world.Red()->RaiseEvent(ON_COMMENCE_PHASE);
    EXPECT_EQ(square->GetGroup(), nullptr);

    SCardWorld v;
    SetSquareTerrain(v.world.Square(5, 5), 1, v.world.Red(), 0, true);
    ASSERT_NE(v.OnSquare(CardId("Faerie Circle"), {5, 5}), nullptr);
    CGroup* passer = v.world.PlaceRecruits(1, {5, 5}, 1);
    v.world.Square(5, 5)->RemoveGroup(passer); // gone again before the turn starts
    v.world.Square(6, 5)->AddGroup(passer);
    passer->SetSquare(v.world.Square(6, 5));
    v.world.Red()->RaiseEvent(ON_COMMENCE_PHASE);
    EXPECT_EQ(v.world.Square(6, 5)->GetGroup(), passer);
}

} // namespace
