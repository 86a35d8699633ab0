#include "pombrel/ptcommservice/scrambler.h"

#include <gtest/gtest.h>

#include "pombrel/ptcommservice/comm_testing.h"
#include "pombrel/ptdata/transport_defaults.h"

namespace {

using PT::SScramblerTables;

std::string RandomText(PT::CScramblerRandom& random, int n, bool blanks) {
    const SScramblerTables& t = PT::GetScramblerTables();
    std::string s;
    while (static_cast<int>(s.size()) < n) {
        const char c = t.At(random.Below(SScramblerTables::kAlphabetSize));
        if (blanks || c != ' ')
            s += c;
    }
    return s;
}

TEST(Scrambler, RoundTripForEveryLength) {
    orbtest::CommEnv env;
    PT::CScramblerRandom random(7);
    const std::string keyText = RandomText(random, 90, true);
    for (int n = 0; n <= 200; ++n) {
        const std::string plain = RandomText(random, n, true);
        for (PT::EnumScramblerKey which : {PT::EnumScramblerKey::Client, PT::EnumScramblerKey::Server}) {
            std::string text = plain;
            ASSERT_TRUE(PT::ScrambleCString(text, which));
            ASSERT_EQ(text.size(), plain.size());
            if (n > 8) {
                EXPECT_NE(text, plain);
            }
            ASSERT_TRUE(PT::UnscrambleCString(text, which));
            ASSERT_EQ(text, plain) << n;
        }
        std::string text = plain;
        ASSERT_TRUE(PT::ScrambleCString(text, keyText));
        ASSERT_TRUE(PT::UnscrambleCString(text, keyText));
        ASSERT_EQ(text, plain) << n;
    }
}

// Key position 0 serves the first character only; positions 1 to 89 then repeat.
TEST(Scrambler, KeyCursorWraps) {
    orbtest::CommEnv env;
    const SScramblerTables& t = PT::GetScramblerTables();
    ASSERT_EQ(t.At(0), ' ');
    PT::CScramblerRandom random(3);
    std::string key = RandomText(random, 96, false);
    std::string blanks(200, ' ');
    std::string out = blanks;
    ASSERT_TRUE(PT::ScrambleText(out, key, t));
    // A blank (position 0) comes out as the key character in force.
    EXPECT_EQ(out[0], key[0]);
    for (int i = 1; i < 200; ++i)
        ASSERT_EQ(out[i], key[(i - 1) % 89 + 1]) << i;
    // Changing key positions 90 and beyond changes nothing.
    std::string longer = key;
    longer[90] = longer[90] == 'a' ? 'b' : 'a';
    longer[95] = longer[95] == 'a' ? 'b' : 'a';
    std::string again = blanks;
    PT::ScrambleText(again, longer, t);
    EXPECT_EQ(again, out);
}

TEST(Scrambler, ShortKeyIsRefused) {
    orbtest::CommEnv env;
    const SScramblerTables& t = PT::GetScramblerTables();
    const std::string key89(89, 'a');
    std::string text = "hello there";
    EXPECT_FALSE(PT::ScrambleText(text, key89, t));
    EXPECT_FALSE(PT::UnscrambleText(text, key89, t));
    EXPECT_FALSE(PT::ScrambleCString(text, std::string("short")));
    EXPECT_EQ(text, "hello there");
    EXPECT_TRUE(PT::ScrambleText(text, key89 + "a", t));
    EXPECT_FALSE(t.IsUsableKey(key89));
    EXPECT_FALSE(t.IsUsableKey(std::string(90, '#')));
    EXPECT_TRUE(t.IsUsableKey(std::string(90, 'a')));
}

TEST(Scrambler, OutputStaysInTheAlphabet) {
    orbtest::CommEnv env;
    std::string text = std::string("a:b@c#\r\n\t\x01\xff", 11);
    ASSERT_FALSE(PT::IsScramblable(text));
    ASSERT_TRUE(PT::ScrambleCString(text, PT::EnumScramblerKey::Client));
    for (char c : text)
        EXPECT_TRUE(SScramblerTables::IsAlphabetChar(c)) << int(c);
}

TEST(Scrambler, Scramblable) {
    EXPECT_TRUE(PT::IsScramblable("Letters 123 under_score"));
    EXPECT_TRUE(PT::IsScramblable(""));
    for (const char* bad : {"a:b", "a@b", "a\tb", "#x", "$", "%", "&"})
        EXPECT_FALSE(PT::IsScramblable(bad)) << bad;
    EXPECT_FALSE(PT::IsScramblable("caf\xc3\xa9"));
}

TEST(Confounder, LengthsAndRoundTrip) {
    orbtest::CommEnv env;
    const SScramblerTables& t = PT::GetScramblerTables();
    PT::CScramblerRandom random(11);
    for (int n = 0; n <= 26; ++n) {
        const std::string plain = RandomText(random, n, false);
        std::string text = plain;
        ASSERT_TRUE(PT::ConfoundCString(text));
        EXPECT_EQ(text.size(), n <= 14 ? 40u : 9u + 2u * (n + 1)) << n;
        for (char c : text)
            ASSERT_TRUE(t.IsAllowed(c)) << n;
        PT::UnconfoundCString(text);
        EXPECT_EQ(text, plain) << n;
    }
    std::string five = "abcde";
    PT::ConfoundCString(five);
    EXPECT_EQ(five.size(), 40u);
    std::string twenty(20, 'z');
    PT::ConfoundCString(twenty);
    EXPECT_EQ(twenty.size(), 51u);
    PT::UnconfoundCString(twenty);
    EXPECT_EQ(twenty, std::string(20, 'z'));
}

TEST(Confounder, LimitsAndBlanks) {
    orbtest::CommEnv env;
    for (std::string bad : {std::string(27, 'a'), std::string("tab\there"), std::string("caf\xc3\xa9")}) {
        const std::string before = bad;
        EXPECT_FALSE(PT::ConfoundCString(bad));
        EXPECT_EQ(bad, before);
    }
    std::string spaced = "two words";
    ASSERT_TRUE(PT::ConfoundCString(spaced));
    PT::UnconfoundCString(spaced);
    EXPECT_EQ(spaced, "two");
    // Whatever arrives, unconfounding yields some text and never fails.
    for (std::string junk : {std::string(), std::string("short"), std::string(300, '\xff')})
        PT::UnconfoundCString(junk);
}

TEST(Scrambler, RandomKeysHaveNoBlanks) {
    orbtest::CommEnv env;
    for (int i = 0; i < 2000; ++i) {
        std::string key;
        PT::MakeRandomKey(key);
        ASSERT_TRUE(PT::IsRandomKeyLength(key));
        for (char c : key) {
            ASSERT_NE(c, ' ');
            ASSERT_TRUE(SScramblerTables::IsAlphabetChar(c));
        }
    }
    char buffer[33];
    PT::FillRandomAlphabet(buffer, 32);
    EXPECT_EQ(std::string(buffer).size(), 32u);
    EXPECT_NE(PT::RandomAlphabetChar(), ' ');
}

TEST(Scrambler, TablesRefuseBadSettings) {
    SScramblerTables t;
    std::string why;
    const std::string good = PT::transport_defaults::kAlphabet;
    EXPECT_FALSE(t.SetAlphabet(good.substr(1), &why));
    std::string repeated = good;
    repeated[5] = repeated[6];
    EXPECT_FALSE(t.SetAlphabet(repeated, &why));
    std::string excluded = good;
    excluded[good.find('z')] = ':';
    EXPECT_FALSE(t.SetAlphabet(excluded, &why));
    EXPECT_TRUE(t.SetAlphabet(good, &why));
    EXPECT_FALSE(t.SetAllowedBytes("0123456789abcde", &why)); // no byte with low value 15
    EXPECT_FALSE(t.SetAllowedBytes(std::string(" ") + PT::transport_defaults::kAllowedBytes, &why));
    EXPECT_TRUE(t.SetAllowedBytes("0123456789ABCDEFGHIJKLMNO", &why));
    EXPECT_TRUE(t.IsAllowed('O'));
    EXPECT_FALSE(t.IsAllowed('P'));
}

TEST(Scrambler, SettingsAreUsedAndCheckedOnce) {
    orbtest::CommEnv env;
    std::string reversed(PT::transport_defaults::kAlphabet);
    std::reverse(reversed.begin(), reversed.end());
    env.SetTransport("ScramblerAlphabet", reversed);
    EXPECT_EQ(PT::GetScramblerTables().At(0), reversed[0]);
    env.SetTransport("ClientKey", "too short");
    EXPECT_EQ(PT::GetScramblerKey(PT::EnumScramblerKey::Client), PT::transport_defaults::kClientKey);
    const std::string other(96, 'q');
    env.SetTransport("ServerKey", other);
    EXPECT_EQ(PT::GetScramblerKey(PT::EnumScramblerKey::Server), other);

    EXPECT_TRUE(PT::ScramblerKeysAreBuiltIn());
    PT::SetSpareScramblerKey(1, other);
    EXPECT_FALSE(PT::ScramblerKeysAreBuiltIn());
    PT::SetSpareScramblerKey(1, PT::GetTransportSettings().spareKeys[1]);
    EXPECT_TRUE(PT::ScramblerKeysAreBuiltIn());
}

} // namespace
