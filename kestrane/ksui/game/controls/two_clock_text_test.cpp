/*
 * Checks the pair of clock texts on real child windows: which side gets which colour, how a
 * corrected time is shown, and when the clock phases take effect. The fixture creates a parent
 * window and both texts before each test, and each test then calls Setup to choose enabled or not
 * and who is red. The clocks are driven by direct calls, and a scripted presenter records message
 * boxes so that a test can prove none appeared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrane/ksui/game/controls/two_clock_text.h"
#include "mirovane/mvgraphics/ui_colors.h"
#include "mirovane/mvlobby/challenge_clock.h"
#include "platform/loop/event_loop.h"
#include "platform/loop/presenter.h"
#include "platform/ui/ui_testing.h"
#include "platform/ui/window.h"

namespace {

// Empty callbacks are enough here: the tests read the clock texts themselves, not what the host is
// told.
struct Host : IClockText {
    void PlayTickSound() override {}
    void RaiseWaitState(int) override {}
    void ClockExpired() override {}
    void ConfirmDelay() override {}
    void ClockExpired2() override {}
};

class TwoClockTextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { orbtest::EnsureTestApp(); }
    void SetUp() override {
        // ASSERT rather than EXPECT: the two texts need this window as their parent, so a failed
        // creation must end the set-up.
        ASSERT_TRUE(m_top.Create(nullptr, CRect(0, 0, 400, 300), 0, plat::WS_POPUP));
        ASSERT_TRUE(m_pair.GetClock(kRemoteSide)->Create(&m_top, CRect(235, 164, 435, 182), 168));
        ASSERT_TRUE(m_pair.GetClock(kLocalSide)->Create(&m_top, CRect(235, 181, 435, 199), 167));
    }
    // The declaration order matters. Each scope takes a reference to the object declared before
    // it, and m_pair takes the address of m_host. Members are destroyed in reverse, so the pair
    // goes first and the scopes end before the presenter and the loop they use.
    plat::ScriptedPresenter m_boxes;
    plat::PresenterScope m_scope{m_boxes};
    plat::ManualEventLoop m_loop;
    plat::EventLoopScope m_loopScope{m_loop};
    plat::Window m_top;
    Host m_host;
    CTwoClockText m_pair{&m_host};
};

} // namespace

TEST_F(TwoClockTextTest, SidesAndColoursFollowThePlayers) {
    m_pair.Setup([](plat::MessageTarget*, plat::TimerId) {}, true, true, "Bob", "Ann");
    EXPECT_EQ(m_pair.GetClock(kLocalSide)->GetTextColor(), GetUIColor(2)); // red
    EXPECT_EQ(m_pair.GetClock(kRemoteSide)->GetTextColor(), GetUIColor(3));
    EXPECT_EQ(m_pair.GetClock(kLocalSide)->GetBackColor(), GetUIColor(0));
    // Only -1 and 0 name a side. Another number gives a null clock, zero seconds and not running.
    EXPECT_EQ(m_pair.GetClock(1), nullptr);
    EXPECT_EQ(m_pair.GetShownSeconds(5), 0);
    EXPECT_FALSE(m_pair.IsRunning(5));
    // A second Setup on the same pair must recolour it: with localIsRed false the local text
    // changes from colour 2 to colour 3.
    m_pair.Setup([](plat::MessageTarget*, plat::TimerId) {}, true, false, "Bob", "Ann");
    EXPECT_EQ(m_pair.GetClock(kLocalSide)->GetTextColor(), GetUIColor(3));
}

TEST_F(TwoClockTextTest, SyncCorrectsWithoutABox) {
    m_pair.Setup([](plat::MessageTarget*, plat::TimerId) {}, true, true, "Bob", "Ann");
    m_pair.SetShownSeconds(kLocalSide, 90);
    m_pair.Sync(kLocalSide, 90); // equal: nothing
    EXPECT_EQ(m_pair.GetShownSeconds(kLocalSide), 90);
    m_pair.Sync(kLocalSide, 75);
    m_pair.Sync(kRemoteSide, 12);
    EXPECT_EQ(m_pair.GetShownSeconds(kLocalSide), 75);
    EXPECT_EQ(m_pair.GetShownSeconds(kRemoteSide), 12);
    // 75 seconds is 1 minute 15, followed by the local name given to Setup.
    EXPECT_EQ(m_pair.GetClock(kLocalSide)->GetWindowText(), "01:15 Ann");
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(TwoClockTextTest, TickOnlyWhileEnabledAndTurnText) {
    m_pair.Setup([](plat::MessageTarget*, plat::TimerId) {}, false, true, "Bob", "Ann");
    EXPECT_EQ(m_pair.Tick(), 0);
    // The number is padded to three places, so 7 gets two spaces besides the one after the colon,
    // while 123 gets none.
    EXPECT_EQ(FormatTurnText(7), "Turn:   7");
    EXPECT_EQ(FormatTurnText(123), "Turn: 123");
    CColorText counter;
    ASSERT_TRUE(counter.Create(&m_top, CRect(235, 198, 325, 216), 169));
    ShowTurnCounter(counter, 7);
    EXPECT_EQ(counter.GetWindowText(), "Turn:   7");
    EXPECT_EQ(counter.GetTextColor(), GetX11Color(136));
}

TEST_F(TwoClockTextTest, ClockPhasesReachTheirSideOnlyWhileEnabled) {
    m_pair.Setup([](plat::MessageTarget*, plat::TimerId) {}, false, true, "Bob", "Ann");
    auto grace = MV::CreateClock(MV::kClockGrace);
    // The time is stored before SetClock hands the prototype to the pair.
    grace->StoreTime(30);
    m_pair.SetClock(*grace);
    m_pair.ClockEnterL(kLocalSide);
    EXPECT_EQ(m_pair.ClockNotifyA(kLocalSide, 100), 0); // not enabled
    EXPECT_FALSE(m_pair.IsRunning(kLocalSide));
    // Neither SetClock nor ClockEnterL is repeated after this Setup, so the run below also relies
    // on the clock given while the pair was disabled.
    m_pair.Setup([](plat::MessageTarget*, plat::TimerId) {}, true, true, "Bob", "Ann");
    EXPECT_EQ(m_pair.ClockNotifyA(kLocalSide, 100), 1);
    EXPECT_TRUE(m_pair.IsRunning(kLocalSide));
    EXPECT_FALSE(m_pair.IsRunning(kRemoteSide));
    EXPECT_EQ(m_pair.ClockNotifyB(kLocalSide, 100), 1);
    EXPECT_FALSE(m_pair.IsRunning(kLocalSide));
    EXPECT_EQ(m_pair.ClockNotifyA(3, 100), 0); // no such side
}
