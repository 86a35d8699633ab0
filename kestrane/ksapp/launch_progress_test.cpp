#include "kestrane/ksapp/launch_progress.h"

#include <gtest/gtest.h>

#include "mirovane/mvdialogs/dialog_testing.h"
#include "pombrel/ptdata/registry.h"

namespace {

TEST(LaunchProgress, ElapsedTimeTextWithCountedNounsAndHours) {
    struct Case {
        int64_t seconds;
        const char* text;
    };
    const Case cases[] = {
        {61, "Launch took 1 minute, 1 second."},
        {125, "Launch took 2 minutes, 5 seconds."},
        {0, "Launch took 0 minutes, 0 seconds."},
        {3603, "Launch took 1 hour, 0 minutes, 3 seconds."},
        {7322, "Launch took 2 hours, 2 minutes, 2 seconds."},
        {-5, "Launch took 0 minutes, 0 seconds."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LaunchTimeText("Launch", c.seconds), c.text) << c.seconds;
}

class LaunchProgressTest : public orbtest::DialogTest {};

TEST_F(LaunchProgressTest, OffByDefaultAndSilent) {
    CLaunchProgress progress(nullptr);
    EXPECT_FALSE(progress.Start());
    EXPECT_FALSE(progress.IsRunning());
    progress.Begin(1);
    progress.PostWaitDone(WM_PROGRESS_NEXT, 0, 2);
    EXPECT_EQ(progress.End(plat::SW_HIDE, "Launch"), "");
    EXPECT_EQ(loop.PendingCount(), 0u);
}

TEST_F(LaunchProgressTest, OnItShowsTheRowsAndMeasures) {
    SRegistry(std::string(), "Debug", SRegistry::kCreate).SetString("ShowProgressUI", "on");
    CLaunchProgress progress(nullptr);
    ASSERT_TRUE(progress.Start());
    auto* window = dynamic_cast<CMageProgressDlg*>(progress.GetWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GroupCount(), 8u);
    EXPECT_EQ(window->GetWindowText(), "Launching Game");
    EXPECT_FALSE(window->IsWindowVisible());
    progress.Begin(1);
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_EQ(window->GetCurrentIndex(), 0);
    progress.PostWaitDone(WM_PROGRESS_NEXT, 0, 1 << 4);
    EXPECT_EQ(window->GetCurrentIndex(), 4);
    EXPECT_EQ(progress.End(plat::SW_HIDE, "Launch").rfind("Launch took 0 minutes, ", 0), 0u);
    EXPECT_FALSE(window->IsWindowVisible());
    EXPECT_EQ(window->GetCurrentIndex(), -1);
}

} // namespace
