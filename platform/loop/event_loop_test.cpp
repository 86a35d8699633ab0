/*
 * Exercises the manual event loop, the modal dialogs that run on it, and the message-box presenter
 * and hook, with no window and no real waiting. The loop cases share a fixture: recorders append
 * what they receive to one log, while the test moves the loop on by draining, pumping or advancing
 * a fake clock, then compares log and clock. The modal cases run fake dialogs on that same loop,
 * because it is the installed one. The presenter and hook are process-wide, so a case that
 * installs one also takes it out again.
 */
#include "platform/loop/event_loop.h"
#include "platform/loop/modal.h"
#include "platform/loop/presenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace plat {
namespace {

// Records what reaches it as "msg:w:l" texts.
struct Recorder : MessageTarget {
    // Not owned, and shared by the recorders of a test, so one list shows the order of deliveries
    // across targets.
    std::vector<std::string>* log;
    std::string name;
    // Runs after the message is logged, so whatever it causes in a nested pump appears later in
    // the log than the message itself.
    std::function<void(MsgId, WPARAM, LPARAM)> onMessage;
    Recorder(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    LRESULT HandleMessage(MsgId msg, WPARAM w, LPARAM l) override {
        log->push_back(name + ":" + std::to_string(msg) + ":" + std::to_string(w) + ":" + std::to_string(l));
        if (onMessage)
            onMessage(msg, w, l);
        // Derived from the message so that a test can recognise the handler's own answer: sending
        // 8024 gives 8025.
        return static_cast<LRESULT>(msg) + 1;
    }
};

// googletest builds a new fixture for each test, so the log starts empty and the expected times
// count from 0.
class ManualLoopTest : public ::testing::Test {
protected:
    ManualEventLoop loop;
    // Declared after the loop so that it is destroyed first, while the loop it refers to still
    // exists.
    EventLoopScope scope{loop};
    std::vector<std::string> log;
};

TEST_F(ManualLoopTest, PostedMessagesArriveInOrderAndOnlyWhenDrained) {
    Recorder a(&log, "a"), b(&log, "b");
    EXPECT_TRUE(loop.Post(&a, 1529, 1, 2));
    EXPECT_TRUE(loop.Post(&b, 1530));
    EXPECT_TRUE(loop.Post(&a, WM_CLOSE));
    // A null target is refused and nothing is queued, which is why the drain below counts 3 and
    // not 4.
    EXPECT_FALSE(loop.Post(nullptr, 1531));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(loop.DrainPosted(), 3u);
    // WM_CLOSE is 16, and parameters left out of Post arrive as 0.
    EXPECT_EQ(log, (std::vector<std::string>{"a:1529:1:2", "b:1530:0:0", "a:16:0:0"}));
    // Send reaches the handler at once, without a drain, and passes its answer back; with no
    // target the answer is 0.
    EXPECT_EQ(loop.Send(&a, 8024, 3), 8025);
    EXPECT_EQ(loop.Send(nullptr, 8024), 0);
}

TEST_F(ManualLoopTest, DestroyedTargetLosesItsMessagesAndTimers) {
    Recorder keep(&log, "keep");
    auto gone = std::make_unique<Recorder>(&log, "gone");
    loop.Post(gone.get(), 7024);
    loop.Post(&keep, 7025);
    // Would fall due at 350, inside the 1000 ms advanced below, so the log shows that the timer
    // went away with its target.
    loop.SetTimer(gone.get(), 104, 350);
    gone.reset();
    EXPECT_EQ(loop.DrainPosted(), 1u);
    loop.AdvanceTime(1000);
    EXPECT_EQ(log, (std::vector<std::string>{"keep:7025:0:0"}));
    EXPECT_EQ(loop.TimerCount(), 0u);
}

TEST_F(ManualLoopTest, MessagePostedToSelfDuringDeliveryComesAfterQueuedOnes) {
    Recorder a(&log, "a");
    a.onMessage = [&](MsgId msg, WPARAM, LPARAM) {
        if (msg == 1)
            loop.Post(&a, 3);
    };
    // Handling 1 posts 3 while 2 is still waiting, so 3 joins the end of the queue. The single
    // drain delivers it as well: draining goes on until the queue is empty, not just through the
    // messages present at the start.
    loop.Post(&a, 1);
    loop.Post(&a, 2);
    loop.DrainPosted();
    EXPECT_EQ(log, (std::vector<std::string>{"a:1:0:0", "a:2:0:0", "a:3:0:0"}));
}

TEST_F(ManualLoopTest, TimersFireAtDueTimesWithPointerSizedIds) {
    Recorder a(&log, "a");
    // An object address as id: must survive in full on 64-bit.
    const TimerId big = reinterpret_cast<TimerId>(&a) | (TimerId{1} << (sizeof(TimerId) * 8 - 1));
    std::vector<std::pair<int64_t, TimerId>> fired;
    // An id given with a target comes back unchanged. The callback reads the clock itself, so it
    // records the due time and not the end of the AdvanceTime step.
    ASSERT_EQ(loop.SetTimer(&a, big, 100,
                            [&](MessageTarget* t, TimerId id) {
                                EXPECT_EQ(t, &a);
                                fired.emplace_back(loop.NowMs(), id);
                            }),
              big);
    ASSERT_EQ(loop.SetTimer(&a, 7, 250), 7u);
    loop.AdvanceTime(99);
    EXPECT_TRUE(fired.empty());
    // One step crosses several due times: the first timer at 100, 200 and 300, timer 7 at 250. A
    // timer due exactly at the end of the step still fires.
    loop.AdvanceTime(201); // now 300
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_EQ(fired[0], std::make_pair(int64_t{100}, big));
    EXPECT_EQ(fired[2].first, 300);
    // The timer without a procedure arrives as WM_TIMER with the id as wParam.
    EXPECT_EQ(log, (std::vector<std::string>{"a:275:7:0"}));
    // Timers repeat until killed, so the first call finds this one and the second finds nothing.
    EXPECT_TRUE(loop.KillTimer(&a, big));
    EXPECT_FALSE(loop.KillTimer(&a, big));
    EXPECT_EQ(loop.NowMs(), 300);
}

TEST_F(ManualLoopTest, TimerKilledInsideItsOwnCallbackAndPostedMessagesGoFirst) {
    Recorder a(&log, "a");
    int calls = 0;
    // If the kill from inside the callback did not hold, this 50 ms timer would fire again and
    // again during the 500 ms advanced at the end.
    loop.SetTimer(&a, 1, 50, [&](MessageTarget*, TimerId id) {
        ++calls;
        loop.KillTimer(&a, id);
    });
    loop.Post(&a, 99);
    // Two timers due at the same moment fire in the order they were set.
    std::vector<int> order;
    // With no target and id 0 the loop picks the id itself; the returned value is what identifies
    // the timer.
    loop.SetTimer(nullptr, 0, 60, [&](MessageTarget*, TimerId) { order.push_back(1); });
    const TimerId second =
        loop.SetTimer(nullptr, 0, 60, [&](MessageTarget*, TimerId) { order.push_back(2); });
    EXPECT_NE(second, 0u);
    loop.AdvanceTime(60);
    EXPECT_EQ(calls, 1);
    // AdvanceTime delivers posted messages too, without a drain. The timer adds nothing here
    // because it has its own procedure.
    EXPECT_EQ(log, (std::vector<std::string>{"a:99:0:0"}));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    loop.AdvanceTime(500);
    EXPECT_EQ(calls, 1);
}

TEST_F(ManualLoopTest, NestedPumpingDeliversInOrder) {
    Recorder a(&log, "a");
    a.onMessage = [&](MsgId msg, WPARAM, LPARAM) {
        if (msg == 1) {
            loop.Post(&a, 10);
            loop.Post(&a, 11);
            EXPECT_TRUE(loop.PumpMessages()); // inside a handler: 2, 10, 11 arrive here
            log.push_back("back");
        }
    };
    // Message 2 is already queued when the handler of 1 posts 10 and 11, so the nested pump
    // delivers 2, 10, 11 before that handler logs "back". The outer drain then finds the queue
    // empty.
    loop.Post(&a, 1);
    loop.Post(&a, 2);
    loop.DrainPosted();
    EXPECT_EQ(log, (std::vector<std::string>{"a:1:0:0", "a:2:0:0", "a:10:0:0", "a:11:0:0", "back"}));
}

TEST_F(ManualLoopTest, WaitsAdvanceTheFakeClockAndStopOnConditionOrQuit) {
    Recorder a(&log, "a");
    int ticks = 0;
    loop.SetTimer(&a, 1, 1000, [&](MessageTarget*, TimerId) { ++ticks; });
    // The wait moves the fake clock from one timer to the next: ticks at 1000, 2000 and 3000 meet
    // the condition long before the 40000 ms limit.
    EXPECT_TRUE(loop.RunUntil([&] { return ticks == 3; }, 40000));
    EXPECT_EQ(loop.NowMs(), 3000);
    // Times out at 3000 + 5500 = 8500. Ticks at 4000 to 8000 add five to the earlier three, which
    // makes 8.
    EXPECT_FALSE(loop.RunUntil([&] { return ticks == 100; }, 5500));
    EXPECT_EQ(loop.NowMs(), 8500);
    EXPECT_EQ(ticks, 8);
    loop.Wait(0);
    EXPECT_EQ(loop.NowMs(), 8500);

    // While this repeating timer lives there is always a next event, and the unbounded wait below
    // would not return.
    loop.KillTimer(&a, 1);
    // No timers and nothing posted: an unbounded wait cannot end and says so.
    EXPECT_FALSE(loop.RunUntil([] { return false; }));

    loop.PostQuit(3);
    EXPECT_FALSE(loop.PumpMessages());
    // A pending quit wins even over a condition that already holds. LoopModal::DoModal allows for
    // this by checking m_ended as well as the answer of RunUntil.
    EXPECT_FALSE(loop.RunUntil([] { return true; }));
    // The quit code is still there, so the two calls above did not use up the quit.
    EXPECT_EQ(loop.Run(), 3);
    loop.ResetQuit();
}

TEST_F(ManualLoopTest, IdleHandlerRunsAfterMessagesWhileItAsksForMore) {
    std::vector<long> counts;
    // The handler gets a count that starts at 0, and true asks for another call: 0 and 1 answer
    // true, 2 answers false and ends the idle run.
    loop.SetIdleHandler([&](long n) {
        counts.push_back(n);
        return n < 2;
    });
    EXPECT_TRUE(loop.PumpMessages());
    EXPECT_EQ(counts, (std::vector<long>{0, 1, 2}));
}

TEST_F(ManualLoopTest, MainTargetIsForgottenWhenDestroyed) {
    auto main = std::make_unique<Recorder>(&log, "main");
    loop.SetMainTarget(main.get());
    EXPECT_EQ(loop.MainTarget(), main.get());
    main.reset();
    EXPECT_EQ(loop.MainTarget(), nullptr);
}

TEST_F(ManualLoopTest, ModalEndedByTimerByPostedMessageAndFromInside) {
    Recorder a(&log, "a");
    FakeModalDialog byTimer([&](FakeModalDialog& d) {
        loop.SetTimer(&a, 5, 200, [&](MessageTarget*, TimerId) {
            // Without this the timer would go on repeating after the dialog, and the last dialog
            // of this test needs a loop with no timers to give up.
            loop.KillTimer(&a, 5);
            d.EndDialog(IDYES);
        });
    });
    EXPECT_EQ(byTimer.DoModal(), IDYES);
    EXPECT_EQ(loop.NowMs(), 200);

    FakeModalDialog byMessage([&](FakeModalDialog& d) {
        a.onMessage = [&d](MsgId msg, WPARAM w, LPARAM) {
            if (msg == WM_COMMAND)
                d.EndDialog(static_cast<intptr_t>(w));
        };
        loop.Post(&a, WM_COMMAND, IDNO);
    });
    EXPECT_EQ(byMessage.DoModal(), IDNO);
    // The handler refers to byMessage, so it is dropped before other dialogs run.
    a.onMessage = nullptr;

    // Ends before the loop starts. The result survives because DoModal clears its state before the
    // enter callback, not after it.
    FakeModalDialog atOnce([](FakeModalDialog& d) { d.EndDialog(8); });
    EXPECT_EQ(atOnce.DoModal(), 8);
    EXPECT_FALSE(atOnce.IsModalRunning());

    // Nothing can end it on the manual loop: it gives up instead of hanging.
    FakeModalDialog never;
    EXPECT_EQ(never.DoModal(), -1);
}

TEST_F(ManualLoopTest, NestedModalsUnwindInnerFirst) {
    std::vector<std::string> order;
    FakeModalDialog inner([&](FakeModalDialog& d) {
        order.push_back("inner in");
        // The dialog's loop starts only after this callback returns, so the timer is what ends it,
        // 10 ms later.
        loop.SetTimer(nullptr, 0, 10, [&d, &order, this](MessageTarget*, TimerId id) {
            loop.KillTimer(nullptr, id);
            order.push_back("inner end");
            d.EndDialog(2);
        });
    });
    FakeModalDialog outer([&](FakeModalDialog& d) {
        order.push_back("outer in");
        EXPECT_TRUE(d.IsModalRunning() == false);
        // Blocks inside the outer dialog's enter callback until the inner dialog has ended, so the
        // outer one is not yet marked as running.
        order.push_back("inner=" + std::to_string(inner.DoModal()));
        d.EndDialog(1);
    });
    EXPECT_EQ(outer.DoModal(), 1);
    EXPECT_EQ(order, (std::vector<std::string>{"outer in", "inner in", "inner end", "inner=2"}));
}

TEST(ScriptedPresenterTest, RecordsBoxesAndAnswersFromScriptThenDefaults) {
    ScriptedPresenter p;
    PresenterScope scope(p);
    // Two answers for four boxes: the last two boxes fall back to the default of their style.
    p.Script({IDYES, IDCANCEL});
    std::vector<std::string> seen;
    p.OnShow([&](const ScriptedPresenter::Box& b) { seen.push_back(b.text); });
    EXPECT_EQ(ThePresenter().AppBox("Play again?", MB_YESNO), IDYES);
    EXPECT_EQ(ThePresenter().PlainBox("<b>peer</b>", "Chat", MB_OKCANCEL | MB_ICONEXCLAMATION), IDCANCEL);
    EXPECT_EQ(ThePresenter().AppBox("Quit?", MB_YESNO), IDNO);
    // An icon with no button bits means MB_OK, hence IDOK.
    EXPECT_EQ(ThePresenter().PlainBox("Stop", "T", MB_ICONSTOP), IDOK);
    ThePresenter().Beep(MB_ICONEXCLAMATION);

    ASSERT_EQ(p.Boxes().size(), 4u);
    EXPECT_EQ(p.Boxes()[1].kind, ScriptedPresenter::Kind::Plain);
    EXPECT_EQ(p.Boxes()[1].caption, "Chat");
    EXPECT_EQ(p.Boxes()[1].style, MB_OKCANCEL | MB_ICONEXCLAMATION);
    EXPECT_TRUE(p.Boxes()[1].scripted);
    EXPECT_FALSE(p.Boxes()[2].scripted);
    // The callback ran for scripted and default answers alike; the beep counts as neither box nor
    // call.
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(p.Beeps(), (std::vector<uint32_t>{48}));
}

TEST(ScriptedPresenterTest, DefaultAnswersAndValidAnswersPerStyle) {
    struct Case {
        uint32_t style;
        int def;
        int valid;
        int invalid;
    };
    for (const Case& c :
         {Case{MB_OK, IDOK, IDOK, IDCANCEL}, Case{MB_OKCANCEL, IDCANCEL, IDOK, IDYES},
          Case{MB_YESNO | MB_ICONSTOP, IDNO, IDYES, IDOK}, Case{MB_YESNOCANCEL, IDCANCEL, IDNO, IDOK},
          Case{MB_ABORTRETRYIGNORE, IDABORT, IDIGNORE, IDOK},
          Case{MB_RETRYCANCEL, IDCANCEL, IDRETRY, IDNO}}) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(DefaultAnswerFor(c.style), c.def);
        EXPECT_TRUE(IsAnswerOf(c.style, c.def));
        EXPECT_TRUE(IsAnswerOf(c.style, c.valid));
        EXPECT_FALSE(IsAnswerOf(c.style, c.invalid));
    }
}

TEST(MessageBoxHookTest, HookAnswersUntilRemoved) {
    EXPECT_EQ(CallMessageBoxHook("t", "c", 0), 0);
    std::string got;
    SetMessageBoxHook([&](const std::string& text, const std::string& caption, uint32_t style) {
        got = caption + "/" + text + "/" + std::to_string(style);
        SetMessageBoxHook(nullptr); // removing itself while running is allowed
        // The same value as with no hook at all, so only the captured text proves that the hook
        // ran.
        return 0;
    });
    EXPECT_TRUE(HasMessageBoxHook());
    EXPECT_EQ(CallMessageBoxHook("Out of sync", "Game", 48), 0);
    EXPECT_EQ(got, "Game/Out of sync/48");
    EXPECT_FALSE(HasMessageBoxHook());
}

} // namespace
} // namespace plat
