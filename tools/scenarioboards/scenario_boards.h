// The tutorial's six boards and the closing one, authored as code: the local player is blue, every cell is
// the board's own (the blue player's view), and each board names its scenario spell.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kScenarioBoards = 7;

// The game-state archive of board n (1 to 7): version, the local deck, the board, the neutral, red and blue
// players. Empty for any other n.
std::vector<uint8_t> ScenarioBoardBytes(int n);
// "scenario%d.map" for every board, written into the folder; false (with the reason) when one cannot be.
bool WriteScenarioBoards(const std::string& folder, std::string* error = nullptr);
