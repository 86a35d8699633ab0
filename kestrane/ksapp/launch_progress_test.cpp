/*
 * Tests the launch text, the progress window with its switch off and on, its pictures, and its
 * closing by the swap manager. The fixture supplies the message loop, a home folder and a
 * presenter that records message boxes. Most checks drive the window through CLaunchProgress or by
 * direct messages and then read the current row, where -1 means that none is running.
 */
#include "kestrane/ksapp/launch_progress.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kestrane/ksapp/ks_doc.h"
#include "kestrane/ksapp/swap_manager.h"
#include "mirovane/mvdialogs/dialog_testing.h"
#include "mirovane/mvgraphics/dib.h"
#include "pombrel/ptdata/registry.h"
#include "tools/assetgen/testing/art_testing.h"

namespace {

TEST(LaunchProgress, ElapsedTimeTextWithCountedNounsAndHours) {
    struct Case {
        int64_t seconds;
        const char* text;
    };
    // The cases cover singular and plural nouns, zero, hours with zero minutes, all three parts at
    // once, and a negative time that is raised to 0.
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

// The switch is not set, so Start refuses. Begin, a step and End must then all do nothing: End
// gives an empty text and no message is left in the loop.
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
    // The switch has to be written before Start, which reads it once.
    SRegistry(std::string(), "Debug", SRegistry::kCreate).SetString("ShowProgressUI", "on");
    CLaunchProgress progress(nullptr);
    ASSERT_TRUE(progress.Start());
    auto* window = dynamic_cast<CMageProgressDlg*>(progress.GetWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GroupCount(), 8u);
    EXPECT_EQ(window->GetWindowText(), "Launching Game");
    // The host creates the window hidden; only Begin brings it up.
    EXPECT_FALSE(window->IsWindowVisible());
    progress.Begin(1);
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_EQ(window->GetCurrentIndex(), 0);
    // 1 << 4 selects row 4 directly, so steps between may be skipped.
    progress.PostWaitDone(WM_PROGRESS_NEXT, 0, 1 << 4);
    EXPECT_EQ(window->GetCurrentIndex(), 4);
    // rfind with position 0 is a prefix test. The seconds are left open because this test runs on
    // the window's own clock.
    EXPECT_EQ(progress.End(plat::SW_HIDE, "Launch").rfind("Launch took 0 minutes, ", 0), 0u);
    EXPECT_FALSE(window->IsWindowVisible());
    EXPECT_EQ(window->GetCurrentIndex(), -1);
}

// Sizes are compared first, so the loops never read outside the second picture.
bool SamePixels(const CDIB& a, const CDIB& b) {
    if (a.GetSize() != b.GetSize())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(CPoint(x, y)) != b.GetPixel(CPoint(x, y)))
                return false;
    return true;
}

// Each row shows the picture of its state from one table: the waiting, running and done pictures are
// three different files of the art.
TEST_F(LaunchProgressTest, RowsShowThePictureOfTheirState) {
    // The names are prefixes: VY_TOGGLE covers both the U and the D picture, which the loads below
    // rely on.
    ASSERT_TRUE(orbtest::WriteGeneratedArt(
        home, {"bin/bitmaps/buttons/VY_TOGGLE", "bin/bitmaps/buttons/MAGE_CLOSETOWN"}));
    std::unique_ptr<plat::Window> made = CreateLaunchProgressWindow(nullptr);
    auto* window = dynamic_cast<CMageProgressDlg*>(made.get());
    ASSERT_NE(window, nullptr);
    const char* const files[CMageProgressDlg::kStates] = {"VY_TOGGLEU", "MAGE_CLOSETOWND", "VY_TOGGLED"};
    CDIB expected[CMageProgressDlg::kStates];
    for (int state = 0; state < CMageProgressDlg::kStates; ++state)
        ASSERT_TRUE(expected[state].Load(home + "/bin/bitmaps/buttons/" + files[state] + ".bmp"));
    // The files differ, so a picture in the wrong state's place is caught.
    ASSERT_FALSE(SamePixels(expected[0], expected[1]));
    ASSERT_FALSE(SamePixels(expected[0], expected[2]));
    ASSERT_FALSE(SamePixels(expected[1], expected[2]));
    for (int state = 0; state < CMageProgressDlg::kStates; ++state) {
        SCOPED_TRACE(files[state]);
        const CDIB* picture = window->GetStatePicture(state);
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(SamePixels(*picture, expected[state]));
    }
    // The values are step bits: 2 starts row 1 and 4 moves on to row 2. Row 1 is then done (2),
    // row 2 is running (1), and rows 0 and 3, never started, are still waiting (0).
    window->SendMessage(WM_PROGRESS_BEGIN, 0, 2);
    window->SendMessage(WM_PROGRESS_NEXT, 0, 4);
    const int states[] = {0, 2, 1, 0};
    for (int row = 0; row < 4; ++row) {
        CTimedProgressGrp* group = window->GetGroup(row);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->GetState(), states[row]) << row;
        // The group hands out the address of a table entry, so there are two pointers to follow:
        // the entry must exist, and the picture in it must be the very object the dialog owns, not
        // an equal copy.
        CDIB* const* shown = group->GetStatePicture(group->GetState());
        ASSERT_NE(shown, nullptr) << row;
        EXPECT_EQ(*shown, window->GetStatePicture(states[row])) << row;
    }
}

