// Two kernels, red and blue, playing one game in one process: the same seed and set-up, each side's orders
// from its own seeded driver, messages 20 and 22 carried by the relay, the turn run on the manual event
// loop. After every turn it compares the checksums and the full digests of both sides.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/headless/seeded_world.h"
#include "platform/loop/event_loop.h"

class CCardCollection;
class CTestWorld;
class CGameRelay;
class COrdersDriver;
class CMageDlg;
class CBoardTurnRules;

struct SLockstepTurn {
    int turn = 0;
    std::string redSum, blueSum;
    uint64_t redDigest = 0, blueDigest = 0;
    // Each side's own deck and hand, which only that side knows.
    uint64_t redCards = 0, blueCards = 0;
    int casts = 0;
    // Orders given by both drivers this turn, and the battles fought.
    int moves = 0;
    int trainings = 0;
    int battles = 0;
    // Cards both drivers dropped into the whirlpool.
    int discards = 0;
    // Red's hand slots this turn: of each card cast, in the order cast, and of the discarded card (-1 none).
    std::vector<int> redCastSlots;
    int redDiscardSlot = -1;
    bool InStep() const { return redSum == blueSum && redDigest == blueDigest; }
};

class CLockstepGame {
public:
    // deck: the card ids both sides' decks are made of (empty: the drivers' default repertoire). Each side's
    // deck is dealt in an order of its own driver and the hands fill from it at every turn's start.
    explicit CLockstepGame(uint32_t seed, int groups = 8, std::vector<int> deck = {},
                           SLockstepBoard board = {});
    // Both worlds made, no game begun: each side begins at a commencement of its own (a log's replay
    // begins at the logged one, with the logged seed).
    struct SLater {};
    explicit CLockstepGame(SLater, int groups = 8, std::vector<int> deck = {}, SLockstepBoard board = {});
    ~CLockstepGame();
    CLockstepGame(const CLockstepGame&) = delete;
    CLockstepGame& operator=(const CLockstepGame&) = delete;

    // One side's game begins through its game start with the seed: the board, the groups, and the deck its
    // driver deals from the seed (or the deck seam given); a side begins once.
    void Commence(bool red, uint32_t seed, IDeckDealSeam* deck = nullptr);

    // Both drivers give their orders, the relay and the loop run until nothing is left; the turn's record.
    const SLockstepTurn& PlayTurn();
    // Plays until the turn count, the first turn out of step or the game's end; the number of turns in step.
    int Play(int turns);
    // Both clients exchanged the results of a fallen keep and agree: the game is over.
    bool Over();

    // Each side's deck built from the pool for its house, as the game builds one for a player who chose
    // none; both players take their houses on both sides, the hands start over from the new decks. False
    // when the pool cannot make a deck for one of the houses.
    bool DealBuiltDecks(const CCardCollection& pool, int redHouse, int blueHouse);
    // The drivers lead their groups towards the other player's keep, so that a game comes to its end.
    void SetAttacking(bool on);

    CTestWorld& Red() { return *m_red; }
    CTestWorld& Blue() { return *m_blue; }
    CMageDlg& RedKernel();
    CMageDlg& BlueKernel();
    CGameRelay& Relay() { return *m_relay; }
    COrdersDriver& RedDriver() { return *m_redDriver; }
    COrdersDriver& BlueDriver() { return *m_blueDriver; }
    // The game start each side began through (once it began).
    const CGameStart& RedStart() const { return m_redStart->Start(); }
    const CGameStart& BlueStart() const { return m_blueStart->Start(); }
    // The battles both sides fought so far (each side fights every one).
    int Battles() const;
    const std::vector<SLockstepTurn>& Turns() const { return m_turns; }
    // Runs the relay and the loop until both are idle.
    void Settle();
    // Runs only the loop (the turns posted), leaving the relay's messages on their way; how many ran.
    size_t RunLoop();
    // The digest texts of both sides, for a report of where they part.
    std::string DigestDifference();

private:
    SLockstepTurn Record_(int casts);

    int m_groups;
    std::vector<int> m_deck;
    SLockstepBoard m_board;
    // Each side's seed, which its spell orders' clock reads.
    uint32_t m_seeds[2] = {};

    plat::ManualEventLoop m_loop;
    plat::EventLoopScope m_loopScope;
    std::unique_ptr<CBoardTurnRules> m_redRules;
    std::unique_ptr<CBoardTurnRules> m_blueRules;
    std::unique_ptr<CTestWorld> m_red;
    std::unique_ptr<CTestWorld> m_blue;
    std::unique_ptr<CGameRelay> m_relay;
    std::unique_ptr<COrdersDriver> m_redDriver;
    std::unique_ptr<COrdersDriver> m_blueDriver;
    std::unique_ptr<CSeededGameStart> m_redStart;
    std::unique_ptr<CSeededGameStart> m_blueStart;
    std::vector<SLockstepTurn> m_turns;
};
