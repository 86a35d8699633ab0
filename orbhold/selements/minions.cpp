/*
 * Holds the names of minion types and recruit tiles and does the bit arithmetic of class and
 * filter codes. Both codes keep the type from bit 12 up and the house mask below it. The training
 * functions move a state one way, from untrained through earned to trained, and leave a state that
 * does not fit unchanged.
 */
#include "orbhold/selements/minions.h"

#include <cstdint>
#include <string>
#include <vector>

#include "orbhold/selements/vocab_tables.h"

namespace {

const std::vector<std::string>& UnitKindNames() {
    static const std::vector<std::string> table = {"none", "swordsman", "archer", "ziggy", "monster",
                                                   "0x05", "0x06",      "any",    "novice"};
    return table;
}
const std::vector<std::string>& RecruitTileSuffixes() {
    static const std::vector<std::string> table = {"great", "bad", "worse"};
    return table;
}

} // namespace

const std::string& GetUnitKindName(int minionType) {
    return vocab::At(UnitKindNames(), minionType);
}

int ParseUnitKindName(std::string_view text) {
    int pos = vocab::FindExact(UnitKindNames(), text);
    // An unknown name gives the same 0 as "none", without a report.
    return pos < 0 ? 0 : pos;
}

// Shifts go through uint32_t: the top bits fall away instead of overflowing.
EnumClass MakeMinionClassCode(int minionType) {
    return static_cast<EnumClass>(static_cast<uint32_t>(minionType) << 12);
}

int GetMinionClass(EnumClass classCode) {
    // The low twelve bits fall away, so a house mask does not disturb the type: 12293 is (3 << 12)
    // + 5 and gives 3.
    return classCode >> 12;
}

int SwapWeaponType(int minionType) {
    // Swordsman 1 becomes archer 2 and 2 becomes 1; 0 and 3 change places as well.
    return ~minionType & 3;
}

int MakeCreatureFilter(int high, int minionType, int houseMask) {
    // The parts are not masked here, so each must fit its own bits. For 2, 1 and 5 the code is
    // 131072 + 4096 + 5 = 135173.
    uint32_t v = (static_cast<uint32_t>(high) << 16) | (static_cast<uint32_t>(minionType) << 12) |
                 static_cast<uint32_t>(houseMask);
    return static_cast<int>(v);
}

int GetCreatureFilterHigh(int code) {
    // The mask also removes the sign bits that the shift brings in when the code is negative.
    return (code >> 16) & 0x3FF;
}
int GetCreatureFilterKind(int code) {
    return (code >> 12) & 7;
}
int GetCreatureFilterHouses(int code) {
    return code & 0xFFF;
}

void AdvanceTrainingState(int& state) {
    if (state == kTrainingUntrained)
        state = kTrainingEarned;
}

bool CompleteTrainingState(int& state) {
    if (state != kTrainingEarned)
        return false;
    state = kTrainingTrained;
    return true;
}

int TrainingStateFromStored(int flag) {
    return flag != 0 ? kTrainingTrained : kTrainingUntrained;
}

const std::string& GetRecruitTileSuffix(int position) {
    return vocab::At(RecruitTileSuffixes(), position);
}
