// The chat server's readers of the lobby's private messages, as a sequence of fuzzed lines "<from> <to>
// <text>": challenges and counter-challenges, acceptances, declines and withdrawals kept in the challenge
// book, reports to the launch-error channel, '#' commands relayed to the product channel, and the texts the
// server writes back (person texts, notices, launches, timeouts). Nothing may crash; a launch-error line
// shows the client's text without control characters and of bounded length, and the person text's brag and
// a notice's text come back to the client as they were sent.
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/fuzz_common.h"
#include "pombrel/pttext/escaper.h"
#include "servers/chat/chat_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    orbsrv::chat::CChallengeBook book(30);
    std::istringstream lines{std::string(fuzz::AsText(data, size))};
    time_t now = 1000;
    int count = 0;
    for (std::string line; std::getline(lines, line) && count < 2000; ++count, now += 7) {
        std::istringstream fields(line);
        std::string from, to, text;
        fields >> from >> to;
        std::getline(fields >> std::ws, text);
        const orbsrv::chat::SPrivText priv = orbsrv::chat::ReadPrivText(text);
        if (to == "#LaunchErr") {
            // The nick is the daemon's, checked when it registered; the text is the client's.
            const std::string logged = orbsrv::chat::LaunchErrorLogLine(from, priv.body);
            const std::string head = "launch error from " + from + ":";
            if (logged.compare(0, head.size(), head) != 0 ||
                logged.size() > head.size() + orbsrv::chat::kLaunchErrorLogLimit + 3)
                fuzz::Fail();
            for (size_t i = head.size(); i < logged.size(); ++i)
                if (static_cast<unsigned char>(logged[i]) < 32 || logged[i] == 127)
                    fuzz::Fail();
            continue;
        }
        if (!priv.verb.empty() && priv.verb[0] == '#') {
            std::string why;
            if (!orbsrv::chat::MayRelayCommand(priv, count % 16, &why) && why.empty())
                fuzz::Fail();
            continue;
        }
        if (priv.verb == "CHAL" || priv.verb == "COUNTER") {
            book.Offer(from, to, now);
        } else if (priv.verb == "ACPT") {
            book.Accept(from, orbsrv::chat::AcceptedChallenger(priv));
        } else if (priv.verb == "DCLN" || priv.verb == "CLUCK") {
            book.End(from, to);
        } else if (priv.verb == "QUIT") {
            book.Forget(from);
        } else if (priv.verb == "BRAG") {
            const std::string brag = orbsrv::chat::ChatPayload(priv);
            const std::string person = orbsrv::chat::PersonText(static_cast<uint32_t>(count), "12", brag);
            const size_t comma = person.find(',', person.find(',') + 1);
            if (!brag.empty() && GetChatEscaper().Unescape(person.substr(comma + 1)) != brag)
                fuzz::Fail();
        } else if (priv.verb == "NOTICE") {
            // An operator's text, from a line of the daemon's (which holds no zero byte): its line breaks are
            // escaped.
            std::string said = orbsrv::chat::ChatPayload(priv);
            std::erase(said, '\0');
            const std::string notice = orbsrv::chat::NoticeText(said, count % 4);
            if (notice.find_first_of("\r\n") != std::string::npos)
                fuzz::Fail();
        } else {
            (void)orbsrv::chat::PlayText(from, to, "host", 6667, "#gc1", count % 2 == 0);
            (void)orbsrv::chat::TimeoutText(from, to);
        }
        for (const auto& expired : book.Expired(now))
            (void)orbsrv::chat::TimeoutText(expired.from, expired.to);
    }
    return 0;
}
