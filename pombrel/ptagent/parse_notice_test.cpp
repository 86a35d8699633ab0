#include "pombrel/ptagent/parse_notice.h"

#include <gtest/gtest.h>

#include "platform/loop/presenter.h"
#include "pombrel/ptcommservice/chat_names.h"
#include "pombrel/ptcommservice/irc_message.h"
#include "pombrel/ptcommservice/irc_private.h"
#include "pombrel/ptdata/program_identity.h"
#include "pombrel/pttext/escaper.h"

namespace PT {
namespace {

class Recorder : public CIrcDispatcher {
public:
    std::vector<std::string> injected, posted;
    void Inject(const std::string& sender, const YDStringList& message) override {
        injected.push_back(sender + " " + message.GetLines().front());
    }
    bool PostGmsgTo(const YDStringList& message, const std::string&, int mode) override {
        std::string text = std::to_string(message.GetType()) + "/" +
                           std::to_string(message.GetTransportFlag()) + "/" + std::to_string(mode);
        for (const std::string& line : message.GetLines())
            text += " [" + line + "]";
        posted.push_back(text);
        return true;
    }
};

class Host : public IParseNotice, public IParseBillboard, public IParseTest {
public:
    std::vector<std::string> lines;
    void inoShow(const std::string& s, const std::string& t) override { lines.push_back(s + "|" + t); }
    void inoLeave() override { lines.push_back("leave"); }
    void inoQuit() override { lines.push_back("quit"); }
    void ithShow(const std::string& s, const std::string& t) override { lines.push_back(s + "|" + t); }
    void ipbTestCommands() override { lines.push_back("list"); }
    std::string iptLogin() override { return "al ice"; }
};

class NoticeTest : public ::testing::Test {
protected:
    Recorder dispatcher;
    plat::ScriptedPresenter boxes;
    plat::PresenterScope scope{boxes};
    Host host;
    // The server that welcomed the client: its referee's notices count as the server's.
    void SetUp() override {
        SetDispatcher(&dispatcher);
        SetChatServerName("irc.test");
    }
    void TearDown() override {
        SetDispatcher(nullptr);
        SetChatServerName(std::string());
    }
};

TEST_F(NoticeTest, NoticeKinds) {
    CParseNotice notice(&host);
    const std::string op = GetLocalSenderNick();
    const struct {
        std::string line;
        std::vector<std::string> shown;
        size_t boxes;
        size_t injected;
    } cases[] = {
        {":irc.test NOTICE alice :Maintenance/Nat 10*0", {"SERVER HQ|Maintenance\nat 10"}, 0, 0},
        {":irc.test NOTICE alice :No kind at all", {"SERVER HQ|No kind at all"}, 0, 0},
        {":bob!u@h NOTICE alice :I am the server*3", {}, 0, 0},
        {":irc.test NOTICE alice :Warning: the server goes down *1", {"Warning|the server goes down"}, 1, 0},
        {":irc.test NOTICE alice :Sorry, the server needs to restart, soon*1",
         {"Sorry, the server needs to restart, soon|"},
         1,
         0},
        {":" + op + "!" + op + "@irc.test NOTICE alice :Sorry, the server needs to restart, soon*1",
         {"Sorry, the server needs to restart, soon|"},
         1,
         1},
        // A player who took the referee's nick is not the referee.
        {":" + op + "!u@h NOTICE alice :Sorry, the server needs to restart, soon*1", {}, 0, 0},
        {":irc.test NOTICE alice :Go away*2", {"leave"}, 1, 0},
        {":irc.test NOTICE alice :Bye: now*3", {"Bye|now", "quit"}, 1, 0},
        {":irc.test NOTICE alice :Odd*7", {}, 0, 0},
    };
    for (const auto& c : cases) {
        host.lines.clear();
        boxes.Clear();
        const size_t before = dispatcher.injected.size();
        notice.OnNotice(CIrcMessage(c.line));
        EXPECT_EQ(host.lines, c.shown) << c.line;
        EXPECT_EQ(boxes.Boxes().size(), c.boxes) << c.line;
        EXPECT_EQ(dispatcher.injected.size() - before, c.injected) << c.line;
    }
    EXPECT_EQ(dispatcher.injected, (std::vector<std::string>{op + " PRIVMSG alice :RESTART"}));

    host.lines.clear();
    notice.OnKill(CIrcMessage(":bob!u@h KILL alice :bye"));
    EXPECT_TRUE(host.lines.empty());
    notice.OnKill(CIrcMessage(":irc.test KILL alice :bye"));
    const std::string killed = "This copy of " + GetProductName() + " has been killed by a sysop.";
    EXPECT_EQ(host.lines, (std::vector<std::string>{killed + "|", "quit"}));
    EXPECT_EQ(boxes.Boxes().back().text, killed);
}

TEST_F(NoticeTest, BillboardAndTestCommands) {
    CParseBillboard billboard(&host);
    CParseTest test(&host);
    EXPECT_TRUE(billboard.TakeLine(" "));
    EXPECT_FALSE(billboard.TakeLine("  "));
    billboard.ShowWelcome(); // the standard layout shows no welcome
    EXPECT_EQ(host.lines, (std::vector<std::string>{"list"}));
    host.lines.clear();
    test.ShowCommands();
    ASSERT_EQ(host.lines.size(), 7u);
    EXPECT_EQ(host.lines[0], "Test commands|");
    EXPECT_EQ(host.lines[1], "#dbe <t>\t|Begins remote's waiting dialog, with time <t> seconds.");
    EXPECT_EQ(host.lines[6], "#wb \t|Sends an ack of remote's reconnection.");

    EXPECT_TRUE(test.TakeLine("#dbe"));
    EXPECT_TRUE(test.TakeLine("#dbe 30"));
    EXPECT_TRUE(test.TakeLine("#go"));
    EXPECT_FALSE(test.TakeLine("#nope"));
    EXPECT_FALSE(test.TakeLine("hello"));
    EXPECT_EQ(
        dispatcher.posted,
        (std::vector<std::string>{"990/0/0 [" + GetMessageEscaper().Escape("al ice") + "*5]",
                                  "990/0/0 [" + GetMessageEscaper().Escape("al ice") + "*30]", "995/0/0"}));
    dispatcher.posted.clear();
    host.lines.clear();
    ArmParseTest(false);
    if (!HasParseTestMarker()) {
        EXPECT_TRUE(test.TakeLine("#spa"));
        EXPECT_EQ(host.lines.back(), "|Unable to test with current session key.");
        EXPECT_TRUE(dispatcher.posted.empty());
    }

    host.lines.clear();
    YDStringList probe(998);
    probe.AddText(">3=abc");
    test.OnSpacesTest(probe, 0);
    YDStringList echo(998);
    echo.AddText("<3=abc");
    test.OnSpacesTest(echo, 0);
    YDStringList bad(998);
    bad.AddText(">12=abc");
    test.OnSpacesTest(bad, 0);
    EXPECT_EQ(host.lines, (std::vector<std::string>{"GMSG spaces test|3 == 3", "GMSG spaces test|3 == 3",
                                                    "GMSG spaces test|12 != 3"}));
    EXPECT_EQ(dispatcher.posted, (std::vector<std::string>{"998/1/0 [<3=abc]", "998/1/0 [<12=abc]"}));
}

} // namespace
} // namespace PT
