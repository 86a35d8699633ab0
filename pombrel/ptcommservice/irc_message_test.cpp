#include "pombrel/ptcommservice/irc_message.h"

#include <gtest/gtest.h>

#include "pombrel/ptcommservice/comm_testing.h"

namespace {

using PT::CIrcMessage;
using PT::CIrcPrefix;

struct LineCase {
    const char* line;
    int kind;
    const char* nick;
    const char* host;
    const char* command;
    int numeric;
    const char* target;
    const char* params;
    const char* trailing;
    const char* markers;
    bool urgent;
    const char* logText;
};

// Raw lines -> fields and journal form.
const LineCase kLines[] = {
    {"PING :abc", 0, "", "", "PING", 0, "", "", "", " ", false, "PING :abc"},
    {":srv 001 me :Welcome here", 1, "", "srv", "001", 1, "me", "", "Welcome here", " ", false,
     ":srv 001 me :Welcome here"},
    {":bob!b@h JOIN :#realm", 2, "bob", "h", "JOIN", 0, "", "", "#realm", " ", false, ":bob JOIN :#realm"},
    {":srv 353 me = #realm :a @b c", 1, "", "srv", "353", 353, "me", "= #realm ", "a @b c", " ", false,
     ":srv 353 me = #realm :a @b c"},
    {":bob!b@h PRIVMSG #g :URGENT CHAL_x", 2, "bob", "h", "PRIVMSG", 0, "#g", "", "CHAL_x", " URGENT ", true,
     ":bob PRIVMSG #g :URGENT CHAL_x"},
    {":bob!b@h PRIVMSG #g :urgently CHAL_x", 2, "bob", "h", "PRIVMSG", 0, "#g", "", "CHAL_x", " urgently ",
     true, ":bob PRIVMSG #g :urgently CHAL_x"},
    {":a!b@c PRIVMSG #g :URGENT URGENT v_p", 2, "a", "c", "PRIVMSG", 0, "#g", "", "v_p", " URGENT URGENT ",
     true, ":a PRIVMSG #g :URGENT URGENT v_p"},
    // Enciphered text may begin with a blank: only the marker and one blank go.
    {":bob!b@h GMSG #g :URGENT  xyz", 2, "bob", "h", "GMSG", 0, "#g", "", " xyz", " URGENT ", true,
     ":bob GMSG #g :URGENT  xyz"},
    {":bob!b@h PRIVMSG #g :  two  blanks", 2, "bob", "h", "PRIVMSG", 0, "#g", "", "  two  blanks", " ", false,
     ":bob PRIVMSG #g :  two  blanks"},
    {":bob!b@h MODE #g +o x:y", 2, "bob", "h", "MODE", 0, "#g", "+o x", "y", " ", false,
     ":bob MODE #g +o x:y"},
    {":bob PRIVMSG me :hi", 1, "", "bob", "PRIVMSG", 0, "me", "", "hi", " ", false, ":bob PRIVMSG me :hi"},
    {":bob!b@h QUIT :Quit: bob[somehost] left", 2, "bob", "h", "QUIT", 0, "", "", "Quit: bob[somehost] left",
     " ", false, ":bob QUIT :Quit: bob left"},
    {":bob!b@h QUIT :Quit: gone", 2, "bob", "h", "QUIT", 0, "", "", "Quit: gone", " ", false,
     ":bob QUIT :Quit: gone"},
    {":srv 352 me #realm ~u host.example srv bob H :0 Bob", 1, "", "srv", "352", 352, "me",
     "#realm ~u host.example srv bob H ", "0 Bob", " ", false, ":srv 352 me #realm ~u srv bob H :0 Bob"},
    {":srv 001 me :hi\r", 1, "", "srv", "001", 1, "me", "", "hi", " ", false, ":srv 001 me :hi"},
    {":bob!bhost NOTICE me :x", 2, "bob", "bhost", "NOTICE", 0, "me", "", "x", " ", false,
     ":bob NOTICE me :x"},
    {":srv 4294967296999 me", 1, "", "srv", "4294967296999", 429496729, "me", "", "", " ", false,
     ":srv 4294967296999 me"},
    {":srv", 1, "", "srv", "", 0, "", "", "", " ", false, ":srv "},
    {"", 0, "", "", "", 0, "", "", "", " ", false, ""},
    {"  \t ", 0, "", "", "", 0, "", "", "", " ", false, "  \t "},
};

TEST(IrcMessage, LinesToFieldsAndJournal) {
    orbtest::CommEnv env;
    for (const LineCase& c : kLines) {
        SCOPED_TRACE(c.line);
        const CIrcMessage m(c.line);
        EXPECT_EQ(m.GetPrefixKind(), c.kind);
        EXPECT_EQ(m.GetSenderNick(), c.nick);
        EXPECT_EQ(m.GetPrefix().GetHost(), c.host);
        EXPECT_EQ(m.GetCommand(), c.command);
        EXPECT_EQ(m.GetNumeric(), c.numeric);
        EXPECT_EQ(m.GetTarget(), c.target);
        EXPECT_EQ(m.GetParams().GetText(), c.params);
        EXPECT_EQ(m.GetTrailing().GetText(), c.trailing);
        EXPECT_EQ(m.GetMarkers(), c.markers);
        EXPECT_EQ(m.IsUrgent(), c.urgent);
        EXPECT_EQ(m.GetLogText(), c.logText);
        EXPECT_EQ(m.IsValid(), c.kind != 0);
    }
}

TEST(IrcMessage, AccessorsAndCopies) {
    orbtest::CommEnv env;
    CIrcMessage m(":srv 353 me = #realm :a @b c");
    EXPECT_EQ(m.GetParam(0), "=");
    EXPECT_EQ(m.GetParam(1), "#realm");
    EXPECT_EQ(m.GetParam(2), "");
    EXPECT_EQ(m.GetTail(3), "= #realm :a @b c");
    EXPECT_TRUE(m.IsServerReply());
    EXPECT_TRUE(m.IsFromServer());

    CIrcMessage copy = m;
    CIrcMessage other(":bob!b@h JOIN :#x");
    copy.swap(other);
    EXPECT_EQ(copy.GetSenderNick(), "bob");
    EXPECT_EQ(other.GetNumeric(), 353);
    copy.SetUrgent(true);
    EXPECT_TRUE(copy.IsUrgent());
    EXPECT_FALSE(CIrcMessage(":bob!b@h JOIN :#x").IsUrgent());

    const CIrcMessage welcome(1);
    EXPECT_EQ(welcome.GetPrefixKind(), CIrcPrefix::kServer);
    EXPECT_EQ(welcome.GetPrefix().GetHost(), "");
    EXPECT_TRUE(welcome.IsServerReply());
    EXPECT_EQ(welcome.GetMarkers(), "");
    EXPECT_EQ(welcome.GetLine(), "");
}

TEST(IrcMessage, OperatorNicks) {
    orbtest::CommEnv env;
    EXPECT_FALSE(PT::IsOperatorNick(""));
    EXPECT_FALSE(PT::IsOperatorNick("carol"));
    EXPECT_TRUE(PT::IsOperatorNick("@carol"));
    EXPECT_TRUE(PT::IsOperatorNick("carol")); // remembered from the names list
    EXPECT_TRUE(PT::IsOperatorNick("Warden"));
    EXPECT_TRUE(PT::IsOperatorNick("Warden7"));
    EXPECT_FALSE(PT::IsOperatorNick("warden")); // case counts
    EXPECT_FALSE(PT::IsOperatorNick("Ward"));
    // The server speaks with a server prefix, or as its referee from its own name: a nick of the operator
    // pattern is not enough.
    const struct {
        const char* line;
        bool before; // before a welcome named the server
        bool after;  // after "srv" welcomed us
    } sources[] = {
        {":srv NOTICE me :hi", true, true},
        {":Warden!Warden@srv PRIVMSG #gc1 :G_30_0__", false, true},
        {":Warden!w@srv PRIVMSG #gc1 :G_30_0__", false, false},
        {":Warden!Warden@127.0.0.1 PRIVMSG #gc1 :G_30_0__", false, false},
        {":Warden7!Warden7@srv PRIVMSG #gc1 :G_30_0__", false, false},
        {":bob!b@h PRIVMSG #gc1 :G_30_0__", false, false},
    };
    for (const auto& s : sources)
        EXPECT_EQ(CIrcMessage(s.line).IsFromServer(), s.before) << s.line;
    PT::SetChatServerName("srv");
    for (const auto& s : sources)
        EXPECT_EQ(CIrcMessage(s.line).IsFromServer(), s.after) << s.line;
    CIrcMessage own(":Warden!Warden@somewhere PRIVMSG me :RESTART");
    own.MarkFromServer();
    EXPECT_TRUE(own.IsFromServer());

    env.SetTransport("OperatorNickPattern", "Ref*");
    EXPECT_TRUE(PT::IsOperatorNick("Referee"));
    EXPECT_FALSE(PT::IsOperatorNick("Warden"));
    EXPECT_EQ(PT::GetTransportSettings().localSenderNick, "Ref"); // the configured one does not match
}

TEST(IrcMessage, SafeWords) {
    EXPECT_TRUE(PT::IsSafeIrcWord("#gc12"));
    EXPECT_TRUE(PT::IsSafeIrcWord("bob@somewhere"));
    for (const char* bad : {"", "a b", "a\rb", "a\nb", "a\tb", ":x"})
        EXPECT_FALSE(PT::IsSafeIrcWord(bad)) << bad;
    EXPECT_FALSE(PT::IsSafeIrcWord(std::string("a\0b", 3)));
    EXPECT_FALSE(PT::IsSafeIrcWord(std::string(201, 'a')));
    EXPECT_TRUE(PT::IsSafeLineText("PRIVMSG #x :a b"));
    EXPECT_FALSE(PT::IsSafeLineText("PRIVMSG #x :a\r\nQUIT"));
}

} // namespace
