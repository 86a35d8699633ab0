/*
 * Runs the router against a host that records its calls, so that lines, flags and sounds can be
 * compared with what was asked for. The host's `local` and `turn` set the situation before a call.
 * A fresh router has shown no delimiter yet, so the first displayed line is preceded by one and
 * the message itself is `shown[1]`. A line that is only sent leaves a flags value and nothing
 * else.
 */
#include "kestrane/ksui/game/graphics/chat_routing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records what the router shows, sends and plays.
class RecordingChatHost : public IChatRouterHost {
public:
    int local = 0;
    int turn = 1;
    struct Shown {
        std::string speaker, text;
        COLORREF colour;
    };
    std::vector<Shown> shown;
    std::vector<int> sent;
    std::vector<int> sounds;

    int LocalPlayerIndex() override { return local; }
    int CurrentTurn() override { return turn; }
    // Differs from the local indices the tests use (0 and 1), so an owner result cannot be
    // mistaken for the local player.
    int ControllerIndexOf(CSpellTarget*) override { return 2; }
    std::string NameOf(CSpellTarget*) override { return "Ogre"; }
    void ShowChatLine(const std::string& speaker, const std::string& text, COLORREF colour) override {
        shown.push_back({speaker, text, colour});
    }
    void SendChatLine(const std::string&, const std::string&, int flags) override { sent.push_back(flags); }
    void PlayChatSound(int sound) override { sounds.push_back(sound); }
};

TEST(ChatRouting, AudienceCodes) {
    RecordingChatHost host;
    host.local = 1;
    CChatRouter router(&host);
    auto* object = reinterpret_cast<CSpellTarget*>(&host); // only passed through to the host
    struct Case {
        int code;
        CSpellTarget* object;
        int index;
    };
    // With local index 1, code 4 gives 1 - 1 = 0; code 3 without an object has no owner and gives
    // -1.
    const Case cases[] = {{-1, nullptr, 1}, {3, object, 2},  {3, nullptr, -1},
                          {4, nullptr, 0},  {0, nullptr, 0}, {2, nullptr, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(router.ResolveAudience(c.code, c.object), c.index) << c.code;
}

TEST(ChatRouting, TypedLineIsShownSentAndSoundedWithTheSpeakersIndex) {
    RecordingChatHost host;
    host.local = 0;
    CChatRouter router(&host);
    router.SendTypedLine("Me", "hello");
    ASSERT_EQ(host.sent.size(), 1u);
    // Show, send and sound (28) with red's index + 1.
    EXPECT_EQ(host.sent[0], 28 | 1);
    // The turn's delimiter, then the line; the own line plays no sound.
    ASSERT_EQ(host.shown.size(), 2u);
    EXPECT_EQ(host.shown[0].text, "---- Turn 1: ----");
    EXPECT_EQ(host.shown[1].text, "hello");
    EXPECT_EQ(host.shown[1].colour, CChatRouter::SpeakerColour(0));
    EXPECT_TRUE(host.sounds.empty());
}

TEST(ChatRouting, ArrivingLinesPlayTheirSoundByOpeningWord) {
    struct Case {
        // Passed as the speaker, since the sound is chosen by the name and not by the text.
        const char* line;
        // The low bits name the speaker: 16 | 4 | 2 is index 1, the opponent here, while 16 | 4 |
        // 1 is the local player's own line.
        int flags;
        std::vector<int> sounds;
    };
    // Local player red (index 0): blue lines are the opponent's.
    const Case cases[] = {{"Quenz says", 16 | 4 | 2, {4}}, {"Hello", 16 | 4 | 2, {3}},
                          {"Quen", 16 | 4 | 2, {3}},       {"Quenz", 4 | 2, {}},
                          {"Quenz", 16 | 4 | 1, {}},       {"Anyone", 16 | 4 | 3, {3}}};
    for (const Case& c : cases) {
        RecordingChatHost host;
        CChatRouter router(&host);
        router.DisplayChat(c.line, "text", c.flags);
        EXPECT_EQ(host.sounds, c.sounds) << c.line << " " << c.flags;
    }
}

TEST(ChatRouting, DefaultFlagsShowAndSoundWithoutSending) {
    RecordingChatHost host;
    CChatRouter router(&host);
    // Flags 0 become 20 and index 2 is packed as 3, so the line is tagged 23; it sounds because 2
    // is not the local index.
    router.ShowMessage("System", "text", 2, 0);
    EXPECT_TRUE(host.sent.empty());
    ASSERT_EQ(host.shown.size(), 2u);
    EXPECT_EQ(host.shown[1].colour, CChatRouter::SpeakerColour(2));
    EXPECT_EQ(host.sounds, std::vector<int>{3});
    // A speech names the object; flags 8 alone only send.
    router.ShowSpeech(reinterpret_cast<CSpellTarget*>(&host), "grr", 4, 8);
    ASSERT_EQ(host.sent.size(), 1u);
    // Code 4 with local index 0 gives index 1, packed as 2.
    EXPECT_EQ(host.sent[0], 8 | 2);
    EXPECT_EQ(host.shown.size(), 2u);
}

TEST(ChatRouting, DelimiterOncePerTurnAndAgainAfterReset) {
    RecordingChatHost host;
    CChatRouter router(&host);
    host.turn = 7;
    router.ShowMessage("A", "one", 0, 4);
    router.ShowMessage("A", "two", 0, 4);
    host.turn = 8;
    router.ShowMessage("A", "three", 0, 4);
    // Reset puts the mark back to -1, so turn 8 counts as new although the turn has not changed.
    router.Reset();
    router.ShowMessage("A", "four", 0, 4);
    std::vector<std::string> texts;
    for (const auto& s : host.shown)
        texts.push_back(s.text);
    const std::vector<std::string> expected = {
        "---- Turn 7: ----", "one", "two", "---- Turn 8: ----", "three", "---- Turn 8: ----", "four"};
    EXPECT_EQ(texts, expected);
}

} // namespace
