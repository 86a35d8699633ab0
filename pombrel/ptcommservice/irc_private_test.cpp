/*
 * Checks the private message code by round trips: lines are built with a made-up key text,
 * compared with the expected wire form, and read back with the same key text. The parse test is
 * driven through its real order of calls: find the marker, arm, then change a text, first directly
 * and then through MakeLine. Its state is process-wide, so the steps inside that test build on
 * each other.
 */
#include "pombrel/ptcommservice/irc_private.h"

#include <gtest/gtest.h>

#include "pombrel/ptcommservice/comm_testing.h"
#include "pombrel/ptlog/log_testing.h"

namespace {

using PT::CIrcPrivData;
using PT::CIrcPrivMsg;

// Steps through the 22 letters by 7; as 7 and 22 share no factor, every letter turns up before the
// pattern repeats: b, i, p, w, h and so on. The 96 characters are enough for the texts enciphered
// here.
std::string KeyText() {
    std::string key(96, 'k');
    for (size_t i = 0; i < key.size(); ++i)
        key[i] = "bcdefghijklmnopqrstuvw"[i * 7 % 22];
    return key;
}

TEST(IrcPrivate, MakeLine) {
    orbtest::CommEnv env;
    const std::string key = KeyText();
    const struct {
        CIrcPrivData data;
        std::string key;
        std::string line; // "" when refused
    } cases[] = {
        {{"#realm", "", "CHAT", "hello", 0}, key, "PRIVMSG #realm :CHAT_hello"},
        {{"#realm", "URGENT", "CHAT", "hello", 0}, key, "PRIVMSG #realm :URGENT CHAT_hello"},
        {{"bob", "", "BRAG", "", 0}, key, "PRIVMSG bob :BRAG_"},
        {{"#realm", "", "CHAT", "hello", 1}, "", "PRIVMSG #realm :CHAT_hello"}, // no key text: in the clear
        {{"#re alm", "", "CHAT", "hello", 0}, key, ""},
        {{"#realm", "", "CHAT", "hi\r\nQUIT", 0}, key, ""},
        {{"#realm", "", "CHAT", "hello", 1}, std::string(50, 'k'), ""}, // too short to encipher with
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.data.MakeLine(c.key), c.line) << c.data.GetPayload();

    const std::string gmsg = CIrcPrivData("#realm", "", "CHAT", "hello", 1).MakeLine(key);
    ASSERT_EQ(gmsg.rfind("GMSG #realm :", 0), 0u);
    // The text CHAT_hello has 10 characters, and the cipher keeps the length.
    EXPECT_EQ(gmsg.size(), std::string("GMSG #realm :").size() + 10);
    EXPECT_EQ(gmsg.find("hello"), std::string::npos);
}

TEST(IrcPrivate, ReceivedLines) {
    orbtest::CommEnv env;
    const std::string key = KeyText();
    const CIrcPrivMsg plain(":bob!b@h PRIVMSG #realm :CHAT_hello there", key);
    EXPECT_TRUE(plain.IsValid());
    EXPECT_FALSE(plain.IsScrambled());
    EXPECT_EQ(plain.GetVerb(), "CHAT");
    EXPECT_EQ(plain.GetRest().GetText(), "hello there");

    // The prefix names a server and no user, so the line is not valid and its verb stays empty.
    const CIrcPrivMsg fromServer(":srv PRIVMSG #realm :CHAT_hi", key);
    EXPECT_FALSE(fromServer.IsValid());
    EXPECT_EQ(fromServer.GetVerb(), "");
    EXPECT_FALSE(CIrcPrivMsg(":bob!b@h NOTICE #realm :CHAT_hi", key).IsValid());

    // A scrambled line read back with the same key text; an URGENT marker goes first, even when the
    // enciphered text begins with a blank.
    int blankFirst = 0;
    // Walks the whole alphabet through the first key character, so the verb's G is enciphered in
    // every way it can be, the blank included.
    for (int i = 0; i < PT::SScramblerTables::kAlphabetSize; ++i) {
        std::string key = KeyText();
        key[0] = PT::GetScramblerTables().At(i); // the first key character decides the first enciphered one
        const std::string payload = "p" + std::to_string(i) + "_x y";
        const std::string line = CIrcPrivData("#gc1", "URGENT", "G", payload, 1).MakeLine(key);
        ASSERT_FALSE(line.empty());
        // Looks at the character right after the marker and its blank, which is the first
        // enciphered one.
        blankFirst += line[std::string("GMSG #gc1 :URGENT ").size()] == ' ';
        const CIrcPrivMsg msg(":red!r@h " + line, key);
        ASSERT_TRUE(msg.IsScrambled());
        ASSERT_TRUE(msg.IsUrgent());
        ASSERT_EQ(msg.GetVerb(), "G") << line;
        ASSERT_EQ(msg.GetText().GetText(), "G_" + payload) << line;
    }
    // Exactly one key character turns the G into a blank; zero would mean the loop missed the case
    // it is there for.
    EXPECT_EQ(blankFirst, 1);
    // Without the key text the line is split as it came.
    const std::string line = CIrcPrivData("#gc1", "", "G", "abc", 1).MakeLine(key);
    // The first colon of the built line opens its text, so everything after it must come back
    // untouched.
    EXPECT_EQ(CIrcPrivMsg(":red!r@h " + line, "").GetText().GetText(), line.substr(line.find(':') + 1));
}

TEST(IrcPrivate, BadCharactersAreLogged) {
    orbtest::CommEnv env;
    orbtest::LogCapture log;
    // The colon in the payload is outside the cipher's alphabet: the line is still made, and the
    // loss shows only in the log.
    EXPECT_FALSE(CIrcPrivData("#g", "", "CHAT", "a:b", 1).MakeLine(KeyText()).empty());
    EXPECT_NE(log.Text().find("Trying to encrypt bad chars, data will be lost!"), std::string::npos);
}

TEST(IrcPrivate, ParseTest) {
    orbtest::CommEnv env;
    env.SetTransport("ParseTestStart", 25);
    std::string key = KeyText();
    // The marker sits past the search start of 25, so it is found at 30.
    key[30] = PT::GetTransportSettings().parseTestMarker;
    ASSERT_TRUE(PT::FindParseTestMarker(key));
    ASSERT_EQ(PT::GetParseTestPosition(), 30);

    // Not armed: nothing changes.
    std::string text = "G_abcdefg_";
    EXPECT_FALSE(PT::RunParseTest(text, key));
    EXPECT_EQ(text, "G_abcdefg_");

    PT::ArmParseTest(true);
    ASSERT_TRUE(PT::RunParseTest(text, key));
    EXPECT_FALSE(PT::IsParseTestArmed());
    // Without its last '_' the text has 9 characters; \">17=\" adds 4 and the tail 18, which makes
    // 31, so the last index is the marker position 30.
    ASSERT_EQ(text.size(), 31u);
    EXPECT_EQ(text.substr(0, 13), "G_abcdefg>17=");
    std::string enciphered = text;
    PT::ScrambleCString(enciphered, key);
    // The tail was made by deciphering blanks at these same positions, so enciphering it gives the
    // blanks back.
    EXPECT_EQ(enciphered.substr(13), std::string(18, ' '));

    // Armed: the next GMSG line carries it.
    PT::ArmParseTest(true);
    const std::string line = CIrcPrivData("#gc1", "", "G", "abcdefg_", 1).MakeLine(key);
    EXPECT_EQ(line.substr(line.size() - 18), std::string(18, ' '));

    // Armed without a marker: unchanged, and disarmed.
    PT::FindParseTestMarker(std::string(96, 'k'));
    // The new key text has no marker, and that search has cleared the position 30 found before.
    ASSERT_FALSE(PT::HasParseTestMarker());
    PT::ArmParseTest(true);
    text = "G_abc_";
    EXPECT_FALSE(PT::RunParseTest(text, key));
    EXPECT_EQ(text, "G_abc_");
    EXPECT_FALSE(PT::IsParseTestArmed());
}

} // namespace
