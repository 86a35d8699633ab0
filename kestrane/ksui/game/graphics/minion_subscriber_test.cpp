/*
 * Moves a shown tile once per table row and checks what the move leaves behind: the trace lines
 * logged, the tile's new position and the host's count of tiles gone. The host is a stub that
 * counts calls and paints nothing. Each row builds its own world, minion and host, while the trace
 * option is shared and has to be read again by the game after it is set.
 */
#include "kestrane/ksui/game/graphics/minion_subscriber.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrane/entities/group.h"
#include "kestrane/entities/minion.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/testing/test_world.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/log_testing.h"

namespace {

class CTileHost : public IMinionSubscriber {
public:
    CPlayer* GetLocalPlayer() override { return nullptr; }
    void OnMinionClicked(YDCreature*) override {}
    void OnMinionRemoved(YDCreature*) override {}
    void DrawTile(CMinionSubscriber*) override { ++drawn; }
    void TileGone(const CRect&) override { ++gone; }

    int drawn = 0;
    int gone = 0;
};

// With the developer's re-drawing trace on, a tile that moves says where from and where to and whether it
// was repainted; a tile drawn again in place, or any move with the trace off, logs nothing.
TEST(MinionSubscriberTest, TheRedrawTraceLogsEveryMoveOfATile) {
    struct Case {
        bool trace;
        // Bit 0 asks for a repaint: 1 gives "redraw = t" and 0 gives "redraw = f".
        unsigned flags;
        CPoint to;
        std::string line; // empty: no trace line
    };
    const Case cases[] = {
        {true, 0, {106, 8}, "minion tile: (  7,   8) to (106,   8), redraw = f"},
        {true, 1, {7, 96}, "minion tile: (  7,   8) to (  7,  96), redraw = t"},
        {true, 3, {7, 8}, ""},
        {false, 1, {106, 8}, ""},
    };
    plat::ScriptedPresenter boxes;
    plat::PresenterScope boxScope{boxes};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CTestWorld world;
        CGroup* group = world.PlaceGroup(0, {4, 4}, {Swordsman()});
        YDCreature* minion = group->GetMinionAt(0);
        ASSERT_TRUE(SetOptionFlag("Debug", "_LogRescribe", c.trace));
        minion->Game()->ReadLogSwitches();
        CTileHost host;
        CMinionSubscriber tile(minion, 0, nullptr);
        tile.ShowIn(&host, false, 0, 1, CPoint(7, 8));
        // Capture starts after ShowIn, so the lines examined come from the Update call.
        orbtest::LogCapture log;
        tile.Update(c.flags, 1, c.to);
        std::vector<std::string> traced;
        for (const std::string& body : log.Bodies())
            if (body.find("minion tile:") != std::string::npos)
                traced.push_back(body);
        EXPECT_EQ(traced, c.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.line});
        EXPECT_EQ(tile.GetPosition(), c.to);
        // A move reports one tile gone to the host; a redraw in place at (7, 8) reports none.
        EXPECT_EQ(host.gone, c.to == CPoint(7, 8) ? 0 : 1);
        tile.Orphan();
    }
    // The option outlives the worlds made in the loop, so it is turned off again for later tests.
    SetOptionFlag("Debug", "_LogRescribe", false);
}

} // namespace
