/*
 * Compares the card vocabulary with literal expectations (names, code letters, table positions,
 * packed bits and outline edges) and runs its parsers against the getters they invert. Two kinds
 * of bad input are kept apart. An index outside a table throws std::out_of_range, while an unknown
 * letter or layer is counted as an internal error and still yields a value. Tests that watch the
 * second kind create a CInternalErrorCounter before their calls and read its running count between
 * them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "orbhold/selements/internal_error_counter.h"
#include "orbhold/selements/spell_types.h"

namespace {

TEST(SpellTypes, NamesAndLettersRoundTrip) {
    std::string letters;
    for (int t = 0; t <= 5; ++t) {
        letters += GetSpellTypeLetter(t);
        EXPECT_EQ(ParseSpellTypeLetter(GetSpellTypeLetter(t)), t);
        // The name of type 0 is empty and 0 is also the answer for no match, so a round trip there
        // could not tell a hit from a miss.
        if (t != 0) {
            EXPECT_EQ(ParseSpellTypeName(GetSpellTypeName(t)), t);
        }
    }
    EXPECT_EQ(letters, "nsmach");
    EXPECT_EQ(GetSpellTypeName(0), "");
    EXPECT_EQ(GetSpellTypeName(2), "Manifestation");
    EXPECT_EQ(ParseSpellTypeName(""), 0);
    EXPECT_EQ(ParseSpellTypeName("hero"), 0);
    EXPECT_THROW(GetSpellTypeName(6), std::out_of_range);
    EXPECT_THROW(GetSpellTypeLetter(-1), std::out_of_range);
}

TEST(SpellTypes, BadLetterReportsAndGivesZero) {
    CInternalErrorCounter errors;
    EXPECT_EQ(ParseSpellTypeLetter('h'), 5);
    EXPECT_EQ(errors.Count(), 0);
    EXPECT_EQ(ParseSpellTypeLetter('H'), 0);
    EXPECT_EQ(errors.Count(), 1);
    // 0x100 + 's' is 0x173; its low byte 0x73 is 's' again.
    EXPECT_EQ(ParseSpellTypeLetter(0x100 + 's'), 1); // only the low 8 bits count

    // The quiet test that readers of outside input use first.
    EXPECT_TRUE(IsSpellTypeLetter('h'));
    EXPECT_FALSE(IsSpellTypeLetter('H'));
    EXPECT_TRUE(IsTargetTypeLetter('M'));
    EXPECT_FALSE(IsTargetTypeLetter('x'));
    EXPECT_FALSE(IsSpellTypeLetter('\0'));
    // Still the one report from parsing 'H' above: the Is... tests answer false without reporting.
    EXPECT_EQ(errors.Count(), 1);
}

TEST(TargetTypes, TablesByPosition) {
    std::string letters;
    for (int pos = 0; pos < kTargetTypeCount; ++pos) {
        EnumTargetType type = GetTargetTypeByIndex(pos);
        letters += GetTargetTypeLetter(type);
        // Position and value differ: position 3 holds flag 4, and positions 9 and 10 hold the
        // combined values 3 and 12.
        EXPECT_EQ(TargetTypeToIndex(type), pos);
        EXPECT_EQ(ParseTargetTypeLetter(GetTargetTypeLetter(type)), type);
        EXPECT_EQ(GetTargetTypeName(type), GetTargetTypeNameByIndex(pos));
        if (pos != 0) {
            EXPECT_EQ(ParseTargetTypeName(GetTargetTypeName(type)), type);
        }
    }
    EXPECT_EQ(letters, "nroROqtsgmM");
    EXPECT_THROW(GetTargetTypeByIndex(11), std::out_of_range);
}

TEST(TargetTypes, CombinationsAndCase) {
    CInternalErrorCounter errors;
    // 5 is 1 | 4 without an entry of its own, so its lowest set bit decides: position 1.
    EXPECT_EQ(TargetTypeToIndex(5), 1);
    EXPECT_EQ(GetTargetTypeName(5), "Recruit");
    EXPECT_EQ(GetTargetTypeLetter(5), 'r');
    EXPECT_EQ(GetTargetTypeName(0), "");
    EXPECT_EQ(GetTargetTypeLetter(0), 'n');
    EXPECT_EQ(GetTargetTypeName(3), "Minion");
    EXPECT_EQ(GetTargetTypeName(12), "Group");
    EXPECT_EQ(ParseTargetTypeName("Group"), 12);
    EXPECT_EQ(ParseTargetTypeName("group"), 0);
    EXPECT_EQ(FindTargetTypeName("Recruit Group"), 3);
    EXPECT_EQ(ParseTargetTypeLetter('R'), 4);
    EXPECT_EQ(ParseTargetTypeLetter('r'), 1);
    EXPECT_EQ(ParseTargetTypeLetter('M'), 12);
    EXPECT_EQ(errors.Count(), 0);
    EXPECT_EQ(ParseTargetTypeLetter('x'), 0);
    EXPECT_EQ(errors.Count(), 1);
    // Only the eleventh bit of 1024 is set, so the index is 11, one past the last position; the
    // index comes back as it is and the table reads below throw.
    EXPECT_EQ(TargetTypeToIndex(1024), 11);
    EXPECT_THROW(GetTargetTypeName(1024), std::out_of_range);
    EXPECT_THROW(GetTargetTypeLetter(1024), std::out_of_range);
}

TEST(SpellTypes, PackCardTypeFilter) {
    EXPECT_EQ(PackCardTypeFilter(0, 0, 0), 0);
    EXPECT_EQ(PackCardTypeFilter(3, 1, 4095), (3 << 16) | (1 << 12) | 4095);
    int packed = PackCardTypeFilter(0x3FF, 5, 0x800);
    EXPECT_EQ((packed >> 16) & 0x3FF, 0x3FF);
    EXPECT_EQ((packed >> 12) & 7, 5);
    EXPECT_EQ(packed & 0xFFF, 0x800);
}

TEST(SpellEvents, Names) {
    EXPECT_EQ(GetSpellEventName(0), "");
    EXPECT_EQ(GetSpellEventName(1), "ON_COMMENCE_PHASE");
    EXPECT_EQ(GetSpellEventName(17), "ON_PLAN_EXIT");
    // Entries 67 to 72 must stay in step with the numbers WalkKindToEvent returns in walk.cpp.
    EXPECT_EQ(GetSpellEventName(67), "ALTER_DESERTWALK");
    EXPECT_EQ(GetSpellEventName(72), "ALTER_FLYING");
    EXPECT_EQ(GetSpellEventName(86), "ALTER_LABEL_STRING");
    EXPECT_THROW(GetSpellEventName(kSpellEventCount), std::out_of_range);
    // Starts at 1 because entry 0 is empty and has no prefix; the inner loop compares each name
    // with all earlier ones, so a duplicate fails.
    for (int n = 1; n < kSpellEventCount; ++n) {
        const std::string& name = GetSpellEventName(n);
        EXPECT_TRUE(name.rfind("ON_", 0) == 0 || name.rfind("ALTER_", 0) == 0) << n;
        for (int m = 1; m < n; ++m)
            EXPECT_NE(name, GetSpellEventName(m));
    }
}

TEST(SelectionOutline, RingAndLayers) {
    // Corners join two edges, as 6 = 2 | 4 at position 0; positions i and 7 - i lie opposite each
    // other, as 6 and 24.
    const int expected[8] = {6, 4, 2, 20, 10, 16, 8, 24};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(GetRingEdgeMask(i), expected[i]);
    EXPECT_THROW(GetRingEdgeMask(8), std::out_of_range);
    CInternalErrorCounter errors;
    EXPECT_EQ(ShiftToSelectionLayer(24, 0), 24);
    EXPECT_EQ(ShiftToSelectionLayer(24, 1), 384);
    EXPECT_EQ(ShiftToSelectionLayer(24, 2), 6144);
    EXPECT_EQ(errors.Count(), 0);
    // An unknown layer leaves the bits unshifted.
    EXPECT_EQ(ShiftToSelectionLayer(24, 3), 24);
    EXPECT_EQ(errors.Count(), 1);
}

} // namespace
