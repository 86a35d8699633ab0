// The reconnection exchange of a game: messages 990 to 995, their makers, and the agent that handles them,
// drives the game's reconnection observer and resends exactly the pieces the other client missed.
#pragma once

#include <string>

#include "pombrel/ptmessageservice/dispatcher.h"

namespace PT {

// 990: the opponent lost the connection (injected locally); 991: the wait ran out; 995: the game is over.
void InjectOpponentLost(const std::string& name, int seconds);
void InjectWaitExpired();
void InjectGameOver();
// 992: this client is back (to the game channel; then this client waits); 993: resent; 994: done.
void PostReconnected();
void PostResumed();
void PostResumeDone();
// The opponent is back in the game channel and neither connection was renewed (the link between the two
// players' servers came back): nobody sends 992, so each side tells its mark with 993, the other sends
// what followed it, and the wait closes.
void OnOpponentRejoined();

class CReconnAgent : public JDispAgent {
public:
    // Registers its table with the dispatcher, which must outlive it.
    explicit CReconnAgent(IDispatcher& dispatcher);
    ~CReconnAgent() override;
    void InvokeGmsg(DispHandler handler, const YDStringList& message, int side) override;

    void OnLostMsg(const YDStringList& message);
    void OnWaitExpiredMsg(const YDStringList& message);
    void OnBackMsg(const YDStringList& message);
    void OnResumedMsg(const YDStringList& message);
    void OnResumeDoneMsg(const YDStringList& message);
    void OnGameOverMsg(const YDStringList& message);

private:
    IDispatcher& m_dispatcher;
};

} // namespace PT
