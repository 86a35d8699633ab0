// Test helpers for suites that play games through the chat server: the suite's server started once, and the
// operator's client logged in as the server's warden, who opens the games.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "pombrel/ptmessageservice/chat_probe_testing.h"
#include "pombrel/ptmessageservice/chat_server_testing.h"

namespace orbtest {

// The server, started; null, with the reason, when the daemon cannot run here or did not start.
inline std::unique_ptr<ChatServerRun> StartChatServer(ChatServerRun::Options options, std::string* why) {
    if (!ChatServerRun::Available(why))
        return nullptr;
    auto server = std::make_unique<ChatServerRun>(std::move(options));
    if (!server->Start()) {
        *why = "the chat server did not start";
        return nullptr;
    }
    return server;
}

// Connects the operator's client to the server on the port with the account and makes it the warden.
inline ::testing::AssertionResult ConnectWarden(ChatProbe& op, int port, const std::string& login,
                                                const std::string& password) {
    if (!op.Started())
        return ::testing::AssertionFailure() << "the operator's chat client did not start";
    op.Send("connect " + std::to_string(port) + " " + login + " " + password);
    if (const std::string answer = op.Expect("connect "); answer != "connect 0 ")
        return ::testing::AssertionFailure() << login << " did not connect: \"" << answer << "\"";
    op.Send(std::string("raw OPER warden ") + kChatOperPassword);
    op.Drain();
    return ::testing::AssertionSuccess();
}

} // namespace orbtest
