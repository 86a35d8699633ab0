// The cards of the set Sibbal on the test world.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/entities/square.h"
#include "kestrane/spells/aldren/card_world_testing.h"
#include "orbhold/selements/walk.h"
#include "platform/loop/presenter.h"

namespace {

constexpr int kWalkKinds[] = {kWalkDesert, kWalkSwimming, kWalkClimbing, kWalkSwamp, kWalkFlame, kWalkFlying};

// The walk kinds each minion of the group has.
std::vector<std::vector<int>> WalksOf(CGroup* g) {
    std::vector<std::vector<int>> out;
    for (YDCreature* m : SCardWorld::Minions(g)) {
        std::vector<int> walks;
        for (int kind : kWalkKinds)
            if (m->QueryFlag(kind))
                walks.push_back(kind);
        out.push_back(walks);
    }
    return out;
}

// Every minion of a recruit or a monster group walks through fire besides what it walked before, and gains no
// other walk; another group gains nothing.
TEST(SibbalCards, FirewalkingGivesTheGroupFlamewalkOnly) {
    struct SCase {
        const char* what;
        bool monsters;
    } cases[] = {{"recruits", false}, {"monsters", true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        SCardWorld w;
        CGroup* g = c.monsters ? w.world.PlaceGroup(0, {5, 5}, {Monster(3, 10), Monster(2, 8)})
                               : w.world.PlaceRecruits(0, {5, 5}, 3);
        ASSERT_NE(g, nullptr);
        CGroup* other = w.world.PlaceRecruits(1, {8, 8}, 2);
        // Before: what the minions walk by themselves (a recruit may climb by its house).
        std::vector<std::vector<int>> expected = WalksOf(g);
        const std::vector<std::vector<int>> otherBefore = WalksOf(other);
        for (std::vector<int>& walks : expected) {
            EXPECT_EQ(std::count(walks.begin(), walks.end(), kWalkFlame), 0);
            walks.push_back(kWalkFlame);
            std::sort(walks.begin(), walks.end());
        }
        ASSERT_NE(w.OnGroup(CardId("Firewalking"), g), nullptr);
        EXPECT_EQ(WalksOf(g), expected);
        EXPECT_EQ(SCardWorld::Carriers(g, CardId("Firewalking")), static_cast<int>(expected.size()));
        EXPECT_EQ(WalksOf(other), otherBefore);
    }
}

// Salamander's monster walks through fire: the card it is given is made by id without a complaint.
TEST(SibbalCards, TheSalamandersMonsterCarriesFirewalking) {
    SCardWorld w;
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope(presenter);
    ASSERT_NE(w.OnSquare(CardId("Salamander"), {5, 5}), nullptr);
    CGroup* g = w.world.Square(5, 5)->GetGroup();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(SCardWorld::Carriers(g, CardId("Firewalking")), 1);
    EXPECT_EQ(WalksOf(g), std::vector<std::vector<int>>(1, {kWalkFlame}));
    for (const auto& box : presenter.Boxes())
        ADD_FAILURE() << "a box: " << box.caption << ": " << box.text;
}

} // namespace
