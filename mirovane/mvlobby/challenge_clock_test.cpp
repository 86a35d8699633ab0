/*
 * Checks the clocks without a screen: a recording display keeps each call as a line of text, and
 * the tests compare those lines in order. Covered are the text form in both directions, the
 * descriptions, the phase rules and the change of kind.
 */
#include "mirovane/mvlobby/challenge_clock.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

using namespace MV;

// Stands in for the screen. It counts no time, so the tests call OnExpired themselves.
struct Display : IChallengeClock {
    std::vector<std::string> calls;
    void SetTime(int s, int step) override {
        calls.push_back("SetTime " + std::to_string(s) + " " + std::to_string(step));
    }
    void AddTime(int s) override { calls.push_back("AddTime " + std::to_string(s)); }
    void Hide() override { calls.push_back("Hide"); }
    void Show() override { calls.push_back("Show"); }
    void Start(uintptr_t id) override { calls.push_back("Start " + std::to_string(id)); }
    void Stop(uintptr_t id) override { calls.push_back("Stop " + std::to_string(id)); }
    void RaiseWaitState(int l) override { calls.push_back("Wait " + std::to_string(l)); }
    void Expired() override { calls.push_back("Expired"); }
    void ConfirmDelay() override { calls.push_back("Confirm"); }
    void ExpiredDraw() override { calls.push_back("Draw"); }
};

// The kind must be 1 to 4, as CreateClock gives null for others. The display is not owned and has
// to outlive the clock.
std::unique_ptr<BChallengeClock> Make(int kind, int time, int bonus, Display* d) {
    auto c = CreateClock(kind);
    c->StoreTime(time);
    c->StoreBonus(bonus);
    c->SetDisplay(d);
    return c;
}

TEST(GameClocks, TextFormsBothWays) {
    struct Case {
        int kind, time, bonus;
        std::string text;
    };
    for (const Case& c : {Case{1, 0, 0, "N"}, Case{2, 120, 0, "G120"}, Case{3, 1800, 10, "C1800+10"},
                          Case{4, 3600, 0, "L3600+0"}}) {
        auto clock = Make(c.kind, c.time, c.bonus, nullptr);
        std::ostringstream os;
        WriteClock(os, *clock);
        EXPECT_EQ(os.str(), c.text);
        std::istringstream is(c.text);
        std::unique_ptr<BChallengeClock> back;
        ASSERT_TRUE(ReadClock(is, back)) << c.text;
        EXPECT_EQ(back->GetKind(), c.kind);
        EXPECT_EQ(back->GetTime(), c.time);
        EXPECT_EQ(back->GetBonus(), c.kind == 2 ? 0 : c.bonus);
    }
    // Four ways to fail: the letter of the undefined kind, an unknown letter, no letter at all,
    // and a good letter without its time.
    for (const char* bad : {"-", "X12", "", "C"}) {
        std::istringstream is(bad);
        std::unique_ptr<BChallengeClock> none;
        EXPECT_FALSE(ReadClock(is, none)) << bad;
        // Still null because ReadClock hands over a clock only on success.
        EXPECT_EQ(none, nullptr);
    }
}

TEST(GameClocks, Descriptions) {
    struct Case {
        int kind, time, bonus;
        const char* text;
    };
    for (const Case& c :
         {Case{3, 1800, 10, "30 minutes + 10 seconds per turn"}, Case{3, 1800, 0, "30 minutes"},
          Case{4, 90, 0, "1:30 minutes"}, Case{2, 60, 0, "1 minute"}, Case{2, 45, 0, "45 seconds"}}) {
        std::ostringstream os;
        Make(c.kind, c.time, c.bonus, nullptr)->Describe(os);
        EXPECT_EQ(os.str(), c.text);
    }
    EXPECT_EQ(ClockDescription(*Make(2, 120, 0, nullptr)),
              "Grace clock: Expiration ends your turn.\r\nTime for each turn: 2 minutes.");
    // The unlimited clock adds no duration, so only its text and the full stop remain.
    EXPECT_EQ(ClockDescription(*Make(1, 0, 0, nullptr)), "Unlimited clock.");
    EXPECT_THROW(ClockKindText(5), std::out_of_range);
}

TEST(GameClocks, PhasesDriveTheDisplay) {
    Display d;
    auto grace = Make(2, 60, 0, &d);
    grace->NotifyTurnBegin();
    grace->NotifyTurnBegin();
    // Two turn starts in a row set the time once; the second finds the phase unchanged.
    EXPECT_EQ(d.calls, (std::vector<std::string>{"SetTime 60 -1"}));
    grace->NotifyOrders(100);
    grace->NotifyTurnBegin();
    // The orders caused no call of their own but changed the phase, so the next turn start sets
    // the time a second time.
    EXPECT_EQ(d.calls.size(), 2u);
    grace->OnExpired();
    EXPECT_EQ(d.calls.back(), "Wait 2");

    Display c;
    auto chess = Make(3, 1800, 10, &c);
    chess->NotifyOrders(0); // no running timer: no bonus
    EXPECT_TRUE(c.calls.empty());
    // Needed to leave the orders phase that the call with 0 entered; without it the next orders
    // would be dropped as a repeat. A chess clock makes no display call here.
    chess->NotifyTurnBegin();
    chess->NotifyOrders(100);
    EXPECT_EQ(c.calls, (std::vector<std::string>{"AddTime 10"}));
    chess->Run(100);
    chess->Halt(100);
    chess->OnExpired();
    EXPECT_EQ(c.calls.back(), "Expired");

    Display l;
    auto limit = Make(4, 3600, 0, &l);
    limit->NotifyStart(100);
    limit->Halt(100); // a running clock never stops
    limit->OnExpired();
    EXPECT_EQ(l.calls, (std::vector<std::string>{"Start 100", "Draw"}));

    auto clock = Make(3, 900, 5, &d);
    // Asking for the kind it already has changes nothing and says so; the next line builds a new
    // clock that must keep 900 and 5.
    EXPECT_FALSE(SetClockKind(clock, 3));
    EXPECT_TRUE(SetClockKind(clock, 4));
    EXPECT_EQ(clock->GetKind(), kClockLimit);
    EXPECT_EQ(clock->GetTime(), 900);
    EXPECT_EQ(clock->GetBonus(), 5);
    EXPECT_EQ(CreateClock(0), nullptr);
}

} // namespace
