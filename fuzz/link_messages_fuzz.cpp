// What a chat server takes from the other servers of its network, as a sequence of fuzzed lines: "GMSG
// <channel> <account> <text>" (a relayed game text, and the result it would relay), "RESULT <channel>
// <account> <type>" (a relayed result), "GAME <channel> <red> <blue>" (a game opened on
// another server), "JOIN|PART <channel> <account>", "PERSON <text>" (a remote user's person text) and
// "TICK <seconds>", driving one referee. Nothing may crash; a game the referee takes is one it follows, a
// text outside a game channel makes the referee do nothing, and a remote user always has a person text.
#include <algorithm>
#include <cstdint>
#include <ctime>
#include <sstream>
#include <string>

#include "fuzz/fuzz_common.h"
#include "pombrel/ptwire/wire_rules.h"
#include "servers/chat/link_messages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    orbsrv::chat::CReferee referee(60);
    referee.SetAbandonAfter(600);
    std::istringstream lines{std::string(fuzz::AsText(data, size))};
    time_t now = 1000;
    int count = 0;
    for (std::string line; std::getline(lines, line) && count < 2000; ++count) {
        std::istringstream in(line);
        std::string what, a, b;
        in >> what;
        if (what == "GMSG") {
            std::string text;
            in >> a >> b;
            std::getline(in >> std::ws, text);
            const auto actions = orbsrv::chat::RefereeOnGameText(referee, a, b, text);
            if (!actions.empty() && !PT::IsGameChannelName(a))
                fuzz::Fail();
            const int32_t relayed = orbsrv::chat::ResultToRelay(a, text);
            if (relayed != 0 && (relayed < kMsgVictory || relayed > kMsgDraw || !PT::IsGameChannelName(a)))
                fuzz::Fail();
        } else if (what == "RESULT") {
            std::string type;
            in >> a >> b >> type;
            const auto actions = orbsrv::chat::RefereeOnRelayedResult(referee, a, b, type);
            if (!actions.empty() && !PT::IsGameChannelName(a))
                fuzz::Fail();
        } else if (what == "GAME") {
            std::string blue;
            in >> a >> b >> blue;
            if (orbsrv::chat::OpenLinkedGame(referee, a, b, blue) && referee.Find(a) == nullptr)
                fuzz::Fail();
        } else if (what == "JOIN") {
            in >> a >> b;
            (void)referee.OnJoin(a, b);
        } else if (what == "PART") {
            in >> a >> b;
            (void)referee.OnLeave(a, b, now);
        } else if (what == "PERSON") {
            std::string text;
            std::getline(in >> std::ws, text);
            if (orbsrv::chat::RemotePersonText(&text, "0,0").empty() ||
                orbsrv::chat::RemotePersonText(nullptr, "0,0").empty())
                fuzz::Fail();
        } else if (what == "TICK") {
            long seconds = 0;
            in >> seconds;
            now += std::max(0L, std::min(seconds, 100000L));
            (void)referee.OnTick(now);
        }
        (void)referee.TakeChanged();
    }
    return 0;
}
