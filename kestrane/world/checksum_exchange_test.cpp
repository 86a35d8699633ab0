// Two clients' checksum exchanges on their own, joined by a queue of game messages: agreeing summaries end
// at once, differing ones walk the differing components on both sides and report once, and texts meet the
// sum of their own turn even when a side runs turns ahead.
#include "kestrane/world/checksum_exchange.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/msgfactory/table4_gamemsgs.h"
#include "pombrel/pttext/stringlist.h"

namespace {

struct STotals : SGameSum_ {
    explicit STotals(bool red) : SGameSum_(red) {}
    void Push(int component, int value) { m_sums[static_cast<size_t>(component)].Add(value); }
};

std::unique_ptr<SGameSum_> Sum(bool red, int squareSpells, int minionHp) {
    auto sum = std::make_unique<STotals>(red);
    sum->Push(kSumSquareSpells, squareSpells);
    sum->Push(kSumMinionHp, minionHp);
    return sum;
}

// The game messages of both sides in the order sent; each reaches its own side and the other.
struct SWire {
    struct SMessage {
        int from;
        YDStringList list;
    };
    std::deque<SMessage> queue;
};

class CPeer : public IChecksumPeer {
public:
    CPeer(SWire& wire, int side) : m_wire(wire), m_side(side) {}
    void SendChecksumText(int component, const std::string& text) override {
        YDStringList list;
        WriteChecksumMsg(list, {component, text});
        m_wire.queue.push_back({m_side, list});
    }
    void ShowChecksumError(const std::string& text) override { boxes.push_back(text); }
    void ReportOutOfSync(const std::string& cause) override { reports.push_back(cause); }
    void ChecksumDone() override { ++done; }

    std::vector<std::string> boxes;
    std::vector<std::string> reports;
    int done = 0;

private:
    SWire& m_wire;
    int m_side;
};

class ChecksumExchangeTest : public ::testing::Test {
protected:
    // Delivers what is queued, as the clients would take it, until nothing is left. When `only` is given,
    // the messages from the other side stay queued.
    void Pump(int only = -1) {
        std::deque<SWire::SMessage> held;
        while (!m_wire.queue.empty()) {
            SWire::SMessage message = std::move(m_wire.queue.front());
            m_wire.queue.pop_front();
            if (only != -1 && message.from != only) {
                held.push_back(std::move(message));
                continue;
            }
            m_exchange[message.from].Take(message.list, false, 1);
            m_exchange[1 - message.from].Take(message.list, true, 1);
        }
        m_wire.queue = std::move(held);
    }
    void PumpOne() {
        SWire::SMessage message = std::move(m_wire.queue.front());
        m_wire.queue.pop_front();
        m_exchange[message.from].Take(message.list, false, 1);
        m_exchange[1 - message.from].Take(message.list, true, 1);
    }
    void ExpectSettled() {
        for (int side : {0, 1}) {
            EXPECT_FALSE(m_exchange[side].HasGameSum()) << side;
            EXPECT_EQ(m_exchange[side].CountWaiting(), 0u) << side;
        }
    }

    SWire m_wire;
    CPeer m_peer[2] = {CPeer(m_wire, 0), CPeer(m_wire, 1)};
    CChecksumExchange m_exchange[2] = {CChecksumExchange(m_peer[0]), CChecksumExchange(m_peer[1])};
};

TEST_F(ChecksumExchangeTest, AgreeingSummariesEndTheTurnsComparisonOnBothSides) {
    m_exchange[0].Send(1, Sum(true, 4, 9));
    m_exchange[1].Send(1, Sum(false, 4, 9));
    Pump();
    for (const CPeer& peer : m_peer) {
        EXPECT_EQ(peer.done, 1);
        EXPECT_TRUE(peer.boxes.empty());
        EXPECT_TRUE(peer.reports.empty());
    }
    ExpectSettled();
}

TEST_F(ChecksumExchangeTest, DifferingSummariesWalkEveryDifferingComponentAndReportOnce) {
    m_exchange[0].Send(3, Sum(true, 4, 9));
    m_exchange[1].Send(3, Sum(false, 3, 12));
    Pump();
    EXPECT_EQ(m_peer[0].boxes, (std::vector<std::string>{"[Turn 3]: Square spells differs by 1!",
                                                         "[Turn 3]: Minion HP differs by -3!"}));
    EXPECT_EQ(m_peer[1].boxes, (std::vector<std::string>{"[Turn 3]: Square spells differs by -1!",
                                                         "[Turn 3]: Minion HP differs by 3!"}));
    EXPECT_EQ(
        m_peer[0].reports,
        std::vector<std::string>{"[Turn 3]: Square spells differs by 1! [Turn 3]: Minion HP differs by -3!"});
    EXPECT_EQ(m_peer[1].reports.size(), 1u);
    EXPECT_EQ(m_peer[0].done, 1);
    EXPECT_EQ(m_peer[1].done, 1);
    ExpectSettled();
}

// Red's reply to a differing summary is still on its way when red's next turn ends: blue's reply reaches red
// after red made the next sum, and still meets the sum of its own turn.
TEST_F(ChecksumExchangeTest, AReplyAfterTheNextTurnBeganMeetsTheSumOfItsOwnTurn) {
    m_exchange[0].Send(1, Sum(true, 4, 9));
    m_exchange[1].Send(1, Sum(false, 6, 9));
    PumpOne();
    PumpOne();
    ASSERT_EQ(m_wire.queue.size(), 2u) << "both replies are under way";
    m_exchange[0].Send(2, Sum(true, 5, 9));
    m_exchange[1].Send(2, Sum(false, 5, 9));
    Pump();
    for (const CPeer& peer : m_peer) {
        ASSERT_EQ(peer.reports.size(), 1u);
        EXPECT_EQ(peer.reports[0].rfind("[Turn 1]: Square spells differs by ", 0), 0u) << peer.reports[0];
        EXPECT_EQ(peer.boxes.size(), 1u);
        EXPECT_EQ(peer.done, 2);
    }
    ExpectSettled();
}

// Only the newest three summaries are kept: texts of older ones meet nothing, and texts of no component are
// dropped.
TEST_F(ChecksumExchangeTest, TextsOfSummariesNoLongerKeptOrOfNoComponentAreDropped) {
    for (int turn = 1; turn <= 4; ++turn)
        m_exchange[0].Send(turn, Sum(true, 4, 9));
    Pump(0);
    m_exchange[1].Send(1, Sum(false, 5, 9));
    Pump();
    for (const CPeer& peer : m_peer) {
        EXPECT_EQ(peer.done, 0);
        EXPECT_TRUE(peer.boxes.empty());
    }
    EXPECT_EQ(m_exchange[0].CountWaiting(), 3u) << "red's summaries 2 to 4 wait for blue's";
    EXPECT_FALSE(m_exchange[1].HasGameSum()) << "blue's first sum was too old as it was made";

    YDStringList bad;
    WriteChecksumMsg(bad, {kSumComponents, "|1"});
    m_exchange[0].Take(bad, true, 5);
    YDStringList below;
    WriteChecksumMsg(below, {-2, "|1"});
    m_exchange[0].Take(below, true, 5);
    EXPECT_EQ(m_exchange[0].CountWaiting(), 3u);
    EXPECT_TRUE(m_peer[0].reports.empty());
}

} // namespace
