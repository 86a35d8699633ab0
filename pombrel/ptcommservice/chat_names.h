// Fixed names of the chat world (the server's speaker name, the killed text, the local sender nick, game
// channel names) and the Message of the Day, collected line by line during registration and shown as often
// as the player's option asks.
#pragma once

#include <string>

#include "pombrel/ptwire/wire_rules.h" // IsGameChannelName, the rule the chat server applies too

namespace PT {

const std::string& GetServerSpeakerName();
const std::string& GetKilledText();
// The nick under which the program hands itself messages it made; the operator pattern matches it.
const std::string& GetLocalSenderNick();

class SMotdText {
public:
    // The trailing text of reply 372 without its first character. A line after a finished message starts
    // a new one.
    void AddLine(const std::string& line);
    // Reply 376: counts the message, shows it when the option says so, and marks it complete.
    void Finish();
    const std::string& GetText() const { return m_text; }
    bool IsComplete() const { return m_complete; }

private:
    std::string m_text;
    bool m_complete = false;
};

// Options\MessageOfTheDay: 0 never, 1 always, 2 the first of the run.
bool ShouldShowMotd();
int GetFinishedMotdCount();
// Tests: no message finished yet.
void ResetMotdCountForTest();

} // namespace PT
