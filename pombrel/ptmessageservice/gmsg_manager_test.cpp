#include "pombrel/ptmessageservice/gmsg_manager.h"

#include <gtest/gtest.h>

#include "pombrel/ptlog/log_testing.h"
#include "pombrel/ptmessageservice/dispatcher.h"

namespace {

YDStringList Message(int32_t type, std::initializer_list<std::string> lines) {
    YDStringList list(type);
    for (const std::string& line : lines)
        list << line;
    return list;
}

std::vector<std::string> Texts(const std::vector<PT::SGmsgPiece>& pieces) {
    std::vector<std::string> out;
    for (const PT::SGmsgPiece& p : pieces)
        out.push_back(p.text);
    return out;
}

TEST(GmsgManagerTest, PiecesCarryTheirHeaderAndWholeLinesWherePossible) {
    PT::CGmsgManager m;
    EXPECT_EQ(Texts(PT::Pack(m, Message(20, {"a", "bc"}), 200)),
              std::vector<std::string>{"20_2__!0.0*1*0__a_bc_"});
    EXPECT_EQ(Texts(PT::Pack(m, Message(43, {}), 200)), std::vector<std::string>{"43_0__!0.0*2*0__"});
    // Not in-game: the counter stays and the piece carries its current value.
    EXPECT_EQ(Texts(PT::Pack(m, Message(7, {"x"}), 200)), std::vector<std::string>{"7_1__!0.0*2*0__x_"});
    EXPECT_EQ(m.GetCounter(), 2u);
    // A line that fits no empty piece is cut; whole lines that do not fit the open piece start the next.
    const std::string longLine(100, 'q');
    const auto pieces = Texts(PT::Pack(m, Message(20, {"ab", longLine, "cd"}), 80));
    EXPECT_EQ(pieces, (std::vector<std::string>{
                          "20_3__!0.0*3*0__ab_", "20_2__!1.0*4*0__" + std::string(64, 'q'),
                          "20_2__!2.1*5*0__" + std::string(36, 'q') + "_", "20_1__!3.0*6*0__cd_"}));
    for (const std::string& p : pieces)
        EXPECT_LE(p.size(), 80u);
}

TEST(GmsgManagerTest, ReceivedPiecesBecomeTheSentMessagesInOrder) {
    PT::CGmsgManager sender;
    const std::string longLine(300, 'z');
    std::vector<YDStringList> sent = {Message(20, {"a", "bc"}), Message(43, {}),
                                      Message(22, {"-1", longLine, "", "end"})};
    PT::CGmsgManager receiver;
    std::vector<std::string> delivered;
    for (const YDStringList& message : sent) {
        for (const PT::SGmsgPiece& piece : PT::Pack(sender, message, 100)) {
            YDStringList& list = receiver.Receive("bob", "G_" + piece.text);
            if (list.IsUsable()) {
                std::string joined = std::to_string(list.GetType());
                for (const std::string& line : list)
                    joined += "|" + line;
                delivered.push_back(joined);
                list.Clear();
            }
        }
    }
    EXPECT_EQ(delivered, (std::vector<std::string>{"20|a|bc", "43", "22|-1|" + longLine + "||end"}));
    EXPECT_EQ(receiver.GetMark(), sender.GetCounter());
}

TEST(GmsgManagerTest, AcknowledgedPiecesAreForgottenAndResentFromANumber) {
    PT::CGmsgManager m;
    for (uint32_t seq = 3; seq <= 7; ++seq)
        m.Remember(PT::CIrcPrivData("#gc1", "", "G", "p" + std::to_string(seq), 0), seq);
    m.DropAcked(5);
    ASSERT_EQ(m.GetHistory().front().seq, 5u); // the acknowledged one itself stays
    std::vector<PT::CIrcPrivData> out;
    EXPECT_EQ(m.CopyFrom(6, out), 2);
    EXPECT_EQ(out[0].GetPayload(), "p6");
    out.clear();
    EXPECT_EQ(m.CopyFrom(4, out), 0); // no longer kept
    // A received in-game piece acknowledges: the peer has everything below its ack.
    PT::SGmsgHeader header;
    header.type = 20;
    header.seq = 9;
    header.ack = 7;
    m.OnHeader(header);
    EXPECT_EQ(m.GetMark(), 9u);
    EXPECT_EQ(m.GetHistory().size(), 1u);
}

TEST(GmsgManagerTest, HeadersAreReadAsFarAsTheyGo) {
    struct Case {
        const char* text;
        bool ok;
        int32_t type, lines, piece, part;
        uint32_t seq, ack;
        const char* rest;
    };
    const Case cases[] = {
        {"20_2__!0.0*1*0__a_", true, 20, 2, 0, 0, 1, 0, "a_"},
        {"7_1__x_", true, 7, 1, 0, 0, 0, 0, "x_"},            // stops after the line count
        {"20_1__!3..2*9*4__q", true, 20, 1, 3, 2, 9, 4, "q"}, // a doubled '.'
        {"x_1__", false, 0, 0, 0, 0, 0, 0, "x_1__"},
        {"20_99999999999__", false, 20, 0, 0, 0, 0, 0, "99999999999__"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string_view text(c.text);
        PT::SGmsgHeader h;
        EXPECT_EQ(h.Read(text), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(h.type, c.type);
        EXPECT_EQ(h.lines, c.lines);
        EXPECT_EQ(h.piece, c.piece);
        EXPECT_EQ(h.part, c.part);
        EXPECT_EQ(h.seq, c.seq);
        EXPECT_EQ(h.ack, c.ack);
        EXPECT_EQ(text, c.rest);
    }
}

TEST(GmsgManagerTest, HostilePiecesAreDroppedNotAssembled) {
    orbtest::LogCapture log;
    PT::CGmsgManager m;
    // A continuation whose first piece never came.
    EXPECT_TRUE(m.Receive("eve", "G_20_1__!1.1*1*0__tail_").IsEmpty());
    // A message that announces more lines than any message has.
    EXPECT_EQ(m.Receive("eve", "G_20_2000000__!0.0*2*0__a_").GetType(), 0);
    // A line that never ends stops growing at the limit.
    YDStringList& list = m.Receive("eve", "G_20_1__!0.0*3*0__start");
    const std::string chunk(60000, 'x');
    for (int i = 0; i < 40 && list.GetType() != 0; ++i)
        m.Receive("eve", "G_20_1__!0.1*4*0__" + chunk);
    EXPECT_EQ(m.FrontList("eve").GetType(), 0);
    EXPECT_NE(log.Text().find("****GLITCH: Message too long dropped"), std::string::npos);
}

} // namespace
