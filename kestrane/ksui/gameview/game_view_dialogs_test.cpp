#include "kestrane/ksui/gameview/game_view.h"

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

class QuietChat : public IChatDisplay {
public:
    void DisplayChat(const std::string&, const std::string&, int) override {}
    void ChatDisplayOp(int) override {}
};

class Sink : public plat::MessageTarget {
public:
    plat::LRESULT HandleMessage(plat::MsgId, plat::WPARAM, plat::LPARAM) override { return 0; }
};

// One shot: runs its action on its first timer tick.
struct Probe : plat::MessageTarget {
    std::function<void()> at;
    plat::LRESULT HandleMessage(plat::MsgId msg, plat::WPARAM, plat::LPARAM) override {
        if (msg == plat::WM_TIMER && plat::TheEventLoop().KillTimer(this, 1))
            at();
        return 0;
    }
};

// The interface art and fonts the dialogs draw with; a manual loop, so their timers run in fake time.
class GameViewDialogsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { orbtest::EnsureTestApp(); }
    void SetUp() override {
        const std::string home = orbtest::SetUpGameHome(m_env);
        ASSERT_FALSE(home.empty());
        ASSERT_TRUE(orbtest::WriteGeneratedArt(home, {"bin/bitmaps/intrface/", "bin/bitmaps/buttons/"}));
        FlushImages();
        PBUI::RegisterInterfaceFonts();
    }
    void TearDown() override { FlushImages(); }

    orbtest::DataEnv m_env;
    plat::ScriptedPresenter m_boxes;
    plat::PresenterScope m_boxScope{m_boxes};
    plat::ManualEventLoop m_loop;
    plat::EventLoopScope m_loopScope{m_loop};
};

// The view holds the game until the wait ends: the countdown runs while it waits, and the opponent's return
// closes it.
TEST_F(GameViewDialogsTest, TheReconnectionWaitRunsModallyUntilTheOpponentIsBack) {
    QuietChat chat;
    Sink parent;
    CDispReconnDlg model(&chat, &parent);
    model.OnOpponentLost("Blue", 30);
    CKSGameView view;
    std::vector<std::string> seen;
    Probe later, back;
    later.at = [&] {
        seen.push_back(model.CountdownText());
        seen.push_back(model.IsOpen() ? "open" : "closed");
    };
    back.at = [&] { model.OnReconnected(); };
    m_loop.SetTimer(&later, 1, 5100);
    m_loop.SetTimer(&back, 1, 7100);
    view.OnReconnDialog(model);
    for (Probe* p : {&later, &back})
        m_loop.KillTimer(p, 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"Waiting for Blue: 00:25", "open"}));
    EXPECT_FALSE(model.IsOpen());
}

// After the game has been left, a late wait (the opponent's client going away) must not hold the way back.
TEST_F(GameViewDialogsTest, NoReconnectionWaitOnceTheGameIsOver) {
    QuietChat chat;
    Sink parent;
    CDispReconnDlg model(&chat, &parent);
    model.OnOpponentLost("Blue", 30);
    CKSGameView view;
    view.FinishGame();
    bool ran = false;
    Probe later;
    later.at = [&] {
        ran = true;
        model.OnReconnected(); // lets a wrongly shown wait end
    };
    m_loop.SetTimer(&later, 1, 1100);
    view.OnReconnDialog(model);
    m_loop.KillTimer(&later, 1);
    EXPECT_FALSE(ran) << "the wait ran modally after the game";
}

} // namespace
