#include "kestrane/msgfactory/order_chains.h"

#include <gtest/gtest.h>

#include "pombrel/ptlog/log_testing.h"
#include "pombrel/pttext/stringlist.h"

namespace {

std::vector<std::string> Lines(const YDStringList& list) {
    return {list.begin(), list.end()};
}

template <class Chain> Chain ReadBack(const YDStringList& list, bool* ok) {
    SStringListReader reader(list);
    Chain back;
    *ok = back.Read(reader);
    return back;
}

TEST(OrderChains, EachKindWritesItsLinesAndReadsThemBack) {
    // A minion spell (the third of its group), a square spell, a world spell with no cell.
    CSpellChain spells;
    spells.m_packets = {{301, 2, 1, 1700000000, {6, 2}, 0, "Bm2", "0000002A!5"},
                        {12, -1, 16, 7, {3, 3}, 1, "", "00000001!0"},
                        {8, -1, 128, 0, {-1, -1}, 0, "N", "FFFFFFFF!9"}};
    YDStringList list;
    spells.Write(list);
    EXPECT_EQ(Lines(list),
              (std::vector<std::string>{"~301+12+8+~", "3", "0*2*1*1700000000*6*2*0*Bm2*0000002A!5",
                                        "0*-1*16*7*3*3*1**00000001!0", "0*-1*128*0*-1*-1*0*N*FFFFFFFF!9"}));
    bool ok = false;
    EXPECT_EQ(ReadBack<CSpellChain>(list, &ok).m_packets, spells.m_packets);
    EXPECT_TRUE(ok);

    CTrainChain train;
    train.m_packets = {{2, 256, {0, 7}, 1}};
    YDStringList trainList;
    train.Write(trainList);
    EXPECT_EQ(Lines(trainList), (std::vector<std::string>{"1", "2*256*0*7*1"}));
    EXPECT_EQ(ReadBack<CTrainChain>(trainList, &ok).m_packets, train.m_packets);

    CMoveChain moves;
    moves.m_packets = {{{5, 4}, {3, 4}}};
    YDStringList moveList;
    moves.Write(moveList);
    EXPECT_EQ(Lines(moveList), (std::vector<std::string>{"1", "5*4*3*4"}));
    EXPECT_EQ(ReadBack<CMoveChain>(moveList, &ok).m_packets, moves.m_packets);
}

TEST(OrderChains, EmptyChainsAndLooseSeparators) {
    YDStringList empty;
    CSpellChain().Write(empty);
    EXPECT_EQ(Lines(empty), (std::vector<std::string>{"~~", "0"}));
    bool ok = false;
    EXPECT_TRUE(ReadBack<CSpellChain>(empty, &ok).m_packets.empty());
    EXPECT_TRUE(ok);
    // Any character stands where the writer put '*', but the cost and the reference end only at '*'.
    YDStringList loose;
    loose << "~9+~"
          << "1"
          << "0/1,2;3 4:5.0*c-1*r+2";
    const CSpellChain read = ReadBack<CSpellChain>(loose, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(read.m_packets.size(), 1u);
    EXPECT_EQ(read.m_packets[0], (CSpellPacket{9, 1, 2, 3, {4, 5}, 0, "c-1", "r+2"}));
    // The ids line must open and close with '~' and hold one id per packet.
    for (const char* ids : {"9+~", "~9+", "~+~", "~9+9+~x"}) {
        YDStringList bad;
        bad << ids << "1"
            << "0*1*2*3*4*5*0*c*r";
        const CSpellChain refused = ReadBack<CSpellChain>(bad, &ok);
        EXPECT_FALSE(ok) << ids;
        EXPECT_TRUE(refused.m_packets.empty()) << ids;
    }
}

// A mana choice travels as a training packet with a negated mana bit and no house; a novice trained into
// mana always names its nation, so the two stay apart wherever they stand, and the lines read back alike.
TEST(OrderChains, AManaChoiceIsATrainingPacketWithoutAHouse) {
    struct SCase {
        const char* what;
        CTrainPacket packet;
        bool choice;
    };
    const SCase cases[] = {
        {"a kind chosen for a town", {-16, 0, {4, 5}, 1}, true},
        {"a novice trained into mana", {-16, 8, {3, 2}, 1}, false},
        {"a recruit trained", {1, 8, {3, 2}, 1}, false},
        {"a recruit with no house", {2, 0, {3, 2}, 1}, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.packet.IsManaChoice(), c.choice);
        CTrainChain chain;
        chain.m_packets = {c.packet};
        YDStringList list;
        chain.Write(list);
        CTrainChain read;
        SStringListReader reader(list);
        ASSERT_TRUE(read.Read(reader));
        ASSERT_EQ(read.m_packets.size(), 1u);
        EXPECT_EQ(read.m_packets[0], c.packet);
        EXPECT_EQ(read.m_packets[0].IsManaChoice(), c.choice);
    }
}

TEST(OrderChains, DescriptionsAreLoggedAsEachPacketIsStored) {
    EXPECT_EQ(Describe(CMovePacket{{5, 4}, {3, 4}}), "CMovePacket : from (3,4) to (5,4)");
    EXPECT_EQ(Describe(CSpellPacket{301, 2, 1, 77, {6, 2}, 0, "Bm2", "0000002A!5"}),
              "CSpellPacket for spell 301 {target:1 square(6,2) pos:2 time:77 n:0 cc:Bm2 pid:0000002A!5");
    EXPECT_EQ(Describe(CTrainPacket{2, 256, {0, 7}, 1}),
              "CFactoryPacket at (0,7): class 2, nation 256, owner 1");
    orbtest::LogCapture log;
    CMoveChain moves;
    moves.m_packets = {{{1, 1}, {2, 2}}, {{3, 3}, {4, 4}}};
    YDStringList list;
    moves.Write(list);
    const std::string text = log.Text();
    EXPECT_NE(text.find("Storing CMovePacket : from (2,2) to (1,1)"), std::string::npos);
    EXPECT_NE(text.find("Storing CMovePacket : from (4,4) to (3,3)"), std::string::npos);
}

} // namespace
