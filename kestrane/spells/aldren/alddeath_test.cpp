// The death cards on the test world: one scenario each, with the edges that can go wrong.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_cast.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_base/spell_node.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/testing/combat_test_support.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/internal_error_counter.h"

namespace {

// The minion alterations: the stat they change, on a minion that takes them, and a minion they refuse.
TEST(DeathCards, MinionAlterations) {
    using Getter = int (YDCreature::*)();
    // The getter is a pointer to a member function, so one loop can check melee or missile damage.
    // refusesArcher is read only in cases whose main target is the swordsman.
    struct SCase {
        int id;
        bool onArcher;
        Getter stat;
        int delta;
        bool refusesArcher;
    };
    // Body Rot appears twice because it lowers two stats, each seen on the minion that has it.
    for (const SCase& c : {SCase{97, false, &YDCreature::GetMeleeDamage, -1, false},
                           SCase{97, true, &YDCreature::GetMissileDamage, -1, false},
                           SCase{701, false, &YDCreature::GetMeleeDamage, 2, true}}) {
        // A fresh world for each case keeps one case's alteration out of the next one's starting
        // value.
        SCardWorld w;
        CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Swordsman(), Archer()});
        YDCreature* sword = g->GetFirstMinion();
        YDCreature* archer = sword->GetNext();
        YDCreature* target = c.onArcher ? archer : sword;
        const int before = (target->*c.stat)();
        // A stat that is already 0 could not show a loss properly, so the case stops here if the
        // target lacks it.
        ASSERT_GT(before, 0) << c.id;
        ASSERT_NE(w.OnMinion(c.id, target), nullptr) << c.id;
        EXPECT_EQ((target->*c.stat)(), before + c.delta) << c.id;
        // The same card is now tried on the archer. A null result means refusal: expected for
        // Venom'd Blade, while Body Rot must be accepted.
        if (!c.onArcher) {
            EXPECT_EQ(w.OnMinion(c.id, archer) == nullptr, c.refusesArcher) << c.id;
        }
    }
}

// Three groups cover the cases: recruits with a monster among them, recruits alone, and a recruit
// led by a monster.
TEST(DeathCards, ApocalypseKillsEveryRecruitOfGroupsLedByRecruitsAfterItsWalk) {
    SCardWorld w;
    CGroup* mixed = w.world.PlaceGroup(0, {5, 5}, {Swordsman(), Monster(2, 8), Archer()});
    CGroup* blue = w.world.PlaceRecruits(1, {7, 7}, 2);
    CGroup* monsters = w.world.PlaceGroup(2, {3, 3}, {Monster(2, 8), Swordsman()});
    // Fetched before the cast, because the minions ahead of it die and its place in the group
    // changes.
    YDCreature* monster = mixed->GetMinionAt(1);
    ASSERT_NE(CastSpell(w.Card(CardId("Apocalypse")), nullptr, 0), nullptr);
    // Comparing the whole list shows both that the two recruits are gone and that the monster is
    // still there.
    EXPECT_EQ(SCardWorld::Minions(mixed), std::vector<YDCreature*>{monster});
    EXPECT_EQ(blue->GetSize(), 0);
    EXPECT_EQ(monsters->GetSize(), 2); // led by a monster: its recruit lives
}

// The run without deaths is the control: it must show no card and leave the wound as it was.
TEST(DeathCards, GiftsOfTheFallenHealsTheGroupOnceAfterACombatWithDeaths) {
    for (const int deaths : {0, 2}) {
        SCardWorld w;
        CGroup* g =
            w.world.PlaceGroup(0, {5, 5}, {Monster(2, 10), Monster(2, 10), Monster(2, 10), Monster(2, 10)});
        CGroup* enemy = w.world.PlaceRecruits(1, {5, 6}, 1);
        ASSERT_NE(w.OnGroup(CardId("Gifts of the Fallen"), g), nullptr);
        // The last of four, so the two kicks at the front of the group do not reach it.
        YDCreature* survivor = g->GetMinionAt(3);
        // Wounded to 3 of 10, so that a full heal differs clearly from no heal.
        survivor->SetHitPoints(3);
        SCardWorld::BeginCombat(g, enemy);
        for (int i = 0; i < deaths; ++i)
            g->GetFirstMinion()->Kick(nullptr, nullptr, 3);
        // Cleared after the kicks, so that only calls made by the end of the combat are counted.
        w.world.Presenter().ClearCalls();
        SCardWorld::EndCombat(g, enemy);
        // Two deaths still show the card once, not once per death.
        EXPECT_EQ(w.world.Presenter().Count("ShowSpellCard"), deaths == 0 ? 0 : 1);
        EXPECT_EQ(survivor->GetHitPoints(), deaths == 0 ? 3 : survivor->GetMaxHitPoints());
    }
}

