#include "pombrel/ptdata/dir_sentry.h"

#include <gtest/gtest.h>

#include "platform/core/files.h"
#include "pombrel/ptdata/data_testing.h"

namespace {

using orbtest::DataEnv;

class DirSentryTest : public ::testing::Test {
protected:
    DataEnv env;
    std::string start = env.MakeTree("start", {});
    std::string other = env.MakeTree("other", {});
    void SetUp() override { ASSERT_TRUE(plat::SetCurrentDirectory(start)); }
    std::string Stored() {
        return SRegistry(std::string(), "Debug", SRegistry::kQuery).QueryString("LastLog", "?");
    }
};

TEST_F(DirSentryTest, DirSentryRestoresTheCurrentDirectory) {
    {
        PT::CDirSentry keep;
        ASSERT_TRUE(plat::SetCurrentDirectory(other));
    }
    EXPECT_EQ(plat::CurrentDirectory(), start);
    std::string target = other;
    {
        PT::CDirSentry go(target);
        EXPECT_EQ(plat::CurrentDirectory(), other);
        EXPECT_EQ(target, start); // the former directory is left in the text
    }
    EXPECT_EQ(plat::CurrentDirectory(), start);
}

TEST_F(DirSentryTest, RemembersWhereTheDialogEnded) {
    std::string remembered = env / "logs";
    {
        PT::CRegDirSentry sentry("LastLog", "Debug", remembered);
        EXPECT_EQ(plat::CurrentDirectory(), remembered); // created when missing
        EXPECT_EQ(sentry.GetFolderText(), remembered);
        ASSERT_TRUE(plat::SetCurrentDirectory(other)); // the dialog wanders off
    }
    EXPECT_EQ(plat::CurrentDirectory(), start);
    EXPECT_EQ(Stored(), other);
    {
        PT::CRegDirSentry again("LastLog", "Debug", remembered);
        EXPECT_EQ(plat::CurrentDirectory(), other);
    }
    EXPECT_EQ(plat::CurrentDirectory(), start);
    EXPECT_EQ(Stored(), other); // nothing moved: written back unchanged
}

TEST_F(DirSentryTest, SameFolderChangesNothing) {
    SRegistry(std::string(), "Debug", SRegistry::kCreate).SetString("LastLog", start);
    {
        PT::CRegDirSentry sentry("LastLog", "Debug", other);
        EXPECT_EQ(plat::CurrentDirectory(), start);
    }
    EXPECT_EQ(plat::CurrentDirectory(), start);
    EXPECT_EQ(Stored(), start);
}

} // namespace
