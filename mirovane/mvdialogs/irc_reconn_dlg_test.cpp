/*
 * Drives the reconnect dialog through one full cycle over a fake socket: a server error, refused
 * attempts, then a successful renewal. A recording view keeps the successive texts, so the test
 * can check what was shown along the way after DoModal has returned and the dialog has reset its
 * lines.
 */
#include "mirovane/mvdialogs/irc_reconn_dlg.h"

#include <gtest/gtest.h>

#include "platform/loop/presenter.h"
#include "pombrel/ptcommservice/irc_socket_testing.h"
#include "pombrel/ptlog/log_testing.h"

namespace {

class RecordingView : public MV::IReconnView {
public:
    std::vector<std::string> shown;
    int shows = 0;
    int hides = 0;
    void Show() override { ++shows; }
    void Hide() override { ++hides; }
    // Texts are kept in order, because the attempt count and the outcome are gone from the dialog
    // once Reconnect ends.
    void SetText(const std::string& text) override { shown.push_back(text); }
};

TEST(IrcReconnDlgTest, ShowsTheErrorAndTheAttemptsUntilTheRenewalSucceeds) {
    orbtest::CommEnv env;
    orbtest::LogCapture log;
    orbtest::FakeSocketScope sockets;
    RecordingView view;
    MV::CIrcReconnDlg dialog(&view);
    orbtest::ReconnScope scope(dialog);
    orbtest::RecordingSink sink;
    orbtest::ServeRegistration(sockets.Wire());
    auto* socket = new PT::CIrcSource(0, &sink);
    ASSERT_EQ(socket->ConnectAndLogIn(PT::CInfoServer("127.0.0.1", 6667), orbtest::TestLogin()), 0);
    sockets.Wire().Deliver("ERROR :Closing link (server restart)\n");
    auto& loop = static_cast<plat::ManualEventLoop&>(plat::TheEventLoop());
    loop.DrainPosted();
    EXPECT_EQ(dialog.GetLine(2), "\r\nIRC error: ERROR :Closing link (server restart)");
    ASSERT_EQ(dialog.GetPending(), socket);
    // Two refused attempts, then the server is back.
    sockets.Wire().connectResult = plat::kWsaEConnRefused;
    int ticks = 0;
    // Drops the text sent when the error arrived, so that front() below is the one Reconnect sets
    // just before Show.
    view.shown.clear();
    struct Owner : plat::MessageTarget {
        plat::LRESULT HandleMessage(plat::MsgId, plat::WPARAM, plat::LPARAM) override { return 0; }
    } owner;
    // DoModal blocks until the renewal ends, so the server has to come back from a timer that
    // fires inside that call.
    loop.SetTimer(&owner, 1, 1500, [&](plat::MessageTarget*, plat::TimerId) {
        sockets.Wire().connectResult = 0;
        ++ticks;
    });
    EXPECT_EQ(dialog.DoModal(), plat::IDOK);
    loop.KillTimer(&owner, 1);
    EXPECT_EQ(view.shows, 1);
    ASSERT_FALSE(view.shown.empty());
    EXPECT_EQ(view.shown.front().rfind("Lost network connection!\r\n\r\nIRC error: ERROR", 0), 0u);
    EXPECT_EQ(view.hides, 1);
    bool countedThree = false, succeeded = false;
    for (const std::string& text : view.shown) {
        countedThree = countedThree || text.find("Reconnecting ... 3") != std::string::npos;
        succeeded = succeeded || text.find("Succeeded!") != std::string::npos;
    }
    EXPECT_TRUE(countedThree);
    EXPECT_TRUE(succeeded);
    EXPECT_EQ(dialog.GetLine(3), "\r\nReconnecting ..."); // reset for the next time
    EXPECT_EQ(sink.reconnects, 1);
    socket->Release();
}

} // namespace
