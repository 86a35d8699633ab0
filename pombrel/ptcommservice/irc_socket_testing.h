// Test helpers: a chat socket on a fake wire whose server half answers the registration, an observer that
// records what the socket reports, and a sink that records what reaches the socket's owner.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/net/stream_socket_testing.h"
#include "pombrel/ptcommservice/comm_testing.h"
#include "pombrel/ptcommservice/irc_reconn.h"
#include "pombrel/ptcommservice/irc_socket.h"

namespace orbtest {

// The server half of the registration on a fake wire: NICK gets a PING that proves the server, USER gets
// the given reply (the welcome by default); every line is also handed to `more`.
inline void ServeRegistration(FakeWire& wire, std::string afterUser = ":srv 001 me :Welcome\n",
                              std::function<void(FakeWire&, const std::string&)> more = {}) {
    wire.onLine = [afterUser, more](FakeWire& w, const std::string& line) {
        if (line.compare(0, 5, "NICK ") == 0)
            w.Deliver("PING :" + ServerChallengeFor(line.substr(line.find(" :") + 2), Filler(56, 20)) + "\n");
        else if (line.compare(0, 5, "USER ") == 0 && !afterUser.empty())
            w.Deliver(afterUser);
        if (more)
            more(w, line);
    };
}

// Records the socket's reports; the renewal request is counted, not posted.
class RecordingReconn : public PT::CCommIrcReconn {
public:
    std::vector<std::string> events;
    void SetConnected(bool connected) override {
        events.push_back(connected ? "connected" : "disconnected");
        CCommIrcReconn::SetConnected(connected);
    }
    void OnClosed(PT::CIrcSocket* socket) override {
        events.push_back("closed");
        CCommIrcReconn::OnClosed(socket);
    }
    void OnSocketError(PT::CIrcSocket* socket, const std::string& where, int code) override {
        events.push_back("socket error " + where + " " + std::to_string(code));
        CCommIrcReconn::OnSocketError(socket, where, code);
    }
    void OnSendError(PT::CIrcSocket* socket, const std::string& line, int code) override {
        events.push_back("send error " + std::to_string(code));
        CCommIrcReconn::OnSendError(socket, line, code);
    }
    void OnServerError(PT::CIrcSocket* socket, const std::string& tag, const PT::CIrcMessage& m) override {
        events.push_back("server error " + tag);
        CCommIrcReconn::OnServerError(socket, tag, m);
    }
    size_t Count(const std::string& event) const {
        size_t n = 0;
        for (const std::string& e : events)
            n += e == event ? 1 : 0;
        return n;
    }
};

class ReconnScope {
public:
    explicit ReconnScope(PT::IIrcReconn& observer) { PT::SetIrcReconn(&observer); }
    ~ReconnScope() { PT::SetIrcReconn(nullptr); }
    ReconnScope(const ReconnScope&) = delete;
    ReconnScope& operator=(const ReconnScope&) = delete;
};

// Records the lines that reach the owner; a test may act on each.
class RecordingSink : public PT::IIrcSink {
public:
    std::vector<std::string> lines;
    int reconnects = 0;
    std::function<void(const PT::CIrcMessage&)> onLine;
    void OnIrcLine(const PT::CIrcMessage& message) override {
        lines.push_back(message.GetLine());
        if (onLine)
            onLine(message);
    }
    void OnReconnected() override { ++reconnects; }
};

inline PT::SIrcLoginInfo TestLogin(const std::string& nick = "me") {
    return PT::SIrcLoginInfo{nick, nick, "Secret-pw1", "tester"};
}

} // namespace orbtest
