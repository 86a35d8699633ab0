// The abomination cards on the test world: one scenario per card, cast through the casting path.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/player.h"
#include "kestrane/entities/rule_target.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/houses.h"

namespace {

class AbominationCards : public ::testing::Test {
protected:
    CSpell* Make(int id, CPlayer* caster = nullptr) {
        CSpell* spell = CreateSpellOrHelper(id, caster ? caster : w.Red());
        if (spell)
            spell->SetGame(&w.Game());
        return spell;
    }
    CSpell* OnMinion(int id, YDCreature* m, CPlayer* caster = nullptr) {
        return CastSpellOnMinion(Make(id, caster), m, nullptr, 0);
    }
    CSpell* OnGroup(int id, CGroup* g, CPlayer* caster = nullptr) {
        return CastSpellOnGroup(Make(id, caster), g, nullptr, 0);
    }
    CSpell* OnSquare(int id, CSquare* s, CPlayer* caster = nullptr) {
        return CastSpellOnSquare(Make(id, caster), s, nullptr, 0);
    }
    // The minions of a group as they stand now (the dead leave the group's list, not the game).
    static std::vector<YDCreature*> Minions(CGroup* g) {
        std::vector<YDCreature*> minions;
        for (YDCreature* m = g->GetFirstMinion(); m; m = m->GetNext())
            minions.push_back(m);
        return minions;
    }
    static std::vector<bool> Alive(const std::vector<YDCreature*>& minions) {
        std::vector<bool> alive;
        for (YDCreature* m : minions)
            alive.push_back(m->IsAlive());
        return alive;
    }

