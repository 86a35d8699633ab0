/*
 * Exercises CFixedFolder under a temporary root with short timeouts. One test follows a folder
 * through stale contents, a rival claim and release; the other tries names that must be refused.
 * Rival claims can sit in one process because a flock lock belongs to the open file description,
 * not to the process.
 */
#include "tools/golden/fixed_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/file_testing.h"

namespace {

namespace fs = std::filesystem;

TEST(FixedFolderTest, AFolderIsFoundEmptyAndOneRunHoldsItAtATime) {
    const orbtest::TempDir temp;
    const std::string root = temp.Path() + "/shots";
    fs::create_directories(root + "/Decks/old");
    std::ofstream(root + "/Decks/stale.dck") << "1:1\r\n";
    {
        shots::CFixedFolder first("Decks", 1000, root);
        ASSERT_TRUE(first.Ok()) << first.Error();
        EXPECT_EQ(first.Path(), root + "/Decks");
        EXPECT_TRUE(fs::is_directory(first.Path()));
        EXPECT_TRUE(fs::is_empty(first.Path())) << "what an earlier run left is gone";
        std::ofstream(first.Path() + "/mine.dck") << "2:2\r\n";

        // The lock is still held by first, so this one polls for its 200 ms and gives up before it
        // reaches the delete.
        shots::CFixedFolder second("Decks", 200, root);
        EXPECT_FALSE(second.Ok());
        EXPECT_NE(second.Error().find("another run holds " + root + "/Decks.lock"), std::string::npos)
            << second.Error();
        EXPECT_TRUE(fs::exists(first.Path() + "/mine.dck")) << "a run that waits in vain touches nothing";

        shots::CFixedFolder other("Logs", 200, root);
        EXPECT_TRUE(other.Ok()) << "each folder has a lock of its own: " << other.Error();
    }
    // The end of the block released the lock, so this claim goes through and clears mine.dck.
    shots::CFixedFolder again("Decks", 1000, root);
    ASSERT_TRUE(again.Ok()) << again.Error();
    EXPECT_TRUE(fs::is_empty(again.Path()));
}

TEST(FixedFolderTest, ANameThatLeavesTheRootIsRefused) {
    const orbtest::TempDir temp;
    for (const std::string name : {"", ".", "..", "a/b", "../Decks"}) {
        shots::CFixedFolder folder(name, 100, temp.Path());
        EXPECT_FALSE(folder.Ok()) << name;
        EXPECT_NE(folder.Error().find("no folder name"), std::string::npos) << folder.Error();
    }
    // Even a lock file would show here; the name is checked before anything is created.
    EXPECT_TRUE(fs::is_empty(temp.Path()));
}

} // namespace
