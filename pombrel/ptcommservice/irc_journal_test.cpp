#include "pombrel/ptcommservice/irc_journal.h"

#include <gtest/gtest.h>

#include <sstream>

#include "pombrel/ptcommservice/comm_testing.h"
#include "pombrel/ptcommservice/irc_message.h"
#include "pombrel/ptlog/log_testing.h"

namespace {

struct FieldCase {
    bool received;
    const char* payload;
    const char* nick;
    const char* command;
    const char* target;
    const char* middle;
    const char* markers;
    const char* trailing;
};

const FieldCase kFields[] = {
    {true, ":bob PRIVMSG #realm :CHAT_hello there", "bob", "PRIVMSG", "#realm", "", "", "CHAT_hello there"},
    {true, ":srv 353 me = #realm :a b", "srv", "353", "me", "= #realm ", "", "a b"},
    {true, ":bob PRIVMSG #g :URGENT G_xyz", "bob", "PRIVMSG", "#g", "", "URGENT ", "G_xyz"},
    {true, ":bob PRIVMSG #g :urgent URGENT G_x y", "bob", "PRIVMSG", "#g", "", "urgent URGENT ", "G_x y"},
    {true, ":bob!b@h JOIN :#realm", "bob", "JOIN", "#realm", "", "", ""},
    {true, ":bob!b@h PART #realm", "bob", "PART", "#realm", "", "", ""},
    {true, "PING :abc", "", "PING", "", "", "", "abc"},
    {true, ":srv 001 me : one ", "srv", "001", "me", "", "", " one "},
    {true, ":bob GMSG #g :QmXcT~phzv ", "bob", "GMSG", "#g", "", "", "QmXcT~phzv "},
    {true, ":bob GMSG #g :QmX  ", "bob", "GMSG", "#g", "", "", "QmX  "},
    {true, ":bob PRIVMSG #g :URGENT G_x ", "bob", "PRIVMSG", "#g", "", "URGENT ", "G_x "},
    {true, ":srv 001 me : one two", "srv", "001", "me", "", "", " one two"},
    {true, ":srv 001 me :hi\r\n", "srv", "001", "me", "", "", "hi"},
    {false, "PONG :xyz", "", "PONG", "", "", "", "xyz"},
    {false, "NICK bob :abc", "", "NICK", "bob", "", "", "abc"},
    {false, "USER bob@somewhere 1800(Win?\?-6.1)800x600 4d2 :a_b", "", "USER", "bob@somewhere",
     "1800(Win?\?-6.1)800x600 4d2 ", "", "a_b"},
    {false, "", "", "", "", "", "", ""},
};

TEST(IrcJournal, ReadBackFields) {
    for (const FieldCase& c : kFields) {
        SCOPED_TRACE(c.payload);
        std::istringstream in(c.payload);
        PT::SCioIrcParse parse;
        PT::SCioIrcSend send;
        PT::CHasIrcMsg_s& record = c.received ? static_cast<PT::CHasIrcMsg_s&>(parse) : send;
        EXPECT_TRUE(c.received ? parse.ReadBody(in) : send.ReadBody(in));
        const PT::CIrcMsg_s& f = *record.GetFields();
        EXPECT_EQ(f.nick, c.nick);
        EXPECT_EQ(f.command, c.command);
        EXPECT_EQ(f.target, c.target);
        EXPECT_EQ(f.middle, c.middle);
        EXPECT_EQ(f.markers, c.markers);
        EXPECT_EQ(f.trailing, c.trailing);
    }
}

// What the log viewer reads back is the text the client had when the line came: an enciphered game piece
// that ends in a blank is whole again.
TEST(IrcJournal, ReadBackTrailingIsTheReceivedOne) {
    for (const char* line : {":bob GMSG #gc1 :QmXcT8?Z=`s4t ", ":bob GMSG #gc1 :QmXcT 8?Z  ",
                             ":bob GMSG #gc1 : QmX", ":bob PRIVMSG #gc1 :URGENT G_22_2__!0.0*9*8__-1_",
                             ":bob PRIVMSG #gc1 :URGENT G_x ", ":bob PRIVMSG #gc1 :a  b "}) {
        SCOPED_TRACE(line);
        const PT::CIrcMessage received(line);
        std::istringstream in(line);
        PT::SCioIrcParse parse;
        parse.ReadBody(in);
        EXPECT_EQ(parse.GetFields()->trailing, received.GetTrailing().GetText());
    }
}

// A received line goes to the log in its journal form and comes back as fields.
TEST(IrcJournal, WrittenAndReadBack) {
    orbtest::CommEnv env;
    orbtest::LogCapture log;
    const PT::CIrcMessage quit(":bob!b@example.org QUIT :Quit: bob[example.org] left");
    Log(kLogInfo) << PT::SCioIrcParse(quit.GetLogText()) << std::endl;
    Log(kLogInfo) << PT::SCioIrcParse("carol", "PRIVMSG #gc1 :G_4_0__") << std::endl;
    Log(kLogInfo) << PT::SCioIrcSend("PASS :Zq8v7x") << std::endl;
    Log(kLogInfo) << PT::SCioIrcSend("pass :Zq8v7x") << std::endl;
    Log(kLogInfo) << PT::SCioIrcSend("PONG :xyz") << std::endl;
    const std::vector<std::string> lines = log.Bodies();
    ASSERT_GE(lines.size(), 5u);
    const std::vector<std::string> expected = {
        ":ptcomm IrcParse :" + std::string(":bob QUIT :Quit: bob left"),
        ":ptcomm IrcParse ::carol PRIVMSG #gc1 :G_4_0__",
        ":ptcomm IrcSend :PASS",
        ":ptcomm IrcSend :PASS",
        ":ptcomm IrcSend :PONG :xyz",
    };
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[lines.size() - expected.size() + i], expected[i]);
    EXPECT_EQ(log.Text().find("Zq8v7x"), std::string::npos);
    EXPECT_EQ(log.Text().find("example.org"), std::string::npos);

    PT::SStampedLioText text;
    const std::string full = log.Text();
    const std::string first = full.substr(0, full.find("\r\n"));
    ASSERT_TRUE(PT::ParseStampedRecord(first, text));
    EXPECT_EQ(text.category, "ptcomm");
    EXPECT_EQ(text.tag, "IrcParse");
    std::istringstream payload(text.payload);
    PT::SCioIrcParse back;
    back.ReadBody(payload);
    EXPECT_EQ(back.GetFields()->nick, "bob");
    EXPECT_EQ(back.GetFields()->command, "QUIT");
    EXPECT_EQ(back.GetFields()->trailing, "Quit: bob left");
}

} // namespace
