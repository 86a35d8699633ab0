// The one reading of a private-message text that client and chat server share, and the game-message table.
#include "pombrel/ptwire/wire_rules.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(GameMessageTable, NumbersAreUniqueAndTheRefereesAreExactlyItsFive) {
    std::set<int32_t> numbers;
    std::set<int32_t> referees;
    for (const PT::SGameMsgKind& kind : PT::kGameMsgKinds) {
        EXPECT_TRUE(numbers.insert(kind.number).second) << kind.name;
        if (kind.refereeOnly)
            referees.insert(kind.number);
    }
    EXPECT_EQ(referees, (std::set<int32_t>{30, 60, 61, 70, 80}));
    for (int32_t n : {4, 20, 21, 22, 23, 24, 25, 40, 41, 42, 43, 50, 51, 52, 60, 61, 70, 80})
        EXPECT_TRUE(PT::FindGameMsgKind(n) != nullptr && PT::FindGameMsgKind(n)->inGame) << n;
    for (int32_t n : {0, 7, 8, 11, 30, 990, 991, 992, 993, 994, 995, 998})
        EXPECT_TRUE(PT::FindGameMsgKind(n) != nullptr && !PT::FindGameMsgKind(n)->inGame) << n;
    EXPECT_EQ(PT::FindGameMsgKind(996), nullptr);
    EXPECT_FALSE(PT::IsRefereeMsgType(-1));
    EXPECT_TRUE(PT::IsRefereeMsgType(kMsgReady));
    EXPECT_EQ(kMsgRuleViolation, 80);
}

TEST(WireRules, UrgentWordsEndWhereBothEndsSayTheyEnd) {
    const struct {
        const char* text;
        bool urgent;
        const char* markers;
        const char* body;
    } cases[] = {
        {"G_80_1__x_", false, "", "G_80_1__x_"},
        {"URGENT G_80_1__x_", true, "URGENT ", "G_80_1__x_"},
        // A tab separates words as a blank does: the body after it is a game piece, not part of a marker.
        {"URGENT\tG_80_1__x_", true, "URGENT ", "G_80_1__x_"},
        {"urgent \t G_80", true, "urgent ", "\t G_80"}, // exactly one separator goes
        {"URGENT URGENTLY  body", true, "URGENT URGENTLY ", " body"},
        {"  URGENT\tKILL_bob", true, "URGENT ", "KILL_bob"},
        {"URGENT", true, "URGENT ", ""},
        {"URGEN G_30", false, "", "URGEN G_30"},
        {"", false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        const PT::SUrgentSplit split = PT::SplitUrgentWords(text);
        EXPECT_EQ(split.urgent, c.urgent);
        EXPECT_EQ(split.markers, c.markers);
        EXPECT_EQ(text.substr(split.bodyAt), c.body);
    }
}

TEST(WireRules, VerbsPieceTypesAndWhatOnlyTheRefereeSends) {
    const struct {
        const char* body;
        const char* verb;
        int32_t type;
        bool refereeOnly;
    } cases[] = {
        {"G_80_1__!0.0*0*0__0*Arrow_", "G", 80, true},
        {"G_20_1__!0.0*1*0__x_", "G", 20, false},
        {"G_30_0__", "G", 30, true},
        {"G 1_80_1__", "G", 80, true}, // the type follows the first '_', whatever the verb's separator
        {"__G_61_0", "G", -1, false},  // no header after the first '_': the client drops the piece
        {"G_080_0", "G", 80, true},
        {"G_12345678901_0", "G", -1, false}, // eleven digits: no type
        {"G_4294967296_0", "G", -1, false},
        {"G_", "G", -1, false},
        {"G", "G", -1, false},
        {"\tG_80_0", "\tG", 80, false}, // the verb is not G: no piece
        {"PLAY_alice_bob", "PLAY", -1, true},
        {"TIMEOUT_a_b", "TIMEOUT", -1, true},
        {"RESTART", "RESTART", -1, true},
        {"KILL bob", "KILL", -1, true},
        {"play_x", "play", -1, false}, // verbs count letter case
        {"CHAL_80_G_80", "CHAL", 80, false},
        {"", "", -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(PT::PrivVerb(c.body), c.verb);
        EXPECT_EQ(PT::PieceType(c.body), c.type);
        EXPECT_EQ(PT::IsRefereeOnlyText(c.body), c.refereeOnly);
    }
}

TEST(WireRules, GameChannelsAndTheRefereesSource) {
    // Any letter case: the chat server takes "#GC1" for "#gc1".
    for (const char* name : {"#gc123", "dg7", "#dg", "gc", "#GC1", "#Dg2", "gC"})
        EXPECT_TRUE(PT::IsGameChannelName(name)) << name;
    for (const char* name : {"#realm", "#g", "", "#", "x#gc1", "#g{1"})
        EXPECT_FALSE(PT::IsGameChannelName(name)) << name;
    // The server's case mapping: letters, and the three pairs of its rfc1459 table.
    EXPECT_EQ(PT::FoldName("#GC[1]-0AB\\^~"), "#gc{1}-0ab|^~");
    EXPECT_EQ(PT::FoldName("{}|~_-09"), "{}|~_-09");

    EXPECT_EQ(PT::RefereeSource("Warden", "chat.orbhold.test"), "Warden!Warden@chat.orbhold.test");
    const struct {
        const char* nick;
        const char* user;
        const char* host;
        const char* server;
        bool referee;
    } sources[] = {
        {"Warden", "Warden", "chat.orbhold.test", "chat.orbhold.test", true},
        {"Warden", "Warden", "127.0.0.1", "chat.orbhold.test", false}, // a player who took the nick
        {"Warden", "w", "chat.orbhold.test", "chat.orbhold.test", false},
        {"WardenX", "WardenX", "chat.orbhold.test", "chat.orbhold.test", false},
        {"warden", "warden", "chat.orbhold.test", "chat.orbhold.test", false},
        {"Warden", "Warden", "other.orbhold.test", "chat.orbhold.test", false},
        {"Warden", "Warden", "", "", false}, // no server known yet
    };
    for (const auto& s : sources)
        EXPECT_EQ(PT::IsRefereeSource(s.nick, s.user, s.host, "Warden", s.server), s.referee)
            << s.nick << "!" << s.user << "@" << s.host;
}

} // namespace
