// The red client's log of a lockstep game, as its log file would hold it: the launch record, the
// handshake's game messages, the board's records, and per turn the spell anchor, both players' orders as
// chat lines, the orders record and the checksums; a concession by blue ends it. The two kernels of a
// lockstep game share one process and so one program log, so the lines are written here from the relay's
// traffic with the journal's and the chat journal's own record writers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/lockstep/game_replay.h"
#include "kestrane/lockstep/lockstep_game.h"
#include "kestrane/logviewer/log_viewer.h"
#include "kestrane/services/order_replay.h"
#include "pombrel/ptmessageservice/dispatcher.h"

struct SLockstepLog {
    SGameRecording recording;
    std::string text;
    // Red's checksum text after each turn, as its message 22 carried it.
    std::vector<std::string> redSums;
    std::string redName = "alice";
    std::string blueName = "bob";
    std::string channel = "#gc1";
};

// Plays the game and writes red's log; empty digests when it left step.
SLockstepLog RecordLockstepLog(uint32_t seed, int turns, int groups = 8);

// The client a lockstep log replays into: a fresh kernel of the same game, red's or blue's, begun as the
// lockstep game begins each side, at the logged commencement with the logged seed and the logged deck (an
// empty deck record: the deck its driver deals from the seed). The orders the viewer dispatches reach it as
// its game agent would hand them over (its own given again from their packets, the opponent's as
// received); the checksum text of each turn it reaches is kept (a kernel that takes replayed orders sends
// none). A lockstep log holds no order records of the mouse (the drivers give orders to the kernel
// directly), so a replay call for one counts as a fault; so does any record or order before the
// commencement, a deck after it and a second commencement.
struct SLogReplaySide {
    int groups = 8;
    // False: the logged client played blue, and the replay's kernel is blue.
    bool localRed = true;
};

class CLogReplayClient : public ILogReplayGame, public PT::JDispAgent {
public:
    explicit CLogReplayClient(SLogReplaySide side = {});
    ~CLogReplayClient() override;

    void InvokeGmsg(PT::DispHandler handler, const YDStringList& message, int side) override;
    void OnOrders(const YDStringList& message, int side);

    // --- ILogReplayGame ---
    void SetWaitState(bool) override {}
    void ReturnToLobby() override { ++m_returns; }
    void RunClock(int, const std::string&) override {}
    void ReplayChat(const RKio&) override { ++m_unexpected; }
    int ReplayCast(const RKio&) override { return OrderRecord_(); }
    int ReplayTrainAtKeep(const RKio&) override { return OrderRecord_(); }
    int ReplayTrainAt(const RKio&) override { return OrderRecord_(); }
    int ReplayMove(const RKio&) override { return OrderRecord_(); }
    int ReplayChooseMana(const RKio&) override { return OrderRecord_(); }
    // The players' logged names. Their houses stay the world's: it is the lockstep game's, whose players take
    // none (its log names houses they never took).
    void SetPlayerInfo(int index, const std::string& name, int house) override;
    // Kept for the commencement, whose deck it is.
    void SetupDeckText(int house, const std::string& deckText) override;
    void Commence(uint32_t seed) override;
    // -1 until the commencement.
    int CurrentTurn() override;
    bool Commenced() const { return m_commenced; }

    CMageDlg& Kernel() { return m_localRed ? m_game.RedKernel() : m_game.BlueKernel(); }
    // The game start the replay began through (once it began).
    const CGameStart& Start() const { return m_localRed ? m_game.RedStart() : m_game.BlueStart(); }
    CLockstepGame m_game;
    std::vector<std::string> m_sums;
    std::string m_names[2];
    uint32_t m_seed = 0;
    int m_misses = 0;
    int m_unexpected = 0;
    int m_returns = 0;
    // What the game window does as each turn starts: the log viewer reads on to the logged turn's anchor.
    std::function<bool()> m_onTurnStart;
    // A client's own log holds the local player's order records (casts, moves, trainings, mana choices);
    // with this set each is counted as taken instead of as a fault. The orders still come from the packets.
    bool m_takesOrderRecords = false;
    int m_orderRecords = 0;

protected:
    int Unexpected_() {
        ++m_unexpected;
        return 0;
    }

private:
    bool m_localRed = true;
    bool m_commenced = false;
    int m_deckHouse = 0;
    std::string m_deckText;
    std::unique_ptr<CLoggedDeckDeal> m_loggedDeck;

    int OrderRecord_() {
        if (!m_commenced || !m_takesOrderRecords)
            return Unexpected_();
        ++m_orderRecords;
        return 1;
    }
};

// A replay client whose local player's logged mouse orders the kernel gives again (a client's own log, as the
// log viewer replays it), instead of counting them as faults.
class CMouseReplayClient : public CLogReplayClient {
public:
    explicit CMouseReplayClient(bool localRed = true);
    void ReplayChat(const RKio& record) override {
        if (Commenced())
            m_replay.ReplayChat(record);
        else
            Unexpected_();
    }
    int ReplayCast(const RKio& record) override {
        return Commenced() ? m_replay.ReplayCast(record) : Unexpected_();
    }
    int ReplayTrainAtKeep(const RKio& record) override {
        return Commenced() ? m_replay.ReplayTrainAtKeep(record) : Unexpected_();
    }
    int ReplayTrainAt(const RKio& record) override {
        return Commenced() ? m_replay.ReplayTrainAt(record) : Unexpected_();
    }
    int ReplayMove(const RKio& record) override {
        return Commenced() ? m_replay.ReplayMove(record) : Unexpected_();
    }
    int ReplayChooseMana(const RKio& record) override {
        return Commenced() ? m_replay.ReplayChooseMana(record) : Unexpected_();
    }

private:
    CKernelReplay m_replay;
};
