// Two kernels, red and blue, playing one game in one process: the same seed and set-up, each side's orders
// from its own seeded driver, messages 20 and 22 carried by the relay, the turn run on the manual event
// loop. After every turn it compares the checksums and the full digests of both sides.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/loop/event_loop.h"

class CTestWorld;
class CGameRelay;
class COrdersDriver;
class CMageDlg;
class CBoardTurnRules;

// The world both sides of a game build alike from the seed: the keeps, the town and the groups, placed by a
// generator of their own so that the game's generator is not touched. A headless client of a game over
// the network builds the same.
void SetUpLockstepWorld(CTestWorld& world, uint32_t seed, int groups);

struct SLockstepTurn {
    int turn = 0;
    std::string redSum, blueSum;
    uint64_t redDigest = 0, blueDigest = 0;
    int casts = 0;
    // Orders given by both drivers this turn, and the battles fought.
    int moves = 0;
    int trainings = 0;
    int battles = 0;
    bool InStep() const { return redSum == blueSum && redDigest == blueDigest; }
};

class CLockstepGame {
public:
    // deck: the card ids both drivers cast from (empty: the drivers' default repertoire).
    explicit CLockstepGame(uint32_t seed, int groups = 8, std::vector<int> deck = {});
    ~CLockstepGame();
    CLockstepGame(const CLockstepGame&) = delete;
    CLockstepGame& operator=(const CLockstepGame&) = delete;

    // Both drivers give their orders, the relay and the loop run until nothing is left; the turn's record.
    const SLockstepTurn& PlayTurn();
    // Plays until the turn count or the first turn out of step; the number of turns in step.
    int Play(int turns);

    CTestWorld& Red() { return *m_red; }
    CTestWorld& Blue() { return *m_blue; }
    CMageDlg& RedKernel();
    CMageDlg& BlueKernel();
    CGameRelay& Relay() { return *m_relay; }
    // The battles both sides fought so far (each side fights every one).
    int Battles() const;
    const std::vector<SLockstepTurn>& Turns() const { return m_turns; }
    // Runs the relay and the loop until both are idle.
    void Settle();
    // The digest texts of both sides, for a report of where they part.
    std::string DigestDifference();

private:
    void SetUp_(CTestWorld& world, uint32_t seed, int groups);
    uint32_t m_seed;
    int m_groups;
    SLockstepTurn Record_(int casts);

    plat::ManualEventLoop m_loop;
    plat::EventLoopScope m_loopScope;
    std::unique_ptr<CBoardTurnRules> m_redRules;
    std::unique_ptr<CBoardTurnRules> m_blueRules;
    std::unique_ptr<CTestWorld> m_red;
    std::unique_ptr<CTestWorld> m_blue;
    std::unique_ptr<CGameRelay> m_relay;
    std::unique_ptr<COrdersDriver> m_redDriver;
    std::unique_ptr<COrdersDriver> m_blueDriver;
    std::vector<SLockstepTurn> m_turns;
};