// No art is written to the home folder here, so every load fails. The window must still be created
// and accept a step, with null pictures and no message box.
TEST_F(LaunchProgressTest, WithoutTheArtTheRowsHaveNoPictures) {
    std::unique_ptr<plat::Window> made = CreateLaunchProgressWindow(nullptr);
    auto* window = dynamic_cast<CMageProgressDlg*>(made.get());
    ASSERT_NE(window, nullptr);
    for (int state = 0; state < CMageProgressDlg::kStates; ++state)
        EXPECT_EQ(window->GetStatePicture(state), nullptr) << state;
    EXPECT_TRUE(window->SendMessage(WM_PROGRESS_BEGIN, 0, 1));
    EXPECT_TRUE(presenter.Boxes().empty()) << "a missing picture is no box";
}

// A screen that is made or not as the case says.
class CScriptedScreen : public IKSSwapVw {
public:
    explicit CScriptedScreen(bool create) : m_create(create) {}
    // The base is told its index and manager even when the case makes creation fail, and the
    // result is only the scripted answer.
    bool Create(int index, BSwapVwManager* manager) override {
        ISwapVw::Create(index, manager);
        return m_create;
    }
    plat::Window* GetWnd() override { return nullptr; }
    void DestroyWnd() override {}

private:
    bool m_create;
};

// A launch that never reached its end must not leave the window up with its clock running.
TEST_F(LaunchProgressTest, ALaunchThatFailsOrComesBackUnfinishedHidesTheWindow) {
    SRegistry(std::string(), "Debug", SRegistry::kCreate).SetString("ShowProgressUI", "on");
    struct Case {
        const char* name;
        bool gameMade;
        bool ended; // the game ended the launch itself
        bool launched;
    };
    const Case cases[] = {
        {"game screen cannot be made", false, false, false},
        {"start failed, back from the game", true, false, true},
        {"started and ended", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKestraneDoc doc;
        // Each case gets its own manager and so a fresh window with no time carried over. Only the
        // game screen can fail; the other screens are always made.
        CKSSwapVwManager manager(&doc, nullptr, std::make_unique<CScriptedScreen>(true), [&c](int index) {
            return std::make_unique<CScriptedScreen>(index != kScreenGame || c.gameMade);
        });
        auto* progress = dynamic_cast<CLaunchProgress*>(manager.GetMultiProgress());
        ASSERT_NE(progress, nullptr);
        auto* window = dynamic_cast<CMageProgressDlg*>(progress->GetWindow());
        ASSERT_NE(window, nullptr);
        // The window's clock follows the test loop's time, so AdvanceTime moves it by exact
        // seconds without real waiting.
        window->SetClock([this] { return static_cast<std::time_t>(loop.NowMs() / 1000); });
        EXPECT_EQ(manager.LaunchGame(true, kSessionGame), c.launched);
        if (c.launched) {
            EXPECT_TRUE(window->IsWindowVisible());
            EXPECT_EQ(window->GetCurrentIndex(), 0);
            progress->PostWaitDone(WM_PROGRESS_NEXT, 0, 4);
            loop.AdvanceTime(2000);
            if (c.ended) {
                EXPECT_EQ(progress->End(plat::SW_HIDE, "Launching"), "Launching took 0 minutes, 2 seconds.");
            }
            // These 3 seconds tell the cases apart: a launch already ended must not count them,
            // while an open one runs on until ReturnFromGame closes it.
            loop.AdvanceTime(3000);
            EXPECT_TRUE(manager.ReturnFromGame(kSessionGame));
        }
        EXPECT_FALSE(progress->IsOpen());
        EXPECT_FALSE(window->IsWindowVisible());
        EXPECT_EQ(window->GetCurrentIndex(), -1);
        // The time measured when the launch was closed stays.
        int64_t elapsed = -1;
        // Starting from -1 shows that the window really wrote the value, even when the answer is
        // 0.
        progress->PostWaitDone(WM_PROGRESS_ELAPSED, 0, reinterpret_cast<plat::LPARAM>(&elapsed));
        // Ended by the game: 2 seconds. Closed on return: 2 + 3 = 5. Never launched: 0.
        EXPECT_EQ(elapsed, c.launched ? (c.ended ? 2 : 5) : 0);
    }
}

} // namespace
