#include "kestrane/ksapp/ks_doc.h"

#include <gtest/gtest.h>

#include "pombrel/ptdata/data_testing.h"
#include "pombrel/ptdata/registry.h"
#include "pombrel/ptinfoservice/info_server.h"

namespace {

TEST(KestraneDoc, UserInputIsSavedWithoutThePasswordAndReadBackAfterARestart) {
    orbtest::DataEnv env;
    {
        CKestraneDoc doc;
        doc.SetCredentials("Rowan", "hunter2", "wants a quick game");
        doc.SetLastRealm("Ember");
    }
    SRegistry reg(std::string(), "UserInput", SRegistry::kQuery);
    EXPECT_EQ(reg.QueryString("Login", "?"), "Rowan");
    for (const std::string& name : env.Store().ValueNames("UserInput"))
        EXPECT_NE(reg.QueryString(name, ""), "hunter2") << name;

    PT::SetLoginName("placeholder");
    CKestraneDoc restarted;
    EXPECT_EQ(restarted.GetLogin(), "Rowan");
    EXPECT_EQ(restarted.GetPassword(), "");
    EXPECT_EQ(restarted.GetTag(), CKestraneDoc::GetTagPrefix() + "wants a quick game");
    EXPECT_EQ(restarted.GetLastRealm(), "Ember");
}

TEST(KestraneDoc, TagGetsItsPrefixAndEscapingOnceHoweverOftenItIsSetAgain) {
    orbtest::DataEnv env;
    CKestraneDoc doc;
    const std::string typed = "a 'quoted' tag";
    doc.SetTag(typed);
    const std::string stored = doc.GetTag();
    EXPECT_EQ(stored, CKestraneDoc::GetTagPrefix() + typed);
    const std::string sent = doc.GetIrcTag();
    // The login screen shows the stored tag and the player continues again, twice.
    doc.SetTag(doc.GetTag());
    doc.SetTag(doc.GetTag());
    EXPECT_EQ(doc.GetTag(), stored);
    EXPECT_EQ(doc.GetIrcTag(), sent);
}

TEST(KestraneDoc, PrivilegeIsBit2Or8) {
    const std::pair<int, bool> cases[] = {{0, false}, {1, false}, {2, true}, {4, false},
                                          {8, true},  {5, false}, {15, true}};
    for (auto [flags, privileged] : cases)
        EXPECT_EQ(IsPrivilegedFlags(flags), privileged) << flags;
}

} // namespace
