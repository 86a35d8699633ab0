// The '#' command parser of the lobby and of the game's chat: a typed line that begins with '#' is run
// locally when its owner knows the keyword, else relayed to the server's product channel, where the server
// checks it again. Only privileged senders may relay a "#talk" whose text is itself a command.
#pragma once

#include <string>

namespace PT {

// Statistics flags that mark a privileged person.
constexpr int kPrivilegedRights = 2 | 8;

class IParseVarneCommand {
public:
    virtual ~IParseVarneCommand() = default;
    virtual int GetCommandRights() = 0;
    virtual void ShowCommandError(const std::string& text) = 0;
    virtual bool RunLocalCommand(const std::string& keyword, const std::string& argument) = 0;
};

class JParseVarneCommand : public IParseVarneCommand {
public:
    // False for a text that is not a command; true once it was run or relayed (or refused).
    bool ParseCommand(const std::string& text);
};

// Sends the command to "#" + the product name, the argument message-escaped; false with the error text
// when it may not or could not be sent.
bool RelayCommand(const std::string& keyword, const std::string& argument, int rights, std::string& error);

} // namespace PT
