#include "kestrane/ksui/logviewer/log_viewer_launch.h"

#include <gtest/gtest.h>

#include "kestrane/ksapp/ks_doc.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "pombrel/ptdata/data_testing.h"
#include "pombrel/ptdata/registry.h"

namespace {

TEST(LogViewerLaunch, AReplayBecomesALogViewerSessionAndLeavesTheSavedLoginAndRealm) {
    orbtest::DataEnv env;
    // The viewer's records outlive the document's session.
    MV::SServerPlayData logged(MV::kSessionLogViewer, "Trainer", "#tr");
    MV::ReadServerPlayData("alice bob localhost 6667 #gc7 1", logged);
    MV::SChallengeData terms("alice", "Frostmarch", "#gc7", 3, 0);
    CKestraneDoc doc;
    doc.SetCredentials("carol", "secret", "hello");
    doc.SetLastRealm("Ember");
    SetReplaySession(doc, logged, terms);

    ASSERT_NE(doc.GetServerPlayData(), nullptr);
    EXPECT_EQ(doc.GetSessionKind(), MV::kSessionLogViewer);
    EXPECT_EQ(doc.GetServerPlayData()->m_localName, "alice");
    EXPECT_EQ(doc.GetGameChannel(), "#gc7");
    EXPECT_EQ(doc.GetChallengeMapKind(), 3);
    EXPECT_EQ(doc.GetLogin(), "carol");
    EXPECT_EQ(doc.GetPassword(), "secret");
    EXPECT_EQ(doc.GetLastRealm(), "Ember");
    SRegistry reg(std::string(), "UserInput", SRegistry::kQuery);
    EXPECT_EQ(reg.QueryString("Login", "?"), "carol");
    EXPECT_EQ(reg.QueryString("LastRealm", "?"), "Ember");
    doc.ClearSession();
    EXPECT_EQ(logged.m_channel, "#gc7") << "the records stay the viewer's";
}

} // namespace
