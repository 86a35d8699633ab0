/*
 * Checks the paths taken from the running test program and the conditions under which a sound
 * reaches the player.
 */
#include "sdkx/module_paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ModulePaths, InitialisedFromTheRunningProgram) {
    InitModulePaths();
    ASSERT_FALSE(GetModuleDirectory().empty());
    EXPECT_EQ(GetModuleDirectory().back(), '/');
    // The test executable has to be built under this name.
    EXPECT_EQ(GetModuleFileLeaf(), "sdkx_tests");
    EXPECT_EQ(GetModuleStem(), "sdkx_tests");
    EXPECT_EQ(MakeModulePath(R"(\sounds\a.wav)"), MakeModulePath(R"(sounds\a.wav)"));
    EXPECT_EQ(MakeModulePath("sounds/a.wav"), GetModuleDirectory() + "sounds/a.wav");
    EXPECT_EQ(MakeModulePath(""), GetModuleDirectory());
}

TEST(PlaySoundFile, GoesThroughTheInstalledPlayerOnlyForExistingFiles) {
    InitModulePaths();
    std::string played;
    SetSoundFilePlayer([&](const std::string& p) {
        played = p;
        return true;
    });
    // The player would answer true, so false together with an empty played shows it was not
    // called.
    EXPECT_FALSE(PlaySoundFile(R"(no\such.wav)"));
    EXPECT_TRUE(played.empty());
    EXPECT_TRUE(PlaySoundFile(GetModuleFileLeaf())); // any existing file will do for the player
    EXPECT_EQ(played, GetModuleDirectory() + GetModuleFileLeaf());
    // The installed player refers to the local string, so it is removed before that string goes.
    SetSoundFilePlayer({});
    EXPECT_FALSE(PlaySoundFile(GetModuleFileLeaf()));
}

} // namespace
