#include "kestrane/netgame/computer_game.h"

#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "kestrane/smessageservice/game_agent.h"
#include "kestrane/world/magedlg.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/ptmessageservice/dispatcher.h"
#include "pombrel/pttext/stringlist.h"

namespace {

constexpr plat::MsgId kComputerOrders = plat::WM_USER + 73;

const SRealGameSetUp* WithComputer(SRealGameSetUp& setUp, IComputerAgentSeam* computer) {
    setUp.computer = computer;
    return &setUp;
}

} // namespace

CComputerGame::CComputerGame(INetworkGameHost& host, const MV::SServerPlayData& launch, SRealGameSetUp setUp,
                             IResultView* resultView)
    : CNetworkGame(host, launch, WithComputer(setUp, this), 1, resultView) {
    // No other client takes part: the developer's "#add" may put cards on the local deck.
    Chat().SetAgainstClient(false);
}

CComputerGame::~CComputerGame() {
    // The turn agent outlives this part of the game: the kernel's messages go to it alone again.
    if (m_agent)
        Kernel().SetGameLink(m_agent);
    // The set-up named the game's channel to the dispatcher without joining it.
    PT::GetDispatcher()->SetChannel(std::string());
}

bool CComputerGame::SetUpComputerOpponent(const std::string& login, const std::string& opponent,
                                          const std::string& channel) {
    // The computer's deck comes from the player's own deck folder.
    return SetUpComputerGame(*this, login, opponent, channel);
}

void CComputerGame::OnGameAgent(CGameAgent& agent) {
    m_agent = &agent;
    Kernel().SetGameLink(this);
}

void CComputerGame::SendToOpponent(const YDStringList& message) {
    if (!m_agent)
        return;
    m_agent->SendToOpponent(message);
    // The computer's orders go in after the player's have been taken, never from inside their sending.
    if (message.GetType() == kMsgGameOrders)
        plat::TheEventLoop().Post(this, kComputerOrders);
}

void CComputerGame::SendResult(const YDStringList& message) {
    if (m_agent)
        m_agent->SendResult(message);
}

plat::LRESULT CComputerGame::HandleMessage(plat::MsgId msg, plat::WPARAM wParam, plat::LPARAM lParam) {
    if (msg != kComputerOrders)
        return CNetworkGame::HandleMessage(msg, wParam, lParam);
    if (!m_agent || IsLeaving() || (Kernel().GetStateFlags() & kKernelLeaving) != 0)
        return 0;
    // Its clock-at-orders message first, as a client sends its own: the computer keeps no clock.
    m_agent->SendClockAtM(0, Launch().m_opponentName);
    if (SubmitComputerOrders(*m_agent, Kernel(), Launch().m_opponentName))
        ++m_computerTurns;
    else
        Log(kLogFailure) << "CCG: the computer's orders of turn " << Kernel().Turn().Number()
                         << " were there already" << std::endl;
    return 0;
}
