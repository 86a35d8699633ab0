/*
 * Checks how named settings become permissions: a switch reads as a pair of "set" and "trusted",
 * the second depending on whether this machine matches the trusted domains. The later tests cover
 * the bit masks behind those switches: parsing names into a mask, describing a mask as text lines,
 * and the manager object that answers questions about it. Tests that touch settings build a
 * DataEnv first, so that they write to a temporary store.
 */
#include "pombrel/ptdata/config_switches.h"

#include <gtest/gtest.h>

#include "platform/core/machine.h"
#include "pombrel/ptdata/data_testing.h"

namespace {

using orbtest::DataEnv;

TEST(ConfigSwitches, TrustedHosts) {
    EXPECT_TRUE(IsTrustedHost("build7.dev.example.org", {"other.net", "dev.example.org"}));
    EXPECT_FALSE(IsTrustedHost("build7.DEV.example.org", {"dev.example.org"})); // case matters
    EXPECT_FALSE(IsTrustedHost("anything", {}));
    EXPECT_FALSE(IsTrustedHost("anything", {""}));
}

TEST(ConfigSwitches, SwitchesByMachine) {
    DataEnv env;
    SRegistry config(std::string(), "Config", SRegistry::kCreate);
    EXPECT_EQ(ReadConfigSwitch("NoShuffle"), std::make_pair(false, false));
    config.SetDword("NoShuffle", 0);
    EXPECT_EQ(ReadConfigSwitch("NoShuffle"), std::make_pair(false, false));
    config.SetDword("NoShuffle", 1);
    // The switch is on, yet the second half stays false because the only listed domain doesn't
    // match this host.
    config.SetString("TrustedDomains", "no-such-host.invalid");
    EXPECT_EQ(ReadConfigSwitch("NoShuffle"), std::make_pair(true, false));
    std::string host = plat::HostName();
    if (!host.empty()) {
        config.SetString("TrustedDomains", "x.invalid; " + host);
        EXPECT_EQ(GetTrustedDomains().size(), 2u);
        EXPECT_EQ(ReadConfigSwitch("NoShuffle"), std::make_pair(true, true));
    }
    // Text switches count only in a branch installation.
    config.SetString("CardSets", "+B");
    EXPECT_EQ(ReadConfigText("CardSets"), std::make_pair(false, std::string()));
    EXPECT_EQ(ConfigTextContains("CardSets", "+B", 32), 0u);
}

TEST(ConfigSwitches, ParseNames) {
    // The entry with the empty name is the default, used when there is no text at all: a null
    // pointer gives 1, while "copy;load;nonsense" gives 2 | 4 = 6, the unknown word adding
    // nothing.
    const std::map<std::string, SConfigSwitch> map = {
        {"", {"", "1", 1}}, {"copy", {"copy", "1", 2}}, {"load", {"load", "1", 4}}};
    std::string text = "copy;load;nonsense";
    EXPECT_EQ(ParseSwitchNames(map, ";", &text), 6u);
    text = "load";
    EXPECT_EQ(ParseSwitchNames(map, ";", &text), 4u);
    EXPECT_EQ(ParseSwitchNames(map, ";", nullptr), 1u);
    EXPECT_EQ(ParseSwitchNames({}, ";", nullptr), 0u);
}

TEST(ConfigSwitches, DescribePowers) {
    const SConfigSwitch table[] = {{"StaticCosts", "1", kOptStaticCosts},
                                   {"TerrainSeed", "1", kOptTerrainSeed}};
    std::vector<std::string> lines;
    DescribePowers(lines, {"bob", 0}, std::begin(table), std::end(table));
    EXPECT_TRUE(lines.empty());
    DescribePowers(lines, {"bob", kOptNoTerrain}, std::begin(table), std::end(table));
    EXPECT_EQ(lines, std::vector<std::string>{"bob's powers:"});
    lines.clear();
    DescribePowers(lines, {"", kOptTerrainSeed | 1}, std::begin(table), std::end(table));
    EXPECT_EQ(lines, std::vector<std::string>{"  Config/TerrainSeed = 1"});
}

TEST(ConfigSwitches, OptionManagers) {
    SLocalManager_ local;
    EXPECT_TRUE(local.HasOptions(0));
    local.SetOptions(0x30);
    EXPECT_TRUE(local.HasOptions(0x10));
    // Each requested bit must be present: 0x30 contains 0x10 but lacks the 0x01 in 0x11.
    EXPECT_FALSE(local.HasOptions(0x11));
    EXPECT_EQ(local.GetDifferences(), std::make_pair(0u, 0u));

    EXPECT_EQ(GetNinjaManager(), &GetLocalNinjaManager());
    SetNinjaManager(&local);
    EXPECT_EQ(GetNinjaManager(), &local);
    // The manager is held by address, so it must be put back before the local object goes out of
    // scope.
    SetNinjaManager(nullptr);
    EXPECT_EQ(GetNinjaManager(), &GetLocalNinjaManager());
}

} // namespace
