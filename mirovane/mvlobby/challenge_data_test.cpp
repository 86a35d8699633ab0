/*
 * Checks the lobby records through their text: one record is written to a string, another reads it
 * back, and fields or rewritten text are compared. The challenge cases cover the log form, the
 * CHAL, COUNTER and ACPT payloads passed between two sides, and payloads that must be refused. The
 * launch cases feed PLAY texts to the descriptor and check which fields keep their defaults. The
 * expected strings pin the layouts, so a change of field order or spelling shows up here.
 */
#include "mirovane/mvlobby/challenge_data.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "pombrel/ptdata/program_identity.h"

namespace {

using namespace MV;

std::string LogForm(const SChallengeData& d) {
    std::ostringstream os;
    d.WriteBody(os);
    return os.str();
}

// Carries just the writer's own option word and the exchange counter plus one, while the log form
// holds both words and the counter as it stands.
std::string ChalForm(const SChallengeData& d) {
    std::ostringstream os;
    d.WriteChallenge(os);
    return os.str();
}

TEST(ChallengeData, DefaultRecordLogLine) {
    SChallengeData d;
    const std::string version = std::to_string(GetFileVersionNumber());
    // The leading blanks are separators after empty strings, and the last blank stands before the
    // empty realm. Before it come the exchange counter 0 and both option words in hex, the second
    // starting with all bits set.
    EXPECT_EQ(LogForm(d), "  noMap N S N " + version + " NONE N D 0 0 ffffffff ");
    EXPECT_EQ(d.Category(), "mvlobby");
    EXPECT_EQ(d.Tag(), "ChallengeData");
}

TEST(ChallengeData, LogFormRoundTripKeepsRealmWithBlanks) {
    // The doubled and the trailing blank show that the realm is read as the rest of the line, not
    // word by word. It can be, because it is the last field.
    auto d = SChallengeData::NewChallenge("bob", "The  Misty Vale ", "#vale", 3);
    d->m_mapKind = 4;
    d->m_layout = kLayoutClassic;
    SetClockKind(d->m_clock, kClockChess);
    d->m_clock->StoreTime(1800);
    d->m_clock->StoreBonus(10);
    d->SetOptions(0x30);
    SChallengeData back;
    std::istringstream in(LogForm(*d));
    ASSERT_TRUE(back.ReadBody(in));
    EXPECT_EQ(LogForm(back), LogForm(*d));
    EXPECT_EQ(back.m_realm, "The  Misty Vale ");
    EXPECT_EQ(back.m_state, kChallengeChal);
    EXPECT_EQ(back.m_gameKind, 1); // "any" is played unranked
    EXPECT_EQ(back.m_allowedKind, 3);
    EXPECT_TRUE(back.AllowsRanked() && back.AllowsUnranked());
}

// The options of both players travel across CHAL, COUNTER and ACPT; each side keeps its own slot.
TEST(ChallengeData, OptionSlotsAcrossTwoSides) {
    // Alice starts at exchange 0, so her word 5 goes to slot 0 & 1 = 0. The payload carries
    // counter 1, and the reader files the word under 1 - (1 & 1) = 0, which leaves slot 1 to bob.
    auto alice = SChallengeData::NewChallenge("bob", "Vale of Ash", "#vale", 1);
    alice->SetOptions(0x5);
    alice->m_sl = "alice";
    const std::string chal = ChalForm(*alice);
    EXPECT_NE(chal.find(" 1 5 Vale of Ash"), std::string::npos) << chal;

    SChallengeData bob;
    std::istringstream in1(chal);
    ASSERT_TRUE(bob.ReadChallenge(in1));
    EXPECT_EQ(bob.m_exchange, 1);
    EXPECT_EQ(bob.m_options[0], 0x5u);
    EXPECT_EQ(bob.LocalSlot(), 1);
    EXPECT_EQ(bob.m_realm, "Vale of Ash");
    EXPECT_EQ(bob.m_channel, "#vale");
    EXPECT_TRUE(bob.HasOptions(0)); // nothing asked: always on
    bob.SetOptions(0x6);            // bob counters with his own word
    bob.m_sl = "bob";
    std::istringstream in2(ChalForm(bob));
    // Bob wrote counter 2 and his word 6. Alice files it under 1 - (2 & 1) = 1, so her own 5 in
    // slot 0 survives the read.
    ASSERT_TRUE(alice->ReadChallenge(in2));
    EXPECT_EQ(alice->m_exchange, 2);
    EXPECT_EQ(alice->LocalSlot(), 0);
    EXPECT_EQ(alice->m_options[0], 0x5u);
    EXPECT_EQ(alice->m_options[1], 0x6u);

    std::ostringstream acpt;
    alice->WriteAccept(acpt, "bob");
    std::istringstream in3(acpt.str());
    ASSERT_TRUE(bob.ReadAccept(in3));
    EXPECT_EQ(bob.m_exchange, 3);
    EXPECT_EQ(bob.m_sl, "bob");
    for (const SChallengeData* d : std::vector<const SChallengeData*>{alice.get(), &bob}) {
        // 5 & 6 = 4 is the one bit both asked for. Mask 6 fails because alice did not set bit 2.
        EXPECT_TRUE(d->HasOptions(0x4));
        EXPECT_FALSE(d->HasOptions(0x1));
        EXPECT_FALSE(d->HasOptions(0x6));
    }
    // The local side comes first: alice alone has 5 & ~6 = 1, bob alone 6 & ~5 = 2, and bob's
    // record gives the pair swapped.
    EXPECT_EQ(alice->GetDifferences(), std::make_pair(0x1u, 0x2u));
    EXPECT_EQ(bob.GetDifferences(), std::make_pair(0x2u, 0x1u));
    alice->SetOptions(0x6);
    EXPECT_EQ(alice->GetDifferences(), std::make_pair(0u, 0u));
}

// State 11 equals kChallengeStateCount, one past the last state. Counter 2147483647 is the largest
// 32-bit int, so the next payload could not add one without overflow.
TEST(ChallengeData, RefusesUnreadablePayloads) {
    auto good = SChallengeData::NewChallenge("bob", "Vale", "#vale", 1);
    const std::string text = ChalForm(*good); // "bob vale -1 N S N <version> 4 N 1 0 Vale"
    const struct {
        const char* what;
        std::string payload;
    } cases[] = {
        {"undefined clock letter", "bob vale -1 N S - 0 4 N 1 0 Vale"},
        {"clock letter outside the table", "bob vale -1 N S Z 0 4 N 1 0 Vale"},
        {"state beyond the table", "bob vale -1 N S N 0 11 N 1 0 Vale"},
        {"negative state", "bob vale -1 N S N 0 -1 N 1 0 Vale"},
        {"cut before the option word", "bob vale -1 N S N 0 4 N 1"},
        {"empty", ""},
        {"words for numbers", "bob vale x N S N 0 4 N 1 0 Vale"},
        {"exchange counter at its limit", "bob vale -1 N S N 0 4 N 2147483647 0 Vale"},
        {"negative exchange counter", "bob vale -1 N S N 0 4 N -3 0 Vale"},
        {"map beyond the table", "bob vale 7 N S N 0 4 N 1 0 Vale"},
    };
    for (const auto& c : cases) {
        // The realm is set beforehand to show that a refused read keeps it.
        SChallengeData d;
        d.m_realm = "kept";
        std::istringstream in(c.payload);
        EXPECT_FALSE(d.ReadChallenge(in)) << c.what;
        EXPECT_EQ(d.m_realm, "kept") << c.what;
        EXPECT_NE(d.m_clock, nullptr) << c.what;
    }
    SChallengeData d;
    std::istringstream ok(text);
    EXPECT_TRUE(d.ReadChallenge(ok));
    std::istringstream badAccept("bob vale N - 0 1 0");
    EXPECT_FALSE(d.ReadAccept(badAccept));
    EXPECT_EQ(d.m_clock->GetKind(), kClockUnlimited);
}

TEST(ServerPlayData, LaunchTexts) {
    // A port inside the host word wins over the separate one. Without a side word the local player
    // is not red, and the non-number x counts as red. If a required field is missing, none is
    // filled in.
    const struct {
        std::string text;
        bool ok;
        std::string local, opponent, host;
        uint32_t port;
        std::string channel;
        bool red;
    } cases[] = {
        {"alice bob gamehost 4000 #g123 1", true, "alice", "bob", "gamehost", 4000, "#g123", true},
        {"alice bob gamehost:5000 4000 #g123 1", true, "alice", "bob", "gamehost", 5000, "#g123", true},
        {"alice bob gamehost 4000 #g123", true, "alice", "bob", "gamehost", 4000, "#g123", false},
        {"alice bob gamehost 4000 #g123 0", true, "alice", "bob", "gamehost", 4000, "#g123", false},
        {"alice bob gamehost 4000 #g123    x", true, "alice", "bob", "gamehost", 4000, "#g123", true},
        {"alice bob gamehost 4000", false, "Player", "Trainer", "Trainer", 0, "#tr", false},
        {"alice bob gamehost", false, "Player", "Trainer", "Trainer", 0, "#tr", false},
        {"", false, "Player", "Trainer", "Trainer", 0, "#tr", false},
    };
    for (const auto& c : cases) {
        SServerPlayData d(c.text);
        EXPECT_EQ(d.IsValid(), c.ok) << c.text;
        EXPECT_EQ(d.GetSessionKind(), kSessionGame);
        EXPECT_EQ(d.m_localName, c.local) << c.text;
        EXPECT_EQ(d.m_opponentName, c.opponent) << c.text;
        EXPECT_EQ(d.m_server.GetHost(), c.host) << c.text;
        EXPECT_EQ(d.m_server.GetPort(), c.port) << c.text;
        EXPECT_EQ(d.m_channel, c.channel) << c.text;
        EXPECT_EQ(d.m_localIsRed, c.red) << c.text;
        if (c.ok) {
            std::ostringstream os;
            d.WriteBody(os);
            SServerPlayData back(os.str());
            EXPECT_EQ(back.m_server.GetAddress(), d.m_server.GetAddress());
            EXPECT_EQ(back.m_localIsRed, d.m_localIsRed);
        }
    }
    std::ostringstream def;
    SServerPlayData().WriteBody(def);
    EXPECT_EQ(def.str(), "Player Trainer Trainer 0 #tr 0");
    EXPECT_TRUE(SServerPlayData("me", "NullAI", 1, "#ai").m_localIsRed);
    EXPECT_FALSE(SServerPlayData("me", "NullAI", 2, "#ai").m_localIsRed);
    EXPECT_EQ(SServerPlayData("me", "NullAI", 2, "#ai").m_server.GetHost(), "localhost");
}

TEST(ChallengeData, EnumerationNames) {
    EXPECT_EQ(StateName(10), "PLAYING");
    EXPECT_EQ(StateFromName("COUNTER"), 7);
    // Names match by case, so the lower-case word falls back to NONE, which is 0.
    EXPECT_EQ(StateFromName("counter"), 0);
    EXPECT_THROW(StateName(11), std::out_of_range);
    EXPECT_EQ(SessionKindName(3), "LogViewer");
    EXPECT_TRUE(IsNetworkKind(kSessionLogViewer));
    EXPECT_FALSE(IsNetworkKind(kSessionAI));
    EXPECT_EQ(LayoutCode(1), 'S');
    EXPECT_EQ(LayoutFromCode('N'), 0);
    EXPECT_EQ(LayoutShortName(1), "Symmetric");
}

} // namespace
