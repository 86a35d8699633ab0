#include "pombrel/ptmessageservice/gmsg_manager.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "pombrel/ptlog/log_testing.h"
#include "pombrel/ptmessageservice/dispatcher.h"
#include "pombrel/ptmessageservice/gmsg_types.h"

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

// A sender's messages never interleave, so a piece that does not go on with the sender's unfinished message
// breaks it: the message is dropped and the fault reported once; a first piece then begins the next message.
TEST(GmsgManagerTest, APieceThatDoesNotGoOnWithAnUnfinishedMessageBreaksIt) {
    const struct {
        const char* name;
        std::vector<std::string> pieces;
        std::string fault;     // what TakeFault gives after the last piece
        std::string delivered; // the complete message afterwards: type and lines
    } cases[] = {
        {"a header announcing more lines than come",
         {"G_4_20000__!0.0*1*0__bob_", "G_20_1__!0.0*2*0__a_"},
         "Unfinished message 4 followed by another",
         "20|a"},
        {"a line cut short",
         {"G_4_3__!0.0*1*0__bob_xxxx", "G_20_1__!0.0*2*0__a_"},
         "Unfinished message 4 followed by another",
         "20|a"},
        {"a next piece of another type",
         {"G_20_2__!0.0*1*0__a_", "G_22_1__!1.0*2*0__b_"},
         "Type mismatch",
         ""},
        {"a next piece with other lines", {"G_20_2__!0.0*1*0__a_", "G_20_5__!1.0*2*0__b_"}, "Line count", ""},
        {"a continuation of another type",
         {"G_20_1__!0.0*1*0__abc", "G_22_1__!1.1*2*0__def_"},
         "Type mismatch",
         ""},
        {"a message in two pieces", {"G_20_2__!0.0*1*0__a_", "G_20_1__!1.0*2*0__b_"}, "", "20|a|b"},
        {"a line in two pieces", {"G_20_1__!0.0*1*0__ab", "G_20_1__!1.1*2*0__cd_"}, "", "20|abcd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        orbtest::LogCapture log;
        PT::CGmsgManager m;
        std::string fault;
        for (const std::string& piece : c.pieces) {
            m.Receive("eve", piece);
            const std::string f = m.TakeFault();
            if (!f.empty())
                fault = f;
        }
        EXPECT_EQ(fault.substr(0, std::string(c.fault).size()), c.fault) << fault;
        EXPECT_EQ(m.TakeFault(), "") << "told once";
        std::string delivered;
        for (YDStringList out; m.TakeComplete("eve", out);) {
            delivered = std::to_string(out.GetType());
            for (const std::string& line : out)
                delivered += "|" + line;
        }
        EXPECT_EQ(delivered, c.delivered);
    }
}

// Each in-game piece of a sender is taken once, whatever the order of its numbers; a piece that comes again
// (resent after a return while its first copy was still on its way) is refused.
TEST(GmsgManagerTest, EachNumberedPieceOfASenderIsAdmittedOnce) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> pieces; // sender, payload
        std::string admitted;                                    // one letter a piece: y or n
    };
    const auto piece = [](int type, uint32_t seq) {
        return "G_" + std::to_string(type) + "_0__!0.0*" + std::to_string(seq) + "*0__";
    };
    const Case cases[] = {
        {"in order", {{"bob", piece(20, 1)}, {"bob", piece(22, 2)}, {"bob", piece(20, 3)}}, "yyy"},
        {"sent again after a return",
         {{"bob", piece(20, 1)},
          {"bob", piece(22, 3)},
          {"bob", piece(20, 4)},
          {"bob", piece(22, 2)},
          {"bob", piece(22, 3)},
          {"bob", piece(20, 4)},
          {"bob", piece(20, 5)}},
         "yyyynny"},
        {"an urgent piece overtakes",
         {{"bob", piece(22, 2)}, {"bob", piece(20, 1)}, {"bob", piece(20, 1)}},
         "yyn"},
        {"the same number twice at once", {{"bob", piece(20, 1)}, {"bob", piece(20, 1)}}, "yn"},
        {"senders count apart", {{"bob", piece(20, 1)}, {"ann", piece(20, 1)}, {"ann", piece(20, 1)}}, "yyn"},
        {"the referee's pieces carry no number", {{"Warden", piece(30, 0)}, {"Warden", piece(60, 0)}}, "yy"},
        {"pieces outside the game are not numbered",
         {{"bob", piece(20, 4)}, {"bob", piece(993, 4)}, {"bob", piece(7, 4)}},
         "yyy"},
        {"a piece without a header is left to the assembly", {{"bob", "G"}, {"bob", "G_x"}}, "yy"},
        {"a gap far behind the highest number is given up",
         {{"bob", piece(20, 1)},
          {"bob", piece(20, 1 + PT::CGmsgManager::kMaxMissing)},
          {"bob", piece(20, 1 + 2 * PT::CGmsgManager::kMaxMissing)},
          {"bob", piece(20, 2)},
          {"bob", piece(20, 2 * PT::CGmsgManager::kMaxMissing)}},
         "yyyny"},
        {"a number further ahead than may still come is refused",
         {{"bob", piece(20, 1)},
          {"bob", piece(20, 4000000000u)},
          {"bob", piece(20, 2 + PT::CGmsgManager::kMaxMissing)},
          {"bob", piece(20, 2)}},
         "ynny"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PT::CGmsgManager m;
        std::string admitted;
        for (const auto& [sender, payload] : c.pieces)
            admitted += m.Admit(sender, payload) ? 'y' : 'n';
        EXPECT_EQ(admitted, c.admitted);
    }
    // Leaving the channel starts the numbers again.
    PT::CGmsgManager m;
    EXPECT_TRUE(m.Admit("bob", piece(20, 1)));
    m.Clear();
    EXPECT_TRUE(m.Admit("bob", piece(20, 1)));
}

