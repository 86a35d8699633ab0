#include "pombrel/ptdata/registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/settings.h"
#include "pombrel/ptdata/data_testing.h"

namespace {

using orbtest::DataEnv;
using orbtest::LogCapture;

TEST(OptionTexts, TableAndRefusal) {
    const struct {
        int value;
        const char* text;
    } table[] = {{-1, ""}, {0, "off"}, {1, "on"}, {2, "once"}};
    for (const auto& row : table) {
        EXPECT_EQ(GetOptionText(row.value), row.text);
        EXPECT_EQ(GetOptionValue(row.text), row.value);
    }
    for (const char* other : {"ON", "yes", "1", " on"})
        EXPECT_EQ(GetOptionValue(other), -2) << other;
}

class RegistryTest : public ::testing::Test {
protected:
    DataEnv env;
    LogCapture log;
    const std::string section = "Debug";
    std::string Sec() const { return section; }
};

TEST_F(RegistryTest, KeyPathFromProductAndSection) {
    SRegistry root(std::string(), std::string(), SRegistry::kNoOpen);
    EXPECT_EQ(root.GetKeyPath(), "SOFTWARE\\Orbhold\\Orbhold");
    SRegistry debug(std::string(), "Debug", SRegistry::kNoOpen);
    EXPECT_EQ(debug.GetKeyPath(), "SOFTWARE\\Orbhold\\Orbhold\\Debug");
    SRegistry other("SOFTWARE\\Else", "X", SRegistry::kNoOpen);
    EXPECT_EQ(other.GetKeyPath(), "SOFTWARE\\Else\\X");
}

TEST_F(RegistryTest, MissingKeyAndValueGiveDefaultsSilently) {
    SRegistry never(std::string(), "Never", SRegistry::kNoOpen);
    EXPECT_EQ(never.Query("LogLevel", 5), 5);
    EXPECT_EQ(never.GetLastError(), SRegistry::kFileNotFound);
    EXPECT_EQ(never.QueryString("Name", "dflt"), "dflt");
    // A write to a key that was never created fails; mode 1 creates it first.
    EXPECT_FALSE(never.SetDword("X", 1));
    SRegistry created(std::string(), "Never", SRegistry::kCreate);
    EXPECT_EQ(created.GetDisposition(), SRegistry::kCreatedNewKey);
    EXPECT_TRUE(created.SetDword("X", 1));
    EXPECT_EQ(created.Query("X", 0), 1);
    EXPECT_EQ(created.QueryString("Missing", "d"), "d");
    EXPECT_EQ(log.Text().find("SKeyExSentry_"), std::string::npos);
}

TEST_F(RegistryTest, TypesAsTheRegistryHadThem) {
    SRegistry reg(std::string(), section, SRegistry::kCreate);
    ASSERT_TRUE(reg.SetString("Short", "on"));   // 3 bytes: read fits, wrong type
    ASSERT_TRUE(reg.SetString("Long", "hello")); // 6 bytes: read does not fit
    ASSERT_TRUE(reg.SetString("Empty", ""));
    ASSERT_TRUE(reg.SetDword("Number", 0x00434241)); // "ABC\0"
    ASSERT_TRUE(reg.SetDword("Minus", -1));

    EXPECT_EQ(reg.Query("Short", 7), 7);
    EXPECT_NE(
        log.Text().find("SRegistry::Query(Short, REG_DWORD): Unexpected type 1, using default value 7."),
        std::string::npos);
    EXPECT_EQ(reg.Query("Long", 8), 8);
    EXPECT_EQ(reg.GetLastError(), SRegistry::kMoreData);
    EXPECT_NE(log.Text().find("~SKeyExSentry_(\"SOFTWARE\\Orbhold\\Orbhold\\Debug\"): "), std::string::npos);
    EXPECT_EQ(log.Text().find("Query(Long"), std::string::npos);

    EXPECT_EQ(reg.QueryString("Empty", "x"), "");
    // A number is no text: the default, and one level-2 line naming the value and its type.
    EXPECT_EQ(reg.QueryString("Number", "x"), "x");
    EXPECT_NE(
        log.Text().find("SRegistry::QueryString(Number, REG_SZ): Unexpected type 4, using default value x."),
        std::string::npos);
    EXPECT_EQ(reg.Query("Minus", 0), -1);
    EXPECT_EQ(reg.Query("Number", 0), 0x00434241);
}

// A setting of the wrong type reads as the default with one line at the warning level, whichever way it is
// read.
TEST(RegistryWrongType, GivesTheDefaultAndOneLevelTwoLine) {
    DataEnv env;
    LogCapture log(kLogFailure); // only lines of level 2 and below reach the file
    SRegistry reg(std::string(), "Options", SRegistry::kCreate);
    ASSERT_TRUE(reg.SetString("Speed", "on"));
    ASSERT_TRUE(reg.SetDword("Name", 12));
    EXPECT_EQ(reg.Query("Speed", 3), 3);
    EXPECT_EQ(reg.QueryString("Name", "Ann"), "Ann");
    EXPECT_EQ(log.Bodies(),
              (std::vector<std::string>{
                  "SRegistry::Query(Speed, REG_DWORD): Unexpected type 1, using default value 3.",
                  "SRegistry::QueryString(Name, REG_SZ): Unexpected type 4, using default value Ann."}));
}

TEST_F(RegistryTest, EmptyStringReadsEmpty) {
    // Only the terminating zero is stored: the text is empty, never a byte before it.
    ASSERT_EQ(env.Store().CreateKey("Debug"), 0);
    ASSERT_EQ(env.Store().SetValue("Debug", "Zero", plat::SettingValue::String("")), 0);
    SRegistry reg(std::string(), section, SRegistry::kQuery);
    EXPECT_EQ(reg.QueryString("Zero", "dflt"), "");
}

TEST_F(RegistryTest, WriteDefaultIfAbsent) {
    SRegistry reg(std::string(), "Vendor", SRegistry::kCreate);
    EXPECT_FALSE(reg.WriteDefaultIfAbsent("Name", ""));
    EXPECT_TRUE(reg.WriteDefaultIfAbsent("Name", "First"));
    EXPECT_FALSE(reg.WriteDefaultIfAbsent("Name", "Second"));
    EXPECT_EQ(reg.QueryString("Name", ""), "First");
    ASSERT_TRUE(reg.SetString("Title", ""));
    SRegistry filler("Vendor", "Title", "Filled"); // an empty value counts as absent
    EXPECT_EQ(reg.QueryString("Title", ""), "Filled");
}

TEST_F(RegistryTest, OptionsReadAsTexts) {
    EXPECT_FALSE(IsOptionSet("Options", "Sound", 0));
    EXPECT_TRUE(IsOptionsOptionSet("Zooms", 1));
    ASSERT_TRUE(SetOptionsOptionFlag("Sound", true));
    EXPECT_EQ(SRegistry(std::string(), "Options", SRegistry::kQuery).QueryString("Sound", ""), "on");
    EXPECT_TRUE(IsOptionsOptionSet("Sound", 0));
    ASSERT_TRUE(WriteOptionsEnumOption("MessageOfTheDay", 2));
    EXPECT_EQ(ReadOptionsEnumOption("MessageOfTheDay", 0), 2);
    EXPECT_FALSE(IsOptionsOptionSet("MessageOfTheDay", 0)); // "once" is not "on"
    ASSERT_TRUE(SRegistry(std::string(), "Options", SRegistry::kCreate).SetString("Fanfare", "loud"));
    EXPECT_EQ(ReadOptionsEnumOption("Fanfare", 1), -2);
}

TEST_F(RegistryTest, ValueTableGivesDefaults) {
    const struct {
        const char* section;
        const char* name;
        int32_t expected;
    } dwords[] = {{"Debug", "LogLevel", 5},
                  {"debug", "loglevel", 5},
                  {"Debug", "TerrainSeedNum", 1234567},
                  {"Debug", "scenarioID", -1},
                  {"", "Chat:somebody", -1},
                  {"Options", "Zooms", 1},
                  {"Options", "Sound", 0},
                  {"Options", "MessageOfTheDay", 2},
                  {"", "DevServerbeta", 0},
                  {"Debug", "FLActivity_hil", 1}};
    for (const auto& row : dwords)
        EXPECT_EQ(QueryRegistryValue(row.section, row.name), row.expected) << row.section << "/" << row.name;
    EXPECT_EQ(QueryRegistryString("", "FontName"), "Arial");
    EXPECT_EQ(QueryRegistryString("Debug", "TrainerScenario"), "scenario1.map");
    EXPECT_FALSE(QueryRegistryString("Vendor", "Name").empty());
    EXPECT_FALSE(QueryRegistryString("Config", "TrustedDomains").empty());
    EXPECT_EQ(FindRegistryValue("Debug", "NoSuchValue"), nullptr);
    EXPECT_EQ(FindRegistryValue("UserInput", "Password"), nullptr); // never stored

    SRegistry(std::string(), "Debug", SRegistry::kCreate).SetDword("LogLevel", 7);
    EXPECT_EQ(QueryRegistryValue("Debug", "LogLevel"), 7);
}

} // namespace
