// The game options: developer switches that change the rules (spells without cost, a fixed terrain seed, a
// board without structures or without terrain). Each client collects its own as bits; both put them into
// the challenge, and a game honours an option only when both players have it, so that the two clients
// never play by different rules. When the two sets differ, both players are warned.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pombrel/ptdata/config_switches.h"

class IChatDisplay;

// StaticCosts, TerrainSeed, NoStructures, NoTerrain, in that order.
const std::vector<SConfigSwitch>& GetGameOptions();

// Whether this client has the option: its switch is absent (no), set on a trusted machine (yes), or set
// elsewhere (yes only in a lobby realm with flag 2 or 8).
bool IsOptionSwitchOn(const SConfigSwitch& option);
// The flags of the lobby realm the player last entered; none before the lobby was set up.
void SetLastRealmFlagsSource(std::function<std::optional<uint32_t>()> source);
// This client's option bits: the game options it has and the shared libraries' own (which go to the local
// option manager too).
uint32_t GetOptionBits();
// Whether every bit is in force in the current game (both players have it).
bool IsNinjaOptionSet(uint32_t bits, const PT::INinjaManager* options = nullptr);

// A side of the comparison: its player's name and option bits.
using SOptionSide = std::pair<std::string, uint32_t>;
// "<name>'s powers:" (for a named side), then one "  Config/<switch> = <value>" line per option it has.
void DescribeOptions(std::vector<std::string>& lines, const SOptionSide& side);
// Warns in the chat display and in a box when either side has options the other lacks (the bits given are
// the ones only that side has). Answers the warning, empty when there is none.
std::string ShowNinjaDiff(IChatDisplay* chat, const SOptionSide& local, const SOptionSide& remote);
