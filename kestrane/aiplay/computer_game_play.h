// A game against the computer with no network, run as the game window of such a launch runs it: the
// computer "NullAI" joins, its init and the server's ready are handed to our own dispatcher, both sides
// build the world from the blue seed, the local side is played by the seeded orders driver and the
// computer's empty orders are submitted for it every turn. A fallen keep ends the game through the
// end-of-game agent, or, after the turns, the local player concedes. What the client sends or is handed goes
// into the program's log as in any game, so the log of the run is the game's own and replays through the log
// viewer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace MV {
class SServerPlayData;
class SChallengeData;
} // namespace MV

struct SComputerGameRun {
    bool commenced = false;
    uint32_t seed = 0;
    // After each turn played to its end: the local checksum text and the local state digest.
    std::vector<std::string> sums;
    std::vector<uint64_t> digests;
    int badOrders = 0;
    int moves = 0;
    int casts = 0;
    // The end-of-game agent's local result and whether it ended the game.
    int localResult = 0;
    // The keeps held by the other side's group at the end: 1 the local player's, 2 the computer's.
    int keepsLost = 0;
    bool backToLobby = false;
};

// The program's log switched to the session's own file ("AI" in the folder) with the launch descriptor and
// the challenge written to it, as the client's document does when a session starts; false when the file
// cannot be made. The log's threshold is raised to the game records' level.
bool StartComputerGameLog(const std::string& folder, const MV::SServerPlayData& launch,
                          const MV::SChallengeData& challenge);

// Plays the game of the launch descriptor (kind 4): the computer's deck has the house, the world the groups.
// The local player concedes after the turns unless the game ended before; an attacking driver marches on the
// computer's keep, so that the game can end on the board.
SComputerGameRun PlayComputerGame(const MV::SServerPlayData& launch, int computerHouse, int turns, int groups,
                                  bool attacking = false);

struct SComputerGameReplay {
    bool opened = false;
    uint32_t seed = 0;
    std::vector<std::string> sums;
    std::vector<uint64_t> digests;
    // The result word the viewer read ("Win", "Lose", ...).
    std::string result;
    int misses = 0;
    int unexpected = 0;
    // The local player's order records the viewer handed to the game window.
    int orderRecords = 0;
    int badOrders = 0;
};

// Replays a game's log through the log viewer into a fresh client of the logged local side, turn by turn.
SComputerGameReplay ReplayComputerGameLog(const std::string& path, int groups);

// The local player's order records in a log (casts, moves, trainings, mana choices).
int CountOrderRecords(const std::string& path);
