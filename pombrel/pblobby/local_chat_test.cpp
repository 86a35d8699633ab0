/*
 * Exercises the local chat from both ends: text handed to Send is checked as it reaches the host
 * or the dispatcher, and PRIVMSG lines injected into the dispatcher are checked as they reach the
 * host's display. The fixture holds a recording dispatcher and a recording host, which flatten
 * calls into strings so that a whole exchange compares as a vector. The dispatcher is installed
 * before the chat is built and stays until the chat is released. The two plain suites need
 * neither, since splitting and formatting are free functions.
 */
#include "pombrel/pblobby/local_chat.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "pombrel/ptdata/program_identity.h"
#include "pombrel/pttext/escaper.h"

namespace PT {
namespace {

// The dispatcher's sending side, recorded.
class RelayRecorder : public CIrcDispatcher {
public:
    std::vector<std::string> sent;
    // The result handed back to the sender. The line is recorded even when this is false, so a
    // failed send still counts in sent.
    bool ok = true;
    bool SendPriv(const std::string& target, const std::string& verb, const std::string& text) override {
        sent.push_back(target + " " + verb + " " + text);
        return ok;
    }
};

// Plays the lobby around the chat. The plain fields are the answers it gives and may change in
// mid-test; sent, shown and names record what the chat asked for.
class ChatHost : public ILocalChat {
public:
    std::string selected = "bob";
    int rights = 0;
    bool sendOk = true;
    std::set<std::string> muted;
    std::vector<std::string> sent, shown;
    int names = 0;
    std::string ilcCC() override { return "#vale"; }
    std::string ilcCL() override { return selected; }
    std::string ilcLogin() override { return "alice"; }
    int ilcRights() override { return rights; }
    bool ilcIsMuted(const std::string& n) override { return muted.count(n) != 0; }
    // Bob's 17 lies past the last palette index, 15, so a badge used directly as an index would
    // not pass.
    uint32_t ilcIconOf(const std::string& n) override { return n == "bob" ? 17 : 0; }
    bool ilcNames() override { return ++names > 0; }
    bool ilcSend(const std::string& target, const std::string& verb, const std::string& text) override {
        sent.push_back(target + " " + verb + " " + text);
        return sendOk;
    }
    void ilcRedraw() override {}
    // A notice arrives as the speaker with an empty text and reads "notice||0", while an echoed
    // command has an empty speaker. The hex colour has no padding, so black is a bare 0.
    void ilcShow(const std::string& speaker, const std::string& text, COLORREF colour) override {
        std::ostringstream os;
        os << speaker << "|" << text << "|" << std::hex << colour;
        shown.push_back(os.str());
    }
};

class LocalChatTest : public ::testing::Test {
protected:
    RelayRecorder dispatcher;
    ChatHost host;
    CLocalChat* chat = nullptr;
    void SetUp() override {
        SetDispatcher(&dispatcher);
        chat = new CLocalChat(&host);
    }
    void TearDown() override {
        // Zero means that no other reference is left, so the chat is gone before the dispatcher is
        // taken away.
        EXPECT_EQ(chat->Release(), 0);
        SetDispatcher(nullptr);
    }
    // Delivers a line as if it came from the server. Verb and escaped text are joined by an
    // underscore, as in "PRIVMSG #vale :CHAT_" and then the text.
    void Priv(const std::string& from, const std::string& target, const std::string& verb,
              const std::string& text) {
        YDStringList line;
        line << "PRIVMSG " + target + " :" + verb + "_" + GetChatEscaper().Escape(text);
        dispatcher.Inject(from, line);
    }
};

// A piece holds at most 256 characters and breaks at the last blank in reach, which is dropped;
// without a blank it is cut hard. Three runs of 100 have blanks at 100 and 201, so the pieces are
// 201 and 100. A blank at index 256 still counts, which keeps it from opening the next piece.
TEST(LocalChatLines, Splitting) {
    const struct {
        std::string text;
        std::vector<size_t> sizes;
    } cases[] = {
        {std::string(600, 'x'), {256, 256, 88}},
        {std::string(256, '_'), {256}},
        {std::string(250, 'a') + " " + std::string(20, 'b'), {250, 20}},
        {std::string(256, 'a') + " " + std::string(20, 'b'), {256, 20}},
        {std::string(100, 'a') + " " + std::string(100, 'b') + " " + std::string(100, 'c'), {201, 100}},
        {"", {}},
    };
    for (const auto& c : cases) {
        std::vector<size_t> sizes;
        for (const std::string& piece : SplitChatLine(c.text))
            sizes.push_back(piece.size());
        EXPECT_EQ(sizes, c.sizes) << c.text.size();
    }
}

// The pair is the speaker part and the text part. An emote puts everything into the first, and an
// unknown code such as /9 stays ordinary text.
TEST(LocalChatLines, Formatting) {
    using P = std::pair<std::string, std::string>;
    EXPECT_EQ(FormatLine("Bob", "hi", kChatWhisper), P("Bob whispers", "hi"));
    EXPECT_EQ(FormatLine("Bob", "/e waves", kChatAll), P("Bob waves", ""));
    EXPECT_EQ(FormatLine("Bob", "/c", kChatAll), P("Bob cheers", ""));
    EXPECT_EQ(FormatLine("Bob", "/9 nothing", kChatAll), P("Bob", "/9 nothing"));
    EXPECT_EQ(FormatLine("tallowmere", "Sale!", kChatAll), P("tallowmere holds up a sign saying: Sale!", ""));
    EXPECT_EQ(FormatLine("Bob", "plain", kChatAll), P("Bob", "plain"));
}

// SetMode tells whether anything changed, and only a change shows a notice: the five switching
// calls here give four lines. Turning whisper off brings kChatAll back.
TEST_F(LocalChatTest, ModesAndTheirLines) {
    EXPECT_TRUE(chat->SetMode(kChatWhisper, true));
    EXPECT_FALSE(chat->SetMode(kChatWhisper, true));
    EXPECT_FALSE(chat->GetMode(kChatAll));
    EXPECT_TRUE(chat->SetMode(kChatWhisper, false));
    EXPECT_TRUE(chat->GetMode(kChatAll));
    EXPECT_TRUE(chat->SetMode(kChatTalk, true));
    EXPECT_EQ(chat->GetTalkTarget(), "bob");
    chat->ToggleMode(kChatTalk);
    EXPECT_EQ(chat->GetTalkTarget(), "");
    EXPECT_EQ(host.shown, (std::vector<std::string>{
                              "You are now whispering to bob.||0", "You are now chatting to all players.||0",
                              "You are now talking to bob.||0", "You cease talking to bob.||0"}));
}

TEST_F(LocalChatTest, SendingAndReceiving) {
    // 600 characters go out as 256, 256 and 88, each piece a message of its own.
    chat->Send(std::string(600, 'x'));
    ASSERT_EQ(host.sent.size(), 3u);
    EXPECT_EQ(host.sent[2], "#vale CHAT " + std::string(88, 'x'));
    host.sent.clear();
    host.shown.clear();
    chat->SetMode(kChatWhisper, true);
    host.sendOk = false;
    chat->Send("psst");
    EXPECT_EQ(host.sent, (std::vector<std::string>{"bob WHSP psst"}));
    // COLORREF keeps blue in the high byte, so e6e0b0 is red b0, green e0, blue e6, or 176, 224,
    // 230.
    EXPECT_EQ(host.shown.back(), "alice whispers|psst|e6e0b0"); // powderblue: not sent
    host.shown.clear();
    // Targets match without regard to case, so #VALE and ALICE arrive; the lines for another
    // channel and another user are dropped.
    Priv("bob", "#VALE", "CHAT", "hello there");
    Priv("bob", "#elsewhere", "CHAT", "lost");
    Priv("carol", "ALICE", "WHSP", "secret");
    Priv("carol", "dan", "WHSP", "not mine");
    auto hex = [](COLORREF c) {
        std::ostringstream os;
        os << std::hex << c;
        return os.str();
    };
    // bob's badge 17 picks palette entry 1; carol's 0 entry 0
    EXPECT_EQ(host.shown, (std::vector<std::string>{"bob|hello there|" + hex(DefaultPalette()[1]),
                                                    "carol whispers|secret|" + hex(DefaultPalette()[0])}));
    host.shown.clear();
    host.muted = {"bob"};
    Priv("bob", "#vale", "CHAT", "muted");
    host.muted.clear();
    chat->SetMode(kChatSquelch, true);
    // Squelching shows a notice of its own, which has to go before the check that bob's line left
    // nothing.
    host.shown.clear();
    Priv("bob", "#vale", "CHAT", "squelched");
    EXPECT_TRUE(host.shown.empty());
}

TEST_F(LocalChatTest, Commands) {
    // Without the rights the mode stays as it was and the command is merely echoed.
    chat->Send("#muteall");
    EXPECT_FALSE(chat->GetMode(kChatSquelch));
    EXPECT_EQ(host.shown, (std::vector<std::string>{"|#muteall |0"}));
    host.rights = 2;
    chat->Send("#muteall");
    EXPECT_TRUE(chat->GetMode(kChatSquelch));
    EXPECT_EQ(host.shown.back(), "You have squelched all players.||0");
    chat->Send("#games");
    EXPECT_EQ(host.names, 1);
    EXPECT_TRUE(dispatcher.sent.empty());

    host.rights = 0;
    // In talk mode plain text becomes a #talk command to the target: "hello" leaves as "bob
    // hello", through the dispatcher and not through the host's ilcSend.
    chat->SetMode(kChatTalk, true);
    chat->Send("hello");
    const std::string product = "#" + GetProductName();
    EXPECT_EQ(dispatcher.sent,
              (std::vector<std::string>{product + " #talk " + GetMessageEscaper().Escape("bob hello")}));
    EXPECT_EQ(host.shown.back(), "|#talk bob hello|0");
    host.rights = 1;
    chat->Send("#talk #kill bob");
    EXPECT_EQ(host.shown.back(), "Permission denied.||0");
    host.rights = 8;
    dispatcher.ok = false;
    chat->Send("#talk #kill bob");
    EXPECT_EQ(host.shown.back(), "Send failed!||0");
    // One entry is the earlier hello, the other the failed try with rights 8. The denied command
    // never reached the dispatcher.
    EXPECT_EQ(dispatcher.sent.size(), 2u);
}

TEST_F(LocalChatTest, SectionRoundTrip) {
    chat->SetOwnColour(MakeRgb(8, 144, 255));
    chat->Palette()[3] = MakeRgb(1, 2, 3);
    std::ostringstream out;
    chat->Save(2, out);
    const std::string text = out.str();
    // Numbers are padded to three digits, so the section's start has a fixed length: 35 characters
    // up to the end of the colour line and 11 of the palette line.
    EXPECT_EQ(text.substr(0, 46), "LocalChat:\n{\n\tColor:\t008, 144, 255\n\tPalette: (");
    EXPECT_NE(text.find("\t[03]\t001, 002, 003\n"), std::string::npos);
    CLocalChat* other = new CLocalChat(&host);
    // The extra word shows that Load stops after its closing brace, which a file of several
    // sections depends on.
    std::istringstream in(text + "Next:");
    other->Load(2, in);
    EXPECT_EQ(other->GetOwnColour(), MakeRgb(8, 144, 255));
    EXPECT_EQ(other->GetPalette(), chat->GetPalette());
    std::string next;
    in >> next;
    EXPECT_EQ(next, "Next:");
    // A palette of nothing but 205, 205, 205 is replaced by the default one, while the own colour
    // beside it is kept. The entry numbers also show that "[0]" is read as well as "[00]".
    std::string grey = "LocalChat:\n{\n\tColor:\t001, 001, 001\n\tPalette: (R,   G,   B)\n";
    for (int i = 0; i < 16; ++i)
        grey += "\t[" + std::to_string(i) + "]\t205, 205, 205\n";
    std::istringstream greyIn(grey + "}\n");
    other->Palette()[0] = 0;
    other->Load(2, greyIn);
    EXPECT_EQ(other->GetPalette(), DefaultPalette());
    EXPECT_EQ(other->GetOwnColour(), MakeRgb(1, 1, 1));
    EXPECT_EQ(other->Release(), 0);
}

} // namespace
} // namespace PT
