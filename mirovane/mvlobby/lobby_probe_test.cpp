/*
 * Drives CLobbyProbe with hand-written server lines and no real connection. SetUp logs alice in,
 * feeds the realm list and the people of Vale, and empties the recorder; a test then injects
 * messages from other players and compares the outgoing lines, the chat lines and the challenge
 * state. The WireRecorder is the dispatcher, so it both collects what is sent and delivers what is
 * injected. The event loop is a manual one and dialogs take their answers from a script, which
 * must be set before the message that opens the dialog.
 */
#include "mirovane/mvlobby/lobby_probe.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/file_testing.h"
#include "platform/loop/presenter.h"
#include "pombrel/pblobby/lobby_testing.h"
#include "pombrel/ptcommservice/irc_message.h"
#include "pombrel/ptdata/program_identity.h"
#include "pombrel/ptinfoservice/info_server.h"
#include "pombrel/pttext/escaper.h"

namespace {

using namespace MV;

// The headless client's place: records what it was handed.
class RecordingLaunch : public ILaunchSink {
public:
    // Owns the challenges and copies the play data, so both can be examined after the launching
    // call has returned.
    std::vector<std::pair<std::unique_ptr<SChallengeData>, SServerPlayData>> games;
    bool LaunchGame(std::unique_ptr<SChallengeData> challenge, const SServerPlayData& play) override {
        games.emplace_back(std::move(challenge), play);
        return true;
    }
};

class ProbeTest : public ::testing::Test {
protected:
    plat::ManualEventLoop loop;
    // Declared after the loop it installs and therefore destroyed before it; the presenter and its
    // scope follow the same order.
    plat::EventLoopScope loopScope{loop};
    plat::ScriptedPresenter boxes;
    plat::PresenterScope boxScope{boxes};
    orbtest::WireRecorder wire;
    orbtest::TempDir dir;
    RecordingLaunch launch;
    std::unique_ptr<CLobbyProbe> probe;

