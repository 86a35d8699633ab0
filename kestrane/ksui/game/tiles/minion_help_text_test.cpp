/*
 * Runs the caption builders against a ruler that counts characters, narrowed row by row so that
 * each caption drops to a shorter form at a known width.
 */
#include <gtest/gtest.h>

#include "kestrane/ksui/game/tiles/minion_help_text.h"

TEST(MinionHelpTextTest, LongestFormThatFits) {
    struct Case {
        size_t width;
        const char* hand;
        const char* armor;
        const char* hp;
    };
    // "Armor: 2" has 8 characters and gives way at width 7, where "Hand: 4" still fits. Both hit
    // point forms have 7, so width 6 rejects the slash form and the other is returned unmeasured.
    const Case cases[] = {
        {20, "Hand Dmg: 4", "Armor: 2", "HP: 7/9"},
        {8, "Hand: 4", "Armor: 2", "HP: 7/9"},
        {7, "Hand: 4", "Ar: 2", "HP: 7/9"},
        {6, "H: 4", "Ar: 2", "HP: 7 9"},
        {1, "H: 4", "Ar: 2", "HP: 7 9"}, // nothing fits: the shortest
    };
    for (const Case& c : cases) {
        const TextFits fits = [&](const std::string& text) { return text.size() <= c.width; };
        EXPECT_EQ(FitCaption("H", "and", " Dmg", "4", ": ", fits), c.hand) << c.width;
        EXPECT_EQ(FitCaption("Ar", "mor", "", "2", ": ", fits), c.armor) << c.width;
        EXPECT_EQ(FitHitPointCaption("HP", 7, 9, ": ", fits), c.hp) << c.width;
    }
    EXPECT_EQ(FitCaption("M", "issile", " Dmg", "", ": ", nullptr), ""); // no missile attack
    EXPECT_EQ(LabelCaption("Remaining Turns", "3"), "Remaining Turns: 3");
    EXPECT_EQ(LabelCaption("", "3"), "3");
}
