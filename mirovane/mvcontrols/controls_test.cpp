/*
 * Drives the chat, text-entry, timer, list, button and progress controls through real windows and
 * checks what they show, return and report. The fixture gives a test a visible popup as parent, a
 * presenter that records beeps and message boxes, and an event loop whose time moves when the test
 * advances it. Small structs stand in for a control's owner and log its calls as strings, so that
 * order can be compared as well as content. Bitmap tests first write their pictures into a
 * temporary game home. Process-wide settings, such as the desktop opener and the chat trace, are
 * put back within the test that changes them.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>
#include <QWidget>

#include "mirovane/mvcontrols/bitmap_buttons.h"
#include "mirovane/mvcontrols/chat_controls.h"
#include "mirovane/mvcontrols/progress_groups.h"
#include "mirovane/mvcontrols/rich_scroll.h"
#include "mirovane/mvcontrols/timer_texts.h"
#include "mirovane/mvdata/game_dirs.h"
#include "mirovane/mvdata/game_home_testing.h"
#include "mirovane/mvgraphics/blit_front.h"
#include "mirovane/mvgraphics/dib_testing.h"
#include "platform/loop/presenter.h"
#include "platform/net/desktop_open.h"
#include "platform/ui/qt_ui.h"
#include "platform/ui/ui_testing.h"
#include "pombrel/ptdata/data_testing.h"
#include "pombrel/ptlog/log_testing.h"

namespace {

class ControlsTest : public ::testing::Test {
protected:
    // Runs once before the first fixture object exists, because Qt needs its application object
    // before a widget is made.
    static void SetUpTestSuite() { orbtest::EnsureTestApp(); }
    void SetUp() override {
        // A fatal failure here makes gtest skip the test body, so the tests can use top without
        // checking it.
        ASSERT_TRUE(top.Create(nullptr, CRect(0, 0, 400, 300), 0, plat::WS_POPUP | plat::WS_VISIBLE));
    }
    // Declaration order matters: each scope is built on the presenter or loop declared just before
    // it. Destruction runs backwards, so top goes first, while the loop and the presenter are
    // still in place.
    orbtest::DataEnv env;
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope{presenter};
    plat::ManualEventLoop loop;
    plat::EventLoopScope loopScope{loop};
    plat::Window top;

    // A chat display of 300 x 80 in the top window, set up and holding the lines "line 0" ... .
    void FillChat(CChatDisplay& chat, int lines) {
        // The ASSERT macros need a function that returns void. A failure here leaves FillChat
        // only; the calling test carries on.
        ASSERT_TRUE(chat.Create(&top, 1));
        chat.MoveWindow(CRect(0, 0, 300, 80));
        chat.SetupFormat(-13, 0, RGB(0, 0, 0), plat::CLR_NONE);
        // At a font height of 13 only about six lines fit into 80 pixels, so the 20 or 40 lines
        // the tests ask for give a scroll range.
        for (int i = 0; i < lines; ++i)
            chat.AppendLine("P", "line " + std::to_string(i), RGB(200, 200, 200));
    }
};

// --- chat ------------------------------------------------------------------------------------------

TEST_F(ControlsTest, ChatLinesSpeakersAndLinks) {
    CChatDisplay chat(2);
    // The id is above 65535, so it does not fit into 16 bits; creation has to accept it all the
    // same.
    ASSERT_TRUE(chat.Create(&top, 66666));
    chat.MoveWindow(CRect(0, 0, 300, 100));
    chat.SetupFormat(-13, 0, RGB(0, 0, 0), plat::CLR_NONE);
    chat.AppendLine("Ann", "hello", RGB(255, 0, 0));
    chat.AppendLine("--- Turn 2 ---", "", RGB(0, 255, 0));
    chat.AppendLine("", "no speaker", RGB(0, 0, 255));
    // The colon and space appear only between a speaker and a text: a speaker alone and a text
    // alone are written bare. Each of the three lines ends in a newline.
    EXPECT_EQ(chat.GetPlainText(), "Ann: hello\n--- Turn 2 ---\nno speaker\n");
    std::vector<std::string> opened;
    // The opener is shared by the whole process and this one refers to the local vector, so the
    // previous one must be back before the test returns. The checks in between are EXPECT, not
    // ASSERT, so that a failure cannot skip that.
    const plat::DesktopOpener previous = plat::SetDesktopOpener([&](const std::string& u, plat::OpenKind) {
        opened.push_back(u);
        return true;
    });
    EXPECT_TRUE(chat.OpenLink("https://example.org/x"));
    EXPECT_FALSE(chat.OpenLink("file:///etc/passwd"));
    EXPECT_FALSE(chat.OpenLink("javascript:alert(1)"));
    // Checks the opener's side too: the two refused addresses must not have reached it, whatever
    // OpenLink returned.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/x"}));
    plat::SetDesktopOpener(previous);
    // Peer text stays text.
    chat.AppendLine("Eve", "<b>bold</b>", RGB(255, 255, 255));
    // Had the line been read as markup, the tags would have become formatting and be missing from
    // the plain text.
    EXPECT_NE(chat.GetPlainText().find("<b>bold</b>"), std::string::npos);
}

TEST_F(ControlsTest, ChatFollowsOrKeepsTheReadersPlace) {
    for (int policy : {2, 0}) {
        SCOPED_TRACE(policy);
        CChatDisplay chat(policy);
        FillChat(chat, 40);
        int pos = 0, limit = 0;
        ASSERT_TRUE(chat.GetVScroll(pos, limit));
        if (policy == 2)
            EXPECT_EQ(pos, limit); // followed to the bottom
        else
            EXPECT_EQ(pos, 0); // never follows
        // A reader who scrolled up keeps the view and the selection: with the caret at the start, and with
        // the caret at the end but the view more than the policy's lines up.
        const auto keeps = [&](int lines, int caret) {
            // A negative caret stands for the end of the text. Equal start and end make an empty
            // selection, which is a plain caret.
            chat.SetSel(caret < 0 ? chat.GetTextLength() : caret, caret < 0 ? chat.GetTextLength() : caret);
            chat.LineScroll(lines);
            int before = 0, after = 0, first = -1, last = -1;
            chat.GetVScroll(before, limit);
            // Taken before the append, because the new line makes the text longer and the old end
            // is then no longer the end.
            const int selBefore = caret < 0 ? chat.GetTextLength() : caret;
            chat.AppendLine("P", "more", RGB(200, 200, 200));
            chat.GetVScroll(after, limit);
            chat.GetSel(first, last);
            EXPECT_EQ(after, before);
            EXPECT_EQ(first, selBefore);
        };
        // A thousand lines up is more than the text holds, so the view stops at its top.
        keeps(-1000, 0);
        keeps(-5, -1);
        if (policy == 2) {
            // Scrolled back with the caret still at the end: the view stays, line for line.
            chat.LineScroll(-10);
            // Text is added below the view, so an undisturbed view keeps the same first line after
            // all three appends.
            const int firstLine = chat.GetFirstVisibleLine();
            for (int i = 0; i < 3; ++i)
                chat.AppendLine("Q", "news " + std::to_string(i), RGB(200, 200, 200));
            EXPECT_EQ(chat.GetFirstVisibleLine(), firstLine);
            // Back at the bottom with the caret at the end, new lines are followed again.
            chat.LineScroll(1000);
            // Following needs both conditions: the view near the bottom and the caret at the end.
            // Scrolling alone does not move the caret, so it is set as well.
            chat.SetSel(chat.GetTextLength(), chat.GetTextLength());
            chat.AppendLine("Q", "latest", RGB(200, 200, 200));
            chat.GetVScroll(pos, limit);
            EXPECT_EQ(pos, limit);
            // The last 7 characters are the six of "latest" and the newline, so nothing may follow
            // the new line.
            EXPECT_EQ(GetTextRangeString(chat, chat.GetTextLength() - 7, chat.GetTextLength()), "latest\n");
        }
    }
}

// True when a line begins with start. rfind with position 0 can match only at the very beginning,
// so it is a prefix test that does not search the rest of the line.
bool HasLine(const std::vector<std::string>& lines, const std::string& start) {
    for (const std::string& l : lines)
        if (l.rfind(start, 0) == 0)
            return true;
    return false;
}

TEST_F(ControlsTest, ChatTraceWritesItsLinesOnlyWhenSwitchedOn) {
    // The same steps run with the trace off and on; the off pass proves that the lines come from
    // the switch and not from ordinary logging.
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        orbtest::LogCapture log;
        // Switched on before the display is filled, because the first expected line, with length
        // 0, comes from the append into the still empty control.
        SetChatDisplayTrace(on);
        CChatDisplay chat(2);
        FillChat(chat, 20);
        // A reader with the caret amid the text.
        chat.SetSel(3, 3);
        chat.AppendLine("P", "more", RGB(200, 200, 200));
        // The switch is global, so it goes off before the checks and does not leak into later
        // tests.
        SetChatDisplayTrace(false);
        const std::vector<std::string> lines = log.Bodies();
        const char* const traced[] = {"SRCS::SelEnd(): len   0, old   0, new   0: at end!",
                                      "CREC: lines ",
                                      "CCD::ScrollToPos_(",
                                      "  LineScroll(-1)",
                                      "  SetScrollPos(",
                                      "SRCS::SelEnd(): len "};
        for (const char* t : traced)
            EXPECT_EQ(HasLine(lines, t), on) << t;
        bool amidst = false;
        // HasLine knows prefixes only. Here one single line must hold the old caret 3 and the word
        // amidst, so the three parts are looked for together.
        for (const std::string& l : lines)
            amidst = amidst || (l.find("SRCS::SelEnd()") == 0 && l.find("old   3") != std::string::npos &&
                                l.find(": amidst") != std::string::npos);
        EXPECT_EQ(amidst, on);
    }
}

TEST(TextStream, DeliversInChunksThenNothing) {
    afxx::STextIn abc("abc");
    char buffer[16];
    // Starts at -1 so that a callback which leaves the count unwritten is noticed.
    int count = -1;
    const afxx::SEditStream stream = afxx::MakeEditStream(abc);
    EXPECT_EQ(stream.callback(stream.cookie, buffer, 10, &count), 0u);
    EXPECT_EQ(count, 3);
    // The end of the text is not an error: the callback still returns 0, and the count of 0 is
    // what tells the reader to stop.
    EXPECT_EQ(stream.callback(stream.cookie, buffer, 10, &count), 0u);
    EXPECT_EQ(count, 0);
    // The source keeps a bare pointer to its text, so the string is a named local that outlives
    // it.
    const std::string ten = "0123456789";
    afxx::STextIn text(ten);
    std::vector<int> sizes;
    for (int i = 0; i < 4; ++i) {
        // The cookie is the source's address as an integer, passed by hand here instead of through
        // MakeEditStream.
        afxx::StreamInCallback(reinterpret_cast<uintptr_t>(&text), buffer, 4, &count);
        sizes.push_back(count);
    }
    // Ten bytes in pieces of four: two full pieces, the remaining two bytes, then nothing.
    EXPECT_EQ(sizes, (std::vector<int>{4, 4, 2, 0}));
}

// Walks the order the state needs: Capture, then SelEnd, then FollowEnd or Restore. SelEnd
// compares the captured selection start with the text length, 11 for "hello world", and FollowEnd
// relies on the atEnd it leaves behind.
TEST_F(ControlsTest, SelEndTellsWhetherTheCaretWasAtTheEnd) {
    plat::RichTextView view;
    ASSERT_TRUE(view.Create(&top, CRect(0, 0, 200, 60), 1));
    view.AppendText("hello world", plat::CharFormat{});
    SRichCtrlScrollState state;
    view.SetSel(11, 11);
    state.Capture(view, 3, 15, 2);
    EXPECT_EQ(state.SelEnd(view), "SRCS::SelEnd(): len  11, old  11, new  11: at end!");
    EXPECT_TRUE(state.atEnd);
    view.SetSel(2, 5);
    state.Capture(view, 3, 15, 2);
    // The old value is the start of the selection, 2, and the new one is the end to which SelEnd
    // has just collapsed it.
    EXPECT_EQ(state.SelEnd(view), "SRCS::SelEnd(): len  11, old   2, new  11: amidst");
    CPoint out;
    EXPECT_FALSE(state.FollowEnd(view, 3, out)); // the reader's caret was elsewhere
    state.Restore(view);
    int first = 0, last = 0;
    view.GetSel(first, last);
    // SelEnd had moved the caret to 11, so getting 2 and 5 back shows that Restore uses the
    // captured values and not the present ones.
    EXPECT_EQ(std::make_pair(first, last), std::make_pair(2, 5));
    // Few lines: no scroll range, so the follow position is -1.
    view.SetSel(11, 11);
    // Captured afresh, since the state still holds the selection from 2 to 5.
    state.Capture(view, 3, 15, 2);
    state.SelEnd(view);
    ASSERT_TRUE(state.FollowEnd(view, 3, out));
    EXPECT_EQ(out.y, -1);
    SRichCtrlScrollState never;
    // Caret and view are as in the check before, so the step of 0 alone accounts for the different
    // answer.
    never.Capture(view, 3, 15, 0);
    never.SelEnd(view);
    EXPECT_FALSE(never.FollowEnd(view, 3, out)); // step 0 never follows
}

struct Owner : IChatEdit {
    std::vector<std::string> lines;
    void SendChatLine(const std::string& line) override { lines.push_back(line); }
};

TEST_F(ControlsTest, ChatEditAndMaskedEdit) {
    Owner owner;
    CChatEdit edit(&owner);
    ASSERT_TRUE(edit.Create(&top, CRect(0, 0, 200, 20), 7));
    // The first Enter arrives as a window message, the one below as a Qt key event on the native
    // widget; both ways in must end in the same handling.
    edit.SendMessage(plat::WM_CHAR, '\r'); // empty: nothing sent
    EXPECT_TRUE(owner.lines.empty());
    edit.SetWindowText("hi there");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QCoreApplication::sendEvent(edit.Widget(), &enter);
    EXPECT_EQ(owner.lines, (std::vector<std::string>{"hi there"}));
    // The input is empty after sending, so a second Enter would send nothing.
    EXPECT_EQ(edit.GetWindowText(), "");
    CColorEdit colours;
    EXPECT_EQ(colours.GetBackColor(), RGB(245, 245, 245));
    EXPECT_EQ(colours.GetTextColor(), RGB(0, 0, 0));

    CMaskedEdit masked;
    // Mask and limit are set before the window exists and must still hold once it is created.
    masked.SetMask("/\\");
    masked.LimitText(4);
    ASSERT_TRUE(masked.Create(&top, CRect(0, 30, 200, 50), 8));
    masked.SendMessage(plat::WM_CHAR, '/');
    EXPECT_EQ(masked.GetWindowText(), "");
    // Exactly one beep in the whole test: the refused character gives it, while neither Enter, on
    // the empty or the filled input, made one.
    EXPECT_EQ(presenter.Beeps().size(), 1u);
    masked.SetText("a/b");
    EXPECT_EQ(masked.GetWindowText(), "ab");
    // Filtering gives "abcde", which the limit of 4 cuts to "abcd". Cutting first would leave
    // "a/b/" and so only "ab".
    masked.SetText("a/b/c/d/e"); // cut after the masked characters are gone
    EXPECT_EQ(masked.GetWindowText(), "abcd");
    // The chunked text source.
    afxx::STextIn in("abcdef");
    char buf[4];
    int n = 0;
    EXPECT_EQ(in.Read(buf, 4, n), 0);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(in.Read(buf, 4, n), 0);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(in.Read(buf, 4, n), 0);
    EXPECT_EQ(n, 0);
}

// --- timer texts -----------------------------------------------------------------------------------

TEST_F(ControlsTest, TimerTextsCountAndShow) {
    CTimerText t;
    ASSERT_TRUE(t.Create(&top, CRect(0, 0, 100, 20), 9));
    t.SetPrefix("Time ");
    // Minutes are not wrapped into hours: 6000 seconds are shown as 100:00, while 75 is one minute
    // and 15 seconds.
    for (const auto& [value, text] : std::vector<std::pair<int, std::string>>{
             {75, "Time 01:15"}, {6000, "Time 100:00"}, {5, "Time 00:05"}}) {
        t.SetValue(value);
        EXPECT_EQ(t.GetWindowText(), text);
    }
    int ticks = 0;
    t.SetTimerProc([&](plat::MessageTarget*, plat::TimerId) { ++ticks; });
    // Counting down stops at 00:00.
    t.SetTime(90, 0);
    // A step of 0 lets the timer choose its direction: down from a start above zero, up from zero.
    EXPECT_EQ(t.GetStep(), -1);
    ASSERT_EQ(t.Start(100), 100u);
    // Five ticks more than the 90 needed, so that the value is seen to stay at 0 and not turn
    // negative.
    for (int i = 0; i < 95; ++i)
        t.Tick();
    EXPECT_EQ(t.GetValue(), 0);
    EXPECT_EQ(t.GetTimerId(), 0u);
    // Counting up never stops by itself.
    t.SetTime(0, 0);
    EXPECT_EQ(t.GetStep(), 1);
    t.Start(100);
    for (int i = 0; i < 5; ++i)
        t.Tick();
    EXPECT_EQ(t.GetWindowText(), "Time 00:05");
    EXPECT_EQ(t.GetTimerId(), 100u);
    // Refusals.
    EXPECT_EQ(t.Start(100), 0u);
    // The running timer has id 100, so 55 is refused and the timer goes on.
    EXPECT_FALSE(t.Stop(55));
    // Fatal, because the lines below index both boxes.
    ASSERT_EQ(presenter.Boxes().size(), 2u);
    EXPECT_EQ(presenter.Boxes()[0].text, "CTT: Timer already running!");
    EXPECT_EQ(presenter.Boxes()[1].text, "CTT: Wrong timer id!");
    EXPECT_EQ(presenter.Boxes()[1].style, plat::MB_ICONEXCLAMATION);
    // Id 0 stops the timer whatever id it was started with, here 100.
    EXPECT_TRUE(t.Stop(0));
    // Step -5 from 3 gives 0 and stops.
    t.SetTime(3, -5);
    t.Start(7);
    t.Tick();
    // 3 - 5 would be -2; the value is held at 0.
    EXPECT_EQ(t.GetValue(), 0);
    EXPECT_EQ(t.GetTimerId(), 0u);
    // The timer runs on the event loop.
    t.SetTime(10, 0);
    t.Start(8);
    loop.AdvanceTime(3500);
    // 3500 ms hold three whole seconds. The count is exactly 3, so the many direct Tick calls
    // above did not go through the timer procedure.
    EXPECT_EQ(ticks, 3);
    CTimerText noWindow;
    EXPECT_EQ(noWindow.Start(1), 0u);
    EXPECT_EQ(presenter.Boxes().back().text, "CTT: No HWND!");
}

// Logs the host calls in order, with the argument of RaiseWaitState as part of the text.
struct Host : IClockText {
    std::vector<std::string> calls;
    void PlayTickSound() override { calls.push_back("tick"); }
    void RaiseWaitState(int l) override { calls.push_back("wait" + std::to_string(l)); }
    void ClockExpired() override { calls.push_back("expired"); }
    void ConfirmDelay() override { calls.push_back("confirm"); }
    void ClockExpired2() override { calls.push_back("draw"); }
};

TEST_F(ControlsTest, ClockTextsFollowTheirClocks) {
    Host host;
    CClockText local(&host, 1), remote(&host, 0);
    ASSERT_TRUE(local.Create(&top, CRect(0, 0, 100, 20), 10));
    ASSERT_TRUE(remote.Create(&top, CRect(0, 30, 100, 50), 11));
    local.Setup([](plat::MessageTarget*, plat::TimerId) {}, RGB(255, 255, 255), RGB(0, 0, 0), "Ann");
    remote.Setup([](plat::MessageTarget*, plat::TimerId) {}, RGB(255, 255, 255), RGB(0, 0, 0), "Bob");
    auto grace = MV::CreateClock(MV::kClockGrace);
    grace->StoreTime(2);
    local.SetClock(*grace);
    remote.SetClock(*grace);
    EXPECT_EQ(local.GetWindowText(), "00:02 Ann");
    local.BeginTurn();
    local.RunClock(100);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"tick"}));
    // Two seconds are stored: the first timer call returns 0, and the second, which uses them up,
    // returns 1 and raises the wait state.
    EXPECT_EQ(local.OnTimer(), 0);
    EXPECT_EQ(local.OnTimer(), 1);
    EXPECT_EQ(host.calls.back(), "wait2");
    // The remote text was given a clock but never BeginTurn or RunClock, so its timer call does
    // nothing and returns 0.
    EXPECT_EQ(remote.OnTimer(), 0); // not running
    local.HaltClock(100);
    EXPECT_EQ(local.GetTimerId(), 0u);
}

struct CountDown : CHasTimerText {};

TEST_F(ControlsTest, DialogCountDownRearmsItself) {
    CountDown cd;
    ASSERT_TRUE(cd.CreateTimerText(CRect(0, 0, 100, 20), &top));
    CTimerText* t = cd.GetTimerText();
    t->SetPrefix("Waiting for Bob: ");
    t->SetTime(3, -1);
    // The timer id is the address of the ITimer part of the object. The static_cast must come
    // first, because a base part need not lie at the object's own address; the KillTimer check
    // below has to build the id the same way.
    ASSERT_NE(t->Start(reinterpret_cast<plat::TimerId>(static_cast<MV::ITimer*>(&cd))), 0u);
    loop.AdvanceTime(1000);
    EXPECT_EQ(t->GetWindowText(), "Waiting for Bob: 00:02");
    // Two more seconds are enough; the other three must not take the value below 0.
    loop.AdvanceTime(5000);
    EXPECT_EQ(t->GetValue(), 0);
    EXPECT_FALSE(t->IsWindowVisible());
    // KillTimer finds nothing under that id, so the countdown has already removed its own timer.
    EXPECT_FALSE(loop.KillTimer(t, reinterpret_cast<plat::TimerId>(static_cast<MV::ITimer*>(&cd))));
}

TEST_F(ControlsTest, ColourListItems) {
    CColorListBox list(2);
    ASSERT_TRUE(list.Create(&top, CRect(0, 0, 200, 100), 12));
    EXPECT_EQ(list.AddItem("red", RGB(255, 0, 0), plat::CLR_NONE, RGB(0, 0, 255)), 0);
    list.AddString("plain");
    // The item came in through AddString and has no colour record, so there is nothing to change
    // and the answer is -1.
    EXPECT_EQ(list.SetItemColors(1, 0, 0, 0), -1);
    EXPECT_EQ(list.GetItemColors(1), std::make_pair(RGB(0, 0, 0), plat::CLR_NONE));
    EXPECT_EQ(list.GetSelectedSpell(), nullptr);
    plat::ImageDC dc(CSize(200, 20), RGB(10, 20, 30));
    list.DrawItem(dc, plat::DrawItemInfo{12, 0, 0, CRect(0, 0, 200, 20), 0});
    // A square of 12 x 12 four pixels in; the background stays the parent's.
    EXPECT_EQ(dc.GetPixel(4, 4), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(8, 8), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(16, 16), RGB(10, 20, 30));
    EXPECT_EQ(dc.GetPixel(150, 19), RGB(10, 20, 30));
    // Selected with flag 2: inverted colours (none stays none).
    list.SetItemColors(0, RGB(255, 0, 0), RGB(0, 0, 0), plat::CLR_NONE);
    plat::ImageDC sel(CSize(200, 20));
    list.DrawItem(sel, plat::DrawItemInfo{12, 0, plat::ODS_SELECTED, CRect(0, 0, 200, 20), 0});
    // The far corner is clear of the text, so it shows the bare background: black inverted to
    // white.
    EXPECT_EQ(sel.GetPixel(199, 19), RGB(255, 255, 255));
}

// A parent that counts its erased repaints (only an invalidation with erase asks for one).
struct ErasedParent : plat::Window {
    int erased = 0;
    bool OnEraseBkgnd(plat::DC& dc) override {
        ++erased;
        return plat::Window::OnEraseBkgnd(dc);
    }
};

TEST_F(ControlsTest, TransparentControlsRepaintTheParentUnderThemWhenTheyScroll) {
    ErasedParent parent;
    ASSERT_TRUE(parent.Create(&top, CRect(0, 0, 300, 100), 20));
    parent.SetBackgroundColor(RGB(10, 20, 30));
    CColorEdit edit;
    // Multi-line and only 40 pixels high, so that the 30 rows below leave something to scroll.
    ASSERT_TRUE(edit.Create(&parent, CRect(10, 10, 110, 50), 21,
                            plat::WS_CHILD | plat::WS_VISIBLE | plat::ES_MULTILINE));
    std::string many;
    for (int i = 0; i < 30; ++i)
        many += "row " + std::to_string(i) + "\n";
    edit.SetWindowText(many);
    CColorListBox list;
    ASSERT_TRUE(list.Create(&parent, CRect(150, 10, 250, 60), 22));
    for (int i = 0; i < 20; ++i)
        list.AddItem("item " + std::to_string(i), RGB(255, 255, 255), plat::CLR_NONE, plat::CLR_NONE);
    // Lets the first paints happen now, so that they are not counted as an effect of the
    // scrolling.
    QCoreApplication::processEvents();
    // Counts the parent's erased repaints caused by one action. Invalidated areas are painted from
    // the event queue, so the events must be processed before the count is read.
    auto erasedAfter = [&](const std::function<void()>& act) {
        parent.erased = 0;
        act();
        QCoreApplication::processEvents();
        return parent.erased;
    };
    auto scroll = [](plat::Window& w) {
        QScrollBar* bar = qobject_cast<QAbstractScrollArea*>(w.Widget())->verticalScrollBar();
        bar->setValue(bar->value() + 20);
    };
    edit.SetTransparent(false);
    EXPECT_EQ(erasedAfter([&] { scroll(edit); }), 0);
    edit.SetTransparent(true);
    // Only more than zero is asked for, since Qt may merge several updates into one paint.
    EXPECT_GT(erasedAfter([&] { scroll(edit); }), 0);
    // The list is always transparent: scrolling and a new selection repaint the parent under it.
    EXPECT_GT(erasedAfter([&] { scroll(list); }), 0);
    EXPECT_GT(erasedAfter([&] { qobject_cast<QListWidget*>(list.Widget())->setCurrentRow(4); }), 0);
    // Where no item paints, the parent's background shows through the list.
    plat::ImageDC shot(CSize(300, 100));
    parent.RenderInto(shot);
    // The point lies inside the list's rectangle, at (50,20) from its corner.
    EXPECT_EQ(shot.GetPixel(200, 30), RGB(10, 20, 30));
}

// --- buttons and groups ----------------------------------------------------------------------------

TEST_F(ControlsTest, PictureButtonGeometry) {
    CDIB picture;
    ASSERT_TRUE(picture.Create(CSize(40, 30), 16));
    CDIBButton a(&top, 1, &picture, 0x5000000B, CPoint(0, 0), CSize(0, 0), 8);
    CDIBButton b(&top, 2, &picture, 0x5000000B, CPoint(0, 40), CSize(1, 1), 0x10);
    CDIBButton c(&top, 3, &picture, 0x5000000B, CPoint(0, 90), CSize(1, 1), 0);
    // Size 0,0 takes the picture's 40 x 30. With flag 0x10 the given size gives way to the picture
    // plus 3 pixels on each side, 46 x 36. Without flags the given 1 x 1 stands.
    EXPECT_EQ(a.GetClientRect().Size(), CSize(40, 30));
    EXPECT_EQ(b.GetClientRect().Size(), CSize(46, 36));
    EXPECT_EQ(c.GetClientRect().Size(), CSize(1, 1));
    struct Probe : CDIBButton {
        using CDIBButton::CDIBButton;
        // The rectangle goes in empty, so what comes back is the area DrawInto has worked out: the
        // 40 x 30 surface less 3 pixels on each side.
        CRect Area() {
            plat::ImageDC dc(CSize(40, 30));
            plat::DrawItemInfo info{0, 0, 0, CRect(), 0};
            DrawInto(dc, info);
            return info.rect;
        }
    };
    Probe p(&top, 4, &picture, 0x5000000B, CPoint(100, 0), CSize(0, 0), 1 | 2);
    EXPECT_EQ(p.Area(), CRect(3, 3, 37, 27));
    SDIBButtonInit init(5, CPoint(200, 0), &picture, &top);
    CDIBButton d;
    ASSERT_TRUE(d.Create(init));
    EXPECT_EQ(d.GetFlags(), 8);
}

TEST_F(ControlsTest, BitmapButtonsLoadByStemAndKeepOptions) {
    const std::string home = orbtest::SetUpGameHome(env);
    ASSERT_FALSE(home.empty());
    std::filesystem::create_directories(home + "/bin/bitmaps/buttons");
    // One file per button state, named by the stem plus a letter. The D picture is 4 pixels taller
    // so that the size check can tell which height was taken.
    for (const char* l : {"U", "D", "F"}) {
        CDIB b;
        ASSERT_TRUE(b.Create(CSize(60, 20 + (l[0] == 'D' ? 4 : 0)), 24));
        ASSERT_TRUE(SaveDIBFile(home + "/bin/bitmaps/buttons/TESTBTN" + l + ".bmp", b));
    }
    CBmpTextButton text;
    ASSERT_TRUE(text.Create(&top, CRect(0, 0, 10, 10), 20,
                            plat::WS_CHILD | plat::WS_VISIBLE | plat::BS_OWNERDRAW, "OK"));
    EXPECT_EQ(text.LoadBitmaps("TESTBTN", true), 3);
    // 24 is the height of the D picture; the U picture alone would give 20.
    EXPECT_EQ(text.GetClientRect().Size(), CSize(60, 24));
    EXPECT_EQ(text.GetBitmap(3), nullptr);
    EXPECT_EQ(text.GetBitmap(7), nullptr);
    EXPECT_EQ(text.DrawTextOnBitmaps("OK", plat::CLR_NONE, nullptr), 3);
    CBmpTextButton none;
    EXPECT_EQ(none.LoadBitmaps("MISSING", true), 0);

    CRegCheckButton sound("Sound", false);
    EXPECT_FALSE(sound.GetCheck());
    EXPECT_TRUE(sound.Toggle());
    // Toggle returns the new state and also stores it as "on" or "off", which is read back here
    // through a separate registry object.
    EXPECT_EQ(SRegistry(std::string(), "Options", SRegistry::kQuery).QueryString("Sound", ""), "on");
    EXPECT_FALSE(sound.Toggle());
    EXPECT_EQ(SRegistry(std::string(), "Options", SRegistry::kQuery).QueryString("Sound", ""), "off");
    // The stored "off" wins over the default of true; the default counts only while nothing is
    // stored.
    CRegCheckButton again("Sound", true);
    EXPECT_FALSE(again.GetCheck());
}

TEST(ProgressGroups, ExtendRange) {
    struct Case {
        int pos;
        std::pair<int, int> range, expected;
    };
    // The upper end doubles until it reaches the position: 10, 20, 40 for 25. A position below the
    // range extends it downwards. For two thousand million it stops at 1342177280, since another
    // doubling would overflow an int. Empty and reversed ranges stay as they are.
    for (const Case& c : {Case{25, {0, 10}, {0, 40}}, Case{3, {10, 20}, {0, 20}}, Case{10, {0, 10}, {0, 10}},
                          Case{5, {7, 7}, {7, 7}}, Case{40, {0, 10}, {0, 40}},
                          Case{2000000000, {0, 10}, {0, 1342177280}}, Case{5, {10, 0}, {10, 0}}}) {
        auto r = c.range;
        EXPECT_EQ(ExtendRange(c.pos, &r), c.pos);
        EXPECT_EQ(r, c.expected) << c.pos;
    }
}

TEST_F(ControlsTest, TimedGroupFollowsTheClock) {
    CTimedProgressGrp group;
    std::time_t now = 1000;
    // The group reads the time through this function, so changing now moves its clock without
    // waiting.
    group.SetClock([&] { return now; });
    group.SetRangeTo(10);
    const SColorsData states[3] = {{RGB(1, 1, 1), RGB(2, 2, 2), RGB(3, 3, 3)},
                                   {RGB(4, 4, 4), RGB(5, 5, 5), RGB(6, 6, 6)},
                                   {RGB(7, 7, 7), RGB(8, 8, 8), RGB(9, 9, 9)}};
    CDIB pictures[2];
    CDIB* const pictureList[2] = {&pictures[0], &pictures[1]};
    group.SetStatePictures(TLocalAttr<PictureRange>(PictureRange(pictureList, pictureList + 2)));
    group.SetStateColors(TLocalAttr<ColorRange>(ColorRange(states, states + 3)));
    EXPECT_TRUE(group.Start());
    EXPECT_EQ(group.GetPos(), 0);
    // Start enters state 1, hence the second picture and the refusal to enter state 1 again.
    EXPECT_EQ(group.LabelPicture(), &pictures[1]);
    EXPECT_FALSE(group.SetState(1));
    now += 4;
    EXPECT_EQ(group.Step(), 0);
    // The position is the time since Start in seconds: 1004 - 1000.
    EXPECT_EQ(group.GetPos(), 4);
    now += 21;
    group.Step();
    EXPECT_EQ(group.GetPos(), 25);
    // 25 lies beyond 10, so the range was doubled twice, to 40.
    EXPECT_EQ(group.GetRange(), std::make_pair(0, 40));
    const int calls = group.SetPosCalls();
    EXPECT_EQ(group.SetPos(25), 25);
    // Setting the position it already has is not passed on, so the call count stays.
    EXPECT_EQ(group.SetPosCalls(), calls);
    // State 2 has colours but no picture: still entered.
    EXPECT_EQ(group.Finish(), 25);
    EXPECT_EQ(group.GetState(), 2);
    EXPECT_EQ(group.Progress().Colors().bar, RGB(8, 8, 8));
    EXPECT_FALSE(group.SetState(5));
}

TEST_F(ControlsTest, ProgressGroupLabelShowsTheStatePicture) {
    CDIB pictures[3];
    // Five bits per channel in a 16-bit pixel; a full channel reads back as 255.
    const uint32_t colours[3] = {0x7C00, 0x03E0, 0x001F}; // red, green, blue
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(pictures[i].Create(CSize(8, 6), 16));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
                orbtest::SetRaw(pictures[i], x, y, colours[i]);
    }
    CDIB* const list[3] = {&pictures[0], &pictures[1], &pictures[2]};
    CTimedProgressGrp group(SDdxData{31, 32, 33}, TLocalAttr<SFormatData>(),
                            TLocalAttr<PictureRange>(PictureRange(list, list + 3)), TLocalAttr<ColorRange>(),
                            TLocalAttr<unsigned>(10u));
    ASSERT_TRUE(
        group.DoDataExchange(&top, CRect(0, 0, 20, 20), CRect(30, 0, 100, 20), CRect(110, 0, 200, 20)));
    EXPECT_EQ(top.GetDlgItem(31), &group.Label());
    // Renders the label anew at each call, so the pixel reflects the state at that moment.
    auto shown = [&](int x, int y) {
        plat::ImageDC shot(CSize(20, 20));
        group.Label().RenderInto(shot);
        return shot.GetPixel(x, y);
    };
    // Must be read before the first state change, as it is the reference for pixels no picture
    // covers.
    const COLORREF bare = shown(2, 2); // no state yet: no picture

    const struct {
        int (CTimedProgressGrp::*step)();
        COLORREF colour;
    } steps[] = {{&CTimedProgressGrp::Reset, RGB(255, 0, 0)},
                 {&CTimedProgressGrp::Start, RGB(0, 255, 0)},
                 {&CTimedProgressGrp::Finish, RGB(0, 0, 255)}};
    for (const auto& st : steps) {
        (group.*st.step)();
        // At the top-left corner at its own size; the rest of the label is left alone.
        EXPECT_EQ(shown(0, 0), st.colour);
        // (7,5) is the last pixel of the 8 x 6 picture and (8,6) the first one diagonally outside,
        // so a stretched or shifted picture would show.
        EXPECT_EQ(shown(7, 5), st.colour);
        EXPECT_EQ(shown(8, 6), bare);
        // Were the bare label the same colour as the picture, the checks above would prove
        // nothing.
        EXPECT_NE(st.colour, bare);
    }
}

TEST_F(ControlsTest, AutoLoadedButtonTakesThePlaceOfTheDialogsControl) {
    const std::string home = orbtest::SetUpGameHome(env);
    ASSERT_FALSE(home.empty());
    std::filesystem::create_directories(home + "/bin/bitmaps/buttons");
    for (const char* l : {"U", "D"}) {
        CDIB b;
        ASSERT_TRUE(b.Create(CSize(50, 18), 24));
        ASSERT_TRUE(SaveDIBFile(home + "/bin/bitmaps/buttons/OKBTN" + l + ".bmp", b));
    }
    plat::PushButton placeholder, other;
    ASSERT_TRUE(
        placeholder.Create(&top, CRect(40, 50, 60, 60), 41, plat::WS_CHILD | plat::WS_VISIBLE, "OKBTN"));
    ASSERT_TRUE(other.Create(&top, CRect(40, 80, 60, 90), 42, plat::WS_CHILD | plat::WS_VISIBLE, "NOPICS"));
    CBitmapButton button;
    // The control's text serves as the stem of the picture names. The button takes over its id and
    // place, and the placeholder window is destroyed.
    ASSERT_TRUE(AutoLoadBitmapButton(button, 41, &top));
    EXPECT_EQ(top.GetDlgItem(41), &button);
    EXPECT_FALSE(placeholder.IsCreated());
    EXPECT_EQ(button.CountBitmaps(), 2);
    CRect r = button.GetWindowRect();
    // The window rectangle is in screen coordinates and must be brought into the parent's before
    // it is compared.
    top.ScreenToClient(r);
    EXPECT_EQ(r, CRect(40, 50, 90, 68)); // in the control's place, at the pictures' size
    // Once only: a second call leaves the ready button alone.
    EXPECT_TRUE(AutoLoadBitmapButton(button, 42, &top));
    EXPECT_TRUE(other.IsCreated());
    CBitmapButton missing, noPictures;
    // Two ways to fail: no control has id 99, and control 42 exists but its text names no
    // pictures.
    EXPECT_FALSE(AutoLoadBitmapButton(missing, 99, &top));
    EXPECT_FALSE(missing.IsCreated());
    EXPECT_FALSE(AutoLoadBitmapButton(noPictures, 42, &top));
    EXPECT_EQ(noPictures.CountBitmaps(), 0);
}

} // namespace
