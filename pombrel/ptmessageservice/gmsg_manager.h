// Game messages on the wire: a message (a typed list of lines) travels as pieces of the verb "G", each a
// header (type, lines left, piece, part, sequence number, acknowledged number) followed by '_'-ended
// lines; a line longer than a piece continues in the next pieces. The manager numbers the in-game pieces a
// client sends, keeps them until the peer acknowledged them, and reassembles received pieces per sender.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "pombrel/ptcommservice/irc_private.h"
#include "pombrel/pttext/stringlist.h"

namespace PT {

struct SGmsgHeader {
    int32_t type = 0;
    int32_t lines = 0;
    int32_t piece = 0;
    int32_t part = 0;
    uint32_t seq = 0;
    uint32_t ack = 0;

    std::string Write() const;
    // Reads a header from the front of the text and drops it from the text. A header may stop after its
    // line count. False for text that is no header at all.
    bool Read(std::string_view& text);
};

// One piece of a message: its text (header and body) and its sequence number.
struct SGmsgPiece {
    std::string text;
    uint32_t seq = 0;
};

class CGmsgManager;

// Cuts a message into pieces of at most `capacity` characters. No pieces when the capacity cannot hold a
// header and one character.
std::vector<SGmsgPiece> Pack(CGmsgManager& manager, const YDStringList& list, int capacity);

// The sequence and acknowledged numbers a list carries (its two header numbers).
inline uint32_t GetSeq(const YDStringList& list) {
    return static_cast<uint32_t>(list.GetFirstHeader());
}
inline uint32_t GetAck(const YDStringList& list) {
    return static_cast<uint32_t>(list.GetSecondHeader());
}

class CGmsgManager {
public:
    // A reassembled message may have at most this many lines and characters; a peer that announces more
    // is refused.
    static constexpr int32_t kMaxLines = 20000;
    static constexpr size_t kMaxChars = 1 << 20;
    // The longest header: six numbers and nine separators.
    static constexpr int kMaxHeaderLength = 6 * 10 + 9;
    // Numbers below a sender's highest one that may still come; older gaps are given up. A piece numbered
    // further ahead than this is no piece an honest sender makes: it is refused.
    static constexpr size_t kMaxMissing = 1024;

    struct SKept {
        CIrcPrivData record;
        uint32_t seq;
    };

    SGmsgPiece MakeHeader(const YDStringList& list, int linesTaken, int piece, int part);
    void Remember(const CIrcPrivData& record, uint32_t seq);
    void OnHeader(const SGmsgHeader& header);
    void DropAcked(uint32_t ack);
    int CopyFrom(uint32_t first, std::vector<CIrcPrivData>& out) const;

    YDStringList& GetList(const std::string& sender);
    YDStringList& FrontList(const std::string& sender);
    int ListCount(const std::string& sender) const;
    YDStringList& Receive(const std::string& sender, std::string_view payload);
    YDStringList& Assemble(const std::string& sender, std::string_view payload, YDStringList& list);
    // False for an in-game piece of the sender whose number came before: after a return the peer sends
    // again what followed our acknowledged number, and what it sent just before it learned of our return
    // may already have reached us. False too, and a fault, for a number further ahead than may still come.
    // Other pieces (and the referee's, numbered 0) are always taken.
    bool Admit(const std::string& sender, std::string_view payload);
    // What was wrong with the last piece refused as broken (assembly or admission), once; empty when none
    // was. A sender's pieces never interleave: a message begun while the sender's last one is unfinished
    // breaks that one.
    std::string TakeFault();
    // Hands the sender's oldest list to the dispatcher; a last list stays queued, emptied, for reuse.
    void Deliver(const std::string& sender, int side);
    // Takes the sender's oldest list out as Deliver does, without handing it on: false, nothing taken, while
    // it is not complete.
    bool TakeComplete(const std::string& sender, YDStringList& out);
    // A piece of a game this client played before it stopped, in the order the pieces went (a game taken
    // up again from its log, after joining its channel): our own in-game pieces are kept for a resend and
    // the numbering goes on after them; the sender's are counted as received, each once, and acknowledge
    // ours. Other pieces change nothing.
    void Restore(const std::string& sender, bool own, const CIrcPrivData& record);
    void Clear();
    void Reset();

    uint32_t GetCounter() const { return m_counter; }
    uint32_t GetMark() const { return m_mark; }
    const std::deque<SKept>& GetHistory() const { return m_history; }

private:
    // The numbers of a sender's in-game pieces received so far.
    struct SReceived {
        uint32_t top = 0;
        std::set<uint32_t> missing;
    };

    void Glitch_(const std::string& what) const;
    // A glitch that breaks the sender's message: logged and kept as the fault.
    void Refuse_(const std::string& what);

    uint32_t m_counter = 0;
    std::deque<SKept> m_history;
    uint32_t m_mark = 0;
    std::map<std::string, std::deque<YDStringList>> m_pending;
    std::map<std::string, SReceived> m_received;
    std::string m_fault;
};

} // namespace PT
