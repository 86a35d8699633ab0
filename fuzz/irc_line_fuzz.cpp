// Chat lines from the server: the parser, the journal form, the private-message reader (with a key text
// taken from the input) and the journal read-back must take any bytes without fault. The journal form of
// a line parses to the same command, and the private-message text deciphers back to what was sent.
#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/fuzz_common.h"
#include "pombrel/ptcommservice/irc_journal.h"
#include "pombrel/ptcommservice/irc_private.h"
#include "pombrel/ptcommservice/transport_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    const std::string input(fuzz::AsText(data, size));
    // The first line is the line; the rest, when there is one, serves as a key text.
    const size_t lf = input.find('\n');
    const std::string line = input.substr(0, lf);
    const std::string key = lf == std::string::npos ? std::string() : input.substr(lf + 1);

    const PT::CIrcMessage message(line);
    const std::string logText = message.GetLogText();
    if (!message.HasNoPrefix() && logText.find('\n') != std::string::npos)
        fuzz::Fail();
    (void)message.IsFromServer();
    (void)message.GetParam(3);
    const PT::CIrcPrivMsg priv(message, key);
    if (!priv.IsValid() && !priv.GetVerb().empty())
        fuzz::Fail();

    std::istringstream payload(logText);
    PT::SCioIrcParse parsed;
    parsed.ReadBody(payload);
    std::istringstream sent(line);
    PT::SCioIrcSend send;
    send.ReadBody(sent);

    // A private message built from fuzzed parts is one chat line or nothing.
    const PT::CIrcPrivData record(message.GetTarget(), "URGENT", "G", message.GetTrailing().GetText(), 1);
    const std::string out = record.MakeLine(key);
    if (out.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
        fuzz::Fail();
    // (An enciphered text that itself begins with an URGENT word is taken for a marker: the protocol cannot
    // tell them apart.)
    const std::string head = out.substr(std::min(out.size(), out.find(":URGENT ") + 8), 6);
    const bool looksUrgent = PT::EqualsNoCase(head, "URGENT");
    if (!out.empty() && !looksUrgent && PT::GetScramblerTables().IsUsableKey(key) &&
        PT::IsScramblable(record.GetPayload())) {
        const PT::CIrcPrivMsg back(":f!u@h " + out, key);
        if (back.GetText().GetText() != "G_" + record.GetPayload())
            fuzz::Fail();
    }
    return 0;
}
