/*
 * Exercises the log sentries, stream-like objects that collect text and deliver it when they are
 * destroyed, to the log and, for the squawk kinds, to a message box as well. The fixture captures
 * the log and puts a scripted presenter in place of real boxes, so each test can look at what was
 * shown. Sentries therefore sit in inner braces or in a single statement, and the checks follow
 * once that scope has ended. The message-box hook and the program dictionary outlive a test, so a
 * test that changes them undoes the change itself.
 */
#include "mirovane/mvdata/log_sentries.h"

#include <gtest/gtest.h>

#include "mirovane/mvdata/message_dictionary.h"
#include "platform/loop/presenter.h"
#include "pombrel/ptlog/log_testing.h"

namespace {

using Box = plat::ScriptedPresenter::Box;
using Kind = plat::ScriptedPresenter::Kind;

class SentryTest : public ::testing::Test {
protected:
    orbtest::LogCapture log;
    plat::ScriptedPresenter presenter;
    // Declared after the presenter it refers to, so it is destroyed first and never holds a dead
    // presenter.
    plat::PresenterScope scope{presenter};
};

TEST_F(SentryTest, SquawkLogsThenShowsAndStoresTheAnswer) {
    // A copy of the log taken while the box is being shown. Reading the log after the scope could
    // not tell which of the two came first.
    std::string logAtShow;
    presenter.OnShow([&](const Box&) { logAtShow = log.Text(); });
    presenter.Script({plat::IDNO});
    // Declared outside the braces because the sentry writes to it at its end, after the last
    // streamed item.
    int answer = 0;
    {
        MV::SSquawkLogSentry sentry(kLogSystem, plat::MB_YESNO);
        sentry << "Save " << 3 << " cards?" << BlogAnswerTo(answer);
        EXPECT_TRUE(presenter.Boxes().empty()); // nothing before the end of the scope
    }
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    const Box& box = presenter.Boxes()[0];
    EXPECT_EQ(box.kind, Kind::App);
    EXPECT_EQ(box.text, "Save 3 cards?");
    EXPECT_EQ(box.style, plat::MB_YESNO);
    EXPECT_EQ(answer, plat::IDNO);
    EXPECT_NE(logAtShow.find("Save 3 cards?"), std::string::npos); // the log line came first
}

TEST_F(SentryTest, TemporarySentryDeliversAtTheEndOfTheStatement) {
    // The unnamed sentry lives until the end of the full statement, so the box already exists on
    // the next line.
    MakeSquawkSentry(kLogSystem, 0) << "one" << ' ' << std::string("two");
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "one two");
    EXPECT_EQ(presenter.Boxes()[0].style, 0u);
}

// A squawk sentry that received no text shows no box, and a plain log sentry shows none even with
// text.
TEST_F(SentryTest, EmptyOrUnloggedSentries) {
    { MV::SSquawkLogSentry quiet(kLogSystem, 0); }
    EXPECT_TRUE(presenter.Boxes().empty());
    {
        MV::SLogSentry logOnly(kLogFailure);
        logOnly << "only in the log";
    }
    EXPECT_TRUE(presenter.Boxes().empty());
    EXPECT_NE(log.Text().find("only in the log"), std::string::npos);
    {
        // Level -1 drops the text altogether, unlike kLogTrace below, which still reaches the log
        // under this fixture's threshold.
        MV::SLogSentry nowhere(-1);
        nowhere << "not logged";
    }
    EXPECT_EQ(log.Text().find("not logged"), std::string::npos);
    {
        MV::SLogSentry high(kLogTrace);
        high << "chatty";
    }
    EXPECT_NE(log.Text().find("chatty"), std::string::npos); // threshold 7 here
}

TEST_F(SentryTest, TitledPlainAndHookedBoxes) {
    {
        MV::SSquawktLogSentry s(kLogSystem, "Game Synchronization Error", plat::MB_ICONEXCLAMATION);
        s << "Out of sync";
    }
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].kind, Kind::Plain);
    EXPECT_EQ(presenter.Boxes()[0].caption, "Game Synchronization Error");
    EXPECT_EQ(presenter.Boxes()[0].text, "Out of sync");

    // Neither 0 nor a button's answer, so the check below proves that the sentry stored 0 instead
    // of leaving the variable alone.
    int answer = -5;
    {
        // The last argument sends the box to the installed hook instead of the presenter.
        MV::SSquawktLogSentry s(kLogSystem, "T", 0, true);
        s << "no hook" << BlogAnswerTo(answer);
    }
    EXPECT_EQ(answer, 0); // no hook: nothing shown
    EXPECT_EQ(presenter.Boxes().size(), 1u);

    std::vector<std::string> hooked;
    SetMessageBoxHook([&](const std::string& text, const std::string& caption, uint32_t) {
        hooked.push_back(caption + "|" + text);
        return 0;
    });
    {
        MV::SSquawktLogSentry s(kLogSystem, "Cap", 0, true);
        s << "to the game window";
    }
    // The hook holds a reference to the local vector, so it has to go before this test returns.
    SetMessageBoxHook({});
    EXPECT_EQ(hooked, std::vector<std::string>{"Cap|to the game window"});
    EXPECT_EQ(presenter.Boxes().size(), 1u);
}

TEST_F(SentryTest, MessageTextsIntoSentries) {
    MessageDictionary().Set("SentryTestId") = "Error: Something broke";
    MakeSquawkSentry(kLogSystem, 0) << MsgText("SentryTestId") << " here!";
    // An unknown id streams as empty text, which leaves just the words that follow it.
    MakeSquawkSentry(kLogSystem, 0) << MsgText("NoSuchId") << " here!";
    // A log-only sentry, so the box count below stays at two.
    MV::SLogSentry(kLogFailure) << WarnMsgText("SentryTestId") << " there!";
    ASSERT_EQ(presenter.Boxes().size(), 2u);
    EXPECT_EQ(presenter.Boxes()[0].text, "Error: Something broke here!");
    EXPECT_EQ(presenter.Boxes()[1].text, " here!");
    EXPECT_NE(log.Text().find("Warning: Something broke there!"), std::string::npos);
    Log(kLogInfo) << MsgText("SentryTestId") << std::endl; // the log stream takes the manipulator too
    EXPECT_NE(log.Text().find("  Error: Something broke\r\n"), std::string::npos);
    // The dictionary is shared by the whole test program, so the added id must not stay behind for
    // other tests.
    MessageDictionary().GetEntries().erase("SentryTestId");
}

} // namespace