// A client that stopped comes back from its log: the pieces both sides sent, put back in the order they
// went, leave a manager numbering, acknowledging and resending as the stopped one would have.
TEST(GmsgManagerTest, ThePiecesOfAStoppedGameArePutBackAsTheyWere) {
    PT::CGmsgManager live;  // the client before it stopped
    PT::CGmsgManager other; // its opponent's
    struct SLogged {
        std::string sender;
        bool own;
        PT::CIrcPrivData record;
    };
    std::vector<SLogged> log;
    const auto send = [&](PT::CGmsgManager& from, PT::CGmsgManager& to, const std::string& nick, bool own,
                          const YDStringList& message) {
        for (const PT::SGmsgPiece& piece : PT::Pack(from, message, 100)) {
            const PT::CIrcPrivData record("#gc1", "", "G", piece.text, 1);
            if (PT::IsInGameMsgType(message.GetType()))
                from.Remember(record, piece.seq);
            if (to.Admit(nick, "G_" + piece.text))
                to.Receive(nick, "G_" + piece.text);
            log.push_back({nick, own, record});
        }
    };
    send(live, other, "me", true, Message(7, {"handshake"}));
    send(live, other, "me", true, Message(20, {"orders of turn one", std::string(150, 'o')}));
    send(other, live, "bob", false, Message(20, {"theirs"}));
    send(live, other, "me", true, Message(22, {"sum"}));
    send(other, live, "bob", false, Message(22, {"their sum"}));
    send(live, other, "me", true, Message(20, {"orders of turn two"}));
    // A piece sent again after an earlier return repeats one kept already.
    ASSERT_GE(log.size(), 8u) << "the first orders take more than one piece";
    const SLogged repeated = log[1];
    log.push_back(repeated);

    PT::CGmsgManager back;
    for (const SLogged& piece : log)
        back.Restore(piece.sender, piece.own, piece.record);
    EXPECT_EQ(back.GetCounter(), live.GetCounter());
    EXPECT_EQ(back.GetMark(), live.GetMark());
    std::vector<uint32_t> kept, liveKept;
    for (const auto& k : back.GetHistory())
        kept.push_back(k.seq);
    for (const auto& k : live.GetHistory())
        liveKept.push_back(k.seq);
    EXPECT_EQ(kept, liveKept);
    ASSERT_FALSE(kept.empty());
    // What the opponent has not acknowledged goes again, byte for byte.
    std::vector<PT::CIrcPrivData> again, liveAgain;
    EXPECT_EQ(back.CopyFrom(kept.front(), again), live.CopyFrom(kept.front(), liveAgain));
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again.back().GetPayload(), liveAgain.back().GetPayload());
    // The opponent's pieces count as received once; the next of ours takes the next number.
    EXPECT_FALSE(back.Admit("bob", "G_" + log[2].record.GetPayload()));
    const auto next = PT::Pack(back, Message(20, {"turn three"}), 100);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].seq, live.GetCounter() + 1);
}

TEST(GmsgManagerTest, OnlyNumberedGamePiecesArePutBack) {
    const struct {
        const char* name;
        bool own;
        std::string verb;
        std::string payload;
    } cases[] = {
        {"our handshake", true, "G", "7_1__!0.0*0*0__x_"},
        {"the referee's ready", false, "G", "30_0__!0.0*0*0__"},
        {"our return", true, "G", "992_0__!0.0*3*2__"},
        {"a chat verb", true, "CHAT", "20_0__!0.0*5*0__"},
        {"no header", false, "G", "nothing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PT::CGmsgManager m;
        m.Restore(c.own ? "me" : "Warden", c.own, PT::CIrcPrivData("#gc1", "", c.verb, c.payload, 0));
        EXPECT_EQ(m.GetCounter(), 0u);
        EXPECT_EQ(m.GetMark(), 0u);
        EXPECT_TRUE(m.GetHistory().empty());
    }
}

TEST(GmsgManagerTest, ACompleteMessageIsTakenOutWithoutBeingHandedOn) {
    PT::CGmsgManager m;
    YDStringList out;
    m.Receive("bob", "G_20_2__!0.0*1*0__a_");
    EXPECT_FALSE(m.TakeComplete("bob", out)) << "half a message";
    EXPECT_FALSE(m.TakeComplete("ann", out)) << "nothing from this sender";
    m.Receive("bob", "G_20_1__!1.0*2*0__b_");
    m.Receive("bob", "G_43_0__!0.0*3*0__");
    ASSERT_TRUE(m.TakeComplete("bob", out));
    EXPECT_EQ(out.GetType(), 20);
    EXPECT_EQ(std::vector<std::string>(out.begin(), out.end()), (std::vector<std::string>{"a", "b"}));
    ASSERT_TRUE(m.TakeComplete("bob", out));
    EXPECT_EQ(out.GetType(), 43);
    EXPECT_FALSE(m.TakeComplete("bob", out));
    EXPECT_EQ(m.ListCount("bob"), 1) << "the last list stays for reuse";
}

} // namespace
