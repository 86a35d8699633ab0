/*
 * Pins the conversions between the lobby's numeric kinds and their letters, names and texts,
 * including which odd inputs fall back to a value and which throw.
 */
#include "pombrel/ptelements/lobby_enums.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace PT {
namespace {

TEST(LobbyEnums, GameKindLettersAndNames) {
    const struct {
        char letter;
        // Letters are case-sensitive, and each unlisted one tried here reads as kind 1: 'u' gives
        // 1 although 'U' gives 0.
        int kind;
    } letters[] = {{'U', 0}, {'N', 1}, {'C', 2}, {'B', 3}, {'T', 4}, {'u', 1}, {' ', 1}, {'X', 1}, {'\0', 1}};
    for (const auto& c : letters)
        EXPECT_EQ(GameKindFromCode(c.letter), c.kind) << int(c.letter);
    for (int kind = 0; kind <= 4; ++kind)
        EXPECT_EQ(GameKindFromCode(GameKindCode(kind)), kind);
    EXPECT_EQ(GameKindCode(3), 'B');
    EXPECT_EQ(GameKindShortName(4), "Trade");
    EXPECT_EQ(GameKindName(4), "Trading");
    EXPECT_EQ(GameKindText(2, 1), "Games with unranked players are unranked.");
    EXPECT_EQ(GameKindText(2, 2), "Ranked game");
    EXPECT_EQ(ConcreteGameKind(3), 1);
    EXPECT_EQ(ConcreteGameKind(4), 4);
    EXPECT_THROW(GameKindCode(5), std::out_of_range);
    EXPECT_THROW(GameKindName(-1), std::out_of_range);
    EXPECT_THROW(GameKindShortName(5), std::out_of_range);
}

TEST(LobbyEnums, MapAndStateKinds) {
    // Unlike a game kind, a map kind of -1 has a name of its own, so the throws begin at -2 and 7.
    EXPECT_EQ(MapKindName(-1), "noMap");
    EXPECT_EQ(MapKindName(6), "Random");
    EXPECT_THROW(MapKindName(7), std::out_of_range);
    EXPECT_THROW(MapKindName(-2), std::out_of_range);
    EXPECT_EQ(MapKindFromName("noMap"), -1);
    // An unknown name and "noMap" both give -1, so the result alone can't tell them apart.
    EXPECT_EQ(MapKindFromName("Atlantis"), -1);
    EXPECT_EQ(MapKindFromName("Veldt"), 0);
    EXPECT_EQ(MapKindFromName("veldt"), -1);
    EXPECT_EQ(MapKindFromName("Arboria"), 5);
    EXPECT_EQ(StateKindName(1), "welcome");
    EXPECT_EQ(StateKindFromName("change"), 2);
    EXPECT_EQ(StateKindFromName("Join"), -1);
    EXPECT_THROW(StateKindName(3), std::out_of_range);
}

} // namespace
} // namespace PT
