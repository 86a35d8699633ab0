/*
 * Runs both result windows modally on a manual event loop, where seconds of waiting pass in fake
 * time. The fixture supplies generated art, fonts and a presenter that records boxes. Because a
 * modal call blocks the test body, the reconnection test acts and samples from timers set
 * beforehand and checks what they collected afterwards.
 */
#include "kestrane/ksui/game/controls/result_views.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mirovane/mvdata/game_home_testing.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvui/resource_caches.h"
#include "platform/loop/event_loop.h"
#include "platform/loop/presenter.h"
#include "platform/ui/ui_testing.h"
#include "pombrel/pbui/font_manager.h"
#include "tools/assetgen/testing/art_testing.h"

namespace {

// Keeps only the first argument of each line: the reconnection notice arrives there, not in the
// text.
class RecordingChat : public IChatDisplay {
public:
    void DisplayChat(const std::string& speaker, const std::string&, int) override {
        lines.push_back(speaker);
    }
    void ChatDisplayOp(int) override {}
    std::vector<std::string> lines;
};

class Sink : public plat::MessageTarget {
public:
    plat::LRESULT HandleMessage(plat::MsgId, plat::WPARAM, plat::LPARAM) override { return 0; }
};

// The generated interface art and the interface fonts; a manual loop, so that the dialogs' timers run in
// fake time.
class ResultViewsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { orbtest::EnsureTestApp(); }
    void SetUp() override {
        // The order matters: the art is written into the new home, and the image table is emptied
        // after that so that no picture loaded earlier is used.
        const std::string home = orbtest::SetUpGameHome(m_env);
        ASSERT_FALSE(home.empty());
        ASSERT_TRUE(orbtest::WriteGeneratedArt(home, {"bin/bitmaps/intrface/", "bin/bitmaps/buttons/"}));
        FlushImages();
        PBUI::RegisterInterfaceFonts();
    }
    void TearDown() override { FlushImages(); }

    orbtest::DataEnv m_env;
    plat::ScriptedPresenter m_boxes;
    // Each scope is declared after the object it installs, so it is destroyed first and never
    // refers to a dead presenter or loop.
    plat::PresenterScope m_boxScope{m_boxes};
    plat::ManualEventLoop m_loop;
    plat::EventLoopScope m_loopScope{m_loop};
};

TEST_F(ResultViewsTest, TheResultPictureShowsItsBannerOnlyInARankedGameAndClosesByItself) {
    struct Case {
        const char* image;
        const char* banner;
        bool shown;
        const char* bannerFile;
    };
    const Case cases[] = {
        {"victory", "RankedWin", true, "RankedWin.bmp"},
        {"vanquished", "", true, ""},
        {"nowhere", "RankedLoss", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        // The presenter is shared by all three cases, while the view is new in each, so its count
        // is 1 or 0 and doesn't add up.
        m_boxes.Clear();
        CResultPictureView view;
        const int64_t before = m_loop.NowMs();
        EXPECT_EQ(view.ShowResultPicture("won", c.image, 192, 564, c.banner), c.shown);
        EXPECT_EQ(view.Shown(), c.shown ? 1 : 0);
        if (!c.shown) {
            ASSERT_EQ(m_boxes.Boxes().size(), 1u); // "CantFindEndImage"
            continue;
        }
        EXPECT_TRUE(m_boxes.Boxes().empty());
        EXPECT_NE(view.LastPicture().find(std::string(c.image) + ".bm_"), std::string::npos);
        EXPECT_EQ(view.LastBanner().empty(), std::string(c.bannerFile).empty());
        if (*c.bannerFile) {
            EXPECT_NE(view.LastBanner().find(c.bannerFile), std::string::npos);
        }
        // The picture stayed up for its time, then closed without a click.
        EXPECT_GE(m_loop.NowMs() - before, kResultPictureSeconds * 1000);
    }
}

TEST_F(ResultViewsTest, TheReconnectionWaitCountsDownThenOffersThreeButtons) {
    RecordingChat chat;
    Sink parent;
    CDispReconnDlg model(&chat, &parent);
    model.OnOpponentLost("Blue", 30);
    CReconnDialogView view(model, nullptr);
    std::vector<std::string> countdown;
    std::vector<std::vector<std::string>> buttons;
    // All probes use timer id 1, told apart by their target. KillTimer succeeds only while the
    // timer is set, so the action runs once.
    struct Probe : plat::MessageTarget {
        std::function<void()> at;
        // One shot each.
        plat::LRESULT HandleMessage(plat::MsgId msg, plat::WPARAM, plat::LPARAM) override {
            if (msg == plat::WM_TIMER && plat::TheEventLoop().KillTimer(this, 1))
                at();
            return 0;
        }
    };
    Probe start, later, expired, back;
    start.at = [&] {
        countdown.push_back(view.CountdownShown());
        buttons.push_back(view.ButtonsShown());
    };
    // At 5100 ms five whole seconds of the 30 have gone, hence 00:25.
    later.at = [&] { countdown.push_back(view.CountdownShown()); };
    expired.at = [&] {
        model.OnWaitExpired();
        // Refreshes at once instead of waiting for the view's next tick, so the samples below see
        // the new buttons and the hidden countdown.
        view.Refresh();
        countdown.push_back(view.CountdownShown());
        buttons.push_back(view.ButtonsShown());
    };
    // Only the model is told. The view finds it closed on its next tick and ends with IDOK, which
    // lets DoModal return.
    back.at = [&] { model.OnReconnected(); };
    // Set before DoModal, since nothing after that call runs until the dialog ends. The first
    // probe, at 10 ms, comes before the view's first 250 ms tick and so sees the text set at
    // creation.
    m_loop.SetTimer(&start, 1, 10);
    m_loop.SetTimer(&later, 1, 5100);
    m_loop.SetTimer(&expired, 1, 9100);
    m_loop.SetTimer(&back, 1, 12100);
    EXPECT_EQ(view.DoModal(), plat::IDOK);
    // If the dialog ended early, a timer left over would point to a probe on this stack.
    for (Probe* p : {&start, &later, &expired, &back})
        m_loop.KillTimer(p, 1);
    EXPECT_EQ(countdown,
              (std::vector<std::string>{"Waiting for Blue: 00:30", "Waiting for Blue: 00:25", ""}));
    // Only the first and third probes sample the buttons. The size is asserted because the next
    // lines index the list.
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0], (std::vector<std::string>{"Concede"}));
    EXPECT_EQ(buttons[1], (std::vector<std::string>{"I Win!", "We Draw", "Concede"}));
    EXPECT_EQ(chat.lines, (std::vector<std::string>{"Blue has reconnected."}));
    EXPECT_FALSE(model.IsOpen());
}

} // namespace
