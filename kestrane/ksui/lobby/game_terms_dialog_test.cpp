#include <gtest/gtest.h>

#include <string>

#include "kestrane/ksui/lobby/challenge_dialogs.h"
#include "kestrane/ksui/lobby/client_screens.h"
#include "mirovane/mvdialogs/dialog_testing.h"
#include "mirovane/mvlobby/challenge_data.h"
#include "pombrel/pbperson/person.h"
#include "tools/assetgen/testing/art_testing.h"

namespace {

class GameTermsDialogTest : public orbtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        ASSERT_TRUE(
            orbtest::WriteGeneratedArt(home, {"bin/bitmaps/intrface/Lobby/", "bin/bitmaps/buttons/"}));
        ASSERT_TRUE(parent.Create(nullptr, CRect(0, 0, 800, 600), 0, plat::WS_POPUP | plat::WS_VISIBLE));
    }
    void TearDown() override { parent.DestroyWindow(); }
    plat::Window parent;
};

} // namespace

// The game menu's terms run the lobby's ponder dialog over the game window: the screen can end it from
// outside while it runs, and each of its buttons only closes it with its code.
TEST_F(GameTermsDialogTest, ThePonderDialogShowsTheTermsAndEndsByItsButtonsOrFromOutside) {
    struct Case {
        const char* what;
        int button; // 0: ended from outside with OK
        int result;
    };
    const Case cases[] = {
        {"ended by the screen", 0, 1},
        {"accept", CChallengePonderDlg::kAccept, 1},
        {"decline", CChallengePonderDlg::kDecline, 2},
        {"counter", CChallengePonderDlg::kCounter, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MV::SChallengeData terms("bob", "Vale", "#gc1", 2, 0);
        terms.m_state = MV::kChallengeChal;
        PT::SPlayerStats theirs;
        theirs.rating = 1620;
        SPonderRun run;
        bool endSet = false;
        actions.Post(
            [&] {
                endSet = static_cast<bool>(run.end);
                if (c.button == 0) {
                    if (run.end)
                        run.end(1);
                    return;
                }
                CChallengePonderDlg* dialog = nullptr;
                for (plat::Window* child : parent.Children())
                    if (auto* ponder = dynamic_cast<CChallengePonderDlg*>(child))
                        dialog = ponder;
                ASSERT_NE(dialog, nullptr);
                EXPECT_NE(dialog->Title().find("bob"), std::string::npos) << dialog->Title();
                dialog->SendMessage(plat::WM_COMMAND,
                                    plat::MAKEWPARAM(static_cast<uint16_t>(c.button), plat::BN_CLICKED), 0);
            },
            loop);
        EXPECT_EQ(RunGameTermsDialog(terms, nullptr, &theirs, &parent, run), c.result);
        EXPECT_TRUE(endSet);
        EXPECT_FALSE(static_cast<bool>(run.end));
    }
}
