/*
 * Sums and removes stat blocks field by field, prints them, and looks up a recruit's stats by type
 * bit. The house is not summed: a non-zero one replaces what was there.
 */
#include "kestrane/entities/critter_stats.h"

#include <array>
#include <iomanip>
#include <ostream>

#include "kestrane/spells/_base/game_assert.h"

void CritterStats::Add(const CritterStats& o) {
    m_melee += o.m_melee;
    m_missile += o.m_missile;
    m_maxHitPoints += o.m_maxHitPoints;
    m_armor += o.m_armor;
    m_attacks += o.m_attacks;
    m_level += o.m_level;
    if (o.m_house != 0)
        m_house = o.m_house;
}

void CritterStats::Subtract(const CritterStats& o) {
    m_melee -= o.m_melee;
    m_missile -= o.m_missile;
    m_maxHitPoints -= o.m_maxHitPoints;
    m_armor -= o.m_armor;
    m_attacks -= o.m_attacks;
    m_level -= o.m_level;
    // Clears the house and does not bring back an earlier one: house 3, plus a block with house 5,
    // minus that block, ends at 0.
    if (o.m_house != 0)
        m_house = 0;
}

std::ostream& operator<<(std::ostream& os, const CritterStats& s) {
    os << '{' << s.m_melee << '/' << s.m_missile << 'x' << s.m_attacks << ' ' << s.m_armor << '/'
       << s.m_maxHitPoints << '/' << s.m_level << ' ' << std::hex << std::setw(3) << s.m_house << std::dec
       << '}';
    return os;
}

const CritterStats& GetRecruitStats(int typeBit) {
    //                                                 melee missile hp armor attacks level house
    static const std::array<CritterStats, 5> table = {{{0, 0, 0, 0, 0, 0, 0},
                                                       {2, 0, 0, 1, 0, 0, 0},
                                                       {0, 2, 0, 0, 0, 0, 0},
                                                       {0, 0, 0, 0, 0, 0, 0},
                                                       {0, 0, 7, 0, 1, 1, 0}}};
    int index = 0;
    if (typeBit != 0) {
        // Isolates the lowest set bit, so with several bits the lowest picks the row: 6 gives 2
        // and row 2. A lowest bit above 8, such as 16, gives -1, which is reported and falls back
        // to the all-zero row 0.
        const int lowest = typeBit & -typeBit;
        index = lowest == 1 ? 1 : lowest == 2 ? 2 : lowest == 4 ? 3 : lowest == 8 ? 4 : -1;
    }
    if (!KS_CHECK(index >= 0))
        index = 0;
    return table[static_cast<size_t>(index)];
}
