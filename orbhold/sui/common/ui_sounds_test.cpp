#include <gtest/gtest.h>

#include "orbhold/sui/common/ui_sounds.h"

TEST(UISoundsTest, TableEdgesAndTerrainSounds) {
    EXPECT_EQ(GetSoundFileName(1), "bell.wav");
    EXPECT_EQ(GetSoundFileName(9), "select.wav");
    EXPECT_EQ(GetSoundFileName(40), "War_shatter.wav");
    EXPECT_EQ(GetSoundFileName(41), "");
    EXPECT_EQ(GetSound(0, 0), nullptr);
    EXPECT_EQ(GetSound(41, 0), nullptr);
    struct Case {
        int terrain, sound;
    };
    for (Case c : {Case{0, 0}, Case{1, 10}, Case{2, 14}, Case{3, 11}, Case{4, 0}, Case{5, 13}, Case{6, 11},
                   Case{7, 12}})
        EXPECT_EQ(TerrainSelectSound(c.terrain), c.sound) << c.terrain;
}
