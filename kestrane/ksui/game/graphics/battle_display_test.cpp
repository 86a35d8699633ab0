/*
 * Checks how a battle is put on screen: which group goes to which bar, where the bar opens, what
 * pixels it holds, and the sentence that sums up its end. The fixture supplies a test world,
 * images held in memory and a side bar host that counts terrain pictures taken and given back.
 * Pane and image state is global, so the fixture clears it before and after a test. The result
 * text needs none of this and is checked from plain tallies.
 */
#include "kestrane/ksui/game/graphics/battle_display.h"

#include <gtest/gtest.h>

#include <memory>

#include "kestrane/entities/group.h"
#include "kestrane/entities/square.h"
#include "kestrane/ksui/game/graphics/creature_bar.h"
#include "kestrane/ksui/game/graphics/minion_tile.h"
#include "kestrane/ksui/game/tiles/board_geometry.h"
#include "kestrane/ksui/game/tiles/screen_layout.h"
#include "kestrane/spells/_interface/kernel_faces.h"
#include "kestrane/testing/test_world.h"
#include "mirovane/mvgraphics/dib.h"
#include "mirovane/mvgraphics/dib_testing.h"
#include "mirovane/mvui/resource_caches.h"
#include "orbhold/sui/common/art_paths.h"
#include "platform/loop/presenter.h"

namespace {

// Plays the board under the bar. A terrain picture is allocated on taking and freed on return, so
// equal counts mean the display handed back what it took.
class CountingSideBarHost : public ISideBar {
public:
    IPane* GetWnd() override { return nullptr; }
    CDIB* GetTerrainImage(const CRect& region, int) override {
        ++taken;
        auto* picture = new CDIB;
        picture->Create(region.Size(), 16);
        return picture;
    }
    void DrawTerrainImage(const CRect&, int, CDIB* picture) override {
        ++given;
        delete picture;
    }
    void ShowSideBar(IPane*) override {}
    int taken = 0;
    int given = 0;
};

class BattleDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetCurrentPane(nullptr);
        ResetUIImagesForTest();
        for (int n : {56, 57, 58, 59, 60, 61})
            Provide(n, n <= 57 ? MinionTileSize() : CSize(6, 64));
    }
    // A box raised during the test fails it here, since m_boxes caught it instead of showing it.
    void TearDown() override {
        SetCurrentPane(nullptr);
        ResetUIImagesForTest();
        FlushImages();
        for (const plat::ScriptedPresenter::Box& box : m_boxes.Boxes())
            ADD_FAILURE() << "a box was raised: " << box.text;
    }
    // The picture enters the art cache under the record's path first, so the preload that follows
    // finds it there and needs no file.
    static void Provide(int n, CSize size) {
        auto dib = std::make_unique<CDIB>();
        dib->Create(size, 16);
        MV::ArtCache().Adopt(GetUIImageRecordPath(n), std::move(dib));
        PreloadUIImages(n, n);
    }
    // Declared before m_scope, which is given a reference to it: members are built in this order
    // and destroyed in reverse.
    plat::ScriptedPresenter m_boxes;
    plat::PresenterScope m_scope{m_boxes};
    CTestWorld m_world;
    CountingSideBarHost m_host;
};

