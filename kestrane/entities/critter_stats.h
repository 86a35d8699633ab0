// A minion's stat block: seven signed 32-bit values. A recruit's house is one bit of the twelve-bit house
// mask; a monster's block has house 0 (its house number is kept by the monster itself).
#pragma once

#include <cstdint>
#include <iosfwd>

struct CritterStats {
    int32_t m_melee = 0;
    int32_t m_missile = 0;
    int32_t m_maxHitPoints = 0;
    int32_t m_armor = 0;
    int32_t m_attacks = 1;
    int32_t m_level = 0;
    int32_t m_house = 0;

    bool operator==(const CritterStats&) const = default;

    // Field by field (melee .. level); the house becomes the other's when that is not 0.
    void Add(const CritterStats& other);
    // Field by field; the house becomes 0 when the other's is not 0.
    void Subtract(const CritterStats& other);
};

// "{melee/missile x attacks armor/max hp/level house}", the house in hexadecimal in three characters:
// "{2/0x1 1/7/1   4}".
std::ostream& operator<<(std::ostream& os, const CritterStats& stats);

// The recruit stat table: the bonus of one recruit type bit (1 swordsman, 2 archer, 4 monster) and the
// base of every recruit (8). For a value with several bits the lowest decides; other values read the
// empty entry.
const CritterStats& GetRecruitStats(int typeBit);
