// Test helpers for the game's agents: the process dispatcher connected over a fake wire, in a game channel
// with its opponent, a scripted presenter for the boxes, and what went out on the wire.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/loop/event_loop.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptcommservice/irc_socket_testing.h"
#include "pombrel/ptlog/log_testing.h"
#include "pombrel/ptmessageservice/dispatcher.h"

namespace orbtest {

class GameChannelTest : public ::testing::Test {
protected:
    // channel: joined at once unless empty.
    explicit GameChannelTest(const std::string& channel = std::string(), const std::string& peer = "bob")
        : m_reconnScope(m_reconn), m_presenterScope(m_presenter) {
        ServeRegistration(Wire());
        EXPECT_EQ(D()->Connect(PT::CInfoServer("127.0.0.1", 6667), TestLogin("me")), 0);
        D()->SetGamePeer(peer);
        if (!channel.empty()) {
            EXPECT_TRUE(D()->Join(channel));
        }
    }
    ~GameChannelTest() override {
        D()->Close();
        D()->SetGamePeer(std::string());
        Loop().DrainPosted();
    }
    PT::IDispatcher* D() { return PT::GetDispatcher(); }
    FakeWire& Wire() { return m_sockets.Wire(); }
    plat::ManualEventLoop& Loop() { return static_cast<plat::ManualEventLoop&>(plat::TheEventLoop()); }
    void Drain() { Loop().DrainPosted(); }
    void Receive(const std::string& line) {
        Wire().Deliver(line + "\n");
        Drain();
    }
    // The lines sent so far, an urgent piece's marker left out.
    std::vector<std::string> SentLines() {
        std::vector<std::string> out;
        for (std::string line : Wire().lines) {
            if (const size_t at = line.find(":URGENT "); at != std::string::npos)
                line.erase(at + 1, 7);
            out.push_back(line);
        }
        return out;
    }
    int Sent(const std::string& start) {
        int n = 0;
        for (const std::string& line : SentLines())
            n += line.rfind(start, 0) == 0 ? 1 : 0;
        return n;
    }
    std::string WireText() {
        std::string text;
        for (const std::string& line : Wire().lines)
            text += line + "\n";
        return text;
    }
    std::vector<std::string> BoxTexts() {
        std::vector<std::string> out;
        for (const auto& box : m_presenter.Boxes())
            out.push_back(box.text);
        return out;
    }

    CommEnv m_env;
    LogCapture m_log;
    FakeSocketScope m_sockets;
    RecordingReconn m_reconn;
    ReconnScope m_reconnScope;
    plat::ScriptedPresenter m_presenter;
    plat::PresenterScope m_presenterScope;
};

} // namespace orbtest
