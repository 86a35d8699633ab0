#include "mirovane/mvdialogs/progress_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mirovane/mvdialogs/dialog_testing.h"
#include "mirovane/mvdialogs/ui_thread.h"

namespace {

class ProgressTest : public orbtest::DialogTest {
protected:
    // Three groups with a colour set per state (a state with neither picture nor colours is not entered).
    std::unique_ptr<CTimedProgressDlg> MakeDialog() {
        auto d = std::make_unique<CTimedProgressDlg>(
            CSize(420, 100), SFormatData{3, "%d"}, PictureRange{nullptr, nullptr},
            ColorRange{std::begin(colours), std::end(colours)}, 10, std::make_pair(0, 3), nullptr);
        d->SetClock([this] { return static_cast<std::time_t>(loop.NowMs() / 1000); });
        return d;
    }
    SColorsData colours[3] = {{RGB(1, 1, 1), plat::CLR_DEFAULT, RGB(2, 2, 2)},
                              {plat::CLR_DEFAULT, plat::CLR_DEFAULT, plat::CLR_DEFAULT},
                              {plat::CLR_DEFAULT, plat::CLR_DEFAULT, RGB(3, 3, 3)}};
};

TEST_F(ProgressTest, GroupsAreSelectedByTheirFlagBit) {
    auto d = MakeDialog();
    EXPECT_EQ(GroupIndexOfFlag(0), -1);
    EXPECT_EQ(GroupIndexOfFlag(1), 0);
    EXPECT_EQ(GroupIndexOfFlag(12), 2);
    EXPECT_FALSE(d->Step());
    EXPECT_FALSE(d->End());
    EXPECT_TRUE(d->Begin(4));
    EXPECT_EQ(d->GetCurrentIndex(), 2);
    EXPECT_FALSE(d->Begin(1)); // refused while a group is current
    EXPECT_EQ(d->GetCurrentIndex(), 2);
    EXPECT_EQ(d->GetGroup(2)->GetState(), 1);
    EXPECT_TRUE(d->Next(1));
    EXPECT_EQ(d->GetGroup(2)->GetState(), 2);
    EXPECT_EQ(d->GetCurrentIndex(), 0);
    EXPECT_FALSE(d->Next(8)); // no fourth group: the current one finishes and none is current
    EXPECT_EQ(d->GetCurrentIndex(), -1);
    EXPECT_EQ(d->GetGroup(0)->GetState(), 2);
    EXPECT_FALSE(d->Begin(0));
}

TEST_F(ProgressTest, CommandsReachTheWindowThroughItsHost) {
    CTimedProgressDlg* dialog = nullptr;
    CHasWndThread host(
        [&](void*) -> std::unique_ptr<plat::Window> {
            auto d = MakeDialog();
            if (!d->CreateModeless(nullptr))
                return nullptr;
            dialog = d.get();
            return d;
        },
        nullptr);
    ASSERT_TRUE(host.Start());
    ASSERT_NE(dialog, nullptr);

    EXPECT_TRUE(host.Post(WM_PROGRESS_RESET, 0, 0));
    EXPECT_EQ(dialog->GetGroup(0)->GetState(), -1); // only posted so far
    host.SendWaitAfter(WM_PROGRESS_BEGIN, 0, 2);    // handled when it returns
    EXPECT_EQ(dialog->GetGroup(0)->GetState(), 0);
    EXPECT_EQ(dialog->GetCurrentIndex(), 1);
    loop.AdvanceTime(3000); // the window's own one-second step
    EXPECT_EQ(dialog->GetGroup(1)->GetPos(), 3);
    int64_t seconds = -1;
    host.SendWaitAfter(WM_PROGRESS_ELAPSED, 0, reinterpret_cast<plat::LPARAM>(&seconds));
    EXPECT_EQ(seconds, 3); // while running: the time so far
    host.SendWaitBefore(WM_PROGRESS_END, 0, 0);
    EXPECT_EQ(dialog->GetCurrentIndex(), -1);
    loop.AdvanceTime(5000);
    host.SendWaitAfter(WM_PROGRESS_ELAPSED, 0, reinterpret_cast<plat::LPARAM>(&seconds));
    EXPECT_EQ(seconds, 3); // after the end: the time measured at the end

    const CRect around(1000, 1000, 1400, 1300);
    host.SendWaitAfter(WM_PROGRESS_CENTRE, 0, reinterpret_cast<plat::LPARAM>(new CRect(around)));
    EXPECT_EQ(dialog->GetWindowRect().CenterPoint(), around.CenterPoint());
    host.SendWaitAfter(WM_PROGRESS_SHOW, 0, plat::SW_HIDE);
    EXPECT_FALSE(dialog->IsWindowVisible());

    // Commands still on their way when the host stops go nowhere (and are freed).
    EXPECT_TRUE(host.Post(WM_PROGRESS_BEGIN, 0, 1));
    host.Stop();
    EXPECT_TRUE(host.HasExited());
    EXPECT_EQ(host.GetMainWnd(), nullptr);
    loop.DrainPosted();
    EXPECT_FALSE(host.Post(WM_PROGRESS_STEP, 0, 0));
    const int64_t before = loop.NowMs();
    host.SendWaitAfter(WM_PROGRESS_STEP, 0, 0); // returns at once
    EXPECT_EQ(loop.NowMs(), before);
}

// A poster that waits is inside a game's start: nothing else of the program may run meanwhile, and the
// commands posted before its own still go first, once.
TEST_F(ProgressTest, AWaitingPosterRunsNoOtherMessageAndKeepsThePostingOrder) {
    CTimedProgressDlg* dialog = nullptr;
    CHasWndThread host(
        [&](void*) -> std::unique_ptr<plat::Window> {
            auto d = MakeDialog();
            dialog = d.get();
            return d->CreateModeless(nullptr) ? std::move(d) : nullptr;
        },
        nullptr);
    ASSERT_TRUE(host.Start());
    int others = 0;
    orbtest::PostedActions elsewhere;

    struct Step {
        bool wait; // SendWaitBefore, else a plain Post
        plat::MsgId message;
        plat::LPARAM flag;
        int current; // the row current once the step returned
    };
    const Step steps[] = {
        {false, WM_PROGRESS_BEGIN, 1, -1}, // only posted
        {false, WM_PROGRESS_NEXT, 4, -1},
        {true, WM_PROGRESS_NEXT, 2, 1}, // begin 0, next 2, next 1: in that order
        {false, WM_PROGRESS_RESET, 0, 1},
        {true, WM_PROGRESS_BEGIN, 4, 2}, // the reset first: row 1 is no longer current
    };
    for (const Step& step : steps) {
        elsewhere.Post([&] { ++others; });
        if (step.wait)
            host.SendWaitBefore(step.message, 0, step.flag);
        else
            EXPECT_TRUE(host.Post(step.message, 0, step.flag));
        EXPECT_EQ(dialog->GetCurrentIndex(), step.current) << step.message << " " << step.flag;
    }
    EXPECT_EQ(others, 0);
    // The queued messages of the posts already handled do nothing a second time (a reset would end row 2).
    loop.DrainPosted();
    EXPECT_EQ(others, 5);
    EXPECT_EQ(dialog->GetCurrentIndex(), 2);
    // Posts handled by the loop in their turn.
    EXPECT_TRUE(host.Post(WM_PROGRESS_END, 0, 0));
    EXPECT_EQ(dialog->GetCurrentIndex(), 2);
    loop.DrainPosted();
    EXPECT_EQ(dialog->GetCurrentIndex(), -1);
}

TEST_F(ProgressTest, AHostWithoutAWindowEndsAtOnce) {
    CHasWndThread none({}, nullptr);
    EXPECT_FALSE(none.Start());
    EXPECT_TRUE(none.HasExited());
    CHasWndThread empty([](void*) { return std::unique_ptr<plat::Window>(); }, nullptr);
    EXPECT_FALSE(empty.Start());
    EXPECT_FALSE(empty.Post(WM_PROGRESS_STEP, 0, 0));
}

} // namespace
