/*
 * Checks the rule numbers at compile time and runs the powers, the tutorial lookup and the folder
 * sentries against an installation tree built for each test. Start must come first in a fixture
 * test: it stores the "Home" setting and the program folder, registers the extra kinds and then
 * sets the directories up. The program folder passed to it decides between a standard installation
 * (home/bin) and a branch (home/dev/bin).
 */
#include "mirovane/mvdata/game_constants.h"

#include <gtest/gtest.h>

#include "mirovane/mvdata/game_dirs.h"
#include "mirovane/mvdata/message_dictionary.h"
#include "platform/core/files.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptdata/config_switches.h"
#include "pombrel/ptdata/data_testing.h"

namespace {

using orbtest::DataEnv;

TEST(GameConstants, RuleNumbers) {
    static_assert(DefaultHandSize() == 5 && MaxGroupSize() == 8 && MaxBattleRounds() == 10);
    static_assert(CreatureHitCounterPreset() == 5 && MaxTrainees() == 8 && StartingNovices() == 6);
    static_assert(MinDeckSize() == 30 && MaxCopiesPerDeck() == 4);
    ASSERT_EQ(PowerRowsEnd() - PowerRowsBegin(), 1);
    EXPECT_STREQ(PowerRowsBegin()->settingName, "CardSets");
    EXPECT_STREQ(PowerRowsBegin()->token, "+B");
    EXPECT_EQ(PowerRowsBegin()->bit, 32u);
}

class GameFoldersTest : public ::testing::Test {
protected:
    // The order of these members matters: home is built with env, and scope refers to presenter,
    // so each must be declared after what it uses.
    DataEnv env;
    orbtest::LogCapture log;
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope{presenter};
    std::string home = env.MakeTree("home", {"bin", "Cache", "Decks"});

    void Start(const std::string& programFolder) {
        SRegistry(std::string(), std::string(), SRegistry::kCreate).SetString("Home", home);
        SetProgramFolderForTest(programFolder);
        // The rows take the numbers from 9 upwards in this order, so "maps" becomes kind 11 and
        // "Decks" kind 12, as in EnumGDirectory. The first number in a row is the parent kind: 5
        // is "bin", 6 "bitmaps" and 1 the home folder. Moving a row would make FindTrainerScenario
        // search the wrong folder.
        const RDataDirSeed gameKinds[] = {{6, "sidebars\\castles", 1, 0},
                                          {6, "groups\\sprites", 1, 0},
                                          {5, "maps", 1, 0},
                                          {1, "Decks", 2, 1}};
        AddDataKinds(9, gameKinds);
        // A fatal assertion in a helper leaves just the helper, so the test body still runs on
        // after a failure here.
        ASSERT_TRUE(InitGameDirectories(nullptr));
    }
    void SetCardSets(const std::string& text) {
        SRegistry(std::string(), "Config", SRegistry::kCreate).SetString("CardSets", text);
    }
    // Clears the options so that a mask announced in one test does not carry over into the next.
    void TearDown() override { GetLocalNinjaManager().SetOptions(0); }
};

TEST_F(GameFoldersTest, PowersOnlyInABranchInstallation) {
    Start(home + "/bin");
    SetCardSets("x+By");
    EXPECT_EQ(PowerFromSetting("CardSets", "+B", 32), 0u); // standard installation ignores it
    EXPECT_EQ(AnnounceLocalPowers(), kAllCardSetsMask);
    // The mask 63 covers bits 0 to 5, so bit 6 (64) is off, and 40 is turned down by the range
    // check.
    EXPECT_TRUE(IsPowerBitEnabled(5));
    EXPECT_FALSE(IsPowerBitEnabled(6));
    EXPECT_FALSE(IsPowerBitEnabled(40));
}

TEST_F(GameFoldersTest, PowersInABranchInstallation) {
    // The folder between the home and "bin" gives the branch its name, here "dev".
    env.MakeTree("home/dev/bin", {});
    Start(home + "/dev/bin");
    ASSERT_EQ(GetInstallBranch(), "dev");
    SetCardSets("x+By");
    EXPECT_EQ(PowerFromSetting("CardSets", "+B", 32), 32u);
    // The token may stand anywhere in the text, as in "x+By", but its case counts.
    SetCardSets("+b");
    EXPECT_EQ(PowerFromSetting("CardSets", "+B", 32), 0u);

    std::vector<std::string> lines;
    // The listing goes by the mask in the pair and not by the setting, which holds "+b" at this
    // point.
    DescribeLocalPowers(lines, {"bob", 32});
    EXPECT_EQ(lines, (std::vector<std::string>{"bob's powers:", "  Config/CardSets = +B"}));
    lines.clear();
    DescribeLocalPowers(lines, {"bob", 0});
    EXPECT_TRUE(lines.empty());
}

TEST_F(GameFoldersTest, TrainerScenarios) {
    Start(home + "/bin");
    MessageDictionary().Set("CantFindTrainerScenario") = "Error: Can't find the tutorial scenario";
    env.WriteFile(home + "/bin/maps/scenario1.map", "x");
    std::string name;
    // An empty name is turned down before the lookup, so no message box appears.
    EXPECT_FALSE(FindTrainerScenario(name));
    EXPECT_TRUE(presenter.Boxes().empty());
    name = "scenario9.map";
    EXPECT_FALSE(FindTrainerScenario(name));
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "Error: Can't find the tutorial scenario scenario9.map!");
    EXPECT_EQ(name, "scenario9.map");
    name = "scenario1.map";
    EXPECT_TRUE(FindTrainerScenario(name));
    EXPECT_EQ(name, home + "/bin/maps/scenario1.map");
    // The dictionary is shared between tests, so the entry added above is taken out again.
    MessageDictionary().GetEntries().erase("CantFindTrainerScenario");
}

