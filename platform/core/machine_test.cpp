/*
 * Checks the machine facts, the program's version block and the debug output. Facts that differ
 * between machines are tested by their form, by asking twice or by comparing two functions with
 * each other. The screen size, the output switch and the log sink belong to the whole process, so
 * the tests that change them save the old value first and put it back at the end.
 */
#include "platform/core/debug.h"
#include "platform/core/machine.h"
#include "platform/core/version.h"

#include "orb_version.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace plat {
namespace {

TEST(MachineTest, OsTextHasThePeerVisibleForm) {
    EXPECT_EQ(OsKindName(1), "Win9x");
    EXPECT_EQ(OsKindName(2), "WinNT");
    EXPECT_EQ(OsKindName(0), "Win??");
    EXPECT_EQ(OsKindName(3), "Win??");
    const std::string text = OsVersionText();
    OsVersion v = GetOsVersion();
    EXPECT_GT(v.major, 0); // the kernel release was read
    EXPECT_EQ(text, "Win?\?-" + std::to_string(v.major) + "." + std::to_string(v.minor));
}

TEST(MachineTest, ScreenSizeIsWhatTheUiLayerSet) {
    CSize saved = GetScreenSize();
    SetScreenSize({1280, 800});
    EXPECT_EQ(GetScreenSize(), CSize(1280, 800));
    SetScreenSize(saved);
}

TEST(MachineTest, FactsAndErrorTexts) {
    EXPECT_EQ(MachineSerial(), MachineSerial());
    EXPECT_FALSE(HostName().empty());
    EXPECT_EQ(SystemErrorText(ENOENT), "No such file or directory");
    EXPECT_EQ(SystemErrorText(0), "");
    // No error has this number; the library's "Unknown error" text has to come back as an empty
    // string.
    EXPECT_EQ(SystemErrorText(987654), "");
    EXPECT_EQ(CurrentDirectory().front(), '/');
    // Holds only while the test program's path contains this name.
    EXPECT_NE(ExecutablePath().find("platform_tests"), std::string::npos);
}

TEST(VersionTest, BlockHoldsTheProgramsIdentity) {
    const VersionBlock& v = ProgramVersion();
    ASSERT_EQ(v.translations.size(), 1u);
    // Written as four hex digits each, the pair gives the table key 040904b0 that is queried
    // below.
    EXPECT_EQ(v.translations[0], std::make_pair(uint16_t(0x0409), uint16_t(0x04b0)));
    EXPECT_EQ(v.Query(kVersionTableKey, "CompanyName"), "Orbhold");
    EXPECT_EQ(v.Query("040904b0", "ProductName"), "Orbhold");
    EXPECT_EQ(v.Query("040704b0", "ProductName"), std::nullopt);
    EXPECT_EQ(v.Query(kVersionTableKey, "NoSuchValue"), std::nullopt);
    for (const char* name :
         {"FileVersion", "ProductVersion", "InternalName", "FileDescription", "PrivateBuild", "SpecialBuild"})
        EXPECT_TRUE(v.Query(kVersionTableKey, name).has_value()) << name;
    // The texts and the numbers say the same version.
    auto text = [](const std::array<uint16_t, 4>& n) {
        // The numbers {1, 2, 3, 0} become "1, 2, 3, 0".
        return std::to_string(n[0]) + ", " + std::to_string(n[1]) + ", " + std::to_string(n[2]) + ", " +
               std::to_string(n[3]);
    };
    EXPECT_EQ(v.Query(kVersionTableKey, "FileVersion"), text(v.fileVersion));
    EXPECT_EQ(v.Query(kVersionTableKey, "ProductVersion"), text(v.productVersion));
    // The project's version (CMakeLists.txt), the one place it is written.
    EXPECT_EQ(v.fileVersion,
              (std::array<uint16_t, 4>{ORB_VERSION_MAJOR, ORB_VERSION_MINOR, ORB_VERSION_PATCH, 0}));
    EXPECT_EQ(v.PackedFileVersion(), (uint64_t(v.fileVersion[0]) << 48) | (uint64_t(v.fileVersion[1]) << 32) |
                                         (uint64_t(v.fileVersion[2]) << 16) | v.fileVersion[3]);
}

TEST(DebugTest, OutputFollowsTheSwitchAndTheSink) {
    const bool saved = IsDebugOutputOn();
    // Without a sink, LogLine writes to stderr, where the capture can see it.
    LogSink previous = SetLogSink({});
    SetDebugOutput(false);
    testing::internal::CaptureStderr();
    DebugOutput("hidden");
    LogLine(2, "hidden line");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    SetDebugOutput(true);
    testing::internal::CaptureStderr();
    DebugOutput("a");
    DebugOutputLine("b", "c");
    LogLine(2, "shown");
    // DebugOutput ends no line, so its "a" runs into the "bc" that DebugOutputLine joins and ends.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "abc\nshown\n");

    std::vector<std::pair<int, std::string>> got;
    SetLogSink([&](int level, const std::string& line) { got.push_back({level, line}); });
    testing::internal::CaptureStderr();
    LogLine(3, "to the sink");
    // The switch is still on, yet a line given to a sink does not also go to stderr.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], std::make_pair(3, std::string("to the sink")));
    // The sink refers to the local list got, so it has to be replaced before the test returns.
    SetLogSink(previous);
    SetDebugOutput(saved);
}

} // namespace
} // namespace plat
