/*
 * Checks the sound table, the named sound constants, the logging of requested sounds when no
 * device can be opened, and the order of a release. The table tests need no setup. The logging
 * test makes the audio driver fail on purpose, captures the log and puts a working driver name
 * back at the end. The release test counts calls through a registered function and unregisters it
 * afterwards, since both the driver setting and that function are shared by the whole test
 * program.
 */
#include "orbhold/sui/common/ui_sounds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "mirovane/mvui/resource_caches.h"
#include "orbhold/selements/sounds.h"
#include "pombrel/ptdata/data_testing.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptlog/log_testing.h"

TEST(UISoundsTest, TableEdgesAndTerrainSounds) {
    EXPECT_EQ(GetSoundFileName(1), "bell.wav");
    EXPECT_EQ(GetSoundFileName(9), "select.wav");
    EXPECT_EQ(GetSoundFileName(40), "War_shatter.wav");
    // 41 is kSoundCount, so this is the first number beyond the table.
    EXPECT_EQ(GetSoundFileName(41), "");
    EXPECT_EQ(GetSound(0, 0), nullptr);
    EXPECT_EQ(GetSound(41, 0), nullptr);
    struct Case {
        int terrain, sound;
    };
    // Covers 0 and terrains 1..7; 3 and 6 share a sound, while 0 and 4 have none.
    for (Case c : {Case{0, 0}, Case{1, 10}, Case{2, 14}, Case{3, 11}, Case{4, 0}, Case{5, 13}, Case{6, 11},
                   Case{7, 12}})
        EXPECT_EQ(TerrainSelectSound(c.terrain), c.sound) << c.terrain;
}

// The names the game gives its sounds stand for their files.
TEST(UISoundsTest, EveryNamedSoundPlaysItsFile) {
    struct Case {
        int sound;
        const char* file;
    };
    // The constants and the file table are kept in different places, so a line moved in one of
    // them shows up here as a wrong file.
    const Case cases[] = {
        {kSoundBell, "bell.wav"},
        {kSoundMoveBoink, "move_boink.wav"},
        {kSoundChatTata, "chat_tata.wav"},
        {kSoundChatMonkeyChitter, "chat_monkey_chitter.wav"},
        {kSoundChatMonkeyYeek, "chat_monkey_yeek.wav"},
        {kSoundChatDogBark, "chat_dog_bark.wav"},
        {kSoundChatCatYowl, "chat_cat_yowl.wav"},
        {kSoundFanfare, "fanfare.wav"},
        {kSoundSelect, "select.wav"},
        {kSoundSelectForest, "select_forest.wav"},
        {kSoundSelectMountain, "select_mountain.wav"},
        {kSoundSelectSwamp, "select_swamp.wav"},
        {kSoundSelectVolcano, "select_volcano.wav"},
        {kSoundSelectWater, "select_water.wav"},
        {kSoundHandMiss, "hand_miss.wav"},
        {kSoundHandBounce, "hand_bounce.wav"},
        {kSoundHandHit, "hand_hit.wav"},
        {kSoundArrowMiss, "arrow_miss.wav"},
        {kSoundArrowHit, "arrow_hit.wav"},
        {kSoundAbominationEats, "Abom_eat.wav"},
        {kSoundAbominationSaws, "Abom_saw.wav"},
        {kSoundBanshee, "Banshee.wav"},
        {kSoundBardGreen, "Bard_green.wav"},
        {kSoundBardYellow, "Bard_yellow.wav"},
        {kSoundBardRed, "Bard_red.wav"},
        {kSoundCreateMountain, "create_mountain.wav"},
        {kSoundCreateSwamp, "create_swamp.wav"},
        {kSoundCreateWater, "create_water.wav"},
        {kSoundFlamingHit, "flaming_hit.wav"},
        {kSoundGlassBreak, "glass_break.wav"},
        {kSoundMoveGatemouth, "move_gatemouth.wav"},
        {kSoundMoveSomersault, "move_somersault.wav"},
        {kSoundMusicBagpipes, "music_bagpipes.wav"},
        {kSoundMusicDrumroll, "music_drumroll.wav"},
        {kSoundMusicOrgan, "music_organ.wav"},
        {kSoundHopStriders, "Hop_striders.wav"},
        {kSoundHopFirewyrm, "Hop_firewyrm.wav"},
        {kSoundAbominationImplodes, "Abom_implode.wav"},
        {kSoundMakingMine, "Making_mine.wav"},
        {kSoundWarShatter, "War_shatter.wav"},
    };
    EXPECT_EQ(GetSoundFileName(kSoundNone), "");
    // The sound number is added to the message because a failed comparison would otherwise show
    // just the two file names.
    for (const Case& c : cases)
        EXPECT_EQ(GetSoundFileName(c.sound), c.file) << c.sound;
}

namespace {

// The release hook is a plain function pointer without a context argument, so the count has to be
// a global.
int g_cardReleases = 0;
void CountCardRelease() {
    ++g_cardReleases;
}

// Without a sound device every sound asked for with the option on still leaves its line in the log, and
// nothing else happens; with the option off nothing is asked for.
TEST(UISoundsTest, EverySoundAskedForIsLoggedEvenWithoutADevice) {
    orbtest::DataEnv env;
    orbtest::LogCapture log;
    // SDL takes its audio driver from this variable, and no driver has this name, so opening the
    // device fails on any machine. The last argument overwrites a value already set.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Done after the driver name changes, so that the preload below starts from a reset cache.
    MV::SoundCache().ResetForTest();
    // -1 means the device did not open, as opposed to a count of files that failed.
    EXPECT_EQ(PreloadGameSounds(nullptr), -1);
    struct Case {
        bool soundOn;
        int number;
        const char* line; // nullptr: no line
    };
    // The first two cases differ in the option alone, which ties the missing line to the option.
    // The last shows that number 0 stays silent even with the option on.
    const Case cases[] = {
        {false, 3, nullptr},
        {true, 3, "Sound 3 chat_tata.wav: no sound device"},
        {true, 8, "Sound 8 fanfare.wav: no sound device"},
        {true, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        ASSERT_TRUE(SetOptionsOptionFlag("Sound", c.soundOn));
        // The capture keeps lines from earlier cases, so each case compares against the count just
        // before its own call.
        const size_t before = log.Bodies().size();
        PlayGameSound(c.number);
        const std::vector<std::string> lines = log.Bodies();
        if (!c.line) {
            EXPECT_EQ(lines.size(), before);
            continue;
        }
        // Exactly one new line is required, and stopping here on failure keeps back() from reading
        // an empty list or an older line.
        ASSERT_EQ(lines.size(), before + 1);
        EXPECT_EQ(lines.back(), c.line);
    }
    // Resets the cache again and selects SDL's dummy driver, which needs no hardware, so later
    // tests do not inherit the failing one.
    MV::SoundCache().ResetForTest();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST(UISoundsTest, TheReleaseDropsTheCardSoundsFirst) {
    // The counter is global, so it is cleared here to make the test independent of what ran
    // before.
    g_cardReleases = 0;
    OUI::ReleaseSounds();
    // With no hook set the release skips that step and still finishes.
    EXPECT_EQ(g_cardReleases, 0);
    SetCardSoundRelease(&CountCardRelease);
    OUI::ReleaseSounds();
    OUI::ReleaseSounds();
    // The hook stays registered after a release, so two releases call it twice.
    EXPECT_EQ(g_cardReleases, 2);
    // Unregisters the hook so that releases in later tests do not reach this counter.
    SetCardSoundRelease(nullptr);
}

} // namespace