TEST_F(GameFoldersTest, DeckFolderIsRememberedPerPlayer) {
    Start(home + "/bin");
    const std::string start = plat::CurrentDirectory();
    std::string elsewhere = env.MakeTree("elsewhere", {});
    {
        Orbhold::SDeckDirSentry deck("bob");
        EXPECT_EQ(plat::CurrentDirectory(), home + "/Decks/bob"); // first time: made in the decks folder
        // The folder that is current when the sentry ends is the one remembered, so the next
        // sentry for bob opens there, while alice still gets her default.
        ASSERT_TRUE(plat::SetCurrentDirectory(elsewhere));
    }
    EXPECT_EQ(plat::CurrentDirectory(), start);
    {
        Orbhold::SDeckDirSentry deck("bob");
        EXPECT_EQ(plat::CurrentDirectory(), elsewhere);
    }
    {
        Orbhold::SDeckDirSentry deck("alice");
        EXPECT_EQ(plat::CurrentDirectory(), home + "/Decks/alice");
    }
    EXPECT_EQ(plat::CurrentDirectory(), start);
}

TEST_F(GameFoldersTest, UnsafePlayerNameStaysInTheDecksFolder) {
    Start(home + "/bin");
    const std::string start = plat::CurrentDirectory();
    // Joined to the decks folder, "../../escape" would climb out of Decks and home and end at
    // env/escape; the last check makes sure that no such folder was made.
    for (const char* name : {"../../escape", "a/b", "..", ""}) {
        {
            Orbhold::SDeckDirSentry deck(name);
            EXPECT_EQ(plat::CurrentDirectory(), home + "/Decks") << name;
            EXPECT_EQ(deck.GetFolderText(), home + "/Decks");
        }
        EXPECT_EQ(plat::CurrentDirectory(), start);
        // A refused name must leave no value behind in "LastDeck", so the query falls back to its
        // default.
        EXPECT_TRUE(SRegistry(std::string(), "LastDeck", SRegistry::kCreate).QueryString(name, "none") ==
                    "none");
    }
    EXPECT_FALSE(plat::DirectoryExists(env / "escape"));
}

TEST_F(GameFoldersTest, LogFolderSentryAndDeckBuilderPath) {
    Start(home + "/bin");
    {
        Orbhold::SLogDirSentry logs;
        EXPECT_EQ(plat::CurrentDirectory(), home + "/Logs");
    }
    // The tree holds no Forlane file: the path is put together without looking for the program.
    EXPECT_EQ(GetForlaneProgramPath(), home + "/bin/Forlane");
}

} // namespace
