/*
 * Checks the refused open flags, the create and release states, the save and restore of the heap
 * flag, and the error text.
 */
#include "sdkx/stand_ins.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/core/file_testing.h"

namespace {

TEST(SafeMmioOpen, RefusesFlagsThatWriteIntoTheName) {
    orbtest::TempDir dir;
    std::string path = dir / "a.wav";
    std::ofstream(path) << "RIFF";
    // The file exists, so null here comes from the flags and not from a failed open.
    for (uint32_t bad : {MMIO_PARSE, MMIO_EXIST, MMIO_GETTEMP})
        EXPECT_EQ(SafeMmioOpen(path, bad), nullptr) << bad;
    std::FILE* f = SafeMmioOpen(path, MMIO_READ);
    ASSERT_NE(f, nullptr);
    char buf[4] = {};
    EXPECT_EQ(std::fread(buf, 1, 4, f), 4u);
    std::fclose(f);
    EXPECT_EQ(SafeMmioOpen(dir / "missing.wav", MMIO_READ), nullptr);
}

// The state is program-wide: the test expects it untouched at the start and leaves it cleared.
TEST(NoCounterpartStandIns, TaskbarAndHeapSwitchKeepTheirState) {
    EXPECT_EQ(GetTaskbarList(), nullptr);
    EXPECT_EQ(CreateTaskbarList(), 0);
    EXPECT_NE(GetTaskbarList(), nullptr);
    ReleaseTaskbarList();
    EXPECT_EQ(GetTaskbarList(), nullptr);

    SetHeapCheckAlways(true);
    EXPECT_TRUE(IsHeapCheckAlways());
    SetHeapCheckAlways(false); // was off before the "on": off again
    EXPECT_FALSE(IsHeapCheckAlways());
    SetHeapCheckAlways(true);
    SetHeapCheckAlways(true); // saves "on"
    // The second "on" saved 1, so this "off" restores "on" and resets the saved value to 0, which
    // the next "off" restores.
    SetHeapCheckAlways(false);
    EXPECT_TRUE(IsHeapCheckAlways());
    SetHeapCheckAlways(false);
    EXPECT_FALSE(IsHeapCheckAlways());
}

TEST(ComErrorText, NamesTheCode) {
    EXPECT_EQ(ComErrorText(static_cast<int32_t>(0x80004005u)), "Error 0x80004005");
}

} // namespace
