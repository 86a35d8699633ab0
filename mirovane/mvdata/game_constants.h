// Rule numbers shared by several subsystems (both players' programs must use the same values), the card-set
// powers this program offers, and where the game keeps decks, tutorial maps and the folders last used.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pombrel/ptdata/dir_sentry.h"

constexpr int DefaultHandSize() {
    return 5;
}
constexpr int MaxGroupSize() {
    return 8;
}
constexpr int MaxBattleRounds() {
    return 10;
}
constexpr int CreatureHitCounterPreset() {
    return 5;
}
constexpr int MaxTrainees() {
    return 8;
}
constexpr int StartingNovices() {
    return 6;
}
constexpr int MinDeckSize() {
    return 30;
}
constexpr int MaxCopiesPerDeck() {
    return 4;
}

// The OR of every card set's bit (six sets).
constexpr uint32_t kAllCardSetsMask = 63;

// One power a developer installation may add: a "Config" text setting, the token it must contain, the bit.
struct SPowerRow {
    const char* settingName;
    const char* token;
    uint32_t bit;
};
// The power table: "CardSets" "+B" 32 (the Brannock set).
const SPowerRow* PowerRowsBegin();
const SPowerRow* PowerRowsEnd();

// In a developer installation, the bit when the "Config" text setting contains the token; else 0.
uint32_t PowerFromSetting(const std::string& settingName, const std::string& token, uint32_t bit);
// kAllCardSetsMask with the powers of the table, handed to the game-option manager; returns the mask.
uint32_t AnnounceLocalPowers();
// Appends "<player>'s powers:" and "  Config/<setting>" for each power row whose bit is in the mask.
void DescribeLocalPowers(std::vector<std::string>& lines, const std::pair<std::string, uint32_t>& owner);
// Asks the game-option manager whether bit (1 << index) is on.
bool IsPowerBitEnabled(int index);

// The deck builder's program file: the program folder, "Forlane" + this program's name suffix (+ ".exe"
// on systems whose programs carry it).
std::string GetForlaneProgramPath();

// For an empty name false (nothing shown); otherwise the name is looked up among the tutorial boards
// (kind 11, "CantFindTrainerScenario", mode 3) and replaced by the full path; false when missing.
bool FindTrainerScenario(std::string& fileName);

namespace Orbhold {

// While it lives the current directory is the player's remembered deck folder (section "LastDeck", with
// "\<branch>" in a branch installation; default the decks folder, "\", the player's name). A player name
// that is not safe in a path uses the decks folder itself and is not remembered.
class SDeckDirSentry {
public:
    explicit SDeckDirSentry(const std::string& playerName);
    ~SDeckDirSentry();
    SDeckDirSentry(const SDeckDirSentry&) = delete;
    SDeckDirSentry& operator=(const SDeckDirSentry&) = delete;
    const std::string& GetFolderText() const;

private:
    std::unique_ptr<PT::CRegDirSentry> m_sentry; // null for a refused name
    std::unique_ptr<PT::CDirSentry> m_plain;     // keeps the current directory for a refused name
    std::string m_folder;
};

// While it lives the current directory is the remembered log folder ("Debug" "LastLog", default the logs
// folder).
class SLogDirSentry : public PT::CRegDirSentry {
public:
    SLogDirSentry();
};

} // namespace Orbhold