TEST(DeathCards, SummonedUndead) {
    // The helpers are ids expected on the group's first minion. An empty list checks only the size
    // and the controller.
    struct SCase {
        int id;
        int count;
        std::vector<int> helpers;
    };
    // Legion of the Dead makes eight minions. Skeleton and Skeletal Horror make one each and share
    // helper 4269, the missile armour.
    for (const SCase& c : {SCase{15, 8, {}}, SCase{41, 1, {4269}}, SCase{109, 1, {4269}}}) {
        SCardWorld w;
        ASSERT_NE(w.OnSquare(c.id, {5, 5}), nullptr) << c.id;
        CGroup* g = w.world.Square(5, 5)->GetGroup();
        ASSERT_NE(g, nullptr) << c.id;
        EXPECT_EQ(g->GetSize(), c.count) << c.id;
        EXPECT_EQ(g->GetController(), w.world.Red()) << c.id;
        for (const int helper : c.helpers)
            EXPECT_NE(g->GetFirstMinion()->FindSpell(helper), nullptr) << c.id << " " << helper;
    }
}

TEST(DeathCards, TheNecromancersHelpersSaveEachOtherMinionOnceAtAPrice) {
    SCardWorld w;
    CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 3);
    // Copied before anyone dies, so that the indexes keep meaning the same minions.
    const std::vector<YDCreature*> m = SCardWorld::Minions(g);
    const int full = m[1]->GetMaxHitPoints();
    // The card goes on the first minion, yet the loop below expects a helper on all three, the
    // first included.
    ASSERT_NE(w.OnMinion(CardId("Necromancer"), m[0]), nullptr);
    for (YDCreature* x : m)
        ASSERT_NE(x->FindSpell(HelperId("Necromancer's Pact")), nullptr);

    // A deadly blow. The minion lives, and the maximum lowered by 2 shows that it was the helper
    // that saved it and took its price.
    m[1]->Ding(nullptr, nullptr, 50, 12);
    EXPECT_TRUE(m[1]->IsAlive());
    EXPECT_EQ(m[1]->GetMaxHitPoints(), full - 2);
    EXPECT_LE(m[1]->GetHitPoints(), full - 2);
    EXPECT_GT(m[1]->GetHitPoints(), 0);
    // A helper that is not called on a dying minion does nothing and stays unused.
    EXPECT_EQ(m[2]->FindSpell(HelperId("Necromancer's Pact"))->OnOwnDying(), kWalkNeutral);
    // The same blow again: the helper is spent, so this one kills.
    m[1]->Ding(nullptr, nullptr, 50, 12);
    EXPECT_TRUE(m[1]->IsDead());
    // The Necromancer's own minion is not saved; its death takes every helper with it.
    m[0]->Ding(nullptr, nullptr, 50, 12);
    // The first minion dies although it has a helper and that helper was never used.
    EXPECT_TRUE(m[0]->IsDead());
    // The third minion was never hit, so its helper can only have gone along with the card.
    EXPECT_EQ(m[2]->FindSpell(HelperId("Necromancer's Pact")), nullptr);
}

