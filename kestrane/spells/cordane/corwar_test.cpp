// The war cards of the third set on the test world: one scenario each, with the edges that can go wrong.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/critter_stats.h"
#include "kestrane/entities/entity_queries.h"
#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/minion_classes.h"
#include "kestrane/entities/minion_kinds.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/entities/square.h"
#include "kestrane/headless/headless_world.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/services/structure_services.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/board_hop.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/walk.h"
#include "pombrel/ptlog/log_levels.h"
#include "pombrel/ptlog/log_testing.h"

namespace {

// The kernel's answer before the battles: every player asked, the answers folded.
int PreCombatVerdict(SCardWorld& w) {
    int verdict = kWalkNeutral;
    for (int i = 0; i < 3; ++i)
        CombineWalkInto(verdict, w.world.Player(i)->RaiseEvent(ON_PRE_COMBAT_PHASE));
    return verdict;
}

void AllCombatOver(SCardWorld& w) {
    for (int i = 0; i < 3; ++i)
        w.world.Player(i)->RaiseEvent(ON_ALL_COMBAT_OVER);
}

// One scenario per card, in the order of the data rows.
TEST(CorWarCards, EachCardTakesEffect) {
    const SCardScenario scenarios[] = {
        // The first strike on an enemy of armour 2 leaves a token of one and takes one armour away.
        {"Thermites",
         [](SCardWorld& w, int id) {
             return w.OnMinion(id, w.world.PlaceGroup(0, {5, 5}, {Swordsman()})->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell* card) {
             YDCreature* striker = card->GetCreature();
             ASSERT_NE(striker, nullptr);
             YDCreature* armored =
                 w.world.PlaceGroup(1, {5, 6}, {Monster(1, 20, kHouseDeath, 2, 2)})->GetFirstMinion();
             ASSERT_EQ(armored->GetArmor(), 2);
             const int hp = armored->GetHitPoints();
             striker->RaiseEventWithMinion(ON_STRIKE_ENEMY, armored);
             const int token = HelperId("Thermite Token");
             ASSERT_EQ(SCardWorld::SpellsOf(armored, token), 1);
             int count = 0;
             armored->FindSpell(token)->GetQuantityLabel(count);
             EXPECT_EQ(count, 1);
             EXPECT_EQ(armored->GetArmor(), 1);
             EXPECT_EQ(armored->GetHitPoints(), hp);
         }},
        // The caster's Hellion goes over to the other side after a turn's battle with a group without
        // Justice.
        {"Hellion", CastOnSquareAt(5, 5),
         [](SCardWorld& w, CSpell*) {
             YDCreature* hellion = LoneMinionAt(w, 5, 5);
             ASSERT_NE(hellion, nullptr);
             EXPECT_NE(hellion->FindSpell(HelperId("Hellion")), nullptr);
             CGroup* g = hellion->GetGroup();
             EXPECT_EQ(g->GetController(), w.world.Red());
             CGroup* enemy = w.world.PlaceGroup(1, {5, 6}, {Swordsman(kHouseNatureBit)});
             SCardWorld::BeginCombat(g, enemy);
             SCardWorld::EndCombat(g, enemy);
             AllCombatOver(w);
             EXPECT_EQ(g->GetController(), w.world.Blue());
         }},
        // On a volcano, a flying wyrmling for the neutral player; its death in a battle gives each recruit
        // of the group it fought two armour.
        {"Wyrmling",
         [](SCardWorld& w, int id) {
             EXPECT_EQ(w.OnSquare(id, {5, 5}), nullptr) << "no volcano";
             SetSquareTerrain(w.world.Square(5, 5), kTerrainVolcano, w.world.Red(), 0, true);
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell*) {
             YDCreature* wyrmling = LoneMinionAt(w, 5, 5);
             ASSERT_NE(wyrmling, nullptr);
             CGroup* wyrm = wyrmling->GetGroup();
             EXPECT_EQ(wyrm->GetController(), w.world.Neutral());
             EXPECT_TRUE(wyrmling->QueryFlag(kWalkFlying));
             CGroup* enemy = w.world.PlaceGroup(0, {5, 6}, {Swordsman(), Archer()});
             const std::vector<int> armor = {enemy->GetFirstMinion()->GetArmor(),
                                             enemy->GetFirstMinion()->GetNext()->GetArmor()};
             SCardWorld::BeginCombat(wyrm, enemy);
             wyrmling->Kick(nullptr, nullptr, kKillInCombat);
             EXPECT_EQ(enemy->GetFirstMinion()->GetArmor(), armor[0] + 2);
             EXPECT_EQ(enemy->GetFirstMinion()->GetNext()->GetArmor(), armor[1] + 2);
         }},
        // A swordsman becomes swordsman and archer, with a bow and one more attack than a plain swordsman.
        {"Weapon Master",
         [](SCardWorld& w, int id) {
             return w.OnMinion(id, w.world.PlaceGroup(0, {5, 5}, {Swordsman()})->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell* card) {
             YDCreature* m = card->GetCreature();
             ASSERT_NE(m, nullptr);
             YDCreature* plain = w.world.PlaceGroup(0, {4, 5}, {Swordsman()})->GetFirstMinion();
             EXPECT_EQ(m->GetMinionType(), 3);
             EXPECT_NE(m->FindSpell(kBowHelper), nullptr);
             EXPECT_EQ(m->GetAttacks(), plain->GetAttacks() + 1);
             EXPECT_EQ(m->GetMissileDamage(), plain->GetMissileDamage() + GetRecruitStats(2).m_missile);
         }},
        // The group leaves the board and a town of the caster's stands in its place, training nobody.
        {"Encampment",
         [](SCardWorld& w, int id) {
             return PlayerCastOnGroup(w, id, w.world.PlaceRecruits(0, {5, 5}, 2));
         },
         [](SCardWorld& w, CSpell*) {
             CSquare* square = w.world.Square(5, 5);
             EXPECT_EQ(square->GetGroup(), nullptr);
             EXPECT_NE(square->FindSpell(HelperId("Encampment")), nullptr);
             ASSERT_NE(square->GetStructure(), nullptr);
             EXPECT_EQ(square->GetStructure()->GetOwner(), w.world.Red());
             EXPECT_EQ(square->RaiseEvent(ON_STRUCTURE_ADD_NOVICE), kWalkRefuse);
         }},
        // No battles in the turn of the cast.
        {"Armistice",
         [](SCardWorld& w, int id) {
             EXPECT_EQ(PreCombatVerdict(w), kWalkNeutral);
             return CastSpell(w.Card(id), nullptr, 0);
         },
         [](SCardWorld& w, CSpell*) { EXPECT_EQ(PreCombatVerdict(w), kWalkRefuse); }},
        // One more attack than a plain swordsman.
        {"Bloodlust",
         [](SCardWorld& w, int id) {
             return w.OnMinion(id, w.world.PlaceGroup(0, {5, 5}, {Swordsman()})->GetFirstMinion());
         },
         [](SCardWorld& w, CSpell* card) {
             YDCreature* plain = w.world.PlaceGroup(0, {4, 5}, {Swordsman()})->GetFirstMinion();
             EXPECT_EQ(card->GetCreature()->GetAttacks(), plain->GetAttacks() + 1);
         }},
    };
    PlayCardScenarios(scenarios);
}

// No battles in the turn of the cast and the next two; at the third turn start the card goes.
TEST(CorWarCards, ArmisticeStopsTheBattlesForThreeTurns) {
    SCardWorld w;
    EXPECT_EQ(PreCombatVerdict(w), kWalkNeutral);
    TCountedRef<CSpell> card(w.Card(CardId("Armistice")));
    ASSERT_TRUE(w.world.Kernel().ExecuteSpell(card.Get(), 0, nullptr));
    for (int turn = 0; turn < 3; ++turn) {
        SCOPED_TRACE(turn);
        EXPECT_EQ(PreCombatVerdict(w), kWalkRefuse);
        StartTurnOnWorld(w);
    }
    EXPECT_TRUE(card->IsDispelled());
    EXPECT_EQ(PreCombatVerdict(w), kWalkNeutral);
}

// One more attack, on a swordsman only (a minion that is swordsman and archer counts).
TEST(CorWarCards, BloodlustOnSwordsmenOnly) {
    struct SCase {
        const char* name;
        SMinionSpec minion;
        bool cast;
    } cases[] = {{"a swordsman", Swordsman(), true}, {"an archer", Archer(), false}, {"both", Ziggy(), true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SCardWorld w;
        YDCreature* m = w.world.PlaceGroup(0, {5, 5}, {c.minion})->GetFirstMinion();
        const int attacks = m->GetAttacks();
        EXPECT_EQ(w.OnMinion(CardId("Bloodlust"), m) != nullptr, c.cast);
        EXPECT_EQ(m->GetAttacks(), attacks + (c.cast ? 1 : 0));
    }
}

// Refused on one minion, on a group in a structure, on the other side's group.
TEST(CorWarCards, EncampmentIsRefusedWhereNoCampCanStand) {
    struct SCase {
        const char* name;
        int owner;
        int size;
        bool town;
    } cases[] = {
        {"one minion", 0, 1, false}, {"in a town", 0, 2, true}, {"the other side's group", 1, 2, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SCardWorld w;
        if (c.town)
            w.world.BuildStructure(0, {5, 5}, kStructureTown);
        CGroup* g = w.world.PlaceRecruits(c.owner, {5, 5}, c.size);
        EXPECT_EQ(PlayerCastOnGroup(w, CardId("Encampment"), g, 0), nullptr);
        EXPECT_EQ(w.world.Square(5, 5)->GetGroup(), g);
        EXPECT_EQ(w.world.Square(5, 5)->FindSpell(HelperId("Encampment")), nullptr);
    }
}

struct SCamp {
    CGroup* group = nullptr;
    CSquare* square = nullptr;
    CSpell* camp = nullptr;
};

// Two recruits, one of them wounded, camp at (5, 5).
SCamp Encamp(SCardWorld& w) {
    SCamp out;
    out.group = w.world.PlaceRecruits(0, {5, 5}, 2);
    out.square = w.world.Square(5, 5);
    YDCreature* first = out.group->GetFirstMinion();
    first->SetHitPoints(first->GetMaxHitPoints() - 2);
    EXPECT_NE(PlayerCastOnGroup(w, CardId("Encampment"), out.group, 0), nullptr);
    out.camp = out.square->FindSpell(HelperId("Encampment"));
    return out;
}

// The group leaves the board, a town of the caster stands in its place and trains nobody; four turns on
// the group returns healed, and the camp and the town go.
TEST(CorWarCards, EncampmentCampsInATownForFourTurns) {
    SCardWorld w;
    SCamp c = Encamp(w);
    ASSERT_NE(c.camp, nullptr);
    TCountedRef<CSpell> camp(c.camp);
    EXPECT_EQ(c.square->GetGroup(), nullptr);
    ASSERT_NE(c.square->GetStructure(), nullptr);
    EXPECT_EQ(c.square->GetStructure()->GetOwner(), w.world.Red());
    EXPECT_NE(FindColony(c.square), nullptr);
    EXPECT_EQ(SCardWorld::Carriers(c.group, CardId("Encampment")), 0);
    EXPECT_EQ(c.square->RaiseEvent(ON_STRUCTURE_ADD_NOVICE), kWalkRefuse);
    StartTurnOnWorld(w, 3);
    EXPECT_EQ(c.square->GetGroup(), nullptr);
    StartTurnOnWorld(w);
    EXPECT_EQ(c.square->GetGroup(), c.group);
    EXPECT_EQ(SCardWorld::Wounds(c.group), (std::vector<int>{0, 0}));
    EXPECT_TRUE(camp->IsDispelled());
    EXPECT_EQ(FindColony(c.square), nullptr);
    EXPECT_EQ(c.square->GetStructure(), nullptr);
    EXPECT_TRUE(w.world.Red()->OwnsGroup(c.group));
}

// A group on the camp's square keeps the encamped group away until the first turn start that finds the
// square free.
TEST(CorWarCards, EncampmentWaitsForItsSquareToBeFree) {
    SCardWorld w;
    SCamp c = Encamp(w);
    ASSERT_NE(c.camp, nullptr);
    TCountedRef<CSpell> camp(c.camp);
    StartTurnOnWorld(w, 3);
    CGroup* visitor = w.world.PlaceRecruits(0, {5, 5}, 1);
    StartTurnOnWorld(w, 2);
    EXPECT_EQ(c.square->GetGroup(), visitor);
    EXPECT_FALSE(camp->IsDispelled());
    ASSERT_NE(HopGroupAcross(visitor, w.world.Square(7, 7), 0, 0), nullptr);
    StartTurnOnWorld(w);
    EXPECT_EQ(c.square->GetGroup(), c.group);
    EXPECT_TRUE(camp->IsDispelled());
}

// The town taken: the encamped group dies at once, the camp stays out its turns and then takes the town
// away. The camp dispelled early: the group dies and the town goes.
TEST(CorWarCards, EncampmentLosesItsGroupWhenTheCampFalls) {
    for (const bool captured : {true, false}) {
        SCOPED_TRACE(captured ? "captured" : "dispelled");
        SCardWorld w;
        SCamp c = Encamp(w);
        ASSERT_NE(c.camp, nullptr);
        TCountedRef<CSpell> camp(c.camp);
        const std::vector<YDCreature*> minions = SCardWorld::Minions(c.group);
        if (captured)
            c.square->RaiseEvent(ON_STRUCTURE_CHANGE_OWNER);
        else
            camp->Dispel();
        for (YDCreature* m : minions)
            EXPECT_FALSE(m->IsAlive());
        EXPECT_EQ(camp->IsDispelled(), !captured);
        EXPECT_EQ(FindColony(c.square) != nullptr, captured);
        StartTurnOnWorld(w, 4);
        EXPECT_TRUE(camp->IsDispelled());
        EXPECT_EQ(FindColony(c.square), nullptr);
        EXPECT_EQ(c.square->GetGroup(), nullptr);
    }
}

CSpell* NoCamp(CPlayer*) {
    return nullptr;
}

// A camp that cannot be made, or is made but refused on the square, leaves nothing behind: the group stays
// on its square, with no town (the town founded for a camp that never came goes again).
TEST(CorWarCards, EncampmentWithoutItsCampKeepsTheGroup) {
    struct SCase {
        const char* what;
        bool made;
    };
    const SCase cases[] = {{"no camp made", false}, {"the camp made and refused", true}};
    const int campId = HelperId("Encampment");
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        SCardWorld w;
        orbtest::LogCapture log(kLogInfo);
        if (c.made) {
            // A square marked as a keep's without the keep: no town is founded there, and the camp, a
            // structure spell, is refused on a square without a structure.
            w.world.Square(5, 5)->SetStructureKind(kStructureKeep);
        } else {
            // The world's registry scope puts the camp's own creator back when the world goes.
            RegisterHelperCreator(campId, &NoCamp);
        }
        // The journal's line of a refused cast names the spell, or its id when it has no name.
        TCountedRef<CSpell> probe(CreateHelperById(campId, w.world.Red()));
        const std::string name = probe ? probe->GetName() : std::string();
        const std::string refused =
            ":kernel SPELLSQUANDER :[" + (name.empty() ? "<" + std::to_string(campId) + ">" : name) + "]";
        SCamp camp = Encamp(w);
        EXPECT_EQ(camp.camp, nullptr);
        EXPECT_EQ(camp.square->GetGroup(), camp.group);
        EXPECT_EQ(camp.group->GetSize(), 2);
        EXPECT_TRUE(w.world.Red()->OwnsGroup(camp.group));
        EXPECT_EQ(FindColony(camp.square), nullptr);
        EXPECT_EQ(camp.square->GetStructure(), nullptr);
        EXPECT_EQ(SCardWorld::Carriers(camp.group, CardId("Encampment")), 0);
        const std::vector<std::string> lines = log.Bodies();
        const auto journalled = [&lines](const std::string& text) {
            return std::any_of(lines.begin(), lines.end(), [&text](const std::string& line) {
                return line.find(text) != std::string::npos;
            });
        };
        EXPECT_EQ(journalled(refused), c.made) << refused;
        EXPECT_EQ(journalled(":kernel SPELLEXECUTE :[Colony]"), !c.made) << "the town founded, then gone";
    }
}

// After a turn's combat the Hellion changes sides when one group it met had no Justice minion, whatever the
// order of its battles; a later turn may send it back; the neutral side keeps it.
TEST(CorWarCards, HellionChangesSidesAfterMeetingGroupsWithoutJustice) {
    struct SCase {
        const char* name;
        std::vector<bool> justice; // the enemies of one turn, in order
        bool switches;
    } cases[] = {
        {"a Justice swordsman", {true}, false},
        {"no Justice", {false}, true},
        {"Justice first", {true, false}, true},
        {"Justice last", {false, true}, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SCardWorld w;
        ASSERT_NE(w.OnSquare(CardId("Hellion"), {5, 5}), nullptr);
        CGroup* hellion = w.world.Square(5, 5)->GetGroup();
        ASSERT_NE(hellion, nullptr);
        ASSERT_NE(hellion->GetFirstMinion()->FindSpell(HelperId("Hellion")), nullptr);
        EXPECT_EQ(hellion->GetController(), w.world.Red());
        int y = 6;
        for (const bool justice : c.justice) {
            CGroup* enemy =
                w.world.PlaceGroup(1, {5, y++}, {Swordsman(justice ? kHouseJusticeBit : kHouseNatureBit)});
            SCardWorld::BeginCombat(hellion, enemy);
            SCardWorld::EndCombat(hellion, enemy);
        }
        AllCombatOver(w);
        CPlayer* expected = c.switches ? w.world.Blue() : w.world.Red();
        EXPECT_EQ(hellion->GetController(), expected);
        EXPECT_EQ(hellion->GetFirstMinion()->GetController(), expected);
        // A turn without battles changes nothing; a later fight without Justice sends it across again.
        AllCombatOver(w);
        EXPECT_EQ(hellion->GetController(), expected);
        CGroup* later = w.world.PlaceGroup(2, {4, 5}, {Monster(1, 5, kHouseNature)});
        SCardWorld::BeginCombat(hellion, later);
        SCardWorld::EndCombat(hellion, later);
        AllCombatOver(w);
        EXPECT_EQ(hellion->GetController(), expected == w.world.Red() ? w.world.Blue() : w.world.Red());
    }
    SCardWorld w;
    CGroup* neutral = w.world.PlaceGroup(2, {5, 5}, {Monster(3, 10, kHouseWar)});
    ASSERT_NE(CastSpellOnMinion(CreateHelperById(HelperId("Hellion"), w.world.Neutral()),
                                neutral->GetFirstMinion(), nullptr, 0),
              nullptr);
    CGroup* enemy = w.world.PlaceGroup(0, {5, 6}, {Swordsman()});
    SCardWorld::BeginCombat(neutral, enemy);
    SCardWorld::EndCombat(neutral, enemy);
    AllCombatOver(w);
    EXPECT_EQ(neutral->GetController(), w.world.Neutral());
}

// Against armour 2: a token of one, of two, then a point of damage past the armour; a dead enemy gets
// nothing. Against a Justice recruit the blows pass armour.
TEST(CorWarCards, ThermitesEatArmourThenFlesh) {
    SCardWorld w;
    YDCreature* striker = w.world.PlaceGroup(0, {5, 5}, {Swordsman()})->GetFirstMinion();
    ASSERT_NE(w.OnMinion(CardId("Thermites"), striker), nullptr);
    CGroup* enemy = w.world.PlaceGroup(
        1, {5, 6},
        {Monster(1, 20, kHouseDeath, 2, 2), Monster(1, 20, kHouseDeath, 2, 2), Swordsman(kHouseJusticeBit)});
    const std::vector<YDCreature*> foes = SCardWorld::Minions(enemy);
    YDCreature* armored = foes[0];
    const int token = HelperId("Thermite Token");
    ASSERT_EQ(armored->GetArmor(), 2);
    const int hp = armored->GetHitPoints();
    struct SStrike {
        int tokens;
        int armor;
        int wounds;
    } strikes[] = {{1, 1, 0}, {2, 0, 0}, {2, 0, 1}, {2, 0, 2}};
    for (const SStrike& s : strikes) {
        striker->RaiseEventWithMinion(ON_STRIKE_ENEMY, armored);
        ASSERT_EQ(SCardWorld::SpellsOf(armored, token), 1);
        int count = 0;
        armored->FindSpell(token)->GetQuantityLabel(count);
        EXPECT_EQ(count, s.tokens);
        EXPECT_EQ(armored->GetArmor(), s.armor);
        EXPECT_EQ(hp - armored->GetHitPoints(), s.wounds);
    }
    foes[1]->Kick(nullptr, nullptr, kKillInCombat);
    striker->RaiseEventWithMinion(ON_STRIKE_ENEMY, foes[1]);
    EXPECT_EQ(SCardWorld::SpellsOf(foes[1], token), 0);

    striker->SetVictim(foes[2]);
    EXPECT_NE(striker->GetWeaponFlavor(2) & 8, 0);
    striker->SetVictim(armored);
    EXPECT_EQ(striker->GetWeaponFlavor(2) & 8, 0);
    striker->SetVictim(nullptr);
}

// A swordsman becomes swordsman and archer with the archer's numbers and one more attack, and strikes melee,
// missile, melee... within a round; in the first round it shoots unless the strike carries bit 32. When the
// spell goes, all of it goes.
TEST(CorWarCards, WeaponMasterFightsWithBothWeapons) {
    SCardWorld w;
    YDCreature* m = w.world.PlaceGroup(0, {5, 5}, {Swordsman()})->GetFirstMinion();
    ASSERT_EQ(m->GetMinionType(), 1);
    ASSERT_EQ(m->FindSpell(kBowHelper), nullptr);
    const CritterStats archer = GetRecruitStats(2);
    const int melee = m->GetMeleeDamage(), missile = m->GetMissileDamage(), attacks = m->GetAttacks();
    const int armor = m->GetArmor(), hp = m->GetMaxHitPoints(), level = m->GetLevel();
    CSpell* card = w.OnMinion(CardId("Weapon Master"), m);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(m->GetMinionType(), 3);
    EXPECT_NE(m->FindSpell(kBowHelper), nullptr);
    EXPECT_EQ(m->GetMeleeDamage(), melee + archer.m_melee);
    EXPECT_EQ(m->GetMissileDamage(), missile + archer.m_missile);
    EXPECT_EQ(m->GetAttacks(), attacks + 1);
    EXPECT_EQ(m->GetArmor(), armor + archer.m_armor);
    EXPECT_EQ(m->GetMaxHitPoints(), hp + archer.m_maxHitPoints);
    EXPECT_EQ(m->GetLevel(), std::min(5, level + archer.m_level));

    CGroup* enemy = w.world.PlaceGroup(1, {5, 6}, {Monster(1, 50)});
    YDCreature* foe = enemy->GetFirstMinion();
    const auto weapon = [&](int round) { return m->GetWeaponFlavor(round) & (kWeaponHand | kWeaponMissile); };
    m->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, 2);
    EXPECT_EQ(weapon(2), kWeaponHand);
    m->RaiseEventWithMinion(ON_STRIKE_ENEMY, foe);
    EXPECT_EQ(weapon(2), kWeaponMissile);
    m->RaiseEventWithMinion(ON_STRIKE_ENEMY, foe);
    EXPECT_EQ(weapon(2), kWeaponHand);
    m->RaiseEventWithMinion(ON_STRIKE_ENEMY, foe);
    m->RaiseEventWithRound(ON_NEW_COMBAT_ROUND, 3);
    EXPECT_EQ(weapon(2), kWeaponHand);
    EXPECT_EQ(weapon(1), kWeaponMissile);
    int flavor = kWeaponHand | 16 | 32;
    m->RaiseEventWithValue(ALTER_WEAPON_FLAVOR, &flavor);
    EXPECT_EQ(flavor & (kWeaponHand | kWeaponMissile), kWeaponHand);

    TCountedRef<CSpell> keep(card);
    card->Dispel();
    EXPECT_EQ(m->GetMinionType(), 1);
    EXPECT_EQ(m->FindSpell(kBowHelper), nullptr);
    EXPECT_EQ(m->GetMeleeDamage(), melee);
    EXPECT_EQ(m->GetAttacks(), attacks);
    EXPECT_EQ(m->GetMaxHitPoints(), hp);
}

// Only on a volcano, for the neutral player; it flies; its death gives every recruit of the group it fought
// two armour, once each.
TEST(CorWarCards, WyrmlingArmsTheRecruitsThatFoughtIt) {
    SCardWorld w;
    EXPECT_EQ(w.OnSquare(CardId("Wyrmling"), {5, 5}), nullptr);
    SetSquareTerrain(w.world.Square(5, 5), kTerrainVolcano, w.world.Red(), 0, true);
    ASSERT_NE(w.OnSquare(CardId("Wyrmling"), {5, 5}), nullptr);
    CGroup* wyrm = w.world.Square(5, 5)->GetGroup();
    ASSERT_NE(wyrm, nullptr);
    EXPECT_EQ(wyrm->GetController(), w.world.Neutral());
    YDCreature* wyrmling = wyrm->GetFirstMinion();
    EXPECT_TRUE(wyrmling->QueryFlag(kWalkFlying));
    const int scale = HelperId("Wyrmling Scale");
    CGroup* enemy = w.world.PlaceGroup(0, {5, 6}, {Swordsman(), Archer(), Monster(1, 10)});
    const std::vector<YDCreature*> foes = SCardWorld::Minions(enemy);
    ASSERT_NE(CastSpellOnMinion(CreateHelperById(scale, w.world.Red()), foes[1], nullptr, 0), nullptr);
    const int armor = foes[0]->GetArmor();
    SCardWorld::BeginCombat(wyrm, enemy);
    wyrmling->Kick(nullptr, nullptr, kKillInCombat);
    EXPECT_EQ(SCardWorld::SpellsOf(foes[0], scale), 1);
    EXPECT_EQ(SCardWorld::SpellsOf(foes[1], scale), 1);
    EXPECT_EQ(SCardWorld::SpellsOf(foes[2], scale), 0);
    EXPECT_EQ(foes[0]->GetArmor(), armor + 2);
}

} // namespace
