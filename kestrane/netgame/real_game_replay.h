// The log of a real game (one played with the game start's world: a game against another client or the
// computer) replayed turn by turn, as the log viewer's Execute replays it, into a fresh game of the logged
// local side (the log-viewer session's game), to the log's end.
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
    // After each turn: the digest of the local deck and hand.
    std::vector<uint64_t> cardDigests;
    // The result word the viewer read ("Win", "Lose", ...).
    std::string result;
    // Logged orders of the local player that could not be given again; the local player's order records
    // the viewer handed over.
    int misses = 0;
    int orderRecords = 0;
    int badOrders = 0;
};

SRealGameReplay ReplayRealGameLog(const std::string& path);