TEST(DeathCards, PlagueLowersMaximumAndWoundsEveryMinion) {
    SCardWorld w;
    CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Monster(2, 10), Monster(2, 10)});
    ASSERT_NE(w.OnGroup(CardId("Plague"), g), nullptr);
    // Both minions started at 10 of 10. The maximum loses 2, and the current value loses those 2
    // and the wound's 2 as well.
    for (YDCreature* m : SCardWorld::Minions(g)) {
        EXPECT_EQ(m->GetMaxHitPoints(), 8);
        EXPECT_EQ(m->GetHitPoints(), 6);
    }
}

TEST(DeathCards, ReanimateSavesOnceAndGoes) {
    SCardWorld w;
    YDCreature* m = w.world.PlaceGroup(0, {5, 5}, {Monster(2, 10)})->GetFirstMinion();
    // The reference keeps the card readable after it has left the minion, as the check of
    // IsDispelled below needs.
    TCountedRef<CSpell> card(w.OnMinion(CardId("Reanimate"), m));
    ASSERT_NE(card.Get(), nullptr);
    m->Ding(nullptr, nullptr, 50, 12);
    EXPECT_TRUE(m->IsAlive());
    // The rescue brings the minion back at its full 10, with no price on the maximum.
    EXPECT_EQ(m->GetHitPoints(), 10);
    EXPECT_TRUE(card->IsDispelled());
    EXPECT_EQ(m->FindSpell(CardId("Reanimate")), nullptr);
    // With the card gone, the same blow now kills.
    m->Ding(nullptr, nullptr, 50, 12);
    EXPECT_TRUE(m->IsDead());
}

TEST(DeathCards, SlayMonsterKillsAMonsterGroupAndRefusesRecruits) {
    SCardWorld w;
    CGroup* monsters = w.world.PlaceGroup(1, {5, 5}, {Monster(2, 8), Monster(2, 8), Monster(2, 8)});
    CGroup* recruits = w.world.PlaceRecruits(1, {7, 7}, 2);
    // Refusal shows as a null result, and the size check after it makes sure that nobody was hurt
    // on the way.
    EXPECT_EQ(w.OnGroup(CardId("Slay Monster"), recruits), nullptr);
    EXPECT_EQ(recruits->GetSize(), 2);
    // Set up just before the cast, so that the count covers errors raised while the card empties
    // the very group it was cast on.
    const CInternalErrorCounter errors;
    CSpell* card = w.OnGroup(CardId("Slay Monster"), monsters);
    EXPECT_NE(card, nullptr);
    EXPECT_EQ(errors.Count(), 0);
    EXPECT_EQ(monsters->GetSize(), 0);
}

TEST(DeathCards, VenomdArrowKillsWithItsSound) {
    SCardWorld w;
    YDCreature* m = w.world.PlaceGroup(1, {5, 5}, {Monster(4, 30)})->GetFirstMinion();
    // Drops calls made while the world was being set up, so that the list below holds the arrow's
    // alone.
    w.world.Presenter().ClearCalls();
    w.OnMinion(CardId("Venom'd Arrow"), m);
    EXPECT_TRUE(m->IsDead());
    // The whole list is compared: exactly one sound, with the value 19. A second sound would fail
    // as well.
    EXPECT_EQ(w.world.Presenter().ValuesOf("PlayGameSound"), std::vector<std::vector<int>>{{19}});
}

TEST(DeathCards, WinnowingSigilDispelsTheCardsAimedAtTheMinionOnly) {
    SCardWorld w;
    YDCreature* m = w.world.PlaceGroup(1, {5, 5}, {Swordsman()})->GetFirstMinion();
    // These two cards are cast for player 1 and the sigil for the default player, so it removes
    // cards that are not its caster's own.
    ASSERT_NE(w.OnMinion(CardId("Body Rot"), m, 1), nullptr);
    ASSERT_NE(w.OnMinion(CardId("Stupefy"), m, 1), nullptr);
    STestSpellScript helper;
    // A helper spell on the same minion, which must still be found after the sigil has done its
    // work.
    CastTestHelper(m, 5500, &helper);
    w.OnMinion(CardId("Winnowing Sigil"), m);
    EXPECT_EQ(m->FindSpell(CardId("Body Rot")), nullptr);
    EXPECT_EQ(m->FindSpell(CardId("Stupefy")), nullptr);
    EXPECT_NE(m->FindSpell(5500), nullptr);
}

