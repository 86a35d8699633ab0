/*
 * Gives the names of sides, checksum parts and move outcomes, and the opponent of a side. The name
 * lookups are checked reads that throw for a number outside the table; only OpposingWho reports a
 * bad value and carries on.
 */
#include "orbhold/selements/sides.h"

#include <string>
#include <vector>

#include "orbhold/selements/internal_error.h"
#include "orbhold/selements/vocab_tables.h"

namespace {

const std::vector<std::string>& SideNames() {
    static const std::vector<std::string> table = {"Red", "Blue", "Neutral"};
    return table;
}
// Indexed by part + 1.
const std::vector<std::string>& ChecksumPartNames() {
    static const std::vector<std::string> table = {"Terse",      "Rindex", "Terrain",   "Square spells",
                                                   "Structures", "Groups", "Minion HP", "Minion spells"};
    return table;
}
const std::vector<std::string>& MoveOutcomeNames() {
    static const std::vector<std::string> table = {"empty",   "alone",     "joined",
                                                   "leaped",  "removed",   "pending",
                                                   "bounced", "slid away", "leaped and slid"};
    return table;
}

} // namespace

const std::string& GetSideName(int side) {
    return vocab::At(SideNames(), side);
}

int OpposingWho(int side) {
    switch (side) {
    case kSideRed:
        return kSideBlue;
    case kSideBlue:
        return kSideRed;
    case kSideNeutral:
        // Neutral has no opponent and answers itself, without a report.
        return kSideNeutral;
    default:
        ReportInternalError("enumwho", "bad side " + std::to_string(side));
        // The bad side comes back as it is: 3 is reported and gives 3.
        return side;
    }
}

const std::string& GetChecksumPartName(int part) {
    // Part -1 reads position 0 and part 6 position 7. Part 7, which means no difference, would
    // read past the end and throw, so callers must test for it first.
    return vocab::At(ChecksumPartNames(), static_cast<long long>(part) + 1);
}

const std::string& GetMoveOutcomeName(int outcome) {
    return vocab::At(MoveOutcomeNames(), outcome);
}
