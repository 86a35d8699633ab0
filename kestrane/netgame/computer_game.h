// CComputerGame: a real game against the computer, played through the same agents and messages as a game
// between two clients. No second client exists: the computer's half of the handshake is made here and
// injected, and each time the player's orders go out, the computer's (none) are submitted for it.
#pragma once

#include "kestrane/netgame/network_game.h"
#include "kestrane/trainer/computer_game.h"
#include "kestrane/world/game_link.h"

class CComputerGame final : public IComputerAgentSeam,
                            public IComputerGameWindow,
                            public IGameLink,
                            public CNetworkGame {
public:
    // launch: a launch of kind 4; the computer's deck is chosen from the player's deck folder.
    CComputerGame(INetworkGameHost& host, const MV::SServerPlayData& launch, SRealGameSetUp setUp,
                  IResultView* resultView = nullptr);
    ~CComputerGame() override;

    // How many times the computer's orders were submitted.
    int ComputerTurns() const { return m_computerTurns; }

    // IComputerAgentSeam
    bool SetUpComputerOpponent(const std::string& login, const std::string& opponent,
                               const std::string& channel) override;
    // IComputerGameWindow
    bool IsLocalRed() override { return CNetworkGame::IsLocalRed(); }
    CMageChatAgent& ChatAgent() override { return Chat(); }
    IDeckFileChooser& DeckChooser() override { return CNetworkGame::DeckChooser(); }
    // IGameLink: the turn agent carries the kernel's messages; the player's orders call for the computer's.
    void SendToOpponent(const YDStringList& message) override;
    void SendResult(const YDStringList& message) override;

    plat::LRESULT HandleMessage(plat::MsgId msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

private:
    void OnGameAgent(CGameAgent& agent) override;

    CGameAgent* m_agent = nullptr;
    int m_computerTurns = 0;
};
