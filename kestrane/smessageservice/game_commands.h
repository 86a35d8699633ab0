// The game's chat commands, typed in the game's chat line: "#add" puts cards on top of one's own deck,
// "#jmd" shows a box read from a text file. A '#' line the game does not know goes on to the server.
#pragma once

#include <iosfwd>
#include <map>
#include <string>

#include "pombrel/ptagent/parse_command.h"
#include "pombrel/ptagent/parse_notice.h"

class CParseGameCommands;

class IParseGameCommands : public virtual PT::ITestHarness {
public:
    virtual int GetChallengeParam() = 0;
    virtual void AddCards(const std::string& prefix, int count) = 0;
    // "#add" stacks a deck: never in a game against another client, and only behind the developer switch.
    virtual bool MayAddCards() = 0;
};

struct SGameCommand {
    std::string name;
    std::string usage;
    std::string help;
    void (*handler)(IParseGameCommands& owner, std::istream& rest, const SGameCommand& entry);
};

class CParseGameCommands : public PT::JBillboard, public PT::JParseVarneCommand {
public:
    explicit CParseGameCommands(IParseGameCommands* owner) : m_owner(owner) {}

    // The table by name.
    static const std::map<std::string, SGameCommand>& Commands();
    void ShowCommands();
    void Show() override { ShowCommands(); }
    int Query() { return m_owner->GetChallengeParam(); }
    void Print(const std::string& text) { m_owner->ithShow(text, std::string()); }
    // False, doing nothing, for a name not in the table.
    bool Parse(const std::string& name, const std::string& rest);

    // JParseVarneCommand
    int GetCommandRights() override { return Query(); }
    void ShowCommandError(const std::string& text) override { Print(text); }
    bool RunLocalCommand(const std::string& keyword, const std::string& argument) override {
        return Parse(keyword, argument);
    }

private:
    IParseGameCommands* m_owner;
};

inline constexpr const char* kPlusNeedsNumber = "'+' must be followed by a positive integer.";
