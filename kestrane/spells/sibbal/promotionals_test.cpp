// The promotional cards on the test world.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/terrain_services.h"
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

// Water Walking gives swimming to the group; Blue Auk's monster carries it.
TEST(SibPromotionalsCards, WaterWalkingSwimsAndTheBlueAukCarriesIt) {
    {
        SCardWorld w;
        CGroup* g = w.world.PlaceRecruits(0, {5, 5}, 2);
        ASSERT_NE(w.OnGroup(CardId("Water Walking"), g), nullptr);
        for (YDCreature* m : SCardWorld::Minions(g))
            EXPECT_TRUE(m->QueryFlag(kWalkSwimming));
    }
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

} // namespace
