#include "platform/media/sound.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace {

// What the signal does to the process now: its handler, SIG_DFL or SIG_IGN.
void (*HandlerOf(int signal))(int) {
    struct sigaction action = {};
    sigaction(signal, nullptr, &action);
    return action.sa_handler;
}

// Opening the sound device leaves SIGINT and SIGTERM as they were: the program still ends on them (a
// terminal's Ctrl-C, a session that closes, a test that stops the program).
TEST(SoundKit, OpeningTheDeviceLeavesTheTerminationSignalsAsTheyWere) {
    // No sound card is needed: the stand-in device of the checks.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const auto interrupt = HandlerOf(SIGINT);
    const auto terminate = HandlerOf(SIGTERM);
    plat::SoundKit kit;
    if (kit.Initialize(nullptr, plat::DSSCL_NORMAL) != plat::SOUND_OK)
        GTEST_SKIP() << "no sound device here";
    EXPECT_EQ(HandlerOf(SIGINT), interrupt);
    EXPECT_EQ(HandlerOf(SIGTERM), terminate);
}

} // namespace