    SGameSpellsScope spells;
    CTestWorld w;
};

// Alone or in company, in hand or in play; and in a combat it takes both groups with it.
TEST_F(AbominationCards, AccursedMinion) {
    struct SCase {
        int mates;
        int state;
        int expected;
    } cases[] = {{1, kSpellInHand, 4}, {2, kSpellInHand, 5}, {1, kSpellPlayed, 4}, {1, kSpellInPlay, 5}};
    int y = 3;
    for (const SCase& c : cases) {
        CGroup* g = w.PlaceRecruits(0, {3, y++}, c.mates);
        TCountedRef<CSpell> card(Make(114));
        card->SetCreature(g->GetFirstMinion());
        card->SetState(c.state);
        EXPECT_EQ(card->CheckRequirement(), c.expected) << c.mates << " " << c.state;
        EXPECT_EQ(card->CheckRequirementOn(g->GetFirstMinion()), kWalkNeutral); // a candidate always passes
    }

    CGroup* own = w.PlaceRecruits(0, {5, 5}, 3);
    CGroup* enemy = w.PlaceGroup(1, {5, 6}, {Swordsman(), Archer()});
    const std::vector<YDCreature*> ours = Minions(own);
    const std::vector<YDCreature*> theirs = Minions(enemy);
    YDCreature* accursed = own->GetFirstMinion();
    CSpell* card = OnMinion(CardId("Accursed Minion"), accursed);
    ASSERT_TRUE(card);
    own->SetEnemy(enemy);
    enemy->SetEnemy(own);
    accursed->RaiseEvent(ON_BEGIN_COMBAT);
    EXPECT_EQ(Alive(ours), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Alive(theirs), (std::vector<bool>{false, false}));
    EXPECT_EQ(accursed->FindSpell(CardId("Accursed Minion")), nullptr);

    // An enemy with nobody alive left: nothing happens.
    CGroup* calm = w.PlaceRecruits(0, {7, 5}, 2);
    CGroup* dead = w.PlaceRecruits(1, {7, 6}, 1);
    dead->GetFirstMinion()->Kick(nullptr, nullptr, 4);
    ASSERT_TRUE(OnMinion(CardId("Accursed Minion"), calm->GetFirstMinion()));
    calm->SetEnemy(dead);
    calm->GetFirstMinion()->RaiseEvent(ON_BEGIN_COMBAT);
    EXPECT_EQ(Alive(Minions(calm)), (std::vector<bool>{true, true}));
    EXPECT_NE(calm->GetFirstMinion()->FindSpell(CardId("Accursed Minion")), nullptr);
}

// Recruits trained while orders are open die at the movement phase; their owner gets twice their number
// in Abomination mana for the next turn.
TEST_F(AbominationCards, AltarOfBlood) {
    w.Kernel().SetTurn(7);
    CTestStructure* keep = w.BuildStructure(0, {4, 4}, kStructureKeep, 3);
    CSquare* square = keep->GetSquare();
    ASSERT_TRUE(OnSquare(CardId("Altar of Blood"), square));
    CGroup* trainees = w.PlaceRecruits(0, {4, 4}, 3);
    CGroup* other = w.PlaceGroup(1, {6, 6}, {Monster(2, 6)});
    const std::vector<YDCreature*> recruits = Minions(trainees);
    for (YDCreature* m : recruits)
        square->RaiseEventWithMinion(ON_CREATE_RECRUIT, m);
    square->RaiseEventWithMinion(ON_CREATE_RECRUIT, other->GetFirstMinion()); // a monster: not taken
    square->RaiseEvent(ON_PRE_MOVE_PHASE);
    EXPECT_EQ(Alive(recruits), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(other->GetFirstMinion()->IsAlive());

    CSpellTarget* world = w.Kernel().GetWorldTarget();
    CSpell* mana = world->FindSpell(HelperId("Altar of Blood's Offering"));
    ASSERT_NE(mana, nullptr);
    EXPECT_EQ(mana->GetQuantity(), 6);
    EXPECT_EQ(mana->GetController(), w.Red());
    const int abomination = GetHouseManaMask(kHouseAbomination);
    for (int kind = 1; kind <= 32; kind <<= 1)
        for (CPlayer* player : {w.Red(), w.Blue()}) {
            int amount = 1;
            world->RaiseEventWithPlayerValueNumber(ALTER_MANA, player, &amount, kind);
            EXPECT_EQ(amount, player == w.Red() && (kind & abomination) ? 7 : 1) << kind;
        }
    // Through the next turn's start; gone at its movement phase.
    w.Kernel().SetTurn(8);
    w.Red()->RaiseEvent(ON_COMMENCE_PHASE);
    EXPECT_NE(world->FindSpell(HelperId("Altar of Blood's Offering")), nullptr);
    world->RaiseEvent(ON_PRE_MOVE_PHASE);
    EXPECT_EQ(world->FindSpell(HelperId("Altar of Blood's Offering")), nullptr);

    // Any group entering ends the altar.
    ASSERT_NE(square->FindSpell(CardId("Altar of Blood")), nullptr);
    CGroup* visitor = w.PlaceRecruits(0, {4, 5}, 1);
    square->RaiseEventWithGroupSquare(ON_ENTER, visitor, square);
    EXPECT_EQ(square->FindSpell(CardId("Altar of Blood")), nullptr);
}

// Minion card enchantments go, group spells stay, and later minion spells are refused.
TEST_F(AbominationCards, ArcaneStigma) {
    CGroup* g = w.PlaceRecruits(0, {3, 3}, 2);
    YDCreature* m = g->GetFirstMinion();
    ASSERT_TRUE(OnMinion(CardId("Rite of Growth"), m)); // minion alteration
    ASSERT_TRUE(OnGroup(CardId("Fortitude"), g));       // group alteration
    ASSERT_TRUE(OnMinion(CardId("Arcane Stigma"), m));
    EXPECT_EQ(m->FindSpell(CardId("Rite of Growth")), nullptr);
    EXPECT_NE(m->FindSpell(CardId("Fortitude")), nullptr);
    EXPECT_NE(m->FindSpell(CardId("Arcane Stigma")), nullptr);
    // Casting asks the enchantments there; the refusal names the card.
    TCountedRef<CSpell> strength(Make(44));
    strength->SetCreature(m);
    SCastVerdict verdict;
    EXPECT_FALSE(m->IC(strength.Get(), 0, &verdict));
    EXPECT_EQ(verdict.text, "Arcane Stigma");
    TCountedRef<CSpell> climb(Make(356));
    climb->SetCreature(m);
    EXPECT_TRUE(m->IC(climb.Get(), 0, nullptr));
}

// Armour rises by the alteration cards laid on the minion afterwards.
TEST_F(AbominationCards, BeastsEmbrace) {
    CGroup* g = w.PlaceRecruits(0, {3, 3}, 2);
    YDCreature* m = g->GetFirstMinion();
    ASSERT_TRUE(OnMinion(CardId("Strength of Body"), m)); // before: not counted
    const int armor = m->GetArmor();
    ASSERT_TRUE(OnMinion(CardId("Beast's Embrace"), m));
    EXPECT_EQ(m->GetArmor(), armor);
    ASSERT_TRUE(OnMinion(CardId("Mark of Ulanoth"), m)); // alteration: counted
    ASSERT_TRUE(OnMinion(CardId("Accursed Minion"), m)); // conjuration: not counted
    EXPECT_EQ(m->GetArmor(), armor + 1);
    ASSERT_TRUE(OnGroup(CardId("Fortitude"), g)); // a group alteration lays a copy on the minion
    EXPECT_EQ(m->GetArmor(), armor + 2);
}

// Summonings: one monster of the card's art id for the caster, with the helper their card gives.
TEST_F(AbominationCards, HorrorsAreSummoned) {
    struct SCase {
        int id;
        int helper;
    } cases[] = {{80, 4140}, {325, 0}};
    int x = 2;
    for (const SCase& c : cases) {
        CSquare* square = w.Square(x, 6);
        x += 3;
        ASSERT_TRUE(OnSquare(c.id, square, w.Blue()));
        CGroup* g = square->GetGroup();
        ASSERT_NE(g, nullptr) << c.id;
        EXPECT_EQ(g->GetSize(), 1);
        EXPECT_EQ(g->GetOwner(), w.Blue());
        YDCreature* monster = g->GetFirstMinion();
        EXPECT_EQ(monster->GetMinionType(), 4);
        EXPECT_EQ(c.helper != 0, monster->FindSpell(c.helper) != nullptr) << c.id;
    }
}

// The most wounded mate dies, with sound 20; alone, nothing happens.
TEST_F(AbominationCards, Cannibalism) {
    CGroup* g = w.PlaceRecruits(0, {3, 3}, 4);
    const std::vector<YDCreature*> m = Minions(g);
    m[1]->SetHitPoints(m[1]->GetStoredHitPoints() - 1);
    m[2]->SetHitPoints(m[2]->GetStoredHitPoints() - 3);
    m[3]->SetHitPoints(m[3]->GetStoredHitPoints() - 3);
    w.Presenter().ClearCalls();
    ASSERT_TRUE(OnMinion(CardId("Cannibalism"), m[0]));
    EXPECT_EQ(Alive(m), (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(w.Presenter().ValuesOf("PlayGameSound"), (std::vector<std::vector<int>>{{20}}));
    // At the end of a combat the card shows.
    w.Presenter().ClearCalls();
    m[0]->RaiseEvent(ON_END_COMBAT);
    EXPECT_EQ(Alive(m), (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(w.Presenter().Count("ShowSpellCard"), 1);

    CGroup* alone = w.PlaceRecruits(0, {6, 3}, 1);
    w.Presenter().ClearCalls();
    ASSERT_TRUE(OnMinion(CardId("Cannibalism"), alone->GetFirstMinion()));
    EXPECT_TRUE(alone->GetFirstMinion()->IsAlive());
    EXPECT_EQ(w.Presenter().Count("PlayGameSound"), 0);
}

// Only for a swordsman; its melee rises by its kills.
TEST_F(AbominationCards, DemonsTongue) {
    CGroup* g = w.PlaceGroup(0, {3, 3}, {Swordsman(), Archer()});
    YDCreature* swordsman = g->GetFirstMinion();
    YDCreature* archer = swordsman->GetNext();
    TCountedRef<CSpell> probe(Make(171));
    probe->SetCreature(archer);
    EXPECT_EQ(probe->CheckRequirement(), kWalkRefuse);
    probe->SetCreature(swordsman);
    EXPECT_EQ(probe->CheckRequirement(), kWalkNeutral);
    const int melee = swordsman->GetMeleeDamage();
    const int missile = swordsman->GetMissileDamage();
    ASSERT_TRUE(OnMinion(CardId("Demon's Tongue"), swordsman));
    EXPECT_EQ(swordsman->GetMeleeDamage(), melee);
    swordsman->RaiseEventWithMinions(ON_KILL, swordsman, archer);
    swordsman->RaiseEventWithMinions(ON_KILL, swordsman, archer);
    EXPECT_EQ(swordsman->GetMeleeDamage(), melee + 2);
    EXPECT_EQ(swordsman->GetMissileDamage(), missile);
}

// Towns and colonies under the card make no mana; keeps do.
TEST_F(AbominationCards, FalseProphet) {
    struct SCase {
        int kind;
        int mana;
    } cases[] = {{kStructureKeep, 3}, {kStructureTown, 0}, {kStructureColony, 0}};
    int x = 2;
    for (const SCase& c : cases) {
        CTestStructure* s = w.BuildStructure(0, {x, 4}, c.kind, 3);
        x += 3;
        ASSERT_EQ(s->GetManaProduction(1), 3);
        ASSERT_TRUE(OnSquare(CardId("False Prophet"), s->GetSquare(), w.Blue()));
        EXPECT_EQ(s->GetManaProduction(1), c.mana) << c.kind;
    }
}

// Missile strikes of an attacker lose 4, never below 0; nothing else changes.
TEST_F(AbominationCards, MarkOfUlanoth) {
    CGroup* g = w.PlaceRecruits(0, {3, 3}, 1);
    CGroup* e = w.PlaceGroup(1, {3, 4}, {Archer()});
    YDCreature* m = g->GetFirstMinion();
    ASSERT_TRUE(OnMinion(CardId("Mark of Ulanoth"), m));
    struct SCase {
        bool attacker;
        int flags;
        int damage;
        int expected;
    } cases[] = {{true, 2, 6, 2}, {true, 3, 6, 2}, {true, 1, 6, 6}, {true, 6, 6, 6}, {false, 2, 6, 6}};
    for (const SCase& c : cases) {
        int damage = c.damage;
        m->RaiseEventWithDamage(ALTER_DAMAGE_TAKEN, m, c.attacker ? e->GetFirstMinion() : nullptr, &damage,
                                c.flags);
        EXPECT_EQ(damage, c.expected) << c.flags << " " << c.attacker;
    }
}

// Novices in training go everywhere, none are added for four turns, and their periods wait for the end.
TEST_F(AbominationCards, Pestilence) {
    CTestStructure* red = w.BuildStructure(0, {4, 8}, kStructureKeep, 3);
    CTestStructure* blue = w.BuildStructure(1, {8, 4}, kStructureTown, 3);
    red->AddNovices(2, 0, false);
    blue->AddNovices(1, 0, false);
    ASSERT_EQ(red->GetNoviceCount(), 2);
    TCountedRef<CSpell> card(Make(352));
    ASSERT_TRUE(CastSpell(card.Get(), nullptr, 0));
    EXPECT_EQ(red->GetNoviceCount(), 0);
    EXPECT_EQ(blue->GetNoviceCount(), 0);
    red->AddNovices(3, 0, false);
    EXPECT_EQ(red->GetNoviceCount(), 0);
    int period = 1;
    int until = 5;
    CSquare* square = red->GetSquare();
    square->RaiseEventWithValue(ALTER_NOVICE_PERIOD, &period);
    square->RaiseEventWithValueNumber(ALTER_NOVICE_UNTIL, &until, 1);
    EXPECT_EQ(period, 4);
    EXPECT_EQ(until, 3);
    for (int turn = 0; turn < 4; ++turn)
        w.Red()->RaiseEvent(ON_COMMENCE_PHASE);
    EXPECT_EQ(w.Kernel().GetWorldTarget()->FindSpell(CardId("Pestilence")), nullptr);
    red->AddNovices(1, 0, false);
    EXPECT_EQ(red->GetNoviceCount(), 1);
}

// The caster's until its next combat ends: no joining, no structures, no spell of the caster's.
TEST_F(AbominationCards, Possession) {
    CTestStructure* keep = w.BuildStructure(1, {6, 4}, kStructureKeep, 1);
    CGroup* g = w.PlaceRecruits(1, {5, 4}, 2);
    const std::vector<YDCreature*> m = Minions(g);
    ASSERT_TRUE(OnGroup(CardId("Possession"), g));
    EXPECT_EQ(m[0]->GetController(), w.Red());
    EXPECT_EQ(m[1]->GetController(), w.Red());
    EXPECT_EQ(g->GetController(), w.Red());
    ASSERT_NE(m[1]->FindSpell(CardId("Possession")), nullptr);
    EXPECT_EQ(m[1]->FindSpell(CardId("Possession"))->GetRemainingTurns(), 5);

    EXPECT_EQ(
        g->RaiseEventWithMinion(ON_PLAN_RECRUIT_JOIN_GROUP, w.PlaceRecruits(1, {7, 4}, 1)->GetFirstMinion()),
        kWalkRefuse);
    EXPECT_EQ(m[0]->RaiseEventWithGroupSquare(ON_PLAN_MOVE, g, keep->GetSquare()), kWalkRefuse);
    EXPECT_EQ(m[0]->RaiseEventWithGroupSquare(ON_PLAN_MOVE, g, w.Square(5, 5)), kWalkNeutral);
    struct SCase {
        CPlayer* caster;
        bool allowed;
    } cases[] = {{w.Red(), false}, {w.Blue(), true}};
    for (const SCase& c : cases) {
        TCountedRef<CSpell> spell(Make(44, c.caster));
        spell->SetCreature(m[0]);
        SCastVerdict verdict;
        EXPECT_EQ(m[0]->IC(spell.Get(), 0, &verdict), c.allowed);
        EXPECT_EQ(verdict.text, c.allowed ? "" : "Possession");
    }
    // In a structure it cannot be cast.
    CGroup* inside = w.PlaceRecruits(1, {6, 4}, 1);
    EXPECT_EQ(OnGroup(CardId("Possession"), inside), nullptr);
    // The end of its next combat ends it.
    m[0]->RaiseEvent(ON_POST_COMBAT);
    EXPECT_EQ(m[0]->FindSpell(CardId("Possession")), nullptr);
    EXPECT_EQ(m[1]->FindSpell(CardId("Possession")), nullptr);
    EXPECT_EQ(m[0]->GetController(), w.Blue());
    EXPECT_EQ(g->GetController(), w.Blue());
}

// The unenchanted die; a card enchantment saves, a helper does not; no card shows during the sweep.
TEST_F(AbominationCards, RainOfBlood) {
    CGroup* g = w.PlaceRecruits(1, {3, 3}, 4);
    const std::vector<YDCreature*> m = Minions(g);
    ASSERT_TRUE(OnMinion(CardId("Rite of Growth"), m[1]));
    ASSERT_NE(CastTestHelper(m[0], 4950, nullptr), nullptr);
    w.Presenter().ClearCalls();
    ASSERT_TRUE(OnGroup(CardId("Rain of Blood"), g));
    EXPECT_EQ(Alive(m), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(w.Presenter().Count("ShowSpellCard"), 0);
}

// Plain recruits cannot hurt the minion; enchanted ones and monsters can.
TEST_F(AbominationCards, UnholyAura) {
    CGroup* g = w.PlaceRecruits(0, {3, 3}, 1);
    CGroup* e = w.PlaceGroup(1, {3, 4}, {Swordsman(), Archer(), Monster(2, 6)});
    YDCreature* m = g->GetFirstMinion();
    YDCreature* enchanted = e->GetFirstMinion()->GetNext();
    ASSERT_TRUE(OnMinion(CardId("Rite of Growth"), enchanted));
    ASSERT_TRUE(OnMinion(CardId("Unholy Aura"), m));
    EXPECT_EQ(m->RaiseEventWithMinionNumber(ON_TAKE_DAMAGE, e->GetFirstMinion(), 3), kWalkRefuse);
    EXPECT_EQ(m->RaiseEventWithMinionNumber(ON_TAKE_DAMAGE, enchanted, 3), kWalkNeutral);
    EXPECT_EQ(m->RaiseEventWithMinionNumber(ON_TAKE_DAMAGE, enchanted->GetNext(), 3), kWalkNeutral);
    EXPECT_EQ(m->RaiseEventWithMinionNumber(ON_TAKE_DAMAGE, nullptr, 3), kWalkNeutral);
}

} // namespace

namespace {

// The target square turns Swamp for the caster as the card takes effect; a Swamp keeps its own terrain.
TEST_F(AbominationCards, SwampLand) {
    CGroup* g = w.PlaceRecruits(1, {5, 5}, 2);
    CSpell* card = OnSquare(CardId("Swamp Land"), w.Square(5, 5));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->GetHelperId(), 4119);
    EXPECT_EQ(w.Square(5, 5)->GetTerrainOverride(), kTerrainSwamp);
    EXPECT_EQ(w.Square(5, 5)->FindSpell(4119)->GetController(), w.Red());
    EXPECT_EQ(g->GetSize(), 2);
    EXPECT_NE(w.Square(5, 6)->GetTerrainOverride(), kTerrainSwamp);

    ASSERT_TRUE(SetSquareTerrain(w.Square(7, 7), kTerrainSwamp, w.Blue(), 0, false));
    CSpell* blueSwamp = w.Square(7, 7)->FindSpell(4119);
    ASSERT_TRUE(OnSquare(CardId("Swamp Land"), w.Square(7, 7)));
    EXPECT_EQ(w.Square(7, 7)->FindSpell(4119), blueSwamp);
    EXPECT_EQ(blueSwamp->GetController(), w.Blue());
}

} // namespace
