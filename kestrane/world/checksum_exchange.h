// The exchange of the turns' checksums with the opponent's client. Each side sends its summary after every
// turn (component -1); when the summaries differ, each side sends the values behind the first differing
// component, then behind the next, until none is left, and the clients are reported out of sync.
//
// The checksum texts carry no turn: the n-th summary of one side is that of the same turn as the n-th of the
// other, and a component text belongs to the summary its side sent last (each side's checksum texts come in
// the order sent, though they may overtake its orders). So the sums of the last few turns and the texts
// waiting for their partner are kept by summary number (and component): a reply that comes after the next
// turn began still meets the text and the sum of its own turn.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "kestrane/world/magedlg_checksum.h"

class YDStringList;

// What the exchange needs of the game around it.
class IChecksumPeer {
public:
    virtual ~IChecksumPeer() = default;
    // A checksum text of this side, for the opponent's client and for this side's own exchange, in the order
    // of the game messages.
    virtual void SendChecksumText(int component, const std::string& text) = 0;
    // A component of a turn differs: the player sees it while the values behind it go out.
    virtual void ShowChecksumError(const std::string& text) = 0;
    virtual void ReportOutOfSync(const std::string& cause) = 0;
    // A turn's comparison is over, agreed or reported.
    virtual void ChecksumDone() = 0;
};

class CChecksumExchange {
public:
    explicit CChecksumExchange(IChecksumPeer& peer) : m_peer(peer) {}
    CChecksumExchange(const CChecksumExchange&) = delete;
    CChecksumExchange& operator=(const CChecksumExchange&) = delete;

    // This side's sum of the turn: kept for the comparison, its summary sent.
    void Send(int turn, std::unique_ptr<SGameSum_> sum);
    // A checksum message of this side or of the opponent's client (turn: the current one, for the log).
    void Take(const YDStringList& message, bool fromOpponent, int turn);
    // Compares the two texts of one component of a turn's checksum, with that turn's own sum; summary: which
    // of this side's summaries the turn's was (1 for the first).
    void Compare(int summary, int component, const std::string& local, const std::string& remote);
    // A sum whose comparison has not finished.
    bool HasGameSum() const { return !m_gameSums.empty(); }
    // Checksum texts still waiting for the other side's text of the same turn and component.
    size_t CountWaiting() const { return m_sumTexts.size(); }

private:
    struct SSumTexts {
        std::string text[2]; // local, remote
        bool have[2] = {false, false};
    };
    struct STurnSum {
        int turn = 0;
        std::unique_ptr<SGameSum_> sum;
    };

    int OldestSummary_() const;
    void DropOld_();
    void Finish_(int summary, bool reported);

    IChecksumPeer& m_peer;
    std::map<int, STurnSum> m_gameSums;
    std::map<std::pair<int, int>, SSumTexts> m_sumTexts;
    int m_sumsMade = 0;
    int m_sumsTaken[2] = {0, 0}; // per side (local, remote), the summaries handled
};
