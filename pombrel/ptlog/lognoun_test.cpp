#include "pombrel/ptlog/lognoun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

#include "platform/loop/event_loop.h"
#include "pombrel/ptlog/log_testing.h"
#include "pombrel/ptlog/modal_trace.h"

using orbtest::LogCapture;
using ::testing::ElementsAre;

namespace {

std::string Addr(const void* p) {
    std::ostringstream s;
    s << p;
    return s.str();
}

const std::string& MediatorName() {
    static const std::string name = "lobby mediator";
    return name;
}

struct Mediator : PT::CLogNoun {
    Mediator() : PT::CLogNoun(MediatorName()) {}
};

TEST(LogNoun, BirthAndDeathLinesCarryTheSameAddress) {
    LogCapture log;
    std::string addr;
    {
        Mediator m;
        addr = Addr(static_cast<PT::CLogNoun*>(&m));
    }
    EXPECT_THAT(log.Bodies(), ElementsAre("+" + addr + " lobby mediator", "~" + addr + " lobby mediator"));
}

struct Counted : PT::CRefCount {
    explicit Counted(bool* destroyed) : m_destroyed(destroyed) {}
    ~Counted() override { *m_destroyed = true; }
    bool* m_destroyed;
};

TEST(RefCount, TraceLinesAndSelfDestruction) {
    LogCapture log;
    PT::SetRefCountTrace(true);
    bool destroyed = false;
    auto* obj = new Counted(&destroyed);
    std::string addr = Addr(static_cast<PT::CRefCount*>(obj));
    EXPECT_EQ(obj->AddRef(), 1);
    EXPECT_EQ(obj->AddRef(), 2);
    EXPECT_EQ(obj->Release(), 1);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(obj->Release(), 0);
    EXPECT_TRUE(destroyed);
    PT::SetRefCountTrace(false);
    EXPECT_THAT(log.Bodies(), ElementsAre("++" + addr + " == 1", "++" + addr + " == 2", "--" + addr + " == 1",
                                          "--" + addr + " == 0"));
}

TEST(RefCount, SilentWithoutTraceAndCopiesStartAtZero) {
    LogCapture log;
    bool destroyed = false;
    Counted a(&destroyed);
    a.AddRef();
    Counted b(a);
    EXPECT_EQ(b.RefCount(), 0);
    EXPECT_EQ(log.Text(), "");
}

TEST(ModalTrace, NestedLoopsShowSerialsAndDepths) {
    LogCapture log;
    plat::ManualEventLoop loop;
    plat::EventLoopScope scope(loop);
    int innerDepth = -1;
    plat::FakeModalDialog inner([&](plat::FakeModalDialog& d) {
        innerDepth = PT::GetModalDepth();
        d.EndDialog(7);
    });
    intptr_t innerResult = 0;
    plat::FakeModalDialog outer([&](plat::FakeModalDialog& d) {
        innerResult = PT::LoggedDoModalAt(inner, "inner", kLogInfo);
        d.EndDialog(1);
    });
    EXPECT_EQ(PT::GetModalDepth(), 0);
    EXPECT_EQ(PT::LoggedDoModal(outer, "outer") >= 0, true);
    EXPECT_EQ(innerResult, 7);
    EXPECT_EQ(innerDepth, 2);
    EXPECT_EQ(PT::GetModalDepth(), 0);

    std::string o = Addr(&outer), i = Addr(&inner);
    auto bodies = log.Bodies();
    ASSERT_EQ(bodies.size(), 4u);
    // The serial numbers count every traced loop of the program; these two are consecutive.
    auto serialOf = [](const std::string& line) { return std::stoi(line.substr(11, 4)); };
    int first = serialOf(bodies[0]);
    EXPECT_EQ(bodies[0],
              "{ // modal(" + bodies[0].substr(11, 4) + ", " + o + ", depth 0): outer ====> blocks");
    EXPECT_EQ(bodies[1],
              "{ // modal(" + bodies[1].substr(11, 4) + ", " + i + ", depth 1): inner ====> blocks");
    EXPECT_EQ(bodies[2],
              "} // modal(" + bodies[1].substr(11, 4) + ", " + i + ", depth 1): inner <==== wakens");
    EXPECT_EQ(bodies[3],
              "} // modal(" + bodies[0].substr(11, 4) + ", " + o + ", depth 0): outer <==== wakens");
    EXPECT_EQ(serialOf(bodies[1]), first + 1);
    EXPECT_EQ(bodies[0][11], ' '); // right-aligned in four characters
}

TEST(ModalTrace, ExchangeIfUnchanged) {
    LogCapture log;
    int a = 0, b = 0;
    int* slot = nullptr;
    int before = PT::ModalViolationCount();
    EXPECT_TRUE(PT::ExchangeIfUnchanged(slot, static_cast<int*>(nullptr), &a, "open"));
    EXPECT_EQ(slot, &a);
    // Busy: another dialog already there while none was expected.
    EXPECT_FALSE(PT::ExchangeIfUnchanged(slot, static_cast<int*>(nullptr), &b, "open"));
    EXPECT_EQ(slot, &a);
    // Mutated: the expected dialog was replaced behind our back.
    EXPECT_FALSE(PT::ExchangeIfUnchanged(slot, &b, static_cast<int*>(nullptr), "close"));
    EXPECT_EQ(PT::ModalViolationCount(), before + 2);
    EXPECT_THAT(log.Bodies(), ElementsAre("SAFT((" + Addr(&a) + " != " + Addr(nullptr) + ") = " + Addr(&b) +
                                              "): ref is busy in open",
                                          "SAFT((" + Addr(&a) + " != " + Addr(&b) + ") = " + Addr(nullptr) +
                                              "): ref mutated in close"));
}

} // namespace
