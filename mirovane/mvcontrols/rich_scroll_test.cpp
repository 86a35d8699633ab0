/*
 * Checks chunked delivery from a text stream, and how a rich-text view treats its caret and scroll
 * position when text arrives. The scroll-state test calls Capture, then SelEnd, then FollowEnd or
 * Restore on one view, while the chat test watches the behaviour from outside through scroll
 * positions and visible lines.
 */
#include "mirovane/mvcontrols/rich_scroll.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/loop/presenter.h"
#include "platform/ui/qt_ui.h"
#include "platform/ui/ui_testing.h"
#include "pombrel/ptdata/data_testing.h"

namespace {

class RichScrollTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { orbtest::EnsureTestApp(); }
    void SetUp() override {
        ASSERT_TRUE(top.Create(nullptr, CRect(0, 0, 400, 300), 0, plat::WS_POPUP | plat::WS_VISIBLE));
    }
    orbtest::DataEnv env;
    plat::ScriptedPresenter presenter;
    plat::PresenterScope scope{presenter};
    plat::ManualEventLoop loop;
    plat::EventLoopScope loopScope{loop};
    // Declared last, so the window is destroyed first, while the loop and presenter it was created
    // under still exist.
    plat::Window top;
};

TEST(TextStream, DeliversInChunksThenNothing) {
    afxx::STextIn abc("abc");
    char buffer[16];
    // Starts at a value no read delivers, so the checks see what the callback wrote.
    int count = -1;
    const afxx::SEditStream stream = afxx::MakeEditStream(abc);
    EXPECT_EQ(stream.callback(stream.cookie, buffer, 10, &count), 0u);
    EXPECT_EQ(count, 3);
    // The end of the source shows as a count of 0 with status 0, not as an error.
    EXPECT_EQ(stream.callback(stream.cookie, buffer, 10, &count), 0u);
    EXPECT_EQ(count, 0);
    const std::string ten = "0123456789";
    afxx::STextIn text(ten);
    std::vector<int> sizes;
    // Ten characters in reads of four come as 4, 4 and 2; the fourth read finds nothing left.
    for (int i = 0; i < 4; ++i) {
        afxx::StreamInCallback(reinterpret_cast<uintptr_t>(&text), buffer, 4, &count);
        sizes.push_back(count);
    }
    EXPECT_EQ(sizes, (std::vector<int>{4, 4, 2, 0}));
}

TEST_F(RichScrollTest, SelEndTellsWhetherTheCaretWasAtTheEnd) {
    plat::RichTextView view;
    ASSERT_TRUE(view.Create(&top, CRect(0, 0, 200, 60), 1));
    view.AppendText("hello world", plat::CharFormat{});
    SRichCtrlScrollState state;
    view.SetSel(11, 11);
    state.Capture(view, 3, 15, 2);
    EXPECT_EQ(state.SelEnd(view), "SRCS::SelEnd(): len  11, old  11, new  11: at end!");
    EXPECT_TRUE(state.atEnd);
    // The selection starts at 2 in an 11-character text, so the caret does not count as being at
    // the end.
    view.SetSel(2, 5);
    state.Capture(view, 3, 15, 2);
    EXPECT_EQ(state.SelEnd(view), "SRCS::SelEnd(): len  11, old   2, new  11: amidst");
    CPoint out;
    EXPECT_FALSE(state.FollowEnd(view, 3, out)); // the reader's caret was elsewhere
    state.Restore(view);
    int first = 0, last = 0;
    view.GetSel(first, last);
    EXPECT_EQ(std::make_pair(first, last), std::make_pair(2, 5));
    // Few lines: no scroll range, so the follow position is -1.
    view.SetSel(11, 11);
    state.Capture(view, 3, 15, 2);
    state.SelEnd(view);
    ASSERT_TRUE(state.FollowEnd(view, 3, out));
    EXPECT_EQ(out.y, -1);
    SRichCtrlScrollState never;
    never.Capture(view, 3, 15, 0);
    never.SelEnd(view);
    EXPECT_FALSE(never.FollowEnd(view, 3, out)); // step 0 never follows
}

TEST_F(RichScrollTest, AReaderWhoScrolledBackKeepsThePlace) {
    CChatDisplay chat(2);
    ASSERT_TRUE(chat.Create(&top, 1));
    chat.MoveWindow(CRect(0, 0, 300, 80));
    chat.SetupFormat(-13, 0, RGB(0, 0, 0), plat::CLR_NONE);
    for (int i = 0; i < 40; ++i)
        chat.AppendLine("P", "line " + std::to_string(i), RGB(200, 200, 200));
    int pos = 0, limit = 0;
    ASSERT_TRUE(chat.GetVScroll(pos, limit));
    EXPECT_EQ(pos, limit);
    // Scrolled back with the caret still at the end: the view stays.
    chat.LineScroll(-10);
    const int firstLine = chat.GetFirstVisibleLine();
    int before = 0;
    chat.GetVScroll(before, limit);
    // Without a real scroll away from the bottom, the check on the first visible line would prove
    // nothing.
    ASSERT_LT(before, limit);
    for (int i = 0; i < 3; ++i)
        chat.AppendLine("Q", "news " + std::to_string(i), RGB(200, 200, 200));
    EXPECT_EQ(chat.GetFirstVisibleLine(), firstLine);
    // The caret stayed where the reader left it; back at the bottom with the caret at the end, new lines are
    // followed again.
    chat.LineScroll(1000);
    chat.SetSel(chat.GetTextLength(), chat.GetTextLength());
    chat.AppendLine("Q", "latest", RGB(200, 200, 200));
    chat.GetVScroll(pos, limit);
    EXPECT_EQ(pos, limit);
    // The last seven characters are the six letters and the line break that AppendLine leaves at
    // the end.
    EXPECT_EQ(GetTextRangeString(chat, chat.GetTextLength() - 7, chat.GetTextLength()), "latest\n");
}

} // namespace
