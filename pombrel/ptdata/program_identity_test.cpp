#include "pombrel/ptdata/program_identity.h"

#include <gtest/gtest.h>

#include "orb_version.h"

namespace {

TEST(ProgramIdentity, NormalizeAndPack) {
    const struct {
        const char* raw;
        const char* normal;
        uint32_t number;
    } table[] = {
        {"1, 8, 0, 0", "1.80.0", 1800}, {"2.1", "2.1", 21}, {"1.8", "1.8", 18},
        {"1,8,0", "1.80", 180},         {"", "", 0},        {"1, 0, 0, 0", "1.00.0", 1000},
    };
    for (const auto& row : table) {
        EXPECT_EQ(NormalizeVersionText(row.raw), row.normal) << row.raw;
        EXPECT_EQ(VersionTextToNumber(NormalizeVersionText(row.raw)), row.number) << row.raw;
    }
    EXPECT_EQ(VersionTextToNumber("99999999999"), 0u);
}

TEST(ProgramIdentity, TheShownTextJoinsTheNumbers) {
    const std::pair<const char*, const char*> table[] = {{"0, 1, 0, 0", "0.1.0"},
                                                         {"1, 8, 0, 2", "1.8.0.2"},
                                                         {"2, 10, 3, 0", "2.10.3"},
                                                         {"1,8,0", "1.8.0"},
                                                         {"1.0", "1.0"},
                                                         {"", ""}};
    for (auto [raw, shown] : table)
        EXPECT_EQ(VersionShownText(raw), shown) << raw;
}

TEST(ProgramIdentity, NumberToText) {
    const std::pair<uint32_t, const char*> table[] = {{1800, "1.80.0"}, {1810, "1.81.0"}, {150, "1.50.0"},
                                                      {2101, "2.10.1"}, {15, "1.5"},      {7, "7"}};
    for (auto [number, text] : table)
        EXPECT_EQ(VersionNumberToText(number), text) << number;
}

TEST(ProgramIdentity, ProgramSuffix) {
    EXPECT_EQ(ProgramSuffixOf("Orbhold2", "Orbhold"), "2");
    EXPECT_EQ(ProgramSuffixOf("orbholdBeta", "Orbhold"), "Beta");
    EXPECT_EQ(ProgramSuffixOf("Orbhold", "Orbhold"), "");
    EXPECT_EQ(ProgramSuffixOf("fc_tests", "Orbhold"), "");
    EXPECT_EQ(ProgramSuffixOf("Orb", "Orbhold"), "");
}

TEST(ProgramIdentity, LoadsTheProgramsBlock) {
    ResetVersionInfoForTest();
    EXPECT_FALSE(IsVersionInfoLoaded());
    EXPECT_TRUE(GetProductName().empty());
    ASSERT_TRUE(LoadVersionInfo());
    EXPECT_EQ(GetCompanyName(), "Orbhold");
    EXPECT_EQ(GetProductName(), "Orbhold");
    // The project's version, the one the splash screen and --version show.
    EXPECT_EQ(GetVersionText(), ORB_VERSION_TEXT);
    EXPECT_EQ(GetDisplayVersion(), "Orbhold " ORB_VERSION_TEXT);
    // The number the client announces is made of the normalised text.
    const std::string comma = std::to_string(ORB_VERSION_MAJOR) + ", " + std::to_string(ORB_VERSION_MINOR) +
                              ", " + std::to_string(ORB_VERSION_PATCH) + ", 0";
    EXPECT_EQ(GetFileVersion(), NormalizeVersionText(comma));
    EXPECT_EQ(GetFileVersionNumber(), VersionTextToNumber(NormalizeVersionText(comma)));
    EXPECT_EQ(GetUserAgent(), "Orbhold/" + std::to_string(GetFileVersionNumber()));
    EXPECT_EQ(MakeProgramName("Forlane", ".dat"), "Forlane.dat"); // the test program has no suffix
}

} // namespace
