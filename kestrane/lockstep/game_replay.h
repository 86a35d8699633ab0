// A lockstep game recorded on the red side (the order messages both players sent, in the order sent, and
// the red client's digest after every turn) and its replay into a fresh kernel set up alike. The replaying
// kernel takes replayed orders: its own side's training, potents (paid as the player paid them) and moves
// are given again from their packets and handed in; the opponent's orders arrive as they did. Each turn
// must end in the recorded digest.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pombrel/pttext/stringlist.h"

class CLockstepGame;
class CMageDlg;

struct SGameRecording {
    uint32_t seed = 0;
    int groups = 8;
    // The cards both decks are made of (empty: the drivers' default repertoire), and what a test changes on
    // both boards before the first orders (none: the game as dealt). The replay's game is made alike.
    std::vector<int> deck;
    std::function<void(CLockstepGame&)> setUp;
    struct SOrders {
        YDStringList message;
        bool fromRed = false;
        int turn = 0;
    };
    std::vector<SOrders> orders;
    std::vector<uint64_t> redDigests; // after turn 1, 2, ...
    // Red's own deck and hand after each turn, and the hand slots its cards left from in each turn (cast,
    // in the order cast; discarded, -1 none).
    std::vector<uint64_t> redCards;
    std::vector<std::vector<int>> redCastSlots;
    std::vector<int> redDiscardSlots;
};

// Plays a lockstep game of that many turns (fewer when it ends before) and records it; empty digests when
// it left step.
SGameRecording RecordLockstepGame(uint32_t seed, int turns, int groups = 8);
// The game of the recording's seed, groups and deck, set up as it says.
std::unique_ptr<CLockstepGame> MakeRecordedGame(const SGameRecording& recording);
// Plays that game for that many turns (fewer when it ends before) and records them into the recording; false
// (and empty digests) when it left step.
bool RecordTurns(CLockstepGame& game, int turns, SGameRecording& recording);

class CGameReplay {
public:
    explicit CGameReplay(const SGameRecording& recording);
    ~CGameReplay();
    CGameReplay(const CGameReplay&) = delete;
    CGameReplay& operator=(const CGameReplay&) = delete;

    // Replays the next recorded turn; false when none is left or its orders could not be given again.
    bool ReplayTurn();
    // Turns replayed so far.
    int Turns() const { return m_turns; }
    CMageDlg& Kernel();
    // The game whose red kernel replays.
    CLockstepGame& Game() { return *m_game; }
    uint64_t Digest();
    // The replaying client's own deck and hand.
    uint64_t CardsDigest();
    // How many recorded orders could not be given again (no structure, target, card or group).
    int Misses() const { return m_misses; }

private:
    const SGameRecording& m_recording;
    std::unique_ptr<CLockstepGame> m_game;
    size_t m_next = 0;
    int m_turns = 0;
    int m_misses = 0;
};