TEST(DeathCards, BolsteringSpiritArmoursRecruitsOnItsStructureUntilItChangesHands) {
    // The card shows at the change only while the structure has an owner.
    for (const int owner : {0, -1}) {
        SCardWorld w;
        w.world.BuildStructure(owner, {5, 5}, kStructureKeep);
        CGroup* g = w.world.PlaceGroup(0, {5, 5}, {Swordsman(), Monster(2, 8, 8, 2, 1)});
        YDCreature* sword = g->GetFirstMinion();
        YDCreature* monster = sword->GetNext();
        // Both values are read before the cast, so the checks compare changes and do not depend on
        // the minions' base armour.
        const int swordArmor = sword->GetArmor();
        const int monsterArmor = monster->GetArmor();
        TCountedRef<CSpell> card(w.OnSquare(CardId("Bolstering Spirit"), {5, 5}));
        ASSERT_NE(card.Get(), nullptr) << owner;
        EXPECT_EQ(sword->GetArmor(), swordArmor + 1);
        EXPECT_EQ(monster->GetArmor(), monsterArmor);
        // Cleared after the cast, so that the count below sees only a card shown because of the
        // new owner.
        w.world.Presenter().ClearCalls();
        w.world.Square(5, 5)->GetStructure()->SetOwner(w.world.Blue(), false);
        EXPECT_TRUE(card->IsDispelled());
        // Back to the first value: the bonus leaves with the card.
        EXPECT_EQ(sword->GetArmor(), swordArmor);
        EXPECT_EQ(w.world.Presenter().Count("ShowSpellCard"), owner == 0 ? 1 : 0) << owner;
    }
}

} // namespace

namespace {

// The card's square turns Forest; each square of the Forest joined to it side by side gets one helper that
// lowers the level of the minions there.
TEST(DeathCards, HauntedForestHauntsTheConnectedForest) {
    SCardWorld w;
    // The squares (6,5), (7,5) and (7,4) join the target side by side. (4,4) touches it only at a
    // corner, and (9,5) is cut off by the gap at (8,5), so neither belongs to the region.
    for (CPoint cell : {CPoint(6, 5), CPoint(7, 5), CPoint(7, 4), CPoint(4, 4), CPoint(9, 5)})
        ASSERT_TRUE(SetSquareTerrain(w.world.Square(cell), kTerrainForest, w.world.Neutral(), 0, false));
    // Two monsters of level 3 on one haunted square, differing in house, show that the house mask
    // chooses who is lowered.
    CGroup* lowered = w.world.PlaceGroup(1, {7, 5}, {Monster(3, 10, 1), Monster(3, 10, 8)});
    CGroup* outside = w.world.PlaceGroup(1, {4, 4}, {Monster(3, 10, 1)});
    TCountedRef<CSpell> card(w.OnSquare(CardId("Haunted Forest"), {5, 5}));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->GetHelperId(), 4104);
    // This square was not among those made Forest above, so the card itself changed it.
    EXPECT_EQ(w.world.Square(5, 5)->GetTerrainOverride(), kTerrainForest);
    EXPECT_FALSE(card->HasCard());
    for (const auto& [cell, helpers] : std::vector<std::pair<CPoint, int>>{
             {{5, 5}, 1}, {{6, 5}, 1}, {{7, 5}, 1}, {{7, 4}, 1}, {{4, 4}, 0}, {{9, 5}, 0}, {{5, 6}, 0}}) {
        // The count must match exactly, so a second helper on a square fails just like a missing
        // one. (5,6) is a plain neighbour that was never Forest.
        EXPECT_EQ(SCardWorld::SpellsOf(w.world.Square(cell), HelperId("Haunted Forest")), helpers)
            << cell.x << "," << cell.y;
        if (CSpell* helper = w.world.Square(cell)->FindSpell(HelperId("Haunted Forest"))) {
            // The helper belongs to the caster, even on squares whose Forest was made for the
            // neutral player.
            EXPECT_EQ(helper->GetController(), w.world.Red());
            EXPECT_EQ(helper->GetMother(), card.Get());
        }
    }
    EXPECT_EQ(lowered->GetFirstMinion()->GetLevel(), 2);
    EXPECT_EQ(lowered->GetMinionAt(1)->GetLevel(), 3); // its house is outside the mask
    EXPECT_EQ(outside->GetFirstMinion()->GetLevel(), 3);
    // A helper whose square is no longer Forest lowers nothing.
    ASSERT_TRUE(SetSquareTerrain(w.world.Square(7, 5), kTerrainPlains, w.world.Neutral(), 0, false));
    // The level returns as soon as the terrain changes, without dispelling anything by hand.
    EXPECT_EQ(lowered->GetFirstMinion()->GetLevel(), 3);
}

