// The promotional cards on the test world.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/group_move.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/spell_events.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "kestrane/spells/card_scenario_testing.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/walk.h"
#include "platform/loop/presenter.h"

namespace {

// Neb's Mirage stands on the desert alone, where Mirage takes any open ground.
TEST(SibPromotionalsCards, NebsMirageOnlyOnTheDesert) {
    struct SCase {
        int terrain;
        bool neb;
        bool mirage;
    } cases[] = {{kTerrainDesert, true, true},  {kTerrainPlains, false, true}, {kTerrainForest, false, true},
                 {kTerrainBarren, false, true}, {kTerrainIce, false, true},    {kTerrainWater, false, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.terrain);
        SCardWorld w;
        CSquare* square = w.world.Square(5, 5);
        if (c.terrain != kTerrainPlains) {
            ASSERT_TRUE(SetSquareTerrain(square, c.terrain, w.world.Neutral(), 0, false));
        }
        EXPECT_EQ(CardLetsIn(w, square, "Neb's Mirage", 0), c.neb);
        EXPECT_EQ(CardLetsIn(w, square, "Mirage", 0), c.mirage);
    }
}

// Blue Auk's monster carries Water Walking: the card it is given is made by id without a complaint.
TEST(SibPromotionalsCards, TheBlueAukCarriesWaterWalking) {
    SCardWorld w;
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    ASSERT_TRUE(SetSquareTerrain(w.world.Square(5, 6), kTerrainWater, w.world.Neutral(), 0, false));
    ASSERT_NE(w.OnSquare(CardId("Blue Auk"), {5, 5}), nullptr);
    CGroup* g = w.world.Square(5, 5)->GetGroup();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(SCardWorld::Carriers(g, CardId("Water Walking")), 1);
    EXPECT_TRUE(g->GetFirstMinion()->QueryFlag(kWalkSwimming));
    for (const auto& box : presenter.Boxes())
        ADD_FAILURE() << "a box: " << box.caption << ": " << box.text;
}

TEST(SibPromotionalsCards, EachCardPlaysAsItsRulesSay) {
    const SCardScenario scenarios[] = {
        // Every minion of the group swims, under the older card's picture.
        {"Water Walking",
         [](SCardWorld& w, int id) {
             return w.OnGroup(id, w.world.PlaceRecruits(0, {5, 5}, 2));
         },
         [](SCardWorld& w, CSpell* card) {
             EXPECT_EQ(card->GetArtId(), CardId("Water Breathing"));
             for (YDCreature* m : SCardWorld::Minions(w.world.Square(5, 5)->GetGroup()))
                 EXPECT_TRUE(m->QueryFlag(kWalkSwimming));
         }},
        // On the desert, a lure on each square beside it orders the group there onto the mirage; the first
        // group entering ends it.
        {"Neb's Mirage",
         [](SCardWorld& w, int id) {
             EXPECT_TRUE(SetSquareTerrain(w.world.Square(5, 5), kTerrainDesert, w.world.Neutral(), 0, false));
             return w.OnSquare(id, {5, 5});
         },
         [](SCardWorld& w, CSpell* card) {
             TCountedRef<CSpell> keep(card);
             EXPECT_EQ(card->GetArtId(), CardId("Mirage"));
             CSquare* own = w.world.Square(5, 5);
             int lures = 0;
             for (CPoint cell : {CPoint{4, 5}, CPoint{6, 5}, CPoint{5, 4}, CPoint{5, 6}, CPoint{6, 6}})
                 lures += w.world.Square(cell)->FindSpell(HelperId("Mirage's Lure")) ? 1 : 0;
             EXPECT_EQ(lures, 4);
             CGroup* enemy = w.world.PlaceRecruits(1, {4, 5}, 1);
             w.world.Square(4, 5)->RaiseEvent(ON_PRE_MOVE_PHASE);
             ASSERT_NE(enemy->PeekGroupMove(), nullptr);
             EXPECT_EQ(enemy->PeekGroupMove()->GetToSquare(), own);
             own->RaiseEventWithGroupSquare(ON_ENTER, enemy, own);
             EXPECT_TRUE(card->IsDispelled());
         }},
    };
    PlayCardScenarios(scenarios);
}

} // namespace
