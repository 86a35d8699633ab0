/*
 * Checks the board, minion, walk and side vocabularies by round trips, by expected values written
 * out again here, and by values outside the ranges. Bad input is expected to end in one of three
 * ways: std::out_of_range, a quiet fallback, or a fallback with a reported internal error.
 * CInternalErrorCounter tells the last two apart, so it is declared before the calls it watches
 * and is often compared once after the good calls and again after the bad ones.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "orbhold/selements/board.h"
#include "orbhold/selements/internal_error_counter.h"
#include "orbhold/selements/minions.h"
#include "orbhold/selements/sides.h"
#include "orbhold/selements/walk.h"

namespace {

TEST(Minions, NamesAndCodes) {
    // Name and kind must map back to each other for all nine kinds, so two kinds sharing a name
    // would fail here.
    for (int t = 0; t <= 8; ++t)
        EXPECT_EQ(ParseUnitKindName(GetUnitKindName(t)), t);
    EXPECT_EQ(GetUnitKindName(5), "0x05");
    EXPECT_EQ(GetUnitKindName(7), "any");
    EXPECT_EQ(GetUnitKindName(8), "novice");
    // Case matters: "novice" is kind 8, while "Novice" is not recognised and gives 0.
    EXPECT_EQ(ParseUnitKindName("Novice"), 0);
    EXPECT_THROW(GetUnitKindName(9), std::out_of_range);

    // The class sits above twelve low bits: 8 * 4096 = 32768 and 2 * 4096 = 8192. Adding 4095
    // fills only those low bits, so the class still reads back as 8.
    EXPECT_EQ(MakeMinionClassCode(kMinionNovice), 32768);
    EXPECT_EQ(MakeMinionClassCode(kMinionArcher), 8192);
    EXPECT_EQ(GetMinionClass(32768 + 4095), 8);

    // The swap is not its own inverse everywhere: 4 goes to 3, but 3 goes to 0.
    const int swaps[][2] = {{1, 2}, {2, 1}, {0, 3}, {3, 0}, {4, 3}};
    for (const auto& s : swaps)
        EXPECT_EQ(SwapWeaponType(s[0]), s[1]) << s[0];

    // Kind 1 contributes 4096 on top of the house bits 4095, which makes 8191.
    int filter = MakeCreatureFilter(0, 1, 4095);
    EXPECT_EQ(filter, 8191);
    EXPECT_EQ(GetCreatureFilterKind(filter), 1);
    EXPECT_EQ(GetCreatureFilterHouses(filter), 4095);
    EXPECT_EQ(GetCreatureFilterHigh(MakeCreatureFilter(0x3FF, 2, 4)), 0x3FF);
    // Unlike kinds 1 and 2, the novice class is not kept by the filter: its kind reads back as 0.
    EXPECT_EQ(GetCreatureFilterKind(MakeCreatureFilter(0, kMinionNovice, 4)), 0);
    EXPECT_EQ(GetRecruitTileSuffix(2), "worse");
}

// The assertions share one state variable, so their order matters. Untrained advances to earned,
// and only an earned state can be completed. Trained is final: completing it again returns false
// and advancing it changes nothing.
TEST(Minions, TrainingStates) {
    int state = kTrainingUntrained;
    AdvanceTrainingState(state);
    EXPECT_EQ(state, kTrainingEarned);
    EXPECT_TRUE(CompleteTrainingState(state));
    EXPECT_EQ(state, kTrainingTrained);
    EXPECT_FALSE(CompleteTrainingState(state));
    EXPECT_EQ(state, kTrainingTrained);
    AdvanceTrainingState(state);
    EXPECT_EQ(state, kTrainingTrained);
    state = kTrainingUntrained;
    EXPECT_FALSE(CompleteTrainingState(state));
    EXPECT_EQ(state, kTrainingUntrained);
    EXPECT_EQ(TrainingStateFromStored(1), 3);
    EXPECT_EQ(TrainingStateFromStored(0), 1);
}

TEST(Board, MapKinds) {
    EXPECT_EQ(GetMapKindDescription(-1), "");
    EXPECT_EQ(GetMapKindDescription(4), "");
    // rfind with start position 0 can match only at the beginning, which makes this a prefix test.
    EXPECT_EQ(GetMapKindDescription(1).rfind("A time-out realm for unruly players.", 0), 0u);
    EXPECT_NE(GetMapKindDescription(0).find("Has 5 towns."), std::string::npos);
    EXPECT_NE(GetMapKindDescription(2).find("Has 4 to 6 towns."), std::string::npos);
    EXPECT_THROW(GetMapKindDescription(7), std::out_of_range);
    EXPECT_EQ(GetMapKindCardId(-1), 100);
    EXPECT_EQ(GetMapKindCardId(4), 9);
    EXPECT_EQ(GetMapKindCardId(6), 419);
    EXPECT_EQ(GetMapKindName(-1), "noMap");
    EXPECT_EQ(GetMapKindName(6), "Random");

    CInternalErrorCounter errors;
    for (int kind : {2, 3, 5, 6})
        EXPECT_TRUE(MapHasVariableTowns(kind));
    EXPECT_FALSE(MapHasVariableTowns(0));
    EXPECT_FALSE(MapHasVariableTowns(1));
    EXPECT_EQ(errors.Count(), 0);
    // These three return false just as kinds 0 and 1 do, so the error count of 3 is what shows
    // that they were refused.
    EXPECT_FALSE(MapHasVariableTowns(-1));
    EXPECT_FALSE(MapHasVariableTowns(4));
    EXPECT_FALSE(MapHasVariableTowns(7));
    EXPECT_EQ(errors.Count(), 3);
}

TEST(Board, Terrain) {
    std::string letters;
    for (int t = 0; t <= 12; ++t) {
        letters += GetTerrainLetter(t);
        EXPECT_EQ(ParseTerrainLetter(GetTerrainLetter(t)), t);
        EXPECT_EQ(ParseTerrainName(GetTerrainName(t)), t);
    }
    // The round trips above would still pass if two letters changed places in the table; the
    // written-out string pins their order.
    EXPECT_EQ(letters, ".&~^=>*$@!+%,");
    EXPECT_EQ(ParseTerrainName("none"), -1);
    EXPECT_EQ(ParseTerrainName(""), 0);
    EXPECT_EQ(ParseTerrainName("<random>"), 0);
    EXPECT_EQ(ParseTerrainName("plains"), -1);
    EXPECT_EQ(ParseTerrainLetter(','), 12);
    EXPECT_EQ(ParseTerrainLetter('#'), -1);
    EXPECT_EQ(GetTerrainSidebarArt(10), "sidebars\\terrain\\Ice.jpg");
    EXPECT_EQ(GetTerrainSidebarArt(-1), "sidebars\\terrain\\none.jpg");
    EXPECT_THROW(GetTerrainName(13), std::out_of_range);
    EXPECT_EQ(TerrainToSquareFilterBit(kTerrainPlains), 512);
    EXPECT_EQ(TerrainToSquareFilterBit(kTerrainWater), 262144);
    EXPECT_EQ(TerrainToSquareFilterBit(kTerrainWhirlpool), 0);
    EXPECT_EQ(TerrainToSquareFilterBit(kTerrainGlobe), 0);
    EXPECT_EQ(TerrainToSquareFilterBit(-1), 0);
    EXPECT_EQ(TerrainToSquareFilterBit(13), 0);
}

TEST(Board, NeighbourSteps) {
    // Passes only while all thirteen steps differ, because the search returns the first match.
    for (int pos = 0; pos <= 12; ++pos)
        EXPECT_EQ(FindNeighbourStep(GetNeighbourStep(pos)), pos);
    EXPECT_EQ(FindNeighbourStep(CPoint(1, 1)), 12);
    EXPECT_EQ(FindNeighbourStep(CPoint(3, 0)), 0);
    EXPECT_EQ(GetNeighbourStep(6), CPoint(-2, 0));
    EXPECT_EQ(StepQuarter(0), -1);
    EXPECT_EQ(StepQuarter(13), -1);
    // A quarter's steps point to its side: 0 row - 1, 1 column + 1, 2 row + 1, 3 column - 1.
    const int quarters[13] = {-1, 0, 3, 1, 2, 0, 3, 1, 2, 0, 1, 3, 2};
    for (int pos = 1; pos <= 12; ++pos)
        EXPECT_EQ(StepQuarter(pos), quarters[pos]) << pos;
    EXPECT_EQ(NeighbourFlagToStep(0), 0);
    EXPECT_EQ(NeighbourFlagToStep(1 << 20), 1);
    // Bits 21, 22 and 23 stand for positions 2, 3 and 4, and the lowest one wins.
    EXPECT_EQ(NeighbourFlagToStep((1 << 21) | (1 << 22) | (1 << 23)), 2);
    // Bit 31 alone is position 12. The word is negative, so the sign copies brought in by the
    // right shift must not be counted.
    EXPECT_EQ(NeighbourFlagToStep(static_cast<int>(0x80000000u)), 12);
    // Fills bits 0..19, everything below the flag range, and must read as no flag.
    EXPECT_EQ(NeighbourFlagToStep(0xFFFFF), 0);
}

TEST(Board, SizesWordsAndStoredCodes) {
    EXPECT_EQ(CompareSizes(CSize(0, 0), CSize(0, 0)), 2);
    EXPECT_EQ(CompareSizes(CSize(5, 5), CSize(0, 0)), 0);
    EXPECT_EQ(CompareSizes(CSize(5, 5), CSize(5, 3)), 1);
    EXPECT_EQ(GetFacingWord(0), "up");
    EXPECT_EQ(GetFacingWord(1), "down");
    EXPECT_EQ(GetFacingWord(2), "down");
    EXPECT_EQ(GetFacingWord(3), "up");
    EXPECT_EQ(GetFacingWord(4), "");
    EXPECT_EQ(GetFacingWord(-1), "");
    EXPECT_EQ(GetAnimationWord(1), "attack");

    CInternalErrorCounter errors;
    EXPECT_EQ(GetAnimationWord(2), "");
    EXPECT_EQ(errors.Count(), 0);
    // Entry 0 is filler, so that the stored code itself can serve as the index.
    const int facings[5] = {-1, 2, 1, 0, 3};
    for (int code = 1; code <= 4; ++code)
        EXPECT_EQ(FacingFromStoredCode(code), facings[code]);
    EXPECT_EQ(StructureKindFromStored(0), 0);
    EXPECT_EQ(StructureKindFromStored(1), 4);
    EXPECT_EQ(StructureKindFromStored(2), 2);
    EXPECT_EQ(errors.Count(), 0);
    EXPECT_EQ(FacingFromStoredCode(5), -1);
    EXPECT_EQ(StructureKindFromStored(3), 0);
    EXPECT_EQ(errors.Count(), 2);
}

TEST(Walk, CombineOverTheWholeTable) {
    for (int a = 0; a <= 6; ++a) {
        for (int b = 0; b <= 6; ++b) {
            int c = CombineWalk(a, b);
            EXPECT_EQ(c, CombineWalk(b, a)) << a << "," << b;
            EXPECT_NE(c, 0) << a << "," << b;
            // The stronger answer by rank wins; two non-answers give neutral.
            int stronger = WalkRank(a) >= WalkRank(b) ? a : b;
            // The ranks are distinct, so a tie arises only when a equals b. The stronger answer is
            // 0 only for the pair (0, 0), which must turn into neutral.
            EXPECT_EQ(c, stronger == 0 ? kWalkNeutral : stronger) << a << "," << b;
        }
    }
    // The first rows climb the ranking 5, 1, 6, 4, 3, 2. The last three show two zeros giving 5,
    // and 0 yielding to 5 and to 1.
    const int cases[][3] = {{5, 1, 1}, {1, 6, 6}, {6, 4, 4}, {4, 3, 3},
                            {3, 2, 2}, {0, 0, 5}, {0, 5, 5}, {0, 1, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(CombineWalk(c[0], c[1]), c[2]) << c[0] << "," << c[1];

    // The accumulator goes 5, 1, 6 and then stays at 6, because 0 has the lowest rank.
    int acc = kWalkNeutral;
    for (int answer : {5, 1, 6, 0})
        CombineWalkInto(acc, answer);
    EXPECT_EQ(acc, kWalkAllow);
    EXPECT_EQ(CombineWalkInto(acc, kWalkStop), kWalkStop);
}

TEST(Walk, RanksAndKinds) {
    // Checking both directions proves that ranks and answers are a permutation of 0..6.
    for (int v = 0; v <= 6; ++v) {
        EXPECT_EQ(WalkFromRank(WalkRank(v)), v);
        EXPECT_EQ(WalkRank(WalkFromRank(v)), v);
    }
    EXPECT_EQ(WalkRank(2), 6);
    EXPECT_EQ(WalkRank(5), 1);
    const int events[][2] = {{1, 67}, {2, 68}, {4, 69}, {8, 70}, {16, 71}, {32, 72}};
    CInternalErrorCounter errors;
    for (const auto& e : events)
        EXPECT_EQ(WalkKindToEvent(e[0]), e[1]);
    EXPECT_EQ(errors.Count(), 0);
    // 3 joins two kind bits and matches no single kind, so it falls back to 72, the event of kind
    // 32, with a report. WalkRank(7) falls back to 0 in the same way, hence two errors.
    EXPECT_EQ(WalkKindToEvent(3), 72);
    EXPECT_EQ(WalkRank(7), 0);
    EXPECT_EQ(errors.Count(), 2);
}

TEST(Sides, NamesAndOpponents) {
    EXPECT_EQ(GetSideName(0), "Red");
    EXPECT_EQ(GetSideName(2), "Neutral");
    EXPECT_THROW(GetSideName(3), std::out_of_range);
    CInternalErrorCounter errors;
    // Taking the opponent twice must lead back to the same side; Neutral passes as its own
    // opponent.
    for (int side = 0; side <= 2; ++side)
        EXPECT_EQ(OpposingWho(OpposingWho(side)), side);
    EXPECT_EQ(OpposingWho(0), 1);
    EXPECT_EQ(OpposingWho(2), 2);
    EXPECT_EQ(errors.Count(), 0);
    EXPECT_EQ(OpposingWho(3), 3);
    EXPECT_EQ(errors.Count(), 1);

    // Here -1 is a real part with a name; kChecksumPartNone is another value, and it has none.
    EXPECT_EQ(GetChecksumPartName(-1), "Terse");
    EXPECT_EQ(GetChecksumPartName(6), "Minion spells");
    EXPECT_THROW(GetChecksumPartName(kChecksumPartNone), std::out_of_range);
    EXPECT_THROW(GetChecksumPartName(-2), std::out_of_range);
    EXPECT_EQ(GetMoveOutcomeName(0), "empty");
    EXPECT_EQ(GetMoveOutcomeName(8), "leaped and slid");
    EXPECT_THROW(GetMoveOutcomeName(9), std::out_of_range);
}

} // namespace
