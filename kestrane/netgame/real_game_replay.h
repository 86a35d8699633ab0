// The log of a real game (one played with the game start's world: a game against another client or the
// computer) replayed turn by turn through the log viewer into a fresh kernel of the logged local side. The
// kernel is started as a replay launch: the viewer names the players, sets up the logged deck and commences
// with the logged seed, and the board is dealt from the seed and the challenge's map as in the game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SRealGameReplay {
    bool opened = false;
    // The replay's kernel started and commenced (not while another game takes the orders).
    bool started = false;
    uint32_t seed = 0;
    // After each turn replayed to its end: the kernel's checksum text and its state digest.
    std::vector<std::string> sums;
    std::vector<uint64_t> digests;
    // The result word the viewer read ("Win", "Lose", ...).
    std::string result;
    // Logged orders of the local player that could not be given again, and records the replay did not take.
    int misses = 0;
    int unexpected = 0;
    int badOrders = 0;
};

SRealGameReplay ReplayRealGameLog(const std::string& path);