// Which group each bar shows and where the bar opens, whichever order the kernel names the groups in.
TEST_F(BattleDisplayTest, TheEnemyGoesToTheBattleBarAndTheBarOpensAtTheSquareFurtherRight) {
    // (5, 3) lies right of (3, 5) on the screen; (3, 3) and (4, 4) lie one above the other.
    struct Case {
        const char* name;
        CPoint redCell, blueCell;
        bool redFirst;
        bool localHasEdge;
        bool opensAtRed;
    };
    // Red belongs to player 0, the local one, so localHasEdge says whether red holds the edge. On
    // a tie the bar opens at the group without it: (3, 3) against (4, 4) with the edge at red
    // opens at blue.
    const Case cases[] = {
        {"red named first, red further right", {5, 3}, {3, 5}, true, true, true},
        {"blue named first, red further right", {5, 3}, {3, 5}, false, true, true},
        {"blue further right", {3, 5}, {5, 3}, true, false, false},
        {"tie, red holds the edge", {3, 3}, {4, 4}, true, true, false},
        {"tie, blue holds the edge", {3, 3}, {4, 4}, true, false, true},
        {"tie, blue named first, red holds the edge", {3, 3}, {4, 4}, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case, so no groups or edge setting carry over.
        CTestWorld world;
        world.Kernel().SetLocalHasEdge(c.localHasEdge);
        CGroup* red = world.PlaceGroup(0, c.redCell, {Swordsman()});
        CGroup* blue = world.PlaceGroup(1, c.blueCell, {Archer()});
        ASSERT_TRUE(red && blue);
        CGroup* a = c.redFirst ? red : blue;
        CGroup* b = c.redFirst ? blue : red;
        const SBattleSides sides = OrderBattleSides(a, b, 0);
        EXPECT_EQ(sides.local, red);
        EXPECT_EQ(sides.other, blue);
        EXPECT_EQ(sides.openAt, c.opensAtRed ? red->GetSquare() : blue->GetSquare());
    }
}

TEST_F(BattleDisplayTest, ABattleIsShownOnceAndItsEndGivesTheBoardBack) {
    CGroup* red = m_world.PlaceGroup(0, {5, 3}, {Swordsman(), Archer(), Swordsman()});
    CGroup* blue = m_world.PlaceGroup(1, {3, 5}, {Archer()});
    CBattleDisplay display(&m_host);
    EXPECT_FALSE(display.TimerRunning());
    // Blue is named first here, yet red is the local side because its controller matches the index
    // 0.
    ASSERT_TRUE(display.Open(blue, red, 0));
    EXPECT_TRUE(display.IsShown());
    EXPECT_EQ(display.GetPane()->GetGroup(), blue);
    // The bar shows blue but opens at red's square: (5, 3) is the one further right.
    EXPECT_EQ(display.GetOpenPoint(), SquarePixel(CPoint(5, 3)));
    EXPECT_EQ(GetCurrentPane(), display.GetPane());
    ASSERT_NE(display.GetPane()->GetImage(), nullptr);
    EXPECT_EQ(display.GetPane()->GetImage()->GetSize(), RightGroupPaneRect().Size());
    // A second battle while one is shown changes nothing.
    EXPECT_FALSE(display.Open(red, blue, 0));
    EXPECT_EQ(display.GetPane()->GetGroup(), blue);
    EXPECT_EQ(display.BattlesShown(), 1);
    display.SetTimerRunning(true);
    EXPECT_TRUE(display.TimerRunning());
    display.Close();
    EXPECT_FALSE(display.IsShown());
    EXPECT_FALSE(display.TimerRunning()); // nothing shown: attacks never wait
    EXPECT_EQ(GetCurrentPane(), nullptr);
    // One picture for two calls to Open: the refused one took no terrain.
    EXPECT_EQ(m_host.taken, 1);
    EXPECT_EQ(m_host.given, 1);
    // Closing again must not hand the picture back twice, as the host has already deleted it.
    display.Close();
    EXPECT_EQ(m_host.given, 1);
}

// The battle bar shows each minion as a board pane's tile: its art mirrored, in the board pane's cells (the
// first four down the left column), over its square's terrain, flipped too.
TEST_F(BattleDisplayTest, TheBattleBarShowsEachMinionsArtMirroredInTheBoardPanesCells) {
    constexpr uint32_t kLeft = 0x7C00, kRight = 0x001F;
    // Left half one colour, right half another, the key in the corner.
    auto halves = [&](CSize size) {
        auto dib = std::make_unique<CDIB>();
        dib->Create(size, 16);
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x)
                orbtest::SetRaw(*dib, x, y, x < size.cx / 2 ? kLeft : kRight);
        orbtest::SetRaw(*dib, 0, 0, 0);
        return dib;
    };
    CGroup* red = m_world.PlaceGroup(0, {5, 3}, {Swordsman()});
    CGroup* blue = m_world.PlaceGroup(1, {3, 5}, {Archer(), Archer(), Archer(), Archer(), Archer()});
    // All five minions are Archers, so the picture adopted for the first is expected on every
    // tile. It must be in the cache before Open builds the bar's image.
    MV::ArtCache().Adopt(MinionTileArtPath(blue->GetMinionAt(0), 0), halves(CSize(72, 70)));
    MV::ArtCache().Adopt(BattlePaneArtPath(blue->GetSquare()), halves(RightGroupPaneRect().Size()));
    CBattleDisplay display(&m_host);
    ASSERT_TRUE(display.Open(red, blue, 0));
    ASSERT_EQ(display.GetPane()->GetGroup(), blue);
    const CDIB* image = display.GetPane()->GetImage();
    ASSERT_NE(image, nullptr);
    // Cells step 88 pixels down a column of four; the fifth starts the next column at x 113.
    const CPoint cells[] = {{7, 8}, {7, 96}, {7, 184}, {7, 272}, {113, 8}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(TilePosition(i, true), cells[i]);
        // The art's right half shows on the tile's left: mirrored.
        const CPoint art = cells[i] + CPoint(13, 3);
        // The art is 72 wide and changes colour at x 36. Mirrored, column 10 comes from column 61,
        // in the right half, and column 60 from column 11, in the left.
        EXPECT_EQ(orbtest::RawAt(*image, art.x + 10, art.y + 30), kRight);
        EXPECT_EQ(orbtest::RawAt(*image, art.x + 60, art.y + 30), kLeft);
    }
    // Below the tiles the terrain shows, its right half on the left.
    EXPECT_EQ(orbtest::RawAt(*image, 20, 420), kRight);
    EXPECT_EQ(orbtest::RawAt(*image, 200, 420), kLeft);
    display.Close();
}

} // namespace

