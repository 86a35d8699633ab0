/*
 * Drives a CLobbyMediator through login, realm list, entry, chat, reconnect and failed
 * configuration without an IRC server or a screen. Server replies are handed as raw lines to the
 * place manager or the current place, and the results are read from two logs: the lines on the
 * recording dispatcher and the events the view collects from its callbacks. Both logs keep growing
 * from step to step, so a test clears them or notes their size before the step it checks. The
 * fixture installs the recorder and one lobby server before a test body makes its mediator.
 */
#include "pombrel/pblobby/lobby_mediator.h"
#include "pombrel/pblobby/lobby_testing.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/file_testing.h"
#include "platform/core/process_testing.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptcommservice/irc_message.h"
#include "pombrel/ptinfoservice/info_server.h"
#include "pombrel/ptlog/log_testing.h"

namespace PT {
namespace {

// Logs the callbacks the tests compare, in the order they arrive. Redraw, the section reader and
// LeaveLobby leave no event, so a change in how often they are called does not disturb the
// expected lists.
class View : public ILobbyView {
public:
    std::string folder;
    std::vector<std::string> events;
    plat::MessageTarget* GetView() override { return nullptr; }
    void Redraw() override {}
    FileNamer GetUserFileNamer() override {
        // The lambda holds the view and not a copy of the folder, so the path is put together at
        // each call: folder "/tmp/x", login "alice" and suffix ".nld" give "/tmp/x/alice.nld". The
        // view must outlive the namer.
        return [this](const std::string& login, const std::string& suffix) {
            return folder + "/" + login + suffix;
        };
    }
    void ReadLobbySection(int, std::istream&) override {}
    // This block is the marker the first test looks for in the saved file, proof that the view's
    // section was written.
    void WriteLobbySection(int, std::ostream& out) override { out << "ChallengeFsm:\n{\n  Clock: N\n}\n"; }
    void ShowChatLine(const std::string& s, const std::string& t, COLORREF) override {
        events.push_back("line " + s + "|" + t);
    }
    void UpdateStatus(const SummaryLines&, const SummaryLines&, int32_t total) override {
        events.push_back("status " + std::to_string(total));
    }
    bool LeaveLobby() override { return true; }
    void SetRealmList(const PlaceList& list) override {
        events.push_back("realms " + std::to_string(list.size()));
    }
    void ClearPersons() override { events.push_back("clear"); }
    void OnEnterPlace(int32_t, const std::string& title) override { events.push_back("entered " + title); }
    int AddPerson(CPerson& p) override {
        events.push_back("add " + p.GetName());
        return 0;
    }
    bool RemovePerson(CPerson& p) override {
        events.push_back("remove " + p.GetName());
        return true;
    }
    void UpdatePerson(CPerson& p) override { events.push_back("update " + p.GetName()); }
};

class MediatorTest : public ::testing::Test {
protected:
    orbtest::WireRecorder wire;
    orbtest::TempDir dir;
    View view;
    // With a lobby server in the table Connect goes straight to LIST; the configuration test
    // empties that list again to force the other path.
    void SetUp() override {
        orbtest::SuiteDirWithPrivateSettings();
        SetDispatcher(&wire);
        view.folder = dir.Path();
        AddServer(eServerLobby, "127.0.0.1:1");
    }
    void TearDown() override {
        // The recorder is a member of the fixture and dies with it, so the global pointer to it is
        // dropped first.
        SetDispatcher(nullptr);
        ResetServerTableForTest();
    }
};

TEST_F(MediatorTest, ConnectEnterChatAndReconnect) {
    {
        // The inner scope ends the mediator before the file is read below; the settings are looked
        // for only once it is gone.
        CLobbyMediator lobby(&view);
        ASSERT_TRUE(lobby.Connect(SIrcLoginInfo{"alice", "alice", "", ""}));
        EXPECT_EQ(wire.lines, (std::vector<std::string>{"LIST"}));
        CPlaceManager& places = *lobby.GetPlaceManager();
        places.OnListStart(CIrcMessage(":srv 321 alice Channel :Users"));
        // The text after the second colon describes the realm. Its part before the first "~", here
        // Vale, is the title that OnEnterPlace reports later.
        places.OnListEntry(CIrcMessage(":srv 322 alice #vale 2 :Vale~d~N,1,0,99999"));
        places.OnListEnd(CIrcMessage(":srv 323 alice :End"));
        lobby.EnterPlace(places.Find("#vale"));
        CPlace& vale = *lobby.GetCurrentPlace();
        // The first number after the hop count, 3 for bob, is what ilcIconOf returns further down.
        vale.OnWhoReply(CIrcMessage(":srv 352 alice #vale u h srv bob H :0 3,1700,1/2/3/4,5,6,7,1/9,0,hey"));
        vale.OnWhoReply(CIrcMessage(":srv 352 alice #vale u h srv Warden H :0 0,0"));
        vale.OnWhoReply(CIrcMessage(":srv 352 alice #vale u h srv alice H :0 0,0"));
        vale.OnWhoEnd(CIrcMessage(":srv 315 alice #vale :End"));
        // The order matters: the persons are added while WHO replies come in, and "entered Vale"
        // follows only at the end of WHO. The user is listed like the others.
        EXPECT_EQ(view.events,
                  (std::vector<std::string>{"realms 1", "add bob", "add alice", "entered Vale"}));
        EXPECT_NE(lobby.GetLocalData()->GetPersonManager().Find("Warden"), nullptr); // made, not listed
        // The recorder puts one "_" between verb and text, so the expected string shows verb and
        // payload joined.
        EXPECT_EQ(wire.lines.back(), "PRIVMSG #vale :STATE_0_join");

        view.events.clear();
        lobby.SendChatText(" "); // the billboard's blank line: the test commands, nothing sent
        EXPECT_EQ(view.events.front(), "line Test commands|");
        const size_t sent = wire.lines.size();
        // The payload reaches the dispatcher with its blank already turned into "_". The size
        // check proves that one typed line makes exactly one message.
        lobby.SendChatText("hello all");
        EXPECT_EQ(wire.lines.size(), sent + 1);
        EXPECT_EQ(wire.lines.back(), "PRIVMSG #vale :CHAT_hello_all");
        lobby.SelectPerson(lobby.GetLocalData()->GetPersonManager().Find("bob"));
        EXPECT_EQ(lobby.ilcCL(), "bob");
        EXPECT_EQ(lobby.ilcIconOf("bob"), 3u);

        view.events.clear();
        // A welcome that arrives while a realm is entered counts as a reconnect: the view is told
        // and emptied, and the list is asked for again. Once that list starts, there is no current
        // place.
        places.OnWelcome(CIrcMessage(":srv 001 alice :Welcome"));
        EXPECT_EQ(view.events, (std::vector<std::string>{"line Reconnected to Lobby.|", "clear"}));
        EXPECT_EQ(wire.lines.back(), "LIST");
        places.OnListStart(CIrcMessage(":srv 321 alice Channel :Users"));
        EXPECT_EQ(lobby.GetCurrentPlace(), nullptr);
    }
    EXPECT_NE(orbtest::ReadFile(dir / "alice.nld").find("ChallengeFsm:"), std::string::npos);
}

// A realm list the server begins again ends the places of the one before, which the view may still show: a
// place chosen from it is not entered; a closed connection ends the current place (found by fuzzing: both
// were freed and used).
TEST_F(MediatorTest, PlacesThatEndedAreNotUsed) {
    CLobbyMediator lobby(&view);
    ASSERT_TRUE(lobby.Connect(SIrcLoginInfo{"alice", "alice", "", ""}));
    CPlaceManager& places = *lobby.GetPlaceManager();
    places.OnListStart(CIrcMessage(":srv 321 alice Channel :Users"));
    places.OnListEntry(CIrcMessage(":srv 322 alice #vale 2 :Vale~d~N,1,0,99999"));
    places.OnListEnd(CIrcMessage(":srv 323 alice :End"));
    CPlace* shown = places.Find("#vale");
    ASSERT_NE(shown, nullptr);
    places.OnListStart(CIrcMessage(":srv 321 alice Channel :Users"));
    // Serves twice: as the count that must not change for the ended place, and as the index of the
    // next line, which must be the JOIN for the new one.
    const size_t sent = wire.lines.size();
    lobby.EnterPlace(shown);
    EXPECT_EQ(wire.lines.size(), sent) << wire.lines.back();
    EXPECT_EQ(lobby.GetCurrentPlace(), nullptr);
    // A place of the new list is entered as before.
    places.OnListEntry(CIrcMessage(":srv 322 alice #vale 2 :Vale~d~N,1,0,99999"));
    places.OnListEnd(CIrcMessage(":srv 323 alice :End"));
    lobby.EnterPlace(places.Find("#vale"));
    EXPECT_EQ(wire.lines.at(sent), "JOIN #vale");
    // A closed connection ends the places, the current one with them: chat has no realm to go to.
    lobby.ilsClosed();
    EXPECT_EQ(lobby.GetCurrentPlace(), nullptr);
    // The typed text may still leave a line on the recorder, so the check is on its target and not
    // on the count.
    lobby.SendChatText("still there?");
    EXPECT_EQ(wire.lines.back().find("#vale"), std::string::npos) << wire.lines.back();
}

// Without lobby servers the configuration is read; when no site answers the user chooses: Abort stays out
// of the lobby and sends nothing, Retry tries again, Ignore connects to the built-in servers.
TEST_F(MediatorTest, ConnectReadsTheConfigurationAndTheUserMayAbort) {
    plat::ScriptedPresenter boxes;
    plat::PresenterScope boxScope(boxes);
    // A free port has no listener, so the one configuration site left in the table cannot answer.
    const std::string dead = "127.0.0.1:" + std::to_string(orbtest::PickFreePort());
    // Each row gives the answers in box order, whether Connect succeeds, and how many boxes
    // appear. Retry followed by Abort needs two, because the second attempt fails like the first.
    const struct {
        std::vector<int> answers;
        bool connected;
        size_t boxCount;
    } cases[] = {
        {{plat::IDABORT}, false, 1},
        {{plat::IDRETRY, plat::IDABORT}, false, 2},
        {{plat::IDIGNORE}, true, 1},
    };
    for (const auto& c : cases) {
        // The table is rebuilt for each row, since Ignore leaves lobby servers behind that would
        // let the next row connect without asking. Clearing must follow InitServerTable, or its
        // entries would stay beside the dead site.
        ResetServerTableForTest();
        InitServerTable();
        ClearServers(eServerLobby);
        ClearServers(eServerConfigDefault);
        AddServer(eServerConfigDefault, dead);
        for (int answer : c.answers)
            boxes.Script({answer});
        // The presenter is shared by the rows, so only the growth since this point belongs to the
        // current one.
        const size_t shown = boxes.Boxes().size();
        wire.lines.clear();
        CLobbyMediator lobby(&view);
        EXPECT_EQ(lobby.Connect(SIrcLoginInfo{"alice", "alice", "", ""}), c.connected);
        EXPECT_EQ(boxes.Boxes().size() - shown, c.boxCount);
        EXPECT_EQ(boxes.Boxes().back().style, plat::MB_ABORTRETRYIGNORE);
        EXPECT_EQ(wire.lines, c.connected ? std::vector<std::string>{"LIST"} : std::vector<std::string>{});
        // Ignore must have filled the lobby list; Abort must leave it empty.
        EXPECT_EQ(CountServers(eServerLobby) > 0, c.connected);
    }
}

TEST_F(MediatorTest, GettersWithoutPlaceOrPerson) {
    CLobbyMediator lobby(&view);
    ASSERT_TRUE(lobby.Connect(SIrcLoginInfo{"alice", "alice", "", ""}));
    // The capture starts after Connect, so the messages found in it come from the getters below.
    orbtest::LogCapture log;
    EXPECT_EQ(lobby.ilcCL(), "");
    EXPECT_EQ(lobby.ilcCC(), "");
    EXPECT_NE(log.Text().find("GCPe_Login() from CLM::ilcCL: current person is null!"), std::string::npos);
    EXPECT_NE(log.Text().find("GCPl_Channel() from CLM::ilcCC: current place is null!"), std::string::npos);
    // An unknown name and a description that cannot be read are refused with false.
    EXPECT_FALSE(lobby.iplExit("nobody"));
    EXPECT_FALSE(lobby.iplEnter("eve", "garbage"));
}

} // namespace
} // namespace PT
