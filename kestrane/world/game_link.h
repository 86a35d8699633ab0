// The road of the game messages between the two clients of one game: the chat channel in a real game, an
// in-process relay between two kernels in tests and benchmarks.
#pragma once

#include <string>

class YDStringList;

class IGameLink {
public:
    virtual ~IGameLink() = default;
    // Hands the message to the opponent's client; it arrives there through CMageDlg::ReceiveGameMessage.
    virtual void SendToOpponent(const YDStringList& message) = 0;
    // A result this client found on the board or chose (40 victory, 41 defeat, 42 concession, 43 draw).
    // Where an end-of-game agent runs the game, the result goes to both agents, so that this side's own
    // agent ends the game here too; a bare link hands it to the opponent like any message.
    virtual void SendResult(const YDStringList& message) { SendToOpponent(message); }
    // The two clients can no longer play in step (broken orders, a lasting desync; why names it): true when
    // the link ends the game, with one report to the player. A bare link does not, and the kernel reports
    // each fault itself.
    virtual bool EndOutOfStep(const std::string&) { return false; }
};
