// Test helpers of the lobby: a connected transport whose sending side is recorded.
#pragma once

#include <string>
#include <vector>

#include "pombrel/ptmessageservice/dispatcher.h"

namespace orbtest {

// A connected transport whose sending side is recorded.
class WireRecorder : public PT::CIrcDispatcher {
public:
    std::vector<std::string> lines;
    bool IsConnected() override { return true; }
    bool SendLine(const std::string& text) override {
        lines.push_back(text);
        return true;
    }
    bool SendPriv(const std::string& target, const std::string& verb, const std::string& text) override {
        lines.push_back("PRIVMSG " + target + " :" + verb + "_" + text);
        return true;
    }
    bool Brag(const std::string& target, const std::string& text) override {
        lines.push_back("BRAG " + target + " :" + text);
        return true;
    }
    bool Join(const std::string& name) override {
        lines.push_back("JOIN " + name);
        SetChannel(name);
        return true;
    }
    bool Part() override {
        lines.push_back("PART " + GetChannel());
        SetChannel(std::string());
        return true;
    }
};

} // namespace orbtest