// One run dispels the card, the other its helpers one by one, and both must end in the same state.
TEST(DeathCards, HauntedForestAndItsHelpersGoTogether) {
    for (const bool dispelCard : {true, false}) {
        SCardWorld w;
        ASSERT_TRUE(SetSquareTerrain(w.world.Square(6, 5), kTerrainForest, w.world.Neutral(), 0, false));
        TCountedRef<CSpell> card(w.OnSquare(CardId("Haunted Forest"), {5, 5}));
        ASSERT_TRUE(card);
        // All three spells are held by reference, because their state is read after they have left
        // their squares.
        TCountedRef<CSpell> first(w.world.Square(5, 5)->FindSpell(HelperId("Haunted Forest")));
        TCountedRef<CSpell> second(w.world.Square(6, 5)->FindSpell(HelperId("Haunted Forest")));
        ASSERT_TRUE(first && second);
        if (dispelCard) {
            card->Dispel();
        } else {
            // The card outlives its first helper, as the second still stands, and ends with the
            // last one.
            first->Dispel();
            EXPECT_FALSE(card->IsDispelled());
            second->Dispel();
        }
        EXPECT_TRUE(card->IsDispelled());
        EXPECT_TRUE(first->IsDispelled());
        EXPECT_TRUE(second->IsDispelled());
        EXPECT_EQ(SCardWorld::SpellsOf(w.world.Square(5, 5), HelperId("Haunted Forest")) +
                      SCardWorld::SpellsOf(w.world.Square(6, 5), HelperId("Haunted Forest")),
                  0);
    }
}

// The square and its eight neighbours turn Desert for the caster, except squares with a structure and
// squares that are Desert already.
TEST(DeathCards, WastelandTurnsTheBlockToDesert) {
    SCardWorld w;
    // One corner of the block is Desert beforehand, made for Blue, and the opposite corner gets a
    // structure. These are the two exceptions the loop below looks for.
    ASSERT_TRUE(SetSquareTerrain(w.world.Square(7, 7), kTerrainDesert, w.world.Blue(), 0, false));
    w.world.BuildStructure(1, {9, 9});
    TCountedRef<CSpell> card(w.OnSquare(CardId("Wasteland"), {8, 8}));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->GetHelperId(), 4118);
    for (int x = 7; x <= 9; ++x)
        for (int y = 7; y <= 9; ++y) {
            CSquare* square = w.world.Square(x, y);
            const bool structure = x == 9 && y == 9;
            // This holds for (7,7) as well, since it was Desert already. Only (9,9), with its
            // structure, must differ.
            EXPECT_EQ(square->GetTerrainOverride() == kTerrainDesert, !structure) << x << "," << y;
            // The structure's square gets no Desert from the card, so there is no spell there to
            // look up.
            if (!structure) {
                // Blue still controls (7,7), which shows that the card passed it over instead of
                // laying its own Desert on top.
                EXPECT_EQ(square->FindSpell(4118)->GetController(),
                          x == 7 && y == 7 ? w.world.Blue() : w.world.Red())
                    << x << "," << y;
            }
        }
    // Two columns from the centre, so just outside the block.
    EXPECT_NE(w.world.Square(10, 8)->GetTerrainOverride(), kTerrainDesert);
}

} // namespace
