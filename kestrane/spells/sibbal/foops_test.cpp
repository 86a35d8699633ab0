// The re-issued cards on the test world: they play as the cards they repeat, and a dispel of the older card
// takes its re-issue's copies along.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/spells/_base/spell.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"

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
    };
    PlayCardScenarios(scenarios);
}

} // namespace
