/*
 * Pins the wire form of the game messages: lists filled by the writers are checked for type
 * number, flags and exact lines, and then read back. The list is all that passes from writer to
 * reader, so the expected lines stand for what the other client receives. Short and damaged lists
 * follow, to show which fields keep their values and which order chains are dropped.
 */
#include "kestrane/msgfactory/table4_gamemsgs.h"

#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "pombrel/pttext/stringlist.h"

namespace {

// Copies the lines into a vector so that they can be indexed, compared whole and printed on a
// mismatch.
std::vector<std::string> TableLines(const YDStringList& list) {
    return {list.begin(), list.end()};
}

TEST(GameMessages, BodiesAndFlagsPerNumber) {
    struct Case {
        YDStringList list;
        int32_t type;
        bool scrambled;
        bool urgent;
        std::vector<std::string> lines;
    };
    std::vector<Case> cases;
    auto add = [&](YDStringList list, int32_t type, bool scrambled, bool urgent,
                   std::vector<std::string> lines) {
        cases.push_back({std::move(list), type, scrambled, urgent, std::move(lines)});
    };
    {
        YDStringList l;
        // A space becomes "+", and the name's own "*", "/", "+" and "_" become "/M", "//", "/P"
        // and "/U". The bare "*" left over therefore separates the two names: "a+b/Mc", then
        // "///P/U".
        add(WriteRelayedCommand(l, {"a b*c", "/+_", -7}), 4, false, false, {"a+b/Mc*///P/U", "-7"});
    }
    {
        SMsgRedInit_ red("Ann Lee", 3);
        // Version and sum are fixed here because the defaults are the program's own version and a
        // sum computed on need, neither of which could be spelled out in the expected line.
        red.SetVersion(65538);
        red.SetSum(-5);
        YDStringList l;
        add(WriteRedInit(l, red), 7, false, false, {"Ann+Lee*3", "65538*-5"});
    }
    {
        // The default record has an empty name, house 0 and seed 1, which gives "*0" as the first
        // line and "1" as the last.
        SMsgBlueInit_ blue;
        blue.SetVersion(1);
        blue.SetSum(2);
        YDStringList l;
        add(WriteBlueInit(l, blue), 8, false, false, {"*0", "1*2", "1"});
    }
    {
        YDStringList l;
        // The heading stays one line with its space, while the body is cut at runs of white space.
        // An empty body adds no line at all.
        add(WriteScry(l, {"Head line", "one  two\n\tthree"}), 11, false, false,
            {"Head line", "one", "two", "three"});
        YDStringList e;
        add(WriteScry(e, {"Head", ""}), 11, false, false, {"Head"});
    }
    {
        YDStringList l;
        // After who and flag ("1*1") and the turn come three "0" markers, one for each absent
        // chain: training, spells, moves.
        CMsgGameOrders(1, true, 12).Write(l);
        add(l, 20, true, false, {"1*1", "12", "0", "0", "0"});
    }
    {
        YDStringList l;
        add(WriteChecksumMsg(l, {-1, "|51|14|31|16|23|11"}), 22, false, true, {"-1", "|51|14|31|16|23|11"});
        YDStringList a;
        // The turn is written first although the constructor takes it last. The largest 32-bit
        // time must come out unsigned; as a signed number it would read "-1".
        add(WriteAtLMsg(a, SMsgGameAtL_(4294967295u, 8, 3)), 23, false, true, {"3", "4294967295", "8"});
        YDStringList m;
        add(WriteAtMMsg(m, SMsgGameAtM_(60, 9, 3)), 24, false, true, {"3", "60", "9"});
        YDStringList c;
        // The value goes ahead of the turn, time and code, and an empty text still takes its own
        // line, unlike an empty scry body.
        add(WriteClockMsg(c, SMsgGameClock_(60, 2, 3, -4, "")), 25, false, true, {"-4", "3", "60", "2", ""});
    }
    for (const Case& c : cases) {
        EXPECT_EQ(c.list.GetType(), c.type);
        EXPECT_EQ(IsScrambled(c.list), c.scrambled) << c.type;
        EXPECT_EQ(IsUrgent(c.list), c.urgent) << c.type;
        EXPECT_EQ(TableLines(c.list), c.lines) << c.type;
    }
}

TEST(GameMessages, RoundTripPerNumber) {
    {
        YDStringList l;
        // The name holds the separator, the escape sign and blanks, so it returns intact only if
        // reader and writer agree on every replacement.
        WriteRelayedCommand(l, {"odd * name_/+", "x y", 42});
        SStringListReader r(l);
        SMsgRelay_ back;
        ReadRelayedCommand(r, back);
        EXPECT_EQ(back.m_first, "odd * name_/+");
        EXPECT_EQ(back.m_second, "x y");
        EXPECT_EQ(back.m_number, 42);
    }
    {
        SMsgBlueInit_ blue("Bo * b", 5);
        // The seed is taken from the clock, so a few seconds are allowed. The casts to double keep
        // the unsigned difference from wrapping.
        EXPECT_NEAR(static_cast<double>(blue.m_seed), static_cast<double>(std::time(nullptr)), 5.0);
        blue.SetSum(99);
        YDStringList l;
        WriteBlueInit(l, blue);
        SStringListReader r(l);
        SMsgBlueInit_ back;
        ReadBlueInit(r, back);
        EXPECT_EQ(back.m_name, "Bo * b");
        EXPECT_EQ(back.m_house, 5);
        EXPECT_EQ(back.GetVersion(), blue.GetVersion());
        EXPECT_EQ(back.GetSum(), 99);
        EXPECT_EQ(back.m_seed, blue.m_seed);
        EXPECT_TRUE(back.Matches(blue));
    }
    {
        CMsgGameOrders orders(0, false, 7);
        orders.m_spells = std::make_unique<CSpellChain>();
        orders.m_spells->m_packets = {{12, 2, 1, 0, {6, 2}, 0, "-o1", "0000000C!0"},
                                      {345, -1, 16, 0, {3, 3}, 0, "", "x"}};
        orders.m_moves = std::make_unique<CMoveChain>();
        orders.m_moves->m_packets = {{{5, 4}, {3, 4}}};
        YDStringList l;
        orders.Write(l);
        EXPECT_EQ(TableLines(l)[4], "~12+345+~");
        EXPECT_EQ(TableLines(l)[6], "0*2*1*0*6*2*0*-o1*0000000C!0");
        EXPECT_EQ(TableLines(l).back(), "5*4*3*4");
        SStringListReader r(l);
        CMsgGameOrders back;
        back.Read(r);
        EXPECT_EQ(back.m_who, 0);
        EXPECT_FALSE(back.m_flag);
        EXPECT_EQ(back.m_turn, 7);
        EXPECT_EQ(back.m_training, nullptr);
        ASSERT_NE(back.m_spells, nullptr);
        EXPECT_EQ(back.m_spells->m_packets, orders.m_spells->m_packets);
        ASSERT_NE(back.m_moves, nullptr);
        EXPECT_EQ(back.m_moves->m_packets, orders.m_moves->m_packets);
        // The switch to the opponent's view turns both values over: player 0 becomes 1 and the
        // false flag becomes true.
        back.ToOpponentView();
        EXPECT_EQ(back.m_who, 1);
        EXPECT_TRUE(back.m_flag);
    }
    {
        YDStringList l;
        WriteClockMsg(l, SMsgGameClock_(61, 3, 9, -2, "12:00 left"));
        SStringListReader r(l);
        SMsgGameClock_ back;
        ReadClockMsg(r, back);
        EXPECT_EQ(back.m_value, -2);
        EXPECT_EQ(back.m_turn, 9);
        EXPECT_EQ(back.m_time, 61u);
        EXPECT_EQ(back.m_code, 3);
        EXPECT_EQ(back.m_text, "12:00 left");
    }
}

TEST(GameMessages, MissingLinesAndBadNumbersLeaveFieldsAsTheyWere) {
    YDStringList clock;
    // "x" stands where the value belongs and does not parse, so the value stays 0. Reading still
    // moves on, and "5" becomes the turn.
    clock << "x"
          << "5";
    SStringListReader r(clock);
    SMsgGameClock_ back;
    ReadClockMsg(r, back);
    EXPECT_EQ(back.m_value, 0);
    EXPECT_EQ(back.m_turn, 5);
    EXPECT_EQ(back.m_time, 0u);
    EXPECT_EQ(back.m_code, -1);
    EXPECT_EQ(back.m_text, "");

    YDStringList sum;
    sum << "abc";
    SStringListReader s(sum);
    SMsgGameSum_ gameSum;
    ReadChecksumMsg(s, gameSum);
    EXPECT_EQ(gameSum.m_component, -1);
    EXPECT_EQ(gameSum.m_text, "");
}

TEST(GameMessages, DamagedOrderChainsAreDroppedNotTrusted) {
    const std::vector<std::vector<std::string>> bodies = {
        {"0*1", "3", "0", "1", "~~", "2", "0*1*1*0*6*2*0*c*r"},    // fewer packets than counted
        {"0*1", "3", "0", "1", "~7+~", "1", "0*1*1*zz*6*2*0*c*r"}, // a number that does not parse
        {"0*1", "3", "0", "1", "~7+~", "99999999", ""},            // an absurd count
        {"0*1", "3", "0", "1", "7+", "1", "0*1*1*0*6*2*0*c*r"},    // no ids frame
        {"0*1", "3", "0", "0", "1", "1", "5*4"},                   // a short move packet
    };
    for (const auto& body : bodies) {
        YDStringList l;
        for (const std::string& line : body)
            l << line;
        SStringListReader r(l);
        CMsgGameOrders back;
        back.Read(r);
        // A null chain alone could also mean that no order was given; the damaged mark tells the
        // two apart.
        EXPECT_TRUE(back.m_damaged) << body[4];
        EXPECT_EQ(back.m_spells, nullptr);
        EXPECT_EQ(back.m_moves, nullptr);
    }
    // A marker other than exactly "1" means the chain is absent.
    YDStringList l;
    // The blank after the 1 already makes the marker differ. An absent chain uses up only its
    // marker line, so "yes" is read as the spells marker and "0" as the moves marker.
    l << "0*1"
      << "3"
      << "1 "
      << "yes"
      << "0";
    SStringListReader r(l);
    CMsgGameOrders back;
    back.Read(r);
    EXPECT_FALSE(back.m_damaged);
    EXPECT_EQ(back.m_training, nullptr);
}

} // namespace

TEST(GameMessages, AnInitDumpNamesOnlyHousesOfTheTable) {
    struct Case {
        int32_t house;
        const char* shown;
    };
    // 4 is a house of the table, the others are not. 256 would turn into 0 if the number were
    // narrowed to a byte before the lookup.
    for (const Case& c : {Case{4, "house: 4 (Nature)"}, Case{256, "house: 256 (?)"},
                          Case{-1, "house: -1 (?)"}, Case{13, "house: 13 (?)"}}) {
        SMsgRedInit_ init("bob", c.house);
        // A sum set here spares the dump from computing one out of the spell-cost table.
        init.SetSum(1);
        EXPECT_NE(init.ToString().find(c.shown), std::string::npos) << init.ToString();
    }
}
