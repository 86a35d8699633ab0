// The road of the game messages between the two clients of one game: the chat channel in a real game, an
// in-process relay between two kernels in tests and benchmarks.
#pragma once

class YDStringList;

class IGameLink {
public:
    virtual ~IGameLink() = default;
    // Hands the message to the opponent's client; it arrives there through CMageDlg::ReceiveGameMessage.
    virtual void SendToOpponent(const YDStringList& message) = 0;
};
