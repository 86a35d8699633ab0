// The re-issued cards on the test world: they play as the cards they repeat, and a dispel of the older card
// takes its re-issue's copies along.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/recruit_factory.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "orbhold/selements/walk.h"

namespace {

// A group carrying both printings; dispelling the copy of `dispelled` on the first minion takes the twin's
// copies on the other minions along, but only from the older card to its re-issue.
TEST(SibFoopsCards, DispellingTheOlderCardTakesItsReissueAlong) {
    struct SCase {
        const char* dispelled;
        const char* other;
        int otherLeft; // copies of the other printing left on the group of 3 (the first minion's stays)
    } cases[] = {
        {"Sword of Zana", "Sword of Zana II", 1},
        {"Sword of Zana II", "Sword of Zana", 3},
        {"Water Breathing", "Water Walking", 1},
        {"Water Walking", "Water Breathing", 3},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.dispelled);
        SCardWorld w;
        std::string error;
        ASSERT_TRUE(w.world.LoadCardSetData(&error)) << error;
        CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 3);
        ASSERT_NE(w.OnGroup(CardId(c.other), g), nullptr);
        ASSERT_NE(w.OnGroup(CardId(c.dispelled), g), nullptr);
        ASSERT_EQ(SCardWorld::Carriers(g, CardId(c.dispelled)), 3);
        ASSERT_EQ(SCardWorld::Carriers(g, CardId(c.other)), 3);
        CSpell* copy = g->GetFirstMinion()->FindSpell(CardId(c.dispelled));
        ASSERT_NE(copy, nullptr);
        copy->Dispel();
        EXPECT_EQ(SCardWorld::Carriers(g, CardId(c.dispelled)), 0);
        EXPECT_EQ(SCardWorld::Carriers(g, CardId(c.other)), c.otherLeft);
        EXPECT_NE(g->GetFirstMinion()->FindSpell(CardId(c.other)), nullptr);
    }
}

TEST(SibFoopsCards, EachCardPlaysAsItsOlderCard) {
    const SCardScenario scenarios[] = {
        // Every recruit of a group led by a recruit dies; monsters and monster-led groups stay.
        {"Apocalypse II",
         [](SCardWorld& w, int id) {
             w.world.PlaceRecruits(0, {5, 5}, 2);
             w.world.PlaceGroup(1, {7, 7}, {Monster(3, 10), Swordsman()});
             w.world.PlaceGroup(1, {2, 2}, {Swordsman(), Monster(3, 10)});
             return CastSpell(w.Card(id, 0), nullptr, 0);
         },
         [](SCardWorld& w, CSpell*) {
             EXPECT_EQ(w.world.Square(5, 5)->GetGroup(), nullptr);
             ASSERT_NE(w.world.Square(7, 7)->GetGroup(), nullptr);
             EXPECT_EQ(w.world.Square(7, 7)->GetGroup()->GetSize(), 2);
             ASSERT_NE(w.world.Square(2, 2)->GetGroup(), nullptr);
             EXPECT_EQ(w.world.Square(2, 2)->GetGroup()->GetSize(), 1);
         }},
        // The group on the player's town learns to swim.
        {"Bleak Isle II",
         [](SCardWorld& w, int id) {
             w.world.Square(5, 5)->CreateTown(0);
             w.world.PlaceRecruits(0, {5, 5}, 2);
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell*) {
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             ASSERT_NE(g, nullptr);
             for (YDCreature* m : SCardWorld::Minions(g))
                 EXPECT_TRUE(m->QueryFlag(kWalkSwimming));
         }},
        // Used up as its group's battle begins: every minion of the enemy group dies; it shows the older
        // card's picture.
        {"Sword of Zana II",
         [](SCardWorld& w, int id) {
             return PlayerCastOnGroup(w, id, w.world.PlaceRecruits(0, {5, 5}, 2));
         },
         [](SCardWorld& w, CSpell* card) {
             EXPECT_EQ(card->GetArtId(), CardId("Sword of Zana"));
             CGroup* g = w.world.Square(5, 5)->GetGroup();
             EXPECT_EQ(SCardWorld::Carriers(g, CardId("Sword of Zana II")), 2);
             CGroup* enemy = w.world.PlaceRecruits(1, {5, 6}, 3);
             const std::vector<YDCreature*> foes = SCardWorld::Minions(enemy);
             SCardWorld::BeginCombat(g, enemy);
             for (const YDCreature* foe : foes)
                 EXPECT_FALSE(foe->IsAlive());
             EXPECT_EQ(SCardWorld::Carriers(g, CardId("Sword of Zana II")), 0);
             EXPECT_EQ(g->GetSize(), 2);
         }},
    };
    PlayCardScenarios(scenarios);
}

// The sword is refused on a group inside a structure, whoever's, while it is played; a sword already on its
// group is not asked again.
TEST(SibFoopsCards, SwordOfZanaIIIsRefusedInsideAStructure) {
    constexpr int kNoStructure = -2;
    struct SCase {
        const char* what;
        int structureOwner;
        int state;
        bool allowed;
    };
    const SCase cases[] = {
        {"open ground, from the hand", kNoStructure, kSpellInHand, true},
        {"its player's town, from the hand", 0, kSpellInHand, false},
        {"the opponent's town, from the hand", 1, kSpellInHand, false},
        {"nobody's town, from the hand", -1, kSpellInHand, false},
        {"its player's town, being played", 0, kSpellPlayed, false},
        {"its player's town, in play", 0, kSpellInPlay, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        SCardWorld w;
        if (c.structureOwner != kNoStructure)
            w.world.BuildStructure(c.structureOwner, {5, 5}, kStructureTown);
        CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 2);
        TCountedRef<CSpell> sword(w.Card(CardId("Sword of Zana II")));
        sword->SetGame(&w.world.Game());
        sword->SetState(c.state);
        EXPECT_EQ(sword->CheckRequirementOn(w.world.Square(5, 5)) >= kWalkNeutral, c.allowed);
        if (c.state != kSpellInHand)
            continue;
        // Played as a card: it lands on the whole group or on nobody.
        EXPECT_EQ(PlayerCastOnGroup(w, CardId("Sword of Zana II"), g) != nullptr, c.allowed);
        EXPECT_EQ(SCardWorld::Carriers(g, CardId("Sword of Zana II")), c.allowed ? 2 : 0);
    }
}

} // namespace