// The end of a battle tells who won and what each side lost, from the local player's side.
TEST(BattleResultText, SaysWhoWonAndWhatEachSideLost) {
    struct Case {
        SBattleTally first, second;
        int local;
        const char* text;
    };
    const SBattleTally red{0, {"Swordsman", "Swordsman", "Archer"}, {"Archer"}};
    const SBattleTally blueGone{1, {"Swordsman", "Archer"}, {"Swordsman", "Archer"}};
    const SBattleTally blueStanding{1, {"Swordsman"}, {}};
    const SBattleTally redGone{0, {"Archer"}, {"Archer"}};
    const SBattleTally monsters{2, {"Troll"}, {"Troll"}};
    // A side wins when it still has minions and the other has lost all; with both standing the
    // battle is undecided. The number that fought decides between singular and plural, hence "1 of
    // 3 minions" but "1 of 1 minion". In the last case the local index is 0 and the controllers
    // are 2 and 1, so neither side is "you".
    const Case cases[] = {
        {red, blueGone, 0,
         "You won the battle: you lost 1 of 3 minions (Archer), the opponent lost 2 of 2 minions (Swordsman, "
         "Archer)."},
        {blueGone, red, 1,
         "You lost the battle: you lost 2 of 2 minions (Swordsman, Archer), the opponent lost 1 of 3 minions "
         "(Archer)."},
        {redGone, blueStanding, 0,
         "You lost the battle: you lost 1 of 1 minion (Archer), the opponent lost none of 1 minion."},
        {red, blueStanding, 0,
         "The battle is undecided: you lost 1 of 3 minions (Archer), the opponent lost none of 1 minion."},
        {monsters, blueStanding, 0,
         "The opponent won the battle against the neutral group: the neutral group lost 1 of 1 minion "
         "(Troll), "
         "the opponent lost none of 1 minion."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BattleResultText(c.first, c.second, c.local), c.text);
}
