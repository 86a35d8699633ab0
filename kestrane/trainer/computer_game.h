// A game against the computer runs through the same game window, agents and messages as a game between two
// clients, but no second client exists: the computer is "NullAI", which never gives orders of its own, and
// what its client would send during the handshake is made here and injected into our own dispatcher.
#pragma once

#include <string>

#include "kestrane/world/magedlg_start.h"

class CGameAgent;
class CMageChatAgent;
class IDeckFileChooser;

inline constexpr char kComputerNick[] = "NullAI";
inline constexpr char kComputerChannel[] = "#ai";

// What a game against the computer needs of the game window.
class IComputerGameWindow {
public:
    virtual ~IComputerGameWindow() = default;
    virtual bool IsLocalRed() = 0;
    virtual CMageChatAgent& ChatAgent() = 0;
    virtual IDeckFileChooser& DeckChooser() = 0;
};

// The house of the deck the player chooses for the computer; 0 when the player cancelled. A deck without a
// house is refused with a box and the choice is asked again.
int ChooseComputerHouse(IComputerGameWindow& window, const std::string& deckFolder);

// The launch's set-up step in place of joining a channel: the computer joins, its init (blue with its seed
// for a red local player, else red) and the server's ready are injected, so the handshake completes within
// this call. False when the player cancelled the deck choice.
bool SetUpComputerGame(IComputerGameWindow& window, const std::string& deckFolder, const std::string& nick,
                       const std::string& channel);

// The computer's orders of the kernel's current turn: none, submitted for it through the game agent as its
// client would send them. False when the turn has the computer's orders already.
bool SubmitComputerOrders(CGameAgent& agent, CMageDlg& kernel, const std::string& nick);

// The computer's agent behind the game start's seam.
class CComputerAgent final : public IComputerAgentSeam {
public:
    CComputerAgent(IComputerGameWindow& window, std::string deckFolder)
        : m_window(window), m_deckFolder(std::move(deckFolder)) {}
    bool SetUpComputerOpponent(const std::string& login, const std::string& opponent,
                               const std::string& channel) override;

private:
    IComputerGameWindow& m_window;
    std::string m_deckFolder;
};