    void SetUp() override {
        orbtest::SuiteDirWithPrivateSettings();
        PT::SetDispatcher(&wire);
        PT::AddServer(PT::eServerLobby, "127.0.0.1:1");
        probe = std::make_unique<CLobbyProbe>(&launch, dir.Path());
        ASSERT_TRUE(probe->Start(PT::SIrcLoginInfo{"alice", "alice", "", ""}));
        PT::CPlaceManager& places = *probe->GetMediator()->GetPlaceManager();
        places.OnListEntry(PT::CIrcMessage(":srv 322 alice #vale 2 :Vale~d~B,1,0,99999"));
        // With a file version of 500 the second realm carries 501,501 and is left out of the list,
        // while Vale's 0,99999 lets 500 in.
        const std::string above = std::to_string(GetFileVersionNumber() + 1);
        places.OnListEntry(PT::CIrcMessage(":srv 322 alice #old 2 :Old~d~B,1," + above + "," + above));
        places.OnListEnd(PT::CIrcMessage(":srv 323 alice :End"));
        ASSERT_TRUE(probe->EnterRealm("Vale"));
        PT::CPlace& vale = *probe->GetMediator()->GetCurrentPlace();
        vale.OnWhoReply(
            PT::CIrcMessage(":srv 352 alice #vale u h srv bob H :0 7,1800,1/0/0/0,0,50,0,3/9,0,hi"));
        vale.OnWhoReply(
            PT::CIrcMessage(":srv 352 alice #vale u h srv alice H :0 2,1700,0/0/0/0,0,0,0,4/9,0,yo"));
        vale.OnWhoEnd(PT::CIrcMessage(":srv 315 alice #vale :End"));
        // Drops what login and entering have sent, so lines[0] in a test is the first line the
        // test itself caused.
        wire.lines.clear();
    }
    void TearDown() override {
        // The probe goes first, while its dispatcher is still in place. The dispatcher is then
        // cleared because the recorder dies with the fixture and the global pointer would outlive
        // it.
        probe.reset();
        PT::SetDispatcher(nullptr);
        PT::ResetServerTableForTest();
    }
    // Delivers a private message to alice. From("bob", "CLUCK", "alice") injects "PRIVMSG alice
    // :CLUCK_" and the escaped name; the verb and its underscore stay outside the escaping.
    void From(const std::string& sender, const std::string& verb, const std::string& payload) {
        YDStringList line;
        line << "PRIVMSG alice :" + verb + "_" + GetChatEscaper().Escape(payload);
        wire.Inject(sender, line);
    }
    // Reverses the format of From by cutting at the first underscore, so neither the address nor
    // the verb may contain one. A line without an underscore is unescaped whole, since npos + 1
    // wraps to 0.
    static std::string Payload(const std::string& line) {
        const std::string text = line.substr(line.find('_') + 1);
        return GetChatEscaper().Unescape(text);
    }
};

TEST_F(ProbeTest, ListsOnlyAdmittedRealmsAndEnters) {
    ASSERT_EQ(probe->Realms().size(), 1u);
    EXPECT_EQ(probe->Realms()[0].first, "Vale");
    EXPECT_EQ(probe->GetEnteredTitle(), "Vale");
    EXPECT_TRUE(probe->HasLine("You have entered Vale."));
    EXPECT_EQ(probe->Persons(), (std::vector<std::string>{"bob", "alice"}));
    EXPECT_TRUE(probe->GetFsm()->IsIdle());
}

TEST_F(ProbeTest, ChallengedAcceptedAndLaunched) {
    auto bobs = SChallengeData::NewChallenge("alice", "Vale", "#vale", 3);
    bobs->m_sl = "bob";
    std::ostringstream chal;
    bobs->WriteChallenge(chal);
    // Has to precede the challenge: the dialog is answered and the reply sent before From returns.
    probe->ScriptPonder({kPonderAccept, 0, 0});
    From("bob", "CHAL", chal.str());
    ASSERT_EQ(wire.lines.size(), 1u);
    // The acceptance goes to bob and the product channel in one line; the part after the first
    // colon is not compared.
    EXPECT_EQ(wire.lines[0].substr(0, wire.lines[0].find(':')), "PRIVMSG bob,#" + GetProductName() + " ");
    EXPECT_TRUE(probe->GetFsm()->IsAccepted());
    // The last fields are the game channel and the colour: the closing 0 makes m_localIsRed false.
    From("Warden", "PLAY", "alice bob gamehost 4000 #gc7 0");
    ASSERT_EQ(launch.games.size(), 1u);
    EXPECT_EQ(launch.games[0].first->m_sl, "bob");
    EXPECT_EQ(launch.games[0].first->m_allowedKind, 3); // both rated in a realm of any game
    EXPECT_EQ(launch.games[0].second.m_channel, "#gc7");
    EXPECT_EQ(launch.games[0].second.m_opponentName, "bob");
    EXPECT_FALSE(launch.games[0].second.m_localIsRed);
}

TEST_F(ProbeTest, ChallengeCounteredWithdrawnUnderTheDialog) {
    ASSERT_TRUE(probe->Select("bob"));
    probe->ScriptCompose({kDialogSend, 0, 0x3});
    probe->Challenge();
    ASSERT_EQ(wire.lines.size(), 1u);
    // 22 characters reach through the address and the verb into the first four letters of the
    // body.
    EXPECT_EQ(wire.lines[0].substr(0, 22), "PRIVMSG bob :CHAL_alic");
    SChallengeData bobs;
    std::istringstream in(Payload(wire.lines[0]));
    ASSERT_TRUE(bobs.ReadChallenge(in));
    EXPECT_EQ(bobs.m_options[0], 0x3u);
    // bob counters; alice ponders for a while and bob withdraws meanwhile
    bobs.m_sl = "bob";
    // The rest stays as alice sent it, so the counter refers to the challenge her machine is
    // holding.
    bobs.m_state = kChallengeCounter;
    std::ostringstream counter;
    bobs.WriteChallenge(counter);
    // The 5000 ms answer lies well beyond the 1000 ms timer below, so the withdrawal arrives while
    // the dialog is still open.
    probe->ScriptPonder({kPonderAccept, 5000, 0});
    loop.Post(probe.get(), plat::WM_NULL); // keeps the loop busy while the dialog waits
    wire.lines.clear();
    loop.SetTimer(nullptr, 0, 1000, [this](plat::MessageTarget*, plat::TimerId id) {
        // Stops the repeating timer at its first tick, so bob withdraws once.
        loop.KillTimer(nullptr, id);
        From("bob", "CLUCK", "alice");
    });
    // The timer fires inside this call, because the dialog runs the loop while it waits.
    From("bob", "COUNTER", counter.str());
    EXPECT_TRUE(probe->HasLine("bob has withdrawn the challenge."));
    ASSERT_EQ(wire.lines.size(), 1u);
    // The scripted acceptance is not sent; the one line that goes out answers the withdrawal.
    EXPECT_EQ(Payload(wire.lines[0]), "bob DCLN CLUCK 0");
    EXPECT_TRUE(probe->GetFsm()->IsIdle());
}

TEST_F(ProbeTest, ReconnectionReentersNothingUntilTheRealmListReturns) {
    // A second welcome, after the one that began the session, counts as a reconnection.
    probe->GetMediator()->GetPlaceManager()->OnWelcome(PT::CIrcMessage(":srv 001 alice :Welcome"));
    EXPECT_TRUE(probe->HasLine("Reconnected to Lobby."));
    EXPECT_TRUE(probe->Persons().empty());
    EXPECT_EQ(wire.lines.back(), "LIST");
    // No list end is fed in this test, so the machine stays at connecting and no realm is entered.
    EXPECT_EQ(probe->GetFsm()->GetState(), kChallengeConnecting);
}

} // namespace
