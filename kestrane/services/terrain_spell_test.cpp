#include "kestrane/services/terrain_spell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kestrane/entities/square.h"
#include "kestrane/services/square_animation_host.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/testing/test_spells.h"
#include "kestrane/testing/test_world.h"

namespace {

// A presenter with a board on screen: it records the strips the game starts and the waits it asks for.
class CStripPresenter : public CHeadlessPresenter, public ISquareAnimationHost {
public:
    struct SStart {
        CSquare* square;
        int kind, interval, param;
        bool stopAtEnd;
        int hold;
    };
    void StartSquareAnimation(CSquare* square, int kind, int interval, int param, bool stopAtEnd,
                              int hold) override {
        starts.push_back({square, kind, interval, param, stopAtEnd, hold});
        order.push_back("start");
    }
    void WaitForSquareAnimation(CSquare* square) override {
        waits.push_back(square);
        order.push_back("wait");
    }
    void RepaintSquare(CSquare* square, int flags) override {
        CHeadlessPresenter::RepaintSquare(square, flags);
        order.push_back("repaint");
    }

    std::vector<SStart> starts;
    std::vector<CSquare*> waits;
    std::vector<std::string> order;
};

struct SStripCase {
    int kind;
    int animation; // 0: none
    int interval;
};

const SStripCase kStrips[] = {
    {0, 0, 0},   {1, 1, 100}, {2, 6, 200},  {3, 4, 100},   {4, 3, 200},  {5, 5, 100},
    {6, 7, 100}, {7, 2, 100}, {10, 9, 200}, {11, 10, 200}, {12, 8, 200},
};

class TerrainStrip : public ::testing::Test {
protected:
    void SetUp() override { m_world.Kernel().SetUI(&m_screen); }
    void TearDown() override { m_world.Kernel().SetUI(&m_world.Presenter()); }

    SGameSpellsScope m_spells;
    CTestWorld m_world;
    CStripPresenter m_screen;
};

// Laying a terrain starts its own strip on its square before the square is drawn, once, to stop at the end;
// a terrain made to wait waits for it after that.
TEST_F(TerrainStrip, LayingATerrainStartsItsStripAndWaitsWhenAsked) {
    for (const SStripCase& c : kStrips) {
        for (int animate : {0, 1}) {
            SCOPED_TRACE("terrain " + std::to_string(c.kind) + ", animate " + std::to_string(animate));
            CSquare* square = m_world.Square(5, 5 + animate);
            m_screen.starts.clear();
            m_screen.waits.clear();
            m_screen.order.clear();
            ASSERT_TRUE(SetSquareTerrain(square, c.kind, m_world.Neutral(), animate, false));
            if (c.animation == 0) {
                EXPECT_TRUE(m_screen.starts.empty());
                EXPECT_TRUE(m_screen.waits.empty());
                continue;
            }
            ASSERT_EQ(m_screen.starts.size(), 1u);
            const CStripPresenter::SStart& start = m_screen.starts[0];
            EXPECT_EQ(start.square, square);
            EXPECT_EQ(start.kind, c.animation);
            EXPECT_EQ(start.interval, c.interval);
            EXPECT_EQ(start.param, 0);
            EXPECT_TRUE(start.stopAtEnd);
            EXPECT_EQ(start.hold, 0);
            // The square is drawn again once its strip has started.
            const auto started = std::find(m_screen.order.begin(), m_screen.order.end(), "start");
            ASSERT_NE(started, m_screen.order.end());
            ASSERT_NE(started + 1, m_screen.order.end());
            EXPECT_EQ(*(started + 1), "repaint");
            EXPECT_EQ(m_screen.waits, animate ? std::vector<CSquare*>{square} : std::vector<CSquare*>{});
            if (animate) {
                EXPECT_EQ(m_screen.order.back(), "wait");
            }
        }
    }
}

// A terrain laid while a battle holds the board does not animate it: the strip starts, nothing waits.
TEST_F(TerrainStrip, WithTheBoardNotAnimatingNothingWaits) {
    BTerrainSpell* terrain = MakeTerrainSpell(1, m_world.Neutral(), 1);
    ASSERT_NE(terrain, nullptr);
    ASSERT_TRUE(terrain->WaitsForAnimation());
    terrain->SetSquare(m_world.Square(4, 4));
    m_world.Game().SetAnimatesBoard(false);
    terrain->AddRef();
    terrain->Activate();
    terrain->Release();
    EXPECT_EQ(m_screen.starts.size(), 1u);
    EXPECT_TRUE(m_screen.waits.empty());
}

} // namespace
